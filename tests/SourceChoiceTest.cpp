/*
 * Tests how the plugin session picks a Source (group and entry) and a Character, writes the
 * suggested values for each Learn target, records undoable steps and keeps a baseline of the
 * suggestions. The fixture owns one processor and binds its session and parameter tree. Its
 * helpers read a parameter, read the stored baseline, list the undo descriptions and compute the
 * snapped proposal for a selection and target. Each test drives the session through its choose,
 * mode, undo, slot and state calls, then compares the selection, the effective Character, the
 * parameter values and the undo history against those proposals.
 */
#include "ParameterTree.h"
#include "learn/LearnTargets.h"
#include "learn/SourcePresets.h"
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "state/LearnBaseline.h"
#include "support/LearnedResult.h"
#include "support/ParameterGestures.h"
#include "support/ProcessorHarness.h"
#include "support/ProcessorInternals.h"

#include <gtest/gtest.h>

#include <future>

namespace zq6::test
{
namespace
{
// Each selection is group, entry, character; character 0 is Auto, so the Source decides the
// Character (Plate for the snare, Hall for the pad, as the tests below check).
constexpr SourceSelection natural { 0, 0, 0 };
constexpr SourceSelection snare { 2, 1, 0 };
constexpr SourceSelection pad { 5, 1, 0 };
} // namespace

class SourceChoice : public testing::Test
{
protected:
    float value(const char* id) const { return valueOf(state, id); }
    // The baseline is read back from the tree's state, so these checks see what a save would keep.
    LearnBaseline baseline() const { return readBaseline(state.state, state); }
    // The undo descriptions come newest first, which the order in the expected lists relies on.
    juce::StringArray steps() const { return ProcessorInternals::history(processor).getStepManager().getUndoDescriptions(); }

    // Automation-style change: not a step of its own.
    void set(const char* id, float valueInUnits)
    {
        auto& p = *state.getParameter(id);
        p.setValueNotifyingHost(p.convertTo0to1(valueInUnits));
    }

    // Derives learn settings for the selection with no stored record, then snaps the target's
    // proposal onto its parameter's own steps, so an exact compare with what the session wrote can
    // hold.
    float proposed(SourceSelection sel, int target) const
    {
        const auto derived = deriveLearnSettings(std::nullopt, sel.group, sel.entry, sel.character, 0.0);
        return quil::snappedValue(*state.getParameter(learnTargets[target].parameterId()),
                                  learnTargets[target].proposal(derived.record));
    }

    // The session and state references below are bound to this processor, so it must be declared,
    // and so constructed, before them.
    ZQ6AudioProcessor processor;
    PluginSession& session = processor.session();
    juce::AudioProcessorValueTreeState& state = session.getValueTreeState();
};

// A fresh instance has a valid baseline that matches every current Learn target value, resolves
// Auto to Hall and has no undo steps yet.
TEST_F(SourceChoice, ANewInstanceSuggestsItsDefaults)
{
    const auto b = baseline();
    ASSERT_TRUE(b.valid);
    EXPECT_EQ(b.sel, natural);
    EXPECT_EQ(b.eff, hall);
    for (int i = 0; i < learnTargetCount; ++i)
        EXPECT_EQ(b.values[static_cast<size_t>(i)], value(learnTargets[i].parameterId())) << learnTargets[i].parameterId();
    EXPECT_EQ(session.getEffectiveCharacter(), hall);
    EXPECT_TRUE(steps().isEmpty());
}

// The two automation-style moves beforehand are overwritten: a fresh application sets every target
// to its proposal and stores the same value in the baseline.
TEST_F(SourceChoice, AFreshApplicationSetsEveryProposal)
{
    set(idOf(Param::size), 0.9f);
    set(idOf(Param::predelayNote), 7.0f);
    session.applySuggestions(snare);
    const auto b = baseline();
    EXPECT_EQ(b.sel, snare);
    EXPECT_EQ(b.eff, plate);
    for (int i = 0; i < learnTargetCount; ++i)
    {
        EXPECT_FLOAT_EQ(value(learnTargets[i].parameterId()), proposed(snare, i)) << learnTargets[i].parameterId();
        EXPECT_EQ(b.values[static_cast<size_t>(i)], proposed(snare, i)) << learnTargets[i].parameterId();
    }
    EXPECT_EQ(session.getSourceSelection(), snare);
}

// Worked case: Hall suggests size 0.5 and the user sets 0.6, an offset of +0.1; switching to
// Subtle suggests 0.4, so size lands on 0.4 + 0.1 = 0.5.
TEST_F(SourceChoice, KeepsTheUsersOffsetsFromTheSuggestion)
{
    ASSERT_TRUE(session.chooseCharacter(2)); // Hall: Natural suggests 50 % size, Subtle 40 %
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.5f);
    set(idOf(Param::size), 0.6f);
    set(idOf(Param::predelayNote), 7.0f);

    ASSERT_TRUE(session.chooseSource(0, 1));
    // Choosing a Source keeps the Character already chosen, so the new selection still carries
    // Hall (2).
    const SourceSelection subtleHall { 0, 1, 2 };
    EXPECT_NEAR(value(idOf(Param::size)), 0.5f, 1.0e-6f);
    EXPECT_EQ(value(idOf(Param::predelayNote)), 7.0f);
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), proposed(subtleHall, 0));
    EXPECT_EQ(baseline().values[12], proposed(subtleHall, 12)) << "the baseline holds the suggestion, not the kept value";
    EXPECT_EQ(steps(), (juce::StringArray { "Source", "Character" })) << "newest first";
}

// A repeated or folded-to-the-same choice returns false, writes no suggestion (the decay set by
// automation stays at 7) and adds no step.
TEST_F(SourceChoice, ChoosingTheCurrentSourceOrCharacterDoesNothing)
{
    ASSERT_TRUE(session.chooseSource(2, 3));
    set(idOf(Param::decay), 7.0f);
    EXPECT_FALSE(session.chooseSource(2, 3));
    EXPECT_FALSE(session.chooseSource(2, 42)) << "folds to Perc, the current Source";
    EXPECT_FALSE(session.chooseCharacter(0));
    EXPECT_FALSE(session.chooseCharacter(-5)) << "limited to Auto, the current choice";
    EXPECT_EQ(value(idOf(Param::decay)), 7.0f);
    EXPECT_EQ(steps(), juce::StringArray { "Source" });
}

// Group 9 falls back to Universal with entry 0, entry 42 in group 2 lands on the last entry, 3,
// and Character 12 is limited to 4.
TEST_F(SourceChoice, OutOfRangeChoicesAreFolded)
{
    ASSERT_TRUE(session.chooseSource(2, 1));
    ASSERT_TRUE(session.chooseSource(9, -3));
    EXPECT_EQ(session.getSourceSelection(), natural) << "a group outside 0 to 6 reads as Universal";
    ASSERT_TRUE(session.chooseSource(2, 42));
    EXPECT_EQ(session.getSourceSelection(), (SourceSelection { 2, 3, 0 }));
    ASSERT_TRUE(session.chooseCharacter(12));
    EXPECT_EQ(session.getSourceSelection().character, 4);
}

// In send mode the mix is left where the user put it, and its baseline entry keeps the old
// suggestion, while the other targets still move to the pad's proposals.
TEST_F(SourceChoice, SendModeLeavesTheMixAndItsSuggestion)
{
    const auto mixSuggestion = baseline().values[mixTargetIndex];
    session.setMode(PluginSession::send);
    set(idOf(Param::mix), 0.77f);
    ASSERT_TRUE(session.chooseSource(pad.group, pad.entry));
    EXPECT_FLOAT_EQ(value(idOf(Param::mix)), 0.77f);
    EXPECT_EQ(baseline().values[mixTargetIndex], mixSuggestion);
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), proposed(pad, 0));
}

// While Learn is listening or cancelling, all three choose calls are refused, leaving the
// selection and the undo history untouched.
TEST_F(SourceChoice, RefusedWhileLearnIsBusy)
{
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::listening));
    EXPECT_FALSE(session.chooseSource(2, 1));
    EXPECT_FALSE(session.chooseCharacter(4));
    EXPECT_FALSE(session.chooseInit());
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::cancelRequested));
    EXPECT_FALSE(session.chooseSource(2, 1));
    EXPECT_EQ(session.getSourceSelection(), natural);
    EXPECT_TRUE(steps().isEmpty());
}

// Undo brings back the snare's selection, its Plate Character and its decay suggestion; redo
// returns to the pad and Hall.
TEST_F(SourceChoice, UndoRestoresTheOldSourceThroughTheBaseline)
{
    ASSERT_TRUE(session.chooseSource(snare.group, snare.entry));
    ASSERT_TRUE(session.chooseSource(pad.group, pad.entry));
    ASSERT_TRUE(session.undoOrRedo(true));
    EXPECT_EQ(session.getSourceSelection(), snare);
    EXPECT_EQ(session.getEffectiveCharacter(), plate);
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), proposed(snare, 0));
    ASSERT_TRUE(session.undoOrRedo(false));
    EXPECT_EQ(session.getSourceSelection(), pad);
    EXPECT_EQ(session.getEffectiveCharacter(), hall);
}

// Init clears the Source, mode, Learn result and the user's edits in one step, and one undo gives
// all of them back, down to the Learn snapshot.
TEST_F(SourceChoice, InitThenUndoGivesBackEverything)
{
    ASSERT_TRUE(session.chooseSource(snare.group, snare.entry));
    ProcessorInternals::applyLearnSnapshot(processor, learnedSnapshot(snare));
    ASSERT_TRUE(session.chooseCharacter(1));
    session.setMode(PluginSession::send);
    set(idOf(Param::width), 1.5f);
    set(idOf(eqGainParam(2)), -6.0f);

    // createCopy makes a deep copy, so later edits to the tree cannot alter what the undo is
    // compared against.
    const auto before = state.copyState().createCopy();
    const auto beforeSnapshot = ProcessorInternals::currentLearnSnapshot(processor);
    const auto beforeSelection = session.getSourceSelection();
    ASSERT_EQ(beforeSnapshot.record.hasResult, 1);

    ASSERT_TRUE(session.chooseInit());
    EXPECT_EQ(session.getSourceSelection(), natural);
    EXPECT_EQ(session.getMode(), PluginSession::insert);
    EXPECT_TRUE(sameRecord(session.getLearnRecord(), LearnRecord {}));
    EXPECT_EQ(session.getLearnControl().status.load(), static_cast<int>(LearnStatus::none));
    EXPECT_EQ(value(idOf(Param::width)), 1.0f);
    EXPECT_EQ(value(idOf(eqGainParam(2))), 0.0f);
    EXPECT_EQ(session.getEffectiveCharacter(), hall);
    EXPECT_EQ(baseline().values[0], value(idOf(Param::decay))) << "every suggestion is the default";
    // Mode changes and automation-style sets add no steps, so only the three choose calls appear,
    // newest first.
    EXPECT_EQ(steps().joinIntoString(","), "Init,Character,Source");

    ASSERT_TRUE(session.undoOrRedo(true));
    EXPECT_TRUE(state.copyState().isEquivalentTo(before));
    EXPECT_EQ(session.getSourceSelection(), beforeSelection);
    EXPECT_EQ(session.getMode(), PluginSession::send);
    const auto after = ProcessorInternals::currentLearnSnapshot(processor);
    EXPECT_TRUE(sameRecord(after.record, beforeSnapshot.record));
    EXPECT_EQ(after.status, beforeSnapshot.status);
    EXPECT_EQ(after.derivedFor, beforeSnapshot.derivedFor);
    // Character 1 was chosen before Init, so Room comes back rather than the Auto Character.
    EXPECT_EQ(session.getEffectiveCharacter(), room);
}

// Only the mode and the Learn state change here, and that is still a step.
TEST_F(SourceChoice, InitInSendModeOnAFreshInstanceIsAStep)
{
    session.setMode(PluginSession::send);
    ASSERT_TRUE(session.chooseInit());
    EXPECT_EQ(session.getMode(), PluginSession::insert);
    EXPECT_EQ(steps(), juce::StringArray { "Init" });
    ASSERT_TRUE(session.undoOrRedo(true));
    EXPECT_EQ(session.getMode(), PluginSession::send);
}

// Each slot keeps its own Source: switching back restores the snare, its Plate Character and its
// decay suggestion, and the pad stays with slot 1.
TEST_F(SourceChoice, ASlotSwitchCarriesTheSource)
{
    ASSERT_TRUE(session.chooseSource(snare.group, snare.entry));
    ASSERT_TRUE(session.switchSlot(1));
    EXPECT_EQ(session.getSourceSelection(), snare);
    ASSERT_TRUE(session.chooseSource(pad.group, pad.entry));

    ASSERT_TRUE(session.switchSlot(0));
    EXPECT_EQ(session.getSourceSelection(), snare);
    EXPECT_EQ(session.getEffectiveCharacter(), plate);
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), proposed(snare, 0));
    ASSERT_TRUE(session.switchSlot(1));
    EXPECT_EQ(session.getSourceSelection(), pad);
    EXPECT_EQ(session.getEffectiveCharacter(), hall);
}

// The selection travels through the saved state into a second processor, which then resolves the
// same Character.
TEST_F(SourceChoice, ALoadedStateBringsItsSource)
{
    ASSERT_TRUE(session.chooseSource(snare.group, snare.entry));
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);

    ZQ6AudioProcessor other;
    other.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(other.session().getSourceSelection(), snare);
    EXPECT_EQ(other.session().getEffectiveCharacter(), plate);
}

// The stored result follows the Source: a Source change re-derives it and with it the Character
// that Auto stands for.
TEST_F(SourceChoice, ALearnResultIsRederivedForANewSource)
{
    // The snapshot learned for the snare carries a Hall override, so Auto no longer means Plate
    // here.
    ASSERT_TRUE(session.chooseSource(snare.group, snare.entry));
    ProcessorInternals::applyLearnSnapshot(processor, learnedSnapshot(snare));
    EXPECT_EQ(session.getCharacterOverride(), hall);
    EXPECT_EQ(session.getEffectiveCharacter(), hall);

    ASSERT_TRUE(session.chooseSource(pad.group, pad.entry)); // Pad is a Hall already: no override
    EXPECT_EQ(session.getCharacterOverride(), -1);
    EXPECT_EQ(session.getLearnRecord().features.sourceGroup, pad.group);
    EXPECT_EQ(session.getLearnRecord().hasResult, 1);
}

// Each parameter pairs a Character choice with the Character the session should resolve for the
// snare.
class EngineCharacter : public testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(EngineCharacter, FollowsTheChoiceAndIsReadWithoutTheLock)
{
    const auto [choice, expected] = GetParam();
    ProcessorHarness harness;
    auto& processor = harness.processor();
    auto& session = processor.session();
    ASSERT_TRUE(session.chooseSource(snare.group, snare.entry)); // Auto stands for Plate here
    session.chooseCharacter(choice);
    EXPECT_EQ(session.getEffectiveCharacter(), expected);
    EXPECT_EQ(session.getAutoCharacter(), plate);

    // The audio thread must get through while the message thread holds the processor lock.
    std::future<void> audio;
    // The wait runs while the lock is still held, so ready here means the audio call never blocked
    // on that lock.
    bool finishedUnderTheLock = false;
    {
        const juce::ScopedLock lock(ProcessorInternals::lock(processor));
        audio = std::async(std::launch::async, [&harness] { harness.processSilence(0.05); });
        finishedUnderTheLock = audio.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }
    // Waiting again after the lock is released lets a blocked audio call finish before the harness
    // is destroyed.
    audio.wait();
    EXPECT_TRUE(finishedUnderTheLock);
    EXPECT_EQ(harness.allocationsOnAudioPath(), 0);
}

// Choice 0 is Auto, which the snare resolves to Plate.
INSTANTIATE_TEST_SUITE_P(Choices, EngineCharacter,
                         testing::Values(std::pair { 1, room }, std::pair { 2, hall }, std::pair { 3, chamber },
                                         std::pair { 4, plate }, std::pair { 0, plate }));
} // namespace zq6::test
