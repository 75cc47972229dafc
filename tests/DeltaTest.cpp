/*
 * Checks the processor's Delta listening switches. With both Clean amounts at 0, any Delta switch
 * crossfades the output to silence. With Clean Shaping on, the output must match what a standalone
 * ShapingProcessor removes from the same input, shifted to the processor's latency, and only while
 * Delta Shaping is on. Toggling the Clean, Delta and bypass settings must never allocate on the
 * audio path.
 */
#include "clean/ShapingProcessor.h"
#include "params/ParameterTable.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
struct Switches
{
    const char* name;
    bool shaping, unmask;
};

// Each switch maps to its parameter as 1 for on and 0 for off; the name field is only used for
// test naming.
void setSwitches(ProcessorHarness& harness, Switches s)
{
    harness.set(idOf(Param::deltaShaping), s.shaping ? 1.0f : 0.0f);
    harness.set(idOf(Param::deltaUnmask), s.unmask ? 1.0f : 0.0f);
}

// Loud noise with a quiet stretch and a fresh attack, so every Shaping stage has work.
juce::AudioBuffer<float> makeProgramme(int samples)
{
    // Seed 31 makes every call give the same noise. The middle third drops to a tenth of its level
    // and the first tenth is silenced, so the sound restarts with an attack; for 48000 samples, 0
    // to 4799 are silent and 16000 to 31999 are quiet.
    auto buffer = makeNoise(2, samples, 0.5f, 31);
    buffer.applyGain(samples / 3, samples / 3, 0.1f);
    buffer.applyGain(0, samples / 10, 0.0f);
    return buffer;
}

// The Shaping delta of a standalone processor, delayed as the frame delays it: N - latency.
juce::AudioBuffer<float> expectedShapingDelta(const juce::AudioBuffer<float>& in, double rate, int latency)
{
    ShapingProcessor shaping;
    shaping.prepare(rate);
    ShapingControls controls;
    controls.active = true;
    controls.deltaListening = true;
    // All three stages get the same pair so each of them removes something from the programme.
    controls.sibilance = controls.breath = controls.transient = { 1.0f, 1.0f };

    auto feed = in;
    juce::AudioBuffer<float> delta(2, in.getNumSamples());
    // Works in chunks of at most maxChunkSamples, writing what Shaping removes into delta through
    // io.extra while feed is processed in place and in stays untouched.
    for (int start = 0; start < in.getNumSamples(); start += maxChunkSamples)
    {
        const auto n = std::min(maxChunkSamples, in.getNumSamples() - start);
        auto io = inPlace(feed.getWritePointer(0, start), feed.getWritePointer(1, start), n);
        io.extra = { delta.getWritePointer(0, start), delta.getWritePointer(1, start) };
        shaping.process(io, controls);
    }
    // The frame's latency minus Shaping's own. For example, 256 and 64 give 192: the first 192
    // samples stay zero and delta fills the rest. This needs the frame latency to be at least
    // Shaping's and below the buffer length.
    const auto delay = latency - shaping.getLatencySamples();
    juce::AudioBuffer<float> aligned(2, in.getNumSamples());
    aligned.clear();
    for (int c = 0; c < 2; ++c)
        aligned.copyFrom(c, delay, delta, c, 0, in.getNumSamples() - delay);
    return aligned;
}

struct RouteCase
{
    const char* name;
    double rate;
    Switches switches;
    float unmaskAmount;
    bool hearsShaping;
};
} // namespace

class DeltaWithoutClean : public testing::TestWithParam<Switches>
{
};

// With both Clean amounts at 0 nothing is removed: a Delta switch fades the output to silence.
TEST_P(DeltaWithoutClean, FadesTheOutputToSilence)
{
    // The first 14400 samples (300 ms at 48 kHz) play with both switches off, so the change
    // happens on a running processor.
    ProcessorHarness harness;
    auto before = makeNoise(2, 14400, 0.5f, 32);
    harness.process(before);
    setSwitches(harness, GetParam());
    auto after = makeNoise(2, 24000, 0.5f, 33);
    harness.process(after);
    EXPECT_GT(peakBetween(after, 0, after.getNumSamples()), 0.1f) << "a crossfade, not a cut";
    // Channel 0 over 48 samples from 720, that is 1 ms from 15 ms at 48 kHz, must stay below 0.7
    // times the noise amplitude.
    EXPECT_LT(after.getMagnitude(0, 720, 48), 0.5f * 0.7f) << "about a third left after 15 ms";
    // From sample 14400 on the fade must be complete.
    EXPECT_LT(peakBetween(after, 14400, after.getNumSamples()), 1.0e-6f);
    EXPECT_EQ(harness.allocationsOnAudioPath(), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, DeltaWithoutClean,
                         testing::Values(Switches { "shaping", true, false }, Switches { "unmask", false, true },
                                         Switches { "both", true, true }),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
class DeltaRouting : public testing::TestWithParam<RouteCase>
{
};

// The Shaping delta reaches the output aligned with the dry path, and only while Delta Shaping is on.
TEST_P(DeltaRouting, PlaysWhatShapingRemovedAlignedWithTheDry)
{
    const auto c = GetParam();
    ProcessorHarness harness(c.rate);
    harness.set(idOf(Param::cleanShaping), 1.0f);
    harness.set(idOf(Param::cleanUnmask), c.unmaskAmount);
    setSwitches(harness, c.switches);
    const auto in = makeProgramme(static_cast<int>(c.rate));
    auto out = in;
    harness.process(out);

    // Compared sample by sample on both channels. Cases that must not hear Shaping expect silence.
    auto expected = expectedShapingDelta(in, c.rate, harness.latency());
    if (!c.hearsShaping)
        expected.clear();
    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < in.getNumSamples(); ++i)
            worst = std::max(worst, std::abs(out.getSample(ch, i) - expected.getSample(ch, i)));
    EXPECT_LT(worst, 1.0e-6f);
    if (c.hearsShaping)
    {
        // Guards against a pass in which both the output and the expected delta are silent.
        EXPECT_GT(peakBetween(out, 0, out.getNumSamples()), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeltaRouting,
                         testing::Values(RouteCase { "shaping", 48000.0, { "", true, false }, 0.0f, true },
                                         RouteCase { "shaping_96k", 96000.0, { "", true, false }, 0.0f, true },
                                         // Unmask at 0 removes nothing, so its delta adds nothing to the routing.
                                         RouteCase { "unmask_only", 48000.0, { "", false, true }, 0.0f, false },
                                         RouteCase { "both", 48000.0, { "", true, true }, 0.0f, true }),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class CleanSwitching : public testing::TestWithParam<double>
{
};

TEST_P(CleanSwitching, NeverAllocatesOnTheAudioThread)
{
    ProcessorHarness harness(GetParam());
    const auto steps = { std::pair { idOf(Param::cleanShaping), 1.0f }, std::pair { idOf(Param::deltaShaping), 1.0f },
                         std::pair { idOf(Param::cleanUnmask), 1.0f },  std::pair { idOf(Param::deltaUnmask), 1.0f },
                         std::pair { idOf(Param::cleanShaping), 0.0f }, std::pair { idOf(Param::deltaShaping), 0.0f },
                         std::pair { idOf(Param::cleanUnmask), 0.0f },  std::pair { idOf(Param::cleanShaping), 1.0f },
                         std::pair { idOf(Param::bypass), 1.0f },       std::pair { idOf(Param::bypass), 0.0f } };
    for (const auto& [id, value] : steps)
    {
        harness.set(id, value);
        // Each setting is followed by 9600 samples of the same programme, so every switch is heard
        // on a running signal.
        auto block = makeProgramme(9600);
        harness.process(block);
    }
    EXPECT_EQ(harness.allocationsOnAudioPath(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, CleanSwitching, testing::Values(48000.0, 96000.0),
                         [](const auto& testCase) { return std::to_string(static_cast<int>(testCase.param)); });
} // namespace zq6::test
