#pragma once

namespace zq6::test
{
// Windows only: points a loaded module's imported `function` (from whichever DLL it comes) at
// `replacement`, so that every call the module's own code makes goes there. Returns the function the
// module called before, or nullptr when the module does not import it.
void* replaceImport(void* module, const char* function, void* replacement);
} // namespace zq6::test
