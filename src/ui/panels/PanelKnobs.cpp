/*
 * Creates one GlassKnob for each parameter-table row assigned to the given panel and tags it with
 * its parameter id. place forwards the panel origin to every knob, and get finds a knob by that
 * id.
 */
#include "PanelKnobs.h"

#include "../help/HelpTable.h"

namespace zq6::ui
{
PanelKnobs::PanelKnobs(const UiContext& context, juce::AudioProcessorValueTreeState& parameters,
                       juce::Component& panel, KnobPanel which)
{
    for (const auto& row : parameterTable)
    {
        if (row.knob.panel != which)
            continue;
        auto knob = std::make_unique<GlassKnob>(context, parameters, row.id, row.knob.layoutId, row.label,
                                                row.knob.options);
        knob->setTooltip(tooltipText(row.id));
        // The component ID is the key that get searches by.
        knob->setComponentID(row.id);
        knob->addTo(panel);
        knobs.push_back(std::move(knob));
    }
}

void PanelKnobs::place(juce::Point<int> panelOrigin)
{
    for (auto& knob : knobs)
        knob->place(panelOrigin);
}

GlassKnob& PanelKnobs::get(const juce::String& parameterId)
{
    for (auto& knob : knobs)
        if (knob->getComponentID() == parameterId)
            return *knob;
    // An id the panel does not hold trips the debug assertion; in other builds the first knob is
    // returned.
    jassertfalse;
    return *knobs.front();
}
} // namespace zq6::ui
