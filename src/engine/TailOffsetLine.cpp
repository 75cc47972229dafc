/*
 * Delays the stereo tail by a fractional number of samples, using one ring per channel. prepare
 * sizes the rings and must come before process. After clear, the first process takes its target
 * offset at once; later calls slew toward the target.
 */
#include "TailOffsetLine.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
// At 48 kHz, a 1 ms change (48 samples) takes 4800 samples, 0.1 s, to complete.
constexpr double slewPerSample = 0.01;
}

void TailOffsetLine::prepare(double internalRate)
{
    rate = internalRate;
    // 12 ms at 48 kHz gives 576 + 16 = 592 slots per ring.
    const auto length = static_cast<int>(std::ceil(maximumMs * 0.001 * rate)) + 16;
    ringLeft.prepare(length);
    ringRight.prepare(length);
    clear();
}

void TailOffsetLine::clear() noexcept
{
    ringLeft.clear();
    ringRight.clear();
    offset = 0.0;
    initialised = false;
}

void TailOffsetLine::process(const StageIo& io, const Controls& controls) noexcept
{
    const auto [left, right] = io.in;
    const auto [outLeft, outRight] = io.out;
    const auto m = io.n;
    const auto target = static_cast<double>(std::clamp(controls.offsetMs, 0.0f, maximumMs)) * 0.001 * rate;
    // The first chunk after clear starts on its target instead of sliding up from 0.
    if (!initialised)
    {
        offset = target;
        initialised = true;
    }

    // A held offset reads the chunk as one run, once the chunk is written.
    if (offset == target && offset + m + 2.0 < ringLeft.length())
    {
        ringLeft.writeRun(left, m);
        ringRight.writeRun(right, m);
        ringLeft.readFractionalRun(offset + 1.0, outLeft, m);
        ringRight.readFractionalRun(offset + 1.0, outRight, m);
        return;
    }
    for (int k = 0; k < m; ++k)
    {
        offset += std::clamp(target - offset, -slewPerSample, slewPerSample);
        ringLeft.write(left[k]);
        ringRight.write(right[k]);
        // read(1) is the sample just written: an offset of 0 passes the input straight.
        outLeft[k] = ringLeft.readFractional(offset + 1.0);
        outRight[k] = ringRight.readFractional(offset + 1.0);
    }
}
} // namespace zq6
