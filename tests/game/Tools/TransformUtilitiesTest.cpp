/*
 * Checks GetOrientation, which reduces an up direction to one of four quarters: 0 up, 1 right, 2
 * down, 3 left. One test feeds it bare vectors, including ties and the zero vector; the other
 * feeds it a transform turned about z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Services/Tools/TransformUtilities.h"

using Deeplume::Utilities::TransformUtilities;
using engine::Vector3;

TEST(TransformUtilities, FourWayOrientationOfAnUpVector) {
    // The sine and cosine of 45 degrees, so the diagonals have unit length. They lie midway
    // between two sides, and the table fixes which side wins: left or right, except that down-left
    // counts as down.
    const float d = std::sqrt(0.5f);
    struct Case {
        Vector3 up;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {{0, 1, 0}, 0, "up"},
        {{1, 0, 0}, 1, "right"},
        {{0, -1, 0}, 2, "down"},
        {{-1, 0, 0}, 3, "left"},
        {{d, d, 0}, 1, "45 degrees between up and right"},
        {{-d, -d, 0}, 2, "down-left"},
        {{-d, d, 0}, 3, "up-left"},
        {{d, -d, 0}, 1, "down-right"},
        {{0.5f, std::sqrt(0.75f), 0}, 0, "x of exactly one half rounds to even"},
        {{-0.5f, std::sqrt(0.75f), 0}, 0, "minus one half too"},
        {{0.6f, 0.8f, 0}, 1, "just past one half"},
        {{0, 0, 0}, 0, "zero vector"},
        {{0, 5, 0}, 0, "length does not matter"},
    };
    for (const auto& c : cases) EXPECT_EQ(TransformUtilities::GetOrientation(c.up), c.expected) << c.what;
}

TEST(TransformUtilities, OrientationOfARotatedTransform) {
    engine::World world;
    engine::SceneObject* o = world.CreateObject("chunk");
    struct Case {
        float degrees;
        int expected;
    };
    // Positive angles turn counter-clockwise, so -90 points the up vector right and 90 points it
    // left; 270 is the same pose as -90.
    const Case cases[] = {{0, 0}, {-90, 1}, {180, 2}, {90, 3}, {270, 1}, {-20, 0}, {-70, 1}, {200, 2}};
    for (const auto& c : cases) {
        o->transform.SetEulerAngles({0, 0, c.degrees});
        EXPECT_EQ(TransformUtilities::GetOrientation(o->transform), c.expected) << c.degrees;
    }
}
