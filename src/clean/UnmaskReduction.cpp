/*
 * Turns per-band wet and dry levels into smoothed per-band reductions in dB, each 0 or negative.
 * update scales a maximum depth by the amount and by a gate on the overall dry level, measured
 * against a slowly decaying peak tracker. Each band's target is further scaled by masking and
 * presence, then smoothed with the chosen speed's attack or release coefficient. prepare must set
 * the hop time first.
 */
#include "UnmaskReduction.h"

#include "../dsp/Clamp.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
constexpr float maxDepthDb = 24.0f;
constexpr float maskingRangeDb = 12.0f;
constexpr float presenceWindowDb = 30.0f; // no presence this far under the strongest dry band
constexpr float presenceRampDb = 20.0f;   // full presence from 10 dB under it
constexpr float gateWindowDb = 40.0f;     // closed this far under the tracked dry peak
constexpr float gateRampDb = 12.0f;       // open from 28 dB under it
constexpr float trackerDecayDbPerSecond = 3.0f;
constexpr float floorDb = -100.0f;
constexpr float floorRampDb = 10.0f;
constexpr float trackerStartDb = -200.0f;
constexpr float releasedDb = -0.001f;

struct SpeedTimes
{
    double attack, release;
};

// Fast, Med, Slow.
constexpr SpeedTimes speedTimes[] = { { 0.01, 0.08 }, { 0.025, 0.25 }, { 0.06, 0.6 } };
} // namespace

void UnmaskReduction::prepare(double hopSeconds)
{
    // Per-hop one-pole coefficients exp(-hop/tau): a 5.33 ms hop with a 0.025 s attack gives ≈
    // 0.808.
    for (size_t i = 0; i < speeds.size(); ++i)
        speeds[i] = { static_cast<float>(std::exp(-hopSeconds / speedTimes[i].attack)),
                      static_cast<float>(std::exp(-hopSeconds / speedTimes[i].release)) };
    // The fall per hop, e.g. 3 dB/s × 5.33 ms ≈ 0.016 dB.
    trackerFall = static_cast<float>(hopSeconds) * trackerDecayDbPerSecond;
    clear();
}

void UnmaskReduction::clear() noexcept
{
    trackerDb = trackerStartDb;
    reduction.fill(0.0f);
}

bool UnmaskReduction::isReleased() const noexcept
{
    return std::all_of(reduction.begin(), reduction.end(), [](float r) { return r >= releasedDb; });
}

void UnmaskReduction::idle() noexcept
{
    trackerDb = std::max(trackerStartDb, trackerDb - trackerFall);
}

float UnmaskReduction::gate(float dryDb) noexcept
{
    trackerDb = std::max(trackerDb - trackerFall, dryDb);
    // Example: tracker -20 dB and dry -50 dB give (−50 + 20 + 40)/12 ≈ 0.83. The floor factor
    // gives (−50 + 100)/10, clamped to 1.
    return clamp01((dryDb - trackerDb + gateWindowDb) / gateRampDb) * clamp01((dryDb - floorDb) / floorRampDb);
}

void UnmaskReduction::update(const UnmaskLevels& levels, float amount, int speed) noexcept
{
    // Out-of-range speeds fall back to fast or slow.
    const auto& coefficients = speeds[static_cast<size_t>(std::clamp(speed, 0, 2))];
    const auto depth = -(clamp01(amount) * maxDepthDb) * gate(levels.dryLevelDb);
    for (size_t k = 0; k < reduction.size(); ++k)
    {
        // Masking is 1 when dry is at or below wet and 0 when dry is 12 dB or more above wet.
        const auto masking = clamp01((maskingRangeDb - (levels.dryDb[k] - levels.wetDb[k])) / maskingRangeDb);
        const auto presence = clamp01((levels.dryDb[k] - levels.maxDryDb + presenceWindowDb) / presenceRampDb);
        const auto target = depth * masking * presence;
        auto& r = reduction[k];
        // r above the target means the reduction must deepen, so the attack coefficient applies;
        // otherwise release applies.
        r = target + (r - target) * (r > target ? coefficients.attack : coefficients.release);
        // Snapping to exactly 0 lets isReleased become true, which enables the quiet path.
        if (r > releasedDb && target == 0.0f)
            r = 0.0f;
    }
}
} // namespace zq6
