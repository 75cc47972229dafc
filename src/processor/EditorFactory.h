#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zq6
{
class ZQ6AudioProcessor;

// A new editor for the processor. Defined beside the editor, so the processor's sources include
// nothing of it.
juce::AudioProcessorEditor* createEditorFor(ZQ6AudioProcessor& processor);
} // namespace zq6
