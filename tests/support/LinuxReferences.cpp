/*
 * Stores renders as raw float files in the folder named by an environment variable, reads them
 * back, and measures how far a render is from its reference.
 */
#include "LinuxReferences.h"

#include <cmath>
#include <limits>

namespace zq6::test
{
juce::File LinuxReferences::file(const juce::String& fileName)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable(folderVariable, {});
    // An unset or relative folder gives an invalid file, so write does nothing and read gives an
    // empty buffer.
    if (!juce::File::isAbsolutePath(folder))
        return {};
    return juce::File(folder).getChildFile(fileName);
}

// Channel count, then each channel's samples, as raw floats.
void LinuxReferences::write(const juce::String& name, const juce::AudioBuffer<float>& audio)
{
    const auto target = file(name + ".f32");
    if (target == juce::File())
        return;
    target.getParentDirectory().createDirectory();
    juce::MemoryOutputStream out;
    out.writeInt(audio.getNumChannels());
    for (int c = 0; c < audio.getNumChannels(); ++c)
        out.write(audio.getReadPointer(c), sizeof(float) * static_cast<size_t>(audio.getNumSamples()));
    target.replaceWithData(out.getData(), out.getDataSize());
}

juce::AudioBuffer<float> LinuxReferences::read(const juce::String& name)
{
    juce::MemoryBlock data;
    if (!file(name + ".f32").loadFileAsData(data) || data.getSize() < sizeof(int))
        return {};
    juce::MemoryInputStream in(data, false);
    const auto channels = in.readInt();
    const auto bytes = data.getSize() - sizeof(int);
    // The bytes after the channel count must split evenly into whole samples for each channel: 2
    // channels and 4000 bytes give 500 samples each. Any other size gives an empty buffer.
    if (channels <= 0 || bytes % (sizeof(float) * static_cast<size_t>(channels)) != 0)
        return {};
    const auto samples = static_cast<int>(bytes / sizeof(float) / static_cast<size_t>(channels));
    juce::AudioBuffer<float> audio(channels, samples);
    for (int c = 0; c < channels; ++c)
        in.read(audio.getWritePointer(c), static_cast<int>(sizeof(float)) * samples);
    return audio;
}

double differenceDb(const juce::AudioBuffer<float>& render, const juce::AudioBuffer<float>& reference)
{
    // Renders of different sizes cannot be compared sample by sample.
    if (render.getNumChannels() != reference.getNumChannels() || render.getNumSamples() != reference.getNumSamples())
        return std::numeric_limits<double>::infinity();
    double difference = 0.0, energy = 0.0;
    for (int c = 0; c < reference.getNumChannels(); ++c)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            const double r = reference.getSample(c, i);
            const double d = render.getSample(c, i) - r;
            difference += d * d;
            energy += r * r;
        }
    if (difference == 0.0)
        return -std::numeric_limits<double>::infinity();
    // The energy is clamped to the smallest normal double, so a silent reference gives a large
    // finite figure instead of a division by zero. A ratio of 0.001 gives -30 dB.
    return 10.0 * std::log10(difference / std::max(energy, std::numeric_limits<double>::min()));
}
} // namespace zq6::test
