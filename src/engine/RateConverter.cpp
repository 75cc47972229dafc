/*
 * Converts between the host rate and an internal rate lower by a whole factor, using one
 * Kaiser-windowed sinc prototype. decimate low-passes and keeps every factor-th input sample,
 * carrying the phase across chunks. interpolate splits the prototype into factor polyphase filters
 * and writes their interleaved outputs into a ring per side indexed by 8-bit counters; read drains
 * that ring at the host rate. prepare must run first, and clear resets histories, phase and ring
 * indices. With factor 1, decimate copies and interpolate does nothing.
 */
#include "RateConverter.h"

#include "EngineKernels.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
constexpr double kaiserBeta = 9.62046;

double besselI0(double x)
{
    // Power series of I0: term k is ((x/2)^k / k!)^2, built from the previous term. Summing stops
    // once a term falls below 1e-18 of the sum.
    double sum = 1.0, term = 1.0;
    const auto halfX = x * 0.5;
    for (int k = 1; k < 500; ++k)
    {
        term *= (halfX / k) * (halfX / k);
        sum += term;
        if (term < sum * 1e-18)
            break;
    }
    return sum;
}

int roundUpTo8(int n)
{
    // Works for n at or above 0; 81 gives 88.
    return (n + 7) & ~7;
}
} // namespace

std::vector<double> RateConverter::designPrototype(int f)
{
    const auto transition = 0.16 / f;
    const auto initialLength = static_cast<int>(std::ceil(88.05 / (transition * 14.36)));
    // half rounds an odd length up to even and halves it. taps is then made odd, with a centre
    // (taps - 1) / 2 that is a multiple of f. For f 2: transition 0.08, initialLength 77, half 39,
    // taps 81, centre 40.
    const auto half = (initialLength + (initialLength & 1)) / 2;
    const auto taps = 2 * (f + half - ((half + f - 1) % f)) - 1;

    std::vector<double> h(static_cast<size_t>(taps));
    const auto centre = (taps - 1) / 2.0;
    // The cutoff is 0.5 / f of the input rate, the Nyquist frequency of the rate divided by f.
    const auto cutoff = 0.5 / f;
    const auto i0Beta = besselI0(kaiserBeta);
    double sum = 0.0;
    for (int i = 0; i < taps; ++i)
    {
        const auto x = i - centre;
        const auto sinc = x == 0.0 ? 2.0 * cutoff : std::sin(2.0 * M_PI * x * cutoff) / (M_PI * x);
        const auto ratio = x / centre;
        // max keeps the square root's argument non-negative when rounding pushes ratio just past 1
        // at the ends.
        const auto window = besselI0(kaiserBeta * std::sqrt(std::max(0.0, 1.0 - ratio * ratio))) / i0Beta;
        h[static_cast<size_t>(i)] = sinc * window;
        sum += h[static_cast<size_t>(i)];
    }
    // The taps are normalised to sum to 1, so a constant input passes at unchanged level.
    for (auto& tap : h)
        tap /= sum;
    return h;
}

void RateConverter::prepare(int decimationFactor)
{
    // Factors below 1 are treated as 1.
    factor = std::max(1, decimationFactor);
    if (factor == 1)
    {
        numTaps = 1;
        decimatorTaps.clear();
        phaseTaps.clear();
        for (auto& side : sides)
        {
            side.decimatorHistory.clear();
            side.interpolatorHistory.clear();
        }
        clear();
        return;
    }

    const auto h = designPrototype(factor);
    numTaps = static_cast<int>(h.size());

    decimatorLength = roundUpTo8(numTaps);
    decimatorTaps.assign(static_cast<size_t>(decimatorLength), 0.0f);
    // Zeros pad the front up to a multiple of 8, and the taps are reversed so the last tap meets
    // the newest sample. For 81 taps the length is 88, with 7 zeros.
    const auto padding = decimatorLength - numTaps;
    for (int i = 0; i < numTaps; ++i)
        decimatorTaps[static_cast<size_t>(padding + i)] = static_cast<float>(h[static_cast<size_t>(numTaps - 1 - i)]);

    // Phase p holds h[p + k f]; reversed so that the newest sample meets k = 0.
    phaseLength = roundUpTo8((numTaps + factor - 1) / factor);
    // For f 2 and 81 taps, phaseLength is 41 rounded up to 48. Phase 0 gets 41 taps and phase 1
    // gets 40, zero-padded at the front.
    phaseTaps.assign(static_cast<size_t>(phaseLength * factor), 0.0f);
    for (int p = 0; p < factor; ++p)
        for (int k = 0; p + k * factor < numTaps; ++k)
            phaseTaps[static_cast<size_t>(p * phaseLength + phaseLength - 1 - k)] =
                static_cast<float>(h[static_cast<size_t>(p + k * factor)] * factor);

    for (auto& side : sides)
    {
        // Room for one history plus a chunk of at most maxChunkSamples new samples.
        side.decimatorHistory.assign(static_cast<size_t>(decimatorLength + maxChunkSamples), 0.0f);
        side.interpolatorHistory.assign(static_cast<size_t>(phaseLength + maxChunkSamples), 0.0f);
    }
    firScratch.assign(static_cast<size_t>(decimatorLength + maxChunkSamples + factor), 0.0f);
    clear();
}

void RateConverter::clear() noexcept
{
    for (auto& side : sides)
    {
        std::fill(side.decimatorHistory.begin(), side.decimatorHistory.end(), 0.0f);
        std::fill(side.interpolatorHistory.begin(), side.interpolatorHistory.end(), 0.0f);
        std::fill(std::begin(side.ring), std::end(side.ring), 0.0f);
    }
    phase = 0;
    writeIndex = 0;
    // The reader trails the writer by factor - 1 samples: a chunk whose length is not a multiple
    // of the factor never reads a sample that has not been produced yet.
    readIndex = static_cast<std::uint8_t>(256 - (factor - 1));
}

int RateConverter::decimate(const float* left, const float* right, int n, float* outLeft, float* outRight) noexcept
{
    if (factor == 1)
    {
        std::copy(left, left + n, outLeft);
        std::copy(right, right + n, outRight);
        return n;
    }

    // Sample j of the chunk gives an output when the phase counter reaches factor - 1 there.
    const auto firstOutput = (factor - 1 - phase % factor + factor) % factor;
    // With factor 2 and phase 1, firstOutput is 0. Then n 5 gives 3 outputs, at samples 0, 2 and
    // 4, and phase becomes 0.
    const auto count = firstOutput < n ? (n - 1 - firstOutput) / factor + 1 : 0;
    const auto& kernels = KernelBuilds<EngineKernels>::active();
    const float* inputs[2] = { left, right };
    float* outputs[2] = { outLeft, outRight };
    for (int s = 0; s < 2; ++s)
    {
        auto& history = sides[s].decimatorHistory;
        std::copy(inputs[s], inputs[s] + n, history.begin() + decimatorLength);
        // The output for sample j takes the decimatorLength samples ending at history index
        // decimatorLength + j. So the first window starts at firstOutput + 1, and each later one
        // starts factor further on.
        if (count > 0)
            kernels.firOutputs({ decimatorTaps.data(), decimatorLength, history.data() + firstOutput + 1, factor, count,
                                 outputs[s], firScratch.data() });
        // The last decimatorLength samples move to the front as the next call's history.
        std::copy(history.begin() + n, history.begin() + n + decimatorLength, history.begin());
    }
    phase = (phase + n) % factor;
    return count;
}

void RateConverter::interpolate(const float* left, const float* right, int m) noexcept
{
    if (factor == 1)
        return;
    const auto& kernels = KernelBuilds<EngineKernels>::active();
    const float* inputs[2] = { left, right };
    for (int s = 0; s < 2; ++s)
    {
        auto& side = sides[s];
        auto& history = side.interpolatorHistory;
        std::copy(inputs[s], inputs[s] + m, history.begin() + phaseLength);
        for (int p = 0; p < factor; ++p)
        {
            float phaseOutputs[maxChunkSamples];
            // With step 1, every internal sample yields one output per phase, its window ending at
            // that sample.
            kernels.firOutputs({ phaseTaps.data() + p * phaseLength, phaseLength, history.data() + 1, 1, m, phaseOutputs, nullptr });
            // Phase p's output k becomes host sample k * factor + p, so each phase writes every
            // factor-th slot. With factor 2 and m 3, phase 0 fills w, w+2 and w+4, then phase 1
            // fills w+1, w+3 and w+5.
            std::uint8_t w = static_cast<std::uint8_t>(writeIndex + p);
            for (int k = 0; k < m; ++k, w = static_cast<std::uint8_t>(w + factor))
                side.ring[w] = phaseOutputs[k];
        }
        std::copy(history.begin() + m, history.begin() + m + phaseLength, history.begin());
    }
    // uint8 arithmetic wraps the index at 256.
    writeIndex = static_cast<std::uint8_t>(writeIndex + m * factor);
}

void RateConverter::read(float* left, float* right, int n) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        left[j] = sides[0].ring[readIndex];
        right[j] = sides[1].ring[readIndex];
        // The index wraps at 256 and trails writeIndex by the lag set in clear.
        ++readIndex;
    }
}
} // namespace zq6
