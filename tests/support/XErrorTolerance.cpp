#include "XErrorTolerance.h"

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <dlfcn.h>
#endif

namespace zq6::test
{
#if ! JUCE_WINDOWS
namespace
{
int ignoreError(void*, void*)
{
    return 0;
}
} // namespace
#endif

void tolerateXErrors()
{
#if ! JUCE_WINDOWS
    // The framework loads the same shared library at run time, so the handler set here is the one
    // its display connection uses.
    auto* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    if (library == nullptr)
        return;
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);
    if (auto* setHandler = reinterpret_cast<SetHandler>(dlsym(library, "XSetErrorHandler")))
        setHandler(ignoreError);
#endif
}
} // namespace zq6::test
