/*
 * Restyles the framework's popup menus, tooltips, corner resizer and text editors in the editor's
 * palette, and provides static drawing routines that other views call directly: a layered glow
 * around any path, a focus ring built on that glow, a recessed edge shade, one-line text and a
 * measured text width. The constructor stores colours under the framework's colour IDs, and the
 * overrides and styleTextEditor read them back with findColour, so changing a colour there
 * restyles every place that reads it. Sizes are given in unscaled units and multiplied by the
 * context's scale, which scale() reads on every call, so drawing follows later window resizes
 * without any restyling step.
 */
#include "GlassLookAndFeel.h"

#include "Palette.h"

#include <cmath>

namespace zq6::ui
{
namespace
{
constexpr float menuFontSize = 13.0f;
constexpr float tooltipFontSize = 11.5f;
// Unscaled width; layoutTooltip multiplies it by the context's scale before wrapping.
constexpr float tooltipMaxWidth = 300.0f;
constexpr float editorFontSize = 13.0f;
// Unscaled stroke width of the ring; drawFocusRing never lets it fall below one pixel after
// scaling.
constexpr float focusRingWidth = 1.2f;
// Room inside the control's edge for the ring's glow, which the control's bounds would cut.
constexpr float focusRingInset = 2.0f;

// A check mark running from the left middle down to near the bottom, then up to the top right,
// turned into a filled outline whose stroke is 16% of the box width, so glowFill can glow and fill
// it like any other shape.
juce::Path tickMark(juce::Rectangle<float> box)
{
    juce::Path tick;
    tick.startNewSubPath(box.getRelativePoint(0.0f, 0.55f));
    tick.lineTo(box.getRelativePoint(0.38f, 0.9f));
    tick.lineTo(box.getRelativePoint(1.0f, 0.1f));
    juce::Path outline;
    juce::PathStrokeType(box.getWidth() * 0.16f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(outline, tick);
    return outline;
}

// An open chevron pointing right, spanning 30% to 70% of the box width; the caller strokes it,
// because the path encloses no area to fill.
juce::Path subMenuArrow(juce::Rectangle<float> box)
{
    juce::Path arrow;
    arrow.startNewSubPath(box.getRelativePoint(0.3f, 0.0f));
    arrow.lineTo(box.getRelativePoint(0.7f, 0.5f));
    arrow.lineTo(box.getRelativePoint(0.3f, 1.0f));
    return arrow;
}
} // namespace

GlassLookAndFeel::GlassLookAndFeel(const UiContext& uiContext) : context(uiContext)
{
    using namespace palette;
    setColour(juce::PopupMenu::backgroundColourId, menuBackground);
    setColour(juce::PopupMenu::textColourId, softText);
    setColour(juce::PopupMenu::headerTextColourId, headerText);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, whiteVeil.withAlpha(menuHighlightAlpha));
    setColour(juce::PopupMenu::highlightedTextColourId, brightText);

    setColour(juce::TooltipWindow::backgroundColourId, tooltipBackground);
    setColour(juce::TooltipWindow::outlineColourId, whiteVeil.withAlpha(tooltipOutlineAlpha));
    setColour(juce::TooltipWindow::textColourId, brightText);

    setColour(juce::TextEditor::backgroundColourId, editorBackground);
    setColour(juce::TextEditor::textColourId, brightText);
    // 115 of 255 gives the selection about 45% of the accent; the resting outline below, at 178 of
    // 255, gets about 70%.
    setColour(juce::TextEditor::highlightColourId, accent.withAlpha(static_cast<juce::uint8>(115)));
    setColour(juce::TextEditor::highlightedTextColourId, brightText);
    setColour(juce::TextEditor::outlineColourId, accent.withAlpha(static_cast<juce::uint8>(178)));
    setColour(juce::TextEditor::focusedOutlineColourId, accent);
    setColour(juce::CaretComponent::caretColourId, brightText);
}

std::vector<GlassLookAndFeel::GlowStroke> GlassLookAndFeel::glowStrokes(const GlowStyle& style, float scale)
{
    // At least one step, and a radius floor above zero, so the divisions by steps and by radius
    // below stay finite.
    const auto steps = juce::jmax(1, style.steps);
    const auto radius = juce::jmax(0.0001f, style.radius * scale);
    const auto reach = radius * style.spread;

    std::vector<GlowStroke> strokes;
    auto covered = 0.0f;
    // The strokes are widest first, so each narrower one lands on the ones before it. Its alpha is
    // picked so that, composited over what they already cover, the total coverage reaches the
    // Gaussian target at the middle of its own band. Example with steps 2, radius 1, spread 2,
    // intensity 1: the first band (1 to 2) targets exp(-2.25) = 0.105 and gets alpha 0.105; the
    // second band (0 to 1) targets exp(-0.25) = 0.779 and gets 1 - 0.221/0.895 = 0.753, which
    // brings the total to 1 - 0.895 × 0.247 = 0.779.
    for (int j = 0; j < steps; ++j)
    {
        const auto halfWidth = static_cast<float>(steps - j) * reach / static_cast<float>(steps);
        const auto inner = static_cast<float>(steps - j - 1) * reach / static_cast<float>(steps);
        const auto middle = (inner + halfWidth) * 0.5f / radius;
        // Capping the target at 0.999 keeps 1 - covered above zero for the division on the next
        // line.
        const auto target = juce::jmin(0.999f, juce::jmax(0.0f, std::exp(-middle * middle) * style.intensity));
        // A band whose target is already reached adds nothing; it gets alpha 0 and is dropped from
        // the list.
        const auto alpha = covered < target ? 1.0f - (1.0f - target) / (1.0f - covered) : 0.0f;
        covered = juce::jmax(covered, target);
        if (alpha > 0.0f)
            strokes.push_back({ halfWidth, alpha });
    }
    return strokes;
}

void GlassLookAndFeel::glowFill(juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                const GlowStyle& style, float scale)
{
    for (const auto& stroke : glowStrokes(style, scale))
    {
        g.setColour(colour.withMultipliedAlpha(stroke.alpha));
        // A stroke is centred on the path, so a full width of twice halfWidth reaches halfWidth
        // out on each side.
        g.strokePath(path, juce::PathStrokeType(2.0f * stroke.halfWidth, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
    }
    // The fill is drawn last so the shape sits sharply on top of its own glow.
    g.setColour(colour);
    g.fillPath(path);
}

void GlassLookAndFeel::drawFocusRing(juce::Graphics& g, juce::Rectangle<float> area, float corner,
                                     const GlowStyle& style, float scale)
{
    const auto inset = focusRingInset * scale;
    juce::Path ring;
    // The corner shrinks by the same inset as the area so the ring stays parallel to the control's
    // outline; it is clamped at zero for square controls.
    ring.addRoundedRectangle(area.reduced(inset), juce::jmax(0.0f, corner - inset));
    juce::Path outline;
    juce::PathStrokeType(juce::jmax(1.0f, focusRingWidth * scale)).createStrokedPath(outline, ring);
    // It is the stroked outline that is filled with glow, so the ring is a band of accent with a
    // halo on both sides.
    glowFill(g, outline, palette::accent, style, scale);
}

void GlassLookAndFeel::recessedShade(juce::Graphics& g, juce::Rectangle<float> area, float corner,
                                     juce::Point<float> offset, float alpha)
{
    juce::Path shape;
    shape.addRoundedRectangle(area, corner);
    // Even-odd winding of the shape plus its shifted copy keeps only the area covered by exactly
    // one of them. After clipping to the shape, that leaves the strip the copy uncovers; with
    // offset (0, 1.5) it is the top 1.5 units.
    juce::Path bare(shape);
    bare.addRoundedRectangle(area + offset, corner);
    bare.setUsingNonZeroWinding(false);

    // The save state restores the clip region when the function returns, so the clip does not leak
    // into the caller's later drawing.
    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(shape);
    g.setColour(palette::whiteVeil.withAlpha(alpha));
    g.fillPath(bare);
}

void GlassLookAndFeel::drawText(juce::Graphics& g, const juce::Component*, const juce::String& text,
                                juce::Rectangle<float> area, const juce::Font& font, juce::Colour colour,
                                juce::Justification justification, const char*)
{
    if (text.isEmpty())
        return;
    g.setColour(colour);
    g.setFont(font);
    g.drawText(text, area, justification, true);
}

float GlassLookAndFeel::textWidth(const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    const auto count = glyphs.getNumGlyphs();
    // The right edge of the last glyph, starting from x 0; an empty text has no glyphs and
    // measures 0.
    return count > 0 ? glyphs.getGlyph(count - 1).getRight() : 0.0f;
}

float GlassLookAndFeel::panelCornerRadius() const
{
    // The layout's "panel" / "rad" number times the current scale; 0 when the context has no
    // layout.
    return context.layout != nullptr ? context.layout->styleNumber("panel", "rad") * scale() : 0.0f;
}

void GlassLookAndFeel::styleTextEditor(juce::TextEditor& editor) const
{
    editor.setFont(context.font(editorFontSize));
    editor.setIndents(juce::roundToInt(2.0f * scale()), juce::roundToInt(2.0f * scale()));
    editor.setBorder(juce::BorderSize<int>(juce::roundToInt(4.0f * scale())));
    // These copies put the look and feel's current colours on the editor itself, and
    // fillTextEditorBackground and drawTextEditorOutline read colours from the editor.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::textColourId,
                     juce::TextEditor::highlightColourId, juce::TextEditor::highlightedTextColourId,
                     juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
        editor.setColour(id, findColour(id));
    // setFont applies only to text typed afterwards, so the text already in the editor is refaced
    // here too.
    editor.applyFontToAllText(editor.getFont());
}

void GlassLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    // Square: where the system cannot show a window through, rounded corners would show the
    // window's own white fill.
    const auto area = juce::Rectangle<float>(static_cast<float>(width), static_cast<float>(height));
    g.setColour(palette::menuBackground);
    g.fillRect(area);
    // The copy moved down lights a top strip at 0.16; the copy moved up lights a fainter bottom
    // strip at 0.06.
    recessedShade(g, area, 0.0f, { 0.0f, 1.5f * scale() }, 0.16f);
    recessedShade(g, area, 0.0f, { 0.0f, -1.5f * scale() }, 0.06f);
    const auto line = 1.5f * scale();
    g.setColour(palette::whiteVeil.withAlpha(0.1f));
    g.drawRect(area.reduced(line * 0.5f), line);
}

void GlassLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                         bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String&, const juce::Drawable*,
                                         const juce::Colour* textColour)
{
    const auto s = scale();
    // A 4-unit margin on each side; getIdealPopupMenuItemSize counts it in its 48-unit allowance.
    auto r = area.toFloat().reduced(4.0f * s, 0.0f);
    if (isSeparator)
    {
        g.setColour(palette::whiteVeil.withAlpha(0.1f));
        // The separator is a centred line at least one pixel thick, whatever the scale.
        g.fillRect(r.withSizeKeepingCentre(r.getWidth(), juce::jmax(1.0f, s)));
        return;
    }

    // A disabled item never lights up, even while the pointer is over it.
    const auto lit = isHighlighted && isActive;
    if (lit)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle(r.reduced(0.0f, 1.0f * s), 4.0f * s);
    }

    // Highlighted text colour wins, then the item's own colour if it has one, then the menu text
    // colour; a disabled item then gets half that alpha.
    auto colour = lit ? findColour(juce::PopupMenu::highlightedTextColourId)
                      : (textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId));
    if (!isActive)
        colour = colour.withMultipliedAlpha(0.5f);

    // A 20-unit tick column on the left and, below, a 20-unit column on the right for the sub-menu
    // arrow: with the margins, 4 + 20 + 20 + 4 = 48 units.
    const auto tickColumn = r.removeFromLeft(20.0f * s);
    if (isTicked)
        glowFill(g, tickMark(tickColumn.withSizeKeepingCentre(9.0f * s, 7.0f * s)), palette::accent, context.glow, s);

    r.removeFromRight(20.0f * s);
    if (hasSubMenu)
    {
        g.setColour(colour);
        // The arrow box starts 6 units into the reserved right column and is 8 units square,
        // centred on the row.
        const auto arrowBox = juce::Rectangle<float>(r.getRight() + 6.0f * s, r.getCentreY() - 4.0f * s, 8.0f * s,
                                                     8.0f * s);
        g.strokePath(subMenuArrow(arrowBox), juce::PathStrokeType(1.3f * s));
    }
    // Shortcut text and icon are not drawn; the text is cut with an ellipsis when it does not fit
    // the space between the two columns.
    drawText(g, nullptr, text, r, getPopupMenuFont(), colour, juce::Justification::centredLeft, "menu");
}

juce::Font GlassLookAndFeel::getPopupMenuFont()
{
    return context.font(menuFontSize);
}

void GlassLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator,
                                                 int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    const auto s = scale();
    if (isSeparator)
    {
        idealWidth = 50;
        // With a standard height the separator gets a tenth of it, e.g. 2 for a standard height of
        // 25; otherwise 9 units.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : juce::roundToInt(9.0f * s);
        return;
    }
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt(26.0f * s);
    // Text width plus the 48 units of margins and columns; at scale 1, a text 100 wide asks for
    // 148.
    idealWidth = juce::roundToInt(textWidth(getPopupMenuFont(), text) + 48.0f * s);
}

int GlassLookAndFeel::getPopupMenuBorderSize()
{
    return juce::roundToInt(7.0f * scale());
}

juce::TextLayout GlassLookAndFeel::layoutTooltip(const juce::String& text) const
{
    juce::AttributedString styled;
    styled.setJustification(juce::Justification::centredLeft);
    styled.append(text, context.font(tooltipFontSize), palette::brightText);
    juce::TextLayout layout;
    // Lines are balanced in length up to 300 units, so a long tip wraps into lines of similar
    // width.
    layout.createLayoutWithBalancedLineLengths(styled, tooltipMaxWidth * context.scale);
    return layout;
}

juce::Rectangle<int> GlassLookAndFeel::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                        juce::Rectangle<int> parentArea)
{
    const auto s = scale();
    const auto layout = layoutTooltip(tipText);
    // 16 and 10 units of padding match the 8 and 5 units that drawTooltip takes off each side.
    const auto w = static_cast<int>(std::ceil(layout.getWidth() + 16.0f * s));
    const auto h = static_cast<int>(std::ceil(layout.getHeight() + 10.0f * s));
    // The tip opens away from the nearer edge: a pointer right of the parent's centre puts the tip
    // ending 12 pixels left of it, otherwise it starts 24 to the right; vertically it goes 6
    // pixels above or below. E.g. pointer x 800 in a parent 1000 wide, tip width 120, gives x =
    // 668. These offsets are in pixels and do not scale.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;
    // Clamping within the parent can still move the tip under the pointer near a corner.
    return juce::Rectangle<int>(x, y, w, h).constrainedWithin(parentArea);
}

void GlassLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto s = scale();
    const auto area = juce::Rectangle<float>(static_cast<float>(width), static_cast<float>(height));
    g.setColour(palette::tooltipBackground);
    g.fillRoundedRectangle(area, 4.0f * s);
    g.setColour(palette::whiteVeil.withAlpha(palette::tooltipOutlineAlpha));
    // Inset by half a pixel so the 1-pixel outline lies inside the window's bounds.
    g.drawRoundedRectangle(area.reduced(0.5f), 4.0f * s, 1.0f);
    layoutTooltip(text).draw(g, area.reduced(8.0f * s, 5.0f * s));
}

void GlassLookAndFeel::drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Three short grooves in the corner, quiet until the pointer finds them.
    const auto size = static_cast<float>(juce::jmin(w, h));
    g.setColour(palette::softText.withMultipliedAlpha(isMouseOver || isMouseDragging ? 0.55f : 0.22f));
    for (auto step : { 0.3f, 0.55f, 0.8f })
    {
        // Each step is a diagonal from the lower left edge to the upper right, parallel to the
        // corner's diagonal; the smaller the step, the shorter the groove and the closer it is to
        // the corner. With size 20, step 0.3 runs from (16, 17) to (17, 16) and step 0.8 from (6,
        // 17) to (17, 6).
        const auto inset = size * (1.0f - step);
        g.drawLine(inset + 2.0f, size - 3.0f, size - 3.0f, inset + 2.0f, 1.0f);
    }
}

void GlassLookAndFeel::fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The editor's own colour is read, so an editor recoloured on its own keeps its colour.
    g.setColour(editor.findColour(juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle(juce::Rectangle<float>(static_cast<float>(width), static_cast<float>(height)),
                           3.0f * scale());
}

void GlassLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor shows no outline at all.
    if (!editor.isEnabled())
        return;
    // Focus in a child counts; a read-only editor keeps the resting outline even while focused.
    const auto focused = editor.hasKeyboardFocus(true) && !editor.isReadOnly();
    g.setColour(editor.findColour(focused ? juce::TextEditor::focusedOutlineColourId
                                          : juce::TextEditor::outlineColourId));
    // At least one pixel, inset by half the line so the stroke, centred on the path, stays inside
    // the editor.
    const auto line = juce::jmax(1.0f, scale());
    g.drawRoundedRectangle(juce::Rectangle<float>(static_cast<float>(width), static_cast<float>(height))
                               .reduced(line * 0.5f),
                           3.0f * scale(), line);
}
} // namespace zq6::ui
