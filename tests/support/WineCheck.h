#pragma once

namespace zq6::test
{
// True when this Windows program runs under Wine, whose system libraries differ from Windows' own in
// places a test may depend on; always false elsewhere.
bool runningUnderWine();
} // namespace zq6::test
