/*
 * Checks hex colour parsing, including the strings it must refuse.
 */
#include "engine/Math.h"

#include <gtest/gtest.h>

using Engine::Color;

TEST(Color, FromHexReadsBothLengthsAndRefusesTheRest) {
    // The last two digits are alpha: 80 hex is 128 of 255.
    EXPECT_EQ(Color::FromHex("#ff000080"), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(Color::FromHex("#00FF00"), (Color{0, 1, 0, 1})) << "six digits are opaque, either case";
    for (const char* bad : {"", "#", "ff0000", "#ff00", "#ff00000", "#gg0000", "#ff0000ff00", " #ff0000"})
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
}
