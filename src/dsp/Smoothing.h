#pragma once

namespace zq6
{
// How a value glides toward its target: the one-pole's time constant, whether it moves in the log
// domain, and whether it jumps to its target again when the chain it feeds is cleared.
struct Smoothing
{
    float tauSeconds = 0.0f; // 0: not smoothed
    bool logDomain = false;
    bool clearedWithChain = false;

    static constexpr Smoothing linear(float tau) { return { tau, false, false }; }
    static constexpr Smoothing inLogDomain(float tau) { return { tau, true, false }; }
    constexpr Smoothing clearedWithItsChain() const { return { tauSeconds, logDomain, true }; }
    constexpr bool isOn() const { return tauSeconds > 0.0f; }
};
} // namespace zq6
