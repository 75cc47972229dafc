#pragma once

namespace zq6
{
// The latency N at a host rate: the Unmask frame and the delay of the dry and delta paths.
constexpr int latencyForRate(double hostRate) noexcept
{
    return hostRate <= 50000.0 ? 1024 : hostRate <= 100000.0 ? 2048 : 4096;
}

// The host rate divided by this is the reverb network's rate, 44.1 or 48 kHz.
constexpr int decimationForRate(double hostRate) noexcept
{
    return hostRate <= 50000.0 ? 1 : hostRate <= 100000.0 ? 2 : hostRate <= 200000.0 ? 4 : 8;
}
} // namespace zq6
