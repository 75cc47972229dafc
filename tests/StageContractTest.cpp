/*
 * Checks each DSP stage against one shared stage contract: after half a second of noise and a
 * clear, a full second of silence must come out as exactly zero. A Rig per stage prepares it and
 * drives one chunk; most stages go through the generic contract call with controls from
 * workingControls, chosen so the stage produces output. The rate converter and the latency delay
 * get their own drivers. runThrough splits a buffer into chunks and returns the output peak.
 * Compile-time asserts show shapes the contract rejects, and a separate test checks that the
 * Hadamard mix keeps energy once scaled by a quarter.
 */
#include "clean/ShapingProcessor.h"
#include "clean/UnmaskProcessor.h"
#include "dsp/ChunkSize.h"
#include "engine/AttackSpreader.h"
#include "engine/EarlyReflections.h"
#include "engine/HadamardMix.h"
#include "engine/InputDiffuser.h"
#include "engine/LatencyDelay.h"
#include "engine/LateTail.h"
#include "engine/PreDelayLine.h"
#include "engine/RateConverter.h"
#include "engine/TailOffsetLine.h"
#include "engine/WetEq.h"
#include "engine/WetTone.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace zq6::test
{
namespace
{
constexpr double rate = 48000.0;

// Settings that make each stage work, so that it sounds before it is cleared.
template <typename Stage>
typename Stage::Controls workingControls()
{
    // Stages without a specialisation run on default-constructed controls.
    return {};
}

template <>
ShapingControls workingControls<ShapingProcessor>()
{
    ShapingControls controls;
    controls.sibilance = controls.breath = controls.transient = { 1.0f, 1.0f };
    controls.active = controls.deltaListening = true;
    return controls;
}

template <>
PreDelayLine::Controls workingControls<PreDelayLine>()
{
    return { 300.0 };
}

template <>
TailControls workingControls<LateTail>()
{
    TailControls controls;
    controls.attackMs = 40.0f;
    return controls;
}

template <>
TailOffsetLine::Controls workingControls<TailOffsetLine>()
{
    return { TailOffsetLine::maximumMs };
}

template <>
AttackSpreader::Controls workingControls<AttackSpreader>()
{
    return { 120.0f };
}

template <>
InputDiffuser::Controls workingControls<InputDiffuser>()
{
    return { 0.6f };
}

template <>
WetToneControls workingControls<WetTone>()
{
    WetToneControls controls;
    controls.erLevel = controls.noErWeight = { 0.5f, 0.5f };
    controls.midDecay = { 2.0f, 2.0f };
    controls.voiceLowPassHz = { 12000.0f, 12000.0f };
    controls.width = { 1.0f, 1.0f };
    controls.lowCutHz = { 100.0f, 100.0f };
    controls.tiltDb = { 4.0f, 4.0f };
    return controls;
}

template <>
WetEqControls workingControls<WetEq>()
{
    WetEqControls controls;
    for (auto& gain : controls.gainDb)
        gain = 6.0f;
    controls.lowPassHz = 6000.0f;
    return controls;
}

template <>
UnmaskProcessor::Controls workingControls<UnmaskProcessor>()
{
    return { { 1.0f, 1.0f }, 0 };
}

// How a stage is prepared and driven over one chunk: every stage through the one contract, its
// input the chunk, its side input the chunk with the sides swapped, its second output added to the
// first.
template <typename Stage>
struct Rig
{
    // A stage that breaks the contract fails to compile here rather than at run time.
    static_assert(meetsStageContract<Stage>);

    static void prepare(Stage& s) { s.prepare(rate); }
    static void run(Stage& s, float* left, float* right, int n)
    {
        // The input is copied because the stage writes its output into the same left and right
        // arrays.
        const std::vector<float> inLeft(left, left + n), inRight(right, right + n);
        // Zero-filled so that a stage that writes nothing to its second output adds nothing; sized
        // for one chunk, which runThrough never exceeds.
        float extraLeft[maxChunkSamples] {}, extraRight[maxChunkSamples] {};
        s.process({ { inLeft.data(), inRight.data() }, { left, right }, n, { inRight.data(), inLeft.data() },
                    { extraLeft, extraRight } },
                  workingControls<Stage>());
        for (int j = 0; j < n; ++j)
        {
            left[j] += extraLeft[j];
            right[j] += extraRight[j];
        }
    }
};

// The frame's alignment pieces change the sample count or only delay, so they take no controls.
template <>
struct Rig<RateConverter>
{
    static void prepare(RateConverter& s) { s.prepare(2); }
    static void run(RateConverter& s, float* left, float* right, int n)
    {
        float downLeft[maxChunkSamples], downRight[maxChunkSamples];
        // Decimation can return a different count, m, which interpolation takes; read then brings
        // back n samples into place.
        const auto m = s.decimate(left, right, n, downLeft, downRight);
        s.interpolate(downLeft, downRight, m);
        s.read(left, right, n);
    }
};

template <>
struct Rig<LatencyDelay>
{
    static void prepare(LatencyDelay& s) { s.prepare(1024); }
    static void run(LatencyDelay& s, float* left, float* right, int n) { s.process(left, right, n); }
};

// Runs the buffer through the stage chunk by chunk; returns the largest absolute output sample.
template <typename Stage>
float runThrough(Stage& stage, juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    // Full chunks of maxChunkSamples, with a shorter last chunk when the length is not a multiple
    // of it.
    for (int start = 0; start < buffer.getNumSamples(); start += maxChunkSamples)
    {
        const auto n = std::min(maxChunkSamples, buffer.getNumSamples() - start);
        auto* left = buffer.getWritePointer(0, start);
        auto* right = buffer.getWritePointer(1, start);
        Rig<Stage>::run(stage, left, right, n);
        for (int j = 0; j < n; ++j)
            peak = std::max({ peak, std::abs(left[j]), std::abs(right[j]) });
    }
    return peak;
}
} // namespace

// What the contract turns away at compile time: loose process arguments, no controls struct of
// its own, a clear that may throw.
struct LooseArguments
{
    struct Controls
    {
    };
    void prepare(double rate);
    void clear() noexcept;
    void process(float* left, float* right, int n, float amount) noexcept;
};

// Rejected because there is no nested Controls type; its second argument is a plain float.
struct NoControls
{
    void prepare(double rate);
    void clear() noexcept;
    void process(const StageIo& io, const float& amount) noexcept;
};

// Rejected because clear lacks noexcept.
struct ClearMayThrow
{
    struct Controls
    {
    };
    void prepare(double rate);
    void clear();
    void process(const StageIo& io, const Controls& controls) noexcept;
};

static_assert(!meetsStageContract<LooseArguments>);
static_assert(!meetsStageContract<NoControls>);
static_assert(!meetsStageContract<ClearMayThrow>);

template <typename Stage>
class StageContract : public testing::Test
{
};

using Stages = testing::Types<ShapingProcessor, RateConverter, PreDelayLine, EarlyReflections, LateTail, TailOffsetLine,
                              AttackSpreader, InputDiffuser, WetTone, WetEq, UnmaskProcessor, LatencyDelay>;
TYPED_TEST_SUITE(StageContract, Stages);

TYPED_TEST(StageContract, IsExactlySilentAfterNoiseThenClear)
{
    auto stage = std::make_unique<TypeParam>();
    Rig<TypeParam>::prepare(*stage);
    // 24000 samples of noise at 48 kHz; the peak must be above zero, or the silence check below
    // would prove nothing.
    auto noise = makeNoise(2, static_cast<int>(rate * 0.5));
    ASSERT_GT(runThrough(*stage, noise), 0.0f) << "the stage must sound before it is cleared";

    stage->clear();
    juce::AudioBuffer<float> silence(2, static_cast<int>(rate));
    silence.clear();
    // An exact compare: any leftover state, even denormal-sized, fails it.
    EXPECT_EQ(runThrough(*stage, silence), 0.0f);
}

TEST(HadamardMix, ScaledByAQuarterKeepsTheEnergyOfEveryImpulseAndOfNoise)
{
    const auto energy = [](const std::array<float, tailLineCount>& z) {
        // Each squared sample is weighted by 0.0625, a quarter squared, so the energy is taken
        // after scaling the unscaled transform by a quarter.
        return std::accumulate(z.begin(), z.end(), 0.0, [](double sum, float x) { return sum + 0.0625 * x * x; });
    };
    for (int i = 0; i < tailLineCount; ++i)
    {
        std::array<float, tailLineCount> z {};
        z[static_cast<size_t>(i)] = 1.0f;
        hadamard(z);
        EXPECT_DOUBLE_EQ(energy(z), 1.0) << "impulse at " << i;
    }

    // A fixed seed keeps the noise vector the same on every run; values are uniform in -1 to 1.
    juce::Random random(5);
    std::array<float, tailLineCount> z {};
    double inputEnergy = 0.0;
    for (auto& x : z)
    {
        x = random.nextFloat() * 2.0f - 1.0f;
        inputEnergy += static_cast<double>(x) * x;
    }
    hadamard(z);
    // The relative tolerance of 1e-5 leaves room for float rounding in the butterflies.
    EXPECT_NEAR(energy(z), inputEnergy, 1.0e-5 * inputEnergy);
}
} // namespace zq6::test
