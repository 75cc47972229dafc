#include "EngineKernelBodies.h"

namespace zq6
{
namespace
{
struct Baseline
{
    // Four floats: one SSE register, part of every x86-64 CPU.
    using Lanes = float __attribute__((vector_size(16)));
    // Sums keep the scalar order, so this build's output is bit for bit the scalar one.
    static constexpr bool keepsTapOrder = true;
};
} // namespace

template <>
const EngineKernels KernelBuilds<EngineKernels>::baseline = kernels::table<Baseline>();
} // namespace zq6
