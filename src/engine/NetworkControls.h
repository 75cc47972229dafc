#pragma once

#include "../clean/ShapingControls.h"
#include "../dsp/Ramp.h"
#include "BlockParams.h"
#include "SmootherBank.h"

#include <array>
#include <cstddef>

namespace zq6
{
// The smoothed values of one chunk that the wet stages read: the controls of the control table and
// the parameters read as they stand. Each is the chunk-start and chunk-end value of its smoother.
struct NetworkControls
{
    NetworkRamps controls;
    std::array<Ramp, smoothedParameterCount> parameters;
    float sizeFactor = 1.0f; // 2^((size - 0.5) * 2), not smoothed
    int character = 1;

    template <Control control>
    Ramp ramp() const noexcept
    {
        return controls[networkSlot<control>()];
    }

    // Only parameters whose rows carry a smoothing have one.
    template <Param param>
    Ramp smoothed() const noexcept
    {
        constexpr auto slot = smoothedSlot(param);
        static_assert(slot >= 0, "the parameter's row carries no smoothing");
        return parameters[static_cast<std::size_t>(slot)];
    }
};

// Moves every control of c through its smoother toward the block's values, for the next chunk.
void advanceNetworkControls(const BlockParams& p, SmootherBank& smoothers, int n, NetworkControls& c) noexcept;

// What Shaping reads of them; deltaHeard: whether Delta Shaping is heard in the output.
ShapingControls shapingControlsFor(const BlockParams& p, const NetworkControls& c, bool deltaHeard) noexcept;
} // namespace zq6
