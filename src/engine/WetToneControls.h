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
    return { c.ramp<Control::erLevel>(), c.ramp<Control::noErWeight>(), c.ramp<Control::midDecay>(), c.ramp<Control::voiceLowPass>(),
             c.smoothed<Param::width>(), c.smoothed<Param::lowcut>(), c.ramp<Control::tilt>() };
}
} // namespace zq6
