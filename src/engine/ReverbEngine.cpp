/*
 * Runs a stereo reverb over host blocks, processing each block in place. Each block is scrubbed of
 * non-finite samples, metered, and cut into chunks of at most maxChunkSamples. Each chunk is a mix
 * of a latency-aligned dry copy and a wet chain. That chain runs Shaping at the host rate,
 * decimates, then runs pre-delay, early reflections, late tail, tone and EQ at the internal rate,
 * interpolates back, and ends in Unmask. prepare must run first: it sizes the delays and silence
 * thresholds from the rate and clears everything. Silence counters let the chain sleep, cleared
 * and giving zeros, until input returns; bypass clears it once, and leaving bypass fades its feed
 * back in.
 */
#include "ReverbEngine.h"

#include "CharacterVoicing.h"
#include "ErTapTable.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
// Cap for the silence counters, so adding chunk lengths forever never overflows an int.
constexpr int saturation = 1 << 30;
// Peak at or below which a chunk counts as silent, for the input and for the wet alike.
constexpr float silenceLevel = 1.0e-6f;
// The size factor 2^((size - 0.5) * 2) at the top of the size range.
constexpr double largestSizeFactor = 2.0;
// At 48 kHz the feed fade-in lasts ceil(48000 * 0.005) = 240 samples.
constexpr double resumeFadeSeconds = 0.005;
// A delta part weighed less than this is inaudible, so its source may stop.
constexpr float deltaPartHeard = 1.0e-4f;

// How long after the last input sample the wet chain can still start to sound: the longest
// pre-delay, attack and tail offset, the latest early reflection at the largest size, and the
// early reflections' size crossfade.
double latestWetOnsetSeconds() noexcept
{
    // The sum is in milliseconds, so it is scaled to seconds; prepare turns it into the
    // input-silence threshold, so sleep never cuts a wet onset still due from the last input.
    return (PreDelayLine::maximumMs + AttackSpreader::maximumMs + TailOffsetLine::maximumMs
            + largestSizeFactor * erLongestDelayMs() + EarlyReflections::sizeFadeMs)
           * 0.001;
}

int saturatingAdd(int counter, int n) noexcept
{
    // Sticks at the cap rather than wrapping; with counter = 2^30 - 100 and n = 512 the result is
    // 2^30.
    return counter >= saturation - n ? saturation : counter + n;
}

// Four running peaks side by side, so the loop runs in vectors; the largest of them is the peak.
float absPeak(const float* samples, int n) noexcept
{
    // An empty input leaves every lane at zero, so the peak is 0.
    float peaks[4] = {};
    int j = 0;
    for (; j + 4 <= n; j += 4)
        for (int lane = 0; lane < 4; ++lane)
            peaks[lane] = std::max(peaks[lane], std::abs(samples[j + lane]));
    // Samples past the last full group of four go to lane 0; with n = 10, samples 8 and 9 do.
    for (; j < n; ++j)
        peaks[0] = std::max(peaks[0], std::abs(samples[j]));
    return std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3]));
}

} // namespace

void ReverbEngine::prepare(double rate)
{
    // A repeat call at the same rate keeps all state, with no clear.
    if (prepared && rate == hostRate)
        return;

    hostRate = rate;
    latency = latencyForRate(rate);
    const auto factor = decimationForRate(rate);
    // With a decimation factor of 2, a 96 kHz host runs the network at 48 kHz.
    internalRate = rate / factor;

    converter.prepare(factor);
    shaping.prepare(hostRate);
    preDelay.prepare(internalRate);
    earlyReflections.prepare(internalRate);
    lateTail.prepare(internalRate);
    tailLoudness.prepare(hostRate);
    unmask.prepare(hostRate);
    wetTone.prepare(internalRate);
    wetEq.prepare(internalRate);

    // Dry and pre-Unmask wet are both delayed by the full latency, so everything mixed later lines
    // up with the reported latency.
    dryDelay.prepare(latency);
    preUnmaskDelay.prepare(latency);
    // Shaping's delta already carries Shaping's own latency, so only the remainder is added; a
    // remainder below one sample gives no delay.
    const auto shapingDelta = latency - shaping.getLatencySamples();
    shapingDeltaDelay.prepare(shapingDelta < 1 ? 0 : shapingDelta);

    inputSilenceThreshold = static_cast<int>(std::ceil(hostRate * latestWetOnsetSeconds()));
    // With a latency of 1024, the wet must stay silent for 1024 + 256 + 32 = 1312 samples.
    wetSilenceThreshold = latency + latency / 4 + 32;
    resumeFadeLength = static_cast<int>(std::ceil(hostRate * resumeFadeSeconds));

    smoothers.prepare(hostRate);
    // Clearing after the lengths are set leaves resumeFadePosition at the new fade length, so no
    // fade is pending; prepared is set only once all is built.
    clear();
    prepared = true;
}

void ReverbEngine::clear() noexcept
{
    // Unlike clearWetChain, this also clears the dry delay and every smoother.
    clearWetChain();
    dryDelay.clear();
    smoothers.clear();
    // Marks the engine as already cleared, so a bypass that follows does not clear it again.
    resetDoneWhileInactive = true;
    resumingFromBypass = false;
    resumeFadePosition = resumeFadeLength;
    sleeping = false;
}

void ReverbEngine::clearWetChain() noexcept
{
    shaping.clear();
    converter.clear();
    preDelay.clear();
    earlyReflections.clear();
    lateTail.clear();
    tailLoudness.clear();
    unmask.clear();
    preUnmaskDelay.clear();
    shapingDeltaDelay.clear();
    wetTone.clear();
    wetEq.clear();
    // Both silence counts restart, so sleep must be earned again from scratch.
    inputSilent = 0;
    wetSilent = 0;
    sleeping = false;
    // Only the smoothers flagged to clear with the chain are reset.
    smoothers.clearWetChain();
}

void ReverbEngine::processHostBlock(juce::AudioBuffer<float>& buffer, int numChannels, bool bypassed,
                                    const BlockParams& params) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    // Every channel of the buffer is scrubbed, including channels beyond numChannels, before
    // anything reads it.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getWritePointer(c);
        for (int j = 0; j < numSamples; ++j)
            if (!std::isfinite(data[j]))
                data[j] = 0.0f;
    }

    const auto channels = std::min(numChannels, buffer.getNumChannels());
    if (channels <= 0 || numSamples <= 0)
        return;

    // The learn capture and the input meters see the scrubbed input.
    learnCapture.write(buffer.getArrayOfReadPointers(), channels, numSamples);
    publishPeaks(buffer, channels, MeterPeaks::inputLeft);
    // The EQ controls are made once here and reused by every chunk of the block.
    eqControls = wetEqControlsFor(params);

    for (int start = 0; start < numSamples; start += maxChunkSamples)
    {
        const auto n = std::min(maxChunkSamples, numSamples - start);
        auto* left = buffer.getWritePointer(0, start);
        // Mono runs as stereo with a copy of the left, then folds back as the average; outputs 0.4
        // and 0.2 give 0.3.
        if (channels == 1)
        {
            float right[maxChunkSamples];
            std::copy(left, left + n, right);
            processChunk(left, right, n, params, bypassed);
            for (int j = 0; j < n; ++j)
                left[j] = (left[j] + right[j]) * 0.5f;
        }
        else
        {
            // Only channels 0 and 1 are processed; any further channels pass through after the
            // scrub.
            processChunk(left, buffer.getWritePointer(1, start), n, params, bypassed);
        }
    }

    publishPeaks(buffer, channels, MeterPeaks::outputLeft);
}

void ReverbEngine::publishPeaks(const juce::AudioBuffer<float>& buffer, int numChannels, int firstIndex) noexcept
{
    for (int i = 0; i < 2; ++i)
    {
        // With one channel, both meter slots get channel 0's peak.
        const auto channel = std::min(i, numChannels - 1);
        meterPeaks.raise(firstIndex + i, absPeak(buffer.getReadPointer(channel), buffer.getNumSamples()));
    }
}

// The host block was made finite before it was cut into chunks.
void ReverbEngine::processChunk(float* left, float* right, int n, const BlockParams& params, bool bypassed) noexcept
{
    const auto active = !bypassed;
    // The ramps advance even while bypassed, so mix and delta fade out before the dry-only path
    // takes over.
    const auto ramps = advanceMix(mixTargetsFor(params, active, deltaParts), smoothers, n);

    float dryLeft[maxChunkSamples], dryRight[maxChunkSamples];
    std::copy(left, left + n, dryLeft);
    std::copy(right, right + n, dryRight);
    // The dry copy is delayed on every path, so bypass keeps the same latency as processing.
    dryDelay.process(dryLeft, dryRight, n);

    // Dry-only starts once bypassed and both the mix and delta ramps end at or below 1e-4; until
    // then the wet chain keeps running so it can fade out.
    if (!active && ramps.mix.end <= 1.0e-4f && ramps.delta.end <= 1.0e-4f)
    {
        passDry(left, right, dryLeft, dryRight, n, ramps.output);
        return;
    }
    // This chunk ran the chain, so the next bypass must clear it again.
    resetDoneWhileInactive = false;
    // The first processed chunk after dry-only starts the feed's fade-in from silence.
    if (resumingFromBypass)
    {
        resumingFromBypass = false;
        resumeFadePosition = 0;
    }

    // Shaping's delta is requested only while both the overall delta and its Shaping part weigh
    // above deltaPartHeard.
    shapingDeltaHeard = ramps.delta.end > deltaPartHeard && ramps.shapingDelta.end > deltaPartHeard;
    // Input is checked before rendering, so a loud chunk wakes a sleeping chain at once.
    trackInputSilence(left, right, n);
    WetBuffers wet;
    const auto wetPeak = renderWet(left, right, n, params, wet);
    checkWet(wet, wetPeak, n);
    // Decided after this chunk's counts are in; the wet for this chunk has already been rendered.
    sleepWhenSilent();
    mixOut(left, right, dryLeft, dryRight, wet, ramps, n);
}

// Inactive and faded out: the engine is cleared once and the aligned dry signal passes.
void ReverbEngine::passDry(float* left, float* right, const float* dryLeft, const float* dryRight, int n,
                           Ramp output) noexcept
{
    // Clears only once per stretch of dry-only chunks.
    if (!resetDoneWhileInactive)
    {
        clearWetChain();
        resetDoneWhileInactive = true;
    }
    // Any later active chunk then starts with a fade-in.
    resumingFromBypass = true;
    for (int j = 0; j < n; ++j)
    {
        const auto g = output.at(j, n);
        left[j] = dryLeft[j] * g;
        right[j] = dryRight[j] * g;
    }
}

void ReverbEngine::trackInputSilence(const float* left, const float* right, int n) noexcept
{
    if (std::max(absPeak(left, n), absPeak(right, n)) > silenceLevel)
    {
        sleeping = false;
        inputSilent = 0;
    }
    else
    {
        inputSilent = saturatingAdd(inputSilent, n);
    }
}

// Runs the wet chain on the input clamped to +-32, or gives silence while asleep; returns the peak
// of the wet before Unmask.
float ReverbEngine::renderWet(const float* left, const float* right, int n, const BlockParams& params,
                              WetBuffers& wet) noexcept
{
    if (sleeping)
    {
        // Zeroes all six arrays at their full maxChunkSamples length by treating WetBuffers as one
        // float run.
        std::fill_n(&wet.wetLeft[0], sizeof(WetBuffers) / sizeof(float), 0.0f);
        return 0.0f;
    }
    float inLeft[maxChunkSamples], inRight[maxChunkSamples];
    for (int j = 0; j < n; ++j)
    {
        inLeft[j] = std::clamp(left[j], -32.0f, 32.0f);
        inRight[j] = std::clamp(right[j], -32.0f, 32.0f);
    }
    // The fade runs only while its position is below its length.
    if (resumeFadePosition < resumeFadeLength)
        fadeInFeed(inLeft, inRight, n);
    float wetPeak = 0.0f;
    runWetChain(inLeft, inRight, n, params, wet, wetPeak);
    return wetPeak;
}

// A smoothstep from silence, so the feed starts without a step in level or slope.
void ReverbEngine::fadeInFeed(float* left, float* right, int n) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        // The position is pre-incremented, so the first faded sample gets t = 1/L, not 0. With L =
        // 240 its gain is about 5.2e-5, and t = 0.5 gives 0.5. Past L, t stays at 1, and the
        // position may run beyond L within the chunk.
        const auto t = std::min(1.0f, static_cast<float>(++resumeFadePosition) / static_cast<float>(resumeFadeLength));
        const auto g = t * t * (3.0f - 2.0f * t);
        left[j] *= g;
        right[j] *= g;
    }
}

// A non-finite wet chunk is silenced and clears the engine; a quiet one counts toward sleep.
void ReverbEngine::checkWet(WetBuffers& wet, float wetPeak, int n) noexcept
{
    float sum = 0.0f;
    // A NaN or infinity in any of the six buffers makes the sum non-finite, so one check covers
    // all of them.
    for (int j = 0; j < n; ++j)
        sum += wet.wetLeft[j] + wet.wetRight[j] + wet.preLeft[j] + wet.preRight[j] + wet.shapeLeft[j] + wet.shapeRight[j];
    if (!std::isfinite(sum) || !std::isfinite(wetPeak))
    {
        std::fill_n(&wet.wetLeft[0], sizeof(WetBuffers) / sizeof(float), 0.0f);
        clearWetChain();
        // The count of these resets is what getResetCount reports.
        resetCount.fetch_add(1, std::memory_order_relaxed);
        // A silenced chunk also counts toward wet silence.
        wetSilent = saturatingAdd(wetSilent, n);
    }
    else
    {
        // The peak tested is that of the wet before Unmask.
        wetSilent = wetPeak <= silenceLevel ? saturatingAdd(wetSilent, n) : 0;
    }
}

void ReverbEngine::sleepWhenSilent() noexcept
{
    // Once asleep the chain is already clear: the counters keep growing but clear nothing again.
    if (sleepEnabled && !sleeping && inputSilent >= inputSilenceThreshold && wetSilent >= wetSilenceThreshold)
    {
        // Sleep needs both counts past their thresholds, and sleepEnabled.
        clearWetChain();
        sleeping = true;
    }
}

void ReverbEngine::mixOut(float* left, float* right, const float* dryLeft, const float* dryRight, const WetBuffers& wet,
                          const MixRamps& ramps, int n) noexcept
{
    // m weighs wet against dry, the wet ramp scales the wet, and g scales the output. With m =
    // 0.25 and a wet ramp of 1, the result is g * (0.75 * dry + 0.25 * wet).
    if (ramps.delta.start <= 0.0f && ramps.delta.end <= 0.0f)
    {
        // No delta anywhere in the chunk: a branch-free loop the compiler runs in vectors.
        for (int j = 0; j < n; ++j)
        {
            const auto m = ramps.mix.at(j, n);
            const auto w = ramps.wet.at(j, n) * m;
            const auto g = ramps.output.at(j, n);
            left[j] = g * ((1.0f - m) * dryLeft[j] + w * wet.wetLeft[j]);
            right[j] = g * ((1.0f - m) * dryRight[j] + w * wet.wetRight[j]);
        }
        return;
    }
    for (int j = 0; j < n; ++j)
    {
        const auto m = ramps.mix.at(j, n);
        const auto d = ramps.delta.at(j, n);
        const auto w = ramps.wet.at(j, n) * m;
        const auto g = ramps.output.at(j, n);
        auto l = (1.0f - m) * dryLeft[j] + w * wet.wetLeft[j];
        auto r = (1.0f - m) * dryRight[j] + w * wet.wetRight[j];
        // d crossfades from the normal mix to the delta signal; at d = 1 only the delta is heard.
        if (d > 0.0f)
        {
            const auto s = ramps.shapingDelta.at(j, n);
            const auto u = ramps.unmaskDelta.at(j, n);
            // The delta is Shaping's delta weighted by s, plus what Unmask removed (P - W)
            // weighted by u; each part is skipped when its weight is 0.
            const auto deltaLeft = (s > 0.0f ? s * wet.shapeLeft[j] : 0.0f)
                                   + (u > 0.0f ? u * (wet.preLeft[j] - wet.wetLeft[j]) : 0.0f);
            const auto deltaRight = (s > 0.0f ? s * wet.shapeRight[j] : 0.0f)
                                    + (u > 0.0f ? u * (wet.preRight[j] - wet.wetRight[j]) : 0.0f);
            l = l * (1.0f - d) + d * deltaLeft;
            r = r * (1.0f - d) + d * deltaRight;
        }
        left[j] = g * l;
        right[j] = g * r;
    }
}

TailControls ReverbEngine::tailControls(const BlockParams& params, const NetworkControls& controls, int n) noexcept
{
    const auto& voicing = voicingFor(controls.character);
    TailControls tail;
    // The tail size is the chunk's size factor times the character's size multiplier.
    tail.size = static_cast<double>(controls.sizeFactor) * voicing.sizeMult;
    const auto loudness = tailLoudness.process(loudnessControlsFor(params, controls), lateTail, n);
    tail.loudnessGain[0] = loudness[0];
    tail.loudnessGain[1] = loudness[1];
    // The decays, LFO rate, depth and diffusion take each ramp's end value, so they hold still
    // across the chunk.
    tail.lowDecay = controls.ramp<Control::lowDecay>().end;
    tail.midDecay = controls.ramp<Control::midDecay>().end;
    tail.highDecay = controls.ramp<Control::highDecay>().end;
    tail.lfoRateHz = controls.ramp<Control::lfoRate>().end;
    tail.modulationDepth = controls.smoothed<Param::motion>().end * controls.ramp<Control::motionMult>().end;
    tail.diffusion = controls.smoothed<Param::diffusion>().end * controls.ramp<Control::diffusionMult>().end;
    tail.tailOffsetMs = voicing.tailOffsetMs;
    tail.attackMs = params[Param::attack];
    return tail;
}

void ReverbEngine::runWetChain(const float* inLeft, const float* inRight, int n, const BlockParams& params,
                               WetBuffers& out, float& wetPeak) noexcept
{
    // The network controls advance in place for this chunk before anything reads them.
    advanceNetworkControls(params, smoothers, n, network);
    const auto& controls = network;
    const auto tail = tailControls(params, controls, n);

    float feedLeft[maxChunkSamples], feedRight[maxChunkSamples];
    // Shaping works in place on the feed, and inLeft/inRight must stay untouched as Unmask's side
    // input.
    std::copy(inLeft, inLeft + n, feedLeft);
    std::copy(inRight, inRight + n, feedRight);
    auto feedIo = inPlace(feedLeft, feedRight, n);
    // Shaping writes its delta into S, which is then delayed by only the latency Shaping does not
    // add itself.
    feedIo.extra = { out.shapeLeft, out.shapeRight };
    shaping.process(feedIo, shapingControlsFor(params, controls, shapingDeltaHeard));
    shapingDeltaDelay.process(out.shapeLeft, out.shapeRight, n);

    float downLeft[maxChunkSamples], downRight[maxChunkSamples];
    // The decimator returns m, the number of internal-rate samples every network stage gets for
    // this chunk.
    const auto m = converter.decimate(feedLeft, feedRight, n, downLeft, downRight);

    const auto preDelayMs = static_cast<double>(controls.ramp<Control::preDelayGlide>().end);
    // The converter's own delay is taken off the pre-delay, clamped at 0. At 48 kHz internal, 10
    // ms is 480 samples minus that delay.
    const auto delaySamples = std::max(0.0, preDelayMs * 0.001 * internalRate - converter.latencyInternalSamples());
    float preLeft[maxChunkSamples], preRight[maxChunkSamples];
    preDelay.process({ { downLeft, downRight }, { preLeft, preRight }, m }, { delaySamples });

    float erLeft[maxChunkSamples], erRight[maxChunkSamples], tailLeft[maxChunkSamples], tailRight[maxChunkSamples];
    // The early reflections and the late tail both read the same pre-delayed signal.
    earlyReflections.process({ { preLeft, preRight }, { erLeft, erRight }, m },
                             { controls.character, controls.sizeFactor, controls.ramp<Control::erThreshold>().end,
                               controls.ramp<Control::erLowPass>().end });
    lateTail.process({ { preLeft, preRight }, { tailLeft, tailRight }, m }, tail);

    float toneLeft[maxChunkSamples], toneRight[maxChunkSamples];
    wetTone.process({ { erLeft, erRight }, { toneLeft, toneRight }, m, { tailLeft, tailRight } },
                    toneControlsFor(controls));
    wetEq.process(inPlace(toneLeft, toneRight, m), eqControls);

    // At factor 1 there is no interpolation, and the tone output is copied straight into P.
    if (converter.getFactor() > 1)
    {
        converter.interpolate(toneLeft, toneRight, m);
        converter.read(out.preLeft, out.preRight, n);
    }
    else
    {
        std::copy(toneLeft, toneLeft + n, out.preLeft);
        std::copy(toneRight, toneRight + n, out.preRight);
    }

    unmask.process({ { out.preLeft, out.preRight }, { out.wetLeft, out.wetRight }, n, { inLeft, inRight } },
                   { controls.smoothed<Param::cleanUnmask>(), std::clamp(params.choiceIndex(Param::unmaskSpeed), 0, 2) });
    // The wet peak is taken on P before its alignment delay.
    wetPeak = std::max(absPeak(out.preLeft, n), absPeak(out.preRight, n));
    // P is then delayed so that it lines up with Unmask's output W for the delta P - W.
    preUnmaskDelay.process(out.preLeft, out.preRight, n);
}
} // namespace zq6
