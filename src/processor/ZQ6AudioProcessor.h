#pragma once

#include "../../plugin-common/ParameterUndo.h"
#include "../../plugin-common/StepHistory.h"
#include "../engine/ReverbEngine.h"
#include "../../plugin-common/web/LivenessToken.h"
#include "../learn/LearnControl.h"
#include "../learn/LearnCycle.h"
#include "LearnSettings.h"
#include "../state/SlotBank.h"
#include "ParameterPointers.h"
#include "PluginSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace zq6
{
class ZQ6AudioProcessor : public juce::AudioProcessor, private juce::Timer, private juce::ValueTree::Listener
{
public:
    ZQ6AudioProcessor();
    ~ZQ6AudioProcessor() override;

    const juce::String getName() const override { return "ZQ-6"; }
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void reset() override;
    double getTailLengthSeconds() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    // Loads a saved state as setStateInformation does. False when the block was refused, which changes
    // nothing, or when applying it ran out of memory part-way, which may leave some of it applied.
    bool restoreState(const void* data, int sizeInBytes) noexcept;

    // Everything the editor, the command line and the tests may read and do.
    PluginSession& session() noexcept { return pluginSession; }
    const PluginSession& session() const noexcept { return pluginSession; }

private:
    friend class PluginSession;
    friend struct ProcessorInternals;

    void timerCallback() override;
    void runEngine(juce::AudioBuffer<float>& buffer, bool bypassed);
    double readHostTempo() const;

    juce::String stateFingerprint() const;
    juce::String learnFingerprint() const;
    void storeLearnResult(int newMode, const LearnRecord& record);
    bool loadState(const void* data, int sizeInBytes);
    void restoreParameters(juce::ValueTree tree);
    void installSlotCallbacks();
    void applySlotExtra(const juce::ValueTree& extra, juce::UndoManager* undoManager);

    // The Source selection follows the baseline.
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

    // First in, last out: web requests see this instance alive for its whole life.
    quil::web::LivenessToken liveness;
    juce::CriticalSection processorLock;
    quil::StepHistory history;
    juce::AudioProcessorValueTreeState state;
    quil::ParameterUndo parameterUndo;
    SlotBank slots;
    ReverbEngine engine;
    LearnControl learnControl;
    LearnCycle learnCycle { learnControl, engine.getLearnCapture() };
    std::atomic<int> mode { PluginSession::insert };
    // Written into saved states; a loaded state sets it to the version it was saved with.
    std::atomic<int> stateVersion { 1 };
    std::atomic<double> hostTempo { 0.0 };
    LearnSettings learnSettings;
    ParameterPointers parameters;
    juce::AudioParameterBool* bypassParameter = nullptr;
    // Some hosts and scanners process before preparing; until then the input passes untouched.
    std::atomic<bool> enginePrepared { false };
    PluginSession pluginSession { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZQ6AudioProcessor)
};
} // namespace zq6
