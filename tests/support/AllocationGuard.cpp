#include "AllocationGuard.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#if JUCE_WINDOWS
 #include "ImportTable.h"
 #include <malloc.h>
 #include <windows.h>
#else
 #include <dlfcn.h>
 #include <execinfo.h>
#endif

// ThreadSanitizer brings its own allocator and operators; there the guard counts nothing and the
// normal build does the counting.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZQ6_ALLOCATOR_OWNED_BY_SANITIZER 1
#endif
#endif

namespace
{
struct GuardState
{
    int depth = 0;
    std::int64_t allocations = 0;
    std::size_t largest = 0;
    std::int64_t failingFrom = -1;
    bool inspecting = false;
};

std::atomic<const void*> moduleFilter { nullptr };

#if JUCE_WINDOWS
// MinGW makes a thread_local on first use with malloc, which the guard watches here; a system TLS
// slot and the process heap never come back into it.
std::atomic<DWORD> stateSlot { TLS_OUT_OF_INDEXES };

GuardState& threadState()
{
    auto slot = stateSlot.load();
    if (slot == TLS_OUT_OF_INDEXES)
    {
        const auto fresh = TlsAlloc();
        if (stateSlot.compare_exchange_strong(slot, fresh))
            slot = fresh;
        else
            TlsFree(fresh);
    }
    if (auto* state = static_cast<GuardState*>(TlsGetValue(slot)))
        return *state;
    auto* state = new (HeapAlloc(GetProcessHeap(), 0, sizeof(GuardState))) GuardState();
    TlsSetValue(slot, state);
    return *state;
}

// Under Windows a plug-in module carries its own C++ runtime, so its operator new never reaches this
// program's: with a filter set, only the module's own calls to the C library's allocator count.
bool calledFromFilteredModule()
{
    return moduleFilter.load() == nullptr;
}
#else
GuardState& threadState()
{
    thread_local GuardState state;
    return state;
}

bool calledFromFilteredModule()
{
    const auto* module = moduleFilter.load();
    if (module == nullptr)
        return true;
    auto& state = threadState();
    if (state.inspecting)
        return false;
    state.inspecting = true;
    void* frames[48];
    const auto count = backtrace(frames, 48);
    bool found = false;
    for (int i = 2; i < count && !found; ++i)
    {
        Dl_info info;
        found = dladdr(frames[i], &info) != 0 && info.dli_fbase == module;
    }
    state.inspecting = false;
    return found;
}
#endif

void noteSize(GuardState& state, std::size_t size)
{
    if (state.depth > 0)
        state.largest = std::max(state.largest, size);
}

#ifndef ZQ6_ALLOCATOR_OWNED_BY_SANITIZER
// A place for a debugger breakpoint ("break countGuardedAllocation") to find who allocates.
[[gnu::noinline]] void countGuardedAllocation(GuardState& state, std::size_t size)
{
    state.largest = std::max(state.largest, size);
    if (state.failingFrom >= 0 && state.allocations >= state.failingFrom)
        throw std::bad_alloc();
    ++state.allocations;
    asm volatile("");
}

void countIfGuarded(std::size_t size)
{
    auto& state = threadState();
    if (state.depth > 0 && calledFromFilteredModule())
        countGuardedAllocation(state, size);
}

void* allocate(std::size_t size)
{
    countIfGuarded(size);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

#if JUCE_WINDOWS
void* alignedBlock(std::size_t size, std::size_t alignment)
{
    return _aligned_malloc(size, alignment);
}

void freeAlignedBlock(void* p)
{
    _aligned_free(p);
}
#else
void* alignedBlock(std::size_t size, std::size_t alignment)
{
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void freeAlignedBlock(void* p)
{
    std::free(p);
}
#endif

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    countIfGuarded(size);
    if (void* p = alignedBlock(size, static_cast<std::size_t>(alignment)))
        return p;
    throw std::bad_alloc();
}
#endif
} // namespace

#ifndef ZQ6_ALLOCATOR_OWNED_BY_SANITIZER
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { freeAlignedBlock(p); }
void operator delete[](void* p, std::align_val_t) noexcept { freeAlignedBlock(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { freeAlignedBlock(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { freeAlignedBlock(p); }
#endif

#ifdef ZQ6_WRAPPED_MALLOC
// The framework's memory blocks come from malloc, not from operator new: the test program is linked
// with these in malloc's place, so that a guard sees their sizes too (they are not counted as
// allocations, and never made to fail).
extern "C"
{
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* p, std::size_t size);

void* __wrap_malloc(std::size_t size)
{
    noteSize(threadState(), size);
    return __real_malloc(size);
}

void* __wrap_calloc(std::size_t count, std::size_t size)
{
    noteSize(threadState(), count * size);
    return __real_calloc(count, size);
}

void* __wrap_realloc(void* p, std::size_t size)
{
    noteSize(threadState(), size);
    return __real_realloc(p, size);
}
}
#endif

#if JUCE_WINDOWS
// The same watch on Windows, where the linker cannot wrap the C library: the program's and a watched
// module's imports of the allocator are pointed here. The program's calls only show their sizes; a
// watched module's calls are its allocations.
namespace
{
using Malloc = void* (*)(std::size_t);
using Calloc = void* (*)(std::size_t, std::size_t);
using Realloc = void* (*)(void*, std::size_t);
using AlignedMalloc = void* (*)(std::size_t, std::size_t);
Malloc realMalloc = std::malloc;
Calloc realCalloc = std::calloc;
Realloc realRealloc = std::realloc;
AlignedMalloc realAlignedMalloc = _aligned_malloc;

void* sizedMalloc(std::size_t size)
{
    noteSize(threadState(), size);
    return realMalloc(size);
}

void* sizedCalloc(std::size_t count, std::size_t size)
{
    noteSize(threadState(), count * size);
    return realCalloc(count, size);
}

void* sizedRealloc(void* p, std::size_t size)
{
    noteSize(threadState(), size);
    return realRealloc(p, size);
}

// Allocations of a watched module: counted, and made to fail as failFrom says.
bool admitModuleAllocation(std::size_t size)
{
    auto& state = threadState();
    if (state.depth == 0)
        return true;
    try
    {
        countGuardedAllocation(state, size);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void* moduleMalloc(std::size_t size)
{
    return admitModuleAllocation(size) ? realMalloc(size) : nullptr;
}

void* moduleCalloc(std::size_t count, std::size_t size)
{
    return admitModuleAllocation(count * size) ? realCalloc(count, size) : nullptr;
}

void* moduleRealloc(void* p, std::size_t size)
{
    return admitModuleAllocation(size) ? realRealloc(p, size) : nullptr;
}

void* moduleAlignedMalloc(std::size_t size, std::size_t alignment)
{
    return admitModuleAllocation(size) ? realAlignedMalloc(size, alignment) : nullptr;
}

// Keeps the function that the import pointed at before, unless that was the replacement already
// (a module watched again).
template <typename Function>
void redirect(HMODULE module, const char* name, Function replacement, Function& real)
{
    auto* previous = zq6::test::replaceImport(module, name, reinterpret_cast<void*>(replacement));
    if (previous != nullptr && previous != reinterpret_cast<void*>(replacement))
        real = reinterpret_cast<Function>(previous);
}

const bool programWatched = [] {
    auto* program = GetModuleHandleW(nullptr);
    redirect(program, "malloc", sizedMalloc, realMalloc);
    redirect(program, "calloc", sizedCalloc, realCalloc);
    redirect(program, "realloc", sizedRealloc, realRealloc);
    return true;
}();

void watchModule(HMODULE module)
{
    redirect(module, "malloc", moduleMalloc, realMalloc);
    redirect(module, "calloc", moduleCalloc, realCalloc);
    redirect(module, "realloc", moduleRealloc, realRealloc);
    redirect(module, "_aligned_malloc", moduleAlignedMalloc, realAlignedMalloc);
}
} // namespace
#endif

namespace zq6::test
{
void AllocationGuard::countOnlyFromModuleOf(const void* address)
{
#if JUCE_WINDOWS
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(address), &module)
        == 0)
        return;
    watchModule(module);
    moduleFilter.store(module);
#else
    Dl_info info;
    if (dladdr(address, &info) == 0)
        return;
    void* warmUp[4];
    backtrace(warmUp, 4); // loads the unwinder now, not inside a guarded allocation
    moduleFilter.store(info.dli_fbase);
#endif
}

AllocationGuard::AllocationGuard()
    : startCount(threadState().allocations), largestBefore(threadState().largest)
{
    auto& state = threadState();
    ++state.depth;
    state.largest = 0;
}

AllocationGuard::~AllocationGuard()
{
    auto& state = threadState();
    --state.depth;
    state.failingFrom = -1;
    state.largest = std::max(state.largest, largestBefore);
}

bool AllocationGuard::countsAllocations()
{
#ifdef ZQ6_ALLOCATOR_OWNED_BY_SANITIZER
    return false;
#else
    return true;
#endif
}

std::size_t AllocationGuard::largestAllocation() const
{
    return threadState().largest;
}

void AllocationGuard::failFrom(std::int64_t index)
{
    threadState().failingFrom = startCount + index;
}

std::int64_t AllocationGuard::allocations() const
{
    return threadState().allocations - startCount;
}
} // namespace zq6::test
