#include "ShapingProcessor.h"

#include "../dsp/Clamp.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
// Oversampling is chosen when the host rate is at or below this: 48 kHz is processed at 96 kHz,
// while 96 kHz runs at the host rate.
constexpr double oversamplingLimitHz = 50000.0;
constexpr int inputHistoryLength = 4096;
constexpr int deltaHistoryLength = 512;
constexpr double warmUpSeconds = 0.021;
constexpr double fadeSeconds = 0.015;
// Serves as the feed ramp in shapeOversampled, where the fade is applied after downsampling
// against the dry input instead.
constexpr Ramp fullyOn { 1.0f, 1.0f };

std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler()
{
    // Two channels and one 2x stage, so each host sample becomes two at the processing rate; the
    // buffers hold maxChunkSamples host samples, so no call may pass more.
    auto oversampler = std::make_unique<juce::dsp::Oversampling<float>>(
        2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true);
    oversampler->initProcessing(maxChunkSamples);
    return oversampler;
}

void zero(float* left, float* right, int n) noexcept
{
    std::fill(left, left + n, 0.0f);
    std::fill(right, right + n, 0.0f);
}
} // namespace

// Builds the oversamplers only at or below the limit, sizes the histories, derives the warm-up
// length and fade step, then clears all state; it must run before process. When oversampling, the
// core runs at twice the host rate between an up and a down pass, and the delta takes its own down
// pass out of the core's output. Each process call fades shaping in or out, warms the core up from
// the input history when it switches on, and keeps the delta history filled for settleDelta.
void ShapingProcessor::prepare(double rate)
{
    hostRate = rate;
    const auto oversampling = rate <= oversamplingLimitHz;
    const auto processingRate = oversampling ? 2.0 * rate : rate;

    // Dropped first, so preparing again at a rate above the limit leaves no oversampler behind;
    // isOversampling only tests feedOversampler.
    feedOversampler.reset();
    deltaOversampler.reset();
    deltaUp[0] = deltaUp[1] = nullptr;
    latency = 0;
    if (oversampling)
    {
        feedOversampler = makeOversampler();
        deltaOversampler = makeOversampler();
        latency = static_cast<int>(std::lround(feedOversampler->getLatencyInSamples()));
        // The up stage's buffer stays put until the next initProcessing, so the core can write
        // the delta straight into it and the oversampler only has to carry it down.
        const float silence[maxChunkSamples] {};
        const float* channels[] = { silence, silence };
        // One full chunk of silence, only to obtain the up block's channel pointers.
        auto up = deltaOversampler->processSamplesUp(juce::dsp::AudioBlock<const float>(channels, 2, maxChunkSamples));
        deltaUp[0] = up.getChannelPointer(0);
        deltaUp[1] = up.getChannelPointer(1);
    }

    inputHistory.prepare(inputHistoryLength);
    deltaHistory.prepare(deltaHistoryLength);
    // Counted at the processing rate, taken from the input history at the host rate.
    const auto warmUpSamples = static_cast<int>(std::ceil(processingRate * warmUpSeconds));
    // Rounded up to whole chunks and capped at the history length; at 96 kHz processing, 21 ms is
    // about 2016 samples before rounding.
    const auto processingLength = std::min(inputHistoryLength, (warmUpSamples + maxChunkSamples - 1) / maxChunkSamples * maxChunkSamples);
    // Halved because the input history holds host-rate samples, and each becomes two after
    // upsampling.
    warmUpLength = oversampling ? processingLength / 2 : processingLength;
    // At 48 kHz this is 1/720 per sample, so a full fade takes 720 samples, or 15 ms.
    fadeStep = static_cast<float>(1.0 / (rate * fadeSeconds));
    core.prepare(processingRate);
    // Leaves the fade uninitialised and off set, so the first process call jumps straight to its
    // state and warms up if active.
    clear();
}

void ShapingProcessor::clear() noexcept
{
    for (auto* oversampler : { feedOversampler.get(), deltaOversampler.get() })
        if (oversampler != nullptr)
            oversampler->reset();
    inputHistory.clear();
    deltaHistory.clear();
    core.reset();
    fade = 0.0f;
    fadeInitialised = false;
    off = true;
    wasListening = false;
}

bool ShapingProcessor::isActive(float amount, float sibilanceShare, float breathShare, float transientShare) noexcept
{
    // The largest share sets the product: amount 0.5 with shares 0, 0.2 and 0 gives 0.1, which is
    // active; an amount of 0 never is.
    const auto share = std::max({ clamp01(sibilanceShare), clamp01(breathShare), clamp01(transientShare) });
    return clamp01(amount) * share > 0.0f;
}

void ShapingProcessor::process(const StageIo& io, const Controls& controls) noexcept
{
    // The output starts as the input, and every later step shapes it in place.
    io.bringInputToOutput();
    const auto [left, right] = io.out;
    const auto [deltaLeft, deltaRight] = io.extra;
    const auto n = io.n;
    const auto active = controls.active;
    const auto listening = controls.deltaListening;
    // Only on the chunk where listening starts, so the delta's down filters begin settled and
    // without a transient.
    if (listening && !wasListening)
        settleDelta();
    wasListening = listening;

    // Advanced before the off test, so a chunk that fades from above 0 down to 0 is still shaped
    // along its ramp.
    const auto chunkFade = advanceFade(active, n);
    if (!active && chunkFade.start <= 0.0f)
    {
        if (!off)
            switchOff();
        // Kept up to date while off, so warmUp has the latest input to work from.
        recordInput(left, right, n);
        zero(deltaLeft, deltaRight, n);
        return;
    }
    if (off)
    {
        off = false;
        // Runs before this chunk is recorded, so it feeds only the samples that came before it.
        warmUp();
    }
    recordInput(left, right, n);

    if (isOversampling())
        shapeOversampled(left, right, deltaLeft, deltaRight, n, controls, chunkFade);
    else
        shapeAtRate(left, right, listening ? deltaLeft : nullptr, listening ? deltaRight : nullptr, n, controls,
                    chunkFade, chunkFade);
    if (!listening)
        zero(deltaLeft, deltaRight, n);
}

// The first call jumps to 1 or 0 without a ramp. After that it moves linearly: with a step of
// 1/720 and n = 144, each chunk changes the fade by 0.2, clamped to 0..1.
Ramp ShapingProcessor::advanceFade(bool active, int n) noexcept
{
    if (!fadeInitialised)
    {
        fadeInitialised = true;
        fade = active ? 1.0f : 0.0f;
        return { fade, fade };
    }
    const auto start = fade;
    fade = clamp01(fade + (active ? fadeStep : -fadeStep) * static_cast<float>(n));
    return { start, fade };
}

// While off nothing is removed, so the delta path restarts from silence.
void ShapingProcessor::switchOff() noexcept
{
    off = true;
    deltaHistory.clear();
    if (deltaOversampler != nullptr)
        deltaOversampler->reset();
}

// Settles the detectors, and the feed oversampler that stood still while off, on the recent input
// so that shaping starts from the right levels.
void ShapingProcessor::warmUp() noexcept
{
    core.reset();
    // Default amounts, so the core only moves its detectors and the audio in scratch is thrown
    // away.
    const ShapingAmounts none;
    float scratch[2][maxShapingSamples];
    if (!isOversampling())
    {
        // Reads history indices from warmUpLength - 1 down to 0 in pieces, and the last piece
        // holds the start + 1 samples that remain.
        for (int start = warmUpLength - 1; start >= 0; start -= maxShapingSamples)
        {
            const auto piece = std::min(maxShapingSamples, start + 1);
            for (int k = 0; k < piece; ++k)
            {
                scratch[0][k] = inputHistory.left(start - k);
                scratch[1][k] = inputHistory.right(start - k);
            }
            core.process(scratch[0], scratch[1], piece, none);
        }
        return;
    }
    // The feed oversampler is fed the same audio, so its filters hold the recent input when
    // shaping starts.
    feedOversampler->reset();
    float* channels[] = { scratch[0], scratch[1] };
    juce::dsp::AudioBlock<float> block(channels, 2, maxChunkSamples);
    for (int start = warmUpLength - 1; start >= 0; start -= maxChunkSamples)
    {
        const auto piece = std::min(maxChunkSamples, start + 1);
        for (int k = 0; k < piece; ++k)
        {
            scratch[0][k] = inputHistory.left(start - k);
            scratch[1][k] = inputHistory.right(start - k);
        }
        auto piecewise = block.getSubBlock(0, static_cast<size_t>(piece));
        auto up = feedOversampler->processSamplesUp(piecewise);
        core.process(up.getChannelPointer(0), up.getChannelPointer(1), static_cast<int>(up.getNumSamples()), none);
        // The down pass keeps the down filters in step; its output lands in scratch and is
        // dropped.
        feedOversampler->processSamplesDown(piecewise);
    }
}

// Runs the delta oversampler over the recent delta so it starts with settled filters.
void ShapingProcessor::settleDelta() noexcept
{
    if (deltaOversampler == nullptr)
        return;
    deltaOversampler->reset();
    float scratch[2][maxChunkSamples];
    float* channels[] = { scratch[0], scratch[1] };
    juce::dsp::AudioBlock<float> down(channels, 2, maxChunkSamples);
    // Each pass fills the whole up buffer, which is 2 * maxChunkSamples processing-rate samples,
    // and only the down pass is run.
    const auto piece = 2 * maxChunkSamples;
    for (int start = deltaHistoryLength - 1; start >= 0; start -= piece)
    {
        for (int k = 0; k < piece; ++k)
        {
            deltaUp[0][k] = deltaHistory.left(start - k);
            deltaUp[1][k] = deltaHistory.right(start - k);
        }
        deltaOversampler->processSamplesDown(down);
    }
}

void ShapingProcessor::recordInput(const float* left, const float* right, int n) noexcept
{
    for (int j = 0; j < n; ++j)
        inputHistory.push(left[j], right[j]);
}

// The oversampled path delays the feed by a few samples: while fading, the shaped feed is
// crossfaded with the unshaped, undelayed input, so that switching never moves the feed in time.
void ShapingProcessor::shapeOversampled(float* left, float* right, float* deltaLeft, float* deltaRight, int n,
                                        const ShapingControls& controls, Ramp chunkFade) noexcept
{
    // The dry, undelayed input is kept for the crossfade below.
    float inLeft[maxChunkSamples], inRight[maxChunkSamples];
    std::copy(left, left + n, inLeft);
    std::copy(right, right + n, inRight);
    float* channels[] = { left, right };
    juce::dsp::AudioBlock<float> block(channels, 2, static_cast<size_t>(n));
    const auto listening = controls.deltaListening;
    auto up = feedOversampler->processSamplesUp(block);
    // The feed runs fully on at the processing rate over 2n samples, while the delta gets
    // chunkFade and is written straight into the delta oversampler's up buffer.
    shapeAtRate(up.getChannelPointer(0), up.getChannelPointer(1), listening ? deltaUp[0] : nullptr,
                listening ? deltaUp[1] : nullptr, 2 * n, controls, fullyOn, chunkFade);
    feedOversampler->processSamplesDown(block);
    if (chunkFade.start < 1.0f || chunkFade.end < 1.0f)
        for (int j = 0; j < n; ++j)
        {
            const auto f = chunkFade.at(j, n);
            // f = 0 gives the dry input and f = 1 the shaped, delayed feed.
            left[j] = inLeft[j] + (left[j] - inLeft[j]) * f;
            right[j] = inRight[j] + (right[j] - inRight[j]) * f;
        }
    if (listening)
    {
        float* deltaChannels[] = { deltaLeft, deltaRight };
        juce::dsp::AudioBlock<float> delta(deltaChannels, 2, static_cast<size_t>(n));
        // Takes the delta the core already wrote into deltaUp down to the host rate.
        deltaOversampler->processSamplesDown(delta);
    }
}

// The core over m samples at the processing rate; delta buffers may be null when nobody listens.
// What was removed reaches the feed scaled by feedFade and the delta scaled by deltaFade.
void ShapingProcessor::shapeAtRate(float* left, float* right, float* deltaLeft, float* deltaRight, int m,
                                   const ShapingControls& controls, Ramp feedFade, Ramp deltaFade) noexcept
{
    // When both ramps stay at 1, the per-sample ramp lookup is skipped.
    const auto feedFading = feedFade.start < 1.0f || feedFade.end < 1.0f;
    const auto deltaFading = deltaFade.start < 1.0f || deltaFade.end < 1.0f;
    float shapedLeft[maxShapingSamples], shapedRight[maxShapingSamples];
    // The core works on a copy, so what was removed is the original minus the shaped signal.
    std::copy(left, left + m, shapedLeft);
    std::copy(right, right + m, shapedRight);
    core.process(shapedLeft, shapedRight, m, { controls.sibilance, controls.breath, controls.transient });
    for (int j = 0; j < m; ++j)
    {
        const auto l = left[j];
        const auto r = right[j];
        const auto removedLeft = l - shapedLeft[j];
        const auto removedRight = r - shapedRight[j];
        const auto feedScale = feedFading ? feedFade.at(j, m) : 1.0f;
        const auto deltaScale = deltaFading ? deltaFade.at(j, m) : 1.0f;
        // Only part of the removal is applied while fading: a removed 0.2 at feedScale 0.5 takes
        // 0.1 off.
        left[j] = l - removedLeft * feedScale;
        right[j] = r - removedRight * feedScale;
        const auto deltaLeftSample = removedLeft * deltaScale;
        const auto deltaRightSample = removedRight * deltaScale;
        // Pushed on every sample, listening or not, so settleDelta always has a recent delta.
        deltaHistory.push(deltaLeftSample, deltaRightSample);
        if (deltaLeft != nullptr)
        {
            deltaLeft[j] = deltaLeftSample;
            deltaRight[j] = deltaRightSample;
        }
    }
}
} // namespace zq6
