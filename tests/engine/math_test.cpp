// Vector, rectangle and colour math with the exact results the engine relies on.
#include "engine/qel_color.h"
#include "engine/qel_rect.h"
#include "engine/qel_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

TEST(InvSqrtFast, StaysWithinItsKnownErrorBand) {
    EXPECT_NEAR(InvSqrtFast(1.0f), 0.99840f, 1e-5f);
    for (float x : {1e-6f, 0.01f, 0.5f, 1.0f, 2.0f, 3.0f, 25.0f, 1234.5f, 1e9f}) {
        float ratio = InvSqrtFast(x) * std::sqrt(x);
        EXPECT_GE(ratio, 0.9983f) << x;
        EXPECT_LE(ratio, 1.0001f) << x;
    }
    EXPECT_GT(InvSqrtFast(0.0f), 1e19f);
    EXPECT_TRUE(std::isfinite(InvSqrtFast(0.0f)));
}

TEST(QelVector, NormalizeRotateAndAngles) {
    qelVector zero;
    zero.Normalize();
    EXPECT_EQ(zero, qelVector(0, 0));

    qelVector v(3, 4);
    v.Normalize();
    EXPECT_NEAR(v.x, 0.5991f, 1e-4f);
    EXPECT_NEAR(v.y, 0.7988f, 1e-4f);

    qelVector r(1, 0);
    r.Rotate(std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);

    EXPECT_FLOAT_EQ(qelVector(0, 1).Angle(), std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(qelVector(-1, 0).Angle(), std::numbers::pi_v<float>);
    qelVector a(1, 0), b(0, 2);
    EXPECT_NEAR(a.Angle(&b), std::numbers::pi_v<float> / 2, 1e-3f);
    EXPECT_EQ(b, qelVector(0, 2)); // operands unchanged

    EXPECT_EQ(qelVector(1, 2) + qelVector(3, 5), qelVector(4, 7));
    EXPECT_EQ(qelVector(1, 2) - qelVector(3, 5), qelVector(-2, -3));
    EXPECT_FLOAT_EQ(qelVector(3, 4).Length(), 5.0f);
    EXPECT_FALSE(qelVector(NAN, 0) == qelVector(NAN, 0));
}

TEST(QelVector, AngleOfAVectorWithItselfIsANumberNearZero) {
    // The fast inverse square root may make a normalised vector slightly longer than 1, so the dot
    // product can exceed 1; it is kept inside the cosine's domain, so the angle is a number.
    for (int i = 1; i <= 200; ++i) {
        qelVector v(static_cast<float>(i), static_cast<float>(i % 7 + 1));
        float angle = v.Angle(&v);
        ASSERT_FALSE(std::isnan(angle)) << i;
        EXPECT_NEAR(angle, 0.0f, 0.1f) << i; // the fast normalisation's error band, steep near 0
        qelVector opposite(-v.x, -v.y);
        float back = v.Angle(&opposite);
        ASSERT_FALSE(std::isnan(back)) << i;
        EXPECT_NEAR(back, std::numbers::pi_v<float>, 0.1f) << i;
    }
}

TEST(QelRect, EncapsulateTestPointAndIntersect) {
    qelRect rect;
    EXPECT_TRUE(rect.clean);
    rect.Encapsulate(5, 7);
    EXPECT_FALSE(rect.clean);
    EXPECT_EQ(rect.x1, 5);
    EXPECT_EQ(rect.y1, 7);
    EXPECT_EQ(rect.x2, 5);
    EXPECT_EQ(rect.y2, 7);
    rect.Encapsulate(1, 9);
    EXPECT_EQ(rect.x1, 1);
    EXPECT_EQ(rect.y1, 7);
    EXPECT_EQ(rect.x2, 5);
    EXPECT_EQ(rect.y2, 9);
    rect.Encapsulate(NAN, NAN); // moves nothing
    EXPECT_EQ(rect.x1, 1);
    EXPECT_EQ(rect.y2, 9);
    rect.Clear();
    rect.Encapsulate(2, 2);
    EXPECT_EQ(rect.x1, 2);
    EXPECT_EQ(rect.x2, 2);

    qelRect box(0, 0, 10, 10);
    struct Point {
        float x, y;
        bool inside;
    };
    for (Point p :
         {Point{0, 0, true}, {9.99f, 9.99f, true}, {10, 5, false}, {5, 10, false}, {-0.01f, 5, false}})
        EXPECT_EQ(box.TestPoint(p.x, p.y), p.inside) << p.x << "," << p.y;

    EXPECT_FALSE(box.Intersects(qelRect(10, 0, 20, 10)));
    EXPECT_TRUE(box.Intersects(qelRect(9.5f, 9.5f, 20, 20)));
    EXPECT_FALSE(box.Intersects(qelRect(0, 10, 10, 20)));
    EXPECT_TRUE(box.Intersects(qelRect(2, 2, 3, 3)));
}

TEST(QelColor, PacksTruncatedChannelsWithoutClamping) {
    EXPECT_EQ(qelColor(1.0f, 0.5f, 0.0f, 1.0f).GetArgb(), 0xFFFF7F00u);
    EXPECT_EQ(qelColor(1.0f, 0.5f, 0.0f, 0.5f).GetArgb() >> 24, 0x7Fu);
    EXPECT_EQ(qelColor(0, 0, 0, 0).GetArgb(), 0u);
    // A blue channel above 1 carries into green.
    EXPECT_EQ(qelColor(0, 0, 2.0f, 0).GetArgb(), 0x000001FEu);
}

TEST(QelColor, ChannelsFarOutsideTheRangePackToDefinedWords) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        qelColor colour;
        uint32_t argb;
    };
    const Case cases[] = {
        // In the int range: the truncated products, carried into neighbours as before.
        {qelColor(0, 0, -1.0f, 0), 0xFFFFFF01u},
        {qelColor(0, 0, 1000.0f, 0), 0x0003E418u},
        {qelColor(0, 0.5f, 0, 0), 0x00007F00u},
        // Beyond the int range the low 32 bits of the 64-bit integer: 1e10 * 255 is 2549999992832 as a float.
        {qelColor(0, 0, 1e10f, 0), static_cast<uint32_t>(2549999992832ull)},
        {qelColor(0, 0, -1e10f, 0), static_cast<uint32_t>(-2549999992832ll)},
        // Beyond the 64-bit range the range's ends, NaN as 0.
        {qelColor(0, 0, inf, 0), 0xFFFFFFFFu},
        {qelColor(0, 0, -inf, 0), 0u},
        {qelColor(0, 0, 1e30f, 0), 0xFFFFFFFFu},
        {qelColor(nan, nan, nan, nan), 0u},
        {qelColor(1.0f, nan, 0, 1.0f), 0xFFFF0000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour.GetArgb(), c.argb)
            << c.colour.r << " " << c.colour.g << " " << c.colour.b << " " << c.colour.a;
}
