/*
 * Writes each chunk into a power-of-two ring per side and reads it back with a cubic read at
 * readOffset beyond a delay. That delay glides linearly from the last chunk's value to the new
 * target. When the delay holds and its reads cannot meet the chunk's own writes, processSteady
 * writes the whole chunk and then reads it as one run. Otherwise samples are written and read one
 * at a time. Both sides start from the same newest position; process restores it between them.
 */
#include "PreDelayLine.h"

#include "CubicHermite.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
void PreDelayLine::prepare(double internalRate)
{
    // The ring gets 24 slots of slack beyond the longest delay and is rounded up to a power of two
    // so positions wrap by masking. If needed is 24024, size is 32768, mask 32767 and maxDelay
    // 32760.
    const auto needed = static_cast<int>(std::ceil(maximumMs / 1000.0 * internalRate)) + 24;
    int size = 1;
    while (size < needed)
        size <<= 1;
    for (auto& ring : rings)
        ring.assign(static_cast<size_t>(size), 0.0f);
    mask = size - 1;
    maxDelay = static_cast<double>(size - 8);
    clear();
}

void PreDelayLine::clear() noexcept
{
    for (auto& ring : rings)
        std::fill(ring.begin(), ring.end(), 0.0f);
    newest = 0;
    currentDelay = 0.0;
    initialised = false;
}

void PreDelayLine::process(const StageIo& io, const Controls& controls) noexcept
{
    // Also catches NaN, which would otherwise index outside the ring.
    const auto target = controls.delaySamples >= 0.0 ? std::min(controls.delaySamples, maxDelay) : 0.0;
    // The first chunk after a clear starts at its target, with no glide.
    const auto start = initialised ? currentDelay : target;
    const auto before = newest;
    processSide(0, io.in.left, io.out.left, io.n, start, target);
    // newest is restored so the right side writes the same slots as the left.
    newest = before;
    processSide(1, io.in.right, io.out.right, io.n, start, target);
    currentDelay = target;
    initialised = true;
}

void PreDelayLine::processSide(int side, const float* input, float* output, int m, double start, double target) noexcept
{
    if (start == target && !readsPastChunkStart(target, m))
    {
        processSteady(side, input, output, m, target + readOffset);
        return;
    }
    auto& ring = rings[side];
    for (int j = 0; j < m; ++j)
    {
        newest = (newest + 1) & mask;
        ring[static_cast<size_t>(newest)] = input[j];
        // The glide reaches the target at the last sample: start 100, target 110 and m 10 give 101
        // at j 0 and 110 at j 9.
        const auto delay = start + (target - start) * (j + 1) / m;
        output[j] = read(side, delay + readOffset);
    }
}

// Whether a read at this delay could reach a slot that a later sample of the chunk overwrites.
bool PreDelayLine::readsPastChunkStart(double delay, int m) const noexcept
{
    // With mask 32767 and m 64, this holds for delays from 32699 up.
    return delay + readOffset + m + 2 >= static_cast<double>(mask);
}

// A delay held across the chunk: write the chunk, then read it as one run of the ring where
// the run does not wrap.
void PreDelayLine::processSteady(int side, const float* input, float* output, int m, double delay) noexcept
{
    auto& ring = rings[side];
    const auto first = newest + 1;
    for (int j = 0; j < m; ++j)
        ring[static_cast<size_t>((first + j) & mask)] = input[j];

    const auto whole = static_cast<int>(delay);
    const auto fraction = delay - whole;
    // Sample j sits at first + j, so its read position first + j - delay lies between base + j and
    // base + j + 1. A delay of 3.25 gives base first - 4 and f 0.75.
    const auto base = (fraction > 0.0 ? first - whole - 1 : first - whole) & mask;
    const auto f = fraction > 0.0 ? static_cast<float>(1.0 - fraction) : 0.0f;
    // The contiguous run needs x[-1] and x[m + 1] inside the ring. Otherwise each sample goes
    // through the masked read.
    if (base >= 1 && base + m + 2 <= mask)
    {
        const auto* x = ring.data() + base;
        for (int j = 0; j < m; ++j)
            output[j] = cubicHermite(x[j - 1], x[j], x[j + 1], x[j + 2], f);
        newest = (newest + m) & mask;
    }
    else
    {
        for (int j = 0; j < m; ++j)
        {
            // newest is stepped before each read because read measures the delay from newest.
            newest = (newest + 1) & mask;
            output[j] = read(side, delay);
        }
    }
}

float PreDelayLine::read(int side, double delay) const noexcept
{
    const auto& ring = rings[side];
    const auto whole = static_cast<int>(delay);
    const auto fraction = delay - whole;
    // Position newest - delay lies between base and base + 1.
    const auto base = fraction > 0.0 ? newest - whole - 1 : newest - whole;
    // f is the distance past base. A whole delay gives f 0, with base exactly at newest - delay.
    const auto f = fraction > 0.0 ? static_cast<float>(1.0 - fraction) : 0.0f;
    const auto at = [this, &ring, base](int offset) { return ring[static_cast<size_t>((base + offset) & mask)]; };
    return cubicHermite(at(-1), at(0), at(1), at(2), f);
}
} // namespace zq6
