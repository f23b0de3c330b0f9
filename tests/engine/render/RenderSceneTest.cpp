/*
 * Renders whole scenes through the fixture's world and camera and checks single pixels of the
 * result. A test places shapes, calls Frame to step the world and read the target back, then
 * converts world positions to pixels with Px and Py. Frame can be called again after a change,
 * because each step redraws the scene unless drawing on demand is chosen. Light comes from shader
 * globals, which the fixture resets, so lit tests set them after creating it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestUtil.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"

using namespace engine;
using rendertest::PixelAt;
using Fx = rendertest::Fixture;

namespace {
// Adds an unlit square centred on pos. With lighting off the fill colour reaches the target
// unchanged, so tests can compare exact bytes; those about light switch it on themselves.
ShapeRenderer* Square(Fx& s, const char* name, Vector3 pos, float side, Color c) {
    auto* r = s.Add<ShapeRenderer>(name, pos);
    r->shape = ShapeType::Rectangle;
    r->size = {side, side};
    r->fillColor = c;
    r->lit = false;
    return r;
}
}  // namespace

// Overlapping opaque squares: farther (larger z) first; at equal z lower sortingOrder first; at equal
// order, the one enabled first. Creation order is the reverse of the expected drawing order each time.
TEST(RenderScene, DrawOrderFollowsDepthThenSortingOrder) {
    struct Case {
        const char* what;
        float zA, zB;
        int orderA, orderB;
        bool aOnTop;
    };
    const Case cases[] = {
        {"nearer wins", 0.0f, 3.0f, 0, 0, true},
        {"nearer wins over a higher order", 0.0f, 3.0f, 0, 5, true},
        {"order breaks a depth tie", 1.0f, 1.0f, 2, 1, true},
        {"lower order drawn first", 1.0f, 1.0f, -1, 0, false},
        {"enable order breaks a full tie", 0.0f, 0.0f, 0, 0, false},
    };
    for (const Case& c : cases) {
        // A new fixture for each case gives a new world, so squares from earlier cases cannot
        // cover the probed pixel.
        Fx s;
        ShapeRenderer* a = Square(s, "A", {0, 0, c.zA}, 4, Color::red());
        ShapeRenderer* b = Square(s, "B", {0, 0, c.zB}, 4, Color::blue());
        a->sortingOrder = c.orderA;
        b->sortingOrder = c.orderB;
        // The camera stands at z = -10 and looks towards larger z, so z = 0 is nearer than z = 3.
        // Both squares cover the centre, and the colour there tells which was drawn last.
        auto px = PixelAt(s.Frame(), 50, 50);
        if (c.aOnTop)
            EXPECT_EQ(px[0], 255) << c.what;
        else
            EXPECT_EQ(px[2], 255) << c.what;
    }
}

TEST(RenderScene, HiddenRenderersAndCulledLayersAreNotDrawn) {
    Fx s;
    ShapeRenderer* a = Square(s, "A", {0, 0, 0}, 4, Color::red());
    EXPECT_EQ(PixelAt(s.Frame(), 50, 50)[0], 255);
    a->SetEnabled(false);
    EXPECT_EQ(PixelAt(s.Frame(), 50, 50)[0], 0);
    a->SetEnabled(true);
    a->gameObject().layer = 5;
    // Clears bit 5 of the mask, the bit for the layer just given to the square; -1 below sets all
    // bits again.
    s.camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(PixelAt(s.Frame(), 50, 50)[0], 0);
    s.camera->cullingMask = -1;
    a->alpha = 0.5f;
    EXPECT_NEAR(PixelAt(s.Frame(), 50, 50)[0], 128, 1) << "alpha blends over the black clear";
}

// The light's contribution is (1 - (d / range)^2)^2 of its colour on top of the ambient colour, measured
// in 3D, so it is full at the light, fades with distance and is gone at its range.
TEST(RenderScene, PointLightFallsOffToAmbientAtItsRange) {
    Fx s;
    Shader::SetGlobalColor("_AmbientLightColor", Color(0.1f, 0.1f, 0.1f, 1));
    Shader::SetGlobalVector("_PointLightColor", Vector4(0.8f, 0.8f, 0.8f, 1.0f));
    Shader::SetGlobalVector("_PointLightPos", Vector4(0, 0, 0, 1));
    Shader::SetGlobalFloat("_PointLightRange", 4.0f);
    auto* wall = Square(s, "Wall", {0, 0, 0}, 10, Color::white());
    wall->lit = true;
    wall->lightingDetail = 0.25f;
    auto img = s.Frame();
    auto at = [&](float x) { return PixelAt(img, Fx::Px(x), 50)[0]; };
    // Repeats the falloff for the wall's plane, with 16 as the range squared. At d = 2.05, t is
    // about 0.737, and 255 * (0.1 + 0.8 * 0.544) is about 136.
    auto expected = [](float d) {
        float t = std::max(0.0f, 1.0f - d * d / 16.0f);
        return 255.0f * (0.1f + 0.8f * t * t);
    };
    // The distances end in .05 because Px(0.05) is pixel 50, whose centre at 50.5 is world x =
    // 0.05. The sample then lies at the distance put into the formula.
    EXPECT_NEAR(at(0.05f), expected(0.05f), 4);
    EXPECT_NEAR(at(2.05f), expected(2.05f), 8) << "interpolated between vertices a quarter unit apart";
    EXPECT_GT(at(0.05f), at(1.05f));
    EXPECT_GT(at(1.05f), at(2.05f));
    EXPECT_GT(at(2.05f), at(3.05f));
    EXPECT_NEAR(at(4.5f), 255 * 0.1f, 1) << "beyond the range only the ambient light is left";

    // An unlit (emissive) shape ignores the dark.
    wall->lit = false;
    EXPECT_EQ(PixelAt(s.Frame(), Fx::Px(4.5f), 50)[0], 255);
}

TEST(RenderScene, LightBehindThePlaneLightsLessThanInIt) {
    Fx s;
    Shader::SetGlobalColor("_AmbientLightColor", Color::black());
    Shader::SetGlobalVector("_PointLightColor", Vector4(1, 1, 1, 1));
    Shader::SetGlobalFloat("_PointLightRange", 6.0f);
    auto* near = Square(s, "Near", {-2.5f, 0, 0}, 2, Color::white());
    auto* far = Square(s, "Far", {2.5f, 0, 3}, 2, Color::white());
    near->lit = far->lit = true;
    Shader::SetGlobalVector("_PointLightPos", Vector4(0, 0, 0, 1));
    auto img = s.Frame();
    // By the falloff formula with range 6, the near square at distance 2.5 gets about 174. The far
    // one has a squared distance of 6.25 + 9 = 15.25 and gets about 85, so a margin of 20 leaves
    // room for interpolation.
    EXPECT_GT(PixelAt(img, Fx::Px(-2.5f), 50)[0], PixelAt(img, Fx::Px(2.5f), 50)[0] + 20)
        << "the same distance in the plane, but the far square is 3 units deeper";
}

TEST(RenderScene, AdditiveGlowAddsLightAndAlphaBlendCovers) {
    Fx s;
    // Placed at z = 1, behind the glow, so it is drawn first and there is red for the glow to
    // blend with.
    Square(s, "Base", {0, 0, 1}, 10, Color(0.5f, 0.0f, 0.0f));
    auto* glow = s.Add<ShapeRenderer>("Glow", {0, 0, 0});
    glow->shape = ShapeType::Glow;
    glow->radius = 3;
    glow->fillColor = Color(0.0f, 0.6f, 1.0f, 1.0f);
    glow->lit = false;
    glow->blendMode = BlendMode::Additive;
    auto img = s.Frame();
    auto centre = PixelAt(img, 50, 50);
    EXPECT_NEAR(centre[0], 128, 2) << "the red beneath stays";
    EXPECT_GT(centre[1], 140);
    EXPECT_GT(centre[2], 240);
    auto mid = PixelAt(img, Fx::Px(1.5f), 50);
    EXPECT_LT(mid[2], centre[2]) << "the glow fades outward";
    EXPECT_GT(mid[2], 0);
    // World x = 3.5 is beyond the glow's radius of 3, so green and blue, which the base lacks,
    // must be zero.
    auto outside = PixelAt(img, Fx::Px(3.5f), 50);
    EXPECT_EQ(outside[1], 0);
    EXPECT_EQ(outside[2], 0);

    glow->blendMode = BlendMode::Alpha;
    auto covered = PixelAt(s.Frame(), 50, 50);
    EXPECT_LT(covered[0], 10) << "alpha blending replaces the red at the opaque centre";
}

TEST(RenderScene, TransparentCaptureKeepsShapesAndGlowOnClearBackground) {
    Fx s;
    s.camera->backgroundColor = Color(0.1f, 0.2f, 0.3f);
    Square(s, "Opaque", {-2.5f, 0, 0}, 3, Color(1.0f, 0.5f, 0.25f));
    auto* glow = s.Add<ShapeRenderer>("Glow", {2.5f, 0, 0});
    glow->shape = ShapeType::Glow;
    glow->radius = 2;
    glow->fillColor = Color(0.2f, 1.0f, 0.8f, 0.8f);
    glow->lit = false;
    glow->blendMode = BlendMode::Additive;
    s.world.Step(1.0f / 60.0f);

    Image img;
    CaptureOptions o;
    o.transparentBackground = true;
    ASSERT_TRUE(s.rs.Capture(img, o));
    ASSERT_EQ(img.channels, 4);
    // Pixel (2, 2) is near the top-left corner, outside both shapes.
    EXPECT_EQ(PixelAt(img, 2, 2)[3], 0) << "no background";
    auto opaque = PixelAt(img, Fx::Px(-2.5f), 50);
    EXPECT_EQ(opaque, (std::array<int, 4>{255, 128, 64, 255}));
    auto g = PixelAt(img, Fx::Px(2.5f), 50);
    EXPECT_GT(g[3], 150) << "the glow's core is nearly opaque";
    // The fill has full green. Colour stored multiplied by its alpha would read lower here, so 255
    // shows that the capture divides the alpha out again.
    EXPECT_NEAR(g[1], 255, 3) << "colours are straight, not darkened by the missing background";
    auto rim = PixelAt(img, Fx::Px(3.9f), 50);
    EXPECT_GT(rim[3], 0);
    EXPECT_LT(rim[3], g[3]);

    Image normal;
    ASSERT_TRUE(s.rs.Capture(normal));
    EXPECT_EQ(normal.channels, 3);
    // The background gives 25.5, 51 and 76.5, rounded to 26, 51 and 77. The image has three
    // channels, so the 255 for alpha is supplied by PixelAt.
    EXPECT_EQ(PixelAt(normal, 2, 2), (std::array<int, 4>{26, 51, 77, 255})) << "the camera's background";

    o.superSize = 2;
    ASSERT_TRUE(s.rs.Capture(img, o));
    EXPECT_EQ(img.width, 200);
    // The doubled capture is 200 pixels wide, so the column and the middle row are doubled too.
    EXPECT_EQ(PixelAt(img, 2 * Fx::Px(-2.5f), 100)[3], 255);
}

TEST(RenderScene, OutlineEffectDrawsAroundTheShapeOnly) {
    Fx s;
    auto* r = Square(s, "Highlighted", {0, 0, 0}, 4, Color::white());
    r->outlineColor = Color::red();
    r->outlineWidth = 4;
    // Py(2.0) is row 30, where the top edge lies, and rows grow downwards, so row 28 is just above
    // the square. It is read once without the outline to show that the red comes from the effect.
    auto before = PixelAt(s.Frame(), 50, Fx::Py(2.0f) - 2);
    EXPECT_EQ(before[0], 0);
    r->outline = true;
    auto img = s.Frame();
    auto band = PixelAt(img, 50, Fx::Py(2.0f) - 2);
    EXPECT_EQ(band, (std::array<int, 4>{255, 0, 0, 255})) << "two pixels above the top edge";
    EXPECT_EQ(PixelAt(img, 50, 50), (std::array<int, 4>{255, 255, 255, 255})) << "the inside is untouched";
    // Row 23 is seven pixels above the edge. It stays black because the width of 4 counts pixels;
    // 4 world units would reach 40 rows up.
    EXPECT_EQ(PixelAt(img, 50, Fx::Py(2.0f) - 7)[0], 0) << "beyond the band";
}

TEST(RenderScene, MaterialTintAndOverlayColourTheShape) {
    Fx s;
    auto* r = Square(s, "Tinted", {0, 0, 0}, 4, Color::white());
    static const int tint = Shader::PropertyToID("_TintColor");
    r->material().SetColor(tint, Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(PixelAt(s.Frame(), 50, 50), (std::array<int, 4>{0, 255, 0, 255}));
    r->overlayColor = Color(0.0f, 0.0f, 1.0f, 0.5f);
    // The overlay is mixed in by its alpha after the tint: half of the green remains and half of
    // the blue is added, 127.5 each.
    auto px = PixelAt(s.Frame(), 50, 50);
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_NEAR(px[2], 128, 1);
}

TEST(RenderScene, ShapesKeepTheirSizeAndSoftEdges) {
    Fx s;
    auto* c = s.Add<ShapeRenderer>("Circle", {0, 0, 0});
    c->shape = ShapeType::Circle;
    c->radius = 2;
    c->fillColor = Color::white();
    c->lit = false;
    auto img = s.Frame();
    // The edge at radius 2 falls on pixel 70. Columns 68 and 71 lie just either side, so a size
    // error of two pixels would be caught.
    EXPECT_EQ(PixelAt(img, Fx::Px(1.85f), 50)[0], 255);
    EXPECT_EQ(PixelAt(img, Fx::Px(2.15f), 50)[0], 0);
    // Softness is a share of the radius: 0.5 of 2 keeps the disc solid up to 1 and fades it out
    // from there to 2, so 1.5 is half-way.
    c->softness = 0.5f;
    img = s.Frame();
    EXPECT_EQ(PixelAt(img, Fx::Px(0.5f), 50)[0], 255);
    EXPECT_NEAR(PixelAt(img, Fx::Px(1.5f), 50)[0], 128, 20) << "half-way through the soft edge";

    // A concave polygon: the notch stays empty.
    c->SetEnabled(false);
    auto* p = s.Add<ShapeRenderer>("U", {0, 0, 0});
    p->shape = ShapeType::Polygon;
    // The outline is a U with arms from |x| = 1 to 3 and a floor up to y = -1. The probes take the
    // gap, the left arm and the floor; filling the convex hull would colour the gap.
    p->points = {{-3, -3}, {3, -3}, {3, 3}, {1, 3}, {1, -1}, {-1, -1}, {-1, 3}, {-3, 3}};
    p->fillColor = Color::white();
    p->lit = false;
    img = s.Frame();
    EXPECT_EQ(PixelAt(img, 50, Fx::Py(1.5f))[0], 0) << "inside the notch";
    EXPECT_EQ(PixelAt(img, Fx::Px(-2.0f), Fx::Py(2.0f))[0], 255);
    EXPECT_EQ(PixelAt(img, 50, Fx::Py(-2.0f))[0], 255);
}

// Off, a frame is drawn only when asked for; a capture always shows the current state.
TEST(RenderScene, OnDemandDrawingDrawsOnlyWhenAsked) {
    Fx s;
    auto* sq = Square(s, "Sq", {0, 0, 0}, 2, Color::white());
    s.rs.drawEveryFrame = false;
    auto at = [&](const Image& img, float x) { return PixelAt(img, Fx::Px(x), 50)[0]; };
    EXPECT_EQ(at(s.Frame(), 0.0f), 0) << "nothing asked for the picture";
    // A request is good for one frame, which is why the move below does not show in the next one.
    s.rs.RequestFrame();
    EXPECT_EQ(at(s.Frame(), 0.0f), 255) << "a requested frame is drawn";
    sq->transform().SetPosition({3, 0, 0});
    Image img = s.Frame();
    EXPECT_EQ(at(img, 0.0f), 255) << "the next one is not: the target still holds the old picture";
    EXPECT_EQ(at(img, 3.0f), 0);
    Image captured;
    ASSERT_TRUE(s.rs.Capture(captured));
    EXPECT_EQ(at(captured, 3.0f), 255) << "a capture draws the state as it is now";
    EXPECT_EQ(at(captured, 0.0f), 0);
}

TEST(RenderScene, CameraRendersIntoItsTexture) {
    Fx s;
    Square(s, "A", {0, 0, 0}, 4, Color::green());
    SceneObject* o = s.world.CreateObject("Shot");
    o->transform.SetPosition({3, 3, -10});
    auto* shot = o->AddComponent<Camera>();
    shot->orthographic = true;
    shot->orthographicSize = 1;
    shot->SetAspect(1.0f);
    shot->backgroundColor = Color::blue();
    RenderTexture rt(32, 32);
    shot->targetTexture = &rt;
    // Disabled, so that stepping the world does not render this camera; the explicit Render call
    // below still works.
    shot->SetEnabled(false);
    s.world.Step(1.0f / 60.0f);
    // Moved after the step, so Render has to use the current transform. The view is 2 units wide:
    // here it lies wholly inside the green square, whereas at (3, 3) it would show blue.
    o->transform.SetPosition({0, 0, -10});
    shot->Render();
    Image img;
    ASSERT_TRUE(rt.ReadPixels(img, false, {0, 0, 16, 16}));
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(PixelAt(img, 8, 8), (std::array<int, 4>{0, 255, 0, 255}));
    auto screen = s.Frame();
    EXPECT_EQ(PixelAt(screen, 50, 50)[1], 255) << "the screen camera still draws the scene";
}

TEST(RenderScene, WithoutTargetNothingIsDrawnAndCaptureFails) {
    // A bare World is used because the fixture would create a target. The step must get through
    // without one.
    World world;
    auto& rs = world.System<RenderSystem>();
    world.Step(1.0f / 60.0f);
    Image img;
    EXPECT_FALSE(rs.Capture(img));
}
