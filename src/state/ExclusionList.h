#pragma once

#include "../params/ParameterTable.h"

#include <juce_core/juce_core.h>

namespace zq6
{
// Parameters that the settings history and the slots never touch.
inline juce::StringArray exclusionList()
{
    return { idOf(Param::bypass) };
}
} // namespace zq6
