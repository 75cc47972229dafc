/*
 * Tests the Learn cycle on a prepared processor that LearnPlayer feeds in tick-sized pieces. Learn
 * must refuse to start before prepare or below 8000 Hz, and must finish after the mode's listening
 * time of signal. It waits after three seconds of silence or of stalled progress, and it is
 * cancelled by a second press or by a rate change. A finished Learn must write every target and
 * the baseline as one undo step; undo and redo must also carry the status and the record. Send
 * mode must leave mix unchanged, and a stalled tick must overflow the capture and count the
 * dropped samples.
 */
#include "learn/LearnTargets.h"
#include "params/ParameterTable.h"
#include "state/LearnBaseline.h"
#include "support/ParameterGestures.h"
#include "support/LearnPlayer.h"
#include "support/ProcessorHarness.h"
#include "support/ProcessorInternals.h"

#include "ParameterTree.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
constexpr double rate = 48000.0;
constexpr int samplesPerTick = LearnPlayer::samplesPerTick;

// A prepared processor fed in tick-sized pieces on a clock that advances with the audio.
class LearnCycleTest : public testing::Test
{
protected:
    ZQ6AudioProcessor& processor() { return harness.processor(); }
    PluginSession& session() { return processor().session(); }
    LearnCycle& cycle() { return ProcessorInternals::learnCycle(processor()); }
    const LearnControl& control() { return session().getLearnControl(); }
    // The status is held as an int in an atomic, so it is read and cast back to LearnStatus.
    LearnStatus status() { return static_cast<LearnStatus>(control().status.load()); }
    float value(const char* id) { return valueOf(session().getValueTreeState(), id); }

    void play(double seconds, float peak = 0.5f) { player.play(seconds, peak); }

    // Plays noise until Learn leaves Listening; returns the seconds heard, or -1 past `limit`.
    double playUntilDone(double limit)
    {
        // Each pass plays one tick. The returned time includes the tick in which Learn went idle,
        // so it is always a whole number of ticks.
        for (double heard = 0.0; heard < limit; heard += samplesPerTick / rate)
        {
            play(samplesPerTick / rate);
            if (control().isIdle())
                return heard + samplesPerTick / rate;
        }
        return -1.0;
    }

    std::vector<float> targetValues()
    {
        std::vector<float> values;
        for (const auto& target : learnTargets)
            values.push_back(value(target.parameterId()));
        return values;
    }

    // 48 kHz with 256-sample blocks.
    ProcessorHarness harness { rate, 256 };
    LearnPlayer player { harness, rate };
};
} // namespace

TEST(LearnCycleStart, RefusedBeforePrepareAndBelow8000Hz)
{
    ZQ6AudioProcessor unprepared;
    EXPECT_FALSE(unprepared.session().startLearn());
    EXPECT_TRUE(unprepared.session().getLearnControl().isIdle());

    ZQ6AudioProcessor slow;
    // 4000 Hz is below the limit; the start is refused and the status stays none. Exactly 8000 Hz
    // is accepted.
    slow.prepareToPlay(4000.0, 256);
    EXPECT_FALSE(slow.session().startLearn());
    EXPECT_EQ(slow.session().getLearnControl().status.load(), static_cast<int>(LearnStatus::none));

    ZQ6AudioProcessor edge;
    edge.prepareToPlay(8000.0, 256);
    EXPECT_TRUE(edge.session().startLearn());
}

struct ListenCase
{
    int mode;
    double seconds;
};

class LearnListenTime : public LearnCycleTest, public testing::WithParamInterface<ListenCase>
{
};

TEST_P(LearnListenTime, FinishesAfterTheSourcesListenTimeOfSignal)
{
    session().setMode(GetParam().mode);
    ASSERT_TRUE(session().startLearn());
    EXPECT_EQ(status(), LearnStatus::listening);

    // The limit is two seconds past the expected time, and the result must land within 0.25 s of
    // it.
    const auto heard = playUntilDone(GetParam().seconds + 2.0);
    EXPECT_NEAR(heard, GetParam().seconds, 0.25);
    EXPECT_EQ(status(), LearnStatus::learned);
    EXPECT_FLOAT_EQ(control().progress.load(), 1.0f);
}

// Mode 0 expects 8 s of signal and mode 1 expects 12 s.
INSTANTIATE_TEST_SUITE_P(Modes, LearnListenTime, testing::Values(ListenCase { 0, 8.0 }, ListenCase { 1, 12.0 }));

TEST_F(LearnCycleTest, HalfTimeSignalTakesAboutTwiceAsLong)
{
    ASSERT_TRUE(session().startLearn());
    double heard = 0.0;
    while (!control().isIdle() && heard < 24.0)
    {
        // Each pass plays 0.5 s of noise and 0.5 s of silence. The silences stay well under three
        // seconds, so Learn never waits, and 8 s of signal takes about 16 s; the 1.01 tolerance
        // covers one pass.
        play(0.5);
        play(0.5, 0.0f);
        heard += 1.0;
    }
    EXPECT_NEAR(heard, 16.0, 1.01);
}

TEST_F(LearnCycleTest, WaitsForASignalAfterThreeSecondsOfSilence)
{
    ASSERT_TRUE(session().startLearn());
    // 2.5 s of silence is not yet enough to wait; the next second crosses three seconds.
    play(2.5, 0.0f);
    EXPECT_FALSE(control().waitingForSignal.load());
    play(1.0, 0.0f);
    EXPECT_TRUE(control().waitingForSignal.load());
    EXPECT_TRUE(control().isListening());
    EXPECT_EQ(control().progress.load(), 0.0f);
}

TEST_F(LearnCycleTest, WaitsWhenProgressStallsAndResumesWhereItStopped)
{
    ASSERT_TRUE(session().startLearn());
    play(2.0);
    // Progress after 2 s of noise is kept to check that the stall neither loses nor adds to it.
    const auto reached = control().progress.load();
    EXPECT_GT(reached, 0.2f);
    play(2.5, 0.0f);
    EXPECT_FALSE(control().waitingForSignal.load());
    play(1.0, 0.0f);
    EXPECT_TRUE(control().waitingForSignal.load());
    EXPECT_FLOAT_EQ(control().progress.load(), reached);

    play(0.5);
    EXPECT_FALSE(control().waitingForSignal.load());
    EXPECT_GT(control().progress.load(), reached);
}

TEST_F(LearnCycleTest, PressingLearnTwiceCancelsAndChangesNothing)
{
    harness.set(idOf(Param::size), 0.8f);
    const auto before = targetValues();
    const auto steps = ProcessorInternals::history(processor()).getStepManager().getUndoDescriptions().size();

    ASSERT_TRUE(session().startLearn());
    play(1.0);
    EXPECT_TRUE(session().cancelLearn());
    EXPECT_EQ(status(), LearnStatus::cancelled);
    EXPECT_TRUE(control().isIdle());
    // The 8 s played after the cancel show that nothing goes on learning once cancelled.
    play(8.0);

    EXPECT_EQ(targetValues(), before);
    EXPECT_EQ(session().getLearnRecord().hasResult, 0);
    EXPECT_EQ(ProcessorInternals::history(processor()).getStepManager().getUndoDescriptions().size(), steps);
    // A second cancel returns false, as nothing is listening.
    EXPECT_FALSE(session().cancelLearn());
}

TEST_F(LearnCycleTest, RateChangeWhileListeningCancelsOnTheNextTick)
{
    const auto before = targetValues();
    ASSERT_TRUE(session().startLearn());
    play(1.0);
    // Preparing again only requests the cancel and turns the capture off at once; the cycle
    // reaches idle on the next tickLearn.
    processor().prepareToPlay(44100.0, 256);
    EXPECT_EQ(control().getState(), LearnState::cancelRequested);
    EXPECT_EQ(ProcessorInternals::learnCapture(processor()).state.load(), LearnCapture::off);

    session().tickLearn();
    EXPECT_TRUE(control().isIdle());
    EXPECT_EQ(status(), LearnStatus::cancelled);
    EXPECT_EQ(control().progress.load(), 0.0f);
    EXPECT_EQ(targetValues(), before);
}

TEST_F(LearnCycleTest, FinishedLearnSetsTargetsAndBaselineAsOneUndoableStep)
{
    harness.set(idOf(Param::size), 0.8f);
    harness.set(idOf(Param::mix), 0.1f);
    const auto before = targetValues();
    const auto steps = ProcessorInternals::history(processor()).getStepManager().getUndoDescriptions().size();

    ASSERT_TRUE(session().startLearn());
    ASSERT_GT(playUntilDone(10.0), 0.0);

    auto& state = session().getValueTreeState();
    const auto record = session().getLearnRecord();
    const auto baseline = readBaseline(state.state, state);
    ASSERT_EQ(record.hasResult, 1);
    ASSERT_TRUE(baseline.valid);
    for (int i = 0; i < learnTargetCount; ++i)
    {
        const auto& target = learnTargets[i];
        // The baseline keeps the proposal as snapped, exactly; the parameter holds it as its
        // normalised value allows.
        const auto proposal = quil::snappedValue(*state.getParameter(target.parameterId()), target.proposal(record));
        // The tolerance scales with size; for a proposal of 0.8 it is 0.0018.
        EXPECT_NEAR(value(target.parameterId()), proposal, 1.0e-3f * (1.0f + std::abs(proposal))) << target.parameterId();
        ASSERT_TRUE(baseline.values[static_cast<size_t>(i)].has_value());
        EXPECT_EQ(*baseline.values[static_cast<size_t>(i)], proposal) << target.parameterId();
    }
    auto& history = ProcessorInternals::history(processor()).getStepManager();
    EXPECT_EQ(history.getUndoDescriptions().size(), steps + 1);
    EXPECT_EQ(history.getUndoDescription(), "Learn");

    // true undoes the Learn step: targets return to their earlier values, the status to none and
    // the record to empty. false then redoes it.
    ASSERT_TRUE(session().undoOrRedo(true));
    const auto restored = targetValues();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(restored[i], before[i], 1.0e-4f * (1.0f + std::abs(before[i]))) << learnTargets[i].parameterId();
    EXPECT_EQ(status(), LearnStatus::none);
    EXPECT_EQ(session().getLearnRecord().hasResult, 0);

    ASSERT_TRUE(session().undoOrRedo(false));
    EXPECT_EQ(status(), LearnStatus::learned);
    EXPECT_EQ(session().getLearnRecord().hasResult, 1);
}

TEST_F(LearnCycleTest, SendModeLeavesMixAlone)
{
    harness.set(idOf(Param::mix), 0.42f);
    session().setMode(PluginSession::send);
    ASSERT_TRUE(session().startLearn());
    ASSERT_GT(playUntilDone(14.0), 0.0);
    EXPECT_EQ(status(), LearnStatus::learned);
    EXPECT_NEAR(value(idOf(Param::mix)), 0.42f, 1.0e-4f);
}

TEST_F(LearnCycleTest, StalledTickOverflowsTheCaptureAndCountsTheDrop)
{
    ASSERT_TRUE(session().startLearn());
    play(0.5);
    const auto& capture = ProcessorInternals::learnCapture(processor());

    // Three seconds of noise in one process call, with no tick in between, is more than the
    // capture can hold. At least 0.9 s (43200 samples) must be counted as dropped.
    auto stalled = makeNoise(2, static_cast<int>(3.0 * rate), 0.5f, 99);
    harness.process(stalled);
    EXPECT_EQ(harness.allocationsOnAudioPath(), 0);
    const auto dropped = capture.dropped.load();
    EXPECT_GT(dropped, static_cast<std::int64_t>(0.9 * rate));

    session().tickLearn();
    // The tick reports the overflow once and passes the dropped count on unchanged. Later ticks do
    // not count it again, and listening goes on.
    EXPECT_EQ(cycle().getAnalyzer().overflowCount(), 1);
    EXPECT_EQ(cycle().getAnalyzer().droppedWhileListening(), dropped);
    play(0.5);
    EXPECT_EQ(cycle().getAnalyzer().overflowCount(), 1);
    EXPECT_TRUE(control().isListening());
}
} // namespace zq6::test
