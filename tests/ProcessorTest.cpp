/*
 * Drives ZQ6AudioProcessor directly and through a ProcessorHarness. The tests cover reported
 * latency and tail per host rate, pass-through before prepare, bus layouts, identity, and mode
 * clamping. Most signal checks use delayedDifference to compare the output with the input shifted
 * by the reported latency, starting after a settling point so parameter ramps are over. Bypass,
 * mix 0, Learn muting, output gain and Send mode are all judged this way. Other tests cover
 * sleeping after silence, meter peaks, the published host tempo, non-finite input, and blocks
 * larger than the prepared size.
 */
#include "params/ParameterTable.h"
#include "support/ProcessorHarness.h"
#include "support/ProcessorInternals.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
// Largest difference between out[i] and in[i - delay] (in taken as zero before its start).
float delayedDifference(const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int delay, int from,
                        float gain = 1.0f)
{
    // Holds the largest error over every channel and sample from the starting sample on. The input
    // must have at least as many channels as the output, because it is read channel for channel.
    float worst = 0.0f;
    for (int c = 0; c < out.getNumChannels(); ++c)
        for (int i = from; i < out.getNumSamples(); ++i)
        {
            // Before the delay the expected value is zero. For example, with a delay of 1024,
            // output sample 1000 must be silent. A gain of 0 turns this into a check that the
            // output is silent.
            const auto expected = i >= delay ? in.getSample(c, i - delay) * gain : 0.0f;
            worst = std::max(worst, std::abs(out.getSample(c, i) - expected));
        }
    return worst;
}
} // namespace

struct RateCase
{
    double rate;
    // Latency is in host-rate samples. The tail is in seconds.
    int latency;
    double tail;
};

class LatencyAndTail : public testing::TestWithParam<RateCase>
{
};

TEST_P(LatencyAndTail, FollowRate)
{
    const auto c = GetParam();
    ProcessorHarness harness(c.rate);
    EXPECT_EQ(harness.latency(), c.latency);
    EXPECT_NEAR(harness.processor().getTailLengthSeconds(), c.tail, 1e-5);
}

// Latency goes from 1024 to 2048 to 4096 as the rate doubles, and stays at 4096 at 384 kHz. The
// tail stays near 80.77 s, with small differences between the 44.1 kHz and 48 kHz families. Each
// case is named by its integer rate, for example "48000".
INSTANTIATE_TEST_SUITE_P(Rates, LatencyAndTail,
                         testing::Values(RateCase { 44100.0, 1024, 80.77322 }, RateCase { 48000.0, 1024, 80.77133 },
                                         RateCase { 88200.0, 2048, 80.77322 }, RateCase { 96000.0, 2048, 80.77133 },
                                         RateCase { 176400.0, 4096, 80.77322 }, RateCase { 192000.0, 4096, 80.77133 },
                                         RateCase { 384000.0, 4096, 80.76067 }),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.rate)); });

TEST(Processor, ReportsTheDefaultLatencyAndTailBeforePrepare)
{
    ZQ6AudioProcessor processor;
    // These are the same latency and tail as the prepared 48 kHz case.
    EXPECT_EQ(processor.getLatencySamples(), 1024);
    EXPECT_NEAR(processor.getTailLengthSeconds(), 80.77133, 1e-5);
}

// Some hosts and scanners process before they prepare.
TEST(Processor, PassesTheInputUntouchedUntilPrepared)
{
    ZQ6AudioProcessor processor;
    const auto input = makeNoise(2, 512, 0.5f, 4);
    auto buffer = input;
    juce::MidiBuffer midi;
    // Both the normal and the bypassed callbacks run on the same buffer. Comparing it with the
    // untouched copy shows that neither callback changed it.
    processor.processBlock(buffer, midi);
    processor.processBlockBypassed(buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(buffer.getSample(c, i), input.getSample(c, i));
}

TEST(Processor, TellsTheHostOnlyWhenTheLatencyChanges)
{
    struct Counter : juce::AudioProcessorListener
    {
        int latencyChanges = 0;
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
        {
            // Only notifications that flag a latency change are counted. Other change
            // notifications are ignored.
            latencyChanges += details.latencyChanged ? 1 : 0;
        }
    } counter;

    ZQ6AudioProcessor processor;
    processor.addListener(&counter);
    processor.prepareToPlay(48000.0, 256);
    // 48 kHz and 44.1 kHz both give 1024 samples, so neither prepare call is a change from the
    // default. 96 kHz moves the latency to 2048, and 88.2 kHz keeps it at 2048, so the count stays
    // at 1.
    processor.prepareToPlay(44100.0, 256);
    EXPECT_EQ(counter.latencyChanges, 0);
    processor.prepareToPlay(96000.0, 256);
    EXPECT_EQ(counter.latencyChanges, 1);
    processor.prepareToPlay(88200.0, 256);
    EXPECT_EQ(counter.latencyChanges, 1);
    processor.removeListener(&counter);
}

TEST(Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    ZQ6AudioProcessor processor;
    const auto layout = [](juce::AudioChannelSet in, juce::AudioChannelSet out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add(in);
        l.outputBuses.add(out);
        return l;
    };
    using Set = juce::AudioChannelSet;
    EXPECT_TRUE(processor.checkBusesLayoutSupported(layout(Set::stereo(), Set::stereo())));
    EXPECT_TRUE(processor.checkBusesLayoutSupported(layout(Set::mono(), Set::mono())));
    EXPECT_FALSE(processor.checkBusesLayoutSupported(layout(Set::mono(), Set::stereo())));
    EXPECT_FALSE(processor.checkBusesLayoutSupported(layout(Set::stereo(), Set::mono())));
    // Only stereo-to-stereo and mono-to-mono are accepted. Mixed widths and surround layouts are
    // refused.
    EXPECT_FALSE(processor.checkBusesLayoutSupported(layout(Set::create5point1(), Set::create5point1())));
}

TEST(Processor, IdentityAndProgram)
{
    ZQ6AudioProcessor processor;
    EXPECT_EQ(processor.getName(), "ZQ-6");
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_TRUE(processor.getProgramName(0).isEmpty());
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_EQ(processor.getBypassParameter(), processor.session().getValueTreeState().getParameter(idOf(Param::bypass)));
}

TEST(Processor, SetModeClampsAndIsRefusedWhileLearnIsBusy)
{
    ZQ6AudioProcessor processor;
    // Out-of-range modes are clamped rather than rejected: 7 becomes send and −1 becomes insert.
    processor.session().setMode(7);
    EXPECT_EQ(processor.session().getMode(), PluginSession::send);
    processor.session().setMode(-1);
    EXPECT_EQ(processor.session().getMode(), PluginSession::insert);
    for (auto busy : { LearnState::listening, LearnState::cancelRequested })
    {
        // With Learn listening or cancelling, a request for mode 1 is refused and the mode stays
        // insert.
        ProcessorInternals::learnControl(processor).state.store(static_cast<int>(busy));
        processor.session().setMode(1);
        EXPECT_EQ(processor.session().getMode(), PluginSession::insert);
    }
    // Learn is put back to idle so the processor is torn down in its normal state.
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::idle));
}

struct DryCase
{
    const char* name;
    double rate;
    bool bypassParameter;
    bool bypassedCallback;
    float mix;
};

class DelayedDry : public testing::TestWithParam<DryCase>
{
};

// Bypass (either way the host asks for it) and mix 0 in Insert pass the input delayed by exactly N.
TEST_P(DelayedDry, PassesTheInputDelayedByTheLatency)
{
    const auto c = GetParam();
    ProcessorHarness harness(c.rate);
    harness.set(idOf(Param::mix), c.mix);
    harness.set(idOf(Param::bypass), c.bypassParameter ? 1.0f : 0.0f);
    // One second of noise is used, and only its second half is checked so the bypass and mix ramps
    // have settled.
    const auto in = makeNoise(2, static_cast<int>(c.rate), 0.5f);
    auto out = in;
    harness.process(out, c.bypassedCallback);
    const auto settled = static_cast<int>(0.5 * c.rate);
    EXPECT_LT(delayedDifference(in, out, harness.latency(), settled), 1.0e-6f) << c.name;
    // The processing must not allocate on the audio path, whichever of these paths is taken.
    EXPECT_EQ(harness.allocationsOnAudioPath(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, DelayedDry,
                         testing::Values(DryCase { "bypass parameter", 48000.0, true, false, 0.3f },
                                         DryCase { "bypassed callback", 48000.0, false, true, 0.3f },
                                         DryCase { "bypass at 96 kHz", 96000.0, true, false, 0.3f },
                                         DryCase { "mix 0", 48000.0, false, false, 0.0f },
                                         DryCase { "mix 0 at 44.1 kHz", 44100.0, false, false, 0.0f },
                                         DryCase { "mix 0 at 192 kHz", 192000.0, false, false, 0.0f }),
                         [](const auto& info) {
                             // Test names may only hold letters, digits and underscores. For
                             // example, "mix 0 at 44.1 kHz" becomes "mix_0_at_44_1_kHz".
                             auto name = std::string(info.param.name);
                             for (auto& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(Processor, BypassKeepsTheDryPathAlignedThroughTheRamp)
{
    ProcessorHarness harness;
    harness.set(idOf(Param::mix), 0.0f);
    const auto in = makeNoise(2, 48000, 0.5f);
    auto out = in;
    // Both halves are views over the same memory as out, so processing them renders out in place
    // as two blocks. Bypass is switched on between the two blocks.
    juce::AudioBuffer<float> first(out.getArrayOfWritePointers(), 2, 0, 24000);
    harness.process(first);
    harness.set(idOf(Param::bypass), 1.0f);
    juce::AudioBuffer<float> second(out.getArrayOfWritePointers(), 2, 24000, 24000);
    harness.process(second);
    // The check starts at sample 0, so the dry path must stay aligned even while bypass ramps in.
    EXPECT_LT(delayedDifference(in, out, harness.latency(), 0), 1.0e-6f);
}

TEST(Processor, MonoBusGivesOneChannelAndEqualMeters)
{
    // The third argument gives a single-channel bus.
    ProcessorHarness harness(48000.0, 256, 1);
    harness.set(idOf(Param::mix), 0.0f);
    const auto in = makeNoise(1, 48000, 0.5f);
    auto out = in;
    harness.process(out);
    EXPECT_LT(delayedDifference(in, out, harness.latency(), 2048), 1.0e-6f);
    auto& peaks = harness.processor().session().getMeterPeaks();
    // With one channel, the left and right meters must both read that one channel.
    EXPECT_EQ(peaks.readAndClear(MeterPeaks::inputLeft), peaks.readAndClear(MeterPeaks::inputRight));
    EXPECT_EQ(peaks.readAndClear(MeterPeaks::outputLeft), peaks.readAndClear(MeterPeaks::outputRight));
}

TEST(Processor, NonFiniteInputGivesFiniteOutput)
{
    ProcessorHarness harness;
    harness.set(idOf(Param::mix), 1.0f);
    auto buffer = makeNoise(2, 4800, 0.5f);
    buffer.setSample(0, 100, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample(1, 200, std::numeric_limits<float>::infinity());
    // NaN and both infinities are injected at separate points.
    buffer.setSample(0, 300, -std::numeric_limits<float>::infinity());
    harness.process(buffer);
    // A further second of fresh noise checks that the processor's state recovers and does not
    // carry the non-finite values forward.
    auto after = makeNoise(2, 48000, 0.5f, 3);
    harness.process(after);
    for (const auto* b : { &buffer, &after })
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < b->getNumSamples(); ++i)
                ASSERT_TRUE(std::isfinite(b->getSample(c, i)));
}

TEST(Processor, SleepsAfterSilenceAndWakesOnSignal)
{
    ProcessorHarness harness;
    harness.set(idOf(Param::decay), 0.1f); // the shortest tail is silent long before the input threshold
    auto noise = makeNoise(2, 4800, 0.5f);
    harness.process(noise);
    EXPECT_FALSE(harness.processor().session().isEngineAsleep());

    harness.processSilence(1.0);
    // At 1.0 s of silence the processor is still below the threshold. After another 0.2 s it has
    // passed it.
    EXPECT_FALSE(harness.processor().session().isEngineAsleep()) << "input threshold is about 1.09 s";
    harness.processSilence(0.2);
    EXPECT_TRUE(harness.processor().session().isEngineAsleep());

    juce::AudioBuffer<float> click(2, 256);
    click.clear();
    click.setSample(0, 10, 0.5f);
    // A single nonzero sample of 0.5 is enough to wake the engine.
    harness.process(click);
    EXPECT_FALSE(harness.processor().session().isEngineAsleep());
}

TEST(Processor, MetersHoldPeaksUntilRead)
{
    ProcessorHarness harness;
    harness.set(idOf(Param::mix), 0.0f);
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    buffer.setSample(0, 5, -0.75f);
    buffer.setSample(1, 9, 0.25f);
    harness.process(buffer);
    auto& peaks = harness.processor().session().getMeterPeaks();
    // Meters report the absolute peak, so −0.75 reads as 0.75. Reading a meter resets it, so the
    // second read of inputLeft returns 0.
    EXPECT_FLOAT_EQ(peaks.readAndClear(MeterPeaks::inputLeft), 0.75f);
    EXPECT_FLOAT_EQ(peaks.readAndClear(MeterPeaks::inputRight), 0.25f);
    EXPECT_EQ(peaks.readAndClear(MeterPeaks::inputLeft), 0.0f);
    // At 48 kHz the 1024-sample dry delay is longer than this 512-sample block, so no signal has
    // reached the output yet.
    EXPECT_FLOAT_EQ(peaks.readAndClear(MeterPeaks::outputLeft), 0.0f) << "the dry path is still delayed";
}
} // namespace zq6::test

namespace zq6::test
{
namespace
{
struct FixedTempo : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        // A tempo is set only when it is positive. At 0 the position carries no tempo at all.
        if (bpm > 0.0)
            info.setBpm(bpm);
        return info;
    }
    double bpm = 0.0;
};
} // namespace

TEST(Processor, PublishesTheHostTempoOrZero)
{
    ProcessorHarness harness;
    FixedTempo playHead;
    harness.processor().setPlayHead(&playHead);
    playHead.bpm = 100.0;
    harness.processSilence(0.01);
    EXPECT_DOUBLE_EQ(harness.processor().session().getHostTempo(), 100.0);
    // With no tempo from the host, the session must publish 0.
    playHead.bpm = 0.0;
    harness.processSilence(0.01);
    EXPECT_DOUBLE_EQ(harness.processor().session().getHostTempo(), 0.0);
    // The play head is declared after the harness and so is destroyed first. Detaching it here
    // keeps the processor from holding a dangling pointer.
    harness.processor().setPlayHead(nullptr);
}

// While Learn listens the reverb is muted: Insert passes the delayed dry signal at unity whatever
// the output and mix, Send gives silence.
TEST(Processor, LearnListeningMutesTheReverb)
{
    for (const auto mode : { PluginSession::insert, PluginSession::send })
    {
        ProcessorHarness harness;
        harness.processor().session().setMode(mode);
        harness.set(idOf(Param::output), -12.0f);
        harness.set(idOf(Param::mix), 0.6f);
        ProcessorInternals::learnControl(harness.processor()).state.store(static_cast<int>(LearnState::listening));
        const auto in = makeNoise(2, 48000, 0.5f);
        auto out = in;
        harness.process(out);
        // Without Learn listening, the −12 dB output and the 0.6 mix would change this result.
        // Learn must override both.
        const auto gain = mode == PluginSession::insert ? 1.0f : 0.0f;
        EXPECT_LT(delayedDifference(in, out, harness.latency(), 24000, gain), 1.0e-6f) << "mode " << mode;
        ProcessorInternals::learnControl(harness.processor()).state.store(static_cast<int>(LearnState::idle));
    }
}

TEST(Processor, OutputGainAndSendModeShapeTheMix)
{
    ProcessorHarness insert;
    insert.set(idOf(Param::mix), 0.0f);
    insert.set(idOf(Param::output), -6.0f);
    const auto in = makeNoise(2, 48000, 0.5f);
    auto out = in;
    insert.process(out);
    // With mix 0, the delayed dry signal must come out scaled by −6 dB, a gain of about 0.501.
    EXPECT_LT(delayedDifference(in, out, insert.latency(), 24000, juce::Decibels::decibelsToGain(-6.0f)), 1.0e-6f);

    // Send ignores mix: any mix renders the same wet-only output.
    juce::AudioBuffer<float> sent[2] = { in, in };
    for (int i = 0; i < 2; ++i)
    {
        ProcessorHarness send;
        send.processor().session().setMode(PluginSession::send);
        send.set(idOf(Param::mix), i == 0 ? 0.0f : 1.0f);
        // Each mode gets a fresh harness, so the two renders start from the same state.
        send.process(sent[i]);
    }
    // The two outputs are compared sample for sample with no delay.
    EXPECT_LT(delayedDifference(sent[0], sent[1], 0, 0), 1.0e-7f);
    EXPECT_GT(delayedDifference(in, sent[0], insert.latency(), 24000), 0.1f) << "no dry signal in Send";
}
} // namespace zq6::test

namespace zq6::test
{
// Some hosts send blocks larger than they announced; the engine works in chunks, so it copes.
TEST(Processor, BlocksLargerThanPreparedStayAligned)
{
    // The harness is prepared for 64-sample blocks, but it is then fed 3000-sample blocks: 16
    // blocks across the 48000 samples.
    ProcessorHarness prepared(48000.0, 64);
    prepared.set(idOf(Param::mix), 0.0f);
    const auto in = makeNoise(2, 48000, 0.5f);
    auto out = in;
    juce::MidiBuffer midi;
    for (int start = 0; start < out.getNumSamples(); start += 3000)
    {
        // Each view processes a slice of out in place. The min call covers a final block shorter
        // than 3000 samples.
        juce::AudioBuffer<float> view(out.getArrayOfWritePointers(), 2, start, std::min(3000, out.getNumSamples() - start));
        prepared.processor().processBlock(view, midi);
    }
    EXPECT_LT(delayedDifference(in, out, prepared.latency(), 0), 1.0e-6f);
}
} // namespace zq6::test
