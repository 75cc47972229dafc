/*
 * Applies Learn's proposals to the parameters and keeps the Learn baseline, the suggestion each
 * target last got, in the state tree. A processor-wide JUCE CriticalSection guards the selection
 * mirror, the cached selection key and baseline writes, and a spin lock guards the Learn record.
 * The methods call one another while holding the CriticalSection, which JUCE lets the same thread
 * re-enter. rederiveLearnResult keeps the record matched to the selection, and publishCharacters
 * stores the resulting engine and Auto Characters in atomics.
 */
#include "LearnSettings.h"

#include "../../plugin-common/ParameterTree.h"
#include "../learn/LearnTargets.h"
#include "../state/LearnBaseline.h"
#include "../state/SlotBank.h"

#include <cmath>

namespace zq6
{
namespace
{
// Differences this small are rounding, not a user's edit.
constexpr double editTolerance = 2.0e-6;
} // namespace

LearnSettings::LearnSettings(juce::AudioProcessorValueTreeState& s, SlotBank& b, juce::CriticalSection& lock,
                             const std::atomic<int>& m)
    : state(s), slots(b), processorLock(lock), mode(m)
{
}

LearnRecord LearnSettings::copyRecord() const
{
    const quil::SpinLock::ScopedLock lock(recordLock);
    return record;
}

void LearnSettings::storeRecord(const LearnRecord& newRecord)
{
    const quil::SpinLock::ScopedLock lock(recordLock);
    record = newRecord;
}

SourceSelection LearnSettings::selection() const
{
    const juce::ScopedLock lock(processorLock);
    return mirror;
}

void LearnSettings::refreshSelection()
{
    const juce::ScopedLock lock(processorLock);
    const auto baseline = readBaseline(state.state, state);
    // Without a valid baseline the mirror falls back to a default-constructed selection.
    mirror = baseline.valid ? baseline.sel : SourceSelection {};
    publishCharacters();
}

SourceSelection LearnSettings::derivedFor() const
{
    const juce::ScopedLock lock(processorLock);
    return key;
}

void LearnSettings::setDerivedFor(SourceSelection sel)
{
    const juce::ScopedLock lock(processorLock);
    key = sel;
}

float LearnSettings::appliedValue(const juce::RangedAudioParameter& parameter, bool isChoice, float proposal,
                                  double current, std::optional<float> suggested) const
{
    if (!suggested.has_value())
        return proposal;
    if (isChoice)
        return std::lround(current) != std::lround(*suggested) ? static_cast<float>(current) : proposal;
    // A continuous edit is carried over as an offset on the 0 to 1 scale, limited to that scale.
    // Example: last suggestion 0.4, current 0.5 and new proposal 0.3 give 0.4. Offsets within
    // editTolerance count as untouched.
    const auto offset = static_cast<double>(parameter.convertTo0to1(static_cast<float>(current)))
                      - parameter.convertTo0to1(*suggested);
    if (std::abs(offset) <= editTolerance)
        return proposal;
    const auto moved = juce::jlimit(0.0, 1.0, parameter.convertTo0to1(proposal) + offset);
    return parameter.convertFrom0to1(static_cast<float>(moved));
}

void LearnSettings::applyLearnSettings(const LearnDerivation& derived, SourceSelection sel, bool keepUserEdits,
                                       juce::UndoManager* undoManager)
{
    const juce::ScopedLock lock(processorLock);
    const auto previous = readBaseline(state.state, state);
    auto values = slots.captureValues();
    // Mode 1 leaves mix alone and copies its old baseline entry forward.
    const auto sendMode = mode.load() == 1;

    LearnBaseline next;
    next.valid = true;
    next.sel = sel;
    next.eff = derived.effectiveCharacter;
    for (int i = 0; i < learnTargetCount; ++i)
    {
        const auto& target = learnTargets[i];
        const auto index = static_cast<size_t>(i);
        auto* parameter = state.getParameter(target.parameterId());
        if (parameter == nullptr)
            continue;
        if (sendMode && i == mixTargetIndex)
        {
            next.values[index] = previous.valid ? previous.values[index] : std::nullopt;
            continue;
        }
        const auto proposal = quil::snappedValue(*parameter, target.proposal(derived.record));
        const auto suggested = keepUserEdits && previous.valid ? previous.values[index] : std::nullopt;
        values[target.parameterId()] = appliedValue(*parameter, target.isChoice(), proposal, values[target.parameterId()], suggested);
        // The baseline keeps the snapped proposal, not the applied value, so the next run measures
        // edits against what Learn suggested.
        next.values[index] = proposal;
    }
    // All values go in at once, and the baseline is written afterwards, undoable when an undo
    // manager is given.
    slots.applyValues(values);
    writeBaseline(state.state, next, undoManager);
    publishCharacters();
}

void LearnSettings::rederiveLearnResult(SourceSelection sel)
{
    const juce::ScopedLock lock(processorLock);
    // key holds the selection the record was last derived for, so a repeated call returns early.
    if (sel == key)
        return;
    key = sel;
    const quil::SpinLock::ScopedLock recordGuard(recordLock);
    if (record.hasResult != 1)
    {
        // With no result the override is cleared, so the preset's default Character applies.
        setCharacterOverride(-1);
        return;
    }
    // Tempo 0 is never usable, so only a tempo inside the stored features counts. hasResult is set
    // again because the derivation builds its record from scratch.
    const auto derived = deriveLearnSettings(record.features, sel.group, sel.entry, sel.character, 0.0);
    record = derived.record;
    record.hasResult = 1;
    setCharacterOverride(record.sSpaceOverride);
}

LearnDerivation LearnSettings::suggestLearnSettings(SourceSelection sel, double hostTempo)
{
    const juce::ScopedLock lock(processorLock);
    rederiveLearnResult(sel);
    const auto stored = copyRecord();
    const auto features = stored.hasResult == 1 ? std::optional<LearnFeatures>(stored.features) : std::nullopt;
    // The host tempo only matters when no valid features are stored.
    auto derived = deriveLearnSettings(features, sel.group, sel.entry, sel.character, hostTempo);
    setCharacterOverride(derived.record.sSpaceOverride);
    return derived;
}

void LearnSettings::resetLearnBaseline(SourceSelection sel, juce::UndoManager* undoManager)
{
    const juce::ScopedLock lock(processorLock);
    // Clearing key forces a rederive even when sel is unchanged.
    key = noSelection;
    rederiveLearnResult(sel);
    const auto eff = effectiveCharacter(sel.character, sel.group, sel.entry, characterOverride());
    writeBaseline(state.state, baselineFromParameters(state, sel, eff), undoManager);
    publishCharacters();
}

void LearnSettings::publishCharacters()
{
    const juce::ScopedLock lock(processorLock);
    rederiveLearnResult(mirror);
    const auto spaceOverride = characterOverride();
    // The stores are relaxed: each atomic is read as a value on its own.
    engineChar.store(effectiveCharacter(mirror.character, mirror.group, mirror.entry, spaceOverride),
                     std::memory_order_relaxed);
    autoChar.store(autoCharacter(mirror.group, mirror.entry, spaceOverride), std::memory_order_relaxed);
}
} // namespace zq6
