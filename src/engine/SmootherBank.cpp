#include "SmootherBank.h"

#include <cstddef>

namespace zq6
{
SmootherBank::SmootherBank() noexcept
{
    for (const auto& row : controlTable)
        controls[static_cast<std::size_t>(row.control)] = BlockSmoother { row.smoothing };
    for (const auto& row : parameterTable)
        parameters[static_cast<std::size_t>(row.param)] = BlockSmoother { row.smoothing };
}

template <typename Visit>
void SmootherBank::forEach(Visit&& visit) noexcept
{
    for (const auto& row : controlTable)
        visit(controls[static_cast<std::size_t>(row.control)], row.smoothing);
    for (const auto& row : parameterTable)
        if (row.smoothing.isOn())
            visit(parameters[static_cast<std::size_t>(row.param)], row.smoothing);
}

void SmootherBank::prepare(double hostRate) noexcept
{
    forEach([hostRate](BlockSmoother& smoother, Smoothing) { smoother.prepare(hostRate); });
}

void SmootherBank::clear() noexcept
{
    forEach([](BlockSmoother& smoother, Smoothing) { smoother.clear(); });
}

void SmootherBank::clearWetChain() noexcept
{
    forEach([](BlockSmoother& smoother, Smoothing smoothing)
            {
                if (smoothing.clearedWithChain)
                    smoother.clear();
            });
}

Ramp SmootherBank::advance(Control control, float target, int n) noexcept
{
    return controls[static_cast<std::size_t>(control)].advance(target, n);
}

Ramp SmootherBank::advance(Param param, float target, int n) noexcept
{
    return parameters[static_cast<std::size_t>(param)].advance(target, n);
}
} // namespace zq6
