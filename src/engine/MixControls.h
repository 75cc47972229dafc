#pragma once

#include "../dsp/Ramp.h"
#include "BlockParams.h"
#include "SmootherBank.h"

#include <array>

namespace zq6
{
// The final mix's aims for one chunk. delta fades the delta output in; shapingDelta and unmaskDelta
// weigh what it is made of, so that a switch turned off fades its part out instead of dropping it.
struct MixTargets
{
    float mix, delta, shapingDelta, unmaskDelta, wet, output;
};

// The final mix's smoothed values over one chunk.
struct MixRamps
{
    Ramp mix, delta, shapingDelta, unmaskDelta, wet, output;
};

// The delta parts last switched on (Shaping, Unmask): they keep their weights while the delta
// output fades out after both switches went off.
using DeltaParts = std::array<float, 2>;

// The block's aims; active: not bypassed. Updates deltaParts from the delta switches.
MixTargets mixTargetsFor(const BlockParams& p, bool active, DeltaParts& deltaParts) noexcept;

MixRamps advanceMix(const MixTargets& targets, SmootherBank& smoothers, int n) noexcept;
} // namespace zq6
