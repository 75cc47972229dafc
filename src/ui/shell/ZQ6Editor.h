/*
 * Declares the plug-in window, which owns every panel, the look and feel, the layout, the context
 * and the settings file, and exposes the main parts through getters. The members are declared in
 * the order the constructor needs: the layout comes before the context that points at it, the
 * context comes before everything that takes it, and the settings file comes before the size
 * keeper that uses it. They are destroyed in reverse, so nothing outlives what it refers to. The
 * timer and the state-tree listener are private bases, used only by refresh and the suggestion
 * flag.
 */
#pragma once

#include "../help/DelayedTooltipWindow.h"
#include "EditorSettings.h"
#include "GlassLookAndFeel.h"
#include "../panels/HeaderCaps.h"
#include "../panels/CleanPanel.h"
#include "../panels/HeaderExtras.h"
#include "Layout.h"
#include "../panels/LearnPanel.h"
#include "../panels/LearnPopupMenus.h"
#include "../panels/OutletPanel.h"
#include "SizeKeeper.h"
#include "../panels/SpacePanel.h"
#include "../panels/StagePanel.h"
#include "../views/TailInputReader.h"
#include "../help/TipPopup.h"
#include "UiContext.h"

#include "../../../plugin-common/BakedLayer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace zq6
{
class PluginSession;
class ZQ6AudioProcessor;

// The plug-in window: the baked background filling it, the live panels and header caps placed
// from the layout file and scaled with the window, refreshed from the session every 33 ms.
class ZQ6Editor : public juce::AudioProcessorEditor, private juce::Timer, private juce::ValueTree::Listener
{
public:
    explicit ZQ6Editor(ZQ6AudioProcessor& processor);
    ~ZQ6Editor() override;

    void mouseDown(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    const ui::UiContext& getUiContext() const noexcept { return context; }
    const quil::ui::BakedLayer& getBackground() const noexcept { return background; }
    ui::HeaderCaps& getHeaderCaps() noexcept { return header; }
    ui::StagePanel& getStagePanel() noexcept { return stagePanel; }
    ui::LearnPanel& getLearnPanel() noexcept { return learnPanel; }
    ui::OutletPanel& getOutletPanel() noexcept { return outletPanel; }
    ui::SpacePanel& getSpacePanel() noexcept { return spacePanel; }
    ui::CleanPanel& getCleanPanel() noexcept { return cleanPanel; }
    ui::LearnPopupMenus& getLearnMenus() noexcept { return learnMenus; }
    ui::HeaderExtras& getHeaderExtras() noexcept { return headerExtras; }
    ui::TipPopup& getTipPopup() noexcept { return tipPopup; }

    // Reads what the session shows and updates every display that changed.
    void refresh();

    // About thirty refreshes a second.
    static constexpr int refreshMilliseconds = 33;

private:
    void timerCallback() override { refresh(); }
    // Any change of the state tree may carry a new baseline; the suggestions are read again then.
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { suggestionsStale = true; }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { suggestionsStale = true; }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { suggestionsStale = true; }
    // Called when the tree is replaced as a whole, which can bring a different baseline, so the
    // suggestions are marked for reading again.
    void valueTreeRedirected(juce::ValueTree&) override { suggestionsStale = true; }
    void refreshViews();
    void refreshSuggestions();
    void refreshBypass();
    void refreshDelta();
    ui::LearnDisplay learnDisplay() const;
    void connectLearnPanel();
    std::vector<ui::GlassKnob*> knobs() const;
    bool switchedOn(const char* parameterId) const;
    ui::SlotHistoryActions slotHistoryActions();
    static ui::HeaderExtras::Services headerServices();
    std::array<ui::PanelBase*, 5> panels() noexcept;

    PluginSession& session;
    ui::Layout layout;
    ui::UiContext context;
    ui::GlassLookAndFeel lookAndFeel;
    quil::ui::BakedLayer background;
    // Layout id and component pairs filled once in the constructor; resized walks them on every
    // resize.
    std::vector<std::pair<juce::String, juce::Component*>> placed;
    // Built in place with the editor as its parent, before the constructor body runs.
    ui::DelayedTooltipWindow tooltipWindow { this };
    ui::TipPopup tipPopup;
    ui::HeaderCaps header;
    ui::StagePanel stagePanel;
    ui::LearnPanel learnPanel;
    ui::OutletPanel outletPanel;
    ui::SpacePanel spacePanel;
    ui::CleanPanel cleanPanel;
    ui::LearnPopupMenus learnMenus;
    ui::TailInputReader tailInputs;
    ui::HeaderExtras headerExtras;
    std::unique_ptr<juce::PropertiesFile> settings;
    // Takes the settings file by reference, so it is declared after it and destroyed before it.
    ui::SizeKeeper sizeKeeper;
    bool bypassShown = false;
    // Starts true so the first refresh reads the suggestions. Atomic because listener callbacks
    // set it while refresh clears it.
    std::atomic<bool> suggestionsStale { true };
    // The sample rate at which Learn last refused to start, none after a start.
    std::optional<double> learnRefusedAtRate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZQ6Editor)
};
} // namespace zq6
