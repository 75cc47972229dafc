#include "WineCheck.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace zq6::test
{
bool runningUnderWine()
{
#if JUCE_WINDOWS
    // Wine's ntdll exports its version; Windows' does not.
    const auto ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
} // namespace zq6::test
