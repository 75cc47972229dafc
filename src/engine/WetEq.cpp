/*
 * Filters the wet signal in place through each band in index order, then through the low-pass.
 */
#include "WetEq.h"

namespace zq6
{
void WetEq::prepare(double internalRate)
{
    for (auto& band : bands)
        band.prepare(internalRate);
    lowPass.prepare(internalRate);
}

void WetEq::clear() noexcept
{
    for (auto& band : bands)
        band.clear();
    lowPass.clear();
}

void WetEq::process(const StageIo& io, const Controls& controls) noexcept
{
    // The filters work in place on the output buffers, so the input is copied there first.
    io.bringInputToOutput();
    const auto [left, right] = io.out;
    const auto m = io.n;
    for (int b = 0; b < bandCount; ++b)
        bands[b].process(left, right, m, controls.kind[b], controls.frequencyHz[b], controls.gainDb[b], controls.q[b]);
    lowPass.process(left, right, m, controls.lowPassHz);
}
} // namespace zq6
