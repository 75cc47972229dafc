/*
 * Feeds a whole audio buffer through the processor in 512-sample blocks while the session's Learn
 * is listening, ticking Learn about every 33 ms of audio. It then returns a text report of the
 * features Learn measured and the current value of each learn target parameter. Learn must start
 * first, or a RenderError with exit code 3 is thrown. If the audio runs out before Learn reaches
 * the learned status, Learn is cancelled and the error reports how much of the needed signal was
 * heard.
 */
#include "LearnRun.h"

#include "RenderOptions.h"
#include "learn/LearnTargets.h"
#include "processor/ZQ6AudioProcessor.h"

#include <cmath>

namespace zq6::render
{
namespace
{
constexpr int blockSize = 512;

juce::String number(float value, int decimals)
{
    return juce::String(value, decimals);
}

// One line per feature; the tempo line shows "none" when fTempoBpm is zero or negative.
juce::String featureReport(const LearnFeatures& f)
{
    juce::String text;
    text << "features:\n"
         << "  valid signal      " << number(f.fValidSeconds, 2) << " s of " << number(f.fSpanSeconds, 2) << " s\n"
         << "  onsets            " << f.fOnsetCount << " (" << number(f.fOnsetsPerSec, 2) << " per s)\n"
         << "  gaps              " << f.fGapCount << " (median " << number(f.fGapMedianSec, 3) << " s, 75 % "
         << number(f.fGapP75Sec, 3) << " s)\n"
         << "  low / high        " << number(f.fLowDb, 1) << " / " << number(f.fHighDb, 1) << " dB\n"
         << "  sibilance         " << number(f.fSibilanceDb, 1) << " dB\n"
         << "  breath share      " << number(f.fBreathShare, 3) << "\n"
         << "  attack sharpness  " << number(f.fAttackSharp, 3) << "\n"
         << "  level             " << number(f.fLevelDb, 1) << " dB\n"
         << "  tempo             " << (f.fTempoBpm > 0.0f ? number(f.fTempoBpm, 1) + " bpm" : juce::String("none")) << "\n";
    return text;
}

juce::String settingsReport(PluginSession& session)
{
    juce::String text("settings:\n");
    for (const auto& target : learnTargets)
    {
        auto* parameter = session.getValueTreeState().getParameter(target.parameterId());
        // Ids are padded to 16 columns so the values line up, and the label is appended after a
        // space only when it is not empty.
        text << "  " << juce::String(target.parameterId()).paddedRight(' ', 16) << parameter->getCurrentValueAsText()
             << (parameter->getLabel().isNotEmpty() ? " " + parameter->getLabel() : juce::String()) << "\n";
    }
    return text;
}
} // namespace

juce::String runLearn(ZQ6AudioProcessor& processor, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    auto& session = processor.session();
    if (!session.startLearn())
        throw RenderError("Learn cannot start at " + juce::String(sampleRate) + " Hz", 3);

    // Samples between ticks: at 48000 Hz this is ceil(1584.0) = 1584. The counter resets to zero
    // rather than carrying the remainder, so with 512-sample blocks a tick comes after every
    // fourth block (2048 samples).
    const auto tickInterval = static_cast<int>(std::ceil(0.033 * sampleRate));
    juce::AudioBuffer<float> block(audio.getNumChannels(), blockSize);
    juce::MidiBuffer midi;
    int sinceTick = 0;
    auto& control = session.getLearnControl();
    // The loop also ends as soon as Learn stops listening, so audio after that point is never
    // processed.
    for (int start = 0; start < audio.getNumSamples() && control.isListening(); start += blockSize)
    {
        const auto n = std::min(blockSize, audio.getNumSamples() - start);
        // The last block may be shorter than 512, and the buffer is resized in place without
        // reallocating.
        block.setSize(audio.getNumChannels(), n, false, false, true);
        for (int c = 0; c < audio.getNumChannels(); ++c)
            block.copyFrom(c, 0, audio, c, start, n);
        processor.processBlock(block, midi);
        if ((sinceTick += n) >= tickInterval)
        {
            sinceTick = 0;
            session.tickLearn();
        }
    }
    // One more tick after the loop, so Learn sees the samples processed since the last tick.
    session.tickLearn();

    if (static_cast<LearnStatus>(control.status.load()) != LearnStatus::learned)
    {
        // Progress is read before the cancel below and reported as a percentage, e.g. 0.42 becomes
        // "42 %".
        const auto heard = control.progress.load();
        session.cancelLearn();
        session.tickLearn();
        throw RenderError("the input is too short or too quiet to finish Learn (heard "
                              + juce::String(juce::roundToInt(heard * 100.0f)) + " % of the signal it needs)",
                          3);
    }
    // Only reached when Learn finished, so the record and settings hold the learned result.
    return featureReport(session.getLearnRecord().features) + settingsReport(session);
}
} // namespace zq6::render
