/*
 * Pins the full render of several parameter sets. Each case renders a stereo impulse and a 50 ms
 * noise burst in 0.75 s buffers through renderThrough, with the baseline kernels forced. Off
 * Windows, hashes of the output must equal the recorded values, and the renders are then written
 * as references. On Windows, each render is instead compared in decibels with those written
 * references, and the test is skipped when none are found.
 */
#include "dsp/CpuDispatch.h"
#include "params/ParameterTable.h"
#include "support/LinuxReferences.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace zq6::test
{
namespace
{
// Refactoring must not move a single bit of the output: each case renders an impulse and a short
// noise burst and compares an FNV-1a hash of the output samples with one recorded before.
struct HashCase
{
    const char* name;
    double rate;
    int characterChoice; // 0 keeps the default (Auto)
    ParameterSettings settings;
    std::uint64_t impulseHash;
    std::uint64_t burstHash;
};

// Google Test prints a failing case by its name instead of by its raw bytes.
void PrintTo(const HashCase& hashCase, std::ostream* os)
{
    *os << hashCase.name;
}

std::uint64_t fnv1a(const juce::AudioBuffer<float>& buffer)
{
    // These are the standard 64-bit FNV offset basis here and the FNV prime below. The hash runs
    // channel by channel, over each sample's float bits from the low byte up. Any bit change,
    // including the sign of a zero, changes the hash.
    std::uint64_t hash = 14695981039346656037ull;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            const auto sample = buffer.getSample(c, i);
            std::memcpy(&bits, &sample, sizeof bits);
            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

juce::AudioBuffer<float> rendered(const HashCase& hashCase, juce::AudioBuffer<float> input)
{
    // The input is taken by value, rendered in place and returned.
    renderThrough(input, hashCase.rate, hashCase.characterChoice, hashCase.settings);
    return input;
}

juce::AudioBuffer<float> noiseBurst(double rate)
{
    // The buffer is 0.75 s long and the noise fills only its first 0.05 s. At 48 kHz that is 2400
    // samples of noise out of 36000, so most of the render is tail.
    juce::AudioBuffer<float> buffer(2, static_cast<int>(rate * 0.75));
    buffer.clear();
    const auto burst = makeNoise(2, static_cast<int>(rate * 0.05), 0.5f, 3);
    for (int c = 0; c < 2; ++c)
        buffer.copyFrom(c, 0, burst, c, 0, burst.getNumSamples());
    return buffer;
}

const std::vector<HashCase>& hashCases()
{
    static const std::vector<HashCase> cases {
        { "Defaults", 48000.0, 0, {}, 0x36689428e050f46aull, 0x5a0f66dc1c75e367ull },
        { "Room", 48000.0, 1, {}, 0x6363eb2b6025b73full, 0xfe1355316a11f031ull },
        { "Chamber", 48000.0, 3, {}, 0xcf95f14026f155dull, 0x1241db3655aca400ull },
        { "Plate", 48000.0, 4, {}, 0x3332dde26745222full, 0x7c44391839a40cull },
        { "CleanOn", 48000.0, 0, { { idOf(Param::cleanUnmask), 1.0f }, { idOf(Param::cleanShaping), 1.0f }, { idOf(Param::mix), 0.6f } }, 0x2b126f7c816bc6e4ull, 0xa082d6eee0d88c3cull },
        { "CleanDelta", 48000.0, 0,
          { { idOf(Param::cleanUnmask), 0.8f }, { idOf(Param::cleanShaping), 0.8f }, { idOf(Param::deltaUnmask), 1.0f }, { idOf(Param::deltaShaping), 1.0f } },
          0x89fc338e26e19a1bull, 0x999e4ec7019d0bbaull },
        { "EqOn", 48000.0, 0,
          { { idOf(eqGainParam(0)), 6.0f }, { idOf(eqGainParam(1)), -4.0f }, { idOf(eqTypeParam(2)), 1.0f }, { idOf(eqGainParam(2)), 3.0f },
            { idOf(eqGainParam(3)), -6.0f }, { idOf(Param::eqLp), 7000.0f } },
          0xbc0076625be14da0ull, 0xd4b6cb7bb20d63a2ull },
        { "Rate96k", 96000.0, 0, {}, 0x9bae32012a9d9b53ull, 0xdf084d18f8f98403ull },
        { "Rate96kCleanPlate", 96000.0, 4, { { idOf(Param::cleanUnmask), 1.0f }, { idOf(Param::cleanShaping), 1.0f }, { idOf(Param::width), 1.5f } },
          0x6f5d75e81b1c91efull, 0x68444639ea511c69ull },
    };
    return cases;
}

// The hashes pin the baseline kernels; the AVX2/FMA build rounds differently and is held to the
// baseline in KernelPathTest.
class RenderHash : public testing::TestWithParam<HashCase>
{
protected:
    // The baseline kernels are forced before each case and released after it, so the next test
    // gets the normal kernel choice.
    void SetUp() override { CpuDispatch::force(KernelPath::baseline); }
    void TearDown() override { CpuDispatch::release(); }
};
} // namespace

#if JUCE_WINDOWS
// Held to the Linux build's renders of the same cases instead of to glibc's hashes.
TEST_P(RenderHash, ImpulseAndBurstRenderAsOnLinux)
{
    const auto& hashCase = GetParam();
    const juce::String name = hashCase.name;
    const auto impulseReference = LinuxReferences::read(name + "-impulse");
    // An empty reference means no renders were found, so the test is skipped instead of failing.
    if (impulseReference.getNumSamples() == 0)
        GTEST_SKIP() << "no Linux renders at " << LinuxReferences::folderVariable
                     << ": the hashes pin glibc's libm, so the Windows build is held to the Linux build's renders";
    const auto impulseDb = differenceDb(rendered(hashCase, stereoImpulse(hashCase.rate, 0.75)), impulseReference);
    const auto burstDb = differenceDb(rendered(hashCase, noiseBurst(hashCase.rate)), LinuxReferences::read(name + "-burst"));
    RecordProperty("impulse_db", juce::String(impulseDb, 1).toStdString());
    RecordProperty("burst_db", juce::String(burstDb, 1).toStdString());
    // Both renders must differ from the references by no more than −120 dB.
    EXPECT_LE(impulseDb, -120.0);
    EXPECT_LE(burstDb, -120.0);
}
#else
TEST_P(RenderHash, ImpulseAndBurstRenderBitIdentical)
{
    const auto& hashCase = GetParam();
    const auto impulse = rendered(hashCase, stereoImpulse(hashCase.rate, 0.75));
    const auto burst = rendered(hashCase, noiseBurst(hashCase.rate));
    // On a mismatch the actual hash is printed in hex, so it can be compared with the table.
    EXPECT_EQ(fnv1a(impulse), hashCase.impulseHash) << "impulse 0x" << std::hex << fnv1a(impulse);
    EXPECT_EQ(fnv1a(burst), hashCase.burstHash) << "burst 0x" << std::hex << fnv1a(burst);
    // The references are written even when a hash fails, because EXPECT does not stop the test.
    LinuxReferences::write(juce::String(hashCase.name) + "-impulse", impulse);
    LinuxReferences::write(juce::String(hashCase.name) + "-burst", burst);
}
#endif

INSTANTIATE_TEST_SUITE_P(Settings, RenderHash, testing::ValuesIn(hashCases()),
                         [](const testing::TestParamInfo<HashCase>& paramInfo) { return std::string(paramInfo.param.name); });
} // namespace zq6::test
