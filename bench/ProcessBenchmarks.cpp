// Each iteration processes one second of the same stereo noise in blocks of 256, so the reported CPU
// time is CPU time per second of audio. The peers run on the same input in the same process:
// juce::dsp::Reverb, and Dragonfly Hall hosted through JUCE's LV2 host at its own defaults.
#include "Lv2Peer.h"
#include "dsp/CpuDispatch.h"
#include "engine/LateTail.h"
#include "engine/RateConverter.h"
#include "engine/TailLfoBank.h"
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace
{
using zq6::eqGainParam;
using zq6::idOf;
using zq6::Param;

// Every timed second is cut into whole blocks of this many samples. At 48000 Hz that gives 187
// blocks (47872 samples), and the last 128 samples are never processed.
constexpr int blockSize = 256;
// Long enough for every reverb's tail at its defaults to have died away.
constexpr int secondsOfSilenceBeforeTiming = 30;

// Lv2Peer::load first checks that this folder exists. If it does not, the peer benchmarks are
// skipped with an error instead of failing.
const char* const dragonflyHallBundle = "/usr/lib/lv2/DragonflyHallReverb.lv2";
// The LV2 host looks this URI up among the plug-ins it has found. If no plug-in declares it, load
// reports it as not found.
const char* const dragonflyHallUri = "https://github.com/michaelwillis/dragonfly-reverb";

// The fixed seed gives every benchmark and every run the same samples. nextFloat lies in [0, 1),
// so each sample lies in [-0.3, 0.3). The buffer has two channels of static_cast<int>(rate)
// samples, which is one second.
juce::AudioBuffer<float> makeNoise(double rate)
{
    juce::Random random(7);
    juce::AudioBuffer<float> noise(2, static_cast<int>(rate));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample(c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.3f);
    return noise;
}

// Feeds one second of the signal block by block to process(block), whose buffer has the given channels.
template <typename Process>
void feedSecond(const juce::AudioBuffer<float>& signal, juce::AudioBuffer<float>& block, Process&& process)
{
    // Only whole blocks are fed, so a tail shorter than blockSize is dropped. At 44100 Hz that is
    // 172 blocks, and 68 samples are left over.
    for (int start = 0; start + blockSize <= signal.getNumSamples(); start += blockSize)
    {
        // copyFrom overwrites only channels 0 and 1. Clearing first zeroes any extra channels a
        // hosted peer needs, together with whatever the previous call left in them.
        block.clear();
        for (int c = 0; c < 2; ++c)
            block.copyFrom(c, 0, signal, c, start, blockSize);
        process(block);
        // Keeps the processed output live, so the optimiser cannot drop the call whose result goes
        // unread.
        benchmark::DoNotOptimize(block.getReadPointer(0));
    }
}

// noise times the steady work on a signal. silenceAfterTail times how much a processor costs once
// its input and its tail are both silent.
enum class Input
{
    noise,
    silenceAfterTail
};

// range(0) of every benchmark that uses this is the sample rate, and each timed iteration is one
// second of audio at that rate.
template <typename Process>
void timeSeconds(benchmark::State& state, int channels, Input input, Process&& process)
{
    const auto rate = static_cast<double>(state.range(0));
    const auto noise = makeNoise(rate);
    juce::AudioBuffer<float> block(channels, blockSize);
    // As a host's audio thread runs: denormals flush to zero.
    const juce::ScopedNoDenormals noDenormals;
    // The untimed warm-up is one second of noise followed by secondsOfSilenceBeforeTiming seconds
    // of zeros, all through the same process. The timed loop then feeds only zeros, so it measures
    // the processor's idle cost.
    if (input == Input::silenceAfterTail)
    {
        juce::AudioBuffer<float> silence(2, noise.getNumSamples());
        silence.clear();
        feedSecond(noise, block, process);
        for (int s = 0; s < secondsOfSilenceBeforeTiming; ++s)
            feedSecond(silence, block, process);
        for (auto _ : state)
            feedSecond(silence, block, process);
    }
    else
    {
        for (auto _ : state)
            feedSecond(noise, block, process);
    }
    // Google Benchmark multiplies an iteration-invariant rate by the iteration count and divides
    // it by the CPU time. The result is seconds of audio per CPU second: 5 ms of CPU per iteration
    // reports 200.
    state.counters["realtime_x"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

using Settings = std::vector<std::pair<const char*, float>>;

// Runs the engine's kernels in the build a benchmark argument names (0 baseline, 1 AVX2/FMA where
// the CPU has it) while it lives.
struct KernelPathScope
{
    // Argument 0 selects the baseline kernels, and any other value selects the AVX2/FMA path.
    explicit KernelPathScope(std::int64_t path)
    {
        zq6::CpuDispatch::force(path == 0 ? zq6::KernelPath::baseline : zq6::KernelPath::avx2Fma);
    }
    // Gives the kernel choice back when the benchmark ends, so a forced path does not leak into
    // the next benchmark.
    ~KernelPathScope() { zq6::CpuDispatch::release(); }
};

void runZq6(benchmark::State& state, const Settings& settings, Input input = Input::noise)
{
    // Declared first so it is destroyed last, after the processor that runs under it.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto rate = static_cast<double>(state.range(0));
    zq6::ZQ6AudioProcessor processor;
    // Rate and block size are set before prepareToPlay, which prepares against them.
    processor.setRateAndBufferSizeDetails(rate, blockSize);
    processor.prepareToPlay(rate, blockSize);
    // Settings are applied after prepare, in plain units that convertTo0to1 maps to the
    // parameter's normalised range. For example, 9000 is a cutoff in Hz, not a 0..1 value.
    for (const auto& [id, value] : settings)
    {
        auto* parameter = processor.session().getValueTreeState().getParameter(id);
        // Notifying the host here is harmless: no host is attached in the benchmark.
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }
    juce::MidiBuffer midi;
    timeSeconds(state, 2, input, [&](juce::AudioBuffer<float>& block) { processor.processBlock(block, midi); });
}

void runDragonflyHall(benchmark::State& state, Input input)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto rate = static_cast<double>(state.range(0));
    juce::String error;
    // On failure load returns null and fills error. That covers a missing bundle, an unknown URI
    // and a failed instance, and on Windows every case.
    auto peer = zq6::bench::Lv2Peer::load(dragonflyHallBundle, dragonflyHallUri, rate, blockSize, error);
    if (peer == nullptr)
    {
        state.SkipWithError(("Dragonfly Hall (Debian dragonfly-reverb-lv2): " + error).toRawUTF8());
        return;
    }
    peer->prepareToPlay(rate, blockSize);
    // The block needs as many channels as the peer's widest side, and never fewer than the two
    // channels the noise fills. A peer with 2 inputs and 4 outputs gets 4 channels, and channels 2
    // and 3 start each block cleared.
    const auto channels = std::max({ 2, peer->getTotalNumInputChannels(), peer->getTotalNumOutputChannels() });
    juce::MidiBuffer midi;
    timeSeconds(state, channels, input, [&](juce::AudioBuffer<float>& block) { peer->processBlock(block, midi); });
    // Resources are released only after timing, so teardown is not counted.
    peer->releaseResources();
}

void BM_Peer_DragonflyHall(benchmark::State& state)
{
    runDragonflyHall(state, Input::noise);
}

void BM_Peer_JuceReverb(benchmark::State& state)
{
    // Runs with the reverb's default parameters, on the same noise and blocks as the other peers.
    const auto rate = static_cast<double>(state.range(0));
    juce::dsp::Reverb reverb;
    reverb.prepare({ rate, static_cast<juce::uint32>(blockSize), 2 });
    timeSeconds(state, 2, Input::noise, [&](juce::AudioBuffer<float>& block) {
        // The AudioBlock refers to the buffer's channels rather than copying them, so the reverb
        // processes the block in place.
        juce::dsp::AudioBlock<float> audio(block);
        reverb.process(juce::dsp::ProcessContextReplacing<float>(audio));
    });
}

// The late tail alone at the internal rate, with the default Hall controls.
void BM_LateTail(benchmark::State& state)
{
    // range(1) selects the kernel path, and range(0) is the rate the tail is prepared for.
    const KernelPathScope path(state.range(1));
    const auto rate = static_cast<double>(state.range(0));
    zq6::LateTail tail;
    tail.prepare(rate);
    const auto noise = makeNoise(rate);
    const zq6::TailControls controls;
    // Chunks of maxChunkSamples are fed straight from the noise, and any remainder shorter than a
    // chunk is skipped.
    constexpr auto chunk = zq6::maxChunkSamples;
    float outLeft[chunk], outRight[chunk];
    for (auto _ : state)
        for (int start = 0; start + chunk <= noise.getNumSamples(); start += chunk)
        {
            // Reads both channels at the chunk's offset and writes into stack buffers that each
            // chunk reuses, so nothing is allocated inside the timed loop.
            tail.process({ { noise.getReadPointer(0, start), noise.getReadPointer(1, start) }, { outLeft, outRight }, chunk },
                         controls);
            benchmark::DoNotOptimize(outLeft[0]);
        }
    state.counters["realtime_x"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// The 16 tail LFOs alone at the default motion, per second at the internal rate.
void BM_TailLfoBank(benchmark::State& state)
{
    const auto rate = static_cast<double>(state.range(0));
    zq6::TailLfoBank lfos;
    lfos.prepare(rate);
    constexpr auto chunk = zq6::maxChunkSamples;
    zq6::TailLfoBank::Offsets offsets[chunk];
    // The depth in samples is 42% of the maximum modulation time at this rate, so it scales with
    // the rate. The same value is passed for both depth arguments.
    const auto depth = static_cast<float>(rate * zq6::tailMaximumModulationSeconds * 0.42);
    for (auto _ : state)
        for (int start = 0; start + chunk <= static_cast<int>(rate); start += chunk)
        {
            lfos.process(offsets, chunk, 0.8f, depth, depth);
            benchmark::DoNotOptimize(offsets[0][0]);
        }
    state.counters["realtime_x"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// Decimation, interpolation and read-back of one second at the host rate, as the engine runs them.
void BM_RateConverter(benchmark::State& state)
{
    // range(0) is the host rate, range(1) goes to prepare and range(2) selects the kernel path.
    // The registrations pair 2 with 96000 Hz and 4 with 192000 Hz.
    const KernelPathScope path(state.range(2));
    const auto rate = static_cast<double>(state.range(0));
    zq6::RateConverter converter;
    converter.prepare(static_cast<int>(state.range(1)));
    const auto noise = makeNoise(rate);
    constexpr auto chunk = zq6::maxChunkSamples;
    float downLeft[chunk], downRight[chunk], upLeft[chunk], upRight[chunk];
    for (auto _ : state)
        for (int start = 0; start + chunk <= noise.getNumSamples(); start += chunk)
        {
            // decimate returns how many samples it wrote to the down buffers. interpolate is given
            // exactly that count, and read then asks for a full chunk back.
            const auto m = converter.decimate(noise.getReadPointer(0, start), noise.getReadPointer(1, start), chunk,
                                              downLeft, downRight);
            converter.interpolate(downLeft, downRight, m);
            converter.read(upLeft, upRight, chunk);
            benchmark::DoNotOptimize(upLeft[0]);
        }
    state.counters["realtime_x"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ZQ6_Defaults(benchmark::State& state)
{
    runZq6(state, {});
}

// The scope is declared before runZq6, so the baseline kernels cover the processor's whole life,
// prepare included.
void BM_ZQ6_Defaults_BaselineKernels(benchmark::State& state)
{
    const KernelPathScope path(0);
    runZq6(state, {});
}

void BM_ZQ6_WetEqAllBands(benchmark::State& state)
{
    // The four band gains are in dB and the low-pass is in Hz, each converted to normalised form
    // by runZq6.
    runZq6(state, { { idOf(eqGainParam(0)), 4.0f },
                    { idOf(eqGainParam(1)), -3.0f },
                    { idOf(eqGainParam(2)), 2.0f },
                    { idOf(eqGainParam(3)), -5.0f },
                    { idOf(Param::eqLp), 9000.0f } });
}

void BM_ZQ6_Unmask(benchmark::State& state)
{
    runZq6(state, { { idOf(Param::cleanUnmask), 1.0f } });
}

void BM_ZQ6_Unmask_BaselineKernels(benchmark::State& state)
{
    const KernelPathScope path(0);
    runZq6(state, { { idOf(Param::cleanUnmask), 1.0f } });
}

void BM_ZQ6_Shaping(benchmark::State& state)
{
    runZq6(state, { { idOf(Param::cleanShaping), 1.0f } });
}

void BM_ZQ6_UnmaskAndShaping(benchmark::State& state)
{
    runZq6(state, { { idOf(Param::cleanUnmask), 1.0f }, { idOf(Param::cleanShaping), 1.0f } });
}

void BM_Silence_DragonflyHall(benchmark::State& state)
{
    runDragonflyHall(state, Input::silenceAfterTail);
}

void BM_Silence_ZQ6(benchmark::State& state)
{
    runZq6(state, {}, Input::silenceAfterTail);
}

// CLOCK_THREAD_CPUTIME_ID counts only this thread's CPU. The result is in microseconds, so 2 s and
// 500000 ns give 2000500.
double threadMicros() noexcept
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1.0e6 + static_cast<double>(now.tv_nsec) * 1.0e-3;
}

// Half a second of noise, then 30 s of silence timed block by block (thread CPU time, so that other
// processes on the machine do not count): once the tail has rung out and the engine sleeps, every
// idle block should cost the same. slow_blocks counts asleep blocks above 4 times their median.
void BM_ZQ6_IdleAfterBurst(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto rate = static_cast<double>(state.range(0));
    const auto burst = makeNoise(rate);
    // At 48000 Hz this is 1440000 / 256 = 5625 blocks, or 30 s of silence.
    const auto silentBlocks = static_cast<int>(30.0 * rate) / blockSize;
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> asleep;
    for (auto _ : state)
    {
        // Building the processor and the burst are kept out of the timed total. A fresh processor
        // each iteration means every run starts from the same state.
        state.PauseTiming();
        zq6::ZQ6AudioProcessor processor;
        processor.setRateAndBufferSizeDetails(rate, blockSize);
        processor.prepareToPlay(rate, blockSize);
        // Only the first half of the burst is fed. At 48000 Hz that is 24000 samples, or 93 whole
        // blocks.
        for (int start = 0; start + blockSize <= burst.getNumSamples() / 2; start += blockSize)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom(c, 0, burst, c, start, blockSize);
            processor.processBlock(block, midi);
        }
        asleep.reserve(static_cast<size_t>(silentBlocks));
        state.ResumeTiming();
        for (int i = 0; i < silentBlocks; ++i)
        {
            block.clear();
            // Read before the block is processed, so a block counts as asleep only if the engine
            // was already asleep when it began. The block that puts it to sleep is left out.
            const auto wasAsleep = processor.session().isEngineAsleep();
            const auto begin = threadMicros();
            processor.processBlock(block, midi);
            const auto micros = threadMicros() - begin;
            benchmark::DoNotOptimize(block.getReadPointer(0));
            if (wasAsleep)
                asleep.push_back(micros);
        }
    }
    // If the engine never went to sleep, none of the three counters is set.
    if (asleep.empty())
        return;
    auto sorted = asleep;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this picks the upper of the two middle values: four samples give index 2.
    const auto median = sorted[sorted.size() / 2];
    state.counters["asleep_median_us"] = median;
    state.counters["asleep_worst_us"] = sorted.back();
    // Counts over the unsorted list against four times the median. The result does not depend on
    // order.
    state.counters["slow_blocks"] = static_cast<double>(std::count_if(asleep.begin(), asleep.end(), [median](double us) { return us > 4.0 * median; }));
}

// Each Arg becomes range(0), the sample rate. Each Args tuple fills range(0), range(1) and, where
// present, range(2) in order.
constexpr auto ms = benchmark::kMillisecond;
BENCHMARK(BM_Peer_DragonflyHall)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(ms);
BENCHMARK(BM_Peer_JuceReverb)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(ms);
BENCHMARK(BM_LateTail)->Args({ 48000, 0 })->Args({ 48000, 1 })->Unit(ms);
BENCHMARK(BM_TailLfoBank)->Arg(48000)->Unit(ms);
BENCHMARK(BM_RateConverter)->Args({ 96000, 2, 0 })->Args({ 96000, 2, 1 })->Args({ 192000, 4, 0 })->Args({ 192000, 4, 1 })->Unit(ms);
BENCHMARK(BM_ZQ6_Defaults)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(ms);
BENCHMARK(BM_ZQ6_Defaults_BaselineKernels)->Arg(48000)->Arg(96000)->Unit(ms);
BENCHMARK(BM_ZQ6_WetEqAllBands)->Arg(48000)->Unit(ms);
BENCHMARK(BM_ZQ6_Unmask)->Arg(48000)->Arg(96000)->Unit(ms);
BENCHMARK(BM_ZQ6_Unmask_BaselineKernels)->Arg(48000)->Arg(96000)->Unit(ms);
BENCHMARK(BM_ZQ6_Shaping)->Arg(48000)->Arg(96000)->Unit(ms);
BENCHMARK(BM_ZQ6_UnmaskAndShaping)->Arg(48000)->Arg(96000)->Unit(ms);
// One iteration only: every iteration rebuilds the processor and runs 5625 blocks, and asleep
// would gather the samples of every run.
BENCHMARK(BM_ZQ6_IdleAfterBurst)->Arg(48000)->Unit(ms)->Iterations(1);
BENCHMARK(BM_Silence_DragonflyHall)->Arg(48000)->Unit(ms);
BENCHMARK(BM_Silence_ZQ6)->Arg(48000)->Unit(ms);
} // namespace
