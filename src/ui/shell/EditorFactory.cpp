/*
 * Creates the editor for a processor and returns a raw pointer; the caller takes ownership.
 */
#include "../../processor/EditorFactory.h"

#include "ZQ6Editor.h"

namespace zq6
{
juce::AudioProcessorEditor* createEditorFor(ZQ6AudioProcessor& processor)
{
    return new ZQ6Editor(processor);
}
} // namespace zq6
