#pragma once

#include "processor/ZQ6AudioProcessor.h"

#include <atomic>
#include <cstdint>

namespace zq6::test
{
struct SoakSettings
{
    double audioSeconds = 120.0;
    double sampleRate = 48000.0;
    int blockSize = 256;
    int seed = 1;
};

struct SoakReport
{
    double audioSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t blocks = 0;
    std::int64_t nonFiniteSamples = 0;
    float peak = 0.0f;
    std::int64_t audioThreadAllocations = 0;
    std::int64_t automatedValues = 0;
    // Resident memory after preparing, after the first window of audio, and at the end.
    std::int64_t residentAtStart = 0;
    std::int64_t residentAfterFirstWindow = 0;
    std::int64_t residentAtEnd = 0;
    // Audio-thread CPU per block, averaged over the first and the last window of audio.
    double windowSeconds = 0.0;
    double firstWindowMicrosPerBlock = 0.0;
    double lastWindowMicrosPerBlock = 0.0;
    int saves = 0;
    int loads = 0;
    // The longest a save took, and the longest of that it waited for the processor lock.
    double worstSaveMs = 0.0;
    double worstLockWaitMs = 0.0;
    // The longest one message-thread action (a slot switch, an undo, a Source...) ran.
    double worstActionMs = 0.0;
    int messageActions = 0;
    int learnsFinished = 0;

    juce::String summary() const;
};

// A processor run for a long stretch of audio faster than real time while everything a host and a
// user do happens around it: every parameter automated at block and sample-accurate rates on the
// audio thread, mode, Source, Character, slots, gestures, undo, redo and Learn on the message thread,
// saves and loads on a thread of their own. Run it on the message thread.
class SoakRun
{
public:
    explicit SoakRun(SoakSettings settings);

    SoakReport run();

private:
    void runAudio();
    void processBlock(juce::AudioBuffer<float>& block, juce::Random& random);
    void automate(juce::Random& random, int count);
    void fillInput(juce::AudioBuffer<float>& block, juce::Random& random);
    void measureBlock(double cpuMicros);
    void runSavesAndLoads();
    void doMessageAction(juce::Random& random);

    SoakSettings settings;
    ZQ6AudioProcessor processor;
    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::int64_t totalBlocks = 0;
    std::int64_t windowBlocks = 0;
    std::atomic<bool> audioDone { false };
    std::atomic<std::int64_t> blocksDone { 0 };
    SoakReport report;
    double firstWindowMicros = 0.0;
    double lastWindowMicros = 0.0;
    // The input's generator state.
    double notePhase = 0.0;
    double noteIncrement = 0.0;
    float noteLevel = 0.0f;
    int samplesToNextNote = 0;
};
} // namespace zq6::test
