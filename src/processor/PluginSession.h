#pragma once

#include "../clean/UnmaskBands.h"
#include "../engine/MeterPeaks.h"
#include "../learn/LearnControl.h"
#include "../learn/LearnDerivation.h"
#include "../learn/LearnRecord.h"
#include "../learn/LearnSnapshot.h"
#include "../learn/SourceSelection.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <optional>

namespace zq6
{
class ZQ6AudioProcessor;

// What the editor, the command line and the tests may read and do with a running plug-in. The
// processor owns every piece; a session changes them only by the processor's rules: under its lock,
// refused while Learn is busy, each change one history step.
class PluginSession
{
public:
    enum Mode : int
    {
        insert = 0,
        send = 1
    };

    explicit PluginSession(ZQ6AudioProcessor& owner) noexcept : processor(owner) {}

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept;

    // Insert (0) or Send (1). Ignored while Learn is not idle; not a history step.
    void setMode(int newMode);
    int getMode() const noexcept;

    // Settings history. Refused (false) while Learn is not idle.
    bool undoOrRedo(bool undo);
    bool canUndo() const;
    bool canRedo() const;

    // Slots A (0) and B (1), each one history step. Refused while Learn is not idle.
    bool switchSlot(int index);
    void copySlot();
    int getActiveSlot() const;

    // The Learn panel's Source, Character and "Init" choices, each one history step. Refused (false)
    // while Learn is not idle; false too when the choice is the current one.
    bool chooseSource(int group, int entry);
    bool chooseCharacter(int choice);
    bool chooseInit();
    // Applies every suggestion of the selection, also where the selection stays as it is, with no
    // history step: how a renderer starts from a Source.
    void applySuggestions(SourceSelection sel);
    SourceSelection getSourceSelection() const;
    // Lock-free: the engine's voicing, what Auto stands for, the analysis's override (-1 for none).
    int getEffectiveCharacter() const noexcept;
    int getAutoCharacter() const noexcept;
    int getCharacterOverride() const noexcept;

    // The Learn button: start while idle (false below 8000 Hz or before prepare), cancel otherwise
    // (false when there was nothing to cancel).
    bool startLearn();
    bool cancelLearn();
    // The Learn work of the 33 ms tick, which a driver without a message loop calls itself; finishes
    // the cycle as the history step "Learn".
    void tickLearn();
    const LearnControl& getLearnControl() const noexcept;
    LearnRecord getLearnRecord() const;

    // What the audio thread publishes.
    MeterPeaks& getMeterPeaks() noexcept;
    // Each Unmask band's reduction in positive dB.
    std::array<float, UnmaskBands::count> getUnmaskReductionsDb() const noexcept;
    double getHostTempo() const noexcept;
    bool isEngineAsleep() const noexcept;

private:
    friend struct ProcessorInternals;

    bool learnIdle() const noexcept;
    juce::UndoManager& edits() noexcept;
    std::function<void(const LearnSnapshot&)> snapshotApplier();
    std::optional<LearnDerivation> learnResult(SourceSelection sel) const;
    void finishLearn(SourceSelection sel, const std::optional<LearnDerivation>& derived);
    void changeSelection(SourceSelection sel, const juce::String& stepName);
    void beginHistoryStep(const juce::String& name);
    void commitPendingStep();
    void removeForeignChildren();
    // The Learn state that a history step restores as a whole.
    LearnSnapshot currentLearnSnapshot() const;
    void applyLearnSnapshot(const LearnSnapshot& snapshot);

    ZQ6AudioProcessor& processor;
    // What the settings were when the running Learn started, for its history step.
    LearnSnapshot learnBefore;
};
} // namespace zq6
