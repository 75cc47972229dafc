/*
 * Drives a desktop test window with synthetic mouse and key input delivered straight to its native
 * peer. DesktopTestWindow puts a component on the desktop only when a display exists, and it can
 * pump messages until the window holds keyboard focus. MouseDriver turns press, drag, release and
 * click calls into peer mouse events, with each position converted from the given component's
 * coordinates into the window's. All drivers share one file-wide clock that moves 20 ms per event
 * and 2000 ms per new driver or leave(), so event times only grow.
 */
#include "MouseDriver.h"

#include "DisplayCheck.h"

#include "MessagePump.h"

namespace zq6::test
{
namespace
{
// Each send() moves the shared clock by this much, so a doubleClick's four events span 80 ms.
constexpr juce::int64 eventStepMs = 20;
// Far enough apart that presses of one test never join a click of the test before.
constexpr juce::int64 testGapMs = 2000;

// Seeded from the wall time on first use and returned by reference, so every driver advances one
// shared value and timestamps never go backwards.
juce::int64& clock()
{
    static juce::int64 now = juce::Time::currentTimeMillis();
    return now;
}

// A press or drag whose mods name no button gets the left button added; mods that already name one
// pass unchanged.
juce::ModifierKeys withButton(juce::ModifierKeys mods)
{
    return mods.isAnyMouseButtonDown() ? mods : mods.withFlags(juce::ModifierKeys::leftButtonModifier);
}
} // namespace

DesktopTestWindow::DesktopTestWindow(int width, int height)
{
    setSize(width, height);
    setWantsKeyboardFocus(true);
    // Without a display the test skips itself; a window here would crash it first.
    if (hasDisplay())
        addToDesktop(0);
    setVisible(true);
#if JUCE_WINDOWS
    // Windows dismisses a popup menu at once while another process is in the foreground; a host's
    // window is in the foreground when the user clicks in its editor.
    toFront(true);
#endif
}

DesktopTestWindow::~DesktopTestWindow()
{
    removeFromDesktop();
}

// Each pass asks for focus again while the window is showing but lacks it; false when the window
// never shows or never takes focus within 3000 ms.
bool DesktopTestWindow::waitUntilFocused()
{
    return pumpMessagesUntil(
        [this] {
            if (!isShowing())
                return false;
            if (!hasKeyboardFocus(true))
                grabKeyboardFocus();
            return hasKeyboardFocus(true);
        },
        3000);
}

// False when the window has no peer, as without a display, or when nothing handled the key.
bool DesktopTestWindow::pressKey(const juce::KeyPress& key)
{
    auto* peer = getPeer();
    return peer != nullptr && peer->handleKeyPress(key);
}

MouseDriver::MouseDriver(DesktopTestWindow& windowToUse) : window(windowToUse)
{
    // Stepping the clock here keeps this test's first press from pairing with a click from the
    // test before.
    clock() += testGapMs;
}

void MouseDriver::move(const juce::Component& component, juce::Point<float> to)
{
    send(component, to, {});
}

void MouseDriver::press(const juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
{
    send(component, at, withButton(mods));
}

void MouseDriver::drag(const juce::Component& component, juce::Point<float> to, juce::ModifierKeys mods)
{
    send(component, to, withButton(mods));
}

void MouseDriver::release(const juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
{
    send(component, at, mods.withoutMouseButtons());
}

void MouseDriver::click(const juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
{
    press(component, at, mods);
    release(component, at, mods);
}

void MouseDriver::clickCentre(const juce::Component& component)
{
    click(component, component.getLocalBounds().getCentre().toFloat());
}

void MouseDriver::doubleClick(const juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
{
    click(component, at, mods);
    click(component, at, mods);
}

// A point outside the window lets components see the mouse leave; the clock step then makes a
// later press start a fresh click sequence.
void MouseDriver::leave()
{
    send(window, { -50.0f, -50.0f }, {});
    clock() += testGapMs;
}

MouseDriver::~MouseDriver()
{
    // A driver destroyed with a button still down releases it where the pointer last was.
    if (held.isAnyMouseButtonDown())
        send(window, lastPosition, {});
}

void MouseDriver::send(const juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
{
    auto* peer = window.getPeer();
    jassert(peer != nullptr);
    // currentModifiers is set before dispatch so code that reads it during the event sees these
    // buttons; held keeps them for the destructor.
    clock() += eventStepMs;
    juce::ModifierKeys::currentModifiers = mods;
    lastPosition = window.getLocalPoint(&component, at);
    held = mods;
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, lastPosition, mods,
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           clock());
}
} // namespace zq6::test
