#pragma once

#include "NetworkControls.h"

namespace zq6
{
// What the wet tone reads in one chunk: the ER balance ramps within the chunk, the rest is read at
// the chunk's end.
struct WetToneControls
{
    Ramp erLevel, noErWeight;
    Ramp midDecay, voiceLowPassHz, width, lowCutHz, tiltDb;
};

// The network's smoothed values that the wet tone reads.
inline WetToneControls toneControlsFor(const NetworkControls& c) noexcept
{
    return { c.erLevel, c.noErWeight, c.midDecay, c.voiceLowPassHz, c.width, c.lowCutHz, c.tiltDb };
}
} // namespace zq6
