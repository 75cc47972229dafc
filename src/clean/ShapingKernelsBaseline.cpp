// The reference build: the targets sample by sample with the library's log10 and exp, so the
// rendered output is bit for bit what it has always been.
#include "ShapingKernelBodies.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
struct Baseline
{
    using Floats = float;
    static constexpr int width = 1;

    static float splat(float x) noexcept { return x; }
    static float load(const float* x) noexcept { return *x; }
    static void store(float* x, float value) noexcept { *x = value; }
    static bool above(float a, float b) noexcept { return a > b; }
    static bool both(bool a, bool b) noexcept { return a && b; }
    static bool none(bool mask) noexcept { return !mask; }
    static float select(bool mask, float a, float b) noexcept { return mask ? a : b; }
    static float clamp(float x, float low, float high) noexcept { return std::clamp(x, low, high); }
    static float max(float a, float b) noexcept { return std::max(a, b); }
    static float log10(float x) noexcept { return std::log10(x); }
    static float exp(float x) noexcept { return std::exp(x); }
    static float rampAt(const Ramp& ramp, int j, int m) noexcept { return ramp.at(j, m); }

    // Geometric over arithmetic mean of the band energies per Hz of each band's width, in double: 1
    // for a flat, noise-like spectrum.
    static float flatness(const ShapingDetection& d, int j) noexcept
    {
        double product = 1.0, sum = 0.0;
        for (size_t i = 0; i < shapingBandCount; ++i)
        {
            const auto e = d.bandEnergy[i][static_cast<size_t>(j)] / (shapingBandCentresHz[i] / shapingBandQ) + 1.0e-14;
            product *= e;
            sum += e;
        }
        return static_cast<float>(std::sqrt(std::sqrt(product)) / (sum / shapingBandCount));
    }
};
} // namespace

template <>
const ShapingKernels KernelBuilds<ShapingKernels>::baseline = shapingkernels::table<Baseline>();
} // namespace zq6
