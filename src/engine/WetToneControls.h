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
    return { c[Control::erLevel], c[Control::noErWeight], c[Control::midDecay], c[Control::voiceLowPass],
             c.smoothed<Param::width>(), c.smoothed<Param::lowcut>(), c[Control::tilt] };
}
} // namespace zq6
