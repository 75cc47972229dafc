/*
 * Tests the Wet EQ editor view against its processor's parameters: the geometry that maps
 * frequency and gain to pixels, the drawn curve, hit-testing, drags, the wheel, typed entry, Tab
 * movement, the shape button, accessibility, rendering and the placement of entry boxes.
 * WetEqViewTest owns a ZQ6AudioProcessor, whose value tree state the view edits, and a test window
 * with the glass look and feel, the help popup and a MouseDriver. Input arrives either through the
 * window's peer, as the system would deliver it, or through the driver. Parameter values are read
 * back with valueOf. GestureCounter records begin and end gestures per parameter ID.
 * MeasuredResponse rebuilds the engine's response from the same state so the drawn curve can be
 * checked.
 */
#include "dsp/ChunkSize.h"
#include "dsp/BiquadDesign.h"
#include "engine/WetEq.h"
#include "engine/WetTone.h"
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "support/DisplayCheck.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/ParameterGestures.h"
#include "support/SignalMeasures.h"
#include "ui/shell/GlassLookAndFeel.h"
#include "ui/help/TipPopup.h"
#include "ui/views/WetEqView.h"

#include <UiResources.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace zq6::test
{
namespace
{
// The view's size at scale 1; WetEqGeometry gives this size the plot area checked in
// MapsFrequencyAndGainBothWays.
constexpr int viewWidth = 726, viewHeight = 204;
// View point n stands for EQ band n, whose parameters use index n - 1: dragging bandThree changes
// eqFreqParam(2).
constexpr int bandTwo = 2, bandThree = 3;

// Builds the fonts from the embedded Inter data, so text is laid out with these faces rather than
// whatever the system provides.
ui::UiContext interContext()
{
    ui::UiContext context;
    context.regular = juce::Typeface::createSystemTypefaceFor(UiResources::InterRegular_otf,
                                                              static_cast<size_t>(UiResources::InterRegular_otfSize));
    context.bold = juce::Typeface::createSystemTypefaceFor(UiResources::InterBold_otf,
                                                           static_cast<size_t>(UiResources::InterBold_otfSize));
    return context;
}

// A key press as the window's peer delivers it: to the focused component, then up its parents.
void pressKey(DesktopTestWindow& window, const juce::KeyPress& key)
{
    window.getPeer()->handleKeyPress(key);
}

// Counts the change gestures that controls open and close on the parameters.
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    // Listens to every parameter of the processor; it must be destroyed before the processor,
    // which its destructor reaches.
    explicit GestureCounter(juce::AudioProcessor& processorToWatch) : processor(processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener(this);
    }

    ~GestureCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener(this);
    }

    int begun(const char* id) const { return count(begins, id); }
    int ended(const char* id) const { return count(ends, id); }

private:
    // An ID that never had a gesture counts as 0.
    static int count(const std::map<juce::String, int>& counts, const char* id)
    {
        const auto found = counts.find(id);
        return found != counts.end() ? found->second : 0;
    }

    void parameterValueChanged(int, float) override {}
    // index is the parameter's position in getParameters, which is mapped to its paramID so counts
    // can be looked up by ID.
    void parameterGestureChanged(int index, bool starting) override
    {
        const auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*>(processor.getParameters()[index]);
        // Picks the begins or ends map by the starting flag; operator[] starts a new ID at zero.
        ++(starting ? begins : ends)[parameter->paramID];
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, int> begins, ends;
};

// The view in a window of its own, with the help popup above it and the editor's look and feel.
class WetEqViewTest : public testing::Test
{
protected:
    // Skips the test where no display is available; the constructor has already built the window
    // by then.
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
    WetEqViewTest()
    {
        // Set on the window, so the view and the popup inside it inherit the look and feel; the
        // destructor clears it again.
        window.setLookAndFeel(&lookAndFeel);
        window.addAndMakeVisible(view);
        // Offset within the 800 x 300 window, so view and window coordinates differ, which wheel
        // converts between.
        view.setBounds(30, 40, viewWidth, viewHeight);
        // The popup starts hidden; context.tipPopup is how the view reaches it.
        window.addChildComponent(popup);
        context.tipPopup = &popup;
    }

    ~WetEqViewTest() override
    {
        window.setLookAndFeel(nullptr);
    }

    void set(const char* id, float value)
    {
        auto* parameter = state.getParameter(id);
        // Converts the plain value to the normalised range and notifies listeners, as a host
        // change would.
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    float value(const char* id) const { return valueOf(state, id); }

    // The window's keyboard focus, once the display server's own focus event has come and gone:
    // arriving late, that event would take the focus from a text editor just opened.
    bool focusWindow()
    {
        // Up to 10 attempts; each one waits for the focus and then pumps messages so that a late
        // focus event has already arrived.
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (!window.waitUntilFocused())
                return false;
            pumpMessages(100);
            if (window.hasKeyboardFocus(true))
                return true;
        }
        return false;
    }

    juce::Point<float> at(int point) const { return view.pointPosition(point); }

    void dragPoint(int point, juce::Point<float> to, juce::ModifierKeys mods = {})
    {
        // Press, midpoint, target and release, so the view gets two drag events before the
        // release.
        mouse.press(view, at(point), mods);
        mouse.drag(view, (at(point) + to) / 2.0f, mods);
        mouse.drag(view, to, mods);
        mouse.release(view, to, mods);
    }

    void wheel(float deltaY, int times)
    {
        auto* peer = window.getPeer();
        const auto position = window.getLocalPoint(&view, view.getLocalBounds().getCentre().toFloat());
        // Fields are deltaX, deltaY, isReversed, isSmooth and isInertial; a positive deltaY is a
        // step up.
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        // Sends the wheel at the view's centre, converted to window coordinates; in these tests
        // that changes the selected band's Q, band 2 by default.
        for (int i = 0; i < times; ++i)
            peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, position,
                                   juce::Time::currentTimeMillis(), details);
    }

    void type(ui::WetEqView::Field field, const juce::String& text)
    {
        auto* editor = view.getField(field).getEditor();
        ASSERT_NE(editor, nullptr);
        // Return goes through the peer, and the field closes from the message loop, so the helper
        // waits for that.
        editor->setText(text);
        pressKey(window, juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_TRUE(pumpMessagesUntil([&] { return !view.getField(field).isOpen(); }));
    }

    // Declaration order matters: state refers into processor, and lookAndFeel, popup and view take
    // context, so each must follow what it uses.
    ZQ6AudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.session().getValueTreeState();
    ui::UiContext context = interContext();
    ui::GlassLookAndFeel lookAndFeel { context };
    DesktopTestWindow window { 800, 300 };
    ui::TipPopup popup { context };
    ui::WetEqView view { context, state };
    MouseDriver mouse { window };
};

// The Wet EQ and the low cut of the engine itself, fed an impulse at the view's rate.
class MeasuredResponse
{
public:
    // Copies the four bands and the low-pass from state into WetEqControls, as the engine would
    // receive them, and records the left channel's impulse response over 32768 samples.
    MeasuredResponse(const juce::AudioProcessorValueTreeState& state, double rateToUse) : rate(rateToUse)
    {
        constexpr int length = 1 << 15, chunk = maxChunkSamples;
        WetEqControls params;
        for (int b = 0; b < 4; ++b)
        {
            params.kind[b] = static_cast<int>(eqKindForChoice(b, valueOf(state, idOf(eqTypeParam(b)))));
            params.frequencyHz[b] = valueOf(state, idOf(eqFreqParam(b)));
            params.gainDb[b] = valueOf(state, idOf(eqGainParam(b)));
            params.q[b] = valueOf(state, idOf(eqQParam(b)));
        }
        params.lowPassHz = valueOf(state, idOf(Param::eqLp));

        // The right channel is needed only because process takes a stereo pair.
        std::vector<float> right(length, 0.0f);
        eqImpulse.assign(length, 0.0f);
        eqImpulse[0] = right[0] = 1.0f;
        WetEq eq;
        eq.prepare(rate);
        for (int start = 0; start < length; start += chunk)
            eq.process(inPlace(eqImpulse.data() + start, right.data() + start, chunk), params);

        // The low cut is a separate biquad from WetTone, run sample by sample on its own impulse.
        const auto lowCut = WetTone::lowCutDesign(valueOf(state, idOf(Param::lowcut)), rate);
        BiquadState lowCutState;
        lowCutImpulse.resize(length);
        for (int i = 0; i < length; ++i)
            lowCutImpulse[static_cast<size_t>(i)] = static_cast<float>(lowCutState.process(lowCut, i == 0 ? 1.0 : 0.0));
    }

    // The filters are in series, so their magnitudes multiply and their responses in dB add.
    double db(double hz) const { return responseDb(eqImpulse, hz, rate) + responseDb(lowCutImpulse, hz, rate); }

private:
    double rate;
    std::vector<float> eqImpulse, lowCutImpulse;
};

// Keeps only the start and line-to points, so a curve drawn as straight segments yields one point
// per vertex.
std::vector<juce::Point<float>> vertices(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator i(path); i.next();)
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(i.x1, i.y1);
    return points;
}
} // namespace

TEST(WetEqGeometry, MapsFrequencyAndGainBothWays)
{
    // At 726 x 204 and scale 1, the plot spans x 30.4 to 711.6 and y 36 to 183.6.
    const auto g = ui::WetEqGeometry::forSize(viewWidth, viewHeight, 1.0f);
    EXPECT_FLOAT_EQ(g.x0, 30.4f);
    EXPECT_FLOAT_EQ(g.width, 681.2f);
    EXPECT_FLOAT_EQ(g.y0, 36.0f);
    EXPECT_FLOAT_EQ(g.height, 147.6f);
    // xOf clamps below 20 Hz to the left edge, and frequencyAt clamps past the right edge to 20
    // kHz.
    EXPECT_FLOAT_EQ(g.xOf(20.0), g.x0);
    EXPECT_FLOAT_EQ(g.xOf(20000.0), g.x0 + g.width);
    EXPECT_FLOAT_EQ(g.xOf(5.0), g.x0);
    EXPECT_NEAR(g.frequencyAt(g.xOf(1234.0)), 1234.0, 0.01);
    EXPECT_DOUBLE_EQ(g.frequencyAt(g.x0 + g.width + 50.0f), 20000.0);

    // +12 dB sits 6% of the height below the plot's top, and yOf clamps higher gains to that line.
    EXPECT_FLOAT_EQ(g.yOf(12.0), g.y0 + g.height * 0.06f);
    EXPECT_FLOAT_EQ(g.yOf(30.0), g.yOf(12.0));
    // gainAt rounds to 0.1 dB, so -4.26 dB comes back as -4.3, and any y above the plot gives 12.
    EXPECT_DOUBLE_EQ(g.gainAt(g.yOf(-4.26)), -4.3);
    EXPECT_DOUBLE_EQ(g.gainAt(-100.0f), 12.0);
}

TEST(WetEqGeometry, TooSmallLeavesNoArea)
{
    // Too narrow at 30 pixels, or too short at 50 pixels, leaves no plot area.
    EXPECT_FALSE(ui::WetEqGeometry::forSize(30.0f, 200.0f, 1.0f).hasArea());
    EXPECT_FALSE(ui::WetEqGeometry::forSize(300.0f, 50.0f, 1.0f).hasArea());
}

TEST_F(WetEqViewTest, TooSmallHasNoCurveAndNothingToHit)
{
    view.setSize(40, 40);
    EXPECT_TRUE(view.getCurve().isEmpty());
    // At 40 x 40 nothing can be hit, not even at a point's own position.
    EXPECT_EQ(view.pointAt(at(bandTwo)), ui::WetEqView::noPoint);
}

struct CurveCase
{
    const char* name;
    double hostRate;
    double viewRate;
};

class WetEqViewCurve : public WetEqViewTest, public testing::WithParamInterface<CurveCase>
{
};

TEST_P(WetEqViewCurve, IsTheMeasuredResponseOfTheEngineAtItsRate)
{
    set(idOf(Param::lowcut), 60.0f);
    set(idOf(eqGainParam(0)), 4.0f);
    set(idOf(eqTypeParam(1)), 1.0f); // band 2 as low shelf
    set(idOf(eqFreqParam(1)), 700.0f);
    set(idOf(eqGainParam(1)), -5.0f);
    set(idOf(eqGainParam(2)), 6.0f);
    set(idOf(eqQParam(2)), 3.0f);
    set(idOf(eqGainParam(3)), -3.0f);
    set(idOf(Param::eqLp), 9000.0f);
    // hostRate 0 leaves followHostRate uncalled, and the view stays at 48000; otherwise the cases
    // map 88200 to 44100 and both 96000 and 192000 to 48000.
    if (GetParam().hostRate > 0.0)
        view.followHostRate(GetParam().hostRate);
    ASSERT_DOUBLE_EQ(view.getSampleRate(), GetParam().viewRate);

    const MeasuredResponse measured(state, GetParam().viewRate);
    const auto& g = view.getGeometry();
    const auto points = vertices(view.getCurve());
    // One vertex every 2 pixels plus the end: width 681.2 gives round(340.6) + 1 = 342 vertices.
    ASSERT_EQ(points.size(), static_cast<size_t>(juce::roundToInt(g.width / 2.0f) + 1));
    // Half a pixel is about 0.1 dB here.
    const auto tolerance = 0.5f;
    // Samples every 17th vertex and compares it with the engine's measured response at that
    // vertex's frequency.
    for (size_t i = 0; i < points.size(); i += 17)
        EXPECT_NEAR(points[i].y, g.yOf(measured.db(g.frequencyAt(points[i].x))), tolerance) << points[i].x;
}

INSTANTIATE_TEST_SUITE_P(Rates, WetEqViewCurve,
                         testing::Values(CurveCase { "untilTheEditorSetsIt", 0.0, 48000.0 },
                                         CurveCase { "at44100", 44100.0, 44100.0 },
                                         CurveCase { "at88200", 88200.0, 44100.0 },
                                         CurveCase { "at96000", 96000.0, 48000.0 },
                                         CurveCase { "at192000", 192000.0, 48000.0 }),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WetEqViewTest, LowPassStepsInOnlyBelowOff)
{
    const auto& g = view.getGeometry();
    const auto zero = g.yOf(0.0);
    // With the low-pass off, its point sits at lowPassOffX and the curve ends on the 0 dB line.
    EXPECT_FLOAT_EQ(at(ui::WetEqView::lowPassPoint).x, g.lowPassOffX());
    EXPECT_NEAR(vertices(view.getCurve()).back().y, zero, 0.01f);

    set(idOf(Param::eqLp), 19999.0f);
    EXPECT_FLOAT_EQ(at(ui::WetEqView::lowPassPoint).x, g.xOf(19999.0));
    // At 19999 Hz the point moves onto the frequency axis, and the curve end falls more than a
    // pixel below 0 dB; a larger y is lower.
    EXPECT_GT(vertices(view.getCurve()).back().y, zero + 1.0f);
}

TEST_F(WetEqViewTest, PointingFindsTheNearestPointWithinReach)
{
    set(idOf(eqFreqParam(2)), 400.0f); // band 3 on band 2's place
    set(idOf(eqGainParam(2)), 0.0f);
    // With band 3 moved onto band 2 at 0 dB, the lower-numbered point wins. The reach is 13
    // pixels: 13 hits and 13.5 misses.
    EXPECT_EQ(view.pointAt(at(bandTwo)), bandTwo);
    EXPECT_EQ(view.pointAt(at(bandTwo) + juce::Point<float>(0.0f, 13.0f)), bandTwo);
    EXPECT_EQ(view.pointAt(at(bandTwo) + juce::Point<float>(0.0f, 13.5f)), ui::WetEqView::noPoint);

    set(idOf(eqGainParam(2)), 3.0f);
    const auto between = (at(bandTwo) + at(bandThree)) / 2.0f;
    // With band 3 raised to +3 dB, half a pixel either side of the midpoint picks the nearer
    // point; the low-cut point is never returned.
    EXPECT_EQ(view.pointAt(between + juce::Point<float>(0.0f, 0.5f)), bandTwo);
    EXPECT_EQ(view.pointAt(between - juce::Point<float>(0.0f, 0.5f)), bandThree);
    EXPECT_EQ(view.pointAt(at(ui::WetEqView::lowCutPoint)), ui::WetEqView::noPoint);
}

struct LowPassDrop
{
    const char* name;
    bool toRightEdge;
};

class WetEqViewLowPassDrag : public WetEqViewTest, public testing::WithParamInterface<LowPassDrop>
{
};

TEST_P(WetEqViewLowPassDrag, EndsOff)
{
    set(idOf(Param::eqLp), 5000.0f);
    const auto& g = view.getGeometry();
    // Dropping at the right edge or at 19200 Hz must both snap the low-pass to off.
    const auto x = GetParam().toRightEdge ? static_cast<float>(view.getWidth()) : g.xOf(19200.0);
    dragPoint(ui::WetEqView::lowPassPoint, { x, g.yOf(6.0) });
    EXPECT_FLOAT_EQ(value(idOf(Param::eqLp)), 20000.0f);
    // When off, the point returns to its off position at 0 dB and stays selected.
    EXPECT_EQ(at(ui::WetEqView::lowPassPoint), juce::Point<float>(g.lowPassOffX(), g.yOf(0.0)));
    EXPECT_EQ(view.getSelected(), ui::WetEqView::lowPassPoint);
}

INSTANTIATE_TEST_SUITE_P(Drops, WetEqViewLowPassDrag,
                         testing::Values(LowPassDrop { "atTheRightEdge", true }, LowPassDrop { "at19200Hz", false }),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WetEqViewTest, DraggingABandSetsFrequencyAndGainInOneGestureEach)
{
    const GestureCounter gestures(processor);
    const auto& g = view.getGeometry();
    // Frequency matches to within 1 Hz, because it comes from a pixel position, while gain is
    // exact because gainAt rounds to 0.1 dB.
    dragPoint(bandThree, { g.xOf(1500.0), g.yOf(-4.5) });
    EXPECT_NEAR(value(idOf(eqFreqParam(2))), 1500.0f, 1.0f);
    EXPECT_FLOAT_EQ(value(idOf(eqGainParam(2))), -4.5f);
    // Several drag events still give exactly one begin and one end per parameter.
    EXPECT_EQ(gestures.begun(idOf(eqFreqParam(2))), 1);
    EXPECT_EQ(gestures.ended(idOf(eqFreqParam(2))), 1);
    EXPECT_EQ(gestures.begun(idOf(eqGainParam(2))), 1);
    EXPECT_EQ(gestures.ended(idOf(eqGainParam(2))), 1);
    EXPECT_EQ(view.getSelected(), bandThree);
}

TEST_F(WetEqViewTest, ClosingMidDragEndsTheGesturesAndTheHelp)
{
    const GestureCounter gestures(processor);
    // A second view on the heap, so it can be destroyed while its drag is still held down.
    auto closing = std::make_unique<ui::WetEqView>(context, state);
    window.addAndMakeVisible(*closing);
    closing->setBounds(view.getBounds());
    mouse.press(*closing, closing->pointPosition(bandTwo));
    mouse.drag(*closing, closing->pointPosition(bandTwo) + juce::Point<float>(20.0f, -20.0f));
    ASSERT_EQ(popup.owner(), closing.get());
    // Destroying the view mid-drag must end both band 2 gestures and hide the help it was showing.
    closing.reset();
    EXPECT_EQ(gestures.ended(idOf(eqFreqParam(1))), 1);
    EXPECT_EQ(gestures.ended(idOf(eqGainParam(1))), 1);
    EXPECT_FALSE(popup.isVisible());
    // Releases the driver's button, which is still pressed from the drag.
    mouse.release(window, {});
}

TEST_F(WetEqViewTest, GainDragPastTheTopGivesTwelveDecibels)
{
    // Drags straight up past the view's top: gain clamps to 12 dB, and the unchanged x keeps the
    // default 400 Hz.
    dragPoint(bandTwo, { at(bandTwo).x, -40.0f });
    EXPECT_FLOAT_EQ(value(idOf(eqGainParam(1))), 12.0f);
    EXPECT_NEAR(value(idOf(eqFreqParam(1))), 400.0f, 0.5f);
}

TEST_F(WetEqViewTest, ShiftDragsASixthAsFar)
{
    const auto& g = view.getGeometry();
    const auto start = at(bandTwo);
    dragPoint(bandTwo, start + juce::Point<float>(0.0f, -60.0f), juce::ModifierKeys::shiftModifier);
    // 60 pixels with Shift must move the gain as 10 unshifted pixels would.
    EXPECT_FLOAT_EQ(value(idOf(eqGainParam(1))), static_cast<float>(g.gainAt(start.y - 10.0f)));
}

TEST_F(WetEqViewTest, PressingAPointShowsItsHelpOnTheFarSideUntilRelease)
{
    mouse.press(view, at(bandTwo));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.owner(), &view);
    EXPECT_EQ(popup.getHeading(), "EQ band 2 (Bell)");
    // Band 2 lies on the left half, so the help appears at the right edge inset by 10 pixels,
    // centred vertically on the view.
    EXPECT_EQ(popup.getRight(), view.getRight() - 10);
    EXPECT_EQ(popup.getBounds().getCentreY(), view.getBounds().getCentreY());

    const auto rightHalf = juce::Point<float>(view.getGeometry().xOf(12000.0), at(bandTwo).y);
    mouse.drag(view, rightHalf);
    // Dragging into the right half moves the help to the left edge.
    EXPECT_EQ(popup.getX(), view.getX() + 10);
    mouse.release(view, rightHalf);
    EXPECT_FALSE(popup.isVisible());

    mouse.press(view, at(ui::WetEqView::lowPassPoint));
    EXPECT_EQ(popup.getHeading(), "EQ low-pass");
    mouse.release(view, at(ui::WetEqView::lowPassPoint));
}

TEST_F(WetEqViewTest, FiveWheelStepsUpFromQOneGive1Point61051InOneGesture)
{
    const GestureCounter gestures(processor);
    ASSERT_FLOAT_EQ(value(idOf(eqQParam(1))), 1.0f);
    wheel(0.1f, 5);
    // Each step up multiplies Q by 1.1, so five steps from 1 give 1.1^5 = 1.61051.
    EXPECT_NEAR(value(idOf(eqQParam(1))), 1.61051f, 1.0e-5f);
    EXPECT_EQ(gestures.begun(idOf(eqQParam(1))), 1);
    // The gesture stays open after the last step and is ended later from the message loop.
    EXPECT_EQ(gestures.ended(idOf(eqQParam(1))), 0);
    EXPECT_TRUE(pumpMessagesUntil([&] { return gestures.ended(idOf(eqQParam(1))) == 1; }));
}

TEST_F(WetEqViewTest, WheelKeepsQWithinItsRange)
{
    // 40 steps up clamp Q at 8, 60 steps down clamp it at 0.3, and a zero delta changes nothing.
    wheel(0.1f, 40);
    EXPECT_FLOAT_EQ(value(idOf(eqQParam(1))), 8.0f);
    wheel(-0.1f, 60);
    EXPECT_FLOAT_EQ(value(idOf(eqQParam(1))), 0.3f);
    wheel(0.0f, 3);
    EXPECT_FLOAT_EQ(value(idOf(eqQParam(1))), 0.3f);
}

TEST_F(WetEqViewTest, WheelOverAnotherBandSelectsItAndMovesToItsGesture)
{
    const GestureCounter gestures(processor);
    wheel(0.1f, 1);
    const auto position = window.getLocalPoint(&view, at(bandThree));
    window.getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, position,
                                       juce::Time::currentTimeMillis(), { 0.0f, -0.1f, false, false, false });
    EXPECT_EQ(view.getSelected(), bandThree);
    // Wheeling over band 3 selects it, ends band 2's open Q gesture and starts band 3's; one step
    // down gives 1/1.1.
    EXPECT_NEAR(value(idOf(eqQParam(2))), 1.0f / 1.1f, 1.0e-5f);
    EXPECT_EQ(gestures.ended(idOf(eqQParam(1))), 1);
    EXPECT_EQ(gestures.begun(idOf(eqQParam(2))), 1);
}

TEST_F(WetEqViewTest, TypingAKiloSuffixSetsTheFrequencyOnly)
{
    ASSERT_TRUE(focusWindow());
    mouse.doubleClick(view, at(bandThree));
    EXPECT_EQ(view.getSelected(), bandThree);
    ASSERT_TRUE(view.getField(ui::WetEqView::frequencyField).isOpen());
    // The k suffix multiplies by 1000, so 1.2k gives 1200 Hz.
    type(ui::WetEqView::frequencyField, "1.2k");
    EXPECT_FLOAT_EQ(value(idOf(eqFreqParam(2))), 1200.0f);

    mouse.leave();
    auto& q = view.getField(ui::WetEqView::qField);
    mouse.doubleClick(q, q.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE(q.isOpen());
    // The Q field does not accept the same text, so Q stays at 1.
    type(ui::WetEqView::qField, "1.2k");
    EXPECT_FLOAT_EQ(value(idOf(eqQParam(2))), 1.0f);
}

TEST_F(WetEqViewTest, TabCommitsAndMovesThroughTheEnabledFields)
{
    ASSERT_TRUE(focusWindow());
    auto& frequency = view.getField(ui::WetEqView::frequencyField);
    auto& gain = view.getField(ui::WetEqView::gainField);
    frequency.open();
    frequency.getEditor()->setText("800");
    pressKey(window, juce::KeyPress(juce::KeyPress::tabKey));
    // Tab commits 800 Hz and opens the gain field; Shift-Tab below goes back to frequency.
    EXPECT_TRUE(pumpMessagesUntil([&] { return !frequency.isOpen(); }));
    EXPECT_TRUE(gain.isOpen());
    EXPECT_FLOAT_EQ(value(idOf(eqFreqParam(1))), 800.0f);

    pressKey(window, juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE(pumpMessagesUntil([&] { return frequency.isOpen() && !gain.isOpen(); }));

    // Selecting the low-pass closes the open frequency field without changing band 2's committed
    // value.
    view.setSelected(ui::WetEqView::lowPassPoint);
    EXPECT_FALSE(frequency.isOpen());
    EXPECT_FLOAT_EQ(value(idOf(eqFreqParam(1))), 800.0f);
    // Were the key left unused, the window would move the focus on to this neighbour.
    juce::Component neighbour;
    neighbour.setWantsKeyboardFocus(true);
    window.addAndMakeVisible(neighbour);
    neighbour.setBounds(window.getWidth() - 20, window.getHeight() - 20, 10, 10);
    ASSERT_TRUE(focusWindow());
    frequency.open();
    pressKey(window, juce::KeyPress(juce::KeyPress::tabKey));
    // The low-pass has no enabled gain field, so Tab must be used up with the focus still in the
    // frequency editor.
    EXPECT_FALSE(gain.isEnabled());
    EXPECT_FALSE(gain.isOpen());
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), frequency.getEditor());
}

TEST_F(WetEqViewTest, ShapeButtonSwitchesTheSelectedBandInOneGesture)
{
    const GestureCounter gestures(processor);
    auto& button = view.getShapeButton();
    EXPECT_EQ(button.getCaption(), "Bell");
    EXPECT_EQ(button.getTitle(), "EQ band 2 shape");
    EXPECT_TRUE(button.getTooltip().startsWith("EQ band shape - "));

    // Each click toggles band 2 between Bell (0) and Low Shelf (1) with one begin and one end
    // gesture.
    mouse.click(button, button.getLocalBounds().getCentre().toFloat());
    EXPECT_FLOAT_EQ(value(idOf(eqTypeParam(1))), 1.0f);
    EXPECT_EQ(button.getCaption(), "Low Shelf");
    EXPECT_EQ(gestures.begun(idOf(eqTypeParam(1))), 1);
    EXPECT_EQ(gestures.ended(idOf(eqTypeParam(1))), 1);
    mouse.click(button, button.getLocalBounds().getCentre().toFloat());
    EXPECT_FLOAT_EQ(value(idOf(eqTypeParam(1))), 0.0f);

    view.setSelected(ui::WetEqView::lowPassPoint);
    EXPECT_FALSE(button.isVisible());
    EXPECT_EQ(view.getLabel(), "Low-pass");
}

TEST_F(WetEqViewTest, EveryPointHasAnAccessibleSliderForItsFrequency)
{
    set(idOf(eqGainParam(0)), 3.0f);
    // Checks every point from 1 to lowPassPoint, band 1 with +3 dB and the low-pass at off
    // included.
    for (int point = 1; point <= ui::WetEqView::lowPassPoint; ++point)
    {
        auto* handler = view.getNodeAccess(point).getAccessibilityHandler();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::slider);
        ASSERT_NE(handler->getValueInterface(), nullptr);
    }
    EXPECT_EQ(view.getNodeAccess(1).getTitle(), "EQ band 1");
    EXPECT_EQ(view.getNodeAccess(1).getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(),
              "Low Shelf, 180 Hz, 3.0 dB, Q 0.71");
    EXPECT_EQ(view.getNodeAccess(5).getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "Off");

    // Setting an accessible value sets the frequency of band 4, which is eqFreqParam(3).
    view.getNodeAccess(4).getAccessibilityHandler()->getValueInterface()->setValue(5000.0);
    EXPECT_NEAR(value(idOf(eqFreqParam(3))), 5000.0f, 0.5f);
    EXPECT_EQ(view.getTitle(), "Wet EQ");
}
} // namespace zq6::test

namespace zq6::test
{
namespace
{
// Renders the view over the window glass; with ZQ6_SNAPSHOT_DIR set, also writes it there for review.
juce::Image render(juce::Component& view, const juce::String& name)
{
    // An opaque dark fill lies under the view, so the colour test below sees the curve against a
    // fixed background.
    juce::Image image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colour(0xFF0A1424));
        view.paintEntireComponent(g, true);
    }
    const auto folder = juce::SystemStats::getEnvironmentVariable("ZQ6_SNAPSHOT_DIR", {});
    if (folder.isNotEmpty())
    {
        juce::FileOutputStream out(juce::File(folder).getChildFile("wet-eq-" + name + ".png"));
        // Rewinds and truncates, because FileOutputStream appends to an existing file, so each run
        // replaces the earlier snapshot.
        out.setPosition(0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    return image;
}

bool isCurveColour(juce::Colour c)
{
    // Accepts pixels with strong blue and red and with green at least 40 below blue.
    return c.getBlue() > 200 && c.getRed() > 150 && c.getGreen() < c.getBlue() - 40;
}
} // namespace

TEST_F(WetEqViewTest, DrawsTheCurveWhereItComputesIt)
{
    set(idOf(eqGainParam(0)), 5.0f);
    set(idOf(eqGainParam(2)), -8.0f);
    set(idOf(eqQParam(2)), 4.0f);
    set(idOf(eqTypeParam(3)), 1.0f);
    set(idOf(eqFreqParam(3)), 9000.0f);
    set(idOf(eqGainParam(3)), 7.0f);
    set(idOf(Param::eqLp), 14000.0f);
    view.setSelected(bandThree);
    const auto image = render(view, "bands");

    // Skips columns within 8 pixels of any point's x, where the point markers may cover the curve.
    const auto awayFromThePoints = [this](juce::Point<float> p) {
        for (int point = ui::WetEqView::lowCutPoint; point <= ui::WetEqView::lowPassPoint; ++point)
            if (std::abs(p.x - at(point).x) < 8.0f)
                return false;
        return true;
    };
    const auto points = vertices(view.getCurve());
    // Checks every 10th vertex. For a vertex at x 100.7, the column centre is 100.5, and y is
    // interpolated between vertex i - 1 and vertex i at that x.
    for (size_t i = 1; i < points.size(); i += 10)
    {
        // Where the curve crosses the middle of a pixel column, it is drawn within a pixel of it.
        const auto x = std::floor(points[i].x) + 0.5f;
        // Skips the vertex when the column centre lies before the previous vertex, where there is
        // no segment to interpolate on.
        if (x < points[i - 1].x || !awayFromThePoints(points[i]))
            continue;
        const auto y = points[i - 1].y + (points[i].y - points[i - 1].y) * (x - points[i - 1].x) / (points[i].x - points[i - 1].x);
        auto lit = false;
        // Any curve-coloured pixel in the rounded row or one row above or below counts.
        for (int dy = -1; dy <= 1; ++dy)
            lit = lit || isCurveColour(image.getPixelAt(static_cast<int>(x), juce::roundToInt(y) + dy));
        EXPECT_TRUE(lit) << "curve not drawn at x " << x;
    }

    set(idOf(Param::eqLp), 20000.0f);
    view.setSelected(ui::WetEqView::lowPassPoint);
    render(view, "low-pass-off");
    view.setSelected(bandTwo);
    render(view, "band-two");
}
} // namespace zq6::test

namespace zq6::test
{
namespace
{
// A typed value's box covers its own field only, at the smallest and the largest editor.
class WetEqEntryPlace : public WetEqViewTest, public testing::WithParamInterface<float>
{
};

TEST_P(WetEqEntryPlace, HidesNoOtherTextOfTheRow)
{
    // At scales 0.8 and about 1.143 the view is resized to the scaled size before each field's
    // editor is opened.
    context.scale = GetParam();
    view.setBounds(0, 0, juce::roundToInt(viewWidth * context.scale), juce::roundToInt(viewHeight * context.scale));
    for (int f = 0; f < ui::WetEqView::fieldCount; ++f)
    {
        auto& field = view.getField(static_cast<ui::WetEqView::Field>(f));
        field.open();
        auto* entry = field.getEditor();
        ASSERT_NE(entry, nullptr) << f;
        // Each editor must sit right of the shape button and overlap no other field; discard
        // closes it without committing.
        EXPECT_FALSE(entry->getBounds().intersects(view.getShapeButton().getBounds())) << f;
        EXPECT_GE(entry->getX(), view.getShapeButton().getRight()) << f;
        for (int other = 0; other < ui::WetEqView::fieldCount; ++other)
            if (other != f)
                EXPECT_FALSE(entry->getBounds().intersects(view.getField(static_cast<ui::WetEqView::Field>(other)).getBounds()))
                    << f << " covers " << other;
        field.discard();
    }
}

INSTANTIATE_TEST_SUITE_P(EditorWidths, WetEqEntryPlace, testing::Values(896.0f / 1120.0f, 1280.0f / 1120.0f));
} // namespace
} // namespace zq6::test
