#pragma once

#include <cstdint>

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <pmmintrin.h>
#include <xmmintrin.h>
#define QUILL_DENORMALS_X86 1
#elif defined(__aarch64__) || defined(_M_ARM64)
#define QUILL_DENORMALS_ARM64 1
#endif

namespace quill
{

// Flushes denormal results (and, on x86, denormal inputs) to zero for its lifetime and restores the previous
// floating-point mode on destruction. Decaying envelopes and one-pole filters otherwise crawl through the
// denormal range, where every operation can cost a hundred times more.
class ScopedFlushDenormals
{
public:
#if defined(QUILL_DENORMALS_X86)
    ScopedFlushDenormals() noexcept : saved(_mm_getcsr())
    {
        _mm_setcsr(saved | flushToZero | denormalsAreZero);
    }
    ~ScopedFlushDenormals()
    {
        _mm_setcsr(saved);
    }

private:
    static constexpr unsigned int flushToZero = 0x8000u;
    static constexpr unsigned int denormalsAreZero = 0x0040u;
    unsigned int saved;
#elif defined(QUILL_DENORMALS_ARM64) && (defined(__GNUC__) || defined(__clang__))
    ScopedFlushDenormals() noexcept : saved(readControl())
    {
        writeControl(saved | flushToZero);
    }
    ~ScopedFlushDenormals()
    {
        writeControl(saved);
    }

private:
    static std::uint64_t readControl() noexcept
    {
        std::uint64_t value;
        asm volatile("mrs %0, fpcr" : "=r"(value));
        return value;
    }
    static void writeControl(std::uint64_t value) noexcept
    {
        asm volatile("msr fpcr, %0" : : "r"(value));
    }
    static constexpr std::uint64_t flushToZero = std::uint64_t{1} << 24;
    std::uint64_t saved;
#else
    ScopedFlushDenormals() noexcept = default;
#endif

public:
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};

} // namespace quill
