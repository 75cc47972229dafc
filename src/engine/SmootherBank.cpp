/*
 * Applies each lifecycle step to every smoother through one visitor that walks the control table's
 * rows, then the smoothed parameters, pairing each smoother with its row's smoothing. The
 * constructor builds every smoother from that smoothing. clearWetChain resets only the smoothers
 * whose smoothing is marked clearedWithChain.
 */
#include "SmootherBank.h"

#include <cstddef>

namespace zq6
{
template <typename Visit>
void SmootherBank::forEach(Visit&& visit) noexcept
{
    for (const auto& row : controlTable)
        visit(controls[static_cast<std::size_t>(row.control)], row.smoothing);
    // Parameter slot i matches smoothedParameters[i], the order advance<Param> uses.
    for (std::size_t i = 0; i < smoothedParameters.size(); ++i)
        visit(parameters[i], spec(smoothedParameters[i]).smoothing);
}

SmootherBank::SmootherBank() noexcept
{
    forEach([](BlockSmoother& smoother, Smoothing smoothing) { smoother = BlockSmoother { smoothing }; });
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
} // namespace zq6
