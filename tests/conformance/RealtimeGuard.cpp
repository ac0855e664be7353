#include "RealtimeGuardState.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fstream>
#include <iterator>
#include <link.h>
#include <new>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using namespace realtime_guard::detail;

// Only offences made by our own code count. JUCE's VST3 host, which plays the DAW here, builds its
// channel list and takes its own locks around every call, and JUCE 7.0.5's VST3 wrapper inside the plug-in
// copies its remapped buffer and holds the processor's callback lock around processBlock: those belong to
// the framework, and a DAW's own habits are not what this suite judges. An offence counts when a frame
// of its call stack lies in a function of the quill namespace inside the plug-in binary (read from the
// binary's symbol table), which is where the plug-in's processBlock and everything it calls live.
std::string watchedBinary;

int findMapping(dl_phdr_info* info, std::size_t, void*)
{
    if (info->dlpi_name == nullptr || watchedBinary != info->dlpi_name)
        return 0;
    std::uintptr_t end = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
            end = std::max<std::uintptr_t>(end, info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz);
    mappedBase = info->dlpi_addr;
    mappedEnd = info->dlpi_addr + end;
    return 1;
}

bool fromOurCode() noexcept
{
    void* frames[64];
    const int n = backtrace(frames, 64);
    for (int i = 2; i < n; ++i)
        if (inOurCode(frames[i]))
            return true;
    return false;
}

// PLINTH_GUARD_TRACE=1 prints the call stacks of the first offences.
void trace() noexcept
{
    static int printed = 0;
    static const bool enabled = std::getenv("PLINTH_GUARD_TRACE") != nullptr;
    if (!enabled || printed >= 12)
        return;
    ++printed;
    void* frames[16];
    const int n = backtrace(frames, 16);
    backtrace_symbols_fd(frames, n, 2);
    static const char separator[] = "----\n";
    (void)!write(2, separator, sizeof(separator) - 1);
}

// Counts an offence of the kind given, with the guard disarmed while it looks at the stack.
void offence(std::size_t realtime_guard::Counts::*kind) noexcept
{
    armed = false;
    if (fromOurCode())
    {
        ++(counted.*kind);
        trace();
    }
    armed = true;
}

void* allocate(std::size_t size)
{
    if (armed)
        offence(&realtime_guard::Counts::allocations);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (armed)
        offence(&realtime_guard::Counts::allocations);
    const auto a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

void release(void* p) noexcept
{
    if (p != nullptr && armed)
        offence(&realtime_guard::Counts::deallocations);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept
{
    return operator new(size, t);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}

#if defined(__SANITIZE_THREAD__)
#define PLINTH_GUARD_LOCKS 0 // ThreadSanitizer intercepts the mutex functions itself
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PLINTH_GUARD_LOCKS 0
#endif
#endif
#ifndef PLINTH_GUARD_LOCKS
#define PLINTH_GUARD_LOCKS 1
#endif

#if PLINTH_GUARD_LOCKS
// A lock taken on the audio thread is a priority inversion waiting to happen, even when uncontended.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    using LockFunction = int (*)(pthread_mutex_t*);
    static const auto next = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (armed)
        offence(&realtime_guard::Counts::locks);
    return next(mutex);
}
#endif

namespace realtime_guard
{

bool watchPluginBinary(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return false;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_shoff + (std::size_t)header->e_shnum * sizeof(Elf64_Shdr) > bytes.size())
        return false;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);

    std::vector<CodeRange> ranges;
    for (int i = 0; i < header->e_shnum; ++i)
    {
        if (sections[i].sh_type != SHT_SYMTAB || sections[i].sh_link >= header->e_shnum)
            continue;
        const auto& strings = sections[sections[i].sh_link];
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(bytes.data() + sections[i].sh_offset);
        const auto count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (std::size_t k = 0; k < count; ++k)
        {
            const auto& sym = symbols[k];
            if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_size == 0 || sym.st_name >= strings.sh_size)
                continue;
            const char* name = bytes.data() + strings.sh_offset + sym.st_name;
            if (isOurFunctionName(name))
                ranges.push_back({sym.st_value, sym.st_value + sym.st_size});
        }
    }
    keepOurFunctions(std::move(ranges));
    watchedBinary = path;
    return !ourCode.empty();
}

Scope::Scope() noexcept : start(counted)
{
    static const bool warmedUp = []
    {
        void* frames[4];
        return backtrace(frames, 4) > 0; // the first call loads the unwinder; not inside a guarded call
    }();
    (void)warmedUp;
    mappedBase = mappedEnd = 0;
    if (!watchedBinary.empty())
        dl_iterate_phdr(findMapping, nullptr);
    armed = true;
}

} // namespace realtime_guard
