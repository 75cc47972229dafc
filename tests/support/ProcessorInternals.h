#pragma once

#include "processor/ZQ6AudioProcessor.h"

namespace zq6
{
// The one door past the session, for tests and benchmarks that set up what no user can: a busy
// Learn, a clock, a step list to compare, the lock held as a host's state load holds it.
struct ProcessorInternals
{
    static juce::CriticalSection& lock(ZQ6AudioProcessor& p) noexcept { return p.processorLock; }
    static LearnControl& learnControl(ZQ6AudioProcessor& p) noexcept { return p.learnControl; }
    static LearnCycle& learnCycle(ZQ6AudioProcessor& p) noexcept { return p.learnCycle; }
    static const LearnCapture& learnCapture(ZQ6AudioProcessor& p) noexcept { return p.engine.getLearnCapture(); }
    static quil::StepHistory& history(ZQ6AudioProcessor& p) noexcept { return p.history; }
    static const quil::StepHistory& history(const ZQ6AudioProcessor& p) noexcept { return p.history; }
    static quil::ParameterUndo& parameterUndo(ZQ6AudioProcessor& p) noexcept { return p.parameterUndo; }
    static SlotBank& slots(ZQ6AudioProcessor& p) noexcept { return p.slots; }
    static LearnSnapshot currentLearnSnapshot(ZQ6AudioProcessor& p) { return p.pluginSession.currentLearnSnapshot(); }
    static void applyLearnSnapshot(ZQ6AudioProcessor& p, const LearnSnapshot& snapshot)
    {
        p.pluginSession.applyLearnSnapshot(snapshot);
    }
};
} // namespace zq6
