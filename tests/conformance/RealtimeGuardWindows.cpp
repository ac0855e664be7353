// The guard on Windows. The plug-in module carries its own C++ runtime (libstdc++ is linked statically), so
// replacing operator new in the host, as the Linux guard does, cannot reach it. What the module cannot avoid
// is the system: every heap block comes from the C runtime's allocation functions or the process heap, and
// every lock that can wait goes through the system's critical sections, slim reader/writer locks or waits.
// The guard rewrites those entries of the plug-in module's import table to count the calls made while it is
// armed, and, as on Linux, counts one only when a frame of the call stack lies in a function of the quill
// namespace (read from the module's own symbol table).
//
// What it cannot see: a std::mutex taken without contention (winpthreads settles that with an atomic
// exchange and reaches the system only when it has to wait).

#include "RealtimeGuardState.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <string>
#include <vector>

namespace
{

using namespace realtime_guard::detail;

std::wstring watchedModule;

bool fromOurCode() noexcept
{
    void* frames[62];
    const auto n = RtlCaptureStackBackTrace(2, 62, frames, nullptr);
    for (USHORT i = 0; i < n; ++i)
        if (inOurCode(frames[i]))
            return true;
    return false;
}

void offence(std::size_t realtime_guard::Counts::*kind) noexcept
{
    if (!armed)
        return;
    armed = false;
    if (fromOurCode())
        ++(counted.*kind);
    armed = true;
}

// The system's functions, as the module imported them before the guard took their places.
struct Originals
{
    decltype(&std::malloc) malloc_ = nullptr;
    decltype(&std::calloc) calloc_ = nullptr;
    decltype(&std::realloc) realloc_ = nullptr;
    decltype(&std::free) free_ = nullptr;
    decltype(&_aligned_malloc) alignedMalloc = nullptr;
    decltype(&_aligned_free) alignedFree = nullptr;
    decltype(&HeapAlloc) heapAlloc = nullptr;
    decltype(&HeapReAlloc) heapReAlloc = nullptr;
    decltype(&HeapFree) heapFree = nullptr;
    decltype(&EnterCriticalSection) enterCriticalSection = nullptr;
    decltype(&AcquireSRWLockExclusive) acquireSrwExclusive = nullptr;
    decltype(&AcquireSRWLockShared) acquireSrwShared = nullptr;
    decltype(&WaitForSingleObject) waitForSingleObject = nullptr;
    decltype(&WaitForSingleObjectEx) waitForSingleObjectEx = nullptr;
} original;

using Kind = std::size_t realtime_guard::Counts::*;
constexpr Kind allocation = &realtime_guard::Counts::allocations;
constexpr Kind deallocation = &realtime_guard::Counts::deallocations;
constexpr Kind lock = &realtime_guard::Counts::locks;

void* hookMalloc(std::size_t size)
{
    offence(allocation);
    return original.malloc_(size);
}
void* hookCalloc(std::size_t count, std::size_t size)
{
    offence(allocation);
    return original.calloc_(count, size);
}
void* hookRealloc(void* p, std::size_t size)
{
    offence(allocation);
    return original.realloc_(p, size);
}
void hookFree(void* p)
{
    if (p != nullptr)
        offence(deallocation);
    original.free_(p);
}
void* hookAlignedMalloc(std::size_t size, std::size_t alignment)
{
    offence(allocation);
    return original.alignedMalloc(size, alignment);
}
void hookAlignedFree(void* p)
{
    if (p != nullptr)
        offence(deallocation);
    original.alignedFree(p);
}
LPVOID WINAPI hookHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size)
{
    offence(allocation);
    return original.heapAlloc(heap, flags, size);
}
LPVOID WINAPI hookHeapReAlloc(HANDLE heap, DWORD flags, LPVOID p, SIZE_T size)
{
    offence(allocation);
    return original.heapReAlloc(heap, flags, p, size);
}
BOOL WINAPI hookHeapFree(HANDLE heap, DWORD flags, LPVOID p)
{
    if (p != nullptr)
        offence(deallocation);
    return original.heapFree(heap, flags, p);
}
void WINAPI hookEnterCriticalSection(LPCRITICAL_SECTION section)
{
    offence(lock);
    original.enterCriticalSection(section);
}
void WINAPI hookAcquireSrwExclusive(PSRWLOCK srw)
{
    offence(lock);
    original.acquireSrwExclusive(srw);
}
void WINAPI hookAcquireSrwShared(PSRWLOCK srw)
{
    offence(lock);
    original.acquireSrwShared(srw);
}
DWORD WINAPI hookWaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    offence(lock);
    return original.waitForSingleObject(handle, milliseconds);
}
DWORD WINAPI hookWaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable)
{
    offence(lock);
    return original.waitForSingleObjectEx(handle, milliseconds, alertable);
}

struct Hook
{
    const char* name;
    void** original;
    void* replacement;
};

template <typename F> Hook hook(const char* name, F*& originalSlot, F* replacement)
{
    return {name, reinterpret_cast<void**>(&originalSlot), reinterpret_cast<void*>(replacement)};
}

const std::vector<Hook>& hooks()
{
    static const std::vector<Hook> all{
        hook("malloc", original.malloc_, &hookMalloc),
        hook("calloc", original.calloc_, &hookCalloc),
        hook("realloc", original.realloc_, &hookRealloc),
        hook("free", original.free_, &hookFree),
        hook("_aligned_malloc", original.alignedMalloc, &hookAlignedMalloc),
        hook("_aligned_free", original.alignedFree, &hookAlignedFree),
        hook("HeapAlloc", original.heapAlloc, &hookHeapAlloc),
        hook("HeapReAlloc", original.heapReAlloc, &hookHeapReAlloc),
        hook("HeapFree", original.heapFree, &hookHeapFree),
        hook("EnterCriticalSection", original.enterCriticalSection, &hookEnterCriticalSection),
        hook("AcquireSRWLockExclusive", original.acquireSrwExclusive, &hookAcquireSrwExclusive),
        hook("AcquireSRWLockShared", original.acquireSrwShared, &hookAcquireSrwShared),
        hook("WaitForSingleObject", original.waitForSingleObject, &hookWaitForSingleObject),
        hook("WaitForSingleObjectEx", original.waitForSingleObjectEx, &hookWaitForSingleObjectEx),
    };
    return all;
}

// Puts the hooks into the import table of the module loaded at base. Done at every guarded call: the host may
// have unloaded the module and loaded it again, with a fresh table, at the same address.
void patchImports(std::uintptr_t base)
{
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0)
        return;
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         d->Name != 0; ++d)
    {
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA64*>(
            base + (d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk : d->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA64*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots)
        {
            if (IMAGE_SNAP_BY_ORDINAL64(names->u1.Ordinal))
                continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            for (const auto& h : hooks())
            {
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), h.name) != 0)
                    continue;
                DWORD protection = 0;
                VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &protection);
                if (reinterpret_cast<void*>(slots->u1.Function) != h.replacement)
                {
                    *h.original = reinterpret_cast<void*>(slots->u1.Function);
                    slots->u1.Function = reinterpret_cast<ULONGLONG>(h.replacement);
                }
                VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection, &protection);
            }
        }
    }
}

std::wstring widen(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(n, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), n);
    wide.resize(wide.size() - 1);
    return wide;
}

} // namespace

namespace realtime_guard
{

// The module's COFF symbol table (mingw keeps it in the unstripped build): each function runs to the next
// function's start; those whose mangled names are in the quill namespace are ours.
bool watchPluginBinary(const std::string& path)
{
    std::ifstream file(widen(path).c_str(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(IMAGE_DOS_HEADER))
        return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0 ||
        static_cast<std::size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64) > bytes.size())
        return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.data() + dos->e_lfanew);
    const auto& fileHeader = nt->FileHeader;
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        reinterpret_cast<const char*>(&nt->OptionalHeader) + fileHeader.SizeOfOptionalHeader);
    const std::size_t symbolsAt = fileHeader.PointerToSymbolTable;
    const std::size_t symbolCount = fileHeader.NumberOfSymbols;
    if (symbolsAt == 0 || symbolsAt + symbolCount * IMAGE_SIZEOF_SYMBOL > bytes.size())
        return false;
    const char* stringTable = bytes.data() + symbolsAt + symbolCount * IMAGE_SIZEOF_SYMBOL;
    const std::size_t stringTableSize = bytes.data() + bytes.size() - stringTable;

    struct Function
    {
        std::uintptr_t start;
        bool ours;
    };
    std::vector<Function> functions;
    for (std::size_t i = 0; i < symbolCount; ++i)
    {
        IMAGE_SYMBOL symbol;
        std::memcpy(&symbol, bytes.data() + symbolsAt + i * IMAGE_SIZEOF_SYMBOL, sizeof(symbol));
        const auto section = static_cast<SHORT>(symbol.SectionNumber);
        if (ISFCN(symbol.Type) && section > 0 && section <= fileHeader.NumberOfSections)
        {
            std::string name;
            if (symbol.N.Name.Short != 0)
                name.assign(reinterpret_cast<const char*>(symbol.N.ShortName),
                            strnlen(reinterpret_cast<const char*>(symbol.N.ShortName), 8));
            else if (symbol.N.Name.Long < stringTableSize)
                name.assign(stringTable + symbol.N.Name.Long,
                            strnlen(stringTable + symbol.N.Name.Long, stringTableSize - symbol.N.Name.Long));
            const bool ours = name.rfind("_ZN5quill", 0) == 0 || name.rfind("_ZNK5quill", 0) == 0 ||
                              name.rfind("_ZZN5quill", 0) == 0 || name.rfind("_ZZNK5quill", 0) == 0;
            functions.push_back({sections[section - 1].VirtualAddress + symbol.Value, ours});
        }
        i += symbol.NumberOfAuxSymbols;
    }
    std::sort(functions.begin(), functions.end(),
              [](const Function& a, const Function& b) { return a.start < b.start; });
    std::vector<CodeRange> ranges;
    for (std::size_t i = 0; i + 1 < functions.size(); ++i)
        if (functions[i].ours)
            ranges.push_back({functions[i].start, functions[i + 1].start});
    keepOurFunctions(std::move(ranges));
    watchedModule = widen(path);
    return !ourCode.empty();
}

Scope::Scope() noexcept : start(counted)
{
    mappedBase = mappedEnd = 0;
    if (!watchedModule.empty())
        if (const auto module = GetModuleHandleW(watchedModule.c_str()))
        {
            const auto base = reinterpret_cast<std::uintptr_t>(module);
            const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
            const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
            patchImports(base);
            mappedBase = base;
            mappedEnd = base + nt->OptionalHeader.SizeOfImage;
        }
    armed = true;
}

} // namespace realtime_guard
