#pragma once

#include "CpuDispatch.h"

namespace zq6
{
// The two builds of one set of vector kernels (a struct of function pointers) and the build the
// active path selects. Each build is defined in a translation unit of its own, the wide one compiled
// for AVX2 with FMA; the set's header declares both specialisations.
template <class Kernels>
struct KernelBuilds
{
    static const Kernels baseline;
    static const Kernels avx2Fma;

    static const Kernels& active() noexcept { return CpuDispatch::pick(baseline, avx2Fma); }
};
} // namespace zq6
