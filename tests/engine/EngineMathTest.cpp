#include "engine/EngineMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quill
{
namespace
{

TEST(Lerp, ExactAtBothEnds)
{
    const double ends[][2] = {{0.3, 0.7}, {0.7, 0.3},         {-0.2, 0.9},
                              {1.0, 0.0}, {0.1, 0.1 + 1e-12}, {-3.0, -1.0}};
    for (const auto& e : ends)
    {
        EXPECT_EQ(lerp(e[0], e[1], 0.0), e[0]) << e[0] << " " << e[1];
        EXPECT_EQ(lerp(e[0], e[1], 1.0), e[1]) << e[0] << " " << e[1];
    }
}

TEST(Lerp, NeverPassesTheEndBeforeOne)
{
    const double almostOne = std::nextafter(1.0, 0.0);
    const double ends[][2] = {{0.1, 0.3}, {0.3, 0.1}, {0.7, 0.9000000001}, {1.0, 0.35}, {-0.9, -0.1}};
    for (const auto& e : ends)
    {
        const double value = lerp(e[0], e[1], almostOne);
        if (e[1] > e[0])
            EXPECT_LE(value, e[1]);
        else
            EXPECT_GE(value, e[1]);
    }
}

TEST(Lerp, UsesOneRoundingOnTheSameSideOfZero)
{
    // The fused form rounds once: a + t (b - a) with exact intermediate product.
    const double a = 0.1, b = 0.7, t = 0.3;
    EXPECT_EQ(lerp(a, b, t), std::fma(t, b - a, a));
    EXPECT_DOUBLE_EQ(lerp(0.5, 1.0, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(lerp(-1.0, 1.0, 0.25), -0.5);
}

TEST(Smoothstep, EndsAndMiddle)
{
    EXPECT_EQ(smoothstep(0.0f), 0.0f);
    EXPECT_EQ(smoothstep(1.0f), 1.0f);
    EXPECT_EQ(smoothstep(0.5f), 0.5f);
    EXPECT_EQ(smoothstep(0.5), 0.5);
    EXPECT_DOUBLE_EQ(smoothstep(0.25), 0.15625);
}

TEST(FloatRounding, RoundsTowardsTheRequestedSide)
{
    const double values[] = {0.999, 0.001, 0.501, 1.0 / 3.0, 0.1};
    for (double v : values)
    {
        const float below = largestFloatNotAbove(v);
        const float above = smallestFloatNotBelow(v);
        EXPECT_LE(static_cast<double>(below), v);
        EXPECT_GE(static_cast<double>(above), v);
        EXPECT_GT(static_cast<double>(std::nextafter(below, 2.0f)), v);
        EXPECT_LT(static_cast<double>(std::nextafter(above, -2.0f)), v);
    }
    EXPECT_EQ(largestFloatNotAbove(0.5), 0.5f);
    EXPECT_EQ(smallestFloatNotBelow(0.5), 0.5f);
}

} // namespace
} // namespace quill

// The engine's own rounding stands in for std::nearbyint: the same integer for every value a choice or a
// pattern point can hold, ties to even included, and values it cannot round pass through.
TEST(FloatRounding, NearestIntegerIsNearbyint)
{
    for (float x = -40.0f; x <= 40.0f; x += 0.125f)
    {
        for (const float v : {x, std::nextafter(x, -1.0e9f), std::nextafter(x, 1.0e9f)})
            ASSERT_EQ(quill::nearestInteger(v), std::nearbyint(v)) << v;
    }
    for (const float v : {16777216.0f, -8388609.0f, 1.0e30f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(quill::nearestInteger(v), v);
    EXPECT_TRUE(std::isnan(quill::nearestInteger(std::numeric_limits<float>::quiet_NaN())));
}
