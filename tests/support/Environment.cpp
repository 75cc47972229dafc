#include "Environment.h"

#include <cstdlib>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace zq6::test
{
void setEnvironment(const char* name, const juce::String& value)
{
#if JUCE_WINDOWS
    // The C library keeps its own copy beside the one the system and the framework read.
    _putenv_s(name, value.toRawUTF8());
    SetEnvironmentVariableW(juce::String(name).toWideCharPointer(), value.toWideCharPointer());
#else
    setenv(name, value.toRawUTF8(), 1);
#endif
}

void unsetEnvironment(const char* name)
{
#if JUCE_WINDOWS
    _putenv_s(name, "");
    SetEnvironmentVariableW(juce::String(name).toWideCharPointer(), nullptr);
#else
    unsetenv(name);
#endif
}
} // namespace zq6::test
