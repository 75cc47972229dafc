#pragma once

#include <cstdint>

namespace zq6::test
{
// The process's resident memory in bytes (0 where it cannot be read).
std::int64_t residentBytes();

// CPU time the calling thread has used, in microseconds.
double threadCpuMicros();
} // namespace zq6::test
