/*
 * Runs the late tail in slices of at most maxChunkSamples. For each slice it clamps the size and
 * may switch tail instances. It then builds a feed from the input through the offset line, attack
 * spreader and diffuser, draws modulation offsets from the LFO bank, and hands feed and offsets to
 * each running instance; the instances share the slice's output buffers. A size change past the
 * tolerance, and no sooner than 0.25 s after the last switch, starts the idle instance and lets
 * the old one ring out. The active index, switch counter and last modulation depth carry over
 * between slices and are reset by clear.
 */
#include "LateTail.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
// Size changes this small keep the running instance.
constexpr double sizeTolerance = 0.002;
// At 48 kHz this is 12000 samples between switches.
constexpr double switchSpacingSeconds = 0.25;
// Caps the allpass coefficient; 0.7 * diffusion reaches it only for diffusion above 1.1.
constexpr float maximumDiffusion = 0.77f;
} // namespace

void LateTail::prepare(double internalRate)
{
    rate = internalRate;
    for (auto& instance : instances)
        instance.prepare(rate);
    offsetLine.prepare(rate);
    attackSpreader.prepare(rate);
    diffuser.prepare(rate);
    lfos.prepare(rate);
    clear();
}

void LateTail::clear() noexcept
{
    for (auto& instance : instances)
        instance.clear();
    activeIndex = -1;
    // Set at the limit so the first size change after a clear is not held back by the spacing.
    samplesSinceSwitch = switchCounterLimit;
    offsetLine.clear();
    attackSpreader.clear();
    diffuser.clear();
    lfos.clear();
    lastModulationDepth = -1.0f;
}

void LateTail::process(const StageIo& io, const Controls& controls) noexcept
{
    for (int start = 0; start < io.n; start += maxChunkSamples)
    {
        const auto length = std::min(maxChunkSamples, io.n - start);
        processSlice(io.in.left + start, io.in.right + start, io.out.left + start, io.out.right + start, length,
                     controls);
    }
}

void LateTail::processSlice(const float* left, const float* right, float* outLeft, float* outRight, int m,
                            const TailControls& controls) noexcept
{
    // Zeroed first, because the same output buffers go to both instances.
    std::fill(outLeft, outLeft + m, 0.0f);
    std::fill(outRight, outRight + m, 0.0f);

    // A NaN or infinite size falls back to 1.0.
    const auto size = std::isfinite(controls.size) ? std::clamp(controls.size, tailSmallestSize, tailLargestSize) : 1.0;
    switchInstances(size);
    for (auto& instance : instances)
        if (instance.isRunning())
            instance.setDecays(controls.lowDecay, controls.midDecay, controls.highDecay);

    float feedLeft[maxChunkSamples], feedRight[maxChunkSamples];
    // The offset line writes the feed from the input; the two later stages then work on the feed
    // in place.
    const StageIo feed { { left, right }, { feedLeft, feedRight }, m };
    const auto inFeed = inPlace(feedLeft, feedRight, m);
    offsetLine.process(feed, { controls.tailOffsetMs });
    attackSpreader.process(inFeed, { controls.attackMs });
    diffuser.process(inFeed, { std::clamp(0.7f * controls.diffusion, 0.0f, maximumDiffusion) });

    TailLfoBank::Offsets offsets[maxChunkSamples];
    // Depth in samples: tailMaximumModulationSeconds at the internal rate, scaled by Motion
    // clamped to 0..1.
    const auto depth = static_cast<float>(rate * tailMaximumModulationSeconds) * std::clamp(controls.modulationDepth, 0.0f, 1.0f);
    // The depth glides across the chunk from the previous chunk's, so Motion never steps the reads.
    const auto fromDepth = lastModulationDepth < 0.0f ? depth : lastModulationDepth;
    lastModulationDepth = depth;
    lfos.process(offsets, m, controls.lfoRateHz, fromDepth, depth);

    for (int i = 0; i < 2; ++i)
        if (instances[i].isRunning())
            instances[i].process(feedLeft, feedRight, outLeft, outRight, m, offsets, controls.loudnessGain[i]);
    // finishChunk runs for both instances, whether they are running or not.
    for (int i = 0; i < 2; ++i)
        instances[i].finishChunk(m, controls.loudnessGain[i]);

    // Saturates at the limit instead of growing without bound.
    samplesSinceSwitch = std::min(switchCounterLimit, samplesSinceSwitch + m);
}

void LateTail::switchInstances(double size) noexcept
{
    // This is the first slice after a clear: instance 0 starts at the size with 1.0f and has no
    // partner ringing out.
    if (activeIndex < 0)
    {
        instances[0].start(size, 1.0f);
        activeIndex = 0;
        return;
    }

    auto& current = instances[activeIndex];
    // The running instance is kept when the size is within 0.2% of its own (for example 1.0 to
    // 1.0015), or when too few samples have passed since the last switch.
    if (std::abs(size / current.getSize() - 1.0) <= sizeTolerance
        || static_cast<double>(samplesSinceSwitch) < switchSpacingSeconds * rate)
        return;

    auto& other = instances[1 - activeIndex];
    if (other.getState() == TailInstance::idle)
    {
        current.ringOut();
        other.start(size, 0.0f);
        activeIndex = 1 - activeIndex;
        samplesSinceSwitch = 0;
    }
    else if (other.getState() == TailInstance::ringingOut)
    {
        // The old instance is still ringing out, so it is hurried. The counter is not reset, so
        // the switch is tried again in a later slice.
        other.hurry();
    }
}
} // namespace zq6
