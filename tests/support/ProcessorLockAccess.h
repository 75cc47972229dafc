#pragma once

#include "processor/ZQ6AudioProcessor.h"

namespace zq6
{
// The one door to the processor's lock, for the tests and benchmarks that hold it as a host's state
// load does, or that time how long others wait for it.
struct ProcessorLockAccess
{
    static juce::CriticalSection& of(ZQ6AudioProcessor& processor) noexcept { return processor.processorLock; }
};
} // namespace zq6
