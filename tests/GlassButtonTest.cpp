/*
 * Checks GlassButton styles, the Learn button face and the delta icon, either by painting them
 * into offscreen images and measuring pixels or by clicking real buttons in a desktop test window.
 * The brightness helper averages pixel brightness over a band of columns, so glow tests can
 * compare one side of a face with the other. learnFace paints a LearnFaceState with fixed groove
 * and corner values into a 124 by 52 image. Every GlassButton is built from the context a
 * ShippedUi supplies. Only the tests that click or query accessibility skip when no display is
 * present.
 */
#include "support/DisplayCheck.h"
#include "support/MouseDriver.h"
#include "support/ShippedUi.h"
#include "ui/controls/DeltaIcon.h"
#include "ui/controls/GlassButton.h"
#include "ui/controls/LearnButtonFace.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
using Style = ui::GlassButton::Style;

// Average brightness of a column band of an image.
float brightness(const juce::Image& image, int fromX, int toX)
{
    // Adds the brightness of every pixel from column fromX up to, but not including, toX, over all
    // rows.
    float sum = 0.0f;
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = fromX; x < toX; ++x, ++count)
            sum += image.getPixelAt(x, y).getBrightness();
    // An empty band (toX not above fromX, or an image with no rows) leaves count at zero, so the
    // guard returns 0 instead of dividing by zero.
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// The Learn button at its layout place, painted without its texts.
juce::Image learnFace(float progress, bool learned, bool enabled)
{
    ui::LearnFaceState state;
    state.groove = 2.5f;
    state.cornerRadius = 10.5f;
    state.progress = progress;
    state.learned = learned;
    state.enabled = enabled;
    // The third argument clears the image to black, so any pixel the face leaves unpainted pulls
    // the average down.
    juce::Image image(juce::Image::RGB, 124, 52, true);
    juce::Graphics g(image);
    // The face is painted over the whole image, so column positions in the tests map straight onto
    // the face.
    ui::paintLearnFace(g, { 0.0f, 0.0f, 124.0f, 52.0f }, state);
    return image;
}

TEST(LearnFace, GlowGrowsFromTheLeftWhileListening)
{
    const auto dark = learnFace(0.0f, false, true);
    const auto half = learnFace(0.5f, false, true);

    // The two 40-column bands mirror each other about column 62 (10 + 114 = 50 + 74 = 124), so at
    // progress 0 they must match within 0.02.
    EXPECT_NEAR(brightness(dark, 10, 50), brightness(dark, 74, 114), 0.02f);
    EXPECT_GT(brightness(half, 10, 50), brightness(half, 74, 114) + 0.05f);
    // The right band stays as dark as at progress 0, so at 0.5 the glow has not yet reached the
    // right half.
    EXPECT_NEAR(brightness(half, 74, 114), brightness(dark, 74, 114), 0.01f);
}

TEST(LearnFace, LearnedGlowsBrightestAndDisabledNotAtAll)
{
    // A progress of -1 means no listening, the value GlassButton::setProgress stores for any
    // negative input in the state test below.
    const auto learned = brightness(learnFace(-1.0f, true, true), 0, 124);
    const auto ready = brightness(learnFace(-1.0f, false, true), 0, 124);
    const auto disabled = brightness(learnFace(-1.0f, false, false), 0, 124);
    const auto listeningAtZero = brightness(learnFace(0.0f, false, true), 0, 124);

    EXPECT_GT(learned, ready);
    EXPECT_GT(ready, disabled + 0.05f);
    // The listening face at progress 0 must start darker than even the disabled face.
    EXPECT_LT(listeningAtZero, disabled);
}

TEST(LearnFace, FaceSitsInsideTheGroove)
{
    ui::LearnFaceState state;
    state.scale = 2.0f;
    state.groove = 2.5f;
    state.cornerRadius = 10.5f;
    // At scale 2 the 2.5 groove becomes 5 units on every side, so 248 by 104 shrinks to 238 by 94
    // at (5, 5).
    const auto face = ui::learnFaceArea({ 0.0f, 0.0f, 248.0f, 104.0f }, state);

    EXPECT_EQ(face, juce::Rectangle<float>(5.0f, 5.0f, 238.0f, 94.0f));
    // 16 is the scaled radius 21 less the scaled groove 5.
    EXPECT_FLOAT_EQ(ui::learnFaceCorner(face, state), 16.0f);
    state.cornerRadius = 1.0f;
    // Radius 1 would give 2 - 5 = -3, and the expected result stops at 0.
    EXPECT_FLOAT_EQ(ui::learnFaceCorner(face, state), 0.0f);
}

TEST(DeltaIcon, HeadphonesFillTheirBoxSymmetrically)
{
    const auto bounds = ui::deltaIconPath({ 0.0f, 0.0f, 16.0f, 16.0f }).getBounds();

    // Cups from 1.6 to 14.4 and the band's top at 9.2 - 5.6, grown by half the 1.4 stroke.
    EXPECT_NEAR(bounds.getX(), 0.9f, 0.05f);
    EXPECT_NEAR(bounds.getRight(), 15.1f, 0.05f);
    EXPECT_NEAR(bounds.getY(), 2.9f, 0.05f);
    EXPECT_NEAR(bounds.getBottom(), 14.8f, 0.05f);
    // A box twice the size at (10, 20) must give the 16-unit bounds doubled and then shifted, so
    // the icon scales with its box.
    EXPECT_EQ(ui::deltaIconPath({ 10.0f, 20.0f, 32.0f, 32.0f }).getBounds(),
              bounds.transformedBy(juce::AffineTransform::scale(2.0f).translated(10.0f, 20.0f)));
}

TEST(GlassButtonClicks, DeltaTogglesAndReadsAsAToggle)
{
    ZQ6_SKIP_WITHOUT_DISPLAY();
    ShippedUi ui;
    // Built with true as its last argument, this button must flip its toggle state on each click
    // and report the toggleButton role.
    ui::GlassButton delta(ui.context, Style::delta, "Delta", true);
    delta.setBounds(0, 0, 54, 18);
    DesktopTestWindow window(60, 30);
    window.addAndMakeVisible(delta);
    MouseDriver mouse(window);

    mouse.clickCentre(delta);
    EXPECT_TRUE(delta.getToggleState());
    EXPECT_EQ(delta.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_TRUE(delta.getAccessibilityHandler()->getCurrentState().isChecked());

    mouse.clickCentre(delta);
    EXPECT_FALSE(delta.getToggleState());
}

TEST(GlassButtonClicks, DisabledWindowTakesNoClick)
{
    ZQ6_SKIP_WITHOUT_DISPLAY();
    ShippedUi ui;
    // The local named window is the button in its window style, with no text; host is the desktop
    // window that holds it.
    ui::GlassButton window(ui.context, Style::window, {}, false);
    window.setBounds(0, 0, 90, 52);
    DesktopTestWindow host(100, 60);
    host.addAndMakeVisible(window);
    MouseDriver mouse(host);
    int clicks = 0;
    window.onClick = [&clicks] { ++clicks; };

    mouse.clickCentre(window);
    // Only the first click comes before the button is disabled, so the counter must stop at 1.
    window.setEnabled(false);
    mouse.clickCentre(window);

    EXPECT_EQ(clicks, 1);
}

TEST(GlassButtonLayout, WindowAndLearnTextsComeFromTheLayoutRelativeToTheButton)
{
    // At scale 1 the layout's units are pixels, so the layout rectangle gives the button's bounds
    // directly.
    ShippedUi ui(1.0f);
    ui::GlassButton mode(ui.context, Style::window, {}, false);
    mode.setBounds(ui.layout.scaledRect("learn.mode", 1.0f));
    mode.setLayoutId("learn.mode");
    mode.setKey("Routing");
    mode.setValue("Insert");

    // The ARGB image starts fully transparent, so any pixel with alpha is ink the button drew.
    juce::Image image(juce::Image::ARGB, mode.getWidth(), mode.getHeight(), true);
    juce::Graphics g(image);
    // Calling paintButton directly paints without a window, so this test needs no display.
    mode.paintButton(g, false, false);
    // The value "Insert" starts at the value rectangle's left edge (12 in) and lies in its rows.
    const auto valueTop = 222 - 198;
    bool inkLeftOfText = false;
    bool inkInValueRows = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 40)
            {
                inkLeftOfText = inkLeftOfText || x < 11;
                inkInValueRows = inkInValueRows || (y > valueTop && y < valueTop + 18);
            }
    EXPECT_FALSE(inkLeftOfText);
    EXPECT_TRUE(inkInValueRows);
}

TEST(GlassButtonAccessibility, WindowsReadTheirValueAndTheLearnButtonItsStatus)
{
    ZQ6_SKIP_WITHOUT_DISPLAY();
    ShippedUi ui;
    ui::GlassButton source(ui.context, Style::window, {}, false);
    DesktopTestWindow sourceWindow(40, 20);
    sourceWindow.addAndMakeVisible(source);
    source.setValue("Lead vocal");
    // With no accessible value set, screen readers get the text passed to setValue.
    EXPECT_EQ(source.getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "Lead vocal");
    // setAccessibleValue replaces what screen readers get, while the button's shown value stays as
    // setValue left it.
    source.setAccessibleValue(juce::String::fromUTF8("Vocal \xe2\x80\xba Lead vocal"));
    EXPECT_EQ(source.getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(),
              juce::String::fromUTF8("Vocal \xe2\x80\xba Lead vocal"));
    // Window buttons report the plain button role, unlike the delta toggle.
    EXPECT_EQ(source.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);

    ui::GlassButton learn(ui.context, Style::learn, "Learn", false);
    DesktopTestWindow learnWindow(40, 20);
    learnWindow.addAndMakeVisible(learn);
    // The Learn button reports its status as the accessible value, and its title stays the button
    // text.
    learn.setStatus("Listening... 40%");
    EXPECT_EQ(learn.getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "Listening... 40%");
    EXPECT_EQ(learn.getAccessibilityHandler()->getTitle(), "Learn");
}

TEST(GlassButtonState, ProgressIsClampedAndNegativeMeansNone)
{
    ShippedUi ui;
    ui::GlassButton learn(ui.context, Style::learn, "Learn", false);
    // Values above 1 are clamped to 1.
    learn.setProgress(1.7f);
    EXPECT_FLOAT_EQ(learn.getProgress(), 1.0f);
    // Any negative value becomes -1, the no-progress value, not 0.
    learn.setProgress(-0.2f);
    EXPECT_FLOAT_EQ(learn.getProgress(), -1.0f);
}
// The Wet EQ's shape chip names the band's shape in the bright text of the point's label, at rest
// as when hovered.
TEST(GlassButtonChip, NamesTheShapeInBrightTextAtRest)
{
    const ShippedUi ui;
    ui::GlassButton chip(ui.context, Style::chip, "Bell", false);
    chip.setBounds(0, 0, 48, 18);
    juce::Image image(juce::Image::RGB, 48, 18, true);
    juce::Graphics g(image);
    // The two false arguments paint the chip neither highlighted nor pressed, which is its at-rest
    // look.
    chip.paintButton(g, false, false);
    int brightest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            brightest = juce::jmax(brightest, static_cast<int>(image.getPixelAt(x, y).getBlue()));
    EXPECT_GE(brightest, 0xF8);
}

} // namespace
} // namespace zq6::test
