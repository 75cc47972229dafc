// zq6-editor-cpu: what an open editor costs in CPU time, idle or with audio playing.
//   zq6-editor-cpu [--seconds <s>] [--width <editor width>] [--audio] [--empty]
// Opens the editor in a window on the desktop (run under xvfb-run -a on a headless machine), runs
// the message loop for the given time (20 s unless told) and prints the CPU seconds of the message
// thread, of the audio thread (with --audio) and of the whole process. With --audio a thread plays
// a test signal through the processor in real time: a tone with a burst of noise twice a second,
// so that meters, bands and the tail pulse keep moving. --empty shows an empty window of the
// editor's size instead, for what the framework's own timers and window cost.

#include "processor/ZQ6AudioProcessor.h"
#include "support/XErrorTolerance.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <thread>

namespace juce
{
// One step of the message loop; the shipped code is built without modal loops.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double burstsPerSecond = 2.0;
constexpr float toneLevel = 0.1f, burstLevel = 0.5f;

struct Options
{
    double seconds = 20.0;
    int width = 1120;
    bool audio = false;
    bool empty = false;
};

bool parse(int argc, char* argv[], Options& options)
{
    const juce::StringArray args(argv + 1, argc - 1);
    for (int i = 0; i < args.size(); ++i)
    {
        const auto hasValue = i + 1 < args.size();
        if (args[i] == "--seconds" && hasValue)
            options.seconds = args[++i].getDoubleValue();
        else if (args[i] == "--width" && hasValue)
            options.width = args[++i].getIntValue();
        else if (args[i] == "--audio")
            options.audio = true;
        else if (args[i] == "--empty")
            options.empty = true;
        else
            return false;
    }
    return options.seconds > 0.0 && options.width > 0;
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1.0e-9 * static_cast<double>(now.tv_nsec);
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1.0e-6 * static_cast<double>(t.tv_usec); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Fills the block with the test signal from sample `start` on.
void fillSignal(juce::AudioBuffer<float>& buffer, std::int64_t start, juce::Random& random)
{
    const auto burstLength = static_cast<std::int64_t>(sampleRate / burstsPerSecond);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto n = start + i;
        const auto sinceBurst = static_cast<double>(n % burstLength) / sampleRate;
        const auto tone = toneLevel * std::sin(2.0 * juce::MathConstants<double>::pi * 220.0 * static_cast<double>(n) / sampleRate);
        const auto burst = burstLevel * std::exp(-sinceBurst * 20.0) * (random.nextFloat() * 2.0f - 1.0f);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample(channel, i, static_cast<float>(tone + burst));
    }
}

// Plays the test signal through the processor at the pace of a sound card until stopped.
class AudioPlayer
{
public:
    explicit AudioPlayer(zq6::ZQ6AudioProcessor& processorToPlay) : processor(processorToPlay)
    {
        thread = std::thread([this] { run(); });
    }

    // Stops the thread and returns its CPU seconds.
    double stop()
    {
        running = false;
        thread.join();
        return cpuSeconds;
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random(1);
        const auto period = std::chrono::duration<double>(blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        std::int64_t position = 0;
        const auto startCpu = threadCpuSeconds();
        while (running)
        {
            fillSignal(buffer, position, random);
            processor.processBlock(buffer, midi);
            position += blockSize;
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
        cpuSeconds = threadCpuSeconds() - startCpu;
    }

    zq6::ZQ6AudioProcessor& processor;
    std::atomic<bool> running { true };
    double cpuSeconds = 0.0;
    std::thread thread;
};

// Waits for each message as an application's loop does; the editor's own timers wake it often
// enough to notice the end.
void runMessageLoop(double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
}

void measure(const Options& options)
{
    zq6::ZQ6AudioProcessor processor;
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    editor->setSize(options.width, editor->getHeight() * options.width / juce::jmax(1, editor->getWidth()));

    juce::Component window;
    window.setSize(editor->getWidth(), editor->getHeight());
    if (options.empty)
        editor.reset();
    else
        window.addAndMakeVisible(*editor);
    window.addToDesktop(0);
    window.setVisible(true);
    // The first paints (the background's scaled copy among them) are not what an open editor costs.
    runMessageLoop(1.0);

    std::unique_ptr<AudioPlayer> player;
    if (options.audio)
        player = std::make_unique<AudioPlayer>(processor);
    const auto messageStart = threadCpuSeconds();
    const auto processStart = processCpuSeconds();
    runMessageLoop(options.seconds);
    const auto message = threadCpuSeconds() - messageStart;
    const auto audio = player != nullptr ? player->stop() : 0.0;
    const auto process = processCpuSeconds() - processStart;

    const auto share = [&](double cpu) { return juce::String(100.0 * cpu / options.seconds, 2) + " % of a core"; };
    std::cout << (options.empty ? "empty window " : "editor ") << window.getWidth() << " x " << window.getHeight()
              << ", " << options.seconds << " s" << (options.audio ? " with audio" : " idle") << "\n"
              << "  message thread: " << juce::String(message, 3) << " s CPU (" << share(message) << ")\n";
    if (options.audio)
        std::cout << "  audio thread:   " << juce::String(audio, 3) << " s CPU (" << share(audio) << ")\n";
    std::cout << "  whole process:  " << juce::String(process, 3) << " s CPU (" << share(process) << ")\n";
    window.removeAllChildren();
    editor.reset();
    processor.releaseResources();
}
} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!parse(argc, argv, options))
    {
        std::cerr << "usage: zq6-editor-cpu [--seconds <s>] [--width <editor width>] [--audio] [--empty]\n";
        return 2;
    }
    // The editor remembers its width on closing: in a throw-away home, not the user's.
    const auto home = juce::File::createTempFile("zq6-editor-cpu-home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    zq6::test::tolerateXErrors();
    {
        const juce::ScopedJuceInitialiser_GUI gui;
        measure(options);
    }
    home.deleteRecursively();
    return 0;
}
