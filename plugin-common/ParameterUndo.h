#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

namespace quil
{
// Turns the host change gestures of the parameters (begin, set, end) into undoable actions in the
// edit manager. Changes outside gestures (automation, undo, recalls) are never recorded. Gesture
// callbacks may come from any thread; only message-thread begins count, and ends from other threads
// are recorded at the next tick. Whoever undoes or redoes brings the tree up to the live value before
// setting one.
//
// The history and the tree are changed under the history lock, by loads on a host's thread too. A
// load holds that lock and then each parameter's listener lock, while the gesture callbacks run under
// the listener lock, so they only try the history lock, for a bounded time: a message-thread end that
// finds it taken is recorded at the next tick, and a begin that finds it taken is not recorded, as a
// load forgets open gestures anyway.
class ParameterUndo : private juce::AudioProcessorParameter::Listener, private juce::Timer
{
public:
    using GestureBeginCallback = std::function<void()>;
    using Clock = std::function<juce::uint32()>;

    static constexpr juce::uint32 gestureTimeoutMs = 8000;
    static constexpr int timerIntervalMs = 50;
    // How long a gesture callback tries for the history lock: a save holds it for about a millisecond,
    // and a load that waits for the callback's listener lock holds it until the callback gives up.
    static constexpr double historyLockWaitMs = 10.0;

    // Sets one parameter to a value in its own units through the value tree, without undo manager.
    // Recording it writes nothing: the parameter already holds the value.
    class SetValueAction : public juce::UndoableAction
    {
    public:
        SetValueAction(juce::AudioProcessorValueTreeState& state, juce::String parameterId, float before, float after);

        bool perform() override;
        bool undo() override;
        int getSizeInUnits() override { return 10; }

    private:
        juce::AudioProcessorValueTreeState& state;
        juce::String parameterId;
        float before;
        float after;
        bool alreadyLive = true;
    };

    ParameterUndo(juce::AudioProcessorValueTreeState& state, juce::UndoManager& editManager,
                  juce::CriticalSection& historyLock, const juce::StringArray& exclusions,
                  GestureBeginCallback onFirstGestureBegin, Clock clock = juce::Time::getMillisecondCounter);
    ~ParameterUndo() override;

    // Records deferred gesture ends and closes gestures idle for longer than the timeout, under the
    // history lock.
    void tick();

    // Forgets every open and deferred gesture without recording anything.
    void cancelGestures();

    bool isGestureOpen() const noexcept { return openGestures.load() > 0; }

private:
    struct Record
    {
        bool valid = false;
        juce::String parameterId;
        juce::RangedAudioParameter* parameter = nullptr;
        std::atomic<bool> inGesture { false };
        std::atomic<juce::uint32> lastTouch { 0 };
        std::atomic<float> startValue { 0.0f };
        std::atomic<float> deferredFrom { 0.0f };
        std::atomic<float> deferredTo { 0.0f };
        std::atomic<bool> deferred { false };
    };

    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;
    void timerCallback() override { tick(); }

    Record* recordFor(int parameterIndex) const;
    void beginGesture(Record& record);
    void endGesture(Record& record);
    void recordChange(const Record& record, float from, float to);
    void deferChange(Record& record, float from, float to);
    bool hasTimedOut(const Record& record) const;
    bool tryHistoryLock() const;

    juce::AudioProcessorValueTreeState& state;
    juce::UndoManager& editManager;
    juce::CriticalSection& historyLock;
    GestureBeginCallback onFirstGestureBegin;
    Clock clock;
    std::unique_ptr<Record[]> records;
    int recordCount = 0;
    std::atomic<int> openGestures { 0 };

    JUCE_DECLARE_NON_COPYABLE(ParameterUndo)
};
} // namespace quil
