/*
 * Paints a juce::Button in one of five looks fixed at construction, and keeps the texts, Learn
 * progress and learned flag that those looks draw. Each setter stores its value and repaints only
 * when the value changed. setLayoutId and resized read the text rectangles from the layout item's
 * suffixed child items, measured from the item's own origin. paintButton dispatches on the style
 * and draws a focus ring on top when the button holds keyboard focus; most styles end with a
 * translucent veil for hover and press. Only window and Learn buttons report a value text to
 * accessibility.
 */
#include "GlassButton.h"

#include "DeltaIcon.h"
#include "../shell/GlassLookAndFeel.h"
#include "LearnButtonFace.h"
#include "../shell/Palette.h"
#include "StateButtonHandler.h"

namespace zq6::ui
{
namespace
{
// Text sizes go to context.font; the Delta icon side and gap are multiplied by context.scale in
// paintDelta.
constexpr float chipCaptionSize = 11.5f;
constexpr float deltaCaptionSize = 10.0f;
constexpr float deltaIconSize = 11.0f;
constexpr float deltaIconGap = 4.0f;
constexpr float keySize = 11.5f;
constexpr float valueSize = 13.0f;
constexpr float learnCaptionSize = 13.0f;
constexpr float statusSize = 10.0f;
// Multiplied into the text colours of a disabled button through textOpacity.
constexpr float disabledTextOpacity = 0.45f;
// Veil alphas out of 255; the pressed veil is the stronger of the two, so a press shows over a
// hover.
constexpr juce::uint8 pressedVeilAlpha = 31;
constexpr juce::uint8 hoveredVeilAlpha = 18;
// Fill behind a Delta button while its toggle state is on.
const juce::Colour deltaOnBackground { 0xFF2A0B05 };

// Caps, chips and Delta buttons share the rounding of the header caps.
float capCorner(juce::Rectangle<float> area)
{
    // The shorter side sets the corner: a 60 x 20 area gets 0.18 * 20 = 3.6 px.
    return 0.18f * juce::jmin(area.getWidth(), area.getHeight());
}

// One path serves both the fill and the veil, so both share the same corners.
juce::Path roundedShape(juce::Rectangle<float> area, float corner)
{
    juce::Path shape;
    shape.addRoundedRectangle(area, corner);
    return shape;
}

// Turns a one-line caption into glyph outlines so it can be merged with the Delta icon and
// glow-filled as one path. One line and a minimum horizontal scale of 1.0 place the text
// left-aligned and vertically centred without squashing it sideways.
juce::Path textPath(const juce::Font& font, const juce::String& text, juce::Rectangle<float> area)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                         juce::Justification::centredLeft, 1, 1.0f);
    juce::Path path;
    glyphs.createPath(path);
    return path;
}
} // namespace

// The context is held by reference and read at paint time for scale, layout, fonts and glow, so it
// must outlive the button. The caption is also passed to juce::Button as its name.
GlassButton::GlassButton(const UiContext& uiContext, Style buttonStyle, const juce::String& captionText, bool toggles)
    : juce::Button(captionText), context(uiContext), style(buttonStyle), caption(captionText)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // The same flag later decides the accessibility role in createAccessibilityHandler.
    setClickingTogglesState(toggles);
    // A click leaves the keyboard where it was, so a later Return cannot press the button again unseen.
    setMouseClickGrabsKeyboardFocus(false);
}

// Shared by the text setters. The comparison means setting an unchanged text causes no repaint.
void GlassButton::showText(juce::String& shown, const juce::String& newText)
{
    if (newText == shown)
        return;
    shown = newText;
    repaint();
}

void GlassButton::setCaption(const juce::String& newText)
{
    showText(caption, newText);
}

void GlassButton::setKey(const juce::String& newText)
{
    showText(key, newText);
}

void GlassButton::setValue(const juce::String& newText)
{
    showText(value, newText);
}

// An explicit accessible value wins. Otherwise a Learn button reports its status line and every
// other style its value text. Only window and Learn buttons install this as a value source.
juce::String GlassButton::accessibleValueText() const
{
    if (accessibleValue.isNotEmpty())
        return accessibleValue;
    return style == Style::learn ? status : value;
}

void GlassButton::setStatus(const juce::String& newText)
{
    showText(status, newText);
}

void GlassButton::setProgress(float newProgress)
{
    // Any negative input becomes -1, the no-progress mark, and values above 1 clamp to 1. For
    // example, -0.3 becomes -1 and 1.4 becomes 1. Repeated calls with the same effective value
    // then skip the repaint.
    const auto shown = newProgress < 0.0f ? -1.0f : juce::jmin(1.0f, newProgress);
    if (shown == progress)
        return;
    progress = shown;
    repaint();
}

void GlassButton::setLearned(bool isLearned)
{
    if (isLearned == learned)
        return;
    learned = isLearned;
    repaint();
}

// Calls resized directly because the text rectangles depend on the id, not only on the bounds.
void GlassButton::setLayoutId(const juce::String& id)
{
    layoutId = id;
    resized();
    repaint();
}

// Gives the child item's rectangle in the button's own pixels by subtracting the parent item's
// scaled position. For example, an item at (100, 40) with ".key" at (108, 44, 50, 12) gives (8, 4,
// 50, 12). With no layout or no id the result is empty, and the painters then use their
// proportional splits.
juce::Rectangle<float> GlassButton::layoutArea(const juce::String& suffix) const
{
    if (context.layout == nullptr || layoutId.isEmpty())
        return {};
    const auto origin = context.layout->scaledRect(layoutId, context.scale).getPosition();
    return (context.layout->scaledRect(layoutId + suffix, context.scale) - origin).toFloat();
}

// Re-reads all five rectangles on every bounds change; each style uses only its own subset.
void GlassButton::resized()
{
    areas = { layoutArea(".key"), layoutArea(".value"), layoutArea(".title"), layoutArea(".status"),
              layoutArea(".single") };
}

float GlassButton::textOpacity() const
{
    return isEnabled() ? 1.0f : disabledTextOpacity;
}

void GlassButton::paintButton(juce::Graphics& g, bool isHighlighted, bool isDown)
{
    switch (style)
    {
        case Style::chip: paintChip(g, isHighlighted, isDown); break;
        case Style::delta: paintDelta(g, isHighlighted, isDown); break;
        case Style::window: paintWindow(g); break;
        case Style::roundCap: paintRoundCap(g, isHighlighted, isDown); break;
        case Style::learn: paintLearn(g, isHighlighted, isDown); break;
    }
    // Drawn after the style so the ring sits above fill, text and veil. hasKeyboardFocus(false)
    // tests this component only, not its children.
    if (hasKeyboardFocus(false))
        paintFocusRing(g);
}

void GlassButton::paintFocusRing(juce::Graphics& g) const
{
    const auto area = getLocalBounds().toFloat();
    // Round caps and chips get half the shorter side as corner, making the ring a circle or pill;
    // the other styles follow capCorner.
    const auto round = style == Style::roundCap || style == Style::chip;
    const auto corner = round ? 0.5f * juce::jmin(area.getWidth(), area.getHeight()) : capCorner(area);
    GlassLookAndFeel::drawFocusRing(g, area, corner, context.glow, context.scale);
}

void GlassButton::paintVeil(juce::Graphics& g, const juce::Path& shape, bool isHighlighted, bool isDown)
{
    // A disabled button never shows hover or press. Pressed takes precedence over hovered in the
    // alpha choice.
    if (!isEnabled() || !(isHighlighted || isDown))
        return;
    g.setColour(palette::whiteVeil.withAlpha(isDown ? pressedVeilAlpha : hoveredVeilAlpha));
    g.fillPath(shape);
}

void GlassButton::paintChip(juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto area = getLocalBounds().toFloat();
    // A corner of half the height gives a pill, so a 24 px high chip has 12 px round ends.
    const auto shape = roundedShape(area, 0.5f * area.getHeight());
    g.setColour(palette::graphite);
    g.fillPath(shape);
    g.setColour(palette::whiteVeil.withAlpha(0.1f));
    // The outline never goes under 1 px; at scale 1.25 or below, 0.8 * scale is at most 1, so the
    // 1 px floor applies.
    g.strokePath(shape, juce::PathStrokeType(juce::jmax(1.0f, 0.8f * context.scale)));

    // The chip names the selected band's shape, so it reads as bright as the band's label.
    GlassLookAndFeel::drawText(g, this, caption, area, chipFont(), palette::brightText.withMultipliedAlpha(textOpacity()),
                               juce::Justification::centred, "eq-type");
    // The veil goes last, so the hover tint covers the caption too.
    paintVeil(g, shape, isHighlighted, isDown);
}

juce::Font GlassButton::chipFont() const
{
    return context.font(chipCaptionSize, true);
}

void GlassButton::paintDelta(juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto s = context.scale;
    const auto area = getLocalBounds().toFloat();
    const auto shape = roundedShape(area, capCorner(area));
    const auto on = getToggleState();
    if (on)
    {
        g.setColour(deltaOnBackground);
        g.fillPath(shape);
    }

    const auto font = context.font(deltaCaptionSize, true);
    const auto iconSide = deltaIconSize * s;
    const auto gap = deltaIconGap * s;
    const auto captionWidth = GlassLookAndFeel::textWidth(font, caption);
    // Centres icon, gap and caption as one group. At scale 1, an 11 px icon, a 4 px gap and a 40
    // px caption span 55 px, so the icon starts 27.5 px left of the centre.
    const auto left = area.getCentreX() - 0.5f * (iconSide + gap + captionWidth);
    const auto icon = deltaIconPath({ left, area.getCentreY() - 0.5f * iconSide, iconSide, iconSide });
    // The caption area begins right after the gap and is 2 * scale wider than the measured text.
    const auto captionArea = area.withLeft(left + iconSide + gap).withWidth(captionWidth + 2.0f * s);

    // When on, icon and caption outlines are merged so one glow fill lights both in the accent
    // colour. When off, they are filled flat, brighter only while an enabled button is hovered.
    if (on)
    {
        auto lit = icon;
        lit.addPath(textPath(font, caption, captionArea));
        GlassLookAndFeel::glowFill(g, lit, palette::accent.withMultipliedAlpha(textOpacity()), context.glow, s);
    }
    else
    {
        const auto lit = isEnabled() && isHighlighted;
        const auto colour = (lit ? palette::brightText : palette::softText).withMultipliedAlpha(textOpacity());
        g.setColour(colour);
        g.fillPath(icon);
        GlassLookAndFeel::drawText(g, this, caption, captionArea, font, colour, juce::Justification::centredLeft,
                                   "delta");
    }
    paintVeil(g, shape, isHighlighted, isDown);
}

void GlassButton::paintWindow(juce::Graphics& g)
{
    const auto whole = getLocalBounds().toFloat();
    // Without layout rectangles the key takes the top 40% and the value the rest; a 50 px high
    // window gives 20 px and 30 px.
    const auto keyArea = areas.key.isEmpty() ? whole.withHeight(0.4f * whole.getHeight()) : areas.key;
    const auto valueArea = areas.value.isEmpty() ? whole.withTrimmedTop(0.4f * whole.getHeight()) : areas.value;
    const auto opacity = textOpacity();
    GlassLookAndFeel::drawText(g, this, key, keyArea, context.font(keySize), palette::softText.withMultipliedAlpha(opacity),
                               juce::Justification::centredLeft, "label");
    GlassLookAndFeel::drawText(g, this, value, valueArea, context.font(valueSize, true),
                               palette::brightText.withMultipliedAlpha(opacity), juce::Justification::centredLeft,
                               "button");
}

void GlassButton::paintRoundCap(juce::Graphics& g, bool isHighlighted, bool isDown)
{
    // The round cap draws nothing but its hover and press veil, shaped as the ellipse filling the
    // bounds.
    juce::Path shape;
    shape.addEllipse(getLocalBounds().toFloat());
    paintVeil(g, shape, isHighlighted, isDown);
}

void GlassButton::paintLearn(juce::Graphics& g, bool isHighlighted, bool isDown)
{
    // Filled fresh on every paint. Groove and corner radius come from the layout only when an item
    // is set; otherwise they keep LearnFaceState's defaults.
    LearnFaceState face;
    face.scale = context.scale;
    if (context.layout != nullptr && layoutId.isNotEmpty())
    {
        face.groove = context.layout->number(layoutId, "groove");
        face.cornerRadius = context.layout->number(layoutId, "rad");
    }
    face.progress = progress;
    face.learned = learned;
    face.enabled = isEnabled();
    face.hovered = isHighlighted;
    face.pressed = isDown;
    paintLearnFace(g, getLocalBounds().toFloat(), face);

    const auto opacity = textOpacity();
    const auto whole = getLocalBounds().toFloat();
    const auto captionFont = context.font(learnCaptionSize, true);
    const auto captionColour = palette::brightText.withMultipliedAlpha(opacity);
    // Without a status line the caption is centred in ".single", or in the whole button if that is
    // empty.
    if (status.isEmpty())
    {
        GlassLookAndFeel::drawText(g, this, caption, areas.single.isEmpty() ? whole : areas.single, captionFont,
                                   captionColour, juce::Justification::centred, "button");
        return;
    }
    // With a status, the caption takes the top 55% unless the layout gives ".title"; a 40 px high
    // button splits into 22 px and 18 px.
    const auto title = areas.title.isEmpty() ? whole.withHeight(0.55f * whole.getHeight()) : areas.title;
    const auto line = areas.status.isEmpty() ? whole.withTrimmedTop(0.55f * whole.getHeight()) : areas.status;
    GlassLookAndFeel::drawText(g, this, caption, title, captionFont, captionColour, juce::Justification::centred,
                               "button");
    GlassLookAndFeel::drawText(g, this, status, line, context.font(statusSize),
                               palette::softText.withMultipliedAlpha(opacity), juce::Justification::centred, "status");
}

std::unique_ptr<juce::AccessibilityHandler> GlassButton::createAccessibilityHandler()
{
    // Follows the toggling flag passed to the constructor, so toggling buttons are announced as
    // toggle buttons.
    const auto role = getClickingTogglesState() ? juce::AccessibilityRole::toggleButton
                                                : juce::AccessibilityRole::button;
    StateButtonHandler::ValueText valueText;
    // Other styles leave the value function empty. The lambda captures this, so each query reads
    // the current text.
    if (style == Style::window || style == Style::learn)
        valueText = [this] { return accessibleValueText(); };
    return std::make_unique<StateButtonHandler>(*this, role, std::move(valueText));
}
} // namespace zq6::ui
