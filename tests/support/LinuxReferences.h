#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace zq6::test
{
// Renders of the Linux build, kept where ZQ6_RENDER_REFERENCES names (scripts/test.sh sets it for
// both builds), so that the Windows build's renders can be held to them: the two C libraries round
// log, exp and pow differently in the last bits, so the Windows renders cannot match glibc's hashes.
struct LinuxReferences
{
    static constexpr const char* folderVariable = "ZQ6_RENDER_REFERENCES";

    // A file in the references folder, or an invalid file when no folder is set.
    static juce::File file(const juce::String& fileName);
    // A render kept under a name; reading one that is not there gives an empty buffer.
    static void write(const juce::String& name, const juce::AudioBuffer<float>& audio);
    static juce::AudioBuffer<float> read(const juce::String& name);
};

// The difference of two renders relative to the reference's energy, in dB (-inf when they are
// bit-identical); +inf when their sizes differ.
double differenceDb(const juce::AudioBuffer<float>& render, const juce::AudioBuffer<float>& reference);
} // namespace zq6::test
