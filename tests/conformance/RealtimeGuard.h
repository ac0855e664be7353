#pragma once

#include <cstddef>
#include <string>

// Arms, on the calling thread only, a guard that counts heap allocations, deallocations and mutex
// locks made inside the loaded plug-in binary. On Linux the test binary replaces the global allocation
// functions and interposes pthread_mutex_lock; on Windows the guard takes the places of the system's heap
// and lock functions in the plug-in module's import table.
namespace realtime_guard
{

// Reads the symbol table of the loaded plug-in binary at path: offences count only when our own code
// (the quill namespace) is on the stack. Returns false when no such code is found.
bool watchPluginBinary(const std::string& path);

struct Counts
{
    std::size_t allocations = 0;
    std::size_t deallocations = 0;
    std::size_t locks = 0;

    bool clean() const noexcept { return allocations == 0 && deallocations == 0 && locks == 0; }
};

class Scope
{
public:
    Scope() noexcept;
    ~Scope();
    Counts counts() const noexcept;
    // The plug-in binary was found in memory with our code in it: the guard can see offences.
    bool watchedBinaryMapped() const noexcept;

private:
    Counts start;
};

} // namespace realtime_guard
