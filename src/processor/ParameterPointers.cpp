/*
 * Looks up each parameter's atomic value once at construction, then copies all of them into a
 * per-block snapshot.
 */
#include "ParameterPointers.h"

#include "../params/EffectiveTimes.h"

namespace zq6
{
ParameterPointers::ParameterPointers(juce::AudioProcessorValueTreeState& state)
{
    for (const auto& spec : parameterTable)
    {
        raw[static_cast<size_t>(spec.param)] = state.getRawParameterValue(spec.id);
        jassert(raw[static_cast<size_t>(spec.param)] != nullptr);
    }
}

BlockParams ParameterPointers::snapshot(double hostTempo, bool sendMode, bool learnListening, int character) const
{
    BlockParams p;
    for (size_t i = 0; i < raw.size(); ++i)
        p.values[i] = raw[i]->load(std::memory_order_relaxed);
    // Decay and pre-delay are resolved once per block from their unit choice, free and synced
    // values and the tempo, so the engine reads plain seconds and milliseconds.
    p.decaySeconds = effectiveDecaySeconds(p[Param::decayUnit], p[Param::decay], p[Param::decayBeats], hostTempo);
    p.preDelayMs = effectivePreDelayMs(p[Param::predelayUnit], p[Param::predelay], p[Param::predelayNote], hostTempo);
    p.character = character;
    p.sendMode = sendMode;
    p.learnListening = learnListening;
    return p;
}
} // namespace zq6
