/*
 * Listens to every parameter of the processor and turns the message-thread gestures on the valid
 * ones (ranged and not excluded) into SetValueActions in the edit manager. A begin stores the
 * parameter's live value, and the first begin while no gesture is open starts a new "Edit"
 * transaction. An end records the change from that start value to the live value, or defers it
 * when it comes off the message thread or the history lock stays taken. The 50 ms timer's tick
 * records deferred ends and closes gestures whose last value change is older than the timeout.
 * Records are indexed by parameter index and shared with listener threads through atomics.
 */
#include "ParameterUndo.h"

#include "ParameterTree.h"

#include <cmath>
#include <utility>
#include <limits>

namespace quil
{
namespace
{
bool isMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

// Leaves a lock that tryHistoryLock took.
struct ReleaseOnExit
{
    juce::CriticalSection& lock;
    ~ReleaseOnExit() { lock.exit(); }
};

// Equal when the difference is at most the smallest normal float, or one epsilon relative to the
// larger magnitude: 1.0 and the next float above it count as equal, so a gesture that ends where
// it began records nothing.
bool approximatelyEqual(float a, float b)
{
    const auto difference = std::abs(a - b);
    return difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * std::max(std::abs(a), std::abs(b));
}
} // namespace

ParameterUndo::SetValueAction::SetValueAction(juce::AudioProcessorValueTreeState& valueTreeState, juce::String id,
                                              float valueBefore, float valueAfter)
    : state(valueTreeState), parameterId(std::move(id)), before(valueBefore), after(valueAfter)
{
}

bool ParameterUndo::SetValueAction::perform()
{
    // The first perform records a change the parameter has already made. Redo sets the value.
    if (std::exchange(alreadyLive, false))
        return true;
    // No undo manager is passed, so the write made while the edit manager undoes or redoes is not
    // recorded a second time.
    return setParameterThroughTree(state, parameterId, after, nullptr);
}

bool ParameterUndo::SetValueAction::undo()
{
    return setParameterThroughTree(state, parameterId, before, nullptr);
}

ParameterUndo::ParameterUndo(juce::AudioProcessorValueTreeState& valueTreeState, juce::UndoManager& edits,
                             juce::CriticalSection& lock, const juce::StringArray& exclusions,
                             GestureBeginCallback onFirstBegin, Clock millisecondClock)
    : state(valueTreeState), editManager(edits), historyLock(lock), onFirstGestureBegin(std::move(onFirstBegin)),
      clock(std::move(millisecondClock))
{
    // A state with an undo manager of its own would record every tree change a second time.
    jassert(state.undoManager == nullptr);
    const auto& parameters = state.processor.getParameters();
    recordCount = parameters.size();
    // Sized by the parameter count and indexed by each parameter's own index, so recordFor can
    // look a record up by the index the listener callbacks pass.
    records = std::make_unique<Record[]>(static_cast<size_t>(recordCount));
    for (auto* parameter : parameters)
    {
        auto& record = records[static_cast<size_t>(parameter->getParameterIndex())];
        record.parameter = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        record.valid = record.parameter != nullptr && !exclusions.contains(record.parameter->getParameterID());
        if (record.valid)
            record.parameterId = record.parameter->getParameterID();
        // Excluded and non-ranged parameters get a listener too, but their record stays invalid
        // and recordFor returns null for them.
        parameter->addListener(this);
    }
    startTimer(timerIntervalMs);
}

ParameterUndo::~ParameterUndo()
{
    stopTimer();
    for (auto* parameter : state.processor.getParameters())
        parameter->removeListener(this);
}

ParameterUndo::Record* ParameterUndo::recordFor(int parameterIndex) const
{
    // Out-of-range indices and invalid records give null, so every callback on such a parameter is
    // ignored.
    if (parameterIndex < 0 || parameterIndex >= recordCount || !records[static_cast<size_t>(parameterIndex)].valid)
        return nullptr;
    return &records[static_cast<size_t>(parameterIndex)];
}

void ParameterUndo::parameterValueChanged(int parameterIndex, float)
{
    // Only changes inside an open gesture push lastTouch forward; automation outside gestures
    // never keeps a gesture alive.
    if (auto* record = recordFor(parameterIndex))
        if (record->inGesture.load())
            record->lastTouch.store(clock());
}

void ParameterUndo::parameterGestureChanged(int parameterIndex, bool gestureIsStarting)
{
    if (auto* record = recordFor(parameterIndex))
    {
        if (gestureIsStarting)
            beginGesture(*record);
        else
            endGesture(*record);
    }
}

// Gives up after a bounded wait rather than block: the caller holds a parameter's listener lock, which
// a load holding the history lock may be waiting for.
bool ParameterUndo::tryHistoryLock() const
{
    const auto giveUp = juce::Time::getMillisecondCounterHiRes() + historyLockWaitMs;
    while (!historyLock.tryEnter())
    {
        if (juce::Time::getMillisecondCounterHiRes() > giveUp)
            return false;
        // Yields between tries, so the wait is bounded at about 10 ms.
        juce::Thread::yield();
    }
    return true;
}

void ParameterUndo::beginGesture(Record& record)
{
    // A begin off the message thread, a repeated begin, or one that cannot get the lock is
    // dropped; its end then finds inGesture false and records nothing.
    if (!isMessageThread() || record.inGesture.load() || !tryHistoryLock())
        return;
    const ReleaseOnExit release { historyLock };
    if (!isTimerRunning())
        startTimer(timerIntervalMs);
    // An earlier deferred end on this parameter is recorded before any new transaction starts, so
    // it lands with the edits it belonged to.
    if (record.deferred.exchange(false))
        recordChange(record, record.deferredFrom.load(), record.deferredTo.load());
    // Only the first of the gestures open at once starts a transaction, so moving two parameters
    // together undoes as one step.
    if (openGestures.load() == 0)
    {
        onFirstGestureBegin();
        editManager.beginNewTransaction("Edit");
    }
    record.startValue.store(valueInUnits(*record.parameter));
    record.lastTouch.store(clock());
    record.inGesture.store(true);
    ++openGestures;
}

void ParameterUndo::endGesture(Record& record)
{
    // The exchange makes an end count once, even after tick has timed the gesture out or
    // cancelGestures has forgotten it.
    if (!record.inGesture.exchange(false))
        return;
    --openGestures;
    const auto start = record.startValue.load();
    const auto end = valueInUnits(*record.parameter);
    if (isMessageThread() && tryHistoryLock())
    {
        const ReleaseOnExit release { historyLock };
        recordChange(record, start, end);
    }
    else
        deferChange(record, start, end);
}

void ParameterUndo::deferChange(Record& record, float from, float to)
{
    record.deferredFrom.store(from);
    record.deferredTo.store(to);
    // The flag is stored last, so a reader that takes it with exchange finds both values already
    // in place.
    record.deferred.store(true);
}

void ParameterUndo::recordChange(const Record& record, float from, float to)
{
    if (approximatelyEqual(from, to))
        return;
    // The edit manager takes ownership of the action; its first perform writes nothing.
    editManager.perform(new SetValueAction(state, record.parameterId, from, to));
}

void ParameterUndo::tick()
{
    // Unlike the gesture callbacks, tick waits for the history lock without a limit.
    const juce::ScopedLock lock(historyLock);
    for (int i = 0; i < recordCount; ++i)
    {
        auto& record = records[static_cast<size_t>(i)];
        if (!record.valid)
            continue;
        if (record.deferred.exchange(false))
            recordChange(record, record.deferredFrom.load(), record.deferredTo.load());
        // The final exchange lets only one of tick and a concurrent endGesture close the gesture.
        // With the 8000 ms timeout, a gesture last touched at 1000 ms closes at the first tick
        // after 9000 ms.
        if (record.inGesture.load() && hasTimedOut(record) && record.inGesture.exchange(false))
        {
            --openGestures;
            recordChange(record, record.startValue.load(), valueInUnits(*record.parameter));
        }
    }
}

bool ParameterUndo::hasTimedOut(const Record& record) const
{
    // The touch is read before the clock, so a touch from another thread cannot lie in the future.
    const auto lastTouch = record.lastTouch.load();
    // Unsigned subtraction stays correct across the 32-bit counter's wrap-around.
    return clock() - lastTouch > gestureTimeoutMs;
}

void ParameterUndo::cancelGestures()
{
    for (int i = 0; i < recordCount; ++i)
    {
        auto& record = records[static_cast<size_t>(i)];
        // The count drops only for gestures that were open; clearing the deferred flag keeps tick
        // from recording them later.
        if (record.inGesture.exchange(false))
            --openGestures;
        record.deferred.store(false);
    }
}
} // namespace quil
