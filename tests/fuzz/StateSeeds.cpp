/*
 * Writes the seed corpus for the state fuzzer into the folder given as the only argument. It
 * writes one .state file per entry in seeds. Each entry gets a new processor and changes it
 * through parameters, session slot and source calls, or a learn snapshot, before the processor
 * saves its state. The program exits with 2 on wrong usage and 1 when the folder or a file cannot
 * be written.
 */
#include "learn/LearnDerivation.h"
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "support/ProcessorInternals.h"

#include <cstdio>
#include <functional>

// Writes the seed corpus of the state fuzzer: the states that processors in several settings save.
namespace zq6
{
namespace
{
// Converts the plain value to the parameter's 0-to-1 range and sets it with host notification. The
// id must name an existing parameter.
void set(ZQ6AudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.session().getValueTreeState().getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

void edit(ZQ6AudioProcessor& p)
{
    set(p, idOf(Param::decayUnit), 1.0f);
    set(p, idOf(Param::decayBeats), 8.0f);
    set(p, idOf(Param::predelayUnit), 1.0f);
    set(p, idOf(Param::mix), 0.42f);
    set(p, idOf(eqGainParam(1)), -4.5f);
    set(p, idOf(eqTypeParam(3)), 2.0f);
    set(p, idOf(Param::eqLp), 20000.0f);
}

// Edits slot 0, then edits slot 1 and switches back, so the saved state holds two filled slots
// with slot 0 active.
void fillBothSlots(ZQ6AudioProcessor& p)
{
    set(p, idOf(Param::size), 0.8f);
    p.session().switchSlot(1);
    set(p, idOf(Param::decay), 3.0f);
    p.session().chooseSource(2, 1);
    p.session().switchSlot(0);
}

// Builds a learned result from hand-set features through deriveLearnSettings and applies it in
// send mode. Bypass is then switched on, so the seed also covers that parameter.
void learnInSendMode(ZQ6AudioProcessor& p)
{
    LearnFeatures features;
    features.fValid = 1;
    features.fOnsetCount = 31;
    features.fGapCount = 24;
    features.fGapMedianSec = 0.45f;
    features.fGapP75Sec = 0.6f;
    features.fAttackSharp = 0.8f;
    features.fTempoBpm = 96.0f;
    p.session().chooseSource(3, 0);
    LearnSnapshot snapshot;
    snapshot.record = deriveLearnSettings(features, 3, 0, 0, 0.0).record;
    snapshot.record.hasResult = 1;
    snapshot.mode = PluginSession::send;
    snapshot.status = static_cast<int>(LearnStatus::learned);
    ProcessorInternals::applyLearnSnapshot(p, snapshot);
    set(p, idOf(Param::bypass), 1.0f);
}

struct Seed
{
    const char* name;
    std::function<void(ZQ6AudioProcessor&)> apply;
};

// Each name becomes a file name, for example "edited.state".
const Seed seeds[] = {
    { "fresh", [](ZQ6AudioProcessor&) {} },
    { "edited", edit },
    { "slots", fillBothSlots },
    { "slotBActive", [](ZQ6AudioProcessor& p) { fillBothSlots(p); p.session().switchSlot(1); } },
    { "sourcePlate", [](ZQ6AudioProcessor& p) { p.session().chooseSource(2, 1); p.session().chooseCharacter(4); } },
    { "learnedSend", learnInSendMode },
};
} // namespace
} // namespace zq6

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: zq6-state-seeds folder\n", stderr);
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!folder.createDirectory())
        return 1;
    for (const auto& seed : zq6::seeds)
    {
        // Each seed gets a new processor, so no settings carry over from earlier seeds.
        zq6::ZQ6AudioProcessor processor;
        seed.apply(processor);
        juce::MemoryBlock state;
        processor.getStateInformation(state);
        // replaceWithData overwrites any file left by an earlier run.
        if (!folder.getChildFile(juce::String(seed.name) + ".state").replaceWithData(state.getData(), state.getSize()))
            return 1;
    }
    return 0;
}
