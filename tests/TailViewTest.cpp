/*
 * Tests the tail graph window: each of ten graph inputs must move the ridges and trigger exactly
 * one rebuild, the ridges follow their geometry and hidden-line rules, time-axis ticks keep their
 * spacing across decays, and the onset pulse follows its reduced-motion and timing rules. It also
 * tests the reader that gathers graph inputs from a session, and the value-noise function. The
 * TailView fixture gives the window a fake clock and a reduced-motion callback that counts how
 * often it is asked. Tests move time with refreshAt and then read the pulse state and that count.
 */
#include "engine/CharacterVoicing.h"
#include "params/ParameterTable.h"
#include "support/ProcessorHarness.h"
#include "support/ShippedUi.h"
#include "ui/views/InstrumentWindow.h"
#include "ui/views/TailInputReader.h"
#include "ui/shell/ValueNoise.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
using Inputs = ui::TailGraphInputs;

// One parameterised case: a name used as the test label, a pointer to the TailGraphInputs field to
// change, and the value written there while every other field keeps its default.
struct InputChange
{
    const char* name;
    // Pointer to member, written through changed.*field, so a single test body covers every input
    // field.
    float Inputs::*field;
    float value;
};

class TailView : public testing::Test
{
protected:
    // Sizes the window to the stage.window rectangle at scale 1.0, the frame all the geometry
    // tests measure in.
    TailView() { view.setBounds(ui.layout.scaledRect("stage.window", 1.0f)); }

    // Sets the fake clock before refreshing so the pulse logic sees ms as the current time; the
    // second level passed is half the peak.
    void refreshAt(double ms, float peak, const Inputs& inputs = {})
    {
        now = ms;
        view.refresh(inputs, peak, peak * 0.5f);
    }

    ShippedUi ui;
    double now = 0.0;
    bool reducedMotion = false;
    // Counts calls to the reduced-motion callback, so tests can show the desktop is asked once per
    // counted onset rather than on every refresh.
    int motionQuestions = 0;
    // Declared after ui, now, reducedMotion and motionQuestions; members initialise in declaration
    // order, so everything the constructor and the lambdas use already exists.
    ui::InstrumentWindow view { ui.context, [this] { return now; },
                                [this] {
                                    ++motionQuestions;
                                    return reducedMotion;
                                } };
};

// Compares every ridge's x and y point arrays exactly; a single differing ridge makes the graphs
// differ.
bool sameRidges(const ui::TailGraph& a, const ui::TailGraph& b)
{
    for (int r = 0; r < ui::TailGraph::ridgeCount; ++r)
        if (a.ridge(r).x != b.ridge(r).x || a.ridge(r).y != b.ridge(r).y)
            return false;
    return true;
}

class TailInputs : public TailView, public testing::WithParamInterface<InputChange>
{
};

TEST_P(TailInputs, GraphFollowsEachInputAndNothingElse)
{
    const auto before = view.getGraph();
    // After a refresh with default inputs the window reports one graph, the baseline for counting
    // rebuilds.
    view.refresh(Inputs {}, 0.0f, 0.0f);
    EXPECT_EQ(view.graphCount(), 1);

    Inputs changed;
    changed.*(GetParam().field) = GetParam().value;
    // Changing one field must rebuild once (count 2) and move at least one ridge point.
    view.refresh(changed, 0.0f, 0.0f);
    EXPECT_EQ(view.graphCount(), 2);
    EXPECT_FALSE(sameRidges(before, view.getGraph()));

    // Refreshing with unchanged inputs must not rebuild, so the count stays at 2.
    view.refresh(changed, 0.0f, 0.0f);
    EXPECT_EQ(view.graphCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    TenInputs, TailInputs,
    testing::Values(InputChange { "size", &Inputs::size, 0.8f }, InputChange { "width", &Inputs::width, 0.3f },
                    InputChange { "erWeight", &Inputs::erWeight, 0.9f },
                    InputChange { "erOrderThreshold", &Inputs::erOrderThreshold, 0.5f },
                    InputChange { "erLowPass", &Inputs::erLowPassHz, 3000.0f },
                    InputChange { "voiceLowPass", &Inputs::voiceLowPassHz, 4000.0f },
                    InputChange { "decay", &Inputs::decaySeconds, 6.0f },
                    InputChange { "brightness", &Inputs::brightness, 0.1f },
                    InputChange { "highDecayMult", &Inputs::highDecayMult, 0.5f },
                    InputChange { "lowCut", &Inputs::lowCutHz, 600.0f }),
    [](const auto& info) { return std::string(info.param.name); });

// The front ridge runs from the plot's left edge at x = 58 to 58 plus the plot width; the back
// ridge covers only 75 % of that width; the time axis ends half a unit before the back ridge's
// first point.
TEST_F(TailView, FrontRidgeSpansThePlotAndTheBackRidgeIsNarrower)
{
    const auto& g = view.getGraph();
    const auto& front = g.ridge(0);
    const auto& back = g.ridge(ui::TailGraph::ridgeCount - 1);
    EXPECT_FLOAT_EQ(front.x.front(), 58.0f);
    EXPECT_FLOAT_EQ(front.x.back(), 58.0f + g.plotWidth());
    EXPECT_NEAR(back.x.back() - back.x.front(), 0.75f * g.plotWidth(), 1e-3f);
    EXPECT_NEAR(g.timeAxis().getEnd().x, back.x.front() - 0.5f, 1e-3f);
}

TEST_F(TailView, FrontRidgeIsWholeAndRidgesBehindItLoseTheirCoveredParts)
{
    // Returns the number of subpaths started (first) and the number of all other path elements
    // (second); an unbroken line through pointCount points gives (1, pointCount - 1).
    const auto countOf = [](const juce::Path& path) {
        std::pair<int, int> counts { 0, 0 };
        for (juce::Path::Iterator it(path); it.next();)
            ++(it.elementType == juce::Path::Iterator::startNewSubPath ? counts.first : counts.second);
        return counts;
    };
    const auto& g = view.getGraph();
    // Nothing lies in front of ridge 0, so its visible path is one subpath through every point.
    EXPECT_EQ(countOf(g.ridge(0).visiblePath), std::make_pair(1, ui::TailGraph::pointCount - 1));

    auto covered = 0;
    for (int r = 1; r < ui::TailGraph::ridgeCount; ++r)
    {
        const auto [pieces, segments] = countOf(g.ridge(r).visiblePath);
        // A ridge counts as covered if its visible path is split into pieces or has lost segments.
        covered += pieces > 1 || segments < ui::TailGraph::pointCount - 1 ? 1 : 0;
    }
    // At least one rear ridge must be partly hidden, but not every one of them, so some stay
    // whole.
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, ui::TailGraph::ridgeCount - 1);
}

TEST_F(TailView, TimeGridTicksStayFourteenUnitsApart)
{
    for (const auto decay : { 0.1f, 0.4f, 2.0f, 7.3f, 20.0f })
    {
        Inputs inputs;
        inputs.decaySeconds = decay;
        view.refresh(inputs, 0.0f, 0.0f);
        const auto& g = view.getGraph();
        ASSERT_FALSE(g.timeTicks().empty()) << decay;
        // Starts from the axis point at 0 s; y shrinks as time grows, so lastY minus the tick's y
        // is the gap, which must be at least 14 units.
        auto lastY = g.axisPoint(0.0f).y;
        for (const auto tick : g.timeTicks())
        {
            // The 0.01 % slack lets the last tick sit at the decay despite float rounding.
            EXPECT_LE(tick, decay * 1.0001f);
            EXPECT_GE(lastY - g.axisPoint(tick).y, 14.0f - 1e-3f) << decay << " s, tick " << tick;
            lastY = g.axisPoint(tick).y;
        }
    }
    Inputs two;
    two.decaySeconds = 2.0f;
    view.refresh(two, 0.0f, 0.0f);
    // Worked case: at a 2 s decay the first tick is at 0.5 s and labels use one decimal.
    EXPECT_EQ(view.getGraph().timeTicks().front(), 0.5f);
    EXPECT_EQ(view.getGraph().tickDecimals(), 1);
}

// The peak jumping from 0.001 to 0.5 between the refreshes at 0 and 33 ms is an onset; the pulse
// starts at -4, is at 16 at 633 ms (600 ms later), and has stopped with position none by 1233 ms.
TEST_F(TailView, PulseStartsOnAnOnsetWhenAnimationsAreAllowed)
{
    refreshAt(0.0, 0.001f);
    refreshAt(33.0, 0.5f);
    EXPECT_EQ(view.getPulse().onsetCount(), 1);
    EXPECT_EQ(motionQuestions, 1);
    EXPECT_TRUE(view.getPulse().running());
    EXPECT_FLOAT_EQ(view.getPulse().position(), -4.0f);

    refreshAt(633.0, 0.0f);
    EXPECT_FLOAT_EQ(view.getPulse().position(), 16.0f);
    refreshAt(1233.0, 0.0f);
    EXPECT_FALSE(view.getPulse().running());
    EXPECT_EQ(view.getPulse().position(), ui::OnsetPulse::none);
}

// With reduced motion the onset is still counted and the desktop still asked once, but no pulse
// runs.
TEST_F(TailView, NoPulseWhenTheDesktopPrefersReducedMotion)
{
    reducedMotion = true;
    refreshAt(0.0, 0.001f);
    refreshAt(33.0, 0.5f);
    EXPECT_EQ(view.getPulse().onsetCount(), 1);
    EXPECT_EQ(motionQuestions, 1);
    EXPECT_FALSE(view.getPulse().running());
}

TEST_F(TailView, OnsetsNeedAJumpAboveTheFloorAndFourHundredMillisecondsApart)
{
    refreshAt(0.0, 0.0001f);
    refreshAt(33.0, 0.003f); // -50 dB: below the floor
    EXPECT_EQ(view.getPulse().onsetCount(), 0);
    refreshAt(66.0, 0.0001f);
    refreshAt(400.0, 0.0001f);
    refreshAt(433.0, 0.5f);
    EXPECT_EQ(view.getPulse().onsetCount(), 1);
    refreshAt(466.0, 0.0001f);
    refreshAt(800.0, 1.0f); // 367 ms after the onset
    EXPECT_EQ(view.getPulse().onsetCount(), 1);
    refreshAt(1000.0, 0.0001f);
    refreshAt(1300.0, 0.0001f);
    refreshAt(1333.0, 1.0f);
    EXPECT_EQ(view.getPulse().onsetCount(), 2);
    EXPECT_EQ(motionQuestions, 2);
}

// Character 4 is expected to carry the plate voicing. decayUnit 1 with decayBeats 8 gives 4 s, 8 ×
// 60 / 120; an ER trim of -48 gives an ER weight of exactly 0; width and low cut pass straight
// through.
TEST(TailInputReader, TakesTheEffectiveDecayAndTheVoicingOfTheEffectiveCharacter)
{
    ProcessorHarness harness;
    // Choosing a Character sets its suggested values, so it comes first.
    ASSERT_TRUE(harness.processor().session().chooseCharacter(4));
    harness.set(idOf(Param::decayUnit), 1.0f);
    harness.set(idOf(Param::decayBeats), 8.0f);
    harness.set(idOf(Param::erTrim), -48.0f);
    harness.set(idOf(Param::width), 1.5f);
    harness.set(idOf(Param::lowcut), 250.0f);

    const auto in = ui::TailInputReader(harness.processor().session()).read();
    EXPECT_FLOAT_EQ(in.decaySeconds, 4.0f); // 8 beats at the 120 BPM used without a host tempo
    EXPECT_EQ(in.erWeight, 0.0f);
    EXPECT_FLOAT_EQ(in.width, 1.5f);
    EXPECT_FLOAT_EQ(in.lowCutHz, 250.0f);
    const auto& voicing = voicingFor(Character::plate);
    EXPECT_EQ(in.highDecayMult, voicing.highDecayMult);
    EXPECT_EQ(in.voiceLowPassHz, voicing.voiceLowPassHz);
    EXPECT_EQ(in.erLowPassHz, voicing.erLowPassHz);
    EXPECT_EQ(in.erOrderThreshold, voicing.erOrderThreshold);
}

// Expects 0 at the origin and, at (1, 0), the value built from the two integer mixing steps below
// divided by 2^32, which keeps it in [0, 1). Values either side of x = 3 must agree within 1e-4,
// so cells join without a step, and every sample along a row must lie in [0, 1).
TEST(ValueNoise, LatticePointsAreTheHashAndCellsJoinSmoothly)
{
    EXPECT_EQ(ui::ValueNoise::at(0.0, 0.0), 0.0f);
    const std::uint32_t a = 374761393u;
    const std::uint32_t b = (a ^ (a >> 13)) * 1274126177u;
    EXPECT_FLOAT_EQ(ui::ValueNoise::at(1.0, 0.0), static_cast<float>((b ^ (b >> 16)) / 4294967296.0));
    EXPECT_NEAR(ui::ValueNoise::at(2.999999, 5.5), ui::ValueNoise::at(3.0, 5.5), 1e-4f);
    for (double x = 0.0; x < 40.0; x += 0.37)
    {
        const auto v = ui::ValueNoise::at(x, 11.7);
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}
} // namespace
} // namespace zq6::test
