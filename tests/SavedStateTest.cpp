/*
 * Checks how the plug-in saves and reloads its state. The block is binary XML framing around a
 * ZQ6STATE document that holds one PARAM per parameter plus ZQ6BASE, QuilAB and ZQ6LEARN children.
 * The SavedState fixture builds on HistoryFixture's processor, session and undo steps. It adds
 * saving, loading, setting by units, and editedSave, which decodes a save, applies one edit to the
 * document and encodes it again. The parameterised suites each apply one kind of damage. Damage to
 * the whole block must change nothing, while a faulty Learn element, baseline or value is dropped,
 * rebuilt or clamped as the rest loads. Later tests cover history, an active Learn and loads
 * between audio blocks.
 */
#include "params/ParameterTable.h"
#include "state/LearnBaseline.h"
#include "support/HistoryFixture.h"
#include "support/LearnedResult.h"
#include "support/ProcessorHarness.h"
#include "support/ProcessorInternals.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace zq6::test
{
namespace
{
juce::XmlElement* parameterElement(juce::XmlElement& document, const char* id)
{
    // Returns the first child whose id attribute matches, or nullptr when there is none.
    return document.getChildByAttribute("id", id);
}

bool isFreshRecord(const LearnRecord& record)
{
    // A record counts as fresh when sameRecord finds it equal to a default-constructed
    // LearnRecord.
    return sameRecord(record, LearnRecord {});
}

constexpr SourceSelection snare { 2, 1, 0 };

// A learned snapshot for the snare with its mode set to Send, so a load can show both the mode and
// the result.
LearnSnapshot learnedInSendMode()
{
    auto snapshot = learnedSnapshot(snare);
    snapshot.mode = PluginSession::send;
    return snapshot;
}
} // namespace

class SavedState : public HistoryFixture
{
protected:
    juce::MemoryBlock save() { return saveOf(processor); }
    void load(const juce::MemoryBlock& block) { loadInto(processor, block); }

    // Converts a value in the parameter's units to 0..1 before setting it through the
    // host-notifying path.
    void set(const char* id, float valueInUnits)
    {
        auto& p = parameter(id);
        p.setValueNotifyingHost(p.convertTo0to1(valueInUnits));
    }

    // This processor's state with one change made to its document.
    juce::MemoryBlock editedSave(const std::function<void(juce::XmlElement&)>& change)
    {
        // documentOf decodes the block, change edits the document, and blockOf encodes it again,
        // so only the edited part differs.
        auto document = documentOf(save());
        change(*document);
        return blockOf(*document);
    }

    // Everything a state holds, away from a new instance: parameters, both slots, a Source, Send mode
    // and a Learn result, with history steps.
    void moveAwayFromNew()
    {
        set(idOf(Param::size), 0.8f);
        // Slot 1 is made active before the later changes, so a load that ignored the slots would
        // be noticed.
        ASSERT_TRUE(session.switchSlot(1));
        ASSERT_TRUE(session.chooseSource(snare.group, snare.entry));
        set(idOf(Param::decay), 6.5f);
        set(idOf(Param::eqLp), 9000.0f);
        ProcessorInternals::applyLearnSnapshot(processor, learnedInSendMode());
        // History steps must now exist, so a load that forgot to clear them, or wrongly cleared
        // them, can be detected.
        ASSERT_TRUE(session.canUndo());
    }

    // Reads the sel attribute of the ZQ6BASE child in the live value tree, as text such as "0 0
    // 0".
    juce::String baselineSelection() const { return state.state.getChildWithName("ZQ6BASE")["sel"].toString(); }
};

TEST_F(SavedState, ANewInstancesStateLoadsAsANewInstance)
{
    ZQ6AudioProcessor fresh;
    const auto freshState = saveOf(fresh);
    moveAwayFromNew();

    // Loading a new instance's state must restore every default: parameters, slot 0 with both
    // slots empty, Insert, no Learn result and the baseline selection. Saving again must reproduce
    // the same bytes.
    load(freshState);
    for (auto* p : processor.getParameters())
        EXPECT_NEAR(p->getValue(), p->getDefaultValue(), 1.0e-6f) << p->getName(32);
    EXPECT_EQ(session.getActiveSlot(), 0);
    EXPECT_TRUE(ProcessorInternals::slots(processor).slotValues(0).empty());
    EXPECT_TRUE(ProcessorInternals::slots(processor).slotValues(1).empty());
    EXPECT_EQ(session.getMode(), PluginSession::insert);
    EXPECT_TRUE(isFreshRecord(session.getLearnRecord()));
    EXPECT_EQ(baselineSelection(), "0 0 0");
    EXPECT_EQ(save(), freshState);
}

TEST_F(SavedState, EverythingSavedLoadsIntoANewInstance)
{
    moveAwayFromNew();
    const auto saved = save();

    ZQ6AudioProcessor other;
    // A load into a separate instance carries every part, and saving it again gives byte-identical
    // output.
    loadInto(other, saved);
    EXPECT_EQ(other.session().getActiveSlot(), 1);
    EXPECT_EQ(other.session().getSourceSelection(), snare);
    EXPECT_EQ(other.session().getMode(), PluginSession::send);
    EXPECT_EQ(other.session().getLearnRecord().hasResult, 1);
    EXPECT_FLOAT_EQ(valueOf(other.session().getValueTreeState(), idOf(Param::decay)), 6.5f);
    EXPECT_EQ(saveOf(other), saved);
}

TEST_F(SavedState, TheBlockIsTheFrameworksXmlInBinaryFormat)
{
    const auto block = save();
    const auto* bytes = static_cast<const std::uint8_t*>(block.getData());
    // The framing takes 9 bytes: 4 for the leading tag, 4 for the length and a final zero byte.
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
    // The little-endian length at offset 4 counts the text without the final zero. For example, a
    // 1000-byte block must store 991.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);
    // The text runs from offset 8 up to the final zero and must be XML on a single line.
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(bytes + 8), static_cast<int>(block.getSize() - 9));
    EXPECT_TRUE(text.startsWith("<?xml"));
    EXPECT_FALSE(text.containsChar('\n'));

    const auto document = documentOf(block);
    EXPECT_EQ(document->getTagName(), "ZQ6STATE");
    EXPECT_EQ(document->getStringAttribute("zq6StateVersion"), "1");
    juce::StringArray types;
    for (auto* child : document->getChildIterator())
        if (!child->hasTagName("PARAM"))
            types.add(child->getTagName());
    // The three non-PARAM children must appear in exactly this order.
    EXPECT_EQ(types, (juce::StringArray { "ZQ6BASE", "QuilAB", "ZQ6LEARN" }));
    // parameterCount PARAM elements plus the three named children make up the whole document.
    EXPECT_EQ(document->getNumChildElements(), parameterCount + 3);
}

struct DamageCase
{
    const char* name;
    std::function<juce::MemoryBlock(const juce::MemoryBlock& valid)> damage;
};

juce::MemoryBlock withByte(juce::MemoryBlock block, size_t index, std::uint8_t value)
{
    // The block is taken by value, so the valid original stays intact for the other cases.
    block[index] = static_cast<char>(value);
    return block;
}

class DamagedState : public SavedState, public testing::WithParamInterface<DamageCase>
{
};

// The damaged blocks are made from a new instance's state, which would change everything if it loaded.
TEST_P(DamagedState, ChangesNothing)
{
    ZQ6AudioProcessor fresh;
    // The damage is applied to a new instance's state before moveAwayFromNew runs, so a load that
    // got through would visibly reset the changes.
    const auto damaged = GetParam().damage(saveOf(fresh));
    moveAwayFromNew();
    const auto before = save();
    const auto stepsBefore = steps();

    load(damaged);
    // Bytes, history steps and undo availability must all be exactly as before the load.
    EXPECT_EQ(save(), before);
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_TRUE(session.canUndo());
}

// Bytes 4 to 7 hold the little-endian length. zeroLength clears it, and lengthWithTopBit sets the
// top bit of its highest byte. lengthCutsTheDocument zeroes bytes 5 and 6, which leaves a length
// below 256 as long as byte 7 is zero. The other cases damage the text: invalidUtf8 puts the byte
// 0xff in place of the first letter of "attack", attributeTwice gives the decay element a second
// value, and the last two add an instruction inside the root or rename the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedState,
    testing::Values(
        DamageCase { "empty", [](const juce::MemoryBlock&) { return juce::MemoryBlock(); } },
        DamageCase { "headerOnly", [](const juce::MemoryBlock& valid) { return juce::MemoryBlock(valid.getData(), 8); } },
        DamageCase { "wrongMagic", [](const juce::MemoryBlock& valid) { return withByte(valid, 0, 'W'); } },
        DamageCase { "zeroLength",
                     [](const juce::MemoryBlock& valid)
                     { return withByte(withByte(withByte(withByte(valid, 4, 0), 5, 0), 6, 0), 7, 0); } },
        DamageCase { "lengthWithTopBit", [](const juce::MemoryBlock& valid) { return withByte(valid, 7, 0x80); } },
        DamageCase { "lengthCutsTheDocument", [](const juce::MemoryBlock& valid) { return withByte(withByte(valid, 5, 0), 6, 0); } },
        DamageCase { "blockCutInHalf",
                     [](const juce::MemoryBlock& valid) { return juce::MemoryBlock(valid.getData(), valid.getSize() / 2); } },
        DamageCase { "notXml", [](const juce::MemoryBlock&) { return headerWithText("decay=6.5"); } },
        DamageCase { "invalidUtf8",
                     [](const juce::MemoryBlock& valid)
                     {
                         const std::string bytes(static_cast<const char*>(valid.getData()), valid.getSize());
                         // Adding 4 skips id=" and lands on the first letter of the attribute's
                         // value.
                         return withByte(valid, bytes.find("id=\"attack\"") + 4, 0xff);
                     } },
        DamageCase { "attributeTwice",
                     [](const juce::MemoryBlock& valid)
                     { return headerWithText(textOf(valid).replace("id=\"decay\"", "id=\"decay\" value=\"9.0\"")); } },
        DamageCase { "instructionInsideTheRoot",
                     [](const juce::MemoryBlock& valid)
                     { return headerWithText(textOf(valid).replace("<ZQ6BASE", "<?note?>text<ZQ6BASE")); } },
        DamageCase { "otherRoot",
                     [](const juce::MemoryBlock& valid)
                     {
                         auto document = documentOf(valid);
                         document->setTagName("ZQ6PRESET");
                         return blockOf(*document);
                     } }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Sets or removes one attribute of ZQ6LEARN, then states whether the result must survive and which
// mode the load must give.
struct LearnElementCase
{
    const char* name;
    const char* attribute;
    // The expected mode as an int: 1 is the Send mode that learnedInSendMode saves, and 0 is what
    // a mode of 2 falls back to.
    const char* text; // null: the attribute is removed
    bool resultKept;
    int mode;
};

class LoadedLearnElement : public SavedState, public testing::WithParamInterface<LearnElementCase>
{
};

TEST_P(LoadedLearnElement, KeepsOrDropsTheResult)
{
    const auto& c = GetParam();
    // The Learn result is applied before the save, so the edited document starts with a complete
    // ZQ6LEARN element.
    ProcessorInternals::applyLearnSnapshot(processor, learnedInSendMode());
    const auto block = editedSave(
        [&c](juce::XmlElement& document)
        {
            auto* learn = document.getChildByName("ZQ6LEARN");
            if (c.text == nullptr)
                learn->removeAttribute(c.attribute);
            else
                learn->setAttribute(c.attribute, c.text);
        });

    ZQ6AudioProcessor other;
    loadInto(other, block);
    EXPECT_EQ(other.session().getMode(), c.mode);
    const auto record = other.session().getLearnRecord();
    if (c.resultKept)
        EXPECT_EQ(record.hasResult, 1);
    else
        EXPECT_TRUE(isFreshRecord(record));
}

// Rewriting v to 1 or adding an unknown attribute keeps the result. Removing pShapeAttack, or
// setting one of the three values shown, drops the result but keeps Send mode. A mode of 2 keeps
// the result but falls back to mode 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedLearnElement,
    testing::Values(LearnElementCase { "complete", "v", "1", true, 1 },
                    LearnElementCase { "noShapeAttack", "pShapeAttack", nullptr, false, 1 },
                    LearnElementCase { "preDelayNoteEight", "pPreDelayNote", "8", false, 1 },
                    LearnElementCase { "erTrimMinus20", "pErTrimDb", "-20", false, 1 },
                    LearnElementCase { "lowCutTen", "pLowCutHz", "10", false, 1 },
                    LearnElementCase { "modeTwo", "mode", "2", true, 0 },
                    LearnElementCase { "unknownAttribute", "pFuture", "1", true, 1 }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SavedState, NoLearnElementLoadsInsertWithoutAResult)
{
    ProcessorInternals::applyLearnSnapshot(processor, learnedInSendMode());
    // Removing ZQ6LEARN entirely must give Insert mode and no Learn result.
    const auto block = editedSave([](juce::XmlElement& document)
                                  { document.removeChildElement(document.getChildByName("ZQ6LEARN"), true); });
    load(block);
    EXPECT_EQ(session.getMode(), PluginSession::insert);
    EXPECT_TRUE(isFreshRecord(session.getLearnRecord()));
}

struct BaselineCase
{
    const char* name;
    std::function<void(juce::XmlElement& baseline)> damage;
};

class LoadedBaseline : public SavedState, public testing::WithParamInterface<BaselineCase>
{
};

TEST_P(LoadedBaseline, IsRebuiltFromTheLoadedParametersWhenInvalid)
{
    // A chosen source plus changed decay and mix give the baseline something to disagree with once
    // it is rebuilt.
    ASSERT_TRUE(session.chooseSource(snare.group, snare.entry));
    set(idOf(Param::decay), 6.5f);
    set(idOf(Param::mix), 0.42f);
    const auto& damage = GetParam().damage;
    const auto block = editedSave([&damage](juce::XmlElement& document) { damage(*document.getChildByName("ZQ6BASE")); });

    ZQ6AudioProcessor other;
    loadInto(other, block);
    const auto& otherState = other.session().getValueTreeState();
    // A rebuilt baseline is valid, has the default selection and matches the loaded value of every
    // Learn target. The source selection falls back to the default as well.
    const auto baseline = readBaseline(otherState.state, otherState);
    ASSERT_TRUE(baseline.valid);
    EXPECT_EQ(baseline.sel, SourceSelection {});
    EXPECT_EQ(other.session().getSourceSelection(), SourceSelection {});
    for (int i = 0; i < learnTargetCount; ++i)
    {
        const auto* id = learnTargets[i].parameterId();
        ASSERT_TRUE(baseline.values[static_cast<size_t>(i)].has_value()) << id;
        EXPECT_FLOAT_EQ(*baseline.values[static_cast<size_t>(i)], valueOf(otherState, id)) << id;
    }
    // The parameters themselves keep their loaded values; only the baseline is rebuilt.
    EXPECT_FLOAT_EQ(valueOf(otherState, idOf(Param::decay)), 6.5f);
    EXPECT_FLOAT_EQ(valueOf(otherState, idOf(Param::mix)), 0.42f);
}

// The cases are a baseline of version 1, an entry outside its group, eff set to 4, and an element
// under a different name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedBaseline,
    testing::Values(BaselineCase { "versionOne", [](juce::XmlElement& b) { b.setAttribute("v", 1); } },
                    BaselineCase { "entryOutOfGroup", [](juce::XmlElement& b) { b.setAttribute("sel", "1 2 0"); } },
                    BaselineCase { "effectiveFour", [](juce::XmlElement& b) { b.setAttribute("eff", 4); } },
                    BaselineCase { "renamed", [](juce::XmlElement& b) { b.setTagName("ZQ6BASE2"); } }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SavedState, TheVersionIsKeptAsLoadedAndZeroWhenMissing)
{
    for (const auto* version : { "", "5", "x" })
    {
        const auto block = editedSave(
            [version](juce::XmlElement& document)
            {
                // An empty text removes the version attribute instead of setting it.
                if (*version == 0)
                    document.removeAttribute("zq6StateVersion");
                else
                    document.setAttribute("zq6StateVersion", version);
                // decay is set to 7.25 in every round, so each round can show that the rest of the
                // state still loads.
                parameterElement(document, idOf(Param::decay))->setAttribute("value", 7.25);
            });
        ZQ6AudioProcessor other;
        loadInto(other, block);
        EXPECT_FLOAT_EQ(valueOf(other.session().getValueTreeState(), idOf(Param::decay)), 7.25f);
        // Only "5" survives the round trip; a missing version or the text "x" is saved as "0".
        const auto expected = juce::String(version) == "5" ? "5" : "0";
        EXPECT_EQ(documentOf(saveOf(other))->getStringAttribute("zq6StateVersion"), expected) << version;
    }
}

// The framework would set a parameter without a PARAM child to its default.
TEST_F(SavedState, AParameterMissingFromTheStateKeepsItsValue)
{
    ZQ6AudioProcessor source;
    auto& sourceState = source.session().getValueTreeState();
    for (const auto& [id, value] : { std::pair { idOf(Param::decay), 6.5f }, std::pair { idOf(Param::eqLp), 5000.0f } })
    {
        auto* p = sourceState.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(value));
    }
    auto document = documentOf(saveOf(source));
    // eqLp's PARAM is removed from a state that was saved with eqLp at 5000.
    document->removeChildElement(parameterElement(*document, idOf(Param::eqLp)), true);

    set(idOf(Param::eqLp), 9000.0f);
    load(blockOf(*document));
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), 6.5f);
    // eqLp keeps the 9000 it had before the load, while decay takes the loaded 6.5.
    EXPECT_FLOAT_EQ(value(idOf(Param::eqLp)), 9000.0f);
    // The next save writes eqLp again, so a second round trip keeps 9000 as well.
    ASSERT_NE(parameterElement(*documentOf(save()), idOf(Param::eqLp)), nullptr);

    load(save());
    EXPECT_FLOAT_EQ(value(idOf(Param::eqLp)), 9000.0f);
}

struct ParameterValueCase
{
    const char* name;
    // The expected decay after the load; 9.0 is set beforehand, so a value that was not applied
    // would show.
    const char* text; // null: no "value" attribute
    float decay;
};

class LoadedParameterValue : public SavedState, public testing::WithParamInterface<ParameterValueCase>
{
};

TEST_P(LoadedParameterValue, IsFoldedIntoRange)
{
    const auto* text = GetParam().text;
    const auto block = editedSave(
        [text](juce::XmlElement& document)
        {
            auto* decay = parameterElement(document, idOf(Param::decay));
            if (text == nullptr)
                decay->removeAttribute("value");
            else
                decay->setAttribute("value", text);
        });
    set(idOf(Param::decay), 9.0f);
    load(block);
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), GetParam().decay);
}

// A missing value, or one that is NaN, infinite, unparsable or has an exponent too long to read,
// loads as 2.0. 1e300 is clamped to 20 and -5 to 0.1, the ends of decay's range of 0.1 to 20.
INSTANTIATE_TEST_SUITE_P(Cases, LoadedParameterValue,
                         testing::Values(ParameterValueCase { "inRange", "3.5", 3.5f },
                                         ParameterValueCase { "absent", nullptr, 2.0f },
                                         ParameterValueCase { "notANumber", "nan", 2.0f },
                                         ParameterValueCase { "infinite", "inf", 2.0f },
                                         ParameterValueCase { "notANumberText", "1rim", 2.0f },
                                         ParameterValueCase { "exponentTooLong", "1e3811020851", 2.0f },
                                         ParameterValueCase { "huge", "1e300", 20.0f },
                                         ParameterValueCase { "negative", "-5", 0.1f }),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SavedState, UnknownChildrenAndParametersAreDropped)
{
    const auto block = editedSave(
        [](juce::XmlElement& document)
        {
            // An unknown child, a PARAM with an id no parameter has, a second ZQ6BASE, and a decay
            // of 11 placed before the real one.
            document.createNewChildElement("FUTURE")->setAttribute("x", 1);
            auto* unknown = document.createNewChildElement("PARAM");
            unknown->setAttribute("id", "reverse");
            unknown->setAttribute("value", 1.0);
            auto* secondBaseline = new juce::XmlElement(*document.getChildByName("ZQ6BASE"));
            secondBaseline->setAttribute("sel", "6 2 4");
            document.addChildElement(secondBaseline);
            auto* earlierDecay = new juce::XmlElement(*parameterElement(document, idOf(Param::decay)));
            earlierDecay->setAttribute("value", 11.0);
            document.insertChildElement(earlierDecay, 0);
            parameterElement(document, idOf(Param::size))->setAttribute("value", 0.7);
        });
    load(block);

    EXPECT_FLOAT_EQ(value(idOf(Param::size)), 0.7f);
    // The copy inserted at index 0 comes first, so the original entry, read last, decides the
    // value.
    EXPECT_FLOAT_EQ(value(idOf(Param::decay)), 2.0f) << "a parameter named twice takes its last entry";
    // The second baseline's "6 2 4" is ignored, and the selection stays "0 0 0".
    EXPECT_EQ(baselineSelection(), "0 0 0");
    const auto saved = documentOf(save());
    EXPECT_EQ(saved->getChildByName("FUTURE"), nullptr);
    EXPECT_EQ(parameterElement(*saved, "reverse"), nullptr);
    // The saved document keeps only the known children, and the live tree holds one child per
    // parameter plus one more.
    EXPECT_EQ(saved->getNumChildElements(), parameterCount + 3);
    EXPECT_EQ(state.state.getNumChildren(), parameterCount + 1);
}

TEST_F(SavedState, ALoadForgetsTheHistoryAndOpenGestures)
{
    // Choosing a source and a character, then undoing one of them, leaves both undo and redo
    // available. An open change gesture is then added on top.
    ASSERT_TRUE(session.chooseSource(snare.group, snare.entry));
    ASSERT_TRUE(session.chooseCharacter(4));
    ASSERT_TRUE(undo());
    ASSERT_TRUE(session.canUndo());
    ASSERT_TRUE(session.canRedo());
    parameter(idOf(Param::size)).beginChangeGesture();
    ASSERT_TRUE(ProcessorInternals::parameterUndo(processor).isGestureOpen());

    // Loading must clear undo, redo and the recorded steps, and close the open gesture.
    load(save());
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.canRedo());
    EXPECT_TRUE(steps().isEmpty());
    EXPECT_FALSE(ProcessorInternals::parameterUndo(processor).isGestureOpen());
    EXPECT_FALSE(undo());
}

TEST(SavedStateLearn, ALoadWhileLearnListensCancelsIt)
{
    ProcessorHarness harness;
    auto& processor = harness.processor();
    auto& session = processor.session();
    ZQ6AudioProcessor source;
    source.session().getValueTreeState().getParameter(idOf(Param::size))->setValueNotifyingHost(0.9f);
    const auto block = saveOf(source);

    ASSERT_TRUE(session.startLearn());
    // Audio goes through while Learn listens, so the load interrupts a Learn that is actually
    // running.
    auto noise = makeNoise(2, 4800);
    harness.process(noise);
    loadInto(processor, block);
    // The load asks Learn to cancel and applies the loaded size right away.
    EXPECT_EQ(session.getLearnControl().getState(), LearnState::cancelRequested);
    EXPECT_FLOAT_EQ(session.getValueTreeState().getParameter(idOf(Param::size))->getValue(), 0.9f);

    // The cancel is only completed on the next tick: Learn becomes idle, reports cancelled and
    // keeps no result.
    session.tickLearn();
    EXPECT_TRUE(session.getLearnControl().isIdle());
    EXPECT_EQ(session.getLearnControl().status.load(), static_cast<int>(LearnStatus::cancelled));
    EXPECT_TRUE(isFreshRecord(session.getLearnRecord()));
}
} // namespace zq6::test

namespace zq6::test
{
// A host loading states between blocks switches the engine's Character; the audio path must follow
// without allocating.
TEST(SavedStateOnTheAudioPath, LoadsBetweenBlocksChangeTheCharacterWithoutAllocating)
{
    ProcessorHarness harness;
    auto& processor = harness.processor();
    auto& session = processor.session();
    juce::MemoryBlock hall, plate;
    // The first state is saved before Character 4 is chosen and the second after it, so the two
    // states differ in Character.
    processor.getStateInformation(hall);
    ASSERT_TRUE(session.chooseCharacter(4));
    processor.getStateInformation(plate);
    const auto plateCharacter = session.getEffectiveCharacter();

    auto audio = makeNoise(2, 256, 0.5f, 3);
    for (int round = 0; round < 8; ++round)
    {
        // Even rounds load the first state and odd rounds the second. The effective Character must
        // follow each load before the next block is processed.
        const auto& state = round % 2 == 0 ? hall : plate;
        processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_EQ(session.getEffectiveCharacter() == plateCharacter, round % 2 == 1);
        harness.process(audio);
    }
    // No allocation may happen on the audio path across all eight loads and blocks.
    EXPECT_EQ(harness.allocationsOnAudioPath(), 0);
}
} // namespace zq6::test
