/*
 * Mixes each chunk's input to mid, writes it into a power-of-two ring and reads each active
 * Character's tap pattern per side from it through cached tap plans, two-point interpolated at
 * fractional delays. Old and new size plans are crossfaded, Characters are blended by per-chunk
 * weight ramps, and the sum is scaled by a smoothed energy normalisation and then one-pole
 * low-passed per side. prepare must run before process because it sizes the ring and invalidates
 * every plan; clear resets the stream state and makes the next process snap size and weights
 * instead of fading.
 */
#include "EarlyReflections.h"

#include "../dsp/ChunkSize.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
constexpr float fadeSeconds = EarlyReflections::sizeFadeMs / 1000.0f;
// A Character whose weight ramp starts and ends below this is skipped in both rendering and
// normalisation.
constexpr float activeWeight = 1.0e-4f;
constexpr float orderFadeWidth = 0.15f;
// A chunk reads m + 1 samples from its first position, so the ring repeats that many past its end.
constexpr int guardSamples = maxChunkSamples + 1;
// Taps are summed over this many samples at a time, held in registers.
constexpr int renderBlock = 8;

// Taps ordered at most the threshold sound fully, those up to 0.15 above it fade out.
void effectiveGains(const ErTap* taps, float orderThreshold, float* gains) noexcept
{
    // With threshold 2, a tap of order 2 keeps its full gain, order 2.075 keeps half, and order
    // 2.15 or more is silenced.
    for (int i = 0; i < erTapCount; ++i)
        gains[i] = taps[i].gain * std::clamp((orderThreshold - taps[i].order) / orderFadeWidth + 1.0f, 0.0f, 1.0f);
}
} // namespace

void EarlyReflections::prepare(double internalRate)
{
    rate = internalRate;
    // At 48 kHz this needs 19208 samples, so the ring is 32768 long plus its guard.
    const auto needed = static_cast<int>(0.4 * internalRate) + 8;
    int size = 16;
    while (size < needed)
        size <<= 1;
    ring.assign(static_cast<size_t>(size + guardSamples), 0.0f);
    mask = size - 1;
    // The cap keeps the oldest sample any chunk reads within one ring length of the newest
    // written, so it has not yet been overwritten.
    maxDelay = static_cast<double>(size - maxChunkSamples - 2);
    // A size of -1 never matches, so each plan is rebuilt on first use.
    for (auto& character : plans)
        for (auto& side : character)
            for (auto& plan : side)
                plan = TapPlan {};
    clear();
}

void EarlyReflections::clear() noexcept
{
    std::fill(ring.begin(), ring.end(), 0.0f);
    writeIndex = 0;
    sizeFading = false;
    sizeProgress = { 0.0f, 0.0f };
    // With this cleared, the next process takes size and Character at once instead of fading to
    // them.
    initialised = false;
    // Starting at zero, the normalisation rises toward its target, so output fades in over the
    // first chunks.
    normalisation = 0.0f;
    lowPassState[0] = lowPassState[1] = 0.0f;
    // These -1 sentinels force the low-pass coefficient and the normalisation target to be worked
    // out again.
    designedLowPassHz = -1.0f;
    normalisedThreshold = -1.0f;
}

void EarlyReflections::process(const StageIo& io, const Controls& controls) noexcept
{
    const auto m = io.n;
    const auto [left, right] = io.out;
    const auto orderThreshold = controls.orderThreshold;
    const auto lowPassHz = controls.lowPassHz;
    auto sizeFactor = controls.sizeFactor;
    const auto character = std::clamp(controls.character, 0, characterCount - 1);
    // The negated test also catches NaN, which then falls back to the current size, or to 1 before
    // initialisation.
    if (!(sizeFactor > 0.0f && sizeFactor <= 4.0f))
        sizeFactor = initialised ? currentSize : 1.0f;
    if (!initialised)
    {
        currentSize = sizeFactor;
        for (int c = 0; c < characterCount; ++c)
            weights[c].start = weights[c].end = c == character ? 1.0f : 0.0f;
        initialised = true;
    }
    advanceSize(sizeFactor, m);
    advanceWeights(character, m);

    // renderTaps measures every read offset back from this position.
    chunkStart = writeIndex;
    const auto ringSize = mask + 1;
    for (int i = 0; i < m; ++i)
    {
        const auto at = (chunkStart + i) & mask;
        const auto mid = (io.in.left[i] + io.in.right[i]) * 0.5f;
        ring[static_cast<size_t>(at)] = mid;
        // The first guardSamples positions are mirrored past the end, so a read starting near the
        // end runs straight on.
        if (at < guardSamples)
            ring[static_cast<size_t>(at + ringSize)] = mid;
    }
    writeIndex = (chunkStart + m) & mask;

    updateNormalisation(orderThreshold);

    // Zeroed, so inactive Characters add nothing.
    float sums[2][maxChunkSamples] {};
    for (int c = 0; c < characterCount; ++c)
        if (isActive(c))
            for (int side = 0; side < 2; ++side)
                renderSide(c, side, orderThreshold, sums[side], m);

    // Once the fade completes, the next size becomes current, and slot 0's plan is rebuilt for it
    // on the next chunk.
    if (sizeFading && sizeProgress.end >= 1.0f)
    {
        currentSize = nextSize;
        sizeFading = false;
    }

    const auto w = lowPassWeight(lowPassHz);
    float* outputs[2] = { left, right };
    for (int side = 0; side < 2; ++side)
    {
        auto y = lowPassState[side];
        for (int i = 0; i < m; ++i)
        {
            y += w * (normalisation * sums[side][i] - y);
            outputs[side][i] = y;
        }
        lowPassState[side] = y;
    }
}

void EarlyReflections::advanceSize(float sizeFactor, int m) noexcept
{
    // A size change during a fade waits; once that fade ends, the next call sees the difference
    // and starts a new one.
    if (!sizeFading && sizeFactor != currentSize)
    {
        sizeFading = true;
        nextSize = sizeFactor;
        sizeProgress = { 0.0f, 0.0f };
    }
    if (sizeFading)
        sizeProgress = { sizeProgress.end, std::min(1.0f, sizeProgress.end + static_cast<float>(m / (rate * fadeSeconds))) };
}

void EarlyReflections::advanceWeights(int character, int m) noexcept
{
    const auto step = static_cast<float>(m / (rate * fadeSeconds));
    for (int c = 0; c < characterCount; ++c)
    {
        const auto from = weights[c].end;
        const auto target = c == character ? 1.0f : 0.0f;
        // Each weight moves linearly toward 1 for the chosen Character and 0 for the others, by
        // the same step as the size fade.
        const auto to = from < target ? std::min(target, from + step) : std::max(target, from - step);
        weights[c] = { from, to };
    }
}

bool EarlyReflections::isActive(int character) const noexcept
{
    return erTapsFor(character, 0) != nullptr
           && (weights[character].start >= activeWeight || weights[character].end >= activeWeight);
}

void EarlyReflections::updateNormalisation(float orderThreshold) noexcept
{
    // The target is summed again only when the threshold, the active set or an end weight changed;
    // the current values are recorded either way.
    auto unchanged = orderThreshold == normalisedThreshold;
    for (int c = 0; c < characterCount; ++c)
    {
        unchanged = unchanged && isActive(c) == normalisedActive[c] && weights[c].end == normalisedWeights[c];
        normalisedActive[c] = isActive(c);
        normalisedWeights[c] = weights[c].end;
    }
    normalisedThreshold = orderThreshold;
    if (!unchanged)
        normalisationTarget = normalisationFor(orderThreshold);
    // Closes 30% of the remaining gap each chunk.
    normalisation += 0.3f * (normalisationTarget - normalisation);
}

float EarlyReflections::normalisationFor(float orderThreshold) const noexcept
{
    double full = 0.0, thinned = 0.0;
    for (int c = 0; c < characterCount; ++c)
    {
        if (!isActive(c))
            continue;
        for (int side = 0; side < 2; ++side)
        {
            const auto* taps = erTapsFor(c, side);
            float gains[erTapCount];
            effectiveGains(taps, orderThreshold, gains);
            for (int i = 0; i < erTapCount; ++i)
            {
                full += weights[c].end * taps[i].gain * taps[i].gain;
                thinned += weights[c].end * gains[i] * gains[i];
            }
        }
    }
    // If thinning halves the weighted sum of squared gains, the result is √2 ≈ 1.414; with no
    // energy left it stays 1.
    return thinned > 1.0e-9 ? static_cast<float>(std::sqrt(full / thinned)) : 1.0f;
}

void EarlyReflections::renderSide(int character, int side, float orderThreshold, float* sum, int m) noexcept
{
    float current[maxChunkSamples] {};
    // Slot 0 holds the plan at the current size and slot 1 the plan at the size being faded to.
    renderTaps(planFor(character, side, 0, currentSize, orderThreshold), current, m);
    if (sizeFading)
    {
        float next[maxChunkSamples] {};
        renderTaps(planFor(character, side, 1, nextSize, orderThreshold), next, m);
        for (int i = 0; i < m; ++i)
            current[i] += (next[i] - current[i]) * sizeProgress.at(i, m);
    }

    const auto& weight = weights[character];
    for (int i = 0; i < m; ++i)
        sum[i] += current[i] * weight.at(i, m);
}

const EarlyReflections::TapPlan& EarlyReflections::planFor(int character, int side, int slot, float size,
                                                           float orderThreshold) noexcept
{
    auto& plan = plans[character][side][slot];
    // A plan is reused only on an exact match of size and threshold.
    if (plan.size == size && plan.orderThreshold == orderThreshold)
        return plan;
    plan.size = size;
    plan.orderThreshold = orderThreshold;

    const auto* taps = erTapsFor(character, side);
    float gains[erTapCount];
    effectiveGains(taps, orderThreshold, gains);
    const auto samplesPerMs = 0.001 * rate * size;
    plan.count = 0;
    for (int t = 0; t < erTapCount; ++t)
    {
        const auto gain = gains[t];
        // Silenced taps are left out of the plan, so they cost nothing to render.
        if (gain == 0.0f)
            continue;
        // At 48 kHz and size 1.5 there are 72 samples per ms: a 10.0042 ms tap gives 720.3, so
        // offset 721, older gain 0.3 and newer gain 0.7.
        const auto delay = std::min(static_cast<double>(taps[t].delayMs) * samplesPerMs, maxDelay);
        const auto whole = static_cast<int>(delay);
        const auto fraction = static_cast<float>(delay - whole);
        // Sample i reads between ring[first + i] (older) and ring[first + i + 1] (newer), with
        // first = chunk start - offset.
        plan.offset[plan.count] = whole + 1;
        plan.older[plan.count] = gain * fraction;
        plan.newer[plan.count] = gain * (1.0f - fraction);
        ++plan.count;
    }
    return plan;
}

void EarlyReflections::renderTaps(const TapPlan& plan, float* out, int m) const noexcept
{
    const float* reads[erTapCount];
    for (int t = 0; t < plan.count; ++t)
        reads[t] = ring.data() + ((chunkStart - plan.offset[t]) & mask);

    int i = 0;
    // Full blocks of eight are summed in local arrays, and the leftover samples are added one tap
    // at a time below.
    for (; i + renderBlock <= m; i += renderBlock)
    {
        float sum[renderBlock];
        std::copy(out + i, out + i + renderBlock, sum);
        for (int t = 0; t < plan.count; ++t)
        {
            const auto* x = reads[t] + i;
            const auto older = plan.older[t], newer = plan.newer[t];
            for (int k = 0; k < renderBlock; ++k)
                sum[k] += older * x[k] + newer * x[k + 1];
        }
        std::copy(sum, sum + renderBlock, out + i);
    }
    for (int t = 0; t < plan.count; ++t)
    {
        const auto* x = reads[t];
        for (int k = i; k < m; ++k)
            out[k] += plan.older[t] * x[k] + plan.newer[t] * x[k + 1];
    }
}

float EarlyReflections::lowPassWeight(float lowPassHz) noexcept
{
    if (lowPassHz != designedLowPassHz)
    {
        designedLowPassHz = lowPassHz;
        // The cutoff is held to [1 Hz, 0.49 × rate]. At 48 kHz, 1000 Hz gives 1 − e^(−0.1309) ≈
        // 0.123.
        const auto hz = std::min(static_cast<double>(std::max(lowPassHz, 1.0f)), 0.49 * rate);
        lowPassCoefficient = static_cast<float>(1.0 - std::exp(-2.0 * M_PI * hz / rate));
    }
    return lowPassCoefficient;
}
} // namespace zq6
