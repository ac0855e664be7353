#include "engine/EngineMath.h"

#include <cmath>
#include <limits>

namespace quill
{

#if defined(_WIN32) && defined(__GNUC__) && defined(__x86_64__)
namespace
{
double softwareFusedMultiplyAdd(double a, double b, double c) noexcept
{
    return std::fma(a, b, c);
}

__attribute__((target("fma"))) double hardwareFusedMultiplyAdd(double a, double b, double c) noexcept
{
    return __builtin_fma(a, b, c); // one vfmadd with the target enabled
}

double (*pickFusedMultiplyAdd())(double, double, double) noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") ? hardwareFusedMultiplyAdd : softwareFusedMultiplyAdd;
}
} // namespace

// Constant-initialised to the portable form, so that code running before this file's start-up still works.
double (*detail::fusedMultiplyAdd)(double, double, double) noexcept = softwareFusedMultiplyAdd;
namespace
{
const bool fusedMultiplyAddPicked = (detail::fusedMultiplyAdd = pickFusedMultiplyAdd(), true);
}
#endif

float largestFloatNotAbove(double value) noexcept
{
    float result = static_cast<float>(value);
    if (static_cast<double>(result) > value)
        result = std::nextafter(result, -std::numeric_limits<float>::infinity());
    return result;
}

float smallestFloatNotBelow(double value) noexcept
{
    float result = static_cast<float>(value);
    if (static_cast<double>(result) < value)
        result = std::nextafter(result, std::numeric_limits<float>::infinity());
    return result;
}

} // namespace quill
