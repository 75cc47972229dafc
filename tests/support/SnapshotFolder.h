#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zq6::test
{
// The folder ZQ6_SNAPSHOT_DIR names for review snapshots, or no file when it is not set.
juce::File snapshotFolder();

// Writes the image as a PNG of that name into the snapshot folder; false when it cannot.
bool writeSnapshotImage(const juce::Image& image, const juce::String& name);
} // namespace zq6::test
