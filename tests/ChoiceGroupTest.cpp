/*
 * Tests ChoiceGroup, a grid of selectable items bound to a parameter, and CapSlide, the easing
 * that moves its selection cap. The SpeedGroup fixture attaches a group to the Unmask speed
 * parameter and uses HostRecord to count what a click or an accessibility press sends to the host.
 * The geometry tests derive item rectangles from bounds, layout keys and scale. The slide tests
 * either advance CapSlide by explicit times or pump messages, so a shown group animates while a
 * hidden one jumps.
 */
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "support/DisplayCheck.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/ShippedUi.h"
#include "ui/controls/CapSlide.h"
#include "ui/controls/ChoiceGroup.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
// Counts what reaches the host from a parameter: gestures and value changes.
struct HostRecord : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and unregisters on destruction, so it must not outlive the
    // parameter. Only gesture starts are counted, so one begin and end pair adds 1.
    explicit HostRecord(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~HostRecord() override { parameter.removeListener(this); }

    void parameterValueChanged(int, float) override { ++values; }
    void parameterGestureChanged(int, bool starting) override { gestures += starting ? 1 : 0; }

    juce::AudioProcessorParameter& parameter;
    int values = 0;
    int gestures = 0;
};

// The Unmask speed selector as the Clean panel places it: three items at their layout rectangles.
class SpeedGroup : public testing::Test
{
protected:
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
    SpeedGroup()
    {
        // The layout rectangle at scale 1 is moved to the origin, so the item rectangles are
        // measured relative to the group itself.
        group.setBounds(ui.layout.scaledRect("clean.speed", 1.0f).withZeroOrigin());
        group.useItemRects("clean.speed", { "clean.speed.fast", "clean.speed.med", "clean.speed.slow" });
        group.attach(parameter);
        // onChange is set after attach, so changes records only what happens during a test.
        group.onChange = [this](int index) { changes.push_back(index); };
        window.addAndMakeVisible(group);
    }

    juce::Point<float> centreOf(int index) const { return group.itemArea(index).getCentre(); }

    ShippedUi ui;
    ZQ6AudioProcessor processor;
    juce::RangedAudioParameter& parameter = *processor.session().getValueTreeState().getParameter(idOf(Param::unmaskSpeed));
    ui::ChoiceGroup group { ui.context, { "Fast", "Med", "Slow" }, 1, 20.0f };
    DesktopTestWindow window { 200, 200 };
    MouseDriver mouse { window };
    std::vector<int> changes;
};

TEST_F(SpeedGroup, ParameterSelectsTheItem)
{
    EXPECT_EQ(group.getSelected(), 1);
    // Index 2 is converted to its normalised value. Notifying the host moves the group to item 2,
    // and the group reports that once through onChange.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(2.0f));
    EXPECT_EQ(group.getSelected(), 2);
    EXPECT_EQ(changes, std::vector<int>({ 2 }));
}

TEST_F(SpeedGroup, ClickingTheSelectedItemWritesNothing)
{
    const HostRecord host(parameter);
    // Clicking the item that is already selected produces no gesture, no value and no onChange.
    mouse.click(group, centreOf(1));

    EXPECT_EQ(host.values, 0);
    EXPECT_EQ(host.gestures, 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(group.getSelected(), 1);
}

TEST_F(SpeedGroup, ClickingAnotherItemWritesItAsOneGesture)
{
    const HostRecord host(parameter);
    mouse.click(group, centreOf(0));

    EXPECT_EQ(host.gestures, 1);
    EXPECT_EQ(host.values, 1);
    // The normalised value is converted back to real units and rounded to recover the index, 0.
    EXPECT_EQ(juce::roundToInt(parameter.convertFrom0to1(parameter.getValue())), 0);
    EXPECT_EQ(group.getSelected(), 0);
    EXPECT_EQ(changes, std::vector<int>({ 0 }));
}

TEST_F(SpeedGroup, PressOutsideTheItemsOrOnADisabledGroupDoesNothing)
{
    const HostRecord host(parameter);
    // The point (2, 2) is outside every item area. Disabling the group then makes even an item's
    // centre inert.
    mouse.click(group, { 2.0f, 2.0f });
    group.setEnabled(false);
    mouse.click(group, centreOf(2));

    EXPECT_EQ(host.values, 0);
    EXPECT_EQ(group.getSelected(), 1);
}

TEST_F(SpeedGroup, PointerHoversTheItemUnderIt)
{
    mouse.move(group, centreOf(2));
    EXPECT_EQ(group.getHovered(), 2);
    mouse.move(group, { 2.0f, 2.0f });
    EXPECT_EQ(group.getHovered(), -1);
    mouse.move(group, centreOf(0));
    // Leaving the group through the window clears the hover to -1.
    mouse.move(window, { 199.0f, 199.0f });
    EXPECT_EQ(group.getHovered(), -1);
}

TEST_F(SpeedGroup, ItemsSitAtTheirLayoutRectanglesRelativeToTheGroup)
{
    EXPECT_EQ(group.itemArea(0), juce::Rectangle<float>(17.0f, 11.0f, 40.0f, 14.0f));
    EXPECT_EQ(group.itemArea(2), juce::Rectangle<float>(17.0f, 67.0f, 40.0f, 14.0f));
}

TEST_F(SpeedGroup, ScreenReadersSeeOneRadioButtonPerItem)
{
    auto* groupHandler = group.getAccessibilityHandler();
    ASSERT_NE(groupHandler, nullptr);
    EXPECT_EQ(groupHandler->getRole(), juce::AccessibilityRole::group);
    const auto children = groupHandler->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->getRole(), juce::AccessibilityRole::radioButton);
    EXPECT_EQ(children[2]->getTitle(), "Slow");
    EXPECT_TRUE(children[1]->getCurrentState().isChecked());
    EXPECT_FALSE(children[2]->getCurrentState().isChecked());

    const HostRecord host(parameter);
    // A press on a radio child selects its item and writes one gesture, just like a click.
    children[2]->getActions().invoke(juce::AccessibilityActionType::press);
    EXPECT_EQ(group.getSelected(), 2);
    EXPECT_EQ(host.gestures, 1);
    EXPECT_TRUE(children[2]->getCurrentState().isChecked());
}

TEST_F(SpeedGroup, HelpNamesTheGroupAndItsItems)
{
    // Help keys apply in item order: the second item takes its title from the EQ key, and the
    // third has no key and keeps its label "Slow".
    group.setHelp("ui.unmaskSpeed", { "ui.stageTail", "ui.stageEq" });
    EXPECT_EQ(group.getTitle(), "Unmask speed");
    const auto children = group.getAccessibilityHandler()->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1]->getTitle(), "EQ");
    EXPECT_EQ(children[2]->getTitle(), "Slow");
}

TEST(ChoiceGroupGeometry, GridCellsAreTypeSizeHighWithTwoUnitGaps)
{
    ShippedUi ui(1.0f);
    ui::ChoiceGroup stage(ui.context, { "Tail", "EQ" }, 2, 20.0f);
    stage.setBounds(ui.layout.scaledRect("stage.view", 1.0f));

    // (100 - 6 - 2) / 2 = 46 wide from 3 in, matching the printed labels.
    EXPECT_EQ(stage.itemArea(0), juce::Rectangle<float>(3.0f, 3.0f, 46.0f, 20.0f));
    EXPECT_EQ(stage.itemArea(1), juce::Rectangle<float>(51.0f, 3.0f, 46.0f, 20.0f));

    ui::ChoiceGroup column(ui.context, { "a", "b", "c" }, 1, 10.0f);
    column.setBounds(0, 0, 50, 40);
    // A single column of width 50 leaves 44 after 3 on each side. The third cell starts at 3 + 2 x
    // (10 + 2) = 27.
    EXPECT_EQ(column.itemArea(2), juce::Rectangle<float>(3.0f, 27.0f, 44.0f, 10.0f));
}

TEST(ChoiceGroupGeometry, SegmentsSplitTheInnerAreaAroundTheGap)
{
    ShippedUi ui(2.0f);
    ui::ChoiceGroup unit(ui.context, { "s", "beat" }, 2, 14.0f);
    unit.setBounds(ui.layout.scaledRect("knob.decay.unit", 2.0f).withZeroOrigin());
    unit.useSegments("knob.decay.unit");

    // 116 x 32 at scale 2, padding 4, gap 4.
    EXPECT_EQ(unit.itemArea(0), juce::Rectangle<float>(4.0f, 4.0f, 52.0f, 24.0f));
    // Each segment is (116 - 2 x 4 - 4) / 2 = 52 wide and 32 - 8 = 24 high. The second starts at 4
    // + 52 + 4 = 60.
    EXPECT_EQ(unit.itemArea(1), juce::Rectangle<float>(60.0f, 4.0f, 52.0f, 24.0f));
}

TEST(ChoiceGroupGeometry, MarksTakeTheirPlaceFromTheLayout)
{
    ShippedUi ui;
    // The mark's size comes from its own layout entry, and its offset is measured from the
    // reference item named second. So the speed mark sits left of and above its reference item,
    // the medium item.
    const auto stage = ui::ChoiceGroup::markFromLayout(ui.layout, "stage.view.mark", "stage.view.tail");
    EXPECT_FLOAT_EQ(stage.width, 28.0f);
    EXPECT_FLOAT_EQ(stage.height, 1.4f);
    EXPECT_FLOAT_EQ(stage.offset.x, 0.0f);
    EXPECT_FLOAT_EQ(stage.offset.y, 7.0f);

    const auto speed = ui::ChoiceGroup::markFromLayout(ui.layout, "clean.speed.mark", "clean.speed.med");
    EXPECT_FLOAT_EQ(speed.offset.x, 119.8f - 147.0f);
    EXPECT_FLOAT_EQ(speed.offset.y, -7.0f);
}

struct SlideCase
{
    double elapsedMs;
    float position;
    bool running;
};

class CapSlideEasing : public testing::TestWithParam<SlideCase>
{
};

TEST_P(CapSlideEasing, EasesOutOverItsDuration)
{
    ui::CapSlide slide;
    slide.jumpTo(0.0f);
    slide.start(1.0f, 1000.0);
    // The slide starts at 1000 ms, so each case adds its elapsed time to that. The cases fit 1 -
    // (1 - t/140)^3: at 70 ms, 1 - 0.5^3 = 0.875. From 140 ms on, advance returns false and the
    // position holds at 1.
    EXPECT_EQ(slide.advance(1000.0 + GetParam().elapsedMs), GetParam().running);
    EXPECT_NEAR(slide.position(), GetParam().position, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Times, CapSlideEasing,
                         testing::Values(SlideCase { 0.0, 0.0f, true }, SlideCase { 70.0, 0.875f, true },
                                         SlideCase { 139.0, 1.0f - 1.0f / 140.0f / 140.0f / 140.0f, true },
                                         SlideCase { 140.0, 1.0f, false }, SlideCase { 500.0, 1.0f, false }));

TEST(CapSlideEasing, ReversingMidwayStartsFromWhereTheCapIs)
{
    ui::CapSlide slide;
    slide.start(1.0f, 0.0);
    slide.advance(70.0);
    // Reversing at 0.875 restarts the 140 ms curve from there. A further 70 ms covers 0.875 of the
    // way back to 0, leaving 0.875 x 0.125.
    slide.start(0.0f, 70.0);
    slide.advance(140.0);
    EXPECT_NEAR(slide.position(), 0.875f * 0.125f, 1e-5f);
}

TEST(ChoiceGroupSlide, SlidesWhileShowingAndJumpsWhileHidden)
{
    ZQ6_SKIP_WITHOUT_DISPLAY();
    ShippedUi ui;
    ui::ChoiceGroup unit(ui.context, { "ms", "note" }, 2, 14.0f);
    unit.setBounds(0, 0, 58, 16);
    unit.useSegments("knob.preDelay.unit");
    unit.select(0, false);

    // The group is not yet showing, so the selection moves the cap straight to 1.
    unit.select(1, false);
    EXPECT_FLOAT_EQ(unit.capPosition(), 1.0f);

    DesktopTestWindow window(80, 30);
    window.addAndMakeVisible(unit);
    // Once showing, the cap stays at 1 right after select and moves only as messages run. After 60
    // ms it is partway, and it must reach 0 within 1000 ms.
    unit.select(0, false);
    EXPECT_FLOAT_EQ(unit.capPosition(), 1.0f);
    pumpMessages(60);
    EXPECT_GT(unit.capPosition(), 0.0f);
    EXPECT_LT(unit.capPosition(), 1.0f);
    EXPECT_TRUE(pumpMessagesUntil([&unit] { return unit.capPosition() == 0.0f; }, 1000));
}

TEST(ChoiceGroupSlide, FirstSelectionPlacesTheCapAtOnce)
{
    ZQ6_SKIP_WITHOUT_DISPLAY();
    ShippedUi ui;
    ui::ChoiceGroup unit(ui.context, { "s", "beat" }, 2, 14.0f);
    unit.setBounds(0, 0, 58, 16);
    unit.useSegments("knob.decay.unit");
    DesktopTestWindow window(80, 30);
    window.addAndMakeVisible(unit);

    // The first selection has no earlier cap position to slide from, so the cap is placed at once
    // even while showing.
    unit.select(1, false);
    EXPECT_FLOAT_EQ(unit.capPosition(), 1.0f);
}
} // namespace
} // namespace zq6::test
