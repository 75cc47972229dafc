#pragma once

#include "../dsp/BlockSmoother.h"
#include "../params/ParameterTable.h"
#include "ControlTable.h"

#include <array>

namespace zq6
{
// Every smoother of the engine, made from the control table and from the parameter rows that carry
// a smoothing; all time constants are at the host rate.
class SmootherBank
{
public:
    SmootherBank() noexcept;

    void prepare(double hostRate) noexcept;
    // Every smoother jumps to its target on its next advance.
    void clear() noexcept;
    // Only the smoothers cleared with the wet chain.
    void clearWetChain() noexcept;

    Ramp advance(Control control, float target, int n) noexcept;
    Ramp advance(Param param, float target, int n) noexcept;

private:
    template <typename Visit>
    void forEach(Visit&& visit) noexcept;

    std::array<BlockSmoother, controlCount> controls;
    std::array<BlockSmoother, parameterCount> parameters;
};
} // namespace zq6
