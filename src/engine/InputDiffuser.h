#pragma once

#include "../dsp/StageContract.h"
#include "DelayRing.h"

namespace zq6
{
// Four allpasses in series per side smear the tail's input before it enters the lines.
class InputDiffuser
{
public:
    static constexpr int stageCount = 4;

    struct Controls
    {
        float coefficient = 0.0f; // the allpass gain; 0 passes the input straight
    };

    void prepare(double internalRate);
    void clear() noexcept;
    void process(const StageIo& io, const Controls& controls) noexcept;

private:
    static void allpassRun(DelayRing& ring, int delay, float* x, int m, float coefficient) noexcept;

    DelayRing rings[2][stageCount];
    int delays[2][stageCount] {};
};

static_assert(meetsStageContract<InputDiffuser>);
} // namespace zq6
