/*
 * Shows the Learn panel: three value windows (mode, source, character) and the Learn button. Each
 * click is forwarded through a std::function the owner assigns. The owner pushes a LearnDisplay
 * into update, which redraws only when it differs from the last one shown. While Learn listens,
 * update disables the windows, switches the button to Cancel with a progress bar, and reports each
 * change of learn state through onStateChanged.
 */
#include "LearnPanel.h"

#include "../help/HelpTable.h"
#include "../../learn/LearnMenus.h"
#include "../../learn/SourcePresets.h"

#include <cmath>

namespace zq6::ui
{
namespace
{
// These ids set each control's layout id and also look up its bounds in resized.
constexpr const char* modeId = "learn.mode";
constexpr const char* sourceId = "learn.source";
constexpr const char* characterId = "learn.character";
constexpr const char* learnId = "learn.button";

const char* const waitingText = "Waiting for a signal...";

// When idle, shows the waiting text only if Learn found no input, and nothing otherwise. When
// listening, shows the waiting text until a signal arrives, then a rounded percentage: progress
// 0.426 gives "Listening... 43%".
juce::String statusText(const LearnDisplay& display)
{
    if (!display.listening())
        return display.noInput ? waitingText : juce::String();
    if (display.waitingForSignal)
        return waitingText;
    return "Listening... " + juce::String(static_cast<int>(std::lround(display.progress * 100.0f))) + "%";
}

juce::String learnCaption(const LearnDisplay& display)
{
    if (display.listening())
        return "Cancel";
    // The Learned caption stays after a successful learn until the status changes.
    return display.status == LearnStatus::learned ? "Learned" : "Learn";
}
} // namespace

LearnPanel::LearnPanel(const UiContext& uiContext)
    : PanelBase(uiContext, "learn"),
      modeWindow(uiContext, GlassButton::Style::window, {}, false),
      sourceWindow(uiContext, GlassButton::Style::window, {}, false),
      characterWindow(uiContext, GlassButton::Style::window, {}, false),
      learnButton(uiContext, GlassButton::Style::learn, "Learn", false)
{
    // Each callback member is bound by reference, so a function the owner assigns later still
    // runs; an empty one makes the click do nothing.
    setUpWindow(modeWindow, modeId, "ui.mode", onModeClicked);
    setUpWindow(sourceWindow, sourceId, "ui.source", onSourceClicked);
    setUpWindow(characterWindow, characterId, "ui.character", onCharacterClicked);
    modeWindow.setKey("Routing");
    characterWindow.setKey("Character");

    learnButton.setLayoutId(learnId);
    setHelpOf(learnButton, "ui.learn");
    learnButton.onClick = [this] {
        if (onLearnClicked)
            onLearnClicked();
    };
    addAndMakeVisible(learnButton);
    // shown starts empty, so this first update always runs and fills every window. No
    // onStateChanged call follows, because there was no earlier state to compare with.
    update({});
}

void LearnPanel::setUpWindow(GlassButton& window, const char* layoutId, const char* helpKey,
                             std::function<void()>& callback)
{
    window.setLayoutId(layoutId);
    setHelpOf(window, helpKey);
    window.onClick = [&callback] {
        if (callback)
            callback();
    };
    addAndMakeVisible(window);
}

void LearnPanel::setHelpOf(GlassButton& button, const char* helpKey)
{
    applyHelp(button, helpKey);
    button.setTooltip(tooltipText(helpKey));
}

void LearnPanel::update(const LearnDisplay& display)
{
    if (shown == display)
        return;
    // A state change counts only when a display was already shown.
    const auto stateChanged = shown.has_value() && shown->state != display.state;
    shown = display;
    showWindows(display);
    showLearnButton(display);
    if (stateChanged && onStateChanged)
        onStateChanged(static_cast<int>(display.state));
}

void LearnPanel::showWindows(const LearnDisplay& display)
{
    const auto& sel = display.selection;
    // The folded group indexes sourceGroupNames for the accessible value, while the visible key
    // and entry use the unfolded group.
    const auto group = foldSourceGroup(sel.group);
    const auto entryName = learnmenus::sourceEntryName(sel.group, sel.entry);
    modeWindow.setValue(display.send ? "Send" : "Insert");
    sourceWindow.setKey(learnmenus::sourceLabel(sel.group));
    sourceWindow.setValue(entryName);
    // The spoken value joins the group name and the entry name with a UTF-8 separator.
    sourceWindow.setAccessibleValue(juce::String(sourceGroupNames[group]) + juce::String(juce::CharPointer_UTF8(" \xe2\x80\xba "))
                                    + entryName);
    characterWindow.setValue(learnmenus::characterChoiceText(sel.character, display.autoCharacter));
    // Routing, source and character cannot change while Learn listens.
    for (auto* window : { &modeWindow, &sourceWindow, &characterWindow })
        window->setEnabled(!display.listening());
}

void LearnPanel::showLearnButton(const LearnDisplay& display)
{
    learnButton.setCaption(learnCaption(display));
    // Help text follows the caption: Cancel help while listening, Learn help otherwise.
    setHelpOf(learnButton, display.listening() ? "ui.learnCancel" : "ui.learn");
    learnButton.setStatus(statusText(display));
    // While listening, progress is capped at 1; when idle it is -1.
    learnButton.setProgress(display.listening() ? juce::jmin(display.progress, 1.0f) : -1.0f);
    learnButton.setLearned(display.status == LearnStatus::learned && !display.listening());
}

void LearnPanel::resized()
{
    modeWindow.setBounds(placeOf(modeId));
    sourceWindow.setBounds(placeOf(sourceId));
    characterWindow.setBounds(placeOf(characterId));
    learnButton.setBounds(placeOf(learnId));
}
} // namespace zq6::ui
