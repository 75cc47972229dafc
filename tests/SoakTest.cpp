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

// Far above anything the parameters allow with this input, far below a network running away.
constexpr float outputBound = 64.0f;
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
