/*
 * Spreads each sample over a fixed set of delayed taps whose gains rise toward the attack time, so
 * the signal builds up over that time. Tap times come from a jittered grid computed at compile
 * time. tapGains shapes and energy-normalises the gains for one attack. process glides the attack
 * toward its control at a bounded rate, and spread interpolates the gains across each chunk.
 * prepare converts tap times to samples and sizes the history rings; clear resets to a single
 * unity tap.
 */
#include "AttackSpreader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zq6
{
namespace
{
constexpr std::array<double, AttackSpreader::tapCount> makeTapTimes()
{
    // Each tap sits within +-0.3 spacings of its place, so the last one lands at maximumMs at most.
    constexpr double jitter = 0.6;
    // The grid spans 48.3 spacings, so tap 48 jittered by +0.3 lands exactly on maximumMs.
    constexpr double spacingMs = AttackSpreader::maximumMs / (AttackSpreader::tapCount - 1 + jitter / 2);
    std::array<double, AttackSpreader::tapCount> times {};
    std::uint32_t state = 0x92d68ca2u;
    // Tap 0 stays at 0 ms, so the undelayed input is always available.
    for (int j = 1; j < AttackSpreader::tapCount; ++j)
    {
        // A linear congruential step; the top 24 bits give u in [0, 1).
        state = state * 1664525u + 1013904223u;
        const auto u = static_cast<double>(state >> 8) / 16777216.0;
        times[static_cast<size_t>(j)] = (j + jitter * (u - 0.5)) * spacingMs;
    }
    return times;
}

constexpr auto tapTimes = makeTapTimes();

float smoothEnd(double r)
{
    // A smoothstep: 0 at r = 0, rising smoothly to 1 at r = 1 and beyond.
    return r >= 1.0 ? 1.0f : static_cast<float>((3.0 - 2.0 * r) * r * r);
}
} // namespace

const std::array<double, AttackSpreader::tapCount>& AttackSpreader::tapTimesMs() noexcept
{
    return tapTimes;
}

int AttackSpreader::tapGains(double x, Gains& out) noexcept
{
    out.fill(0.0f);
    out[0] = 1.0f;
    if (x <= 0.0)
        return 1;

    // The fade edge is 10% of the attack, but never under 4 ms: an attack of 100 ms gives 10 ms.
    const auto edge = std::max(0.1 * x, 4.0);
    int count = 0;
    double energy = 0.0;
    for (int j = 0; j < tapCount; ++j)
    {
        const auto t = tapTimes[static_cast<size_t>(j)];
        // Tap 0 is always kept; later taps stop at the first one at or past the attack.
        if (j > 0 && t >= x)
            break;
        // Example: with x = 100 and t = 50, the gain is (0.5 + 0.05) × smoothEnd(5) = 0.55 before
        // normalising.
        const auto gain = (t / x + 0.05) * smoothEnd((x - t) / edge);
        out[static_cast<size_t>(j)] = static_cast<float>(gain);
        energy += gain * gain;
        count = j + 1;
    }

    // A lone tap gets unity gain, since normalising its small weight would only rescale it to 1.
    if (count == 1 || energy <= 0.0)
    {
        out[0] = 1.0f;
        return 1;
    }
    const auto norm = static_cast<float>(1.0 / std::sqrt(energy));
    for (int j = 0; j < count; ++j)
        out[static_cast<size_t>(j)] *= norm;
    return count;
}

void AttackSpreader::prepare(double internalRate)
{
    rate = internalRate;
    for (int j = 0; j < tapCount; ++j)
        tapDelays[static_cast<size_t>(j)] = static_cast<int>(std::lround(tapTimes[static_cast<size_t>(j)] * 0.001 * rate));
    // The 16 spare samples cover the +1 read offset in spread and the rounding of tap delays.
    const auto length = static_cast<int>(std::ceil(maximumMs * 0.001 * rate)) + 16;
    historyLeft.prepare(length);
    historyRight.prepare(length);
    clear();
}

void AttackSpreader::clear() noexcept
{
    historyLeft.clear();
    historyRight.clear();
    attack = 0.0;
    initialised = false;
    // An attack of 0 yields one unity tap, so a cleared spreader passes audio straight through.
    gainCount = tapGains(0.0, gains);
}

void AttackSpreader::process(const StageIo& io, const Controls& controls) noexcept
{
    io.bringInputToOutput();
    const auto [left, right] = io.out;
    const auto m = io.n;
    const auto target = static_cast<double>(std::clamp(controls.attackMs, 0.0f, maximumMs));
    // The first chunk after clear jumps to the target instead of gliding.
    const auto previous = initialised ? attack : target;
    if (!initialised)
    {
        gainCount = tapGains(target, gains);
        initialised = true;
    }
    // The attack moves maximumMs per second of audio: 480 samples at 48 kHz allow maximumMs/100.
    const auto step = m * static_cast<double>(maximumMs) / rate;
    attack = previous + std::clamp(target - previous, -step, step);

    // History is still written while bypassed, so the taps read real past audio once the attack
    // rises.
    if (previous <= 0.0 && attack <= 0.0)
    {
        for (int k = 0; k < m; ++k)
        {
            historyLeft.write(left[k]);
            historyRight.write(right[k]);
        }
        return;
    }

    Gains next = gains;
    auto nextCount = gainCount;
    if (attack != previous)
        nextCount = tapGains(attack, next);
    // Uses the larger tap count so that taps fading out or fading in both take part.
    spread(left, right, m, next, std::max(gainCount, nextCount));
    gains = next;
    gainCount = nextCount;
}

void AttackSpreader::spread(float* left, float* right, int m, const Gains& next, int taps) noexcept
{
    for (int k = 0; k < m; ++k)
    {
        historyLeft.write(left[k]);
        historyRight.write(right[k]);
        const auto t = static_cast<float>(k + 1) / static_cast<float>(m);
        float sumLeft = 0.0f, sumRight = 0.0f;
        for (int j = 0; j < taps; ++j)
        {
            // Gains move linearly across the chunk and reach next exactly at its last sample,
            // where t = 1.
            const auto g = gains[static_cast<size_t>(j)] + (next[static_cast<size_t>(j)] - gains[static_cast<size_t>(j)]) * t;
            // read(1) is the sample just written, so a tap of 0 samples reads the current input.
            const auto delay = tapDelays[static_cast<size_t>(j)] + 1;
            sumLeft += g * historyLeft.read(delay);
            sumRight += g * historyRight.read(delay);
        }
        left[k] = sumLeft;
        right[k] = sumRight;
    }
}
} // namespace zq6
