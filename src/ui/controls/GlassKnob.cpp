/*
 * Binds a rotary juce::Slider to one host parameter through a SliderAttachment. It adds a lit tick
 * ring, a Learn suggestion mark, a fixed-value override and a help popup. The panel calls addTo
 * once, then place after each layout; place sizes the knob, its readout and two hit areas from
 * layout rectangles. Mouse handling routes the slider's own drag through KnobDrag and keeps the
 * help popup open for the length of a press. Typing a value uses a double-click entry whose
 * callbacks convert between display text, a numeric range and a gesture-wrapped setValue.
 */
#include "GlassKnob.h"

#include "GlassKnobAccessibleValue.h"
#include "../shell/GlassLookAndFeel.h"
#include "../help/HelpTable.h"
#include "../help/TipPopup.h"

#include "../../params/ParameterText.h"

#include <algorithm>
#include <cmath>

namespace zq6::ui
{
namespace
{
// Tolerance in normalised 0 to 1 units; a continuous suggestion closer than this to the current
// value shows no mark.
constexpr float suggestionTolerance = 0.000002f;
// Magnitude given to range ends shown as infinite or Off, far beyond any number a user types.
constexpr double outOfRangeNumber = 1.0e9;
// Floor in pixels for the drag distance: at scale 0.05, 160 * 0.05 = 8 is raised to 10.
constexpr int minimumDragDistance = 10;
constexpr float helpGap = 6.0f;
// The knob's bounds reach this far past the layout body on every side, times scale; bodyBounds
// recovers the body by centring the layout size back inside.
constexpr float companionGrowth = 5.0f;

// Precondition: the id must exist in the parameter tree.
juce::RangedAudioParameter& boundParameter(juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    auto* parameter = parameters.getParameter(id);
    // Knobs are built from a fixed table of parameter IDs.
    jassert(parameter != nullptr);
    return *parameter;
}

// Maps the id to its Learn target slot through the parameter table, or -1 when no spec row
// matches.
int suggestionIndexOf(const juce::String& id)
{
    const auto* row = findSpec(id.toRawUTF8());
    return row != nullptr ? learnTargetIndex(row->param) : -1;
}

// The number an end of the range shows as: "-inf", "+inf" and "Off" stand beyond any typed value.
double rangeEndNumber(const juce::String& text)
{
    const auto trimmed = text.trim();
    // Order matters, since "inf" is checked first. "-inf dB" gives -1e9, "inf" or "+inf" gives
    // +1e9, "Off" gives +1e9, and any other text goes to paramtext::leadingNumber.
    if (trimmed.containsIgnoreCase("inf"))
        return trimmed.startsWithChar('-') ? -outOfRangeNumber : outOfRangeNumber;
    if (trimmed.startsWithIgnoreCase("off"))
        return outOfRangeNumber;
    return paramtext::leadingNumber(trimmed);
}
} // namespace

GlassKnob::GlassKnob(const UiContext& uiContext, juce::AudioProcessorValueTreeState& parameters,
                     const juce::String& parameterId, const juce::String& knobLayoutId,
                     const juce::String& fallbackTitle, KnobOptions knobOptions)
    : context(uiContext),
      layoutId(knobLayoutId),
      options(knobOptions),
      parameter(boundParameter(parameters, parameterId)),
      unit(parameter.getLabel()),
      suggestionIndex(suggestionIndexOf(parameterId)),
      marks(uiContext)
{
    setSliderStyle(RotaryVerticalDrag);
    // No built-in text box; the separate readout companion shows the value.
    setTextBoxStyle(NoTextBox, true, 0, 0);
    setWantsKeyboardFocus(false);
    // Vertical movement always maps straight to the value; no key swaps to velocity dragging.
    setVelocityModeParameters(1.0, 1, 0.0, false);

    // Title and description come from the help table when it has a row for this id. Otherwise the
    // knob uses the fallback title and an empty description.
    const auto* entry = help(parameterId);
    setTitle(entry != nullptr ? juce::String(entry->title) : fallbackTitle);
    setDescription(entry != nullptr ? juce::String(entry->body) : juce::String());

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(parameters, parameterId, *this);
    // Double-click types a value instead.
    setDoubleClickReturnValue(false, 0.0);
    // Frequencies read "1k" as 1000 Hz; elsewhere a kilo suffix makes the text no value.
    if (!parameter.isDiscrete())
        valueEntry = std::make_unique<quil::ui::DoubleClickValueEntry>(*this, valueEntryCallbacks(), unit == "Hz");
}

GlassKnob::~GlassKnob()
{
    // Closing help first stops the shared popup from pointing at this knob. The entry and
    // attachment are then released explicitly while the slider is still whole.
    closeHelp();
    valueEntry.reset();
    attachment.reset();
}

void GlassKnob::addTo(juce::Component& panel)
{
    // Adds the knob first, then the readout and the hit areas. JUCE puts later children above
    // earlier ones, so the companions sit over the knob.
    for (auto* component : std::initializer_list<juce::Component*> { this, &readout, &windowHit, &titleHit })
        panel.addAndMakeVisible(component);
}

void GlassKnob::place(juce::Point<int> panelOrigin)
{
    if (context.layout == nullptr)
        return;
    const auto s = context.scale;
    const auto rect = [this, s, panelOrigin](const juce::String& id) {
        return context.layout->scaledRect(id, s) - panelOrigin;
    };
    // Rectangles are converted to panel coordinates by subtracting panelOrigin. At scale 2 the
    // knob grows roundToInt(5 * 2) = 10 px on each side.
    setBounds(rect(layoutId).expanded(juce::roundToInt(companionGrowth * s)));
    readout.setBounds(rect(layoutId + ".value"));
    titleHit.setBounds(rect(layoutId + ".title"));
    // With a unit toggle, the typing hit area covers only the ".value" text rather than the whole
    // ".window".
    windowHit.setBounds(rect(layoutId + (options.hasUnitToggle ? ".value" : ".window")));
}

void GlassKnob::setFixed(float value)
{
    // Repeated calls with the same value do nothing. Otherwise both the knob and its readout
    // repaint.
    if (fixed && fixedValue == value)
        return;
    fixed = true;
    fixedValue = value;
    repaint();
    readout.repaint();
}

void GlassKnob::clearFixed()
{
    if (!fixed)
        return;
    fixed = false;
    repaint();
    readout.repaint();
}

void GlassKnob::setSuggestion(bool present, float value)
{
    // When both the old and the new state are absent, the value is not compared, so clearing twice
    // returns early whatever value is passed.
    if (present == hasSuggestion && (!present || value == suggestedValue))
        return;
    hasSuggestion = present;
    suggestedValue = value;
    repaint();
}

bool GlassKnob::showsSuggestion() const
{
    if (!hasSuggestion || fixed)
        return false;
    const auto current = parameter.getValue();
    // Discrete parameters compare rounded plain values: a suggestion of 2.4 against a current 2
    // rounds to 2 both times and shows no mark. Continuous ones compare in normalised space
    // against suggestionTolerance.
    if (parameter.isDiscrete())
        return std::lround(suggestedValue) != std::lround(parameter.convertFrom0to1(current));
    return std::abs(parameter.convertTo0to1(suggestedValue) - current) > suggestionTolerance;
}

juce::String GlassKnob::displayText()
{
    // Uses shownValue, so a fixed knob shows its fixed value.
    return getTextFromValue(shownValue());
}

juce::String GlassKnob::suggestionText()
{
    return withUnit(getTextFromValue(suggestedValue));
}

juce::String GlassKnob::withUnit(const juce::String& text) const
{
    if (unit.isEmpty())
        return text;
    // "12.0" with unit "ms" gives "12.0 ms", or "12.0ms" when unitAttached is set.
    return options.unitAttached ? text + unit : text + " " + unit;
}

void GlassKnob::openValueEntry()
{
    if (valueEntry != nullptr)
        valueEntry->open();
}

void GlassKnob::closeHelp()
{
    // The popup is shared through the context. It is hidden only while this knob owns it, leaving
    // another control's help alone.
    if (showsHelp())
        context.tipPopup->hide();
}

bool GlassKnob::showsHelp() const
{
    return context.tipPopup != nullptr && context.tipPopup->owner() == this;
}

juce::Rectangle<int> GlassKnob::bodyBounds() const
{
    const auto body = context.layout != nullptr ? context.layout->scaledRect(layoutId, context.scale)
                                                : juce::Rectangle<int>();
    // A knob grown 10 px around a 60 x 60 body is 80 x 80, and this returns the central 60 x 60.
    return getLocalBounds().withSizeKeepingCentre(body.getWidth(), body.getHeight());
}

juce::String GlassKnob::getTooltip()
{
    if (juce::Component::isMouseButtonDownAnywhere() || fixed || showsHelp() || isEditingValue())
        return {};
    return juce::Slider::getTooltip();
}

void GlassKnob::mouseDown(const juce::MouseEvent& event)
{
    // Right clicks and disabled knobs leave pressed false, so mouseDrag and mouseUp also skip the
    // slider. KnobDrag records the press point and shift state before the slider sees the event.
    if (event.mods.isRightButtonDown() || !isEnabled())
        return;
    pressed = true;
    drag.press(event.position, event.mods.isShiftDown());
    juce::Slider::mouseDown(event);
    showHelp();
}

void GlassKnob::mouseDrag(const juce::MouseEvent& event)
{
    if (!pressed)
        return;
    // When KnobDrag returns a point, the slider gets the event moved to it; when it returns none,
    // the move is dropped. The dead zone passed is 3 px times scale.
    if (const auto point = drag.move(event.position, event.mods.isShiftDown(), deadZone * context.scale))
        juce::Slider::mouseDrag(event.withNewPosition(*point));
}

void GlassKnob::mouseUp(const juce::MouseEvent& event)
{
    if (pressed)
    {
        pressed = false;
        juce::Slider::mouseUp(event);
    }
    // Help closes on every release, including one that began with the right button.
    closeHelp();
}

void GlassKnob::setVisible(bool shouldBeVisible)
{
    juce::Slider::setVisible(shouldBeVisible);
    // The companions are the panel's children, not the knob's, so their visibility has to follow
    // the knob explicitly.
    for (auto* companion : std::initializer_list<juce::Component*> { &readout, &windowHit, &titleHit })
        companion->setVisible(shouldBeVisible);
    if (!shouldBeVisible)
        closeHelp();
}

void GlassKnob::paint(juce::Graphics& g)
{
    // The body radius comes from the layout unscaled and is scaled here; without a layout it is 0.
    const auto bodyRadius = context.layout != nullptr ? context.layout->number(layoutId, "bodyRadius") * context.scale
                                                      : 0.0f;
    marks.paint(g, { getWidth(), getHeight() }, bodyRadius, scene(), isEnabled() ? 1.0f : disabledOpacity);
}

void GlassKnob::resized()
{
    juce::Slider::resized();
    // The full-range drag distance grows with the UI: 160 px at scale 1 and 240 px at scale 1.5.
    setMouseDragSensitivity(juce::jmax(minimumDragDistance, juce::roundToInt(baseDragDistance * context.scale)));
}

std::unique_ptr<juce::AccessibilityHandler> GlassKnob::createAccessibilityHandler()
{
    // Exposes no actions; the value interface is the separate AccessibleValue class.
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::slider, juce::AccessibilityActions {},
        juce::AccessibilityHandler::Interfaces { std::make_unique<AccessibleValue>(*this) });
}

void GlassKnob::valueChanged()
{
    // The readout is a separate component, so a value change has to repaint it here.
    readout.repaint();
}

KnobMarks::Scene GlassKnob::scene()
{
    KnobMarks::Scene shown;
    // Positions are 0 to 1 along the arc. The suggestion is set only when showsSuggestion holds,
    // and the centre only for knobs lit from a centre value.
    shown.value = proportionOf(shownValue());
    if (showsSuggestion())
        shown.suggestion = proportionOf(suggestedValue);
    if (options.lightFromCentre)
        shown.centre = proportionOf(options.centre);
    return shown;
}

float GlassKnob::proportionOf(double value)
{
    // Clamping keeps a fixed or suggested value outside the slider range on an end of the arc.
    return juce::jlimit(0.0f, 1.0f, static_cast<float>(valueToProportionOfLength(value)));
}

void GlassKnob::showHelp()
{
    auto* popup = context.tipPopup;
    if (popup == nullptr)
        return;
    // A title "Decay" with unit "s" gives "Decay (s)". The typing hint matches the knobs that have
    // a value entry.
    const auto heading = unit.isEmpty() ? getTitle() : getTitle() + " (" + unit + ")";
    const auto hint = parameter.isDiscrete() ? juce::String() : juce::String("Double-click to type");
    const auto extra = showsSuggestion() ? "Suggested: " + suggestionText() : juce::String();
    popup->show(this, heading, getDescription(), hint, extra);
    popup->place(helpArea(popup->getLocalBounds()));
}

// Centred above the body, or below the value window when there is no room above.
juce::Rectangle<int> GlassKnob::helpArea(juce::Rectangle<int> popupSize) const
{
    // Only reached from showHelp after its null check. Areas go into the popup parent's
    // coordinates, or screen coordinates when the popup has no parent.
    const auto* editor = context.tipPopup->getParentComponent();
    const auto inEditor = [editor](const juce::Component& component, juce::Rectangle<int> area) {
        return editor != nullptr ? editor->getLocalArea(&component, area) : component.localAreaToGlobal(area);
    };
    const auto gap = juce::roundToInt(helpGap * context.scale);
    const auto body = inEditor(*this, bodyBounds());
    auto area = popupSize.withPosition(body.getCentreX() - popupSize.getWidth() / 2,
                                       body.getY() - gap - popupSize.getHeight());
    // For example, a 200 x 80 popup over a body at y 50 with a 6 px gap would start at y -36, so
    // it moves below the window hit area instead.
    if (area.getY() < 0)
    {
        const auto below = windowHit.getParentComponent() != nullptr
                               ? inEditor(windowHit, windowHit.getLocalBounds())
                               : body;
        area.setY(below.getBottom() + gap);
    }
    return area;
}

quil::ui::DoubleClickValueEntry::Callbacks GlassKnob::valueEntryCallbacks()
{
    // The callbacks supply the current text and the allowed numeric range, commit a typed number,
    // and style the editor. They also place the editor over the window hit area in knob
    // coordinates.
    return { [this] { return displayText(); }, [this] { return typedRange(); },
             [this](double number) { commitTyped(number); },
             [this](juce::TextEditor& editor) {
                 if (const auto* look = dynamic_cast<GlassLookAndFeel*>(&getLookAndFeel()))
                     look->styleTextEditor(editor);
                 editor.setDescription(getTitle() + " value");
             },
             [this] { return getLocalArea(&windowHit, windowHit.getLocalBounds()); } };
}

juce::Range<double> GlassKnob::typedRange()
{
    // Limits come from the displayed end texts, so typed numbers are checked in display units.
    // jmin and jmax handle ends whose texts run downward.
    const auto low = rangeEndNumber(getTextFromValue(getMinimum()));
    const auto high = rangeEndNumber(getTextFromValue(getMaximum()));
    return { juce::jmin(low, high), juce::jmax(low, high) };
}

void GlassKnob::commitTyped(double number)
{
    // The number is written back as text with six decimal places and parsed by the slider's own
    // conversion, so unit handling matches the display.
    setValueAsGesture(getValueFromText(juce::String(number, 6)));
}

void GlassKnob::setValueAsGesture(double value)
{
    // Bracketing the change in a gesture makes the host see the typed value as one edit. The
    // synchronous notification pushes the value through the attachment before the gesture ends.
    parameter.beginChangeGesture();
    setValue(value, juce::sendNotificationSync);
    parameter.endChangeGesture();
}
} // namespace zq6::ui
