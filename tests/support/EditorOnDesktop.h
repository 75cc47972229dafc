#pragma once

#include "MouseDriver.h"
#include "ScopedSettingsHome.h"
#include "processor/ZQ6AudioProcessor.h"
#include "ui/shell/ZQ6Editor.h"

#include <memory>

namespace zq6::test
{
// The real editor of a fresh processor in a desktop window whose keyboard goes to the editor, with
// its own settings home and a mouse to drive it.
struct EditorOnDesktop
{
    EditorOnDesktop(int windowWidth, int windowHeight);

    // Resizes the editor as a host would, keeping its aspect ratio, and lets it settle.
    void showAtWidth(int width);
    // Gives the editor the keyboard once the display server has given the window its focus.
    bool focusEditor();

    ScopedSettingsHome home;
    ZQ6AudioProcessor processor;
    std::unique_ptr<ZQ6Editor> editor;
    DesktopTestWindow window;
    MouseDriver mouse { window };
};
} // namespace zq6::test
