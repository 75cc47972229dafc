#pragma once

namespace zq6::test
{
// True when this Windows program runs under Wine, whose system libraries differ from Windows' own in
// places a test may depend on; always false elsewhere.
bool runningUnderWine();
} // namespace zq6::test

// Skips a test that Wine cannot run as Windows would, naming what Wine does differently.
#define ZQ6_SKIP_UNDER_WINE(whatWineDoes)                                                                    \
    if (zq6::test::runningUnderWine())                                                                       \
    GTEST_SKIP() << "under Wine: " << (whatWineDoes)
