#pragma once

#include <algorithm>

namespace zq6
{
// Amounts, shares and positions read as fractions: limited to 0 … 1.
constexpr float clamp01(float value) noexcept
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace zq6
