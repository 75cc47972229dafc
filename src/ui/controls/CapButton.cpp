/*
 * Draws the parts of a header cap that change over time; the cap's body is painted elsewhere. It
 * adds the caption, a glowing bar under a toggle that is on, a veil for hover, press or disabled
 * state, and the focus ring. A click never flips the toggle state, so the owner sets that state,
 * and paintButton reads it together with the enabled, hover and press states. The accessibility
 * handler presents plain caps as buttons and toggle caps as toggle buttons.
 */
#include "CapButton.h"

#include "../shell/GlassLookAndFeel.h"
#include "../shell/Palette.h"
#include "StateButtonHandler.h"

namespace zq6::ui
{
namespace
{
constexpr float captionSize = 11.5f;
constexpr float disabledCaptionOpacity = 0.4f;
constexpr juce::uint8 disabledVeilAlpha = 115;
// A caption printed in the background cannot be dimmed as a live one is: the veil hides more of it.
constexpr juce::uint8 disabledPrintVeilAlpha = 190;
constexpr juce::uint8 pressedVeilAlpha = 31;
constexpr juce::uint8 hoveredVeilAlpha = 18;
} // namespace

CapButton::CapButton(const UiContext& uiContext, const juce::String& name, const juce::String& captionText,
                     bool isToggle)
    : juce::Button(name), context(uiContext), caption(captionText), toggle(isToggle)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Whoever handles the click sets the toggle state, so the lit bar shows the owner's state
    // rather than a local flip.
    setClickingTogglesState(false);
    // A click leaves the keyboard where it was, so a later Return cannot press the cap again unseen.
    setMouseClickGrabsKeyboardFocus(false);
}

void CapButton::setCaption(const juce::String& newCaption)
{
    // An unchanged caption causes no repaint.
    if (newCaption == caption)
        return;
    caption = newCaption;
    repaint();
}

void CapButton::paintButton(juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto s = context.scale;
    const auto area = getLocalBounds().toFloat();
    const auto enabled = isEnabled();
    const auto on = toggle && getToggleState();

    if (caption.isNotEmpty())
    {
        // A toggle that is on stays lit while disabled, only dimmed. Hover and press light only an
        // enabled cap.
        const auto lit = on || (enabled && (isHighlighted || isDown));
        auto colour = lit ? palette::brightText : palette::softText;
        if (!enabled)
            colour = colour.withMultipliedAlpha(disabledCaptionOpacity);
        GlassLookAndFeel::drawText(g, this, caption, area, context.font(captionSize, true), colour,
                                   juce::Justification::centred, "cap");
    }

    if (on)
    {
        juce::Path bar;
        // A bar 14 by 1.4 base units, centred horizontally and 8 units below the centre. At scale
        // 2 it is 28 by 2.8 pixels.
        bar.addRoundedRectangle(area.getCentreX() - 7.0f * s, area.getCentreY() + 8.0f * s, 14.0f * s, 1.4f * s,
                                0.7f * s);
        GlassLookAndFeel::glowFill(g, bar, palette::accent, context.glow, s);
    }

    // The corner is 18% of the shorter side, so a cap 30 pixels high gets 5.4. The veil and the
    // focus ring both use it, so they follow the same outline.
    const auto corner = 0.18f * juce::jmin(area.getWidth(), area.getHeight());
    paintVeil(g, area, corner, isHighlighted, isDown);
    // The focus ring is drawn last, on top of any veil.
    if (hasKeyboardFocus(false))
        GlassLookAndFeel::drawFocusRing(g, area, corner, context.glow, s);
}

void CapButton::paintVeil(juce::Graphics& g, juce::Rectangle<float> area, float corner, bool isHighlighted,
                          bool isDown) const
{
    // Disabled wins over pressed, and pressed wins over hovered. A cap without a caption gets the
    // heavier disabled veil. An enabled cap that is neither hovered nor pressed gets no veil.
    if (!isEnabled())
        g.setColour(palette::chassis.withAlpha(caption.isEmpty() ? disabledPrintVeilAlpha : disabledVeilAlpha));
    else if (isDown)
        g.setColour(palette::whiteVeil.withAlpha(pressedVeilAlpha));
    else if (isHighlighted)
        g.setColour(palette::whiteVeil.withAlpha(hoveredVeilAlpha));
    else
        return;
    g.fillRoundedRectangle(area, corner);
}

std::unique_ptr<juce::AccessibilityHandler> CapButton::createAccessibilityHandler()
{
    // Plain caps behave as the framework's buttons: a press and a title, no value.
    if (!toggle)
        return std::make_unique<StateButtonHandler>(*this, juce::AccessibilityRole::button,
                                                    StateButtonHandler::ValueText());
    // For a toggle cap, the lambda supplies the caption, or the component's name when the caption
    // is empty.
    return std::make_unique<StateButtonHandler>(*this, juce::AccessibilityRole::toggleButton,
                                                [this] { return caption.isNotEmpty() ? caption : getName(); });
}
} // namespace zq6::ui
