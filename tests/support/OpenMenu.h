#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zq6::test
{
// The window of the popup menu open on the desktop (the outermost one), or nullptr.
juce::Component* openMenuWindow();

// Waits for a popup menu to open; nullptr when none does.
juce::Component* waitForMenuWindow();

// Dismisses every open menu and waits until their windows are gone.
void closeMenus();

// The component as it is drawn with the open menu window over it, where the menu sits on screen.
juce::Image snapshotWithMenu(juce::Component& component, juce::Component& menuWindow);
} // namespace zq6::test
