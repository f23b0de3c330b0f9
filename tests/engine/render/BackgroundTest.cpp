#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "RenderTestUtil.h"
#include "engine/render/DitheredGradient.h"
#include "engine/render/ShapeRenderer.h"

using namespace engine;

// The dither must keep every level's average, or the gradient would still step: a run of pixels at a
// value between two 8-bit levels averages to that value.
TEST(DitheredGradient, PixelsAverageToTheValueBetweenLevels) {
    for (float level : {3.0f, 3.25f, 3.5f, 12.8f, 254.6f}) {
        double sum = 0.0;
        const int n = 40000;
        for (int i = 0; i < n; ++i) sum += DitheredGradient::Dither(level / 255.0f, i % 200, i / 200, 2);
        EXPECT_NEAR(sum / n, level, 0.03) << level;
    }
    EXPECT_EQ(DitheredGradient::Dither(0.0f, 5, 7, 0), 0) << "black stays black";
    EXPECT_EQ(DitheredGradient::Dither(1.0f, 5, 7, 0), 255);
}

TEST(DitheredGradient, TheDeepWaterBackgroundHasNoBands) {
    rendertest::Fixture f;
    f.camera->backgroundColor = Color(0.016f, 0.036f, 0.062f);
    f.camera->backgroundBottomColor = Color(0.002f, 0.006f, 0.014f);
    Image img = f.Frame();
    // Blue falls by 12 levels over 100 rows: undithered, rows hold one value and it drops in steps of 8
    // rows; dithered, each row mixes neighbouring levels and its average follows the ramp.
    double worst = 0.0;
    int mixedRows = 0;
    for (int y = 0; y < 100; ++y) {
        double sum = 0.0;
        std::set<int> values;
        for (int x = 0; x < 100; ++x) {
            sum += rendertest::PixelAt(img, x, y)[2];
            values.insert(rendertest::PixelAt(img, x, y)[2]);
        }
        double expected = 255.0 * (0.062 + (0.014 - 0.062) * y / 99.0);
        worst = std::max(worst, std::fabs(sum / 100 - expected));
        mixedRows += values.size() > 1;
    }
    EXPECT_LT(worst, 0.35);
    EXPECT_GT(mixedRows, 90);

    // What is drawn over it stays on top.
    auto* s = f.Add<ShapeRenderer>("Dot", {0, 0, 0});
    s->shape = ShapeType::Circle;
    s->radius = 1.0f;
    s->lit = false;
    s->fillColor = Color::red();
    img = f.Frame();
    EXPECT_EQ(rendertest::PixelAt(img, 50, 50), (std::array<int, 4>{255, 0, 0, 255}));
}
