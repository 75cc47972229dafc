// A library of its own around the detached jobs, loaded and closed by the tests as a host loads and
// closes the plug-in, to show that a running job keeps the library it runs in mapped.
#include "web/DetachedJobs.h"

#include <juce_core/system/juce_TargetPlatform.h>

#if JUCE_WINDOWS
 #define ZQ6_PROBE_EXPORT extern "C" __declspec(dllexport)
#else
 #define ZQ6_PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

ZQ6_PROBE_EXPORT bool zq6StartDetachedJob(void (*job)(void*), void* context)
{
    return quil::web::launchDetached([job, context] { job(context); });
}
