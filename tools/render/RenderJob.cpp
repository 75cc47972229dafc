/*
 * Runs one offline render. It loads the input audio or a demo signal, builds a processor, restores
 * any saved state, applies the source and parameter settings, optionally runs Learn, saves the
 * state, then processes the audio with a tail and writes a WAV file. run fixes this order. prepare
 * sets the bus layout, sample rate and block size before either Learn or the render. process
 * renders past the input by the processor's latency and drops the first latency samples, so the
 * output lines up with the input. Each failure throws RenderError.
 */
#include "RenderJob.h"

#include "DemoSignal.h"
#include "LearnRun.h"
#include "ParameterSettings.h"
#include "processor/ZQ6AudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <unistd.h>

namespace zq6::render
{
namespace
{
constexpr int blockSize = 512;
constexpr double defaultMaxTailSeconds = 10.0;
// -90 dB is about 3.16e-5 in gain; a block whose peak reaches this counts as still sounding.
const float tailThreshold = juce::Decibels::decibelsToGain(-90.0f);

float blockPeak(const juce::AudioBuffer<float>& buffer, int numSamples)
{
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = std::max(peak, buffer.getMagnitude(c, 0, numSamples));
    return peak;
}
} // namespace

RenderJob::RenderJob(RenderOptions o) : options(std::move(o)) {}

RenderJob::Input RenderJob::loadInput() const
{
    Input input;
    // A default File means no input was given; the demo signal then sets its own sample rate.
    if (options.input == juce::File())
    {
        input.audio = makeDemoSignal(input.sampleRate);
        return input;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(options.input));
    if (reader == nullptr)
        throw RenderError("cannot read " + options.input.getFullPathName());
    if (reader->numChannels < 1 || reader->numChannels > 2)
        throw RenderError(options.input.getFullPathName() + " has " + juce::String(reader->numChannels)
                          + " channels; mono or stereo expected");
    if (reader->lengthInSamples > std::numeric_limits<int>::max() / 2)
        throw RenderError(options.input.getFullPathName() + " is too long");

    input.sampleRate = reader->sampleRate;
    // Float files are given 32 bits, so the output is written at the input's depth (write clamps
    // this to 8 to 32).
    input.bitsPerSample = reader->usesFloatingPointData ? 32 : static_cast<int>(reader->bitsPerSample);
    input.audio.setSize(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    if (!reader->read(&input.audio, 0, input.audio.getNumSamples(), 0, true, true))
        throw RenderError("cannot read the audio of " + options.input.getFullPathName());
    return input;
}

void RenderJob::loadState(ZQ6AudioProcessor& processor) const
{
    if (options.stateIn == juce::File())
        return;
    juce::MemoryBlock block;
    if (!options.stateIn.loadFileAsData(block))
        throw RenderError("cannot read " + options.stateIn.getFullPathName());
    if (!processor.restoreState(block.getData(), static_cast<int>(block.getSize())))
        throw RenderError(options.stateIn.getFullPathName() + " is not a saved ZQ-6 state");
}

void RenderJob::saveState(ZQ6AudioProcessor& processor) const
{
    const auto target = options.stateOut;
    if (target == juce::File())
        return;
    if (!target.getParentDirectory().isDirectory())
        throw RenderError("cannot write " + target.getFullPathName() + ": no such folder");
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    // The data goes to a temporary file beside the target, which then replaces the target, so a
    // failed write leaves any existing file in place.
    const juce::TemporaryFile temporary(target);
    if (!temporary.getFile().replaceWithData(block.getData(), block.getSize())
        || !temporary.overwriteTargetFileWithTemporary())
        throw RenderError("cannot write " + target.getFullPathName());
}

void RenderJob::applySource(ZQ6AudioProcessor& processor) const
{
    if (!options.source.has_value() && !options.characterChoice.has_value())
        return;
    auto& session = processor.session();
    // The current selection is the base: a source replaces group and entry but keeps the
    // character, and a character choice replaces only the character.
    auto sel = session.getSourceSelection();
    if (options.source.has_value())
        sel = { options.source->group, options.source->entry, sel.character };
    if (options.characterChoice.has_value())
        sel.character = *options.characterChoice;
    // Every suggestion is applied, even for the Source a new instance starts with.
    session.applySuggestions(sel);
}

void RenderJob::applySettings(ZQ6AudioProcessor& processor) const
{
    render::applySettings(processor.session().getValueTreeState(), options.settings);
}

void RenderJob::prepare(ZQ6AudioProcessor& processor, const Input& input) const
{
    // Input and output use the same layout: mono for one channel, otherwise stereo, since
    // loadInput accepts only one or two channels.
    const auto set = input.audio.getNumChannels() == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    processor.setBusesLayout(layout);
    processor.setRateAndBufferSizeDetails(input.sampleRate, blockSize);
    processor.prepareToPlay(input.sampleRate, blockSize);
}

juce::AudioBuffer<float> RenderJob::process(ZQ6AudioProcessor& processor, const Input& input) const
{
    const auto channels = input.audio.getNumChannels();
    prepare(processor, input);

    const auto latency = processor.getLatencySamples();
    const auto inputLength = input.audio.getNumSamples();
    // The tail is the given number of seconds, or at most 10 s; at 48000 Hz the default is 480000
    // samples.
    const auto maxTail = static_cast<int>((options.tailSeconds ? *options.tailSeconds : defaultMaxTailSeconds) * input.sampleRate);
    const auto fixedTail = options.tailSeconds.has_value();

    // Rendered past the input by the latency so that the output lines up with the input.
    juce::AudioBuffer<float> out(channels, inputLength + maxTail + latency);
    out.clear();
    juce::AudioBuffer<float> block(channels, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    int produced = 0; // aligned output samples kept
    int lastLoud = 0;
    const auto total = inputLength + maxTail + latency;
    while (position < total)
    {
        const auto n = std::min(blockSize, total - position);
        block.setSize(channels, n, false, false, true);
        block.clear();
        for (int c = 0; c < channels; ++c)
            if (position < inputLength)
                block.copyFrom(c, 0, input.audio, c, position, std::min(n, inputLength - position));
        processor.processBlock(block, midi);

        for (int c = 0; c < channels; ++c)
            out.copyFrom(c, position, block, c, 0, n);
        position += n;
        // Output samples that line up with the input so far; with a latency of 256, the first
        // 512-sample block gives 256.
        produced = std::max(0, position - latency);
        if (blockPeak(block, n) >= tailThreshold)
            lastLoud = produced;
        // Without a fixed tail, rendering stops once the aligned output covers the input and more
        // than 0.1 s (4800 samples at 48 kHz) has passed since the last block at or above the
        // threshold.
        if (!fixedTail && produced >= inputLength && produced - lastLoud > static_cast<int>(0.1 * input.sampleRate))
            break;
        showProgress(static_cast<double>(position) / total);
    }
    showProgress(1.0);

    // A fixed tail keeps the full input plus tail. Otherwise the output is never shorter than the
    // input, and is cut at the last loud block's end when that comes later.
    const auto length = fixedTail ? inputLength + maxTail : std::max(inputLength, std::min(lastLoud, produced));
    juce::AudioBuffer<float> aligned(channels, std::max(1, length));
    aligned.clear();
    for (int c = 0; c < channels; ++c)
        aligned.copyFrom(c, 0, out, c, latency, std::min(length, position - latency));
    return aligned;
}

void RenderJob::write(const juce::AudioBuffer<float>& audio, const Input& input) const
{
    const auto target = options.output;
    if (!target.getParentDirectory().isDirectory())
        throw RenderError("cannot write " + target.getFullPathName() + ": no such folder");
    // A hidden ".name.part" sibling is written first and moved onto the target only after it is
    // complete.
    const auto temporary = target.getSiblingFile("." + target.getFileName() + ".part");

    {
        std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream>(temporary);
        if (!static_cast<juce::FileOutputStream*>(stream.get())->openedOk())
            throw RenderError("cannot write " + target.getFullPathName());
        juce::WavAudioFormat wav;
        const auto bits = juce::jlimit(8, 32, input.bitsPerSample);
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
            stream.get(), input.sampleRate, static_cast<unsigned int>(audio.getNumChannels()), bits, {}, 0));
        if (writer == nullptr)
        {
            stream.reset();
            temporary.deleteFile();
            throw RenderError("cannot write a WAV file at " + juce::String(input.sampleRate) + " Hz, " + juce::String(bits) + " bits");
        }
        // The writer now deletes the stream, so the unique_ptr gives it up to avoid a second
        // delete.
        stream.release(); // the writer owns it now
        const auto ok = writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
        // Destroying the writer finishes and closes the file before it is moved or deleted.
        writer.reset();
        if (!ok)
        {
            temporary.deleteFile();
            throw RenderError("cannot write " + target.getFullPathName());
        }
    }
    if (!temporary.moveFileTo(target))
    {
        temporary.deleteFile();
        throw RenderError("cannot write " + target.getFullPathName());
    }
}

void RenderJob::showProgress(double fraction) const
{
    // Static, so it is shared by every call; the bar is redrawn only when progress moves by at
    // least 1 %, and 1.0 is always drawn.
    static double lastShown = -1.0;
    // Skipped when quiet or when stderr is not a terminal, so redirected output gets no
    // carriage-return frames.
    if (options.quiet || !isatty(fileno(stderr)))
        return;
    if (fraction < 1.0 && fraction - lastShown < 0.01)
        return;
    lastShown = fraction;
    constexpr int width = 40;
    // For example, 0.5 draws 20 '#' and 20 spaces, then " 50%"; the final 100 % line ends with a
    // newline.
    const auto filled = static_cast<int>(fraction * width);
    std::fprintf(stderr, "\r[%s%s] %3d%%%s", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), ' ').c_str(), static_cast<int>(fraction * 100.0),
                 fraction >= 1.0 ? "\n" : "");
}

void RenderJob::run()
{
    const auto input = loadInput();
    ZQ6AudioProcessor processor;
    loadState(processor);
    applySource(processor);
    applySettings(processor);
    if (options.learn)
    {
        prepare(processor, input);
        std::fputs(runLearn(processor, input.audio, input.sampleRate).toRawUTF8(), stdout);
        std::fflush(stdout);
        // Learn has run audio through the reverb, so it is reset before the render.
        processor.reset(); // the render starts from a silent reverb, as playback would
    }
    // Saved after Learn, so the state file holds the learned settings; learnOnly stops before
    // rendering.
    saveState(processor);
    if (options.learnOnly)
        return;
    const auto rendered = process(processor, input);
    write(rendered, input);
    if (!options.quiet)
        std::fprintf(stderr, "zq6-render: wrote %s (%.2f s)\n", options.output.getFullPathName().toRawUTF8(),
                     rendered.getNumSamples() / input.sampleRate);
}
} // namespace zq6::render
