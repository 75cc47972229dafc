/*
 * Finds, waits for and closes popup menu windows by scanning the desktop's components for a
 * visible one named "menu", pumping messages between checks. snapshotWithMenu draws a component
 * and such a window into one image in the component's coordinates.
 */
#include "OpenMenu.h"

#include "MessagePump.h"

namespace zq6::test
{
juce::Component* openMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window->getName() == "menu" && window->isVisible())
            return window;
    return nullptr;
}

juce::Component* waitForMenuWindow()
{
    pumpMessagesUntil([] { return openMenuWindow() != nullptr; }, 2000);
    // Let the menu settle into its place and size.
    pumpMessages(100);
    return openMenuWindow();
}

void closeMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessagesUntil([] { return openMenuWindow() == nullptr; }, 2000);
}

juce::Image snapshotWithMenu(juce::Component& component, juce::Component& menuWindow)
{
    const auto origin = component.getScreenPosition();
    const auto menuArea = menuWindow.getScreenBounds() - origin;
    // Example: component at screen (100,100) sized 200x100, menu at (150,180) sized 80x60:
    // menuArea is (50,80,80,60) and canvas (0,0,200,140), transparent where neither covers.
    const auto canvas = component.getLocalBounds().getUnion(menuArea);
    juce::Image image(juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
    juce::Graphics g(image);
    g.setOrigin(-canvas.getPosition());
    g.drawImageAt(component.createComponentSnapshot(component.getLocalBounds()), 0, 0);
    g.drawImageAt(menuWindow.createComponentSnapshot(menuWindow.getLocalBounds()), menuArea.getX(), menuArea.getY());
    return image;
}
} // namespace zq6::test
