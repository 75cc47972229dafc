#pragma once

#include "../dsp/BlockSmoother.h"
#include "../params/ParameterTable.h"
#include "ControlTable.h"

#include <array>
#include <cstddef>

namespace zq6
{
// The parameters the engine reads as they stand: those whose rows carry a smoothing, in table order.
inline constexpr int smoothedParameterCount = []
{
    int count = 0;
    for (const auto& row : parameterTable)
        count += row.smoothing.isOn() ? 1 : 0;
    return count;
}();

inline constexpr std::array<Param, smoothedParameterCount> smoothedParameters = []
{
    std::array<Param, smoothedParameterCount> list {};
    std::size_t next = 0;
    for (const auto& row : parameterTable)
        if (row.smoothing.isOn())
            list[next++] = row.param;
    return list;
}();

// The parameter's place among the smoothed ones, or -1.
constexpr int smoothedSlot(Param param)
{
    for (std::size_t i = 0; i < smoothedParameters.size(); ++i)
        if (smoothedParameters[i] == param)
            return static_cast<int>(i);
    return -1;
}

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

    Ramp advance(Control control, float target, int n) noexcept
    {
        return controls[static_cast<std::size_t>(control)].advance(target, n);
    }

    template <Param param>
    Ramp advance(float target, int n) noexcept
    {
        constexpr auto slot = smoothedSlot(param);
        static_assert(slot >= 0, "the parameter's row carries no smoothing");
        return parameters[static_cast<std::size_t>(slot)].advance(target, n);
    }

private:
    template <typename Visit>
    void forEach(Visit&& visit) noexcept;

    std::array<BlockSmoother, controlCount> controls;
    std::array<BlockSmoother, smoothedParameterCount> parameters;
};
} // namespace zq6
