/*
 * Tests how a learn baseline is stored as a ZQ6BASE child of a slot tree and read back against the
 * processor's parameter state. treeWithElement writes a known baseline through writeBaseline. Each
 * test then edits one attribute before calling readBaseline, which shows what text invalidates the
 * whole element and what drops only a single value. Further tests cover stale value attributes,
 * undo, and the baseline a new processor already holds.
 */
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "state/LearnBaseline.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
// Gives a parameter id's position in learnTargets, which is also its slot in
// LearnBaseline::values; returns -1 when no target has that id.
int indexOf(const char* parameterId)
{
    for (int i = 0; i < learnTargetCount; ++i)
        if (juce::String(learnTargets[i].parameterId()) == parameterId)
            return i;
    return -1;
}
} // namespace

class Baseline : public testing::Test
{
protected:
    // A valid element with selection "2 3 4", eff 3 and a decay of 1.5 s.
    juce::ValueTree treeWithElement()
    {
        juce::ValueTree tree("ZQ6SLOT");
        LearnBaseline baseline;
        baseline.sel = { 2, 3, 4 };
        baseline.eff = 3;
        baseline.values[static_cast<size_t>(indexOf(idOf(Param::decay)))] = 1.5f;
        writeBaseline(tree, baseline, nullptr);
        return tree;
    }

    LearnBaseline read(const juce::ValueTree& tree) { return readBaseline(tree, state); }

    ZQ6AudioProcessor processor;
    // Bound from processor, which is declared just above and so is constructed first; with the two
    // members swapped the reference would be taken from an unconstructed processor.
    const juce::AudioProcessorValueTreeState& state = processor.session().getValueTreeState();
};

TEST_F(Baseline, WritesItsAttributesInOrderAndReadsThemBack)
{
    const auto tree = treeWithElement();
    const auto element = tree.getChildWithName("ZQ6BASE");
    // Exactly four attributes in this order: version, eff, one per present value under its
    // baseline key, then sel. Mix has no value, so it gets no attribute.
    ASSERT_EQ(element.getNumProperties(), 4);
    EXPECT_EQ(element.getPropertyName(0).toString(), "v");
    EXPECT_EQ(element.getPropertyName(1).toString(), "eff");
    EXPECT_EQ(element.getPropertyName(2).toString(), "bDecay");
    EXPECT_EQ(element.getPropertyName(3).toString(), "sel");
    EXPECT_EQ(element["sel"].toString(), "2 3 4");
    EXPECT_EQ(element["bDecay"].toString(), "1.5");

    const auto baseline = read(tree);
    ASSERT_TRUE(baseline.valid);
    EXPECT_EQ(baseline.sel, (SourceSelection { 2, 3, 4 }));
    EXPECT_EQ(baseline.eff, 3);
    EXPECT_EQ(baseline.values[static_cast<size_t>(indexOf(idOf(Param::decay)))], 1.5f);
    EXPECT_FALSE(baseline.values[static_cast<size_t>(indexOf(idOf(Param::mix)))].has_value());
}

struct AttributeCase
{
    const char* attribute;
    const char* text;
    bool valid;
};

class BaselineValidity : public Baseline, public testing::WithParamInterface<AttributeCase>
{
};

TEST_P(BaselineValidity, FollowsVersionSelectionAndCharacter)
{
    auto tree = treeWithElement();
    // Only one attribute of an otherwise valid element changes, so the outcome depends on that
    // text alone.
    tree.getChildWithName("ZQ6BASE").setProperty(GetParam().attribute, GetParam().text, nullptr);
    EXPECT_EQ(read(tree).valid, GetParam().valid);
}

// A selection must be three integers separated by single spaces, with no sign, and some in-range
// triples such as "1 2 0" are still rejected. The version must read exactly "2". For eff, 0 and 3
// pass, while 4, -1 and "x" fail.
INSTANTIATE_TEST_SUITE_P(Cases, BaselineValidity,
                         testing::Values(AttributeCase { "sel", "0 0", false }, AttributeCase { "sel", "0 0 0 0", false },
                                         AttributeCase { "sel", "1 2 0", false }, AttributeCase { "sel", "1 1 0", true },
                                         AttributeCase { "sel", "6 2 4", true }, AttributeCase { "sel", "7 0 0", false },
                                         AttributeCase { "sel", "0 0 5", false }, AttributeCase { "sel", "-1 0 0", false },
                                         AttributeCase { "sel", "0  0 0", false }, AttributeCase { "sel", "0 0 +1", false },
                                         AttributeCase { "sel", "", false }, AttributeCase { "v", "1", false },
                                         AttributeCase { "v", "2.0", false }, AttributeCase { "v", "2", true },
                                         AttributeCase { "eff", "4", false }, AttributeCase { "eff", "-1", false },
                                         AttributeCase { "eff", "0", true }, AttributeCase { "eff", "x", false }));

TEST_F(Baseline, MissingElementOrVersionIsInvalid)
{
    // A slot with no element, and an element with no v attribute, both read as invalid rather than
    // as defaults.
    EXPECT_FALSE(read(juce::ValueTree("ZQ6SLOT")).valid);
    auto tree = treeWithElement();
    tree.getChildWithName("ZQ6BASE").removeProperty("v", nullptr);
    EXPECT_FALSE(read(tree).valid);
}

struct ValueCase
{
    const char* text;
    bool present;
};

class BaselineValue : public Baseline, public testing::WithParamInterface<ValueCase>
{
};

// Decay ranges over 0.1 to 20 s.
TEST_P(BaselineValue, IsPresentOnlyWhenReadableAndWithinTheWidenedRange)
{
    auto tree = treeWithElement();
    tree.getChildWithName("ZQ6BASE").setProperty("bDecay", GetParam().text, nullptr);
    const auto baseline = read(tree);
    // A rejected value leaves the element valid, and only that entry of values stays empty.
    EXPECT_TRUE(baseline.valid);
    EXPECT_EQ(baseline.values[static_cast<size_t>(indexOf(idOf(Param::decay)))].has_value(), GetParam().present);
}

// The limits have a small tolerance: 20.00005 and 0.09995 pass, but 20.0002 and 0.0998 fail.
// Exponent form is accepted. A plus sign, a leading space, unreadable text, or 1e39, which is
// beyond float range, drops the value.
INSTANTIATE_TEST_SUITE_P(Cases, BaselineValue,
                         testing::Values(ValueCase { "20.00005", true }, ValueCase { "20.0002", false },
                                         ValueCase { "0.09995", true }, ValueCase { "0.0998", false },
                                         ValueCase { "2e1", true }, ValueCase { "abc", false }, ValueCase { "+2", false },
                                         ValueCase { " 2", false }, ValueCase { "1e39", false }));

TEST_F(Baseline, WritingWithoutAValueRemovesTheOldAttribute)
{
    auto tree = treeWithElement();
    auto element = tree.getChildWithName("ZQ6BASE");
    element.setProperty("bMix", "0.3", nullptr);
    // element refers to the same node as the tree's child, so it sees the second write: bMix,
    // which has no value in the re-read baseline, is removed while bDecay stays.
    writeBaseline(tree, read(treeWithElement()), nullptr);
    EXPECT_FALSE(element.hasProperty("bMix"));
    EXPECT_TRUE(element.hasProperty("bDecay"));
}

TEST_F(Baseline, ChangesAreUndoableButTheCreatedElementStays)
{
    juce::UndoManager undoManager;
    juce::ValueTree tree("ZQ6SLOT");
    LearnBaseline baseline;
    baseline.sel = { 1, 1, 2 };
    writeBaseline(tree, baseline, &undoManager);
    // Undo reverts the properties that were written but not the creation of the child, so the
    // element survives with no sel.
    undoManager.undo();
    const auto element = tree.getChildWithName("ZQ6BASE");
    ASSERT_TRUE(element.isValid());
    EXPECT_FALSE(element.hasProperty("sel"));
}

TEST_F(Baseline, NewProcessorSuggestsItsDefaults)
{
    // A freshly built processor already holds a valid baseline: the default selection and each
    // target's default in real units, set up without leaving anything to undo.
    const auto baseline = read(state.state);
    ASSERT_TRUE(baseline.valid);
    EXPECT_EQ(baseline.sel, SourceSelection {});
    for (int i = 0; i < learnTargetCount; ++i)
    {
        const auto* parameter = state.getParameter(learnTargets[i].parameterId());
        EXPECT_EQ(baseline.values[static_cast<size_t>(i)], parameter->convertFrom0to1(parameter->getDefaultValue()))
            << learnTargets[i].baselineKey;
    }
    EXPECT_FALSE(processor.session().canUndo());
}
} // namespace zq6::test
