#include "EditorOnDesktop.h"

#include "MessagePump.h"

namespace zq6::test
{
EditorOnDesktop::EditorOnDesktop(int windowWidth, int windowHeight)
    : editor(dynamic_cast<ZQ6Editor*>(processor.createEditor())), window(windowWidth, windowHeight)
{
    window.addAndMakeVisible(*editor);
}

void EditorOnDesktop::showAtWidth(int width)
{
    editor->setSize(width, editor->getUiContext().layout->heightForWidth(width));
    pumpMessages(50);
}
} // namespace zq6::test
