/*
 * Checks that the AVX2/FMA kernels render the same sound as the baseline kernels, within rounding,
 * for a set of sample rates, characters and parameter settings. render forces a kernel path
 * through CpuDispatch, runs the buffer through renderThrough, then releases the force.
 * differenceToPeakDb measures the largest sample difference between two renders against the
 * reference's peak. A separate test checks that forcing overrides detection only until released.
 */
#include "dsp/CpuDispatch.h"
#include "params/ParameterTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace zq6::test
{
namespace
{
// The AVX2/FMA build of the engine's, Shaping's and Unmask's kernels must sound like the baseline build: the same impulse
// and the same music-like signal through both may differ only by rounding, far below -100 dB of
// the output's peak.
struct PathCase
{
    const char* name;
    double rate;
    int characterChoice; // 0 keeps the default (Auto)
    ParameterSettings settings;
};

void PrintTo(const PathCase& pathCase, std::ostream* os)
{
    *os << pathCase.name;
}

// Plucked chords: harmonic tones with sharp onsets and exponential decays, a different note on each
// side, over a little noise.
juce::AudioBuffer<float> plucks(double rate)
{
    const auto samples = static_cast<int>(rate * 1.5);
    auto buffer = makeNoise(2, samples, 0.02f, 11);
    const double notes[2][4] = { { 196.0, 246.9, 293.7, 392.0 }, { 220.0, 277.2, 329.6, 440.0 } };
    // Four notes of 0.3 s each fill 1.2 s of the 1.5 s buffer, leaving 0.3 s with noise alone.
    const auto noteLength = static_cast<int>(rate * 0.3);
    for (int c = 0; c < 2; ++c)
        for (int note = 0; note < 4; ++note)
            for (int i = 0; i < noteLength; ++i)
            {
                const auto t = i / rate;
                double value = 0.0;
                for (int harmonic = 1; harmonic <= 5; ++harmonic)
                    value += std::sin(2.0 * juce::MathConstants<double>::pi * notes[c][note] * harmonic * t) / harmonic;
                // Notes sit back to back, and exp(-12t) decays each one from 1 at its onset to
                // about 0.027 by its end at t = 0.3 s.
                buffer.addSample(c, note * noteLength + i, static_cast<float>(0.3 * value * std::exp(-t * 12.0)));
            }
    return buffer;
}

// The input is taken by value, so each render starts from its own copy of the same signal.
juce::AudioBuffer<float> render(const PathCase& pathCase, juce::AudioBuffer<float> input, KernelPath path)
{
    CpuDispatch::force(path);
    renderThrough(input, pathCase.rate, pathCase.characterChoice, pathCase.settings);
    CpuDispatch::release();
    return input;
}

double differenceToPeakDb(const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other)
{
    double peak = 0.0, difference = 0.0;
    for (int c = 0; c < reference.getNumChannels(); ++c)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            const double a = reference.getSample(c, i);
            peak = std::max(peak, std::abs(a));
            difference = std::max(difference, std::abs(a - other.getSample(c, i)));
        }
    // The floor of 1e-30 keeps the logarithm finite when the renders are identical, giving about
    // -600 dB against a peak of 1.
    return 20.0 * std::log10(std::max(difference, 1.0e-30) / peak);
}

class KernelPaths : public testing::TestWithParam<PathCase>
{
};
} // namespace

TEST(CpuDispatch, ForcingThePathOverridesDetectionUntilReleased)
{
    CpuDispatch::force(KernelPath::baseline);
    EXPECT_EQ(CpuDispatch::active(), KernelPath::baseline);
    CpuDispatch::force(KernelPath::avx2Fma);
    // On a CPU with AVX2/FMA the detected path is avx2Fma itself; on one without, the forced path
    // falls back to the baseline, which is then what is detected.
    EXPECT_EQ(CpuDispatch::active(), CpuDispatch::detected()) << "a path the CPU lacks falls back to the baseline";
    CpuDispatch::release();
    EXPECT_EQ(CpuDispatch::active(), CpuDispatch::detected());
}

TEST_P(KernelPaths, Avx2FmaRenderMatchesBaselineBelowMinus100Db)
{
    if (CpuDispatch::detected() != KernelPath::avx2Fma)
        GTEST_SKIP() << "this CPU runs only the baseline kernels";
    const auto& pathCase = GetParam();
    const std::pair<const char*, juce::AudioBuffer<float>> signals[] = { { "impulse", stereoImpulse(pathCase.rate, 1.5) },
                                                                         { "plucks", plucks(pathCase.rate) } };
    for (const auto& [name, signal] : signals)
    {
        // The same signal goes through both paths, so any difference comes from the kernels alone.
        const auto baseline = render(pathCase, signal, KernelPath::baseline);
        const auto wide = render(pathCase, signal, KernelPath::avx2Fma);
        EXPECT_LT(differenceToPeakDb(baseline, wide), -100.0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, KernelPaths,
    testing::Values(PathCase { "Defaults", 48000.0, 0, {} },
                    PathCase { "SmallRoomFullMotion", 44100.0, 1, { { idOf(Param::size), 0.0f }, { idOf(Param::motion), 1.0f } } },
                    PathCase { "LargePlateLongDecay", 48000.0, 4, { { idOf(Param::size), 1.0f }, { idOf(Param::decay), 12.0f } } },
                    PathCase { "Rate96k", 96000.0, 0, {} },
                    PathCase { "Rate192kChamber", 192000.0, 3, { { idOf(Param::motion), 0.8f } } },
                    PathCase { "ShapingFull", 48000.0, 0, { { idOf(Param::cleanShaping), 1.0f }, { idOf(Param::mix), 1.0f } } },
                    PathCase { "ShapingDelta96k", 96000.0, 0, { { idOf(Param::cleanShaping), 0.7f }, { idOf(Param::deltaShaping), 1.0f } } },
                    PathCase { "UnmaskFullWet", 48000.0, 0, { { idOf(Param::cleanUnmask), 1.0f }, { idOf(Param::mix), 1.0f } } },
                    PathCase { "UnmaskFullWetFast96k", 96000.0, 0,
                               { { idOf(Param::cleanUnmask), 1.0f }, { idOf(Param::mix), 1.0f }, { idOf(Param::unmaskSpeed), 0.0f } } }),
    [](const testing::TestParamInfo<PathCase>& paramInfo) { return std::string(paramInfo.param.name); });
} // namespace zq6::test
