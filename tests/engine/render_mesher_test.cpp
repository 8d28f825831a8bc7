/*
 * Checks the triangles PolygonMesher appends by adding up their areas and comparing the sum with
 * the area the shape should have, worked out by hand or taken from signedArea2. A gap lowers the
 * sum, while overlap or spilling into a notch raises it. Fills are tried on a table of shapes, a
 * star and random polygons; outlines on their band area, their extent, empty input and sharp
 * corners.
 */
#include "engine/render/PolygonMesher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using engine::Vec2;
using engine::MeshVertex;
using engine::PolygonMesher;
using engine::RgbaF;

namespace {

// Halves the absolute cross product of each three vertices, so winding does not matter and
// triangles cannot cancel out: (0, 0), (10, 0), (10, 10) gives 100 / 2 = 50. Writing the bound as
// i + 2 < size also keeps an empty list from wrapping below zero.
float trianglesArea(const std::vector<MeshVertex>& v) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        sum += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 1].y - v[i].y) * (v[i + 2].x - v[i].x)) / 2;
    return sum;
}

// The expected triangle count is the number of real corners less two, with repeated and collinear
// points not counted: the L has 6 corners and gives 4, the square with a fifth point on one side
// still gives 2.
struct FillCase {
    const char* name;
    std::vector<Vec2> polygon;
    float area;
    int triangles;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

} // namespace

TEST_P(FillTest, CoversExactlyThePolygon) {
    const FillCase& c = GetParam();
    std::vector<MeshVertex> out;
    const int n = PolygonMesher::fill(c.polygon, RgbaF(1, 0, 0, 1), out);
    EXPECT_EQ(n, c.triangles);
    EXPECT_EQ(out.size(), static_cast<size_t>(n) * 3);
    EXPECT_NEAR(trianglesArea(out), c.area, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, FillTest,
    ::testing::Values(
        FillCase{"square_ccw", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100, 2},
        FillCase{"square_cw", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100, 2},
        // A rounded rectangle of radius 0: every corner repeats eleven times.
        FillCase{"repeated_corners",
                 {{0, 10}, {0, 10}, {0, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 0}, {10, 0}, {0, 0}, {0, 0}},
                 100, 2},
        FillCase{"collinear_points", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 100, 2},
        // An L shape and an arrow: concave, so ear clipping must not cover the notch.
        FillCase{"l_shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 300, 4},
        FillCase{"arrow", {{0, 0}, {10, 5}, {20, 0}, {10, 20}}, 150, 2},
        FillCase{"degenerate_line", {{0, 0}, {5, 5}, {10, 10}}, 0, 0},
        FillCase{"two_points", {{0, 0}, {5, 5}}, 0, 0}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(RenderMesher, StarFillsItsAreaWithoutOverlap) {
    // A five-pointed star drawn as a ten-corner concave polygon.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 50.0f : 20.0f;
        const float a = static_cast<float>(M_PI / 2 + i * M_PI / 5);
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<MeshVertex> out;
    EXPECT_EQ(PolygonMesher::fill(star, RgbaF(), out), 8);
    // signedArea2 is twice the area, with a sign that depends on the winding. Here the area is ten
    // triangles of 50 * 20 * sin(36 degrees) / 2, about 2939 in all.
    EXPECT_NEAR(trianglesArea(out), std::fabs(PolygonMesher::signedArea2(star)) / 2, 1e-2f);
}

TEST(RenderMesher, RandomStarShapedPolygonsAreCoveredExactly) {
    // The seed differs on each run, so the failure message prints it; putting that value here
    // repeats the failing polygons.
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> radius(5.0f, 100.0f);
    for (int round = 0; round < 200; ++round) {
        std::vector<Vec2> poly;
        const int corners = 3 + round % 30;
        for (int i = 0; i < corners; ++i) {
            // Angles only grow, by at most 120 degrees a step (three corners), so the sides never
            // cross whatever radii are drawn.
            const float a = static_cast<float>(2 * M_PI * i / corners);
            const float r = radius(rng);
            poly.push_back({r * std::cos(a), r * std::sin(a)});
        }
        std::vector<MeshVertex> out;
        PolygonMesher::fill(poly, RgbaF(), out);
        const float expected = std::fabs(PolygonMesher::signedArea2(poly)) / 2;
        // The tolerance is relative, because areas range from tens to tens of thousands.
        ASSERT_NEAR(trianglesArea(out), expected, expected * 1e-3f) << "seed " << seed << " round " << round;
    }
}

TEST(RenderMesher, OutlineIsABandOfTheLineWidth) {
    const std::vector<Vec2> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::vector<MeshVertex> out;
    // Two triangles for each of the four sides.
    EXPECT_EQ(PolygonMesher::outline(square, 2.0f, RgbaF(), out), 8);
    // Outer square 102 wide less inner square 98 wide.
    EXPECT_NEAR(trianglesArea(out), 102.0f * 102.0f - 98.0f * 98.0f, 0.01f);
    float minX = 1e9f, maxX = -1e9f;
    for (const MeshVertex& v : out) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_FLOAT_EQ(minX, -1.0f);
    EXPECT_FLOAT_EQ(maxX, 101.0f);
}

TEST(RenderMesher, OutlineOfNothingOrZeroWidthIsEmpty) {
    std::vector<MeshVertex> out;
    EXPECT_EQ(PolygonMesher::outline({{1, 1}, {1, 1}}, 2.0f, RgbaF(), out), 0);
    EXPECT_EQ(PolygonMesher::outline({{0, 0}, {10, 0}, {10, 10}}, 0.0f, RgbaF(), out), 0);
    // Both calls share one list, so this covers the repeated point and the zero width alike.
    EXPECT_TRUE(out.empty());
}

TEST(RenderMesher, SharpCornersAreMitredNoFurtherThanTheLimit) {
    // A very thin spike: the mitre is clamped to twice the half width.
    const std::vector<Vec2> spike{{0, 0}, {100, 1}, {0, 2}};
    std::vector<MeshVertex> out;
    // Half the width is 2, so the tip may reach x = 104. Without the clamp the mitre would run
    // about 2 / 0.01 = 200 past the tip.
    PolygonMesher::outline(spike, 4.0f, RgbaF(), out);
    for (const MeshVertex& v : out)
        EXPECT_LE(v.x, 100.0f + 4.0f + 1e-3f);
}
