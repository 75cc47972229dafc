/*
 * Advances the wet network's smoothed values for one chunk. Each control-table row gets a target
 * from the block's parameters, the voicing of the clamped character and the current ramps, and
 * that target is moved through the row's smoother. Each smoothed parameter is clamped to its range
 * and moved the same way. shapingControlsFor then reads three of those ramps, together with a
 * raw-parameter activity test, for Shaping.
 */
#include "NetworkControls.h"

#include "../clean/ShapingProcessor.h"

#include <cmath>
#include <utility>

namespace zq6
{
namespace
{
// Unrolled at compile time, so each row's target and clamp are inlined like hand-written code.
template <std::size_t... Slots>
void advanceControls(NetworkControls& c, const ControlInputs& inputs, SmootherBank& smoothers, int n,
                     std::index_sequence<Slots...>) noexcept
{
    // The fold expression below calls this once per slot, in ascending order, with each slot as a
    // compile-time constant.
    const auto advanceSlot = [&](auto slot)
    {
        constexpr auto& row = controlTable[firstNetworkControl + decltype(slot)::value];
        c.controls[decltype(slot)::value] = smoothers.advance(row.control, row.target(inputs), n);
    };
    (advanceSlot(std::integral_constant<std::size_t, Slots> {}), ...);
}

template <std::size_t... Slots>
void advanceParameters(NetworkControls& c, const BlockParams& p, SmootherBank& smoothers, int n,
                       std::index_sequence<Slots...>) noexcept
{
    const auto advanceSlot = [&](auto slot)
    {
        constexpr auto param = smoothedParameters[decltype(slot)::value];
        // Each value is clamped to its range before smoothing, so an out-of-range value never
        // becomes a target.
        c.parameters[decltype(slot)::value] = smoothers.advance<param>(clampToRange(param, p[param]), n);
    };
    (advanceSlot(std::integral_constant<std::size_t, Slots> {}), ...);
}
} // namespace

void advanceNetworkControls(const BlockParams& p, SmootherBank& smoothers, int n, NetworkControls& c) noexcept
{
    // The character is clamped before its voicing is looked up.
    c.character = clampCharacter(p.character);
    const ControlInputs inputs { p, voicingFor(c.character), c.controls };
    advanceControls(c, inputs, smoothers, n, std::make_index_sequence<networkControlCount> {});
    advanceParameters(c, p, smoothers, n, std::make_index_sequence<smoothedParameterCount> {});
    // Size 0, 0.5 and 1 map to 0.5, 1 and 2.
    c.sizeFactor = std::exp2((clamp01(p[Param::size]) - 0.5f) * 2.0f);
}

ShapingControls shapingControlsFor(const BlockParams& p, const NetworkControls& c, bool deltaHeard) noexcept
{
    // Whether Shaping is active comes from the raw parameters, not from the ramps.
    return { c.ramp<Control::sibilance>(), c.ramp<Control::breath>(), c.ramp<Control::transient>(),
             ShapingProcessor::isActive(p[Param::cleanShaping], p[Param::shapeSibilance], p[Param::shapeBreath],
                                        p[Param::shapeAttack]),
             deltaHeard };
}
} // namespace zq6
