/*
 * Exercises CapButton with a mouse and through its accessibility handler, and paints it into
 * images to measure the veil and caption brightness in each state. Fixtures that need a window
 * skip when no display is present. The paint tests call paintButton directly on an off-screen
 * image. The last fixture opens the full editor and checks that the header caps switch slots, turn
 * the copy cap around while learn is idle, and carry their help.
 */
#include "processor/ZQ6AudioProcessor.h"
#include "support/DisplayCheck.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/ProcessorInternals.h"
#include "support/ScopedSettingsHome.h"
#include "support/ShippedUi.h"
#include "ui/controls/CapButton.h"
#include "ui/help/HelpTable.h"
#include "ui/shell/ZQ6Editor.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
class CapClicks : public testing::Test
{
protected:
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
    CapClicks()
    {
        // The cap lies inside the 60 x 40 window, so clickCentre lands on it, and onClick only
        // counts.
        cap.setBounds(10, 10, 34, 20);
        cap.onClick = [this] { ++clicks; };
        window.addAndMakeVisible(cap);
    }

    ShippedUi ui;
    // ui is declared before the cap because the cap takes its context, and window is declared
    // before mouse, which drives it.
    ui::CapButton cap { ui.context, "A", "A", true };
    DesktopTestWindow window { 60, 40 };
    MouseDriver mouse { window };
    int clicks = 0;
};

TEST_F(CapClicks, EnabledCapTakesAClickAndADisabledOneNone)
{
    mouse.clickCentre(cap);
    EXPECT_EQ(clicks, 1);

    cap.setEnabled(false);
    // Once disabled, the cap ignores the press and the count stays at 1.
    mouse.clickCentre(cap);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CapClicks, ToggleCapReadsAsAToggleWithItsCaption)
{
    cap.setToggleState(true, juce::dontSendNotification);
    auto* handler = cap.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_TRUE(handler->getCurrentState().isChecked());
    ASSERT_NE(handler->getValueInterface(), nullptr);
    // A toggle cap with a caption reports that caption as a read-only value.
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), "A");
    EXPECT_TRUE(handler->getValueInterface()->isReadOnly());

    // The count is checked only after pumping messages, so a click delivered through the message
    // loop is still counted.
    handler->getActions().invoke(juce::AccessibilityActionType::press);
    pumpMessages(20);
    EXPECT_EQ(clicks, 1);
}

TEST(CapAccessibility, ToggleWithoutCaptionReadsItsNameAndPlainCapsHaveNoValue)
{
    ZQ6_SKIP_WITHOUT_DISPLAY();
    ShippedUi ui;
    ui::CapButton nameless(ui.context, "Slot", {}, true);
    ui::CapButton plain(ui.context, "Undo", {}, false);
    DesktopTestWindow window(80, 20);
    window.addAndMakeVisible(nameless);
    window.addAndMakeVisible(plain);

    // With no caption the value falls back to the name. A non-toggle cap is a plain button with no
    // value interface and no toggle action.
    EXPECT_EQ(nameless.getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "Slot");
    EXPECT_EQ(plain.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);
    EXPECT_EQ(plain.getAccessibilityHandler()->getValueInterface(), nullptr);
    EXPECT_EQ(plain.getAccessibilityHandler()->getTitle(), "Undo");
    EXPECT_FALSE(plain.getAccessibilityHandler()->getActions().contains(juce::AccessibilityActionType::toggle));
    EXPECT_TRUE(nameless.getAccessibilityHandler()->getActions().contains(juce::AccessibilityActionType::toggle));
}

// The veil over a cap's empty corner, painted over black: none, hover, press, or the dark veil of
// a disabled cap (measured over white).
struct VeilCase
{
    const char* name;
    bool enabled;
    bool highlighted;
    bool down;
    juce::Colour under;
    int expectedLevel;
};

class CapVeil : public testing::TestWithParam<VeilCase>
{
};

TEST_P(CapVeil, CoversTheCapWithItsAlpha)
{
    const auto c = GetParam();
    ShippedUi ui;
    ui::CapButton cap(ui.context, "B", "B", true);
    cap.setBounds(0, 0, 34, 20);
    cap.setEnabled(c.enabled);

    juce::Image image(juce::Image::RGB, 34, 20, true);
    juce::Graphics g(image);
    g.fillAll(c.under);
    cap.paintButton(g, c.highlighted, c.down);

    // Pixel (5, 5) is in the cap's empty corner, so its red channel shows the veil alone. Over
    // black it stays 0 when idle and rises to 18 when hovered and 31 when pressed. Over white a
    // disabled cap reads 140, which is a black veil of alpha 115.
    EXPECT_NEAR(image.getPixelAt(5, 5).getRed(), c.expectedLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(
    States, CapVeil,
    testing::Values(VeilCase { "idle", true, false, false, juce::Colours::black, 0 },
                    VeilCase { "hovered", true, true, false, juce::Colours::black, 18 },
                    VeilCase { "pressed", true, true, true, juce::Colours::black, 31 },
                    VeilCase { "disabled", false, true, true, juce::Colours::white, 255 - 115 }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Undo and redo have their captions printed in the background: disabled, the veil hides most of
// the print, so that an enabled one stands out.
TEST(CapVeilOverPrint, HidesMoreOfAPrintedCaption)
{
    ShippedUi ui;
    ui::CapButton cap(ui.context, "Undo", {}, false);
    cap.setBounds(0, 0, 48, 20);
    cap.setEnabled(false);
    juce::Image image(juce::Image::RGB, 48, 20, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::white);
    cap.paintButton(g, false, false);
    // The threshold is 255 - 115 - 60 = 80, so the printed caption must make this spot at least 60
    // darker than the 140 a bare veil gives.
    EXPECT_LT(image.getPixelAt(5, 5).getRed(), 255 - 115 - 60);
}

TEST(CapCaption, DisabledCaptionIsDrawnAtFortyPercent)
{
    // Scale 4 gives the caption enough pixels for the brightest green sample to follow its
    // brightness.
    ShippedUi ui(4.0f);
    ui::CapButton cap(ui.context, "B", "B", false);
    cap.setBounds(0, 0, 136, 80);
    const auto brightest = [&cap](bool enabled) {
        cap.setEnabled(enabled);
        juce::Image image(juce::Image::RGB, 136, 80, true);
        juce::Graphics g(image);
        cap.paintButton(g, false, false);
        int level = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 136; ++x)
                level = juce::jmax(level, static_cast<int>(image.getPixelAt(x, y).getGreen()));
        return level;
    };

    const auto enabled = brightest(true);
    // Black veil over the caption: 0.4 x (1 - 115/255) of the enabled brightness.
    EXPECT_NEAR(brightest(false), enabled * 0.4 * (1.0 - 115.0 / 255.0), 3.0);
}

class HeaderCapsInEditor : public testing::Test
{
protected:
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
    // The editor comes from the processor's createEditor, cast to ZQ6Editor. home is declared
    // first, so it is built before the processor and editor and destroyed after them.
    HeaderCapsInEditor() { window.addAndMakeVisible(*editor); }

    ui::CapButton& cap(int index) { return editor->getHeaderCaps().cap(index); }

    ScopedSettingsHome home;
    ZQ6AudioProcessor processor;
    std::unique_ptr<ZQ6Editor> editor { dynamic_cast<ZQ6Editor*>(processor.createEditor()) };
    DesktopTestWindow window { 1120, 630 };
    MouseDriver mouse { window };
};

TEST_F(HeaderCapsInEditor, SwitchingToBTurnsTheCopyCapAround)
{
    EXPECT_EQ(cap(ui::HeaderCaps::copy).getCaption(), "A>B");
    EXPECT_EQ(cap(ui::HeaderCaps::copy).getTooltip(), ui::tooltipText("ui.copyAtoB"));

    mouse.clickCentre(cap(ui::HeaderCaps::slotB));

    // Slot B is index 1. Selecting it flips both slot toggles and reverses the copy cap's caption,
    // tooltip and title; clicking A turns them back.
    EXPECT_EQ(processor.session().getActiveSlot(), 1);
    EXPECT_TRUE(cap(ui::HeaderCaps::slotB).getToggleState());
    EXPECT_FALSE(cap(ui::HeaderCaps::slotA).getToggleState());
    EXPECT_EQ(cap(ui::HeaderCaps::copy).getCaption(), "B>A");
    EXPECT_EQ(cap(ui::HeaderCaps::copy).getTooltip(), ui::tooltipText("ui.copyBtoA"));
    EXPECT_EQ(cap(ui::HeaderCaps::copy).getTitle(), "Copy B to A");

    mouse.clickCentre(cap(ui::HeaderCaps::slotA));
    EXPECT_EQ(cap(ui::HeaderCaps::copy).getCaption(), "A>B");
}

TEST_F(HeaderCapsInEditor, CapsCarryTheirHelp)
{
    EXPECT_EQ(editor->getHeaderCaps().getTitle(), "Settings history");
    EXPECT_EQ(cap(ui::HeaderCaps::slotA).getTooltip(), ui::tooltipText("ui.slotA"));
    EXPECT_EQ(cap(ui::HeaderCaps::slotB).getTitle(), "Slot B");
    EXPECT_EQ(cap(ui::HeaderCaps::undo).getTooltip(), ui::tooltipText("ui.undo"));
    EXPECT_EQ(cap(ui::HeaderCaps::redo).getDescription(), ui::help("ui.redo")->body);
}

TEST_F(HeaderCapsInEditor, DisabledSlotCapIgnoresTheClickWhileLearnRuns)
{
    // Forcing learn to listening through the internals and refreshing makes the editor disable the
    // slot caps, so the click leaves slot 0 active.
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::listening));
    editor->refresh();

    mouse.clickCentre(cap(ui::HeaderCaps::slotB));

    EXPECT_EQ(processor.session().getActiveSlot(), 0);
    // Learn is put back to idle before the fixture is destroyed.
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::idle));
}
} // namespace
} // namespace zq6::test
