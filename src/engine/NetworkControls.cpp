#include "NetworkControls.h"

#include "../clean/ShapingProcessor.h"
#include "../dsp/Clamp.h"
#include "CharacterVoicing.h"
#include "ErLevel.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
NetworkControls advanceNetworkControls(const BlockParams& p, SmootherBank& smoothers, int n) noexcept
{
    NetworkControls c;
    c.character = clampCharacter(p.character);
    const auto& voicing = voicingFor(c.character);
    const auto shapingAmount = clamp01(p[Param::cleanShaping]);
    const auto decay = clampToRange(Param::decay, p.decaySeconds);
    const auto brightness = clamp01(p[Param::brightness]);
    const auto motion = clamp01(p[Param::motion]);

    c.sibilanceAmount = smoothers.advance(Control::sibilance, shapingAmount * clamp01(p[Param::shapeSibilance]), n);
    c.breathAmount = smoothers.advance(Control::breath, shapingAmount * clamp01(p[Param::shapeBreath]), n);
    c.transientAmount = smoothers.advance(Control::transient, shapingAmount * clamp01(p[Param::shapeAttack]), n);
    // A second, shorter stage rounds the start of the glide: the line's reading speed then rises
    // from zero instead of jumping, and peaks lower.
    const auto preDelayMs = smoothers.advance(Control::preDelay, clampToRange(Param::predelay, p.preDelayMs), n);
    c.preDelayMs = smoothers.advance(Control::preDelayGlide, preDelayMs.end, n);

    c.diffusionMult = smoothers.advance(Control::diffusionMult, voicing.diffusionMult, n);
    c.motionMult = smoothers.advance(Control::motionMult, voicing.motionMult, n);
    c.lowDecayMult = smoothers.advance(Control::lowDecayMult, voicing.lowDecayMult, n);
    c.highDecayMult = smoothers.advance(Control::highDecayMult, voicing.highDecayMult, n);

    c.lowDecay = smoothers.advance(Control::lowDecay, std::clamp(decay * p[Param::decayMultLow] * c.lowDecayMult.end, 0.02f, 80.0f), n);
    c.midDecay = smoothers.advance(Control::midDecay, decay, n);
    const auto brightnessFactor = std::exp2((brightness - 0.5f) * 4.0f);
    c.highDecay = smoothers.advance(Control::highDecay, std::clamp(decay * brightnessFactor * c.highDecayMult.end, 0.02f, 80.0f), n);

    c.lfoRateHz = smoothers.advance(Control::lfoRate, (motion - 0.3f) * 0.4f + 0.8f, n);
    c.motionDepth = smoothers.advance(Control::motionDepth, motion, n);
    c.diffusion = smoothers.advance(Control::diffusion, p[Param::diffusion], n);
    c.erLevel = smoothers.advance(Control::erLevel, erWeight(p[Param::erTrim]), n);
    c.voiceLowPassHz = smoothers.advance(Control::voiceLowPass, voicing.voiceLowPassHz, n);
    c.erOrderThreshold = smoothers.advance(Control::erThreshold, voicing.erOrderThreshold, n);
    c.erLowPassHz = smoothers.advance(Control::erLowPass, voicing.erLowPassHz, n);
    c.width = smoothers.advance(Control::width, clampToRange(Param::width, p[Param::width]), n);
    c.lowCutHz = smoothers.advance(Control::lowCut, clampToRange(Param::lowcut, p[Param::lowcut]), n);
    c.tiltDb = smoothers.advance(Control::tilt, (brightness - 0.5f) * 16.0f, n);
    c.unmaskAmount = smoothers.advance(Control::unmaskAmount, clamp01(p[Param::cleanUnmask]), n);
    c.noErWeight = smoothers.advance(Control::noErWeight, c.character == plate ? 1.0f : 0.0f, n);
    c.sizeFactor = std::exp2((clamp01(p[Param::size]) - 0.5f) * 2.0f);
    return c;
}

ShapingControls shapingControlsFor(const BlockParams& p, const NetworkControls& c, bool deltaHeard) noexcept
{
    return { c.sibilanceAmount, c.breathAmount, c.transientAmount,
             ShapingProcessor::isActive(p[Param::cleanShaping], p[Param::shapeSibilance], p[Param::shapeBreath], p[Param::shapeAttack]),
             deltaHeard };
}
} // namespace zq6
