#pragma once

#include "BiquadDesign.h"

namespace zq6
{
// One channel's biquad: a design and its transposed direct form II state, in double precision.
class Biquad
{
public:
    void setDesign(const BiquadDesign& newDesign) noexcept { design = newDesign; }
    void clear() noexcept { state = {}; }

    double process(double x) noexcept { return state.process(design, x); }

private:
    BiquadDesign design;
    BiquadState state;
};
} // namespace zq6
