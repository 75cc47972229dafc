/*
 * Holds the Space panel's knobs and two two-segment unit toggles, s/beat for decay and ms/note for
 * pre-delay, each bound to its unit parameter. Each toggle's change swaps which knob of a pair is
 * visible. The constructor runs the same swap once, so the starting visibility matches the stored
 * units.
 */
#include "SpacePanel.h"

#include "../../params/ParameterTable.h"

namespace zq6::ui
{
namespace
{
constexpr const char* decayUnitId = "knob.decay.unit";
constexpr const char* preDelayUnitId = "knob.preDelay.unit";
} // namespace

SpacePanel::SpacePanel(const UiContext& uiContext, juce::AudioProcessorValueTreeState& state)
    : PanelBase(uiContext, "space"),
      parameters(state),
      knobs(uiContext, state, *this, KnobPanel::space),
      decayUnit(uiContext, { "s", "beat" }, 2, ChoiceGroup::readableTypeSize),
      preDelayUnit(uiContext, { "ms", "note" }, 2, ChoiceGroup::readableTypeSize)
{
    decayUnit.useSegments(decayUnitId);
    preDelayUnit.useSegments(preDelayUnitId);
    // The toggle's attach dereferences the returned parameter, so both unit parameters must exist
    // in the state.
    setUpToggle(decayUnit, idOf(Param::decayUnit), "ui.unitDecay");
    setUpToggle(preDelayUnit, idOf(Param::predelayUnit), "ui.unitPreDelay");
    // Syncs the knob visibility once before any toggle has changed.
    updateUnits();
}

void SpacePanel::setUpToggle(ChoiceGroup& toggle, const char* parameterId, const char* helpKey)
{
    toggle.attach(*parameters.getParameter(parameterId));
    toggle.setHelp(helpKey, {});
    // Each change reruns the full swap for both pairs.
    toggle.onChange = [this](int) { updateUnits(); };
    addAndMakeVisible(toggle);
}

void SpacePanel::updateUnits()
{
    // The toggles follow their parameters before the parameter state's raw values do.
    const auto beats = decayUnit.getSelected() == 1;
    // Index 1 is the second segment. Example: with decay on "beat", the seconds knob hides and the
    // beats knob shows; pre-delay follows the same pattern with ms and note.
    const auto note = preDelayUnit.getSelected() == 1;
    knob(idOf(Param::decay)).setVisible(!beats);
    knob(idOf(Param::decayBeats)).setVisible(beats);
    knob(idOf(Param::predelay)).setVisible(!note);
    knob(idOf(Param::predelayNote)).setVisible(note);
}

void SpacePanel::resized()
{
    knobs.place(origin());
    decayUnit.setBounds(placeOf(decayUnitId));
    preDelayUnit.setBounds(placeOf(preDelayUnitId));
}
} // namespace zq6::ui
