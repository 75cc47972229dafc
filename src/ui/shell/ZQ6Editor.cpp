/*
 * Builds the plug-in window around the processor's session. It loads the layout from compiled-in
 * JSON, builds the UI context that points at it, installs the look and feel, and places each panel
 * and the help cap at the layout's rectangle for the scale derived from the window width. A 33 ms
 * timer and the panels' callbacks call refresh, which polls the session for meter peaks, Learn
 * state, mode, bypass and delta switches and pushes them into the views. The state-tree listener
 * only raises a flag, so the knob suggestions from the learn baseline are reread at most once per
 * refresh. Undo and redo keys go through the header caps, and slot and history actions reach the
 * session through lambdas that capture the editor.
 */
#include "ZQ6Editor.h"

#include "../../params/ParameterTable.h"
#include "../../processor/ProductInfo.h"
#include "../../processor/ZQ6AudioProcessor.h"
#include "BakedImageData.h"
#include "HistoryShortcut.h"
#include "Palette.h"
#include "../../state/LearnBaseline.h"

#include <UiResources.h>

namespace zq6
{
namespace
{
constexpr float bypassedPanelOpacity = 0.5f;

// The layout text is compiled into the binary, so loading needs no file access at run time.
ui::Layout loadLayout()
{
    ui::Layout layout;
    layout.load(juce::String::fromUTF8(UiResources::layout_json, UiResources::layout_jsonSize));
    return layout;
}

// An empty handle when the baked picture is not among the resources or has no bytes.
quil::ui::SharedImageCache::Handle bakedImage()
{
    int size = 0;
    const auto* data = BakedResources::getNamedResource("zq6_baked_png", size);
    if (data == nullptr || size <= 0)
        return {};
    return quil::ui::SharedImageCache::get(data, static_cast<size_t>(size));
}

// The context keeps a pointer to the layout, so the layout must outlive it; the editor passes its
// own member, which is built before the context.
ui::UiContext makeContext(const ui::Layout& layout)
{
    ui::UiContext context;
    context.useEmbeddedFaces();
    context.layout = &layout;
    return context;
}
} // namespace

// The initialisers run in the header's declaration order: session, then layout, then the context
// that points at it, then the look and feel and panels that take the context. The header caps take
// lambdas that call back into the session.
ZQ6Editor::ZQ6Editor(ZQ6AudioProcessor& p)
    : juce::AudioProcessorEditor(p),
      session(p.session()),
      layout(loadLayout()),
      context(makeContext(layout)),
      lookAndFeel(context),
      background(ui::palette::chassis),
      tipPopup(context),
      header(context, slotHistoryActions()),
      stagePanel(context, session.getValueTreeState()),
      learnPanel(context),
      outletPanel(context, session.getValueTreeState()),
      spacePanel(context, session.getValueTreeState()),
      cleanPanel(context, session.getValueTreeState()),
      learnMenus(session, [this] { refresh(); }),
      tailInputs(session),
      headerExtras(context, *this, headerServices()),
      settings(ui::EditorSettings::open()),
      sizeKeeper(*this, layout, *settings)
{
    // Text the framework draws itself then uses the embedded regular face.
    lookAndFeel.setDefaultSansSerifTypeface(context.regular);
    setLookAndFeel(&lookAndFeel);

    background.setImage(bakedImage());
    // At z-order 0 the baked picture stays behind every component added later.
    addAndMakeVisible(background, 0);

    stagePanel.setView(ui::EditorSettings::stageView(*settings), false);
    // A change of view is saved at once and refreshed, since refreshViews only feeds the tail
    // graph in view 0.
    stagePanel.onViewChanged = [this](int view) {
        settings->setValue(ui::EditorSettings::stageViewKey, view);
        refresh();
    };
    connectLearnPanel();

    addAndMakeVisible(header);
    // Each panel is placed by its own layout id; the help cap is placed the same way, while the
    // header is placed from its row bounds in resized.
    for (auto* panel : panels())
    {
        addAndMakeVisible(*panel);
        placed.emplace_back(panel->getLayoutId(), panel);
    }
    placed.emplace_back("header.help", &headerExtras.helpCap());
    headerExtras.raiseNotice();
    // Added hidden; the pointer in the context lets components drawn with that context reach it.
    addChildComponent(tipPopup);
    context.tipPopup = &tipPopup;

    session.getValueTreeState().state.addListener(this);
    // Sets the scale and child bounds from the current width before the first refresh draws
    // anything.
    resized();
    setWantsKeyboardFocus(true);
    refresh();
    startTimer(refreshMilliseconds);
}

ZQ6Editor::~ZQ6Editor()
{
    // The timer stops first so no refresh runs while parts are being torn down; the listener is
    // removed because the state tree belongs to the session.
    stopTimer();
    session.getValueTreeState().state.removeListener(this);
    headerExtras.closeFeedback();
    // Components must not keep a pointer to the look and feel member once it is destroyed, so it
    // is detached here.
    setLookAndFeel(nullptr);
}

std::array<ui::PanelBase*, 5> ZQ6Editor::panels() noexcept
{
    return { &stagePanel, &learnPanel, &outletPanel, &spacePanel, &cleanPanel };
}

void ZQ6Editor::connectLearnPanel()
{
    learnPanel.onModeClicked = [this] { learnMenus.showMode(learnPanel.getModeWindow()); };
    learnPanel.onSourceClicked = [this] { learnMenus.showSource(learnPanel.getSourceWindow()); };
    learnPanel.onCharacterClicked = [this] { learnMenus.showCharacter(learnPanel.getCharacterWindow()); };
    // A refused start records the sample rate at that moment; a successful start clears it.
    // learnDisplay compares it with the current rate to show a no-input notice.
    learnPanel.onLearnClicked = [this] {
        if (session.getLearnControl().isIdle())
            learnRefusedAtRate = session.startLearn() ? std::nullopt : std::optional(processor.getSampleRate());
        else
            session.cancelLearn();
        refresh();
    };
    // The caps are refused while Learn runs; they follow its state at once.
    learnPanel.onStateChanged = [this](int) { header.refresh(); };
}

ui::HeaderExtras::Services ZQ6Editor::headerServices()
{
    return { sharedUpdateCore(), helpInfo(), quil::help::makeFeedbackSender(helpInfo()),
             [](const juce::String& url) { juce::URL(url).launchInDefaultBrowser(); } };
}

ui::SlotHistoryActions ZQ6Editor::slotHistoryActions()
{
    ui::SlotHistoryActions actions;
    // Each lambda captures the editor, so the header caps must not call them after the editor is
    // gone.
    actions.activeSlot = [this] { return session.getActiveSlot(); };
    actions.learnRunning = [this] { return !session.getLearnControl().isIdle(); };
    actions.canUndo = [this] { return session.canUndo(); };
    actions.canRedo = [this] { return session.canRedo(); };
    actions.switchSlot = [this](int index) { session.switchSlot(index); };
    actions.copySlot = [this] { session.copySlot(); };
    actions.undoOrRedo = [this](bool undo) { session.undoOrRedo(undo); };
    return actions;
}

void ZQ6Editor::mouseDown(const juce::MouseEvent&)
{
    // Clicking empty space takes the keyboard focus back, so the undo shortcuts keep reaching
    // keyPressed.
    grabKeyboardFocus();
}

bool ZQ6Editor::keyPressed(const juce::KeyPress& key)
{
    const auto shortcut = ui::historyShortcutFor(key);
    // Keys other than undo or redo return false and pass on to the parent or host.
    if (shortcut == ui::HistoryShortcut::none)
        return false;
    header.undoOrRedo(shortcut == ui::HistoryShortcut::undo);
    return true;
}

void ZQ6Editor::resized()
{
    // The scale comes from the width alone, e.g. a base width of 1000 drawn 1500 wide gives 1.5;
    // each placed rectangle is scaled by it.
    context.scale = static_cast<float>(getWidth()) / static_cast<float>(layout.baseWidth);
    background.setBounds(getLocalBounds());
    for (auto& [id, component] : placed)
        component->setBounds(layout.scaledRect(id, context.scale));
    header.setBounds(header.rowBounds());
    header.resized();
    headerExtras.layout();
    repaint();
}

void ZQ6Editor::refresh()
{
    refreshViews();
    // exchange clears the flag in the same step as it reads it, so a tree change that arrives
    // during the reread sets it again for the next refresh.
    if (suggestionsStale.exchange(false))
        refreshSuggestions();
    outletPanel.setSendMode(session.getMode() == PluginSession::send);
    stagePanel.getEq().followHostRate(processor.getSampleRate());
    refreshBypass();
    header.refresh();
    learnPanel.update(learnDisplay());
    refreshDelta();
}

void ZQ6Editor::refreshViews()
{
    // Each peak is reported once: read them a single time for the meters and the tail pulse.
    const auto peaks = session.getMeterPeaks().readAndClearAll();
    outletPanel.getMeters().update(peaks);
    // The tail graph is fed only while the stage shows view 0; peaks 0 and 1 are its left and
    // right input pulse.
    if (stagePanel.getView() == 0)
        stagePanel.getTail().refresh(tailInputs.read(), peaks[0], peaks[1]);
    cleanPanel.getBands().update(session.getUnmaskReductionsDb());
}

void ZQ6Editor::refreshSuggestions()
{
    auto& state = session.getValueTreeState();
    const auto baseline = readBaseline(state.state, state);
    for (auto* knob : knobs())
    {
        const auto index = knob->getSuggestionIndex();
        // A negative index marks a knob that has no baseline suggestion.
        if (index < 0)
            continue;
        const auto& value = baseline.values[static_cast<size_t>(index)];
        // The suggestion is shown only when the baseline is valid and holds a value for this knob;
        // otherwise it is hidden and 0 is passed as the value.
        knob->setSuggestion(baseline.valid && value.has_value(), value.value_or(0.0f));
    }
}

std::vector<ui::GlassKnob*> ZQ6Editor::knobs() const
{
    std::vector<ui::GlassKnob*> all;
    for (const auto* owned : { &spacePanel.allKnobs(), &cleanPanel.allKnobs(), &outletPanel.allKnobs() })
        for (const auto& knob : *owned)
            all.push_back(knob.get());
    return all;
}

ui::LearnDisplay ZQ6Editor::learnDisplay() const
{
    const auto& control = session.getLearnControl();
    ui::LearnDisplay display;
    display.send = session.getMode() == PluginSession::send;
    display.selection = session.getSourceSelection();
    display.autoCharacter = session.getAutoCharacter();
    display.state = control.getState();
    // Relaxed loads are enough here because each value is only displayed and is read again on the
    // next tick.
    display.status = static_cast<LearnStatus>(control.status.load(std::memory_order_relaxed));
    display.progress = control.progress.load(std::memory_order_relaxed);
    display.waitingForSignal = control.waitingForSignal.load(std::memory_order_relaxed);
    // A refused start says so until audio starts at a rate of its own (a Standalone's device chosen).
    display.noInput = learnRefusedAtRate == processor.getSampleRate();
    return display;
}

bool ZQ6Editor::switchedOn(const char* parameterId) const
{
    const auto* value = session.getValueTreeState().getRawParameterValue(parameterId);
    // A parameter that is missing counts as off; a raw value at or above 0.5 counts as on.
    return value != nullptr && value->load(std::memory_order_relaxed) >= 0.5f;
}

void ZQ6Editor::refreshBypass()
{
    const auto bypassed = switchedOn(idOf(Param::bypass));
    // The panels' alpha changes only when the bypass state flips; bypassShown starts false, so the
    // panels keep full opacity until bypass is first seen on.
    if (bypassed == bypassShown)
        return;
    bypassShown = bypassed;
    for (auto* panel : panels())
        panel->setAlpha(bypassed ? bypassedPanelOpacity : 1.0f);
}

void ZQ6Editor::refreshDelta()
{
    // Either delta switch turns the clean panel's delta display on.
    cleanPanel.setDeltaActive(switchedOn(idOf(Param::deltaUnmask)) || switchedOn(idOf(Param::deltaShaping)));
}
} // namespace zq6
