/*
 * Builds the Clean panel: knobs from the parameter table, a three-way speed choice bound to the
 * unmask-speed parameter, a bands display, and two Delta buttons, each driven by its own parameter
 * through a ParameterAttachment. The parameter moves the button, but only a real click moves the
 * parameter. A click that turns one Delta on also sets the other Delta's parameter to 0, and that
 * parameter's attachment then clears its button. The owner calls setDeltaActive to show or hide a
 * salmon outline drawn over the children in two strokes.
 */
#include "CleanPanel.h"

#include "../help/HelpTable.h"
#include "../shell/Palette.h"
#include "../../params/ParameterTable.h"

namespace zq6::ui
{
namespace
{
// One stroke of the Delta outline, in base units.
struct OutlineStroke
{
    // Distance from the panel edge to the stroke, scaled by the UI scale when drawn.
    float inset;
    // Stroke thickness before scaling.
    float line;
    // Opacity from 0 to 255, passed to withAlpha.
    juce::uint8 alpha;
};

// A wide, faint stroke is drawn first and a narrow, strong one over it; at scale 2 the first is
// inset 6 px and 8 px thick, the second inset 2 px and 4 px thick.
constexpr OutlineStroke outlineStrokes[] = { { 3.0f, 4.0f, 41 }, { 1.0f, 2.0f, 230 } };
} // namespace

CleanPanel::CleanPanel(const UiContext& uiContext, juce::AudioProcessorValueTreeState& state)
    : PanelBase(uiContext, "clean"),
      parameters(state),
      knobs(uiContext, state, *this, KnobPanel::clean),
      speed(uiContext, { "Fast", "Med", "Slow" }, 1, ChoiceGroup::readableTypeSize),
      bands(uiContext),
      deltaUnmask(uiContext, GlassButton::Style::delta, "Delta", true),
      deltaShaping(uiContext, GlassButton::Style::delta, "Delta", true)
{
    speed.useItemRects("clean.speed", { "clean.speed.fast", "clean.speed.med", "clean.speed.slow" });
    // The selection mark comes from the layout, so without a layout the choice group keeps its own
    // default mark.
    if (uiContext.layout != nullptr)
        speed.setSelectionMark(ChoiceGroup::markFromLayout(*uiContext.layout, "clean.speed.mark", "clean.speed.med"));
    // The returned parameter pointer is dereferenced, so the unmask-speed parameter must exist in
    // the state.
    speed.attach(*state.getParameter(idOf(Param::unmaskSpeed)));
    speed.setHelp("ui.unmaskSpeed", {});
    addAndMakeVisible(speed);

    // The bands display takes no clicks, neither itself nor its children, so they pass to the
    // panel beneath it.
    bands.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(bands);

    // Each button is given the other's parameter id, which is what lets a click on one clear the
    // other.
    setUpDelta(deltaUnmask, idOf(Param::deltaUnmask), idOf(Param::deltaShaping), "ui.deltaUnmask");
    setUpDelta(deltaShaping, idOf(Param::deltaShaping), idOf(Param::deltaUnmask), "ui.deltaShaping");
}

CleanPanel::~CleanPanel()
{
    // Clearing here removes the attachments, whose callbacks hold references to the buttons,
    // before any button member is destroyed, whatever the order of declaration.
    deltaAttachments.clear();
}

void CleanPanel::setUpDelta(GlassButton& button, const char* parameterId, const char* otherParameterId,
                            const char* helpKey)
{
    applyHelp(button, helpKey);
    button.setTooltip(tooltipText(helpKey));
    // The framework's button attachment would report a host's change as a click; the panel acts on
    // real clicks only, so the rule below never answers automation.
    auto attachment = std::make_unique<juce::ParameterAttachment>(
        *parameters.getParameter(parameterId),
        [&button](float value) { button.setToggleState(value >= 0.5f, juce::dontSendNotification); });
    // Sets the toggle from the parameter's current value at once instead of waiting for the first
    // change.
    attachment->sendInitialUpdate();
    // One Delta at a time: a click that turns one on turns the other off.
    button.onClick = [&button, &bound = *attachment, other = parameters.getParameter(otherParameterId)] {
        bound.setValueAsCompleteGesture(button.getToggleState() ? 1.0f : 0.0f);
        // Only an on-click with the other parameter above 0.5 goes on. Example: unmask clicked on
        // while shaping is 1 sets shaping to 0; clicking unmask off leaves shaping as it is.
        if (!button.getToggleState() || other->getValue() <= 0.5f)
            return;
        // The begin and end calls bracket the write so the host records it as one complete
        // gesture.
        other->beginChangeGesture();
        other->setValueNotifyingHost(0.0f);
        other->endChangeGesture();
    };
    deltaAttachments.push_back(std::move(attachment));
    addAndMakeVisible(button);
}

void CleanPanel::setDeltaActive(bool active)
{
    // Repaints only on a real change.
    if (active == deltaActive)
        return;
    deltaActive = active;
    repaint();
}

void CleanPanel::resized()
{
    knobs.place(origin());
    speed.setBounds(placeOf("clean.speed"));
    bands.setBounds(placeOf("clean.bands.fill"));
    deltaUnmask.setBounds(placeOf("clean.delta.unmask"));
    deltaShaping.setBounds(placeOf("clean.delta.shaping"));
}

void CleanPanel::paintOverChildren(juce::Graphics& g)
{
    if (!deltaActive)
        return;
    const auto s = context.scale;
    // Corner radius comes from the layout's panel style; with no layout the outline has square
    // corners.
    const auto radius = context.layout != nullptr ? context.layout->styleNumber("panel", "rad") : 0.0f;
    for (const auto& stroke : outlineStrokes)
    {
        const auto inset = stroke.inset * s;
        // reduced() never gives a negative width or height.
        const auto area = getLocalBounds().toFloat().reduced(inset);
        g.setColour(palette::salmon.withAlpha(stroke.alpha));
        // The radius shrinks by the inset so each stroke follows the panel's curve. With rad 12
        // and scale 2, the outer stroke gets (12-3)*2 = 18 and the inner gets 22; a radius below
        // the inset clamps to 0.
        g.drawRoundedRectangle(area, juce::jmax(0.0f, radius - stroke.inset) * s, stroke.line * s);
    }
}
} // namespace zq6::ui
