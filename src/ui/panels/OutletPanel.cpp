/*
 * Holds the Outlet panel's knobs and level meters. setSendMode pins the Mix knob at full mix and
 * makes it inert in Send mode, and restores it in Insert mode.
 */
#include "OutletPanel.h"

#include "../help/HelpTable.h"

namespace zq6::ui
{
namespace
{
// Mix is pinned at 1, that is 100 %, while in Send mode.
constexpr float fixedSendMix = 1.0f;
} // namespace

OutletPanel::OutletPanel(const UiContext& uiContext, juce::AudioProcessorValueTreeState& parameters)
    : PanelBase(uiContext, "outlet"),
      knobs(uiContext, parameters, *this, KnobPanel::outlet),
      meters(uiContext)
{
    applyHelp(meters, "ui.meters");
    meters.setTooltip(tooltipText("ui.meters"));
    addAndMakeVisible(meters);
}

void OutletPanel::setSendMode(bool send)
{
    auto& mix = getMix();
    // The knob's fixed state records the current mode, so a repeated call with the same mode does
    // nothing.
    if (send == mix.isFixed())
        return;
    if (send)
    {
        // Any open help on Mix is closed before the knob becomes inert.
        mix.closeHelp();
        mix.setFixed(fixedSendMix);
    }
    else
    {
        mix.clearFixed();
    }
    mix.setEnabled(!send);
    // The knob, its window hit area and its readout all stop taking clicks and input, so Mix
    // cannot be changed from any of them in Send mode.
    mix.setInterceptsMouseClicks(!send, !send);
    mix.getWindowHit().setInterceptsMouseClicks(!send, !send);
    mix.getReadout().setEnabled(!send);
}

void OutletPanel::resized()
{
    knobs.place(origin());
    meters.setBounds(placeOf("outlet.meter"));
}
} // namespace zq6::ui
