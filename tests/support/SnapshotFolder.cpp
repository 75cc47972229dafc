/*
 * Takes the snapshot folder from ZQ6_SNAPSHOT_DIR and writes PNG images into it.
 */
#include "SnapshotFolder.h"

#include <cstdlib>

namespace zq6::test
{
juce::File snapshotFolder()
{
    const auto* folder = std::getenv("ZQ6_SNAPSHOT_DIR");
    return folder != nullptr ? juce::File(juce::String::fromUTF8(folder)) : juce::File();
}

bool writeSnapshotImage(const juce::Image& image, const juce::String& name)
{
    snapshotFolder().createDirectory();
    juce::FileOutputStream out(snapshotFolder().getChildFile(name));
    // Rewinding and truncating make a rewrite replace an existing file's bytes entirely.
    return out.openedOk() && out.setPosition(0) && out.truncate().wasOk()
           && juce::PNGImageFormat().writeImageToStream(image, out);
}
} // namespace zq6::test
