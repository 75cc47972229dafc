/*
 * Implements the state fuzz entries. A single StateRig, created on first use, owns one stereo
 * processor prepared at 48 kHz with 64-sample blocks. It keeps the bytes that processor saved
 * right after preparing as the fresh state. runStateInput calls feed twice, with the raw bytes and
 * then with the same payload under a rebuilt header. runStateParseInput calls parse the same way.
 * A failed check prints what failed and aborts, so the fuzzer records it as a crash.
 */
#include "StateFuzzEntry.h"

#include "processor/ZQ6AudioProcessor.h"
#include "state/DocumentLimits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zq6::fuzz
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "state fuzz check failed: %s\n", what);
    std::abort();
}

// The block a host would hold: the magic, the payload's length, the payload and a zero byte.
juce::MemoryBlock wrappedPayload(const std::uint8_t* data, std::size_t size)
{
    // An input of at least 8 bytes that starts with the magic has its own 8-byte header replaced;
    // any other input becomes the payload whole. For example, 10 bytes without the magic become 4
    // magic bytes, the int 11, the 10 bytes and a zero byte, 19 bytes in all.
    static constexpr char magic[] = { 'V', 'C', '2', '!' };
    const auto hasMagic = size >= 8 && std::memcmp(data, magic, sizeof(magic)) == 0;
    const auto* payload = hasMagic ? data + 8 : data;
    const auto payloadSize = static_cast<juce::uint32>(hasMagic ? size - 8 : size);

    juce::MemoryOutputStream out;
    out.write(magic, sizeof(magic));
    // The length counts the trailing zero byte, hence the + 1.
    out.writeInt(static_cast<int>(payloadSize + 1));
    out.write(payload, payloadSize);
    out.writeByte(0);
    return out.getMemoryBlock();
}

class StateRig
{
public:
    StateRig()
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(juce::AudioChannelSet::stereo());
        layout.outputBuses.add(juce::AudioChannelSet::stereo());
        processor.setBusesLayout(layout);
        // Layout and rate are set before prepareToPlay. The state saved next is the baseline every
        // later feed check compares against.
        processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
        processor.prepareToPlay(sampleRate, blockSize);
        processor.getStateInformation(freshState);
    }

    // A refused load must leave the state exactly as it was, and then the next input starts from it
    // as it is, without loading the fresh state again.
    void feed(const void* data, std::size_t size)
    {
        // atFreshState starts false, so the first feed also loads the baseline.
        if (!atFreshState)
            startFresh();
        // The size is capped at 2^30 so that it fits in an int.
        const auto loaded = processor.restoreState(data, static_cast<int>(std::min<std::size_t>(size, 1u << 30)));
        if (loaded)
            checkRoundTrip();
        else
            checkUnchanged();
        // After a refusal the state was just checked to equal the baseline, so the next feed can
        // skip the reload.
        atFreshState = !loaded;
        processBlock();
    }

    // Each load that goes through stays for the next input, as successive loads in a host do.
    void parse(const void* data, std::size_t size)
    {
        // Nothing is reset between parses, so each accepted load is the starting point for the
        // next.
        if (!processor.restoreState(data, static_cast<int>(std::min<std::size_t>(size, 1u << 30))))
            return;
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        const auto* bytes = static_cast<const char*>(saved.getData());
        // The saved bytes are read as an 8-byte header followed by a document ending at the first
        // zero byte, the layout wrappedPayload builds.
        check(saved.getSize() > 9 && statetree::isWithinDocumentLimits(bytes + 8, std::strlen(bytes + 8)),
              "a saved state is within the limits a load accepts");
    }

private:
    void startFresh()
    {
        check(processor.restoreState(freshState.getData(), static_cast<int>(freshState.getSize())),
              "a new instance's state loads");
    }

    void checkUnchanged()
    {
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        // Comparing against the baseline holds because every feed starts from the fresh state,
        // either reloaded or left there by the previous refusal.
        check(saved == freshState, "a refused state changes nothing");
    }

    void checkRoundTrip()
    {
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        // Save, load and save again, and require identical bytes, which catches any setting that
        // does not survive a round trip.
        check(processor.restoreState(saved.getData(), static_cast<int>(saved.getSize())), "a saved state loads");
        juce::MemoryBlock again;
        processor.getStateInformation(again);
        check(again == saved, "a saved state loads back to the same bytes");
    }

    void processBlock()
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample(c, i, 0.5f * std::sin(0.05f * static_cast<float>(i + 7 * c)));
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                check(std::isfinite(buffer.getSample(c, i)), "the output is finite");
    }

    // Declared before the processor, so JUCE is initialised before the processor is built and shut
    // down only after it is destroyed.
    const juce::ScopedJuceInitialiser_GUI juce;
    ZQ6AudioProcessor processor;
    juce::MemoryBlock freshState;
    bool atFreshState = false;
};

StateRig* instance = nullptr;

StateRig& rig()
{
    if (instance == nullptr)
        instance = new StateRig();
    return *instance;
}
} // namespace

void endStateRig()
{
    // After this, rig() would build a new rig, and a second call deletes nullptr, which does
    // nothing.
    delete std::exchange(instance, nullptr);
}

void runStateInput(const std::uint8_t* data, std::size_t size)
{
    rig().feed(data, size);
    const auto wrapped = wrappedPayload(data, size);
    rig().feed(wrapped.getData(), wrapped.getSize());
}

void runStateParseInput(const std::uint8_t* data, std::size_t size)
{
    rig().parse(data, size);
    const auto wrapped = wrappedPayload(data, size);
    // When wrapping reproduces the input byte for byte, the second parse would repeat the same
    // load and is skipped.
    if (wrapped.getSize() != size || std::memcmp(wrapped.getData(), data, size) != 0)
        rig().parse(wrapped.getData(), wrapped.getSize());
}
} // namespace zq6::fuzz
