/*
 * Runs the processor offline for tests. The harness sets up a mono or stereo layout at a given
 * rate and block size, sets parameters by id in their own units, and feeds buffers through in
 * block-sized slices while counting allocations during processing. The free helpers make seeded
 * noise and a stereo impulse, and renderThrough chains a fresh harness, an optional Character, the
 * settings and one process call.
 */
#include "ProcessorHarness.h"

#include "AllocationGuard.h"

namespace zq6::test
{
ProcessorHarness::ProcessorHarness(double sampleRate, int block, int numChannels)
    : instance(std::make_unique<ZQ6AudioProcessor>()), rate(sampleRate), blockSize(block), channels(numChannels)
{
    // Any channel count other than 1 becomes stereo.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    instance->setBusesLayout(layout);
    instance->setRateAndBufferSizeDetails(rate, blockSize);
    instance->prepareToPlay(rate, blockSize);
}

void ProcessorHarness::set(const char* id, float value)
{
    auto* parameter = instance->session().getValueTreeState().getParameter(id);
    jassert(parameter != nullptr);
    // convertTo0to1 maps a value in the parameter's own range to the normalized value the host
    // call takes.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

void ProcessorHarness::process(juce::AudioBuffer<float>& buffer, bool bypassedCallback)
{
    juce::MidiBuffer midi;
    // 1000 samples at block size 256 go through as slices of 256, 256, 256 and 232; each view
    // aliases the buffer at offset start, so processing writes in place.
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto n = std::min(blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        // Scoped to one slice, so the count covers the processing call and not the view's
        // construction.
        const AllocationGuard guard;
        if (bypassedCallback)
            instance->processBlockBypassed(view, midi);
        else
            instance->processBlock(view, midi);
        allocations += guard.allocations();
    }
}

juce::AudioBuffer<float> ProcessorHarness::processSilence(double seconds)
{
    // The sample count is truncated: 0.5 s at 44100 Hz gives 22050 samples.
    juce::AudioBuffer<float> buffer(channels, static_cast<int>(seconds * rate));
    buffer.clear();
    process(buffer);
    return buffer;
}

juce::AudioBuffer<float> makeNoise(int channels, int samples, float peak, int seed)
{
    juce::Random random(seed);
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(c, i, (random.nextFloat() * 2.0f - 1.0f) * peak);
    return buffer;
}
juce::AudioBuffer<float> stereoImpulse(double rate, double seconds)
{
    juce::AudioBuffer<float> buffer(2, static_cast<int>(rate * seconds));
    buffer.clear();
    buffer.setSample(0, 0, 1.0f);
    buffer.setSample(1, 0, 1.0f);
    return buffer;
}

void renderThrough(juce::AudioBuffer<float>& buffer, double rate, int characterChoice, const ParameterSettings& settings)
{
    ProcessorHarness harness(rate);
    if (characterChoice != 0)
        harness.processor().session().chooseCharacter(characterChoice);
    for (const auto& [id, value] : settings)
        harness.set(id, value);
    harness.process(buffer);
}
} // namespace zq6::test
