#pragma once

#include "../dsp/StageContract.h"
#include "../params/ParameterTable.h"

#include <vector>

namespace zq6
{
// Fractional delay of the reverb feed, both sides by the same delay. The delay glides linearly from
// the previous chunk's value to the new one; the cubic read sits two samples back so it never reads
// ahead, hence a delay of 0 still delays by two samples.
class PreDelayLine
{
public:
    static constexpr int readOffset = 2;
    static constexpr float maximumMs = spec(Param::predelay).range.end;

    struct Controls
    {
        double delaySamples = 0.0; // the chunk's target delay in internal samples, reached at its last sample
    };

    void prepare(double internalRate);
    void clear() noexcept;
    void process(const StageIo& io, const Controls& controls) noexcept;

private:
    bool readsPastChunkStart(double delay, int m) const noexcept;
    void processSide(int side, const float* input, float* output, int m, double start, double target) noexcept;
    void processSteady(int side, const float* input, float* output, int m, double delay) noexcept;
    float read(int side, double delay) const noexcept;

    // Both sides write the same count of samples, so they share the write position.
    std::vector<float> rings[2];
    int mask = 0;
    int newest = 0;
    double maxDelay = 0.0;
    double currentDelay = 0.0;
    bool initialised = false;
};

static_assert(meetsStageContract<PreDelayLine>);
} // namespace zq6
