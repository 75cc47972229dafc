#include "support/DisplayCheck.h"
#include "support/EditorOnDesktop.h"
#include "support/OpenMenu.h"
#include "support/SnapshotFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zq6::test
{
namespace
{
struct MenuCase
{
    const char* name;
    std::function<juce::Component&(ZQ6Editor&)> opener;
};

// The real editor in a window large enough for its widest size.
class MenuLook : public testing::TestWithParam<MenuCase>
{
protected:
    void SetUp() override
    {
        ZQ6_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE(shown.focusEditor());
    }
    ~MenuLook() override { closeMenus(); }

    EditorOnDesktop shown { 1280, 720 };
};

// The menu opens in the editor's look and its items, borders and type grow with the editor; with
// ZQ6_SNAPSHOT_DIR set, the editor with the menu open is written for review at both widths.
TEST_P(MenuLook, OpensInTheEditorsLookAndGrowsWithIt)
{
    constexpr int narrow = 896, wide = 1280;
    std::map<int, int> heights;
    for (const auto width : { narrow, wide })
    {
        shown.showAtWidth(width);
        auto& editor = *shown.editor;
        shown.mouse.clickCentre(GetParam().opener(editor));
        auto* menu = waitForMenuWindow();
        ASSERT_NE(menu, nullptr) << width;
        EXPECT_EQ(&menu->getLookAndFeel(), &editor.getLookAndFeel()) << width;
        heights[width] = menu->getHeight();
        if (snapshotFolder() != juce::File())
            EXPECT_TRUE(writeSnapshotImage(snapshotWithMenu(editor, *menu),
                                           juce::String("menu-") + GetParam().name + "-" + juce::String(width) + ".png"));
        closeMenus();
    }
    const auto ratio = static_cast<double>(heights[wide]) / static_cast<double>(heights[narrow]);
    EXPECT_NEAR(ratio, static_cast<double>(wide) / narrow, 0.06);
}

INSTANTIATE_TEST_SUITE_P(
    EditorMenus, MenuLook,
    testing::Values(MenuCase { "mode", [](ZQ6Editor& e) -> juce::Component& { return e.getLearnPanel().getModeWindow(); } },
                    MenuCase { "source", [](ZQ6Editor& e) -> juce::Component& { return e.getLearnPanel().getSourceWindow(); } },
                    MenuCase { "character", [](ZQ6Editor& e) -> juce::Component& { return e.getLearnPanel().getCharacterWindow(); } },
                    MenuCase { "help", [](ZQ6Editor& e) -> juce::Component& { return e.getHeaderExtras().helpCap(); } }),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });
} // namespace
} // namespace zq6::test
