/*
 * Checks the pre-delay line through a mono helper that feeds the same signal to both sides and
 * keeps only the left output. Each render prepares a fresh line at a rate and feeds it chunk by
 * chunk. The tests pin that the output lags by the set delay plus two fixed samples, and that
 * fractional delays are interpolated. They also pin that a new delay is reached by a linear glide
 * across one chunk, and that clear() silences the line and takes the next delay directly.
 */
#include "dsp/ChunkSize.h"
#include "engine/PreDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zq6::test
{
namespace
{
// One chunk of a mono signal through both sides of the line; the left output is kept.
void processMono(PreDelayLine& line, const float* input, float* output, int m, double delaySamples)
{
    // The line writes m samples to its right output as well, so this scratch buffer must hold m
    // samples even though its values are thrown away.
    std::vector<float> right(static_cast<size_t>(m));
    line.process({ { input, input }, { output, right.data() }, m }, { delaySamples });
}

// Runs input through a fresh line at a constant delay, chunk by chunk.
std::vector<float> delayed(const std::vector<float>& input, double rate, double delaySamples, int chunk = maxChunkSamples)
{
    PreDelayLine line;
    line.prepare(rate);
    std::vector<float> output(input.size());
    for (size_t start = 0; start < input.size(); start += static_cast<size_t>(chunk))
    {
        // The last chunk may be shorter than the chunk size, so it takes whatever input is left.
        const auto m = static_cast<int>(std::min(input.size() - start, static_cast<size_t>(chunk)));
        processMono(line, input.data() + start, output.data() + start, m, delaySamples);
    }
    return output;
}
} // namespace

struct DelayCase
{
    double rate;
    double ms;
    int expectedSamples;
};

class PreDelayLineImpulse : public testing::TestWithParam<DelayCase>
{
};

TEST_P(PreDelayLineImpulse, DelaysByTheSetTimePlusTwoSamples)
{
    const auto c = GetParam();
    // The 200 samples past the expected position give room for the impulse at index 10 to arrive,
    // with silence checked after it.
    std::vector<float> impulse(static_cast<size_t>(c.expectedSamples + 200), 0.0f);
    impulse[10] = 1.0f;
    // Milliseconds become samples here. For example, 20 ms at 48000 Hz is 960 samples, and the two
    // fixed samples give the 962 listed below.
    const auto out = delayed(impulse, c.rate, c.ms * 0.001 * c.rate);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], i == static_cast<size_t>(10 + c.expectedSamples) ? 1.0f : 0.0f) << "sample " << i;
}

// 100 ms at 44100 Hz is 4410 samples plus 2, which gives 4412. A zero delay still lags by 2.
INSTANTIATE_TEST_SUITE_P(Times, PreDelayLineImpulse,
                         testing::Values(DelayCase { 44100.0, 0.0, 2 }, DelayCase { 48000.0, 0.0, 2 },
                                         DelayCase { 48000.0, 20.0, 962 }, DelayCase { 48000.0, 100.0, 4802 },
                                         DelayCase { 44100.0, 100.0, 4412 }, DelayCase { 48000.0, 500.0, 24002 }));

TEST(PreDelayLine, FractionalDelayShiftsALowToneByThatFraction)
{
    const auto rate = 48000.0, hz = 500.0, delay = 7.37;
    std::vector<float> tone(2048);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
    const auto out = delayed(tone, rate, delay);
    // The check starts at sample 100 because the first 9.37 samples of output come from the line's
    // silent history, not from the tone.
    for (size_t i = 100; i < out.size(); ++i)
        ASSERT_NEAR(out[i], std::sin(2.0 * M_PI * hz * (i - delay - 2.0) / rate), 2e-4) << "sample " << i;
}

TEST(PreDelayLine, GlidesLinearlyAcrossAChunkFromThePreviousDelay)
{
    PreDelayLine line;
    line.prepare(48000.0);
    std::vector<float> ramp(64);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i);
    std::vector<float> out(64);
    // The first chunk holds the delay at 4. The second chunk moves it to 36, 32 samples later, so
    // the lag grows by one sample per sample. At j = 0 the expected value is 32 − 7 = 25, and at j
    // = 31 it is 63 − 38 = 25, so the output stays flat.
    processMono(line, ramp.data(), out.data(), 32, 4.0);
    processMono(line, ramp.data() + 32, out.data() + 32, 32, 36.0);
    // A linear input read through a linear delay ramp: sample j of the second chunk lags by
    // 4 + 32 (j + 1) / 32 + 2 samples.
    for (int j = 0; j < 32; ++j)
        EXPECT_NEAR(out[static_cast<size_t>(32 + j)], 32.0 + j - (4.0 + (j + 1) + 2.0), 1e-3) << j;
}

TEST(PreDelayLine, ClearSilencesAndStartsFromTheNextTarget)
{
    PreDelayLine line;
    line.prepare(48000.0);
    std::vector<float> ones(32, 1.0f), out(32);
    // The ones fill the line's buffer, so any of them left after clear() would show up as nonzero
    // output.
    processMono(line, ones.data(), out.data(), 32, 3.0);
    line.clear();
    std::vector<float> impulse(32, 0.0f);
    impulse[0] = 1.0f;
    // The impulse at index 0 must land at 20 + 2 = 22 with no glide from the old delay of 3.
    processMono(line, impulse.data(), out.data(), 32, 20.0);
    for (int j = 0; j < 32; ++j)
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(j)], j == 22 ? 1.0f : 0.0f) << j;
}
} // namespace zq6::test
