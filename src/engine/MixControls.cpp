/*
 * Turns a block's parameters into the final mix's targets for one chunk, then moves each target
 * through its smoother to get the chunk's ramps. mixTargetsFor also updates the delta parts that
 * the caller keeps between blocks.
 */
#include "MixControls.h"

#include "../dsp/Clamp.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
MixTargets mixTargetsFor(const BlockParams& p, bool active, DeltaParts& deltaParts) noexcept
{
    if (p.isOn(Param::deltaShaping) || p.isOn(Param::deltaUnmask))
    {
        // The parts are rewritten only while a delta switch is on. With both switches off they
        // keep their last weights while delta fades to 0.
        deltaParts[0] = p.isOn(Param::deltaShaping) ? 1.0f : 0.0f;
        deltaParts[1] = p.isOn(Param::deltaUnmask) ? 1.0f : 0.0f;
    }
    const auto shapingDelta = deltaParts[0];
    const auto unmaskDelta = deltaParts[1];
    if (!active)
        return { 0.0f, 0.0f, shapingDelta, unmaskDelta, 1.0f, 1.0f };
    const auto listening = p.learnListening;
    // Send mode forces a full mix even while listening. Listening mutes the wet and the delta and
    // leaves output at unity.
    const auto mix = p.sendMode ? 1.0f : listening ? 0.0f : clamp01(p[Param::mix]);
    const auto delta = !listening && (p.isOn(Param::deltaShaping) || p.isOn(Param::deltaUnmask)) ? 1.0f : 0.0f;
    // Output in dB is clamped to -60..24, then made linear: -6 dB gives about 0.501.
    const auto output = listening ? 1.0f : std::pow(10.0f, std::clamp(p[Param::output], -60.0f, 24.0f) / 20.0f);
    return { mix, delta, shapingDelta, unmaskDelta, listening ? 0.0f : 1.0f, output };
}

MixRamps advanceMix(const MixTargets& targets, SmootherBank& smoothers, int n) noexcept
{
    return { smoothers.advance(Control::mix, targets.mix, n), smoothers.advance(Control::delta, targets.delta, n),
             smoothers.advance(Control::shapingDelta, targets.shapingDelta, n),
             smoothers.advance(Control::unmaskDelta, targets.unmaskDelta, n),
             smoothers.advance(Control::wet, targets.wet, n), smoothers.advance(Control::output, targets.output, n) };
}
} // namespace zq6
