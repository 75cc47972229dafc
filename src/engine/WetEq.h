#pragma once

#include "../dsp/StageContract.h"
#include "EqBandFilter.h"
#include "EqLowPass.h"
#include "WetEqControls.h"

namespace zq6
{
// The four Wet EQ bands in series, then its low-pass, on the wet signal only.
class WetEq
{
public:
    static constexpr int bandCount = wetEqBandCount;
    using Controls = WetEqControls;

    void prepare(double internalRate);
    void clear() noexcept;
    void process(const StageIo& io, const Controls& controls) noexcept;

private:
    EqBandFilter bands[bandCount];
    EqLowPass lowPass;
};

static_assert(meetsStageContract<WetEq>);
} // namespace zq6
