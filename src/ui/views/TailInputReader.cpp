/*
 * Looks up pointers to eight parameter values once at construction. Each read loads them with
 * relaxed ordering and fills a TailGraphInputs, together with the voicing for the session's
 * effective character and the host tempo. A parameter whose pointer is null falls back to the
 * TailGraphInputs default or to a fixed value.
 */
#include "TailInputReader.h"

#include "../../engine/CharacterVoicing.h"
#include "../../engine/ErLevel.h"
#include "../../params/EffectiveTimes.h"
#include "../../params/ParameterTable.h"
#include "../../processor/PluginSession.h"

namespace zq6::ui
{
TailInputReader::TailInputReader(PluginSession& s)
    : session(s),
      size(s.getValueTreeState().getRawParameterValue(idOf(Param::size))),
      decay(s.getValueTreeState().getRawParameterValue(idOf(Param::decay))),
      decayBeats(s.getValueTreeState().getRawParameterValue(idOf(Param::decayBeats))),
      decayUnit(s.getValueTreeState().getRawParameterValue(idOf(Param::decayUnit))),
      width(s.getValueTreeState().getRawParameterValue(idOf(Param::width))),
      erTrim(s.getValueTreeState().getRawParameterValue(idOf(Param::erTrim))),
      brightness(s.getValueTreeState().getRawParameterValue(idOf(Param::brightness))),
      lowcut(s.getValueTreeState().getRawParameterValue(idOf(Param::lowcut)))
{
}

float TailInputReader::load(const std::atomic<float>* parameter, float fallback) const
{
    // Relaxed loads give each value on its own, not a set that is consistent across parameters.
    return parameter != nullptr ? parameter->load(std::memory_order_relaxed) : fallback;
}

TailGraphInputs TailInputReader::read() const
{
    const TailGraphInputs defaults;
    const auto& voicing = voicingFor(session.getEffectiveCharacter());
    TailGraphInputs in;
    in.size = load(size, defaults.size);
    in.width = load(width, defaults.width);
    // A missing trim reads as 0 before erWeight maps it.
    in.erWeight = erWeight(load(erTrim, 0.0f));
    in.erOrderThreshold = voicing.erOrderThreshold;
    in.erLowPassHz = voicing.erLowPassHz;
    in.voiceLowPassHz = voicing.voiceLowPassHz;
    // The decay comes from the unit, seconds and beats values together with the host tempo; a
    // missing beats value reads as 4.
    in.decaySeconds = effectiveDecaySeconds(load(decayUnit, 0.0f), load(decay, defaults.decaySeconds),
                                            load(decayBeats, 4.0f), session.getHostTempo());
    in.brightness = load(brightness, defaults.brightness);
    in.highDecayMult = voicing.highDecayMult;
    in.lowCutHz = load(lowcut, defaults.lowCutHz);
    return in;
}
} // namespace zq6::ui
