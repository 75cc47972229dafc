/*
 * Runs the real plugin editor in a desktop test window and checks what its panels show and do. It
 * covers help text, readouts that fit at several widths, unit toggles that swap knobs, the two
 * delta buttons, the Mix lock in send mode, Learn progress and status, the Learn menus and
 * baseline suggestions. Tests change parameters through the value tree state, the session or
 * simulated mouse gestures. Before reading the UI they call refresh or pump messages, because the
 * panels pick up changes from those.
 */
#include "learn/LearnMenus.h"
#include "params/ParameterTable.h"
#include "support/DisplayCheck.h"
#include "support/LearnPlayer.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/ParameterGestures.h"
#include "support/ProcessorHarness.h"
#include "support/ProcessorInternals.h"
#include "support/ScopedSettingsHome.h"
#include "ui/help/HelpTable.h"
#include "ui/shell/GlassLookAndFeel.h"
#include "ui/shell/ZQ6Editor.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
// One rate feeds both the harness and the Learn player, so the Learn clock advances in step with
// the audio the processor is given.
constexpr double rate = 48000.0;

// The accessibility handler and its value interface are dereferenced directly, so the component
// must provide both.
juce::String accessibleValue(juce::Component& component)
{
    return component.getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString();
}

// The real editor in a desktop window, on a prepared processor whose Learn clock advances with the
// audio it is fed.
class Panels : public testing::Test
{
protected:
    // The fixture constructor has already built the editor and window when this skip runs; only
    // the test body is skipped.
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
    // Putting the editor in a visible window gives the mouse driver real screen coordinates to
    // click.
    Panels() { window.addAndMakeVisible(*editor); }

    ZQ6AudioProcessor& processor() { return harness.processor(); }
    PluginSession& session() { return processor().session(); }
    // Gathers the Space, Clean and Output knobs in that order as raw pointers; the panels keep
    // ownership.
    std::vector<ui::GlassKnob*> allKnobs()
    {
        std::vector<ui::GlassKnob*> knobs;
        for (const auto* owned : { &editor->getSpacePanel().allKnobs(), &clean().allKnobs(), &editor->getOutletPanel().allKnobs() })
            for (const auto& knob : *owned)
                knobs.push_back(knob.get());
        return knobs;
    }
    // The height comes from the layout for that width, so the editor is laid out exactly as the
    // host would size it.
    void showAtWidth(int width) { editor->setSize(width, editor->getUiContext().layout->heightForWidth(width)); }
    juce::AudioProcessorValueTreeState& state() { return session().getValueTreeState(); }
    ui::LearnPanel& learn() { return editor->getLearnPanel(); }
    ui::CleanPanel& clean() { return editor->getCleanPanel(); }

    // Switches are set through the host path with 0 or 1 so the parameter's listeners fire just as
    // they do for automation.
    void setSwitch(const char* id, bool on) { state().getParameter(id)->setValueNotifyingHost(on ? 1.0f : 0.0f); }
    // A normalised switch value reads as on from 0.5 upward.
    bool isOn(const char* id) { return valueOf(state(), id) >= 0.5f; }

    // Plays `seconds` of noise (silence at peak 0) through Learn, then refreshes.
    void play(double seconds, float peak = 0.5f)
    {
        // Refreshing after playing lets the Learn panel show the status the processed audio
        // produced.
        player.play(seconds, peak);
        editor->refresh();
    }

    // Declared first, so it is built before and destroyed after everything else in the fixture.
    ScopedSettingsHome home;
    ProcessorHarness harness { rate, 256 };
    LearnPlayer player { harness, rate };
    // The processor's editor is downcast to reach panel accessors; the later members all rely on
    // this object.
    std::unique_ptr<ZQ6Editor> editor { dynamic_cast<ZQ6Editor*>(processor().createEditor()) };
    // Declared after the editor, so the window is destroyed first, while the editor it shows still
    // exists.
    DesktopTestWindow window { 1120, 630 };
    MouseDriver mouse { window };
};

TEST_F(Panels, EveryPanelAndKnobCarriesItsHelp)
{
    const std::pair<juce::Component*, const char*> panels[] = {
        { &editor->getStagePanel(), "Stage" }, { &learn(), "Learn" }, { &editor->getOutletPanel(), "Output" },
        { &editor->getSpacePanel(), "Space" }, { &clean(), "Clean" }
    };
    for (const auto& [panel, title] : panels)
        EXPECT_EQ(panel->getTitle(), title);

    const auto knobs = allKnobs();
    // Asserting the count stops the per-knob loop from running over an unexpected set.
    ASSERT_EQ(knobs.size(), 20u);
    for (auto* knob : knobs)
    {
        EXPECT_EQ(knob->getTooltip(), ui::tooltipText(knob->getComponentID())) << knob->getComponentID();
        // The value readout must lie wholly inside the knob's parent, so it is never clipped by
        // the panel.
        EXPECT_TRUE(knob->getParentComponent()->getLocalBounds().contains(knob->getReadout().getBounds()))
            << knob->getComponentID();
    }
    EXPECT_EQ(learn().getSourceWindow().getTooltip(), ui::tooltipText("ui.source"));
    EXPECT_EQ(clean().getDeltaShaping().getTitle(), "Delta Shaping");
}

// Every value window shows the whole text of every value of its parameter at every editor width: a
// long text is drawn smaller, never cut off, and keeps clear of the window's edges and a unit toggle.
TEST_F(Panels, ReadoutsShowTheWholeTextOfEveryValueAtEveryWidth)
{
    // 200 steps cover the normalised travel from 0 to 1 inclusive, 201 values per knob.
    constexpr int steps = 200;
    for (const auto width : { 896, 1120, 1280 })
    {
        showAtWidth(width);
        // The UI scale is both the minimum pixel margin from the readout's edges and the
        // multiplier for the smallest allowed font.
        const auto s = editor->getUiContext().scale;
        for (auto* knob : allKnobs())
        {
            auto* parameter = state().getParameter(knob->getComponentID());
            const auto& readout = knob->getReadout();
            for (int step = 0; step <= steps; ++step)
            {
                parameter->setValueNotifyingHost(static_cast<float>(step) / steps);
                const auto fit = readout.fitted();
                const auto text = parameter->getCurrentValueAsText();
                const auto where = knob->getComponentID() + " = " + text + " at " + juce::String(width);
                // With the unit attached, the number carries the label too, so a text of 2.00 with
                // label s must read 2.00s.
                ASSERT_EQ(fit.number, knob->getOptions().unitAttached ? text + parameter->getLabel() : text) << where;
                ASSERT_LE(ui::GlassLookAndFeel::textWidth(fit.numberFont, fit.number), fit.numberArea.getWidth()) << where;
                ASSERT_GE(fit.numberArea.getX(), s) << where;
                ASSERT_LE(fit.numberArea.getRight(), readout.getWidth() - s) << where;
                // A long text may shrink, but not below 70 % of the scaled nominal number size.
                ASSERT_GE(fit.numberFont.getHeightInPoints(), 0.7f * ui::KnobReadout::numberSize * s) << where;
                if (fit.unit.isNotEmpty())
                {
                    ASSERT_LE(ui::GlassLookAndFeel::textWidth(fit.unitFont, fit.unit), fit.unitArea.getWidth()) << where;
                    ASSERT_LE(fit.unitArea.getRight(), readout.getWidth() - s) << where;
                }
            }
            // Restoring the default leaves each parameter as it was before this knob's sweep, so
            // the next width starts from the same state.
            parameter->setValueNotifyingHost(parameter->getDefaultValue());
        }
    }
}

// The unit toggles label their items at 11 units, as large as the Stage view and Unmask speed
// labels, and explain themselves on hover like every other control.
TEST_F(Panels, UnitTogglesReadAtElevenUnitsAndEveryChoiceGroupHasATip)
{
    // The narrowest width tested is the one most likely to crowd the item labels.
    showAtWidth(896);
    const auto s = editor->getUiContext().scale;
    auto& space = editor->getSpacePanel();
    const std::pair<ui::ChoiceGroup*, const char*> groups[] = { { &space.getDecayUnit(), "ui.unitDecay" },
                                                                { &space.getPreDelayUnit(), "ui.unitPreDelay" },
                                                                { &editor->getStagePanel().getViewSwitch(), "ui.stageView" },
                                                                { &clean().getSpeed(), "ui.unmaskSpeed" } };
    for (const auto& [group, key] : groups)
    {
        // 11 units times the current scale, with a 0.01-point tolerance.
        EXPECT_NEAR(group->labelFont().getHeightInPoints(), 11.0f * s, 0.01f) << key;
        EXPECT_EQ(group->getTooltip(), ui::tooltipText(key));
        // Guards against both sides being an empty string, which would satisfy the equality above.
        EXPECT_TRUE(group->getTooltip().isNotEmpty()) << key;
        for (int i = 0; i < group->getNumItems(); ++i)
            EXPECT_LE(ui::GlassLookAndFeel::textWidth(group->labelFont(), group->itemText(i)), group->itemArea(i).getWidth())
                << key << " " << group->itemText(i);
    }
}

TEST_F(Panels, ClickingEqShowsTheWetEqAndRemembersIt)
{
    auto& stage = editor->getStagePanel();
    auto& viewSwitch = stage.getViewSwitch();
    // Item 1 of the view switch is the EQ view.
    mouse.click(viewSwitch, viewSwitch.itemArea(1).getCentre());

    EXPECT_EQ(stage.getView(), 1);
    EXPECT_TRUE(stage.getEq().isVisible());
    EXPECT_FALSE(stage.getTail().isVisible());
    // The EQ replaces the tail in the same area rather than taking new space.
    EXPECT_EQ(stage.getEq().getBounds(), stage.getTail().getBounds());
}

TEST_F(Panels, SwitchingTheDecayUnitSwapsTheVisibleKnobAtOnce)
{
    auto& space = editor->getSpacePanel();
    auto& seconds = space.knob(idOf(Param::decay));
    auto& beats = space.knob(idOf(Param::decayBeats));
    EXPECT_TRUE(seconds.isVisible());
    EXPECT_FALSE(beats.isVisible());

    auto& toggle = space.getDecayUnit();
    // Item 1 of the decay toggle selects beats.
    mouse.click(toggle, toggle.itemArea(1).getCentre());

    EXPECT_TRUE(isOn(idOf(Param::decayUnit)));
    EXPECT_FALSE(seconds.isVisible());
    EXPECT_FALSE(seconds.getReadout().isVisible());
    EXPECT_TRUE(beats.isVisible());
    EXPECT_EQ(beats.getBounds(), seconds.getBounds());

    // The seconds knob is hidden now, but it must still follow its parameter once the pumped
    // messages deliver the change.
    state().getParameter(idOf(Param::decay))->setValueNotifyingHost(state().getParameter(idOf(Param::decay))->convertTo0to1(7.5f));
    pumpMessages(20);
    EXPECT_NEAR(seconds.getValue(), 7.5, 0.01);

    // No message pump here: the predelay knob swap must be visible as soon as the parameter
    // changes.
    setSwitch(idOf(Param::predelayUnit), true);
    EXPECT_TRUE(space.knob(idOf(Param::predelayNote)).isVisible());
    EXPECT_FALSE(space.knob(idOf(Param::predelay)).isVisible());
}

// Switch states before a click on Delta Shaping and the states expected after it.
struct DeltaCase
{
    bool unmaskBefore;
    bool shapingBefore;
    bool unmaskAfter;
    bool shapingAfter;
};

class DeltaButtons : public Panels, public testing::WithParamInterface<DeltaCase>
{
};

// The cases trace the rule: with Unmask on and Shaping off, the click turns Shaping on and Unmask
// off. With both on, it turns Shaping off and keeps Unmask. With Shaping alone, it turns Shaping
// off.
TEST_P(DeltaButtons, OneAtATimeByAClick)
{
    const auto c = GetParam();
    setSwitch(idOf(Param::deltaUnmask), c.unmaskBefore);
    setSwitch(idOf(Param::deltaShaping), c.shapingBefore);
    // Pumping lets the buttons show the preset states before the click reads them.
    pumpMessages(20);

    mouse.clickCentre(clean().getDeltaShaping());

    EXPECT_EQ(isOn(idOf(Param::deltaUnmask)), c.unmaskAfter);
    EXPECT_EQ(isOn(idOf(Param::deltaShaping)), c.shapingAfter);
    // isDeltaActive is read after refresh, so it reflects the new parameter values.
    editor->refresh();
    EXPECT_EQ(clean().isDeltaActive(), c.unmaskAfter || c.shapingAfter);
}

INSTANTIATE_TEST_SUITE_P(Clicks, DeltaButtons,
                         testing::Values(DeltaCase { true, false, false, true }, DeltaCase { true, true, true, false },
                                         DeltaCase { false, true, false, false }));

// Automation may set both switches on; the one-at-a-time rule applies only to clicks, so both
// buttons show on.
TEST_F(Panels, AutomatedDeltaLeavesTheOtherOn)
{
    setSwitch(idOf(Param::deltaUnmask), true);
    setSwitch(idOf(Param::deltaShaping), true);
    pumpMessages(20);

    EXPECT_TRUE(isOn(idOf(Param::deltaUnmask)));
    EXPECT_TRUE(clean().getDeltaUnmask().getToggleState());
    EXPECT_TRUE(clean().getDeltaShaping().getToggleState());
}

TEST_F(Panels, SendModeFixesMixAtAHundredAndLetsClicksThrough)
{
    auto& mix = editor->getOutletPanel().getMix();
    // Mix must come back unchanged after the gestures below, which the locked knob ignores.
    const auto before = valueOf(state(), idOf(Param::mix));
    session().setMode(PluginSession::send);
    editor->refresh();

    EXPECT_EQ(mix.displayText(), "100");
    // The accessible value tells screen readers that the number cannot be changed.
    EXPECT_TRUE(accessibleValue(mix).endsWith(" (fixed)"));
    EXPECT_FALSE(mix.isEnabled());
    EXPECT_FALSE(mix.getReadout().isEnabled());

    const auto centre = mix.getLocalBounds().toFloat().getCentre();
    mouse.press(mix, centre);
    // Pressing a disabled Mix must not open the tip popup.
    EXPECT_EQ(editor->getTipPopup().owner(), nullptr);
    mouse.drag(mix, centre.translated(0.0f, -60.0f));
    mouse.release(mix, centre.translated(0.0f, -60.0f));
    // A double-click on the value window would normally start text entry, so no editing must begin
    // either.
    mouse.doubleClick(mix.getWindowHit(), mix.getWindowHit().getLocalBounds().toFloat().getCentre());
    EXPECT_FLOAT_EQ(valueOf(state(), idOf(Param::mix)), before);
    EXPECT_FALSE(mix.isEditingValue());

    session().setMode(PluginSession::insert);
    editor->refresh();
    EXPECT_TRUE(mix.isEnabled());
    EXPECT_FALSE(accessibleValue(mix).endsWith(" (fixed)"));
    // Mix's default is 0.3, so in insert mode the text is no longer 100.
    EXPECT_NE(mix.displayText(), "100");
}

// The percentage rounds halves away from zero: 4 of 160 blocks is 2.5 %, shown as 3 %.
TEST_F(Panels, LearnProgressRoundsHalvesAwayFromZero)
{
    mouse.clickCentre(learn().getLearnButton());
    ASSERT_TRUE(session().getLearnControl().isListening());
    const struct
    {
        float heard, target;
        const char* text;
    } cases[] = { { 4, 160, "Listening... 3%" }, { 1, 8, "Listening... 13%" }, { 1, 3, "Listening... 33%" },
                  { 159, 160, "Listening... 99%" }, { 160, 160, "Listening... 100%" } };
    for (const auto& c : cases)
    {
        ProcessorInternals::learnControl(processor()).progress.store(c.heard / c.target);
        editor->refresh();
        EXPECT_EQ(learn().getLearnButton().getStatus(), c.text) << c.heard << "/" << c.target;
    }
}

// Drives a full Learn cycle with audio through the player.
TEST_F(Panels, LearnStatusFollowsARealCycle)
{
    mouse.clickCentre(learn().getLearnButton());
    ASSERT_TRUE(session().getLearnControl().isListening());
    editor->refresh();
    auto& button = learn().getLearnButton();
    EXPECT_EQ(button.getCaption(), "Cancel");
    EXPECT_EQ(button.getStatus(), "Listening... 0%");
    EXPECT_EQ(button.getTooltip(), ui::tooltipText("ui.learnCancel"));
    // While listening, the source window and the slot B header cap are disabled.
    EXPECT_FALSE(learn().getSourceWindow().isEnabled());
    EXPECT_FALSE(editor->getHeaderCaps().cap(ui::HeaderCaps::slotB).isEnabled());

    // One second of silence keeps the status at 0 %. After 3.5 s in total without signal, the
    // status changes to waiting.
    play(1.0, 0.0f);
    EXPECT_EQ(button.getStatus(), "Listening... 0%");
    play(2.5, 0.0f);
    EXPECT_EQ(button.getStatus(), "Waiting for a signal...");

    // Two seconds of noise move progress above zero.
    play(2.0);
    EXPECT_TRUE(button.getStatus().startsWith("Listening... "));
    EXPECT_GT(button.getProgress(), 0.0f);

    // Plays up to 40 half-second blocks, 20 s in all, and stops as soon as the Learn control
    // returns to idle.
    for (int i = 0; i < 40 && !session().getLearnControl().isIdle(); ++i)
        play(0.5);
    EXPECT_EQ(button.getCaption(), "Learned");
    EXPECT_EQ(button.getStatus(), "");
    // A negative progress is read here after Learn completes.
    EXPECT_LT(button.getProgress(), 0.0f);
    EXPECT_TRUE(button.isLearned());
    EXPECT_TRUE(learn().getSourceWindow().isEnabled());
    EXPECT_EQ(button.getTooltip(), ui::tooltipText("ui.learn"));
}

TEST_F(Panels, WindowsShowTheSourceAndWhatAutoStandsFor)
{
    // Auto shows, in parentheses, the character that the chosen source resolves to.
    ASSERT_TRUE(session().chooseSource(0, 1)); // "Subtle" defaults to Chamber
    editor->refresh();

    EXPECT_EQ(learn().getCharacterWindow().getValue(), "Auto (Chamber)");
    EXPECT_EQ(learn().getSourceWindow().getKey(), juce::String::fromUTF8("Source \xc2\xb7 Universal"));
    EXPECT_EQ(learn().getSourceWindow().getValue(), "Subtle");
    EXPECT_EQ(learn().getSourceWindow().accessibleValueText(), juce::String::fromUTF8("Universal \xe2\x80\xba Subtle"));
    EXPECT_EQ(learn().getModeWindow().getKey(), "Routing");
    EXPECT_EQ(learn().getModeWindow().getValue(), "Insert");
}

// A flattened copy of one popup menu entry, so tests can compare menus as plain vectors.
struct MenuItem
{
    int id;
    juce::String text;
    bool ticked;
    bool enabled;
};

// Walks the menu and its submenus in order and keeps only items with a non-zero ID, so separators
// and other zero-ID entries are dropped.
std::vector<MenuItem> itemsOf(const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID != 0)
            items.push_back({ item.itemID, item.text, item.isTicked, item.isEnabled });
    }
    return items;
}

TEST_F(Panels, MenusTickTheCurrentChoice)
{
    ASSERT_TRUE(session().chooseSource(2, 1));
    auto& menus = editor->getLearnMenus();

    const auto sources = itemsOf(menus.sourceMenu());
    // The flattened source menu holds 20 selectable items, Init first.
    ASSERT_EQ(sources.size(), 20u);
    EXPECT_EQ(sources.front().id, learnmenus::initId);
    EXPECT_EQ(sources.front().text, "Init");
    std::vector<int> ticked;
    for (const auto& item : sources)
        if (item.ticked)
            ticked.push_back(item.id);
    // Exactly one item is ticked, and it is the chosen source.
    EXPECT_EQ(ticked, std::vector<int> { learnmenus::sourceId(2, 1) });
    const auto sourceMenu = menus.sourceMenu();
    // A top-level walk only, so the group entry that holds the ticked source is found.
    juce::PopupMenu::MenuItemIterator groups(sourceMenu);
    while (groups.next() && groups.getItem().text != "Drums") {}
    EXPECT_TRUE(groups.getItem().isTicked);

    const auto characters = itemsOf(menus.characterMenu());
    ASSERT_EQ(characters.size(), 5u);
    EXPECT_EQ(characters[0].text, "Auto (Plate)"); // "Snare" defaults to Plate
    EXPECT_TRUE(characters[0].ticked);
    EXPECT_EQ(characters[4].text, "Plate");

    // Each mode comes with its explanation, one line per sentence, which cannot be chosen.
    const auto modes = itemsOf(menus.modeMenu());
    ASSERT_EQ(modes.size(), 6u);
    EXPECT_EQ(modes[0].text, "Insert");
    EXPECT_TRUE(modes[0].ticked);
    EXPECT_EQ(modes[1].text + " " + modes[2].text, ui::help("ui.modeInsert")->body);
    EXPECT_EQ(modes[3].text, "Send");
    EXPECT_FALSE(modes[3].ticked);
    EXPECT_EQ(modes[4].text + " " + modes[5].text, ui::help("ui.modeSend")->body);
    for (const auto* line : { &modes[1], &modes[2], &modes[4], &modes[5] })
    {
        EXPECT_FALSE(line->enabled) << line->text;
        // Choosing a disabled explanation line leaves the mode at Insert.
        menus.modeChosen(line->id);
        EXPECT_EQ(session().getMode(), PluginSession::insert);
    }
}

// Each menu callback applies its choice to the session and refreshes the windows straight away.
TEST_F(Panels, AChosenIdRunsItsActionAndRefreshes)
{
    auto& menus = editor->getLearnMenus();
    menus.sourceChosen(learnmenus::sourceId(5, 1));
    EXPECT_EQ(session().getSourceSelection().group, 5);
    EXPECT_EQ(learn().getSourceWindow().getValue(), "Pad");

    menus.characterChosen(learnmenus::characterId(1));
    EXPECT_EQ(session().getSourceSelection().character, 1);
    EXPECT_EQ(learn().getCharacterWindow().getValue(), "Room");

    menus.modeChosen(learnmenus::modeId(PluginSession::send));
    EXPECT_EQ(session().getMode(), PluginSession::send);
    EXPECT_EQ(learn().getModeWindow().getValue(), "Send");
    EXPECT_TRUE(editor->getOutletPanel().getMix().isFixed());

    // JUCE popups return 0 when dismissed, so ID 0 changes nothing. Init then resets the group to
    // 0 and the mode to insert.
    menus.sourceChosen(0);
    EXPECT_EQ(session().getSourceSelection().group, 5);
    menus.sourceChosen(learnmenus::initId);
    EXPECT_EQ(session().getSourceSelection().group, 0);
    EXPECT_EQ(session().getMode(), PluginSession::insert);
}

// Menu choices are ignored while Learn is listening.
TEST_F(Panels, MenusDoNothingWhileLearnListens)
{
    ASSERT_TRUE(session().startLearn());
    auto& menus = editor->getLearnMenus();
    menus.sourceChosen(learnmenus::sourceId(3, 0));
    menus.modeChosen(learnmenus::modeId(PluginSession::send));
    EXPECT_EQ(session().getSourceSelection().group, 0);
    EXPECT_EQ(session().getMode(), PluginSession::insert);
    // Cancelling ends the listening the test started.
    session().cancelLearn();
}

// The decay is set away from the source's suggested value so the knob shows the suggestion; motion
// gets none.
TEST_F(Panels, BaselineSuggestionShowsOnTheKnobAfterRefresh)
{
    ASSERT_TRUE(session().chooseSource(2, 1)); // "Snare" suggests 0.2295 s
    harness.set(idOf(Param::decay), 3.0f);
    auto& decay = editor->getSpacePanel().knob(idOf(Param::decay));
    auto& motion = editor->getSpacePanel().knob(idOf(Param::motion));
    editor->refresh();

    EXPECT_TRUE(decay.showsSuggestion());
    EXPECT_TRUE(accessibleValue(decay).contains("suggested"));
    EXPECT_FALSE(motion.showsSuggestion());

    // Once decay equals the suggestion, the marker disappears.
    harness.set(idOf(Param::decay), 0.2295f);
    editor->refresh();
    EXPECT_FALSE(decay.showsSuggestion());
}
} // namespace
} // namespace zq6::test
