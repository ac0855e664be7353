#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace counting_allocator
{
std::atomic<bool> armed{false};
std::atomic<int> allocations{0};
} // namespace counting_allocator

namespace
{

void count() noexcept
{
    if (counting_allocator::armed.load(std::memory_order_relaxed))
        counting_allocator::allocations.fetch_add(1, std::memory_order_relaxed);
}

void* countedAllocate(std::size_t size)
{
    count();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return countedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
