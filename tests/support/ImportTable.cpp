/*
 * Rewrites entries of a loaded PE module's import address table in place. replaceImport walks the
 * import directory one DLL descriptor at a time and reads each descriptor's name thunks alongside
 * its address slots, so the n-th name belongs to the n-th slot. Each slot whose name matches is
 * swapped by swapSlot.
 */
#include "ImportTable.h"

#include <juce_core/juce_core.h>

#include <cstring>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace zq6::test
{
#if JUCE_WINDOWS
namespace
{
// The slot is made writable only for the swap, then gets its old protection back. If the
// protection cannot be changed, the slot stays as it was and nullptr comes back.
void* swapSlot(ULONG_PTR& slot, void* replacement)
{
    DWORD protection = 0;
    if (VirtualProtect(&slot, sizeof(slot), PAGE_READWRITE, &protection) == 0)
        return nullptr;
    auto* previous = reinterpret_cast<void*>(slot);
    slot = reinterpret_cast<ULONG_PTR>(replacement);
    VirtualProtect(&slot, sizeof(slot), protection, &protection);
    return previous;
}
} // namespace

void* replaceImport(void* module, const char* function, void* replacement)
{
    auto* base = static_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module with no import directory imports nothing, so there is nothing to replace.
    if (imports.VirtualAddress == 0)
        return nullptr;
    void* previous = nullptr;
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name != 0; ++dll)
    {
        // Names come from OriginalFirstThunk; when that is zero, from FirstThunk.
        const auto namesAt = dll->OriginalFirstThunk != 0 ? dll->OriginalFirstThunk : dll->FirstThunk;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots)
        {
            // Imports by ordinal carry no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            // A name imported from several DLLs has each slot swapped; the result is the last
            // slot's previous target.
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                previous = swapSlot(slots->u1.Function, replacement);
        }
    }
    return previous;
}
#endif
} // namespace zq6::test
