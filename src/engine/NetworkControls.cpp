#include "NetworkControls.h"

#include "../clean/ShapingProcessor.h"

#include <cmath>

namespace zq6
{
NetworkControls advanceNetworkControls(const BlockParams& p, SmootherBank& smoothers, int n) noexcept
{
    NetworkControls c;
    c.character = clampCharacter(p.character);
    const ControlInputs inputs { p, voicingFor(c.character), c.controls };
    for (const auto& row : controlTable)
        if (row.target != nullptr)
            c.controls[static_cast<std::size_t>(row.control)] = smoothers.advance(row.control, row.target(inputs), n);
    for (const auto& row : parameterTable)
        if (row.smoothing.isOn())
            c.parameters[static_cast<std::size_t>(row.param)] = smoothers.advance(row.param, clampToRange(row.param, p[row.param]), n);
    c.sizeFactor = std::exp2((clamp01(p[Param::size]) - 0.5f) * 2.0f);
    return c;
}

ShapingControls shapingControlsFor(const BlockParams& p, const NetworkControls& c, bool deltaHeard) noexcept
{
    return { c[Control::sibilance], c[Control::breath], c[Control::transient],
             ShapingProcessor::isActive(p[Param::cleanShaping], p[Param::shapeSibilance], p[Param::shapeBreath], p[Param::shapeAttack]),
             deltaHeard };
}
} // namespace zq6
