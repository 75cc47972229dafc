/*
 * Tests the A/B slot bank as driven through the session, with undo history from the fixture:
 * switching, copying, refusing while learn listens, restoring saved trees and writing them back.
 * Parameter changes made with set() reach the host without becoming steps, so only switches and
 * copies show up in history. Saved trees have a "QuilAB" root carrying an "active" text and SLOT
 * children, whose properties hold parameter values as text and whose EXTRA child holds a learn
 * baseline under a ZQ6BASE node.
 */
#include "params/ParameterTable.h"
#include "state/LearnBaseline.h"
#include "support/HistoryFixture.h"
#include "support/ProcessorInternals.h"

#include <gtest/gtest.h>

namespace zq6::test
{
class Slots : public HistoryFixture
{
protected:
    SlotBank& slots() { return ProcessorInternals::slots(processor); }
    // Reads the baseline's sel as text, which the tests expect in the form "2 3 4".
    juce::String baselineSelection() const { return state.state.getChildWithName("ZQ6BASE")["sel"].toString(); }

    // Automation-style change: not a step of its own.
    void set(const char* id, float valueInUnits)
    {
        auto& p = parameter(id);
        // The value in units is first converted to the 0 to 1 range the host sees.
        p.setValueNotifyingHost(p.convertTo0to1(valueInUnits));
    }

    // A loaded slots tree with B holding `size` 0.25 and a baseline for the Source (2, 3, 4).
    juce::ValueTree loadedWithFilledB()
    {
        juce::ValueTree baselineHolder("ZQ6SLOT");
        LearnBaseline baseline;
        baseline.sel = { 2, 3, 4 };
        // The baseline goes under a ZQ6SLOT holder, which sits inside B's EXTRA child.
        writeBaseline(baselineHolder, baseline, nullptr);
        juce::ValueTree extra("EXTRA");
        extra.appendChild(baselineHolder, nullptr);
        juce::ValueTree b("SLOT");
        b.setProperty(idOf(Param::size), "0.25", nullptr);
        // B stores bypass at 0, yet the bypass test expects a switch to leave bypass where it was.
        b.setProperty(idOf(Param::bypass), "0.0", nullptr);
        b.appendChild(extra, nullptr);
        juce::ValueTree loaded("QuilAB");
        loaded.setProperty("active", "0", nullptr);
        // Slot A is left empty.
        loaded.appendChild(juce::ValueTree("SLOT"), nullptr);
        loaded.appendChild(b, nullptr);
        return loaded;
    }
};

TEST_F(Slots, SwitchingToAnEmptySlotKeepsTheSoundAndIsOneStep)
{
    set(idOf(Param::size), 0.8f);
    ASSERT_TRUE(session.switchSlot(1));

    EXPECT_EQ(session.getActiveSlot(), 1);
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
    // Leaving A captured its values, while B, never left, stays empty.
    EXPECT_FLOAT_EQ(static_cast<float>(slots().slotValues(0).at(idOf(Param::size))), 0.8f);
    EXPECT_TRUE(slots().slotValues(1).empty());
    EXPECT_EQ(steps(), juce::StringArray { "Switch to B" });

    ASSERT_TRUE(undo());
    EXPECT_EQ(session.getActiveSlot(), 0);
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
    // Undo clears the capture as well as returning to A.
    EXPECT_TRUE(slots().slotValues(0).empty());
    EXPECT_TRUE(slots().slotValues(1).empty());
}

TEST_F(Slots, SwitchingRecallsEachSlotsSettings)
{
    set(idOf(Param::size), 0.8f);
    session.switchSlot(1);
    set(idOf(Param::size), 0.3f);
    set(idOf(Param::predelayNote), 6.0f);
    ASSERT_TRUE(session.switchSlot(0));
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
    // predelayNote was only changed in B, so A recalls the 4 it held when it was left.
    EXPECT_EQ(value(idOf(Param::predelayNote)), 4.0f);
    ASSERT_TRUE(session.switchSlot(1));
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.3f);
    EXPECT_EQ(value(idOf(Param::predelayNote)), 6.0f);
    EXPECT_EQ(steps(), (juce::StringArray { "Switch to B", "Switch to A", "Switch to B" }));

    ASSERT_TRUE(undo());
    EXPECT_EQ(session.getActiveSlot(), 0);
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
}

TEST_F(Slots, SwitchingToTheActiveSlotRecordsNothing)
{
    set(idOf(Param::size), 0.8f);
    EXPECT_FALSE(session.switchSlot(0));
    // -3 folds to A, which is already active, so nothing happens.
    EXPECT_FALSE(session.switchSlot(-3)) << "an index below A folds to A";
    EXPECT_TRUE(steps().isEmpty());
    EXPECT_TRUE(slots().slotValues(0).empty());
}

TEST_F(Slots, CopyFillsTheOtherSlotWithoutMovingParameters)
{
    set(idOf(Param::size), 0.8f);
    session.copySlot();

    EXPECT_EQ(session.getActiveSlot(), 0);
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.8f);
    EXPECT_TRUE(slots().slotValues(0).empty());
    // B receives exactly the values captured from the current parameters, while A itself stores
    // nothing.
    EXPECT_EQ(slots().slotValues(1), slots().captureValues());
    EXPECT_EQ(steps(), juce::StringArray { "Copy A to B" });

    session.copySlot();
    EXPECT_EQ(steps().size(), 1) << "a copy that changes nothing is no step";
}

TEST_F(Slots, BypassNeverChangesOnASwitchAndIsNeverStored)
{
    slots().restore(loadedWithFilledB());
    set(idOf(Param::bypass), 1.0f);
    ASSERT_TRUE(session.switchSlot(1));
    EXPECT_EQ(value(idOf(Param::bypass)), 1.0f);
    ASSERT_TRUE(session.switchSlot(0));
    EXPECT_EQ(value(idOf(Param::bypass)), 1.0f);
    // Leaving A with bypass on still stores no bypass value in A.
    EXPECT_EQ(slots().slotValues(0).count(idOf(Param::bypass)), 0u);
}

TEST_F(Slots, RecalledSlotSetsMissingParametersToDefaultsAndCarriesItsBaseline)
{
    slots().restore(loadedWithFilledB());
    set(idOf(Param::decay), 9.0f);
    ASSERT_TRUE(session.switchSlot(1));
    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.25f);
    // B stores no decay, so recalling B sets decay to its default of 2 rather than keeping 9.
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), 2.0f);
    EXPECT_EQ(baselineSelection(), "2 3 4");

    ASSERT_TRUE(undo());
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), 9.0f);
    // Undo also puts back the baseline that was in place before the switch.
    EXPECT_EQ(baselineSelection(), "0 0 0");
}

TEST_F(Slots, SlotWithoutUsableBaselineGetsOneBuiltFromItsValues)
{
    auto loaded = loadedWithFilledB();
    // Setting "v" to 1 on B's baseline makes it unusable, and the test expects restore to drop B's
    // whole extra.
    loaded.getChild(1).getChildWithName("EXTRA").getChild(0).getChildWithName("ZQ6BASE").setProperty("v", 1, nullptr);
    slots().restore(loaded);
    EXPECT_FALSE(slots().slotExtra(1).isValid());

    ASSERT_TRUE(session.switchSlot(1));
    const auto baseline = readBaseline(state.state, state);
    ASSERT_TRUE(baseline.valid);
    EXPECT_EQ(baseline.sel, SourceSelection {});
    // With no stored baseline, one is built from B's recalled values and has the default
    // selection.
    EXPECT_EQ(baseline.values[12], 0.25f) << "bSize follows the recalled size";
}

TEST_F(Slots, SwitchAndCopyAreRefusedWhileLearnListens)
{
    // Learn is forced into listening and reset to idle at the end, so no later code sees it
    // listening.
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::listening));
    EXPECT_FALSE(session.switchSlot(1));
    session.copySlot();
    EXPECT_EQ(session.getActiveSlot(), 0);
    EXPECT_TRUE(slots().slotValues(1).empty());
    EXPECT_TRUE(steps().isEmpty());
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::idle));
}

TEST_F(Slots, SwitchEndsOpenGesturesWithoutRecordingThem)
{
    auto& size = parameter(idOf(Param::size));
    size.beginChangeGesture();
    size.setValueNotifyingHost(0.8f);
    ASSERT_TRUE(session.switchSlot(1));
    // The gesture opened before the switch ends after it; after pumping messages the history must
    // still hold only the switch.
    size.endChangeGesture();
    pumpMessages();
    EXPECT_EQ(steps(), juce::StringArray { "Switch to B" });
}

struct ActiveCase
{
    const char* text;
    int active;
};

class SlotsRestoreActive : public Slots, public testing::WithParamInterface<ActiveCase>
{
};

TEST_P(SlotsRestoreActive, OnlyOneMeansB)
{
    auto loaded = loadedWithFilledB();
    loaded.setProperty("active", GetParam().text, nullptr);
    slots().restore(loaded);
    EXPECT_EQ(slots().activeSlot(), GetParam().active);
}

INSTANTIATE_TEST_SUITE_P(Texts, SlotsRestoreActive,
                         testing::Values(ActiveCase { "1", 1 }, ActiveCase { "2", 0 }, ActiveCase { "0", 0 },
                                         ActiveCase { "1.0", 0 }, ActiveCase { "", 0 }));

TEST_F(Slots, RestoreSkipsUnreadableValuesAndIgnoresExtraChildren)
{
    auto loaded = loadedWithFilledB();
    auto a = loaded.getChild(0);
    // "abc" can't be read, " 0.25 " is read as 0.25 despite its spaces, the number 1.5 is kept as
    // it is, and "1e999" overflows and is dropped.
    a.setProperty(idOf(Param::size), "abc", nullptr);
    a.setProperty(idOf(Param::mix), " 0.25 ", nullptr);
    a.setProperty(idOf(Param::width), 1.5, nullptr);
    a.setProperty(idOf(Param::decay), "1e999", nullptr);
    juce::ValueTree third("SLOT");
    third.setProperty(idOf(Param::size), "0.9", nullptr);
    // A third SLOT is ignored: the tree written back has only two children.
    loaded.appendChild(third, nullptr);
    slots().restore(loaded);

    const auto values = slots().slotValues(0);
    EXPECT_EQ(values.count(idOf(Param::size)), 0u);
    EXPECT_EQ(values.count(idOf(Param::decay)), 0u);
    EXPECT_EQ(values.at(idOf(Param::mix)), 0.25);
    EXPECT_EQ(values.at(idOf(Param::width)), 1.5);
    EXPECT_FALSE(slots().slotExtra(0).getChildWithName("ZQ6BASE").isValid());
    EXPECT_EQ(slots().slotValues(1).at(idOf(Param::size)), 0.25);
    EXPECT_TRUE(slots().slotExtra(1).getChildWithName("ZQ6BASE").isValid());
    EXPECT_EQ(slots().slotsToTree().getNumChildren(), 2);
}

TEST_F(Slots, RestoreOfAnotherTreeLeavesEmptySlots)
{
    slots().restore(loadedWithFilledB());
    // A tree of another type resets the bank to A with empty slots.
    slots().restore(juce::ValueTree("SOMETHING"));
    EXPECT_EQ(slots().activeSlot(), 0);
    EXPECT_TRUE(slots().slotValues(1).empty());
}

TEST_F(Slots, SavedFormWritesSlotNumberText)
{
    set(idOf(Param::size), 0.5f);
    session.copySlot();
    const auto saved = slots().slotsToTree();
    EXPECT_EQ(saved.getType().toString(), "QuilAB");
    EXPECT_EQ(saved["active"].toString(), "0");
    const auto b = saved.getChild(1);
    EXPECT_EQ(b[idOf(Param::size)].toString(), "0.5");
    EXPECT_EQ(b[idOf(Param::predelayNote)].toString(), "4.0");
    // mix's float value 0.3 is written as text at double precision, giving the long form, while
    // size 0.5 and predelayNote 4 come out as "0.5" and "4.0".
    EXPECT_EQ(b[idOf(Param::mix)].toString(), "0.30000001192092896");
    EXPECT_TRUE(b.getChildWithName("EXTRA").getChild(0).getChildWithName("ZQ6BASE").isValid());
}
} // namespace zq6::test
