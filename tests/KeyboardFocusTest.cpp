#include "params/ParameterTable.h"
#include "support/DisplayCheck.h"
#include "support/EditorOnDesktop.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zq6::test
{
namespace
{
std::vector<float> parameterValues(juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

// Pixels whose colour or alpha differs by more than a faint shade between the two pictures.
int changedPixels(const juce::Image& a, const juce::Image& b)
{
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const auto difference = std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen())
                                    + std::abs(p.getBlue() - q.getBlue()) + std::abs(p.getAlpha() - q.getAlpha());
            changed += difference > 48 ? 1 : 0;
        }
    return changed;
}

// The real editor in a desktop window that has the keyboard.
class KeyboardFocus : public testing::Test
{
protected:
    void SetUp() override
    {
        ZQ6_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE(shown.focusEditor());
    }

    void press(int keyCode)
    {
        shown.window.pressKey(juce::KeyPress(keyCode));
        pumpMessages(30);
    }
    void type(const juce::String& text)
    {
        for (auto c : text)
            shown.window.pressKey(juce::KeyPress(static_cast<int>(c), {}, c));
    }

    EditorOnDesktop shown { 1120, 630 };
    ZQ6Editor& editor = *shown.editor;
    ZQ6AudioProcessor& processor = shown.processor;
};

struct EntryCase
{
    const char* name;
    std::function<void(ZQ6Editor&)> open;
};

class ValueEntryKeys : public KeyboardFocus, public testing::WithParamInterface<EntryCase>
{
};

// Return closes the typed value into the editor's hands: a second Return (or a space) reaches no
// button that would change the sound.
TEST_P(ValueEntryKeys, ReturnHandsTheKeyboardBackToTheEditor)
{
    GetParam().open(editor);
    auto* entry = juce::Component::getCurrentlyFocusedComponent();
    ASSERT_NE(dynamic_cast<juce::TextEditor*>(entry), nullptr);
    type("2");
    press(juce::KeyPress::returnKey);
    // The entry acts on Return through a posted message.
    EXPECT_TRUE(pumpMessagesUntil([this] { return editor.hasKeyboardFocus(false); }, 2000));

    const auto typed = parameterValues(processor);
    press(juce::KeyPress::returnKey);
    press(juce::KeyPress::spaceKey);
    EXPECT_EQ(parameterValues(processor), typed);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ValueEntryKeys,
    testing::Values(EntryCase { "CleanKnob", [](ZQ6Editor& e) { e.getCleanPanel().knob(idOf(Param::cleanUnmask)).openValueEntry(); } },
                    EntryCase { "SpaceKnob", [](ZQ6Editor& e) { e.getSpacePanel().knob(idOf(Param::size)).openValueEntry(); } },
                    EntryCase { "WetEqField",
                                [](ZQ6Editor& e) {
                                    e.getStagePanel().setView(1, false);
                                    e.getStagePanel().getEq().getField(ui::WetEqView::gainField).open();
                                } }),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Every control that Tab reaches draws a ring while it holds the keyboard, and only then.
TEST_F(KeyboardFocus, TabbingRingsEachControlItReaches)
{
    constexpr int steps = 8;
    juce::Component* previous = nullptr;
    juce::Image previousRinged;
    for (int step = 0; step < steps; ++step)
    {
        press(juce::KeyPress::tabKey);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_TRUE(focused != nullptr && editor.isParentOf(focused)) << step;
        if (previous != nullptr)
        {
            const auto perimeter = 2 * (previous->getWidth() + previous->getHeight());
            EXPECT_GT(changedPixels(previousRinged, previous->createComponentSnapshot(previous->getLocalBounds())),
                      perimeter / 2)
                << step << " " << previous->getTitle();
        }
        previous = focused;
        previousRinged = focused->createComponentSnapshot(focused->getLocalBounds());
    }
}
} // namespace
} // namespace zq6::test
