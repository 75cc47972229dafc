#include "EditorOnDesktop.h"

#include "MessagePump.h"

namespace zq6::test
{
EditorOnDesktop::EditorOnDesktop(int windowWidth, int windowHeight)
    : editor(dynamic_cast<ZQ6Editor*>(processor.createEditor())), window(windowWidth, windowHeight)
{
    // As in a host, the editor is where the window's keyboard goes, also when the display server's
    // focus news comes in late.
    window.setWantsKeyboardFocus(false);
    window.addAndMakeVisible(*editor);
}

void EditorOnDesktop::showAtWidth(int width)
{
    editor->setSize(width, editor->getUiContext().layout->heightForWidth(width));
    pumpMessages(50);
}

bool EditorOnDesktop::focusEditor()
{
    if (!window.waitUntilFocused()
        || !pumpMessagesUntil([this] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); }, 3000))
        return false;
    pumpMessages(200);
    editor->grabKeyboardFocus();
    return editor->hasKeyboardFocus(false);
}
} // namespace zq6::test
