#pragma once

#include "MouseDriver.h"
#include "ScopedSettingsHome.h"
#include "processor/ZQ6AudioProcessor.h"
#include "ui/shell/ZQ6Editor.h"

#include <memory>

namespace zq6::test
{
// The real editor of a fresh processor in a desktop window that can take the keyboard, with its
// own settings home and a mouse to drive it.
struct EditorOnDesktop
{
    EditorOnDesktop(int windowWidth, int windowHeight);

    // Resizes the editor as a host would, keeping its aspect ratio, and lets it settle.
    void showAtWidth(int width);

    ScopedSettingsHome home;
    ZQ6AudioProcessor processor;
    std::unique_ptr<ZQ6Editor> editor;
    DesktopTestWindow window;
    MouseDriver mouse { window };
};
} // namespace zq6::test
