#pragma once

#include "../params/ParameterTable.h"

#include <array>
#include <cmath>

namespace zq6
{
// Snapshot of every parameter, taken once per host block: each raw value as the host set it,
// indexed by Param, plus what the block's context makes of them. Before it is filled it holds the
// parameters' defaults.
struct BlockParams
{
    std::array<float, parameterCount> values = defaults();
    // The decay and pre-delay in force: the seconds or milliseconds, or the beats or note at the
    // host tempo, as their units choose.
    float decaySeconds = defaultOf(Param::decay);
    float preDelayMs = defaultOf(Param::predelay);
    int character = 1; // Hall
    bool sendMode = false;
    bool learnListening = false;

    float& operator[](Param param) noexcept { return values[static_cast<size_t>(param)]; }
    float operator[](Param param) const noexcept { return values[static_cast<size_t>(param)]; }
    bool isOn(Param param) const noexcept { return (*this)[param] >= 0.5f; }
    int choiceIndex(Param param) const noexcept { return static_cast<int>(std::lround((*this)[param])); }

private:
    static constexpr std::array<float, parameterCount> defaults()
    {
        std::array<float, parameterCount> all {};
        for (int i = 0; i < parameterCount; ++i)
            all[static_cast<size_t>(i)] = parameterTable[i].defaultValue;
        return all;
    }
};
} // namespace zq6
