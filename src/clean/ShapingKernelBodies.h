#pragma once

// The rule of Shaping's gain targets, included by each build of them. Every function is a template on
// the build's own tag type, which has internal linkage, so no instantiation can be shared with (and
// picked by the linker for) another build.
//
// A build's tag names its lanes, Floats (one float in the baseline build, eight in the wide one),
// and gives the few operations whose code differs between builds: loads and stores, comparisons and
// selection, log10 and exp, and the spectral flatness. The baseline build does the scalar arithmetic
// in the same order with the library's log10 and exp, so its targets are bit for bit the reference.

#include "ShapingKernels.h"

namespace zq6::shapingkernels
{
using namespace shaping;

template <class Build>
using Floats = typename Build::Floats;

template <class Build>
Floats<Build> attenuation(Floats<Build> depthDb) noexcept
{
    return Build::exp(-depthDb * Build::splat(dbToNeper));
}

// A detector whose ratio exceeds its threshold is turned down by slope x its excess in dB, at most
// maxDepth dB, times the amount; silence and amount 0 leave the gain at 1.
template <class Build>
Floats<Build> ratioTarget(Floats<Build> level, Floats<Build> ratio, float threshold, float slope, float maxDepth,
                          Floats<Build> amount) noexcept
{
    using B = Build;
    const auto shaped = B::both(B::both(B::above(level, B::splat(presence)), B::above(amount, B::splat(0.0f))),
                                B::above(ratio, B::splat(threshold)));
    if (B::none(shaped))
        return B::splat(1.0f);
    const auto depth = B::clamp(B::splat(20.0f) * B::log10(ratio / B::splat(threshold)) * B::splat(slope), 0.0f, maxDepth);
    return B::select(shaped, attenuation<B>(depth * amount), B::splat(1.0f));
}

// Breath is noise-like (a flat spectrum) and well under the long-term level.
template <class Build>
Floats<Build> breathTarget(const ShapingDetection& d, int j, Floats<Build> level, Floats<Build> amount) noexcept
{
    using B = Build;
    const auto ratio = level / (B::load(d.longTerm.data() + j) + B::splat(tiny));
    const auto shaped = B::both(B::both(B::above(amount, B::splat(0.0f)), B::above(level, B::splat(presence))),
                                B::above(B::splat(breathRatio), ratio));
    if (B::none(shaped))
        return B::splat(1.0f);
    const auto quiet = B::clamp((B::splat(-12.0f) - B::splat(20.0f) * B::log10(B::max(B::splat(1.0e-12f), ratio)))
                                    / B::splat(12.0f),
                                0.0f, 1.0f);
    const auto noise = B::clamp((B::flatness(d, j) - B::splat(0.3f)) / B::splat(0.3f), 0.0f, 1.0f);
    return B::select(shaped, attenuation<B>(B::splat(18.0f) * amount * noise * quiet), B::splat(1.0f));
}

template <class Build>
void targets(ShapingDetection& d) noexcept
{
    using B = Build;
    for (int j = 0; j < d.m; j += B::width)
    {
        const auto level = B::load(d.level.data() + j);
        const auto sibilance = B::load(d.highBand.data() + j) / (level + B::splat(tiny));
        B::store(d.sibilanceTarget.data() + j, ratioTarget<B>(level, sibilance, sibilanceRatio, sibilanceSlope, sibilanceMaxDb,
                                                              B::rampAt(d.sibilanceAmount, j, d.m)));
        const auto transient = B::load(d.fast.data() + j) / (B::load(d.slow.data() + j) + B::splat(tiny));
        B::store(d.transientTarget.data() + j, ratioTarget<B>(level, transient, transientRatio, transientSlope, transientMaxDb,
                                                              B::rampAt(d.transientAmount, j, d.m)));
        B::store(d.breathTarget.data() + j, breathTarget<B>(d, j, level, B::rampAt(d.breathAmount, j, d.m)));
    }
}

// The kernel set of one build.
template <class Build>
constexpr ShapingKernels table() noexcept
{
    return { targets<Build> };
}
} // namespace zq6::shapingkernels
