/*
 * Tests the help table, the lookup helpers built on it, and the tip popup that the editor owns.
 * The table tests call ui::helpEntries, ui::help, ui::tooltipText and ui::applyHelp directly. The
 * popup tests build a full processor and editor under a scoped settings home and drive the
 * editor's one popup through show, place and hide.
 */
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "support/ScopedSettingsHome.h"
#include "ui/help/HelpTable.h"
#include "ui/help/TipPopup.h"
#include "ui/shell/ZQ6Editor.h"

#include <gtest/gtest.h>

#include <set>

namespace zq6::test
{
TEST(HelpTable, HoldsOneEntryPerKeyForEveryParameterShownAndTheUiKeys)
{
    const auto& entries = ui::helpEntries();
    // The count is pinned, so adding or removing a knob's parameter or a UI help key means
    // changing this number too.
    ASSERT_EQ(entries.size(), 51u);
    std::set<juce::String> keys;
    for (const auto& entry : entries)
    {
        // std::set::insert reports false in .second when the key is already present, so a
        // duplicate key fails here and prints itself.
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        EXPECT_STRNE(entry.title, "");
        EXPECT_STRNE(entry.body, "");
    }
    // Only the first and last keys are pinned; the order of the entries between them is not
    // checked.
    EXPECT_STREQ(entries.front().key, "size");
    EXPECT_STREQ(entries.back().key, "ui.panelHeader");

    // Every knob's parameter has the entry its tooltip and popup read, titled with its label.
    for (const auto& row : parameterTable)
        if (row.knob.panel != KnobPanel::none)
        {
            const auto* entry = ui::help(row.id);
            ASSERT_NE(entry, nullptr) << row.id;
            EXPECT_STREQ(entry->title, row.label);
        }
}

TEST(HelpTable, LooksUpByExactKey)
{
    EXPECT_EQ(ui::help("unknown"), nullptr);
    // Lookup is by exact, case-sensitive key: the entry is "mix", so "Mix" finds nothing.
    EXPECT_EQ(ui::help("Mix"), nullptr);
    EXPECT_TRUE(ui::tooltipText("unknown").isEmpty());
    // As both examples show, a tooltip is the entry's title, a spaced hyphen, then its body.
    EXPECT_EQ(ui::tooltipText("output"), "Output - Output level after the reverb, in dB.");
    EXPECT_EQ(ui::tooltipText("ui.learnCancel"), "Cancel - Stop listening.");
}

TEST(HelpTable, ApplyHelpSetsTheAccessibleTitleAndDescription)
{
    juce::Component component;
    ui::applyHelp(component, "mix");
    EXPECT_EQ(component.getTitle(), "Mix");
    EXPECT_EQ(component.getDescription(), "How much reverb is in the output. It is fixed at 100% in Send mode.");

    // An unknown key leaves the component as it was, so the title from the earlier call survives.
    ui::applyHelp(component, "unknown");
    EXPECT_EQ(component.getTitle(), "Mix");
}

class TipPopupInEditor : public testing::Test
{
protected:
    ScopedSettingsHome home;
    ZQ6AudioProcessor processor;
    // Members are built in declaration order, so the processor exists before its editor and
    // outlives it, and popup can bind into the already built editor.
    std::unique_ptr<ZQ6Editor> editor { dynamic_cast<ZQ6Editor*>(processor.createEditor()) };
    ui::TipPopup& popup = editor->getTipPopup();
};

TEST_F(TipPopupInEditor, IsTheContextsPopupHiddenAndDeafToClicks)
{
    EXPECT_EQ(editor->getUiContext().tipPopup, &popup);
    EXPECT_FALSE(popup.isVisible());
    bool clicksSelf = true, clicksChildren = true;
    // Both flags are written through references and start true, so a false must come from the
    // popup.
    popup.getInterceptsMouseClicks(clicksSelf, clicksChildren);
    EXPECT_FALSE(clicksSelf);
    EXPECT_FALSE(clicksChildren);
}

TEST_F(TipPopupInEditor, GrowsWithItsTextsAndStaysInsideTheEditor)
{
    juce::Component owner;
    // Empty body, hint and suggestion give the height of a heading alone, the baseline for the
    // taller show below.
    popup.show(&owner, "Mix", "", "", "");
    const auto headingOnly = popup.getBounds();
    popup.show(&owner, "Mix", ui::help("mix")->body, "Double-click to type", "Suggested: 30%");
    EXPECT_GT(popup.getHeight(), headingOnly.getHeight());
    EXPECT_EQ(popup.owner(), &owner);

    const auto size = popup.getBounds().getWidth();
    // This rectangle starts 20 px left of the editor's right edge, so it would overhang; the popup
    // is moved left until its right edge meets the editor's, and its width stays the same.
    popup.place({ editor->getWidth() - 20, 40, size, popup.getHeight() });
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.getRight(), editor->getWidth());
    EXPECT_EQ(popup.getWidth(), size);

    // A negative origin is clamped to the editor's top-left corner.
    popup.place({ -30, -10, size, popup.getHeight() });
    EXPECT_EQ(popup.getPosition(), juce::Point<int>(0, 0));

    // A rectangle twice the editor's size in each direction is cut down to exactly the editor's
    // bounds.
    popup.place({ 10, 10, editor->getWidth() * 2, editor->getHeight() * 2 });
    EXPECT_EQ(popup.getBounds(), editor->getLocalBounds());
}

TEST_F(TipPopupInEditor, HidingForgetsTheOwner)
{
    juce::Component owner;
    popup.show(&owner, "Size", "Room size.", "", "");
    popup.place({ 0, 0, popup.getWidth(), popup.getHeight() });
    popup.hide();
    EXPECT_FALSE(popup.isVisible());
    // Hiding clears the owner as well as the visibility.
    EXPECT_EQ(popup.owner(), nullptr);
}
} // namespace zq6::test
