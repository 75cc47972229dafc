#pragma once

#include "../dsp/Clamp.h"
#include "../dsp/Ramp.h"
#include "../dsp/Smoothing.h"
#include "../params/TableOrder.h"
#include "BlockParams.h"
#include "CharacterVoicing.h"
#include "ErLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace zq6
{
// The engine's smoothed quantities made of several values: the final mix, then the wet chain's
// controls, each after the ones it reads. Parameters read as they stand are smoothed by their rows.
// Pre-delay in ms, decays in seconds, LFO rate and low-passes in Hz, tilt in dB; the rest are gains,
// amounts, weights and multipliers.
enum class Control : int
{
    mix, delta, shapingDelta, unmaskDelta, wet, output,
    sibilance, breath, transient, preDelay, preDelayGlide,
    diffusionMult, motionMult, lowDecayMult, highDecayMult,
    lowDecay, midDecay, highDecay,
    lfoRate, erLevel, voiceLowPass, erThreshold, erLowPass, tilt, noErWeight,
    count
};

inline constexpr int controlCount = static_cast<int>(Control::count);
// The final mix's controls come before it, aimed by the engine frame; the wet chain's from it on.
inline constexpr int firstNetworkControl = static_cast<int>(Control::sibilance);
inline constexpr int networkControlCount = controlCount - firstNetworkControl;

// The wet chain's controls of one chunk, indexed from the first of them.
using NetworkRamps = std::array<Ramp, networkControlCount>;

template <Control control>
constexpr std::size_t networkSlot()
{
    static_assert(static_cast<int>(control) >= firstNetworkControl, "the final mix's controls are the frame's");
    return static_cast<std::size_t>(static_cast<int>(control) - firstNetworkControl);
}

// What a control's target is made of: the block's values, the Character's voicing and the controls
// already advanced in this chunk.
struct ControlInputs
{
    const BlockParams& p;
    const CharacterVoicing& voicing;
    const NetworkRamps& earlier;

    template <Control control>
    Ramp advanced() const noexcept
    {
        return earlier[networkSlot<control>()];
    }
    float decay() const noexcept { return clampToRange(Param::decay, p.decaySeconds); }
    float shaping(Param detector) const noexcept { return clamp01(p[Param::cleanShaping]) * clamp01(p[detector]); }
    float brightness() const noexcept { return clamp01(p[Param::brightness]); }
};

// A control that follows a value of the Character's voicing.
template <float CharacterVoicing::*value>
float fromVoicing(const ControlInputs& in) noexcept
{
    return in.voicing.*value;
}

struct ControlRow
{
    Control control;
    Smoothing smoothing;
    // The target of a wet chain's control; none for the final mix's.
    float (*target)(const ControlInputs&);
};

// One row per control, in the order of Control, which is the order they advance in.
inline constexpr ControlRow controlTable[controlCount] = {
    { Control::mix, Smoothing::linear(0.02f), nullptr },
    { Control::delta, Smoothing::linear(0.015f), nullptr },
    { Control::shapingDelta, Smoothing::linear(0.015f), nullptr },
    { Control::unmaskDelta, Smoothing::linear(0.015f), nullptr },
    { Control::wet, Smoothing::linear(0.02f), nullptr },
    { Control::output, Smoothing::linear(0.02f), nullptr },
    { Control::sibilance, Smoothing::linear(0.02f),
      [](const ControlInputs& in) { return in.shaping(Param::shapeSibilance); } },
    { Control::breath, Smoothing::linear(0.02f),
      [](const ControlInputs& in) { return in.shaping(Param::shapeBreath); } },
    { Control::transient, Smoothing::linear(0.02f),
      [](const ControlInputs& in) { return in.shaping(Param::shapeAttack); } },
    { Control::preDelay, Smoothing::linear(0.06f).clearedWithItsChain(),
      [](const ControlInputs& in) { return clampToRange(Param::predelay, in.p.preDelayMs); } },
    // A second, shorter stage rounds the start of the glide: the line's reading speed then rises
    // from zero instead of jumping, and peaks lower.
    { Control::preDelayGlide, Smoothing::linear(0.025f).clearedWithItsChain(),
      [](const ControlInputs& in) { return in.advanced<Control::preDelay>().end; } },
    { Control::diffusionMult, Smoothing::linear(0.07f), fromVoicing<&CharacterVoicing::diffusionMult> },
    { Control::motionMult, Smoothing::linear(0.07f), fromVoicing<&CharacterVoicing::motionMult> },
    { Control::lowDecayMult, Smoothing::inLogDomain(0.07f), fromVoicing<&CharacterVoicing::lowDecayMult> },
    { Control::highDecayMult, Smoothing::inLogDomain(0.07f), fromVoicing<&CharacterVoicing::highDecayMult> },
    { Control::lowDecay, Smoothing::inLogDomain(0.1f),
      [](const ControlInputs& in)
      {
          const auto multiplier = in.p[Param::decayMultLow];
          return std::clamp(in.decay() * multiplier * in.advanced<Control::lowDecayMult>().end, 0.02f, 80.0f);
      } },
    { Control::midDecay, Smoothing::inLogDomain(0.1f), [](const ControlInputs& in) { return in.decay(); } },
    { Control::highDecay, Smoothing::inLogDomain(0.1f),
      [](const ControlInputs& in)
      {
          const auto brightnessFactor = std::exp2((in.brightness() - 0.5f) * 4.0f);
          return std::clamp(in.decay() * brightnessFactor * in.advanced<Control::highDecayMult>().end, 0.02f, 80.0f);
      } },
    { Control::lfoRate, Smoothing::linear(0.05f),
      [](const ControlInputs& in) { return (clamp01(in.p[Param::motion]) - 0.3f) * 0.4f + 0.8f; } },
    { Control::erLevel, Smoothing::linear(0.06f).clearedWithItsChain(),
      [](const ControlInputs& in) { return erWeight(in.p[Param::erTrim]); } },
    { Control::voiceLowPass, Smoothing::inLogDomain(0.06f), fromVoicing<&CharacterVoicing::voiceLowPassHz> },
    { Control::erThreshold, Smoothing::linear(0.1f), fromVoicing<&CharacterVoicing::erOrderThreshold> },
    { Control::erLowPass, Smoothing::inLogDomain(0.06f), fromVoicing<&CharacterVoicing::erLowPassHz> },
    { Control::tilt, Smoothing::linear(0.06f).clearedWithItsChain(),
      [](const ControlInputs& in) { return (in.brightness() - 0.5f) * 16.0f; } },
    { Control::noErWeight, Smoothing::linear(0.02f),
      [](const ControlInputs& in) { return clampCharacter(in.p.character) == plate ? 1.0f : 0.0f; } },
};

static_assert(rowsAtTheirIndex(controlTable, &ControlRow::control), "each row sits at the index of its Control");

constexpr bool onlyNetworkControlsAimed()
{
    for (int i = 0; i < controlCount; ++i)
        if ((controlTable[i].target != nullptr) != (i >= firstNetworkControl))
            return false;
    return true;
}
static_assert(onlyNetworkControlsAimed(), "the wet chain's controls have a target, the final mix's none");
} // namespace zq6
