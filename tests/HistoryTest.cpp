/*
 * Tests undo and redo of parameter edits. The HistoryFixture tests drive the processor's
 * parameters through gestures, pump the message loop, then inspect the step names, undo, redo and
 * the session's canUndo/canRedo. Further tests cover gestures begun or ended on another thread, or
 * while another thread holds the processor lock: a begin there is dropped and an end is recorded
 * at the next tick. A separate suite builds quil::StepHistory and quil::ParameterUndo on a small
 * three-parameter host with a hand-driven clock, to test the gesture timeout and cancellation.
 */
#include "params/ParameterTable.h"
#include "support/HistoryFixture.h"
#include "support/ProcessorInternals.h"

#include "ParameterUndo.h"
#include "StateFingerprint.h"
#include "StepHistory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace zq6::test
{
class History : public HistoryFixture
{
protected:
    // One committed step that moves `size` to 0.8, then undone, so that a redo is waiting.
    void leaveARedoWaiting()
    {
        // The size parameter's value before this drag reads as 0.5, which the undo brings back.
        drag(parameter(idOf(Param::size)), 0.8f);
        pumpMessages();
        ASSERT_TRUE(undo());
        ASSERT_TRUE(session.canRedo());
    }
};

TEST_F(History, KnobDragIsOneStepThatUndoAndRedoReverse)
{
    drag(parameter(idOf(Param::size)), 0.8f);
    pumpMessages();
    // A whole drag becomes a single step named "Edit".
    EXPECT_EQ(steps(), juce::StringArray { "Edit" });
    EXPECT_TRUE(session.canUndo());

    ASSERT_TRUE(undo());
    // Undo restores the value from before the drag.
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.5f);
    EXPECT_TRUE(session.canRedo());
    ASSERT_TRUE(redo());
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
    EXPECT_FALSE(session.canRedo());
}

TEST_F(History, UndoOfAChoiceRestoresTheChoice)
{
    auto& note = parameter(idOf(Param::predelayNote));
    // convertTo0to1 turns choice index 7 into its normalized value; the undo then brings back
    // index 4, the choice before the drag.
    drag(note, note.convertTo0to1(7.0f));
    pumpMessages();
    ASSERT_TRUE(undo());
    EXPECT_EQ(value(idOf(Param::predelayNote)), 4.0f);
}

TEST_F(History, ReturningAKnobToItsStartLeavesNoStepAndKeepsTheRedo)
{
    leaveARedoWaiting();
    auto& size = parameter(idOf(Param::size));
    // Within one gesture size leaves 0.5 and comes back to it, so the gesture ends with no net
    // change: no step is made and the waiting redo is not discarded.
    size.beginChangeGesture();
    size.setValueNotifyingHost(0.9f);
    size.setValueNotifyingHost(0.5f);
    size.endChangeGesture();
    pumpMessages();

    EXPECT_TRUE(steps().isEmpty());
    EXPECT_TRUE(session.canRedo());
    ASSERT_TRUE(redo());
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
}

TEST_F(History, StepWhoseChangesCancelOutIsRolledBackAndKeepsTheRedo)
{
    leaveARedoWaiting();
    auto& mix = parameter(idOf(Param::mix));
    // Mix's gesture stays open across both width drags, so they fall in one pending step; width's
    // normalized 0.5 reads as 1.0, its value before, so the step has no net change and is rolled
    // back.
    mix.beginChangeGesture();
    drag(parameter(idOf(Param::width)), 0.9f);
    drag(parameter(idOf(Param::width)), 0.5f);
    mix.endChangeGesture();
    pumpMessages();

    EXPECT_TRUE(steps().isEmpty());
    EXPECT_FALSE(session.canUndo());
    ASSERT_TRUE(redo());
    // Redo still replays the size step from leaveARedoWaiting, and width stays at the value it had
    // before the rolled-back step.
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
    EXPECT_FLOAT_EQ(value(idOf(Param::width)), 1.0f);
}

TEST_F(History, TwoKnobsHeldAtOnceGiveOneStep)
{
    auto& frequency = parameter(idOf(eqFreqParam(0)));
    auto& gain = parameter(idOf(eqGainParam(0)));
    const auto frequencyBefore = value(idOf(eqFreqParam(0)));
    // Two overlapping gestures make one step: it stays open until the last of them ends, so one
    // undo restores both parameters.
    frequency.beginChangeGesture();
    gain.beginChangeGesture();
    frequency.setValueNotifyingHost(0.7f);
    gain.setValueNotifyingHost(0.9f);
    gain.endChangeGesture();
    frequency.endChangeGesture();
    pumpMessages();

    EXPECT_EQ(steps(), juce::StringArray { "Edit" });
    ASSERT_TRUE(undo());
    EXPECT_FLOAT_EQ(value(idOf(eqFreqParam(0))), frequencyBefore);
    EXPECT_FLOAT_EQ(value(idOf(eqGainParam(0))), 0.0f);
}

TEST_F(History, GestureBegunOffTheMessageThreadIsIgnored)
{
    // A gesture run entirely on another thread still changes the value, but records no step and
    // offers no undo.
    std::thread([this] { drag(parameter(idOf(Param::size)), 0.8f); }).join();
    pumpMessages();
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
    EXPECT_TRUE(steps().isEmpty());
    EXPECT_FALSE(session.canUndo());
}

TEST_F(History, GestureEndedOffTheMessageThreadIsRecordedAtTheNextTick)
{
    auto& size = parameter(idOf(Param::size));
    size.beginChangeGesture();
    size.setValueNotifyingHost(0.8f);
    // An end on another thread is not recorded at once (the check below finds no step); the next
    // message-loop tick records it.
    std::thread([&size] { size.endChangeGesture(); }).join();
    EXPECT_TRUE(steps().isEmpty());
    pumpMessages();

    EXPECT_EQ(steps(), juce::StringArray { "Edit" });
    ASSERT_TRUE(undo());
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.5f);
}

// Another thread holds the processor lock as a load does while it sets the parameters, which takes
// each parameter's listener lock: the gesture callbacks, run under that listener lock, must not wait
// for it. A begin then goes unrecorded, as the load would forget it; an end is recorded at the tick.
class HistoryUnderALoad : public History
{
protected:
    // The holding flag makes action wait until the other thread owns the lock, and done keeps the
    // holder in its loop until action returns; without the first wait, action could run before the
    // lock is taken and test nothing.
    void whileAnotherThreadHoldsTheLock(const std::function<void()>& action)
    {
        std::atomic<bool> holding { false }, done { false };
        std::thread load([&] {
            const juce::ScopedLock lock(ProcessorInternals::lock(processor));
            holding.store(true);
            while (!done.load())
                std::this_thread::yield();
        });
        while (!holding.load())
            std::this_thread::yield();
        action();
        done.store(true);
        load.join();
    }
};

TEST_F(HistoryUnderALoad, AGestureBegunThenIsNotRecorded)
{
    whileAnotherThreadHoldsTheLock([this] { drag(parameter(idOf(Param::size)), 0.8f); });
    pumpMessages();
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
    EXPECT_TRUE(steps().isEmpty());
}

TEST_F(HistoryUnderALoad, AGestureEndedThenIsRecordedAtTheNextTick)
{
    auto& size = parameter(idOf(Param::size));
    size.beginChangeGesture();
    size.setValueNotifyingHost(0.8f);
    whileAnotherThreadHoldsTheLock([&size] { size.endChangeGesture(); });
    EXPECT_TRUE(steps().isEmpty());
    pumpMessages();

    EXPECT_EQ(steps(), juce::StringArray { "Edit" });
    ASSERT_TRUE(undo());
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.5f);
}

TEST_F(History, HostAutomationAndBypassAreNeverRecorded)
{
    // Value changes made outside any gesture act as host automation and make no step; bypass makes
    // none even inside a drag.
    parameter(idOf(Param::size)).setValueNotifyingHost(0.1f);
    parameter(idOf(Param::decay)).setValueNotifyingHost(0.9f);
    drag(parameter(idOf(Param::bypass)), 1.0f);
    pumpMessages();
    EXPECT_TRUE(steps().isEmpty());
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(undo());
    // Nothing was undone, so the automated value stays.
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.1f);
}

TEST_F(History, TheThousandAndFirstStepDropsTheOldest)
{
    auto& size = parameter(idOf(Param::size));
    // Step n sets size to n/2000, so the 1001 drags make 1001 steps, and the oldest is dropped to
    // keep 1000.
    for (int step = 1; step <= 1001; ++step)
        drag(size, static_cast<float>(step) / 2000.0f);
    pumpMessages();
    EXPECT_EQ(steps().size(), 1000);

    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(undo()) << i;
    // After 1000 undos size is left at the value of step 1, 1/2000 = 0.0005, because the step from
    // 0.5 to 0.0005 was the one dropped.
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 1.0f / 2000.0f);
    EXPECT_FALSE(undo());
}

TEST_F(History, ClearingLeavesNeitherUndoNorRedo)
{
    leaveARedoWaiting();
    drag(parameter(idOf(Param::mix)), 0.9f);
    drag(parameter(idOf(Param::size)), 0.1f);
    ASSERT_TRUE(session.canUndo());

    // Open gestures in ParameterUndo are cancelled, then the history is cleared; after both,
    // neither undo nor redo is offered.
    ProcessorInternals::parameterUndo(processor).cancelGestures();
    ProcessorInternals::history(processor).clear();
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.canRedo());
    EXPECT_FALSE(undo());
}

TEST_F(History, UndoIsRefusedWhileLearnListens)
{
    drag(parameter(idOf(Param::size)), 0.8f);
    pumpMessages();
    // Setting the learn state to listening directly makes canUndo false and undo refuse, leaving
    // the value as it is; once idle again the same step undoes.
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::listening));
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(undo());
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);

    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::idle));
    EXPECT_TRUE(undo());
}

TEST_F(History, PendingChangeCanBeUndoneButHidesRedo)
{
    leaveARedoWaiting();
    auto& mix = parameter(idOf(Param::mix));
    // With mix's gesture held open, the width change is pending: undo is offered for it, while the
    // redo waiting from leaveARedoWaiting is hidden.
    mix.beginChangeGesture();
    drag(parameter(idOf(Param::width)), 0.9f);
    EXPECT_TRUE(session.canUndo());
    EXPECT_FALSE(session.canRedo());
    mix.endChangeGesture();
}

namespace
{
// A minimal processor with three parameters, for driving ParameterUndo on its own.
class ParameterHost : public juce::AudioProcessor
{
public:
    // The state is built on this processor with no undo manager and "HOST" as its tree type.
    ParameterHost() : state(*this, nullptr, "HOST", layout()) {}

    const juce::String getName() const override { return "host"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState state;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout result;
        // Parameter a runs from 0 to 10 with default 5, which is the value the timeout test's undo
        // restores.
        result.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "a", 1 }, "A", 0.0f, 10.0f, 5.0f));
        result.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "b", 1 }, "B", 0.0f, 1.0f, 0.5f));
        // A parameter named bypass, so the fixture can exclude it by id.
        result.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "bypass", 1 }, "Bypass", false));
        return result;
    }
};
} // namespace

// Time is driven by hand here, and ticks are called directly instead of by the timers.
class GestureTimeout : public testing::Test
{
protected:
    juce::RangedAudioParameter& a() { return *host.state.getParameter("a"); }

    ParameterHost host;
    // A hand-set clock in milliseconds; tests advance it themselves, and it reaches ParameterUndo
    // through the last lambda below.
    juce::uint32 now = 100000;
    // The history tells states apart by the text of every parameter except bypass.
    quil::StepHistory history { [this] { return quil::fingerprint::parameterText(host.state, { "bypass" }); } };
    juce::CriticalSection historyLock;
    // ParameterUndo gets the tree, the history's edit manager, a lock, the ids to ignore, a
    // callback that begins a history step, and the clock.
    quil::ParameterUndo parameterUndo { host.state, history.getEditManager(), historyLock, { "bypass" },
                                        [this] { history.beginStep({}); }, [this] { return now; } };
};

TEST_F(GestureTimeout, GestureThatNeverEndsIsClosedAfterEightSeconds)
{
    a().beginChangeGesture();
    a().setValueNotifyingHost(0.8f);
    // At exactly gestureTimeoutMs since the last change the gesture is still open; one millisecond
    // later the tick closes it, so the timeout is strict.
    now += quil::ParameterUndo::gestureTimeoutMs;
    parameterUndo.tick();
    EXPECT_TRUE(parameterUndo.isGestureOpen());

    now += 1;
    parameterUndo.tick();
    EXPECT_FALSE(parameterUndo.isGestureOpen());
    // The gesture closed by the timeout leaves a step that undoes a back to its default, 5.0.
    ASSERT_TRUE(history.commitStep());
    ASSERT_TRUE(history.getStepManager().undo());
    EXPECT_FLOAT_EQ(valueOf(host.state, "a"), 5.0f);

    // The late end finds no gesture left to close, so it opens no new step.
    a().endChangeGesture();
    EXPECT_FALSE(history.stepPending());
}

TEST_F(GestureTimeout, EveryValueChangeRestartsTheTimeout)
{
    a().beginChangeGesture();
    // By the tick 14000 ms have passed since the begin, but only 7000 since the value change,
    // which is under the timeout, so the gesture stays open.
    now += 7000;
    a().setValueNotifyingHost(0.8f);
    now += 7000;
    parameterUndo.tick();
    EXPECT_TRUE(parameterUndo.isGestureOpen());
    a().endChangeGesture();
    EXPECT_TRUE(history.commitStep());
}

TEST_F(GestureTimeout, CancelledGesturesRecordNothing)
{
    a().beginChangeGesture();
    a().setValueNotifyingHost(0.8f);
    // Cancelling closes the gesture without recording, so neither the later end nor the commit has
    // anything to add.
    parameterUndo.cancelGestures();
    EXPECT_FALSE(parameterUndo.isGestureOpen());
    a().endChangeGesture();
    EXPECT_FALSE(history.commitStep());
}
} // namespace zq6::test
