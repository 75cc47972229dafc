// Built with -mavx2 -mfma (see CMakeLists.txt); runs only where CpuDispatch found both.
#include "EngineKernelBodies.h"

#include <immintrin.h>

namespace zq6
{
namespace
{
// Trait set for this build's instantiation of the shared kernel templates: Lanes sets the vector
// width, and keepsTapOrder lets summed taps be regrouped.
struct Avx2Fma
{
    // Eight floats: one AVX register.
    using Lanes = float __attribute__((vector_size(32)));
    // FMA already rounds differently, so sums may be split for speed.
    static constexpr bool keepsTapOrder = false;
};
} // namespace

// Eight samples of a line at a time: positions in double as in readLine, the four neighbours of
// each by gather.
template <>
int kernels::readLineWide<Avx2Fma>(const TailChunk& c, int i, float (*y)[tailLineCount], float* sumLeft,
                                   float* sumRight) noexcept
{
    // Line i's ring: lines lie lineStride floats apart, and every index into data is masked with
    // c.mask.
    const float* data = c.lines + i * c.lineStride;
    const auto delay = _mm256_set1_pd(c.delays[i]);
    const auto leftSign = _mm256_set1_ps(tailLeftOutputSign[static_cast<size_t>(i)]);
    const auto rightSign = _mm256_set1_ps(tailRightOutputSign[static_cast<size_t>(i)]);
    const auto mask = _mm256_set1_epi32(c.mask);
    // Lane numbers 0..7. Multiplied by tailLineCount they give the gather step through c.offsets,
    // which holds one row of tailLineCount offsets per sample, so lane j fetches line i's offset
    // for sample k + j.
    const auto offsetStride = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const auto sampleStep = _mm256_mullo_epi32(offsetStride, _mm256_set1_epi32(tailLineCount));
    const auto one = _mm256_set1_epi32(1);

    int k = 0;
    for (; k + 8 <= c.m; k += 8)
    {
        // Write position of each of the eight samples, wrapped by the mask.
        const auto index = _mm256_and_si256(_mm256_add_epi32(_mm256_set1_epi32(c.writeIndex + k), offsetStride), mask);
        const auto offsets = _mm256_i32gather_ps(c.offsets + k * tailLineCount + i, sampleStep, 4);
        // Read position is the write position minus (delay + modulation offset). It is kept in
        // double, where float would lose the fraction at large indices. It may come out negative,
        // which the masks below wrap.
        const auto positionLow = _mm256_sub_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(index)),
                                               _mm256_add_pd(delay, _mm256_cvtps_pd(_mm256_castps256_ps128(offsets))));
        const auto positionHigh = _mm256_sub_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(index, 1)),
                                                _mm256_add_pd(delay, _mm256_cvtps_pd(_mm256_extractf128_ps(offsets, 1))));
        // Floor rather than truncation, so a position of -2.25 gives base -3 and f 0.75, not
        // -0.25.
        const auto wholeLow = _mm256_floor_pd(positionLow);
        const auto wholeHigh = _mm256_floor_pd(positionHigh);
        const auto f = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_sub_pd(positionHigh, wholeHigh)),
                                       _mm256_cvtpd_ps(_mm256_sub_pd(positionLow, wholeLow)));
        // The floored values are whole, so truncating them to int32 is exact. Lanes 0..3 and 4..7
        // are joined back in lane order.
        const auto base = _mm256_set_m128i(_mm256_cvttpd_epi32(wholeHigh), _mm256_cvttpd_epi32(wholeLow));

        __m256 yMinus1, y0, y1, y2;
        // Within eight samples a line's read moves by about eight, so its neighbours usually lie in
        // sixteen ring samples from the first read's: two loads and permutes instead of gathers.
        const auto windowStart = (_mm256_cvtsi256_si32(base) - 1) & c.mask;
        // relative is each lane's base measured from lane 0's. The fast path needs every relative
        // in 0..12 so that the four taps, window slots relative to relative + 3, fall in the
        // sixteen loaded slots; relative 12 uses slots 12..15.
        const auto relative = _mm256_sub_epi32(base, _mm256_set1_epi32(_mm256_cvtsi256_si32(base)));
        const auto outside = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), relative),
                                             _mm256_cmpgt_epi32(relative, _mm256_set1_epi32(12)));
        // The window must also end inside the ring, since the two loads do not wrap: with mask
        // 1023, windowStart may be at most 1008.
        if (windowStart + 16 <= c.mask + 1 && _mm256_testz_si256(outside, outside))
        {
            const auto low = _mm256_loadu_ps(data + windowStart);
            const auto high = _mm256_loadu_ps(data + windowStart + 8);
            const auto seven = _mm256_set1_epi32(7);
            // permutevar8x32 uses only the low three bits of each slot number, so both halves are
            // permuted and slots above 7 take the high half's value.
            const auto tap = [&](__m256i element) {
                return _mm256_blendv_ps(_mm256_permutevar8x32_ps(low, element), _mm256_permutevar8x32_ps(high, element),
                                        _mm256_castsi256_ps(_mm256_cmpgt_epi32(element, seven)));
            };
            yMinus1 = tap(relative);
            y0 = tap(_mm256_add_epi32(relative, one));
            y1 = tap(_mm256_add_epi32(relative, _mm256_add_epi32(one, one)));
            y2 = tap(_mm256_add_epi32(relative, _mm256_set1_epi32(3)));
        }
        else
        {
            // Slow path: each tap is gathered on its own with its index masked, which handles wrap
            // and any spread of the bases.
            y0 = _mm256_i32gather_ps(data, _mm256_and_si256(base, mask), 4);
            yMinus1 = _mm256_i32gather_ps(data, _mm256_and_si256(_mm256_sub_epi32(base, one), mask), 4);
            y1 = _mm256_i32gather_ps(data, _mm256_and_si256(_mm256_add_epi32(base, one), mask), 4);
            y2 = _mm256_i32gather_ps(data, _mm256_and_si256(_mm256_add_epi32(base, _mm256_add_epi32(one, one)), mask), 4);
        }
        // f is the fraction past y0, with taps at base - 1 through base + 2.
        const auto value = cubicHermite(yMinus1, y0, y1, y2, f);

        // Lanes are stored out and written one by one, because y holds one row of tailLineCount
        // floats per sample and line i is one column.
        alignas(32) float values[8];
        _mm256_store_ps(values, value);
        for (int j = 0; j < 8; ++j)
            y[k + j][i] = values[j];
        // Line i's output is added to each side with its sign, in one fused multiply-add per
        // sample.
        _mm256_storeu_ps(sumLeft + k, _mm256_fmadd_ps(leftSign, value, _mm256_loadu_ps(sumLeft + k)));
        _mm256_storeu_ps(sumRight + k, _mm256_fmadd_ps(rightSign, value, _mm256_loadu_ps(sumRight + k)));
    }
    // k counts the samples done, a multiple of eight; samples from k to c.m are left untouched
    // here.
    return k;
}

// This build's kernel table, filled from the shared templates with Avx2Fma.
template <>
const EngineKernels KernelBuilds<EngineKernels>::avx2Fma = kernels::table<Avx2Fma>();
} // namespace zq6
