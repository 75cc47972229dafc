#pragma once

#include "processor/ZQ6AudioProcessor.h"
#include "support/ParameterGestures.h"
#include "support/ProcessorInternals.h"

#include <gtest/gtest.h>

namespace zq6::test
{
// A new processor with shortcuts to its parameters and its settings history.
class HistoryFixture : public testing::Test
{
protected:
    juce::RangedAudioParameter& parameter(const char* id) { return *state.getParameter(id); }
    float value(const char* id) const { return valueOf(state, id); }
    // The names of the steps that can be undone, oldest first.
    juce::StringArray steps() const { return ProcessorInternals::history(processor).getStepManager().getUndoDescriptions(); }
    bool undo() { return session.undoOrRedo(true); }
    bool redo() { return session.undoOrRedo(false); }

    ZQ6AudioProcessor processor;
    PluginSession& session = processor.session();
    juce::AudioProcessorValueTreeState& state = session.getValueTreeState();
};
} // namespace zq6::test
