#include "support/SoakRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace zq6::test
{
namespace
{
// Two minutes of audio in the suite; ZQ6_SOAK_SECONDS=3600 runs the hour.
double soakSeconds()
{
    const auto* text = std::getenv("ZQ6_SOAK_SECONDS");
    const auto seconds = text != nullptr ? std::atof(text) : 0.0;
    return seconds > 0.0 ? seconds : 120.0;
}

// +80 dBFS. The largest boosts the parameters allow (output +12 dB, the four Wet EQ bands +12 dB each
// on one frequency) take this -6 dBFS input to about +54 dBFS before the tail builds up; a network
// that runs away grows without limit and passes it within a second.
constexpr float outputBound = 1.0e4f;
} // namespace

TEST(Soak, EverythingAtOnceForALongRun)
{
    SoakSettings settings;
    settings.audioSeconds = soakSeconds();
    SoakRun soak(settings);
    const auto report = soak.run();
    std::cout << report.summary() << std::endl;

    EXPECT_GE(report.audioSeconds, settings.audioSeconds);
    EXPECT_EQ(report.nonFiniteSamples, 0);
    EXPECT_LE(report.peak, outputBound);
    EXPECT_EQ(report.audioThreadAllocations, 0);
    EXPECT_GT(report.saves, 0);
    EXPECT_GT(report.loads, 0);
    EXPECT_GT(report.messageActions, 0);
}
} // namespace zq6::test
