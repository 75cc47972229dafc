/*
 * Switches the Stage panel between a tail display and an EQ that share one window rectangle, with
 * a two-item view switch choosing between them. setView clamps the index, keeps the switch in
 * step, shows only the chosen view, and calls onViewChanged only when the view really changed and
 * the caller asked for notification.
 */
#include "StagePanel.h"

namespace zq6::ui
{
StagePanel::StagePanel(const UiContext& uiContext, juce::AudioProcessorValueTreeState& parameters)
    : PanelBase(uiContext, "stage"),
      tail(uiContext),
      eq(uiContext, parameters),
      viewSwitch(uiContext, { "Tail", "EQ" }, 2, ChoiceGroup::readableTypeSize)
{
    if (uiContext.layout != nullptr)
        viewSwitch.setSelectionMark(ChoiceGroup::markFromLayout(*uiContext.layout, "stage.view.mark", "stage.view.tail"));
    viewSwitch.setHelp("ui.stageView", { "ui.stageTail", "ui.stageEq" });
    // The switch starts on the current view without firing onChange.
    viewSwitch.select(view, false);
    viewSwitch.onChange = [this](int item) { setView(item, true); };
    // Both views are added hidden; showView then makes exactly one visible.
    addChildComponent(tail);
    addChildComponent(eq);
    addAndMakeVisible(viewSwitch);
    showView();
}

void StagePanel::setView(int index, bool notify)
{
    // Only 0 and 1 exist, so 5 becomes 1 and -2 becomes 0.
    const auto clamped = juce::jlimit(0, 1, index);
    // The switch is re-synced even when the view is unchanged, so it always shows the clamped
    // index.
    viewSwitch.select(clamped, false);
    if (clamped == view)
        return;
    view = clamped;
    showView();
    repaint();
    // Callers setting the view from outside can pass false so onViewChanged is not called back.
    if (notify && onViewChanged)
        onViewChanged(view);
}

void StagePanel::showView()
{
    tail.setVisible(view == 0);
    eq.setVisible(view == 1);
}

void StagePanel::resized()
{
    const auto window = placeOf("stage.window");
    // Both views take the same bounds; only the visible one is seen.
    tail.setBounds(window);
    eq.setBounds(window);
    viewSwitch.setBounds(placeOf("stage.view"));
}
} // namespace zq6::ui
