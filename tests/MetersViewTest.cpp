/*
 * Tests the level meter view in the shipped layout. It covers the segment geometry and how updates
 * of four peaks drive bar levels, fall-off, held-peak marks and the dB readouts with their clip
 * state. It also covers which areas take clicks and what a click resets, the help and
 * accessibility text, and that segments are rendered again only when they change. Each tick is one
 * update, fed directly or read from a processor run through ProcessorHarness. As the readout tests
 * use them, the first two peaks are the input and the last two the output.
 */
#include "support/ProcessorHarness.h"
#include "support/ShippedUi.h"
#include "support/TestSignals.h"
#include "ui/views/MetersView.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
using Peaks = ui::MetersView::Peaks;
constexpr Peaks silence { 0.0f, 0.0f, 0.0f, 0.0f };

class Meters : public testing::Test
{
protected:
    // Bounds come from the shipped layout at scale 1, so the segment count and positions are the
    // shipped ones.
    Meters() { view.setBounds(ui.layout.scaledRect("outlet.meter", 1.0f)); }

    void tick(const Peaks& peaks, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            view.update(peaks);
    }

    // Builds a left-button press at the area's centre and calls mouseDown directly. The hitTest
    // assertion first makes a point outside the clickable parts fail instead of being ignored.
    void click(juce::Rectangle<float> baseArea)
    {
        const auto at = baseArea.getCentre();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                     0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, at, now, 1, false);
        ASSERT_TRUE(view.hitTest(juce::roundToInt(at.x), juce::roundToInt(at.y)));
        view.mouseDown(press);
    }

    // Paints into an off-screen image and returns the view's render count, so a test can see
    // whether this paint rendered the segments again.
    int paintAndCountRenders()
    {
        juce::Image canvas(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g(canvas);
        view.paintEntireComponent(g, false);
        return view.renderCount();
    }

    ShippedUi ui;
    ui::MetersView view { ui.context };
};

TEST_F(Meters, ShippedLayoutGivesFortyOneSegments)
{
    EXPECT_EQ(view.getGeometry().segmentCount, 41);
    EXPECT_FLOAT_EQ(view.getGeometry().segmentBottom, 300.0f);
}

TEST_F(Meters, SteadySineAtMinusSixDbLightsThirtyFourSegments)
{
    ProcessorHarness harness(48000.0, 256);
    const auto refreshSamples = 1584; // 33 ms at 48 kHz
    for (int i = 0; i < 12; ++i)
    {
        auto block = makeSine(2, refreshSamples, 48000.0, 997.0, juce::Decibels::decibelsToGain(-6.0f));
        harness.process(block);
        // One update per 33 ms of audio, twelve in all; each reads the processor's peaks and
        // clears them.
        view.update(harness.processor().session().getMeterPeaks().readAndClearAll());
    }
    for (int bar : { 0, 1 })
    {
        // A -6 dB sine gives level 30/36, about 0.833, which lights 34 of the 41 segments. A mark
        // of -1 means no held mark shows above the lit ones.
        EXPECT_NEAR(view.bar(bar).level(), 30.0f / 36.0f, 0.002f);
        EXPECT_EQ(view.bar(bar).litSegments(), 34);
        EXPECT_EQ(view.bar(bar).markSegment(), -1);
    }
    EXPECT_EQ(view.readout(ui::MeterGeometry::input).text(), "-6.0");
}

struct PeakCase
{
    float peak;
    const char* text;
    bool clipped;
};

class PeakNumbers : public Meters, public testing::WithParamInterface<PeakCase>
{
};

TEST_P(PeakNumbers, ShowTheHeldPeakAndClipAtFullScale)
{
    const auto c = GetParam();
    tick({ c.peak, 0.0f, 0.0f, 0.0f });
    const auto& input = view.readout(ui::MeterGeometry::input);
    EXPECT_EQ(input.text(), c.text);
    EXPECT_EQ(input.clipped(), c.clipped);
    EXPECT_EQ(view.readout(ui::MeterGeometry::output).text(), "-inf");
    EXPECT_FALSE(view.readout(ui::MeterGeometry::output).clipped());
}

// 1.2 is 20·log10(1.2) ≈ 1.58 dB, shown as "+1.6", and 0.99 is about -0.09 dB, shown as "-0.1".
// Clipping starts at exactly 1.0. 0.00003, about -90 dB, already shows "-inf".
INSTANTIATE_TEST_SUITE_P(Levels, PeakNumbers,
                         testing::Values(PeakCase { 1.0f, "0.0", true }, PeakCase { 1.2f, "+1.6", true },
                                         PeakCase { 0.99f, "-0.1", false }, PeakCase { 0.5f, "-6.0", false },
                                         PeakCase { 0.00003f, "-inf", false }, PeakCase { 0.0f, "-inf", false }));

TEST_F(Meters, NumberHoldsTheHighestPeakAndTheClipMarkStays)
{
    // 1.5 is about +3.52 dB. Ten lower ticks must leave both the number and the clip mark
    // unchanged.
    tick({ 0.0f, 0.0f, 1.5f, 0.5f });
    tick({ 0.0f, 0.0f, 0.25f, 0.1f }, 10);
    const auto& output = view.readout(ui::MeterGeometry::output);
    EXPECT_EQ(output.text(), "+3.5");
    EXPECT_TRUE(output.clipped());
}

TEST_F(Meters, BarFallsToNothingAfterThirtyTwoSilentTicks)
{
    tick({ 1.0f, 1.0f, 1.0f, 1.0f });
    // The bar is still above zero after 31 silent ticks and reaches zero on the 32nd.
    tick(silence, 31);
    EXPECT_GT(view.bar(0).level(), 0.0f);
    tick(silence);
    EXPECT_EQ(view.bar(0).level(), 0.0f);
    EXPECT_EQ(view.bar(0).litSegments(), 0);
}

TEST_F(Meters, HeldPeakWaitsFortyFiveTicksThenFalls)
{
    tick({ 1.0f, 1.0f, 1.0f, 1.0f });
    // The held peak stays at 1.0, in the top segment (40), for 44 silent ticks and drops by 0.012
    // on the 45th. Forty ticks later its mark sits below the top but still above the lit segments.
    tick(silence, 44);
    EXPECT_EQ(view.bar(2).heldLevel(), 1.0f);
    EXPECT_EQ(view.bar(2).markSegment(), 40);
    tick(silence);
    EXPECT_NEAR(view.bar(2).heldLevel(), 1.0f - 0.012f, 1e-6f);
    tick(silence, 40);
    EXPECT_LT(view.bar(2).markSegment(), 40);
    EXPECT_GT(view.bar(2).markSegment(), view.bar(2).litSegments());
}

TEST_F(Meters, MarkShowsOnlyAboveTheLitSegments)
{
    // At 0.5 the bar and the held peak coincide, so no mark shows. After a drop to 0.1, the mark
    // stays in segment 33, where the held 0.5 sits.
    tick({ 0.5f, 0.0f, 0.0f, 0.0f });
    EXPECT_EQ(view.bar(0).markSegment(), -1);
    tick({ 0.1f, 0.0f, 0.0f, 0.0f });
    EXPECT_EQ(view.bar(0).markSegment(), 33);
}

TEST_F(Meters, ClickingOneNumberResetsOnlyItsSide)
{
    tick({ 1.0f, 1.0f, 1.1f, 1.1f });
    click(view.getGeometry().clickArea(ui::MeterGeometry::input));
    EXPECT_EQ(view.readout(ui::MeterGeometry::input).text(), "-inf");
    EXPECT_FALSE(view.readout(ui::MeterGeometry::input).clipped());
    // The output peak of 1.1 is about +0.83 dB and stays, with its clip mark, after the input is
    // reset.
    EXPECT_EQ(view.readout(ui::MeterGeometry::output).text(), "+0.8");
    EXPECT_TRUE(view.readout(ui::MeterGeometry::output).clipped());

    // Clicking the output lamp clears that side's clip mark.
    click(view.getGeometry().lamp[ui::MeterGeometry::output]);
    EXPECT_FALSE(view.readout(ui::MeterGeometry::output).clipped());
}

TEST_F(Meters, OnlyTheNumbersAndLampsTakeClicks)
{
    const auto& g = view.getGeometry();
    const auto bar = g.segment(0, 10).getCentre();
    EXPECT_FALSE(view.hitTest(juce::roundToInt(bar.x), juce::roundToInt(bar.y)));
    const auto beside = g.clickArea(ui::MeterGeometry::output);
    // One unit inside the left edge of the output click area is hit, while two units above the
    // area are not.
    EXPECT_TRUE(view.hitTest(juce::roundToInt(beside.getX() + 1.0f), juce::roundToInt(beside.getCentreY())));
    EXPECT_FALSE(view.hitTest(juce::roundToInt(beside.getCentreX()), juce::roundToInt(beside.getY() - 2.0f)));
}

TEST_F(Meters, CarriesItsHelpEntry)
{
    EXPECT_EQ(view.getTitle(), "Level meters");
    EXPECT_TRUE(view.getDescription().startsWith("Input and output peak levels."));
    EXPECT_TRUE(view.getTooltip().startsWith("Level meters - Input and output peak levels."));
}

TEST_F(Meters, AccessibleTextReadsBothSides)
{
    tick({ 1.0f, 0.2f, 0.5f, 0.0f });
    EXPECT_EQ(view.accessibleText(), "Input peak 0.0 dB (clipped), Output peak -6.0 dB");
    const auto handler = view.createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::staticText);
    ASSERT_NE(handler->getValueInterface(), nullptr);
    EXPECT_TRUE(handler->getValueInterface()->isReadOnly());
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), view.accessibleText());
}

TEST_F(Meters, SegmentsAreRenderedAgainOnlyWhenTheyChange)
{
    tick({ 0.5f, 0.5f, 0.5f, 0.5f });
    EXPECT_EQ(paintAndCountRenders(), 1);
    // Raising one peak from 0.5 to 0.505 lights no other segment, so the count stays at 1. 0.9 on
    // bar 0 does change the segments and forces a second render.
    tick({ 0.5f, 0.5f, 0.505f, 0.5f });
    EXPECT_EQ(paintAndCountRenders(), 1);
    tick({ 0.9f, 0.5f, 0.5f, 0.5f });
    EXPECT_EQ(paintAndCountRenders(), 2);
}
} // namespace
} // namespace zq6::test
