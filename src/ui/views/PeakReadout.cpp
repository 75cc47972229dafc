/*
 * Holds one side's peak level in dB, its clip flag and the text shown for it. update only ever
 * raises the held level, and reset returns it to resetDb. Each update reports whether the shown
 * text or the clip flag changed.
 */
#include "PeakReadout.h"

#include <cmath>

namespace zq6::ui
{
namespace
{
constexpr float silentPeak = 0.000001f;
constexpr float infinityBelowDb = -90.0f;
constexpr float highestDb = 200.0f;
} // namespace

juce::String PeakReadout::textFor(float heldDb)
{
    // The negated test also sends NaN to -inf; -90.0 shows "-90.0", but -90.01 shows "-inf".
    if (!(heldDb >= infinityBelowDb))
        return "-inf";
    const auto tenths = std::lround(heldDb * 10.0f);
    // Rounded to tenths, with "+" only from 0.1 up, so 0.04 shows "0.0" and 0.06 shows "+0.1".
    return (tenths >= 1 ? "+" : "") + juce::String(static_cast<double>(tenths) / 10.0, 1);
}

bool PeakReadout::update(float left, float right)
{
    const auto peak = std::max(left, right);
    // Silent peaks map to resetDb. A peak of 1.0 reads 0 dB and also sets the clip flag.
    const auto db = peak > silentPeak ? std::min(20.0f * std::log10(peak), highestDb) : resetDb;
    const auto newClip = clip || peak >= 1.0f;
    // The held number only rises: below it, nothing shown can change and no text is made.
    if (!(db > held) && newClip == clip)
        return false;
    held = std::max(held, db);
    auto newText = textFor(held);

    // A rise too small to change the tenths, such as -3.24 to -3.21, updates held but reports no
    // change.
    const auto changed = newClip != clip || newText != shownText;
    clip = newClip;
    shownText = std::move(newText);
    return changed;
}

void PeakReadout::reset()
{
    held = resetDb;
    shownText = textFor(resetDb);
    clip = false;
}
} // namespace zq6::ui
