#pragma once

#include "../dsp/Clamp.h"
#include "NetworkControls.h"

#include <cmath>

namespace zq6
{
// What the tail's loudness depends on in one chunk.
struct TailLoudnessControls
{
    float decay;            // seconds, clamped 0.1 to 20
    float lowMultiplier;    // the decay low multiplier
    float brightnessFactor; // 2^((brightness - 0.5) x 4)
    float lowCutHz;         // clamped 20 to 1000
    int character;
    float midDecay;         // the smoothed mid decay at the chunk's end
};

// The block's values as the loudness reads them, limited to their ranges.
inline TailLoudnessControls loudnessControlsFor(const BlockParams& p, const NetworkControls& c) noexcept
{
    return { clampToRange(Param::decay, p.decaySeconds),
             p[Param::decayMultLow],
             std::exp2((clamp01(p[Param::brightness]) - 0.5f) * 4.0f),
             clampToRange(Param::lowcut, p[Param::lowcut]),
             c.character,
             c.ramp<Control::midDecay>().end };
}
} // namespace zq6
