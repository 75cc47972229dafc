/*
 * Supplies the portable SSE build of the Unmask kernel table. unmaskkernels::table instantiates
 * the shared kernel bodies with Baseline, whose four-float lane type and helpers do the layout
 * work. The helpers regroup interleaved pairs into four-lane blocks and back, scatter lane columns
 * to target offsets, and exponentiate in place while reusing repeated values.
 */
#include "UnmaskKernelBodies.h"

#include <xmmintrin.h>

namespace zq6
{
namespace
{
struct Baseline
{
    // Four floats: one SSE register, part of every x86-64 CPU.
    using Lanes = float __attribute__((vector_size(16)));

    // Two blocks of four pairs.
    template <int length>
    static void loadQuarters(const float* x, Lanes (&q)[4]) noexcept
    {
        static_assert(length == 2);
        // Reads 16 floats. Half 0 gives q[0] = x0 x1 x8 x9 and q[1] = x2 x3 x10 x11, and half 1
        // does the same from x4 and x12. Each block therefore holds two pairs from the first eight
        // floats and the matching two pairs from the second eight.
        for (int half = 0; half < 2; ++half)
        {
            const auto a = _mm_loadu_ps(x + 4 * half), b = _mm_loadu_ps(x + 8 + 4 * half);
            q[2 * half] = _mm_movelh_ps(a, b);
            q[2 * half + 1] = _mm_movehl_ps(b, a);
        }
    }

    template <int length>
    static void storeQuarters(float* x, const Lanes (&q)[4]) noexcept
    {
        static_assert(length == 2);
        // This is the exact inverse of loadQuarters: movelh rebuilds x0..x3 from the low pairs of
        // q[0] and q[1], and movehl rebuilds x8..x11 from their high pairs.
        for (int half = 0; half < 2; ++half)
        {
            _mm_storeu_ps(x + 4 * half, _mm_movelh_ps(q[2 * half], q[2 * half + 1]));
            _mm_storeu_ps(x + 8 + 4 * half, _mm_movehl_ps(q[2 * half + 1], q[2 * half]));
        }
    }

    static void scatter(float* out, const int* targets, const Lanes (&v)[4]) noexcept
    {
        __m128 a = v[0], b = v[1], c = v[2], d = v[3];
        // After the transpose, a holds lane 0 of v[0]..v[3], b holds lane 1, and so on. Each
        // target therefore receives one lane column as four consecutive floats.
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_ps(out + targets[0], a);
        _mm_storeu_ps(out + targets[1], b);
        _mm_storeu_ps(out + targets[2], c);
        _mm_storeu_ps(out + targets[3], d);
    }

    static void scatter(float* out, const int* targets, const Lanes (&v)[2]) noexcept
    {
        // low is v0[0] v1[0] v0[1] v1[1], so targets[0] gets lane 0 of both vectors and targets[1]
        // gets lane 1. high does the same for lanes 2 and 3.
        const auto low = _mm_unpacklo_ps(v[0], v[1]), high = _mm_unpackhi_ps(v[0], v[1]);
        _mm_storel_pi(reinterpret_cast<__m64*>(out + targets[0]), low);
        _mm_storeh_pi(reinterpret_cast<__m64*>(out + targets[1]), low);
        _mm_storel_pi(reinterpret_cast<__m64*>(out + targets[2]), high);
        _mm_storeh_pi(reinterpret_cast<__m64*>(out + targets[3]), high);
    }

    // Neighbouring bins often share their reduction (all of them while nothing is reduced), and
    // then their gain.
    static void exponentials(float* x, int n) noexcept
    {
        // The cache starts at exp(0) = 1, so zeros are handled without calling exp at all.
        auto argument = 0.0f, value = 1.0f;
        for (int i = 0; i < n; ++i)
        {
            if (x[i] != argument)
            {
                argument = x[i];
                value = std::exp(argument);
            }
            x[i] = value;
        }
    }
};
} // namespace

template <>
const UnmaskKernels KernelBuilds<UnmaskKernels>::baseline = unmaskkernels::table<Baseline>();
} // namespace zq6
