#pragma once

#include <juce_core/juce_core.h>

namespace zq6::test
{
// Sets or removes a variable of this process's environment, as the C library, the framework and
// child processes read it on every platform.
void setEnvironment(const char* name, const juce::String& value);
void unsetEnvironment(const char* name);
} // namespace zq6::test
