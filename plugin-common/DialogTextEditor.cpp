/*
 * Builds a multi-line dialog field from a DialogStyle and draws its placeholder itself while the
 * box has the focus and is empty. The constructor fixes how keys and focus behave, then calls
 * applyStyle. applyStyle reapplies colours, font, indents and border through the style's px
 * scaling, and can be called again whenever the style changes. placeholderColour feeds both the
 * framework's own empty-box text and the focused drawing, so the two look the same.
 */
#include "DialogTextEditor.h"

namespace quil::ui
{
namespace
{
constexpr float textSize = 13.0f;
constexpr float indent = 2.0f;
constexpr float border = 4.0f;
constexpr juce::uint8 selectionAlpha = 115;
constexpr juce::uint8 outlineAlpha = 178;
constexpr float placeholderOpacity = 0.5f;
} // namespace

DialogTextEditor::DialogTextEditor(const DialogStyle& dialogStyle, const juce::String& placeholderText)
    : style(dialogStyle), placeholder(placeholderText)
{
    setMultiLine(true, true);
    setReturnKeyStartsNewLine(true);
    setScrollbarsShown(true);
    // Escape and Return pass on, so the dialog can handle them even while this box has the focus.
    setEscapeAndReturnKeysConsumed(false);
    setExplicitFocusOrder(1);
    applyStyle();
}

void DialogTextEditor::applyStyle()
{
    setColour(backgroundColourId, style.field);
    setColour(textColourId, style.text);
    setColour(highlightColourId, style.accent.withAlpha(selectionAlpha));
    setColour(highlightedTextColourId, style.text);
    setColour(outlineColourId, style.accent.withAlpha(outlineAlpha));
    setColour(focusedOutlineColourId, style.accent);
    setColour(juce::CaretComponent::caretColourId, style.text);
    setFont(style.font(textSize));
    // setFont only sets the font for text added later, so the text already in the box is restyled
    // here as well.
    applyFontToAllText(getFont());
    setIndents(juce::roundToInt(style.px(indent)), juce::roundToInt(style.px(indent)));
    setBorder(juce::BorderSize<int>(juce::roundToInt(style.px(border))));
    // The placeholder is reset together with the colours, so a changed style also changes its
    // colour.
    setTextToShowWhenEmpty(placeholder, placeholderColour());
}

juce::Colour DialogTextEditor::placeholderColour() const
{
    return style.softText.withMultipliedAlpha(placeholderOpacity);
}

void DialogTextEditor::paintOverChildren(juce::Graphics& g)
{
    // The framework draws the placeholder only in a box without the focus, and the form opens with
    // the focus in this box: a focused empty box shows it here.
    if (hasKeyboardFocus(false) && isEmpty())
    {
        g.setColour(placeholderColour());
        g.setFont(getFont());
        const auto area = getLocalBounds().withTrimmedLeft(getLeftIndent()).withTrimmedTop(getTopIndent())
                              .withTrimmedRight(getBorder().getLeftAndRight());
        g.drawText(placeholder, area, getJustificationType(), true);
    }
    juce::TextEditor::paintOverChildren(g);
}
} // namespace quil::ui
