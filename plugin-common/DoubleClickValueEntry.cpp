/*
 * Lets a control's value be typed in. A double-click on the control opens a single-line TextEditor
 * over it in the parent, and closing the editor parses its text and passes the clipped value to
 * the commit callback. The object listens to the control's mouse events and to the editor it owns.
 * open builds the editor from the callbacks' bounds, text and optional setup. close detaches the
 * editor before it commits, so nothing it triggers can reach an editor that is half torn down.
 */
#include "DoubleClickValueEntry.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quil::ui
{
namespace
{
constexpr double kilo = 1000.0;
// The text after the number, once trimmed, may be at most 8 characters long. "kHz" passes, while a
// longer word is not taken as a unit.
constexpr size_t longestUnitText = 8;

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

size_t skipDigits(const std::string& text, size_t i) noexcept
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// Length of the number the text begins with (sign, digits, "." and digits, exponent); 0 without a digit.
size_t numberLength(const std::string& text) noexcept
{
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    auto end = skipDigits(text, i);
    auto digits = end - i;
    // Digits on either side of the point count together, so ".5" and "5." are both numbers, while
    // "-" or "." alone gives 0.
    if (end < text.size() && text[end] == '.')
    {
        const auto fractionEnd = skipDigits(text, end + 1);
        digits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    if (digits == 0)
        return 0;
    // An exponent is taken only if digits follow it. "2.5e3Hz" gives length 5, but in "5eHz" the
    // length stays 1 and "eHz" is left as unit text.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E'))
    {
        auto exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const auto exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    return end;
}

std::optional<double> readNumber(const std::string& text, size_t length)
{
    // std::from_chars does not accept a leading '+', so the sign is stepped over.
    const auto skipPlus = text[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + skipPlus, text.data() + length, value);
    // Parse failures and out-of-range values are refused, for example "1e999".
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whatever follows the number may only name a unit: letters, spaces, "%" and "/".
bool isUnitText(const juce::String& rest)
{
    const auto trimmed = rest.trim();
    return static_cast<size_t>(trimmed.length()) <= longestUnitText
           && trimmed.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ %/");
}

juce::String withDecimalComma(const juce::String& text)
{
    // A single comma with no point is taken as a decimal comma, so "1,5" becomes 1.5. "1,000.5"
    // stays as it is, stops at the comma and then fails the unit check.
    const auto commas = text.length() - text.removeCharacters(",").length();
    return !text.containsChar('.') && commas == 1 ? text.replaceCharacter(',', '.') : text;
}
} // namespace

DoubleClickValueEntry::DoubleClickValueEntry(juce::Component& controlToUse, Callbacks callbacksToUse,
                                             bool kiloSuffix)
    : control(controlToUse), callbacks(std::move(callbacksToUse)), allowsKiloSuffix(kiloSuffix)
{
    // false means only the control's own mouse events arrive, not those of its children.
    control.addMouseListener(this, false);
}

DoubleClickValueEntry::~DoubleClickValueEntry()
{
    // Closing without commit discards whatever was typed.
    close(false);
    control.removeMouseListener(this);
}

std::optional<double> DoubleClickValueEntry::parse(const juce::String& text, juce::Range<double> range,
                                                   bool kiloSuffix)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto lower = trimmed.toLowerCase();
    // Infinity in either sign maps to the range's end, never to a number outside it.
    if (lower == "inf" || lower == "+inf")
        return range.getEnd();
    if (lower == "-inf")
        return range.getStart();

    const auto utf8 = withDecimalComma(trimmed).toStdString();
    const auto length = numberLength(utf8);
    if (length == 0)
        return std::nullopt;
    auto number = readNumber(utf8, length);
    auto rest = juce::String::fromUTF8(utf8.data() + length, static_cast<int>(utf8.size() - length));
    // "2 kHz" is as much 2000 Hz as "2kHz" is; where thousands make no sense, "2k" is no number
    // rather than a 2 with a unit.
    if (rest.trimStart().startsWithChar('k') || rest.trimStart().startsWithChar('K'))
    {
        if (!kiloSuffix)
            return std::nullopt;
        rest = rest.trimStart().substring(1);
        // The k is consumed even when the number did not read, so the text still fails at the
        // check below.
        if (number)
            *number *= kilo;
    }
    // Checked again after scaling, because the multiplication by 1000 can overflow to infinity.
    if (!number || !isUnitText(rest) || !std::isfinite(*number))
        return std::nullopt;
    // The value is clipped to the range, so with a range of 20..20000, "50k" commits 20000.
    return range.clipValue(*number);
}

void DoubleClickValueEntry::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        open();
}

void DoubleClickValueEntry::open()
{
    auto* parent = control.getParentComponent();
    // Returns early if an editor is already open, if there is no parent to hold one, or if the
    // control is disabled.
    if (editor != nullptr || parent == nullptr || !control.isEnabled())
        return;

    // bounds() is in the control's own coordinates, and adding the control's position moves it
    // into the parent's.
    const auto area = callbacks.bounds() + control.getPosition();
    const auto bounds = area.withSizeKeepingCentre(juce::jmax(minimumWidth, area.getWidth()),
                                                   juce::jmax(minimumHeight, area.getHeight()))
                            .constrainedWithin(parent->getLocalBounds());

    editor = std::make_unique<juce::TextEditor>();
    editor->setMultiLine(false);
    editor->setJustification(juce::Justification::centred);
    editor->setInputRestrictions(maximumLength);
    if (callbacks.setUpEditor)
        callbacks.setUpEditor(*editor);
    editor->setText(callbacks.text(), false);
    // The height is fitted only after setUpEditor, whose styling can change the font, indents and
    // border.
    editor->setBounds(tallEnough(*editor, bounds).constrainedWithin(parent->getLocalBounds()));
    editor->addListener(this);
    parent->addAndMakeVisible(*editor);
    editor->grabKeyboardFocus();
    editor->selectAll();
}

// A styled editor's face, indents and border may need more height than the control's window.
juce::Rectangle<int> DoubleClickValueEntry::tallEnough(const juce::TextEditor& textEditor, juce::Rectangle<int> area)
{
    // The top indent is counted twice so the space below the text matches the space above it.
    const auto needed = textEditor.getTextHeight() + 2 * textEditor.getTopIndent()
                        + textEditor.getBorder().getTopAndBottom();
    return area.withSizeKeepingCentre(area.getWidth(), juce::jmax(area.getHeight(), needed));
}

void DoubleClickValueEntry::close(bool commit)
{
    if (editor == nullptr)
        return;
    // Taken first, so that the focus loss of the editor leaving its parent finds nothing to close.
    const std::unique_ptr<juce::TextEditor> closing = std::move(editor);
    closing->removeListener(this);
    // The text is read while the editor still exists, and the value is committed only at the end,
    // once the editor is gone.
    const auto value = commit ? parse(closing->getText(), callbacks.range(), allowsKiloSuffix) : std::nullopt;
    // The focus is read before the editor leaves its parent, since leaving the parent takes the
    // focus with it.
    const auto hadFocus = closing->hasKeyboardFocus(true);
    if (auto* parent = closing->getParentComponent())
        parent->removeChildComponent(closing.get());
    // The framework would hand the focus to the parent's first control that takes it, where the
    // next Return would press that control; it goes back to the window that holds the control.
    if (hadFocus)
        returnFocus();
    if (value)
        callbacks.commit(*value);
}

void DoubleClickValueEntry::returnFocus()
{
    // The nearest ancestor that wants keyboard focus takes it. If none does, all focus is dropped.
    for (auto* holder = control.getParentComponent(); holder != nullptr; holder = holder->getParentComponent())
    {
        if (holder->getWantsKeyboardFocus())
        {
            holder->grabKeyboardFocus();
            return;
        }
    }
    juce::Component::unfocusAllComponents();
}
} // namespace quil::ui
