#pragma once

#include <cstddef>

namespace zq6
{
// Whether every row of a table indexed by an enum sits at the index of its own enum value.
template <typename Row, std::size_t N, typename Key>
constexpr bool rowsAtTheirIndex(const Row (&rows)[N], Key Row::*key)
{
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].*key) != i)
            return false;
    return true;
}
} // namespace zq6
