/*
 * Soaks the processor on three threads and fills a SoakReport. run() starts an audio thread that
 * processes a fixed number of blocks and a state thread that saves, and sometimes loads, state.
 * The calling thread then pumps messages and performs random session actions until the audio
 * thread sets audioDone. Each thread draws from its own Random seeded from settings.seed, so one
 * seed repeats each thread's choices but not how the threads interleave. Each report field is
 * written by one thread only, and run() reads the other threads' totals after joining them.
 */
#include "SoakRun.h"

#include "AllocationGuard.h"
#include "MessagePump.h"
#include "ParameterGestures.h"
#include "ProcessMeters.h"
#include "ProcessorInternals.h"
#include "learn/SourcePresets.h"

#include <cmath>
#include <thread>

namespace zq6::test
{
namespace
{
constexpr int channels = 2;
constexpr double maxWindowSeconds = 600.0;

double megabytes(std::int64_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}
} // namespace

juce::String SoakReport::summary() const
{
    juce::String text;
    // The real-time factor divides by at least 1e-9 s, so a zero wall time cannot divide by zero;
    // a silent peak prints as -200 dB.
    text << "soak: " << audioSeconds << " s of audio in " << juce::String(wallSeconds, 1) << " s ("
         << juce::String(audioSeconds / juce::jmax(wallSeconds, 1.0e-9), 1) << " x real time), " << blocks
         << " blocks, " << automatedValues << " automated values\n"
         << "  output: " << nonFiniteSamples << " non-finite samples, peak "
         << juce::String(juce::Decibels::gainToDecibels(peak, -200.0f), 1) << " dBFS; audio-thread allocations "
         << audioThreadAllocations << "\n"
         << "  resident memory: " << juce::String(megabytes(residentAtStart), 1) << " MB at the start, "
         << juce::String(megabytes(residentAfterFirstWindow), 1) << " MB after the first " << windowSeconds
         << " s, " << juce::String(megabytes(residentAtEnd), 1) << " MB at the end\n"
         << "  audio-thread CPU per block: " << juce::String(firstWindowMicrosPerBlock, 2) << " us over the first "
         << windowSeconds << " s, " << juce::String(lastWindowMicrosPerBlock, 2) << " us over the last\n"
         << "  " << saves << " saves (worst " << juce::String(worstSaveMs, 2) << " ms, of which "
         << juce::String(worstLockWaitMs, 2) << " ms waiting for the lock at most), " << loads
         << " loads from another thread\n"
         << "  " << messageActions << " message-thread actions (the longest ran " << juce::String(worstActionMs, 2)
         << " ms), " << learnsFinished << " Learns finished";
    return text;
}

SoakRun::SoakRun(SoakSettings soakSettings) : settings(soakSettings)
{
    processor.setPlayConfigDetails(channels, channels, settings.sampleRate, settings.blockSize);
    processor.prepareToPlay(settings.sampleRate, settings.blockSize);
    parameters = processor.getParameters();
    const auto blocksPerSecond = settings.sampleRate / settings.blockSize;
    // 120 s at 48000 Hz in 256-sample blocks is 187.5 blocks a second: totalBlocks is 22500, and
    // the window is min(600, 20) = 20 s, or 3750 blocks.
    totalBlocks = static_cast<std::int64_t>(std::ceil(settings.audioSeconds * blocksPerSecond));
    report.windowSeconds = std::min(maxWindowSeconds, settings.audioSeconds / 6.0);
    // At least one block, so the averages in run() never divide by zero.
    windowBlocks = std::max<std::int64_t>(1, static_cast<std::int64_t>(report.windowSeconds * blocksPerSecond));
}

SoakReport SoakRun::run()
{
    report.residentAtStart = residentBytes();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::thread audio([this] { runAudio(); });
    std::thread state([this] { runSavesAndLoads(); });

    juce::Random random(settings.seed * 3 + 1);
    // A Learn counts as finished when the status changes into learned, so a status that stays
    // learned across many polls counts once.
    auto learnedBefore = processor.session().getLearnControl().status.load();
    while (!audioDone.load())
    {
        pumpMessages(10);
        const auto before = juce::Time::getMillisecondCounterHiRes();
        doMessageAction(random);
        report.worstActionMs = std::max(report.worstActionMs, juce::Time::getMillisecondCounterHiRes() - before);
        // Read the first time this loop sees the audio thread past the first window, which can be
        // some blocks after the window ends.
        if (report.residentAfterFirstWindow == 0 && blocksDone.load() >= windowBlocks)
            report.residentAfterFirstWindow = residentBytes();
        const auto status = processor.session().getLearnControl().status.load();
        if (status != learnedBefore && status == static_cast<int>(LearnStatus::learned))
            ++report.learnsFinished;
        learnedBefore = status;
    }
    // Both threads must be joined before their report totals are read below.
    audio.join();
    state.join();
    report.wallSeconds = (juce::Time::getMillisecondCounterHiRes() - start) * 0.001;
    report.residentAtEnd = residentBytes();
    // Taken from blocks actually processed: 22500 blocks of 256 samples at 48000 Hz is 120 s.
    report.audioSeconds = static_cast<double>(report.blocks) * settings.blockSize / settings.sampleRate;
    report.firstWindowMicrosPerBlock = firstWindowMicros / static_cast<double>(windowBlocks);
    report.lastWindowMicrosPerBlock = lastWindowMicros / static_cast<double>(windowBlocks);
    return report;
}

void SoakRun::runAudio()
{
    juce::Random random(settings.seed);
    juce::AudioBuffer<float> block(channels, settings.blockSize);
    // One guard for the whole loop, so its count also includes input generation and measurement on
    // this thread.
    const AllocationGuard guard;
    for (std::int64_t b = 0; b < totalBlocks; ++b)
    {
        // Thread CPU time, so time the thread spends waiting to be scheduled is not counted.
        const auto before = threadCpuMicros();
        processBlock(block, random);
        measureBlock(threadCpuMicros() - before);
        blocksDone.store(b + 1);
    }
    report.audioThreadAllocations = guard.allocations();
    audioDone.store(true);
}

// A host's block: values automated at its start and, as sample-accurate hosts do, at up to three
// points inside it, where the block is split.
void SoakRun::processBlock(juce::AudioBuffer<float>& block, juce::Random& random)
{
    fillInput(block, random);
    juce::MidiBuffer midi;
    auto start = 0;
    automate(random, random.nextInt(3));
    // One block in four is split, into 2 to 4 pieces; the rest are processed whole.
    const auto splits = random.nextInt(4) == 0 ? 1 + random.nextInt(3) : 0;
    for (int part = 0; part <= splits; ++part)
    {
        const auto remaining = settings.blockSize - start;
        // Each earlier piece gets 1 to remaining - (splits - part) samples, leaving at least one
        // for each later piece. A 256-sample block with two splits has a first piece of at most
        // 254; the last piece takes what is left.
        const auto length = part == splits ? remaining : 1 + random.nextInt(std::max(1, remaining - (splits - part)));
        juce::AudioBuffer<float> piece(block.getArrayOfWritePointers(), channels, start, length);
        processor.processBlock(piece, midi);
        start += length;
        // Only blocks smaller than their piece count run out early: a 2-sample block split into 4
        // ends after two 1-sample pieces.
        if (start >= settings.blockSize)
            break;
        // Values set here take effect at the split point, as sample-accurate automation would.
        automate(random, 1 + random.nextInt(3));
    }
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < settings.blockSize; ++i)
        {
            const auto sample = block.getSample(c, i);
            if (!std::isfinite(sample))
                ++report.nonFiniteSamples;
            else
                report.peak = std::max(report.peak, std::abs(sample));
        }
    ++report.blocks;
}

void SoakRun::automate(juce::Random& random, int count)
{
    for (int i = 0; i < count; ++i)
        parameters[random.nextInt(parameters.size())]->setValueNotifyingHost(random.nextFloat());
    report.automatedValues += count;
}

// Plucked notes of random pitch every quarter to half second over quiet noise, with silent stretches
// in which the tail rings out.
void SoakRun::fillInput(juce::AudioBuffer<float>& block, juce::Random& random)
{
    const auto rate = settings.sampleRate;
    for (int i = 0; i < settings.blockSize; ++i)
    {
        // samplesToNextNote starts at 0, so the first sample starts a note.
        if (--samplesToNextNote <= 0)
        {
            // 0.25 to 0.5 s apart: 12000 to 24000 samples at 48 kHz.
            samplesToNextNote = static_cast<int>(rate * (0.25 + 0.25 * random.nextDouble()));
            const auto silent = random.nextInt(8) == 0;
            // One note in eight is silent, and a level of 0 also turns the hiss off.
            noteLevel = silent ? 0.0f : 0.5f * random.nextFloat();
            // Pitch is 80 Hz times 2 to a power from 0 to 6 (80 to 5120 Hz), converted to radians
            // per sample.
            noteIncrement = juce::MathConstants<double>::twoPi * 80.0 * std::pow(2.0, 6.0 * random.nextDouble()) / rate;
        }
        // At 48 kHz this decays about 62 dB each second (0.99985^48000 ≈ 0.00075).
        noteLevel *= 0.99985f;
        notePhase = std::fmod(notePhase + noteIncrement, juce::MathConstants<double>::twoPi);
        const auto tone = noteLevel * static_cast<float>(std::sin(notePhase));
        const auto hiss = noteLevel > 0.0f ? 0.02f * (random.nextFloat() - 0.5f) : 0.0f;
        block.setSample(0, i, tone + hiss);
        // The right channel carries the tone at 0.8 with the hiss inverted.
        block.setSample(1, i, 0.8f * tone - hiss);
    }
}

void SoakRun::measureBlock(double cpuMicros)
{
    // processBlock has already counted this block, so subtracting 1 gives its zero-based index.
    const auto index = report.blocks - 1;
    if (index < windowBlocks)
        firstWindowMicros += cpuMicros;
    if (index >= totalBlocks - windowBlocks)
        lastWindowMicros += cpuMicros;
}

// Saves as a host does on a thread of its own every few milliseconds, and loads one of the last
// saves now and then.
void SoakRun::runSavesAndLoads()
{
    juce::Random random(settings.seed * 7 + 5);
    std::vector<juce::MemoryBlock> saved;
    while (!audioDone.load())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random.nextInt(10)));
        juce::MemoryBlock block;
        const auto before = juce::Time::getMillisecondCounterHiRes();
        {
            // The timer starts before locking, so worstLockWaitMs is the wait alone, while
            // worstSaveMs below also includes the save.
            const juce::ScopedLock lock(ProcessorInternals::lock(processor));
            report.worstLockWaitMs = std::max(report.worstLockWaitMs, juce::Time::getMillisecondCounterHiRes() - before);
            processor.getStateInformation(block);
        }
        report.worstSaveMs = std::max(report.worstSaveMs, juce::Time::getMillisecondCounterHiRes() - before);
        ++report.saves;
        // Keeps up to 8 saves; once full, each new save replaces a random one.
        if (saved.size() < 8)
            saved.push_back(std::move(block));
        else
            saved[static_cast<size_t>(random.nextInt(8))] = std::move(block);
        // About one save in 30 is followed by a load of a kept save; the list is never empty here,
        // since a save was just stored.
        if (random.nextInt(30) == 0)
        {
            const auto& chosen = saved[static_cast<size_t>(random.nextInt(static_cast<int>(saved.size())))];
            processor.setStateInformation(chosen.getData(), static_cast<int>(chosen.getSize()));
            ++report.loads;
        }
    }
}

void SoakRun::doMessageAction(juce::Random& random)
{
    auto done = false;
    // Twelve outcomes: cases 7 and 8 both drag a parameter, so gestures come twice as often.
    // messageActions counts only actions that report success.
    switch (random.nextInt(12))
    {
        case 0: done = processor.session().undoOrRedo(true); break;
        case 1: done = processor.session().undoOrRedo(false); break;
        case 2: done = processor.session().switchSlot(random.nextInt(2)); break;
        case 3: processor.session().copySlot(); done = true; break;
        case 4: processor.session().setMode(random.nextInt(2)); done = true; break;
        case 5:
        {
            const auto group = random.nextInt(sourceGroupCount);
            done = processor.session().chooseSource(group, random.nextInt(sourceEntryCount(group)));
            break;
        }
        case 6: done = processor.session().chooseCharacter(random.nextInt(characterChoiceCount)); break;
        case 7:
        case 8:
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(parameters[random.nextInt(parameters.size())]);
            drag(*parameter, random.nextFloat());
            done = true;
            break;
        }
        // Short-circuiting means startLearn runs on only one in four of these draws, and
        // cancelLearn and chooseInit on one in twenty.
        case 9: done = random.nextInt(4) == 0 && processor.session().startLearn(); break;
        case 10: done = random.nextInt(20) == 0 && processor.session().cancelLearn(); break;
        default: done = random.nextInt(20) == 0 && processor.session().chooseInit(); break;
    }
    report.messageActions += done ? 1 : 0;
}
} // namespace zq6::test
