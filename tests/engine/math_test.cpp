// Vector, rectangle and colour math with the exact results the engine relies on.
#include "engine/qel_color.h"
#include "engine/qel_rect.h"
#include "engine/qel_vector.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(QelVector, AngleOfAVectorWithItselfCanBeNotANumber) {
    // The fast inverse square root may make a normalised vector slightly longer than 1, so the
    // unclamped dot product can exceed 1; this happens for some vectors and must not be hidden.
    int nan = 0;
    for (int i = 1; i <= 200; ++i) {
        qelVector v(static_cast<float>(i), static_cast<float>(i % 7 + 1));
        if (std::isnan(v.Angle(&v)))
            ++nan;
    }
    EXPECT_GT(nan, 0);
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
    struct Point { float x, y; bool inside; };
    for (Point p : {Point{0, 0, true}, {9.99f, 9.99f, true}, {10, 5, false}, {5, 10, false}, {-0.01f, 5, false}})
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
