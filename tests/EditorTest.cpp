/*
 * Tests the plug-in editor and its parts against a processor and an editor settings store kept
 * under a ScopedSettingsHome. It covers the opening size taken from a remembered width and its
 * limits, the undo and redo key mapping, panel placement from the shipped layout, bypass dimming,
 * the learn-state locks, and the stage view being switched, clamped, restored and stored. The
 * remember and remembered helpers write and read the settings directly, so a test can plant a
 * value before an editor opens and check what is stored after it closes. The Sizing and Editor
 * fixtures each declare the settings home before the processor, so it is constructed first and
 * destroyed last.
 */
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "support/MessagePump.h"
#include "support/ProcessorInternals.h"
#include "support/ScopedSettingsHome.h"
#include "support/ShippedLayout.h"
#include "support/ShippedUi.h"
#include "ui/shell/EditorSettings.h"
#include "ui/shell/HistoryShortcut.h"
#include "ui/shell/SizeKeeper.h"
#include "ui/shell/ZQ6Editor.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
void remember(const char* key, int value)
{
    auto settings = ui::EditorSettings::open();
    settings->setValue(key, value);
    // Saves at once and fails the test if saving fails, so the value is stored before the next
    // open reads it.
    ASSERT_TRUE(settings->save());
}

int remembered(const char* key)
{
    // Opens the settings afresh so it sees what was saved; -1 is returned when the key is missing.
    return ui::EditorSettings::open()->getIntValue(key, -1);
}

// An editor with nothing in it, to size on its own.
struct BareEditor : juce::AudioProcessorEditor
{
    explicit BareEditor(juce::AudioProcessor& p) : juce::AudioProcessorEditor(p) {}
};

struct SizeCase
{
    // A value of 0 plants nothing, so the default width applies.
    int rememberedWidth;
    int width;
    int height;
};

class Sizing : public testing::TestWithParam<SizeCase>
{
protected:
    ScopedSettingsHome home;
    ZQ6AudioProcessor processor;
};

TEST_P(Sizing, OpensAtTheRememberedWidthWithinLimits)
{
    const auto c = GetParam();
    // The expected sizes keep 1120 by 630: 2000 clamps to 1280x720, 500 rises to 896x504, 1000
    // gives a height of 1000*630/1120 = 562.5, shown as 563, and no stored width gives 1120x630.
    if (c.rememberedWidth > 0)
        remember(ui::EditorSettings::editorWidthKey, c.rememberedWidth);
    const auto layout = shippedLayout();
    BareEditor editor(processor);
    auto settings = ui::EditorSettings::open();
    // The keeper sets the size in its constructor; the checks run while it is still alive.
    const ui::SizeKeeper keeper(editor, layout, *settings);
    EXPECT_EQ(editor.getWidth(), c.width);
    EXPECT_EQ(editor.getHeight(), c.height);
}

INSTANTIATE_TEST_SUITE_P(Widths, Sizing,
                         testing::Values(SizeCase { 2000, 1280, 720 }, SizeCase { 500, 896, 504 },
                                         SizeCase { 1000, 1000, 563 }, SizeCase { 0, 1120, 630 }),
                         [](const auto& testInfo) { return std::to_string(testInfo.param.rememberedWidth); });

TEST_F(Sizing, RejectedLayoutOpensAtTheFallbackSize)
{
    // A default-constructed Layout is the one rejected here, and it must open at 960x540.
    const ui::Layout rejected;
    BareEditor editor(processor);
    auto settings = ui::EditorSettings::open();
    const ui::SizeKeeper keeper(editor, rejected, *settings);
    EXPECT_EQ(editor.getWidth(), 960);
    EXPECT_EQ(editor.getHeight(), 540);
}

TEST_F(Sizing, LimitsAndAspectRatioHoldForTheHost)
{
    const auto layout = shippedLayout();
    BareEditor editor(processor);
    auto settings = ui::EditorSettings::open();
    const ui::SizeKeeper keeper(editor, layout, *settings);
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    // The limits are 0.8 times and about 1.14 times the 1120x630 default, and the aspect ratio is
    // fixed at 1120/630.
    EXPECT_EQ(constrainer->getMinimumWidth(), 896);
    EXPECT_EQ(constrainer->getMinimumHeight(), 504);
    EXPECT_EQ(constrainer->getMaximumWidth(), 1280);
    EXPECT_EQ(constrainer->getMaximumHeight(), 720);
    EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), 1120.0 / 630.0);
    EXPECT_TRUE(editor.isResizable());
}

TEST_F(Sizing, ClosingWritesAChangedWidthOnly)
{
    const auto layout = shippedLayout();
    {
        BareEditor editor(processor);
        auto settings = ui::EditorSettings::open();
        const ui::SizeKeeper keeper(editor, layout, *settings);
        // 1300x700 is beyond the limits, so the width stored when the keeper goes is the clamped
        // 1280.
        editor.setSize(1300, 700);
    }
    EXPECT_EQ(remembered(ui::EditorSettings::editorWidthKey), 1280);

    {
        BareEditor editor(processor);
        auto settings = ui::EditorSettings::open();
        const ui::SizeKeeper keeper(editor, layout, *settings);
        // The keeper leaves the size unchanged while 1000 is planted from outside; the 1000 must
        // survive, so an unchanged width is not written back over it.
        remember(ui::EditorSettings::editorWidthKey, 1000);
    }
    EXPECT_EQ(remembered(ui::EditorSettings::editorWidthKey), 1000);
}

// Plain key code and modifiers: gtest keeps its cases past JUCE's leak check at exit.
struct ShortcutCase
{
    const char* name;
    int keyCode;
    int modifiers;
    ui::HistoryShortcut expected;
};

class Shortcuts : public testing::TestWithParam<ShortcutCase>
{
};

TEST_P(Shortcuts, MapToUndoAndRedo)
{
    const auto& c = GetParam();
    // The KeyPress carries no text character, so the mapping must come from the key code and
    // modifiers alone.
    EXPECT_EQ(ui::historyShortcutFor(juce::KeyPress(c.keyCode, c.modifiers, 0)), c.expected);
}

// In JUCE, commandModifier is Ctrl on Windows and Linux and Cmd on macOS, so the same cases cover
// both.
const auto command = juce::ModifierKeys::commandModifier;
const auto shift = juce::ModifierKeys::shiftModifier;

// Lower- and uppercase z both count with the command key, adding shift turns undo into redo, and
// shift alone, no modifier or another letter gives none.
INSTANTIATE_TEST_SUITE_P(
    Keys, Shortcuts,
    testing::Values(ShortcutCase { "CtrlZ", 'z', command, ui::HistoryShortcut::undo },
                    ShortcutCase { "CtrlUpperZ", 'Z', command, ui::HistoryShortcut::undo },
                    ShortcutCase { "CtrlShiftZ", 'Z', command | shift, ui::HistoryShortcut::redo },
                    ShortcutCase { "CtrlY", 'y', command, ui::HistoryShortcut::redo },
                    ShortcutCase { "ShiftZ", 'Z', shift, ui::HistoryShortcut::none },
                    ShortcutCase { "PlainZ", 'z', 0, ui::HistoryShortcut::none },
                    ShortcutCase { "CtrlX", 'x', command, ui::HistoryShortcut::none }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class Editor : public testing::Test
{
protected:
    std::unique_ptr<ZQ6Editor> open()
    {
        // createEditor returns a base pointer, and the cast yields null if it is not a ZQ6Editor;
        // OpensOnScreenAndCloses checks for that.
        return std::unique_ptr<ZQ6Editor>(dynamic_cast<ZQ6Editor*>(processor.createEditor()));
    }

    void setBypass(bool on)
    {
        auto* parameter = processor.session().getValueTreeState().getParameter(idOf(Param::bypass));
        // The change goes through the parameter as a host edit would, and the tests still call
        // refresh before checking the editor.
        parameter->setValueNotifyingHost(on ? 1.0f : 0.0f);
    }

    ScopedSettingsHome home;
    ZQ6AudioProcessor processor;
};

TEST_F(Editor, OpensOnScreenAndCloses)
{
    auto editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getWidth(), 1120);
    EXPECT_EQ(editor->getHeight(), 630);
    editor->addToDesktop(0);
    editor->setVisible(true);
    // Pumps messages so the desktop window is shown and painted before isShowing and the
    // background are checked.
    pumpMessages(200);
    EXPECT_TRUE(editor->isShowing());
    EXPECT_NE(editor->getBackground().image(), nullptr);
    editor.reset();
    // remembered returns -1 for a missing key, so 1120 here shows that a width was written while
    // the editor lived or as it closed.
    EXPECT_EQ(remembered(ui::EditorSettings::editorWidthKey), 1120);
}

TEST_F(Editor, PlacesPanelsAndCapsFromTheLayout)
{
    auto editor = open();
    // 896 is the minimum width, 0.8 times 1120, so every layout rect is compared at scale 0.8.
    editor->setSize(896, 504);
    const auto& layout = *editor->getUiContext().layout;
    EXPECT_FLOAT_EQ(editor->getUiContext().scale, 0.8f);
    EXPECT_EQ(editor->getStagePanel().getBounds(), layout.scaledRect("stage", 0.8f));
    EXPECT_EQ(editor->getBackground().getBounds(), editor->getLocalBounds());

    auto& caps = editor->getHeaderCaps();
    EXPECT_EQ(caps.getBounds().getPosition(), layout.scaledRect("header.ab.a", 0.8f).getPosition());
    // Each cap's bounds are relative to the caps container: slot A sits at its origin at 27x16,
    // and redo is shifted by the container's position before it is compared with the layout.
    EXPECT_EQ(caps.cap(ui::HeaderCaps::slotA).getBounds(), juce::Rectangle<int>(0, 0, 27, 16));
    EXPECT_EQ(caps.cap(ui::HeaderCaps::redo).getBounds() + caps.getPosition(),
              layout.scaledRect("header.redo", 0.8f));
}

TEST_F(Editor, TwoEditorsShareOneDecodedBackground)
{
    // Declared before both editors, so it is destroyed after them, since locals go in reverse
    // order.
    ZQ6AudioProcessor second;
    auto first = open();
    std::unique_ptr<ZQ6Editor> other(dynamic_cast<ZQ6Editor*>(second.createEditor()));
    ASSERT_NE(first->getBackground().image(), nullptr);
    // The same raw pointer from both editors means one decoded 2560x1440 image is shared between
    // them.
    EXPECT_EQ(first->getBackground().image().get(), other->getBackground().image().get());
    EXPECT_EQ(first->getBackground().image()->getWidth(), 2560);
    EXPECT_EQ(first->getBackground().image()->getHeight(), 1440);
}

TEST_F(Editor, ShortcutsAreTakenAndOtherKeysPassedOn)
{
    auto editor = open();
    // keyPressed returns true for keys the editor takes, and false for shift+Z, which must pass on
    // to the host.
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress('z', command, 0)));
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress('Z', command | shift, 0)));
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress('y', command, 0)));
    EXPECT_FALSE(editor->keyPressed(juce::KeyPress('Z', shift, 0)));
}

TEST_F(Editor, BypassDimsThePanelsButNotTheHeader)
{
    auto editor = open();
    setBypass(true);
    editor->refresh();
    // Opacity is kept in 8 bits.
    EXPECT_NEAR(editor->getStagePanel().getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(editor->getHeaderCaps().getAlpha(), 1.0f);
    setBypass(false);
    editor->refresh();
    EXPECT_FLOAT_EQ(editor->getStagePanel().getAlpha(), 1.0f);
}

TEST_F(Editor, LearnRunDisablesTheSlotCaps)
{
    auto editor = open();
    auto& caps = editor->getHeaderCaps();
    EXPECT_TRUE(caps.cap(ui::HeaderCaps::slotA).isEnabled());
    EXPECT_TRUE(caps.cap(ui::HeaderCaps::slotA).getToggleState());
    EXPECT_EQ(caps.cap(ui::HeaderCaps::copy).getCaption(), "A>B");

    // The learn state is set directly through test access, and refresh makes the editor read it;
    // it is put back to idle afterwards.
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::listening));
    editor->refresh();
    for (auto index : { ui::HeaderCaps::slotA, ui::HeaderCaps::slotB, ui::HeaderCaps::copy, ui::HeaderCaps::undo })
        EXPECT_FALSE(caps.cap(index).isEnabled()) << index;
    ProcessorInternals::learnControl(processor).state.store(static_cast<int>(LearnState::idle));
}

// A Standalone without an audio device has never prepared the processor: Learn cannot listen,
// and the status line says what it waits for until audio starts.
TEST_F(Editor, LearnWithoutAudioSaysItWaitsForASignal)
{
    auto editor = open();
    auto& learn = editor->getLearnPanel();
    learn.onLearnClicked();
    // prepareToPlay has not run, so the click leaves learn idle and only changes the status line.
    EXPECT_TRUE(processor.session().getLearnControl().isIdle());
    EXPECT_EQ(learn.getLearnButton().getStatus(), "Waiting for a signal...");
    EXPECT_EQ(learn.getLearnButton().getCaption(), "Learn");

    processor.setRateAndBufferSizeDetails(48000.0, 256);
    // Sets both the rate details and prepareToPlay as a host would; after refresh the status line
    // is empty.
    processor.prepareToPlay(48000.0, 256);
    editor->refresh();
    EXPECT_EQ(learn.getLearnButton().getStatus(), "");
}

struct ViewCase
{
    int index;
    bool notify;
    int shown;
    bool calledBack;
};

// Shows each case in failure output as the call it makes.
void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << "setView(" << c.index << ", " << c.notify << ")";
}

class StageView : public testing::TestWithParam<ViewCase>
{
};

TEST_P(StageView, ClampsAndCallsBackOnlyWhenAsked)
{
    const ShippedUi ui;
    ZQ6AudioProcessor processor;
    ui::StagePanel panel(ui.context, processor.session().getValueTreeState());
    // First selects the other view quietly, so the call under test always changes the view and
    // calls back only when notify is set.
    panel.setView(1 - GetParam().shown, false);
    int calls = 0;
    panel.onViewChanged = [&calls](int) { ++calls; };
    // Out-of-range indices clamp: 5 becomes 1 and -1 becomes 0.
    panel.setView(GetParam().index, GetParam().notify);
    EXPECT_EQ(panel.getView(), GetParam().shown);
    EXPECT_EQ(panel.getEq().isVisible(), GetParam().shown == 1);
    EXPECT_EQ(panel.getTail().isVisible(), GetParam().shown == 0);
    EXPECT_EQ(panel.getViewSwitch().getSelected(), GetParam().shown);
    EXPECT_EQ(calls, GetParam().calledBack ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Indices, StageView,
                         testing::Values(ViewCase { 5, true, 1, true }, ViewCase { -1, false, 0, false },
                                         ViewCase { 0, true, 0, true }),
                         [](const auto& testInfo) {
                             // gtest names may not contain '-', so -1 is spelt minus1, giving
                             // names such as minus1Quiet and 5Notified.
                             return (testInfo.param.index < 0 ? "minus" + std::to_string(-testInfo.param.index)
                                                              : std::to_string(testInfo.param.index))
                                    + (testInfo.param.notify ? "Notified" : "Quiet");
                         });

struct RememberedView
{
    int stored;
    int shown;
};

// Reuses the Editor fixture so the planted value and the editor share one settings home.
class StageViewSetting : public Editor, public testing::WithParamInterface<RememberedView>
{
};

TEST_P(StageViewSetting, IsRestoredWhenTheEditorOpens)
{
    remember(ui::EditorSettings::stageViewKey, GetParam().stored);
    auto editor = open();
    EXPECT_EQ(editor->getStagePanel().getView(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, StageViewSetting,
                         testing::Values(RememberedView { 1, 1 }, RememberedView { 0, 0 }, RememberedView { 7, 0 }));

TEST_F(Editor, ChangingTheViewIsRemembered)
{
    {
        auto editor = open();
        // A notified change is expected to reach the setting; the editor is closed before the
        // stored value is read.
        editor->getStagePanel().setView(1, true);
    }
    EXPECT_EQ(remembered(ui::EditorSettings::stageViewKey), 1);
}
} // namespace
} // namespace zq6::test
