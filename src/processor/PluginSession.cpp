/*
 * Passes the editor's reads through to the processor's parts and turns each user action into one
 * history step. A changing action checks that Learn is idle, takes the processor lock, opens a
 * step with beginHistoryStep, makes its change and commits. Learn finishes later: startLearn
 * stores the before snapshot, and tickLearn, called each timer tick, analyses outside the lock and
 * applies the result under it. The record, mode, status and derived-for selection are not in the
 * tree, so LearnSnapshotAction carries them and undo restores them with the baseline.
 */
#include "PluginSession.h"

#include "../../plugin-common/ParameterTree.h"
#include "../learn/SourcePresets.h"
#include "../state/LearnBaseline.h"
#include "LearnSnapshotAction.h"
#include "ZQ6AudioProcessor.h"

namespace zq6
{
juce::AudioProcessorValueTreeState& PluginSession::getValueTreeState() noexcept
{
    return processor.state;
}

int PluginSession::getMode() const noexcept
{
    return processor.mode.load();
}

int PluginSession::getActiveSlot() const
{
    return processor.slots.activeSlot();
}

SourceSelection PluginSession::getSourceSelection() const
{
    return processor.learnSettings.selection();
}

int PluginSession::getEffectiveCharacter() const noexcept
{
    return processor.learnSettings.engineCharacter();
}

int PluginSession::getAutoCharacter() const noexcept
{
    return processor.learnSettings.autoCharacterNow();
}

int PluginSession::getCharacterOverride() const noexcept
{
    return processor.learnSettings.characterOverride();
}

const LearnControl& PluginSession::getLearnControl() const noexcept
{
    return processor.learnControl;
}

LearnRecord PluginSession::getLearnRecord() const
{
    return processor.learnSettings.copyRecord();
}

MeterPeaks& PluginSession::getMeterPeaks() noexcept
{
    return processor.engine.getMeterPeaks();
}

std::array<float, UnmaskBands::count> PluginSession::getUnmaskReductionsDb() const noexcept
{
    return processor.engine.getUnmask().getReductionsDb();
}

double PluginSession::getHostTempo() const noexcept
{
    return processor.hostTempo.load(std::memory_order_relaxed);
}

bool PluginSession::isEngineAsleep() const noexcept
{
    return processor.engine.isSleeping();
}

bool PluginSession::learnIdle() const noexcept
{
    return processor.learnControl.isIdle();
}

juce::UndoManager& PluginSession::edits() noexcept
{
    return processor.history.getEditManager();
}

LearnSnapshotAction::Apply PluginSession::snapshotApplier()
{
    // Every LearnSnapshotAction gets this applier, so undo and redo go through applyLearnSnapshot
    // and its lock.
    return [this](const LearnSnapshot& snapshot) { applyLearnSnapshot(snapshot); };
}

void PluginSession::setMode(int newMode)
{
    // startLearn copies the mode into the analyser config, so the mode stays fixed until Learn is
    // idle; values out of range clamp, for example 5 becomes send.
    if (!learnIdle())
        return;
    processor.mode.store(std::clamp(newMode, static_cast<int>(insert), static_cast<int>(send)));
}

bool PluginSession::startLearn()
{
    if (!learnIdle() || !processor.learnCycle.canStart())
        return false;
    // Taken before the cycle starts, so the "Learn" step can later restore the settings from
    // before the analysis.
    learnBefore = currentLearnSnapshot();
    const auto sel = processor.learnSettings.selection();
    AnalyzerConfig config;
    config.sampleRate = processor.engine.getLearnCapture().lastRate.load();
    config.mode = processor.mode.load();
    // The Source is folded the same way chooseSource folds it, and the listen time comes from the
    // preset of the folded pair.
    config.sourceGroup = foldSourceGroup(sel.group);
    config.sourceEntry = foldSourceEntry(config.sourceGroup, sel.entry);
    config.listenSeconds = sourcePreset(config.sourceGroup, config.sourceEntry).listenSeconds;
    processor.learnCycle.start(config);
    return true;
}

bool PluginSession::cancelLearn()
{
    return processor.learnCycle.cancel();
}

void PluginSession::tickLearn()
{
    // Until the cycle's tick returns true, the rest is skipped for this tick.
    if (!processor.learnCycle.tick(getHostTempo()))
        return;
    const auto sel = processor.learnSettings.selection();
    // Analysis and derivation run before the lock is taken, so a host saving state under the lock
    // is not held up by them.
    const auto result = learnResult(sel);
    // Only a load changes the selection while Learn listens, and a load cancels it.
    const juce::ScopedLock lock(processor.processorLock);
    // Checked again under the lock: if Learn stopped listening or the selection changed since the
    // result was derived, the result is dropped and the cycle reports a cancel.
    if (processor.learnControl.isListening() && processor.learnSettings.selection() == sel)
        finishLearn(sel, result);
    else
        processor.learnCycle.publishCancelled();
}

std::optional<LearnDerivation> PluginSession::learnResult(SourceSelection sel) const
{
    const auto features = processor.learnCycle.getAnalyzer().computeLearnFeatures();
    // Features that are not valid give no derivation; finishLearn still publishes learned, but it
    // changes no settings.
    if (features.fValid != 1)
        return std::nullopt;
    auto derived = deriveLearnSettings(features, sel.group, sel.entry, sel.character, 0.0);
    // hasResult is what storeLearnResult checks before it takes the record's override.
    derived.record.hasResult = 1;
    return derived;
}

void PluginSession::finishLearn(SourceSelection sel, const std::optional<LearnDerivation>& derived)
{
    // Opened before anything changes, so the step starts from the state before Learn applies.
    beginHistoryStep("Learn");
    processor.learnCycle.publishLearned();
    if (derived.has_value())
    {
        auto& learn = processor.learnSettings;
        learn.setCharacterOverride(derived->record.sSpaceOverride);
        learn.setDerivedFor(sel);
        learn.storeRecord(derived->record);
        // The record, override and derived-for selection are set first; keepUserEdits false means
        // the proposals replace any user offsets.
        learn.applyLearnSettings(*derived, sel, false, &edits());
        // Performed after the parameters and baseline have been written, so this step also
        // restores the record, mode and status; perform applies the current snapshot again.
        edits().perform(new LearnSnapshotAction(snapshotApplier(), learnBefore, currentLearnSnapshot()));
    }
    commitPendingStep();
}

void PluginSession::beginHistoryStep(const juce::String& name)
{
    // A step still pending from an earlier action is committed first, so two actions never share
    // one step.
    commitPendingStep();
    // Parameter values are copied into the tree first, so the step's start state includes recent
    // parameter changes.
    quil::pushParameterValuesToTree(processor.state);
    processor.history.beginStep(name);
}

void PluginSession::commitPendingStep()
{
    if (processor.history.stepPending())
        processor.history.commitStep();
}

bool PluginSession::undoOrRedo(bool undo)
{
    if (!learnIdle())
        return false;
    const juce::ScopedLock lock(processor.processorLock);
    // Pushing and committing first turns unsaved edits into their own step, so an undo reverts
    // them instead of the step before them.
    quil::pushParameterValuesToTree(processor.state);
    commitPendingStep();
    auto& steps = processor.history.getStepManager();
    if (undo ? !steps.canUndo() : !steps.canRedo())
        return false;
    // Open gestures are cancelled on both sides of the jump, so no gesture spans the restored
    // values.
    processor.parameterUndo.cancelGestures();
    const auto done = undo ? steps.undo() : steps.redo();
    processor.parameterUndo.cancelGestures();
    processor.history.disarm();
    return done;
}

bool PluginSession::canUndo() const
{
    const auto& steps = processor.history.getStepManager();
    return learnIdle() && (steps.canUndo() || processor.history.hasPendingChange());
}

bool PluginSession::canRedo() const
{
    const auto& steps = processor.history.getStepManager();
    // Redo is off while a change is pending, because committing that change starts a new step
    // after the current one.
    return learnIdle() && steps.canRedo() && !processor.history.hasPendingChange();
}

bool PluginSession::switchSlot(int index)
{
    if (!learnIdle())
        return false;
    processor.parameterUndo.cancelGestures();
    const juce::ScopedLock lock(processor.processorLock);
    beginHistoryStep("A/B");
    // The index is clamped, for example 7 becomes slot B (1).
    const auto switched = processor.slots.switchTo(juce::jlimit(0, 1, index));
    commitPendingStep();
    return switched;
}

void PluginSession::copySlot()
{
    if (!learnIdle())
        return;
    processor.parameterUndo.cancelGestures();
    const juce::ScopedLock lock(processor.processorLock);
    beginHistoryStep("A/B copy");
    processor.slots.copyToOther();
    commitPendingStep();
}

bool PluginSession::chooseSource(int group, int entry)
{
    if (!learnIdle())
        return false;
    const juce::ScopedLock lock(processor.processorLock);
    auto sel = processor.learnSettings.selection();
    const auto g = foldSourceGroup(group);
    const auto e = foldSourceEntry(g, entry);
    // Compared after folding, so a request that folds to the current Source is no step and returns
    // false.
    if (g == sel.group && e == sel.entry)
        return false;
    sel.group = g;
    sel.entry = e;
    changeSelection(sel, "Source");
    return true;
}

bool PluginSession::chooseCharacter(int choice)
{
    if (!learnIdle())
        return false;
    const juce::ScopedLock lock(processor.processorLock);
    auto sel = processor.learnSettings.selection();
    // Clamped into the choice range, for example -3 becomes 0.
    const auto c = juce::jlimit(0, characterChoiceCount - 1, choice);
    if (c == sel.character)
        return false;
    sel.character = c;
    changeSelection(sel, "Character");
    return true;
}

void PluginSession::changeSelection(SourceSelection sel, const juce::String& stepName)
{
    beginHistoryStep(stepName);
    auto& learn = processor.learnSettings;
    // keepUserEdits true carries the user's offsets from the old baseline onto the new proposals,
    // which also take the host tempo.
    learn.applyLearnSettings(learn.suggestLearnSettings(sel, getHostTempo()), sel, true, &edits());
    commitPendingStep();
}

bool PluginSession::chooseInit()
{
    if (!learnIdle())
        return false;
    const juce::ScopedLock lock(processor.processorLock);
    beginHistoryStep("Init");
        processor.slots.applyValues({});
    // Children other than the parameters and the baseline go through the edit manager, so undoing
    // "Init" brings them back.
    removeForeignChildren();
    // The after snapshot is default-constructed; performing it before the baseline reset clears
    // the stored result within the same step.
    edits().perform(new LearnSnapshotAction(snapshotApplier(), currentLearnSnapshot(), LearnSnapshot {}));
    // A new baseline for the default selection that suggests each parameter's value just applied.
    processor.learnSettings.resetLearnBaseline({}, &edits());
    commitPendingStep();
    return true;
}

void PluginSession::applySuggestions(SourceSelection sel)
{
    const juce::ScopedLock lock(processor.processorLock);
    auto& learn = processor.learnSettings;
    // No undo manager and no step: nothing is recorded, and keepUserEdits false replaces any
    // offsets.
    learn.applyLearnSettings(learn.suggestLearnSettings(sel, 0.0), sel, false, nullptr);
}

// Everything in the state tree but the parameters and the baseline.
void PluginSession::removeForeignChildren()
{
    auto& tree = processor.state.state;
    // Walking from the last child keeps the remaining indices valid while children are removed.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild(i);
        if (!child.hasType("PARAM") && !child.hasType(baselineids::element))
            tree.removeChild(i, &edits());
    }
}

LearnSnapshot PluginSession::currentLearnSnapshot() const
{
    LearnSnapshot snapshot;
    snapshot.record = processor.learnSettings.copyRecord();
    snapshot.mode = processor.mode.load();
    snapshot.status = processor.learnControl.status.load();
    snapshot.derivedFor = processor.learnSettings.derivedFor();
    return snapshot;
}

void PluginSession::applyLearnSnapshot(const LearnSnapshot& snapshot)
{
    const juce::ScopedLock lock(processor.processorLock);
    // storeLearnResult clamps the mode and takes the override only from a record that has a
    // result.
    processor.storeLearnResult(snapshot.mode, snapshot.record);
    processor.learnSettings.setDerivedFor(snapshot.derivedFor);
    const auto learned = snapshot.status == static_cast<int>(LearnStatus::learned);
    processor.learnControl.status.store(snapshot.status);
    // Progress is forced to 1 for a learned status and to 0 for any other, then the Characters are
    // recomputed from the restored record.
    processor.learnControl.progress.store(learned ? 1.0f : 0.0f);
    processor.learnSettings.publishCharacters();
}

} // namespace zq6
