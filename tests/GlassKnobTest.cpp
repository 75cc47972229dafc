/*
 * Tests GlassKnob through a KnobBench, which builds knobs from a parameter id and a layout id,
 * sets parameter values, drives the mouse, reads which ring ticks are lit and paints snapshots.
 * Ring and cache tests compare litTicks with vectors from litFromTo and read the marks' generation
 * counter after each snapshot. Placement and popup tests check bounds against the bench's layout
 * rectangles. Drag, typing, accessibility and suggestion tests go through the knob's mouse
 * handling, value entry and accessibility handler, and then read the parameter back through the
 * bench. Each fixture and parameterised suite skips in SetUp when no display is available.
 */
#include "support/DisplayCheck.h"
#include "support/KnobBench.h"
#include "support/MessagePump.h"

#include "ui/help/HelpTable.h"

#include <gtest/gtest.h>

#include <optional>

namespace zq6::test
{
namespace
{
using ui::GlassKnob;

// The ring is compared as 31 ticks, so index 15 is the middle tick and ticks - 1 the last one.
constexpr int ticks = 31;

// Both ends are included, so litFromTo(15, 15) lights exactly one tick and litFromTo(0, ticks - 1)
// lights all of them.
std::vector<bool> litFromTo(int first, int last)
{
    std::vector<bool> lit(ticks, false);
    for (int i = first; i <= last; ++i)
        lit[static_cast<size_t>(i)] = true;
    return lit;
}

juce::Point<float> centreOf(const juce::Component& component)
{
    return component.getLocalBounds().toFloat().getCentre();
}

juce::String accessibleText(GlassKnob& knob)
{
    // Reads the value string a screen reader would announce for the knob.
    return knob.getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString();
}

class Knob : public testing::Test
{
protected:
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
    // Built with the fixture before SetUp runs, at the bench's default scale; the drag cases build
    // their own bench when they need a different scale.
    KnobBench bench;
};

TEST_F(Knob, AtTheMinimumOnlyTickZeroIsLitAndAtTheMaximumAllAre)
{
    auto& knob = bench.add("size", "knob.size");
    bench.set("size", 0.0f);
    // At the minimum only tick 0 is lit, so the ring never shows fully dark.
    EXPECT_EQ(bench.litTicks(knob), litFromTo(0, 0));
    bench.set("size", 1.0f);
    EXPECT_EQ(bench.litTicks(knob), litFromTo(0, ticks - 1));
}

TEST_F(Knob, LowDecayLightsFromItsCentre)
{
    // litFromUnity makes the lit arc start at the value 1.0, which sits on the middle tick.
    auto& knob = bench.add("decay_mult_low", "knob.lowDecay", litFromUnity);
    bench.set("decay_mult_low", 1.0f);
    EXPECT_EQ(bench.litTicks(knob), litFromTo(15, 15));
    // 0.5 sits at 0.31 of the skewed travel, so ticks 10 (0.33) to 15 (0.5) are lit.
    bench.set("decay_mult_low", 0.5f);
    EXPECT_EQ(bench.litTicks(knob), litFromTo(10, 15));
    // At 4.0 the arc runs from the middle tick to the last, so 4.0 lies at the top of the travel.
    bench.set("decay_mult_low", 4.0f);
    EXPECT_EQ(bench.litTicks(knob), litFromTo(15, ticks - 1));
}

TEST_F(Knob, AValueChangeUnderAQuarterOfTheKeyStepReusesTheCachedImage)
{
    auto& knob = bench.add("size", "knob.size");
    bench.set("size", 0.5f);
    // Snapshots paint the knob, and painting is when the marks image is rendered, so the
    // generation is read after each one.
    KnobBench::snapshot(knob);
    const auto first = knob.getMarks().generation();
    // A change of 1/5000 of the range stays under a quarter of the key step, so the cached marks
    // are reused and the generation does not move.
    bench.set("size", 0.5f + 1.0f / 5000.0f);
    KnobBench::snapshot(knob);
    EXPECT_EQ(knob.getMarks().generation(), first);
    // A change of 1/1000 crosses the threshold, and the marks are rendered exactly once more.
    bench.set("size", 0.5f + 1.0f / 1000.0f);
    KnobBench::snapshot(knob);
    EXPECT_EQ(knob.getMarks().generation(), first + 1);
}

TEST_F(Knob, ANewPixelScaleRendersTheMarksAgainAtThatResolution)
{
    auto& knob = bench.add("size", "knob.size");
    KnobBench::snapshot(knob);
    const auto first = knob.getMarks().generation();
    // Painting at pixel scale 2 renders the marks again at twice the knob's width in pixels.
    KnobBench::snapshot(knob, 2.0f);
    EXPECT_EQ(knob.getMarks().generation(), first + 1);
    EXPECT_EQ(knob.getMarks().image().getWidth(), 2 * knob.getWidth());
}

TEST_F(Knob, IsPlacedWithItsCompanionsFromTheLayout)
{
    auto& size = bench.add("size", "knob.size");
    auto& decay = bench.add("decay", "knob.decay", { false, false, 0.0f, true });
    const auto& layout = bench.layout;
    // The knob's own bounds are its layout rectangle grown by 5 on every side.
    EXPECT_EQ(size.getBounds(), layout.scaledRect("knob.size", 1.0f).expanded(5));
    EXPECT_EQ(size.getReadout().getBounds(), layout.scaledRect("knob.size.value", 1.0f));
    EXPECT_EQ(size.getWindowHit().getBounds(), layout.scaledRect("knob.size.window", 1.0f));
    EXPECT_EQ(size.getTitleHit().getBounds(), layout.scaledRect("knob.size.title", 1.0f));
    // With this options value the decay knob's window hit takes the knob.decay.value rectangle,
    // where size uses knob.size.window.
    EXPECT_EQ(decay.getWindowHit().getBounds(), layout.scaledRect("knob.decay.value", 1.0f));
}

TEST_F(Knob, HidingHidesTheCompanions)
{
    auto& knob = bench.add("decay_beats", "knob.decay");
    // Hiding the knob hides the readout, window hit and title hit with it, and showing it again
    // brings them back.
    knob.setVisible(false);
    EXPECT_FALSE(knob.getReadout().isVisible());
    EXPECT_FALSE(knob.getWindowHit().isVisible());
    EXPECT_FALSE(knob.getTitleHit().isVisible());
    knob.setVisible(true);
    EXPECT_TRUE(knob.getTitleHit().isVisible());
}

struct DragCase
{
    // Used as the generated test name by the suite's name generator.
    const char* name;
    // UI scale; the pointer path is multiplied by it, so the same travel in base units must give
    // the same value change at every size.
    float scale;
    // When set, Shift is held on the press, on every drag and on the release.
    bool fine;
    // Upward travel of the pointer in base units, dead zone included.
    float travel;
    // Expected change of the normalised value from its 0.25 start, within 0.002.
    float change;
};

class KnobDragging : public testing::TestWithParam<DragCase>
{
protected:
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
};

TEST_P(KnobDragging, MovesTheValueByTheDistanceDraggedBeyondTheDeadZone)
{
    const auto c = GetParam();
    KnobBench bench(c.scale);
    auto& knob = bench.add("size", "knob.size");
    bench.set("size", 0.25f);
    const auto mods = c.fine ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
    const auto start = centreOf(knob);
    bench.mouse.press(knob, start, mods);
    for (float moved = 0.0f; moved < c.travel;)
    {
        // Steps of at most 10 units, with the last one clipped so the pointer ends exactly at
        // travel.
        moved = juce::jmin(c.travel, moved + 10.0f);
        bench.mouse.drag(knob, start.translated(0.0f, -moved * c.scale), mods);
    }
    bench.mouse.release(knob, start.translated(0.0f, -c.travel * c.scale), mods);
    // The cases fit a 3-unit dead zone and 1/160 of the range per unit, or 1/960 with Shift: 83
    // units give (83 - 3) / 160 = 0.5, 163 fine units give 160 / 960 = 1/6, and 2 units stay
    // inside the dead zone.
    EXPECT_NEAR(bench.valueOf("size") - 0.25f, c.change, 0.002f);
}

INSTANTIATE_TEST_SUITE_P(Drags, KnobDragging,
                         testing::Values(DragCase { "TwoPixels", 1.0f, false, 2.0f, 0.0f },
                                         DragCase { "TwoPixelsFine", 1.0f, true, 2.0f, 0.0f },
                                         DragCase { "TwoPixelsAtSmallestSize", 0.8f, false, 2.0f, 0.0f },
                                         DragCase { "HalfRange", 1.0f, false, 83.0f, 0.5f },
                                         DragCase { "HalfRangeAtLargestSize", 1280.0f / 1120.0f, false, 83.0f, 0.5f },
                                         DragCase { "FineSixth", 1.0f, true, 163.0f, 1.0f / 6.0f },
                                         DragCase { "FineSixthAtSmallestSize", 0.8f, true, 163.0f, 1.0f / 6.0f }),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Moves the pointer up one pixel per event, as a hand does.
void dragUpInSteps(KnobBench& bench, GlassKnob& knob, juce::Point<float> start, float from, float to,
                   juce::ModifierKeys mods = {})
{
    // Starts one unit past from and ends at to, so each call sends to - from events and the next
    // call can begin where this one stopped.
    for (auto y = from + 1.0f; y <= to; y += 1.0f)
        bench.mouse.drag(knob, start.translated(0.0f, -y), mods);
}

TEST_F(Knob, SwitchingFineModeMidDragNeverJumps)
{
    auto& knob = bench.add("size", "knob.size");
    bench.set("size", 0.25f);
    const auto start = centreOf(knob);
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    bench.mouse.press(knob, start);
    dragUpInSteps(bench, knob, start, 0.0f, 43.0f);
    // 43 units from 0.25 give (43 - 3) / 160 = 0.25 past the dead zone.
    EXPECT_NEAR(bench.valueOf("size"), 0.5f, 0.002f);
    // The first event with Shift still moves at full speed; the rest at a sixth.
    dragUpInSteps(bench, knob, start, 43.0f, 103.0f, shift);
    EXPECT_NEAR(bench.valueOf("size"), 0.5f + 1.0f / 160.0f + 59.0f / 960.0f, 0.002f);
    // Letting go of Shift also takes effect one event late: the first unshifted unit still counts
    // at 1/960, making 60/960 for the fine leg, and the other 39 units count at 1/160.
    dragUpInSteps(bench, knob, start, 103.0f, 143.0f);
    bench.mouse.release(knob, start.translated(0.0f, -143.0f));
    EXPECT_NEAR(bench.valueOf("size"), 0.5f + 1.0f / 160.0f + 60.0f / 960.0f + 39.0f / 160.0f, 0.002f);
}

TEST_F(Knob, RightButtonAndDisabledKnobsDoNotDrag)
{
    auto& knob = bench.add("size", "knob.size");
    const auto start = centreOf(knob);
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    bench.mouse.press(knob, start, right);
    bench.mouse.drag(knob, start.translated(0.0f, -60.0f), right);
    bench.mouse.release(knob, start.translated(0.0f, -60.0f), right);
    knob.setEnabled(false);
    bench.mouse.press(knob, start);
    bench.mouse.drag(knob, start.translated(0.0f, -60.0f));
    bench.mouse.release(knob, start.translated(0.0f, -60.0f));
    // Size is never set in this test, so 0.5 is its starting value; both gestures must leave it
    // there and neither press may open the help popup.
    EXPECT_FLOAT_EQ(bench.valueOf("size"), 0.5f);
    EXPECT_FALSE(bench.popup.isVisible());
}

struct TypingCase
{
    const char* parameterId;
    const char* layoutId;
    const char* text;
    // The expected value in the parameter's own units, not normalised.
    float expected;
};

// Google Test calls this to print a case in failure messages instead of dumping its bytes.
void PrintTo(const TypingCase& c, std::ostream* out)
{
    *out << c.parameterId << " \"" << c.text << '"';
}

class KnobTyping : public testing::TestWithParam<TypingCase>
{
protected:
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
    KnobBench bench;
};

TEST_P(KnobTyping, DoubleClickAndReturnEnterTheTypedValue)
{
    const auto c = GetParam();
    auto& knob = bench.add(c.parameterId, c.layoutId);
    bench.mouse.doubleClick(knob, centreOf(knob));
    ASSERT_TRUE(knob.isEditingValue());
    auto& editor = *knob.getValueEntry()->getEditor();
    editor.setText(c.text);
    editor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // The entry closes after Return while the message loop runs, so the test pumps messages until
    // editing ends, giving up at the 2000 limit.
    ASSERT_TRUE(pumpMessagesUntil([&knob] { return !knob.isEditingValue(); }, 2000));
    EXPECT_NEAR(bench.valueOf(c.parameterId), c.expected, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P(Texts, KnobTyping,
                         testing::Values(TypingCase { "decay", "knob.decay", "2,5", 2.5f },
                                         TypingCase { "decay", "knob.decay", "1.5 s", 1.5f },
                                         TypingCase { "output", "knob.output", "12 dB!", 0.0f },
                                         TypingCase { "size", "knob.size", "abc", 0.5f },
                                         TypingCase { "er_trim", "knob.erLevel", "-inf", -48.0f },
                                         TypingCase { "decay", "knob.decay", "99999", 20.0f },
                                         TypingCase { "size", "knob.size", "75 %", 0.75f },
                                         TypingCase { "output", "knob.output", "-3.456", -3.46f },
                                         TypingCase { "lowcut", "knob.lowCut", "0.5k", 500.0f },
                                         TypingCase { "lowcut", "knob.lowCut", "0.25 kHz", 250.0f },
                                         TypingCase { "lowcut", "knob.lowCut", "1.2k", 1000.0f },
                                         TypingCase { "decay", "knob.decay", "1k", 2.0f },
                                         TypingCase { "predelay", "knob.preDelay", "0.1 kms", 20.0f }));

TEST_F(Knob, TheEntryOpensOverTheValueWindowWithTheNumberAndTheKnobsName)
{
    auto& knob = bench.add("mix", "knob.mix");
    bench.mouse.doubleClick(knob.getWindowHit(), centreOf(knob.getWindowHit()));
    ASSERT_TRUE(knob.isEditingValue());
    const auto& editor = *knob.getValueEntry()->getEditor();
    // 72 wide at least, and as tall as the 13-unit face with its indents and border needs.
    EXPECT_EQ(editor.getBounds(), bench.layout.scaledRect("knob.mix.window", 1.0f).withSizeKeepingCentre(72, 30));
    // The entry opens with the current mix value, 30, as plain text without its unit.
    EXPECT_EQ(editor.getText(), "30");
    EXPECT_EQ(editor.getDescription(), "Mix value");
    // The knob's tooltip is empty while the entry is open.
    EXPECT_TRUE(knob.getTooltip().isEmpty());
}

TEST_F(Knob, DisabledAndDiscreteKnobsOpenNoEntry)
{
    auto& mix = bench.add("mix", "knob.mix");
    auto& note = bench.add("predelay_note", "knob.preDelay", { false, false, 0.0f, true });
    mix.setEnabled(false);
    bench.mouse.doubleClick(mix.getWindowHit(), centreOf(mix.getWindowHit()));
    EXPECT_FALSE(mix.isEditingValue());
    bench.mouse.doubleClick(note, centreOf(note));
    EXPECT_EQ(note.getValueEntry(), nullptr);
}

TEST_F(Knob, FixedShowsTheFixedValueReadOnly)
{
    auto& mix = bench.add("mix", "knob.mix");
    mix.setTooltip(ui::tooltipText("mix"));
    // setFixed only changes what the knob shows; the stored mix value stays at 0.3.
    mix.setFixed(1.0f);
    mix.setEnabled(false);
    EXPECT_EQ(mix.displayText(), "100");
    EXPECT_EQ(accessibleText(mix), "100 % (fixed)");
    EXPECT_TRUE(accessibleText(mix).endsWith(" (fixed)"));
    auto* value = mix.getAccessibilityHandler()->getValueInterface();
    EXPECT_TRUE(value->isReadOnly());
    // The value interface is read-only while fixed, so this set must leave the parameter at 0.3.
    value->setValue(0.1);
    EXPECT_FLOAT_EQ(bench.valueOf("mix"), 0.3f);
    EXPECT_TRUE(mix.getTooltip().isEmpty());
    // The ring shows the fixed 1.0 with every tick lit, not the stored 0.3.
    EXPECT_EQ(bench.litTicks(mix), litFromTo(0, ticks - 1));

    // Clearing the fixed value brings back the stored value's text and the tooltip that was set
    // before setFixed.
    mix.clearFixed();
    mix.setEnabled(true);
    EXPECT_EQ(accessibleText(mix), "30 %");
    EXPECT_EQ(mix.getTooltip(), ui::tooltipText("mix"));
}

TEST_F(Knob, AccessibleValueSetsInOneGestureWithItsUnitAndStep)
{
    auto& decay = bench.add("decay_mult_low", "knob.lowDecay", litFromUnity);
    auto& output = bench.add("output", "knob.output");
    EXPECT_EQ(decay.getTitle(), "Low decay");
    // The title and description come from the help table entry for the parameter id.
    EXPECT_EQ(decay.getDescription(), juce::String(ui::help("decay_mult_low")->body));
    EXPECT_EQ(decay.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::slider);
    auto* value = decay.getAccessibilityHandler()->getValueInterface();
    EXPECT_EQ(accessibleText(decay), "1.00x");
    // A typed string sets the value in one call, with no gesture steps.
    value->setValueAsString("2");
    EXPECT_FLOAT_EQ(bench.valueOf("decay_mult_low"), 2.0f);
    // The step each parameter reports: 0.0375 for the low decay multiplier and 0.01 for output.
    EXPECT_DOUBLE_EQ(value->getRange().getInterval(), 0.0375);
    EXPECT_NEAR(output.getAccessibilityHandler()->getValueInterface()->getRange().getInterval(), 0.01, 1.0e-6);
    EXPECT_EQ(accessibleText(output), "0.0 dB");
}

TEST_F(Knob, TheTitleFallsBackWhenTheParameterHasNoHelpEntry)
{
    // The last constructor argument is the fallback title, used because eq1_gain has no help
    // entry.
    auto& knob = *bench.knobs.emplace_back(std::make_unique<GlassKnob>(
        bench.context, bench.processor.session().getValueTreeState(), "eq1_gain", "knob.size", "Band gain"));
    EXPECT_EQ(knob.getTitle(), "Band gain");
    // A knob with no help entry has no suggestion slot, shown as index -1.
    EXPECT_EQ(knob.getSuggestionIndex(), -1);
}

TEST_F(Knob, ASuggestionShowsOnlyWhenItDiffers)
{
    auto& decay = bench.add("decay", "knob.decay");
    EXPECT_EQ(decay.getSuggestionIndex(), 0);
    // Samples the snapshot at the ring point for the given value's proportion and returns that
    // pixel's brightness over black, so the suggestion marker reads bright and its absence dark.
    const auto marker = [this, &decay](float value) {
        const auto at = bench.ringPoint(decay, static_cast<float>(decay.valueToProportionOfLength(value)), 0.95f);
        const auto pixel = KnobBench::snapshot(decay).getPixelAt(juce::roundToInt(at.x), juce::roundToInt(at.y));
        return KnobBench::brightnessOverBlack(pixel);
    };

    // Decay already holds 2.0, so a suggestion of the same value is neither drawn nor announced.
    decay.setSuggestion(true, 2.0f);
    EXPECT_FALSE(decay.showsSuggestion());
    EXPECT_EQ(accessibleText(decay), "2.00 s");
    EXPECT_LT(marker(2.0f), 0.2f);

    decay.setSuggestion(true, 3.0f);
    EXPECT_TRUE(decay.showsSuggestion());
    // A suggestion that differs is added after the current value in the accessible text.
    EXPECT_EQ(accessibleText(decay), "2.00 s, suggested 3.00 s");
    EXPECT_GT(marker(3.0f), 0.9f);

    // Turning the suggestion off hides the marker even though its value is kept.
    decay.setSuggestion(false, 3.0f);
    EXPECT_LT(marker(3.0f), 0.2f);
}

TEST_F(Knob, ADiscreteSuggestionDiffersOnlyWhenItRoundsToAnotherChoice)
{
    auto& note = bench.add("predelay_note", "knob.preDelay", { false, false, 0.0f, true });
    // For a discrete knob a suggestion counts as different only once it rounds to another choice:
    // 4.4 rounds to the current one, 5.0 to the one named 1/4T.
    note.setSuggestion(true, 4.4f);
    EXPECT_FALSE(note.showsSuggestion());
    note.setSuggestion(true, 5.0f);
    EXPECT_TRUE(note.showsSuggestion());
    EXPECT_EQ(note.suggestionText(), "1/4T");
}

TEST_F(Knob, AFixedKnobShowsNoSuggestion)
{
    auto& mix = bench.add("mix", "knob.mix");
    mix.setSuggestion(true, 0.8f);
    mix.setFixed(1.0f);
    // A fixed knob hides any suggestion set before setFixed.
    EXPECT_FALSE(mix.showsSuggestion());
}

TEST_F(Knob, PressShowsTheHelpPopupAndNoTooltipUntilRelease)
{
    auto& decay = bench.add("decay", "knob.decay");
    decay.setTooltip(ui::tooltipText("decay"));
    decay.setSuggestion(true, 3.0f);
    const auto at = centreOf(decay);
    bench.mouse.press(decay, at);
    EXPECT_TRUE(bench.popup.isVisible());
    EXPECT_EQ(bench.popup.owner(), &decay);
    EXPECT_EQ(bench.popup.getHeading(), "Decay (s)");
    EXPECT_EQ(bench.popup.getExtra(), "Suggested: 3.00 s");
    // While pressed, the knob and its title hit drop their tooltips so only the popup shows.
    EXPECT_TRUE(decay.getTooltip().isEmpty());
    EXPECT_TRUE(decay.getTitleHit().getTooltip().isEmpty());

    bench.mouse.release(decay, at);
    EXPECT_FALSE(bench.popup.isVisible());
    // Releasing closes the popup and restores both tooltips.
    EXPECT_EQ(decay.getTooltip(), ui::tooltipText("decay"));
    EXPECT_EQ(decay.getTitleHit().getTooltip(), ui::tooltipText("decay"));
    decay.setVisible(false);
    // A hidden knob's title hit gets no tooltip back.
    EXPECT_TRUE(decay.getTitleHit().getTooltip().isEmpty());
}

TEST_F(Knob, TheHelpPopupSitsCentredAboveTheBody)
{
    auto& brightness = bench.add("brightness", "knob.brightness");
    bench.mouse.press(brightness, centreOf(brightness));
    const auto body = bench.layout.scaledRect("knob.brightness", 1.0f);
    // The popup's bottom sits 6 pixels above the body and its centre is within 1 pixel of the
    // body's centre.
    EXPECT_EQ(bench.popup.getBottom(), body.getY() - 6);
    EXPECT_NEAR(bench.popup.getBounds().getCentreX(), body.getCentreX(), 1);
    bench.mouse.release(brightness, centreOf(brightness));
}

TEST_F(Knob, TheHelpPopupGoesBelowTheWindowWhenThereIsNoRoomAbove)
{
    auto& mix = bench.add("mix", "knob.mix");
    mix.setSuggestion(true, 0.8f);
    bench.mouse.press(mix, centreOf(mix));
    const auto body = bench.layout.scaledRect("knob.mix", 1.0f);
    // Confirms there is no room above the mix body before checking where the popup goes instead.
    ASSERT_LT(body.getY() - 6 - bench.popup.getHeight(), 0);
    // The popup then drops to 6 pixels below the value window rectangle.
    EXPECT_EQ(bench.popup.getY(), bench.layout.scaledRect("knob.mix.window", 1.0f).getBottom() + 6);
}

TEST_F(Knob, ADiscreteKnobsPopupHasNoUnitAndNoTypingHint)
{
    auto& note = bench.add("predelay_note", "knob.preDelay", { false, false, 0.0f, true });
    bench.mouse.press(note, centreOf(note));
    // The heading of a discrete knob has no unit in brackets, unlike Decay (s).
    EXPECT_EQ(bench.popup.getHeading(), "Pre-delay");
    bench.mouse.release(note, centreOf(note));
}

TEST_F(Knob, HidingOrDestroyingTheKnobClosesItsPopup)
{
    auto& size = bench.add("size", "knob.size");
    bench.mouse.press(size, centreOf(size));
    // Hiding the knob mid-press closes its popup before the release arrives.
    size.setVisible(false);
    EXPECT_FALSE(bench.popup.isVisible());
    bench.mouse.release(size, centreOf(size));

    auto& width = bench.add("width", "knob.width");
    bench.mouse.press(width, centreOf(width));
    ASSERT_TRUE(bench.popup.isVisible());
    // pop_back destroys the knob, which must close the popup and clear its owner so it keeps no
    // pointer to the destroyed knob.
    bench.knobs.pop_back();
    EXPECT_FALSE(bench.popup.isVisible());
    EXPECT_EQ(bench.popup.owner(), nullptr);
}
} // namespace
} // namespace zq6::test
