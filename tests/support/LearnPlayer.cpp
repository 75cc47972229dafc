/*
 * Plays noise into the processor in ticks while a fake clock is handed to the learn cycle.
 */
#include "LearnPlayer.h"

#include "ProcessorInternals.h"

namespace zq6::test
{
LearnPlayer::LearnPlayer(ProcessorHarness& harnessToUse, double sampleRate) : harness(harnessToUse), rate(sampleRate)
{
    // The learn cycle reads nowMs, which play alone advances.
    ProcessorInternals::learnCycle(harness.processor()).setClock([this] { return nowMs; });
}

void LearnPlayer::play(double seconds, float peak)
{
    // Rounds to the nearest whole number of ticks.
    const auto pieces = static_cast<int>(seconds / tickSeconds() + 0.5);
    for (int i = 0; i < pieces; ++i)
    {
        auto block = makeNoise(2, samplesPerTick, peak, ++seed);
        harness.process(block);
        nowMs += 1000.0 * tickSeconds();
        // Learning ticks only after the block is processed and the clock has moved on.
        harness.processor().session().tickLearn();
    }
}
} // namespace zq6::test
