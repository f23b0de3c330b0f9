/*
 * Draws widget trees into offscreen targets and reads the pixels back, to check layout, clipping,
 * colour inheritance, the overlay pass, cameras that render UI into textures, and the geometry of
 * filled sprites. The helpers build common widgets and sample colours, and UIScene::Pixel turns UI
 * units, counted from the middle with y upwards, into image pixels. A drawing test goes through a
 * fixed order: build the tree, clear or run a frame, draw, read back, probe. The probes sit at
 * places worked out from the layout, so moving a widget means moving its probe too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestScene.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoundedRect.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITexture.h"

using namespace engine;
using uitest::UIScene;

namespace {
// The water colour fills the target before the sample panel is drawn, and the probes compare
// against it to tell that nothing was drawn there. The others colour the panel's widgets.
const Color kWater = Color::FromBytes(4, 10, 18);
const Color kTeal = Color::FromBytes(70, 120, 130);
const Color kViolet = Color::FromBytes(105, 99, 150);
const Color kAqua = Color::FromBytes(117, 153, 161);
const Color kPaleAqua{0.8f, 0.95f, 0.97f, 1.0f};

// The label is made with a token size of 10 by 10, which the overflow mode lets grow to fit the
// text. The pivot decides which point of the text stays at the given position. Depth 10 puts it
// over the sprites used here.
UILabel* Text(UIScene& s, SceneObject* parent, const std::string& text, int size, Vector2 pos, Pivot pivot,
              Color c = Color::white()) {
    UILabel* l = s.Make<UILabel>("label", parent, 10, 10, pos, 10);
    l->SetOverflow(UILabelOverflow::ResizeFreely);
    l->SetPivot(pivot);
    l->SetFontSize(size);
    l->SetColor(c);
    l->SetText(text);
    return l;
}

UISprite* Sliced(UIScene& s, SceneObject* parent, int w, int h, Vector2 pos, Color c, int depth) {
    UISprite* sp = s.Make<UISprite>("sprite", parent, w, h, pos, depth);
    sp->SetSpriteName("RoundedRect");
    sp->SetType(UISpriteType::Sliced);
    sp->SetColor(c);
    return sp;
}

// Returns the background, which carries the click component. The label is its child, so it moves
// with it.
Widget* Button(UIScene& s, SceneObject* parent, const std::string& text, Vector2 pos, Color c) {
    UISprite* bg = Sliced(s, parent, 240, 84, pos, c, 5);
    bg->gameObject().AddComponent<UIButton>();
    Text(s, &bg->gameObject(), text, 30, {0, 0}, Pivot::Center);
    return bg;
}

// Cuts the position down to a whole pixel and reads the first three bytes, so the image needs at
// least three channels and the position must lie inside it. Alpha is ignored.
Color At(const Image& img, Vector2 px) {
    const uint8_t* p = img.Pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    return Color::FromBytes(p[0], p[1], p[2]);
}
float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}
}  // namespace

// The options window as the player sees it: a translucent rounded panel with its title, two volume
// sliders, a language choice, a reload timer and a CJK line. Written to ui_sample_panel.png.
TEST(UIDrawTest, SamplePanelDrawsAsLaidOut) {
    auto target = RenderTarget::CreateOffscreen(720, 1280);
    ASSERT_NE(target, nullptr);
    UIScene s;
    Graphics& g = target->graphics();

    UIRoundedRect* panel = s.Make<UIRoundedRect>("window", nullptr, 620, 820, {0, 60}, 0);
    panel->SetColor({0.09f, 0.2f, 0.24f, 0.88f});
    panel->SetGradient(true, {0.03f, 0.07f, 0.1f, 0.92f});
    panel->SetCornerRadius(36);
    panel->SetBorder(3, kAqua.WithAlpha(0.8f));
    SceneObject* win = &panel->gameObject();

    UILabel* title = Text(s, win, UIText::ToUpper("Options"), 60, {0, 340}, Pivot::Center, Color::white());
    title->SetSpacing(10, 0);
    title->effect = UILabelEffect::Shadow;
    title->effectColor = kTeal.WithAlpha(0.9f);
    title->effectDistance = {3, 3};

    const char* names[2] = {"Music", "Sound effects"};
    float values[2] = {0.7f, 0.35f};
    for (int i = 0; i < 2; ++i) {
        // The rows start at 220 and 70 from the window's middle. The probes further down rely on
        // the first of them.
        float y = 220.0f - i * 150.0f;
        Text(s, win, names[i], 32, {-260, y}, Pivot::Left, kPaleAqua);
        // Opaque: children take their parent's alpha, and the fill and thumb sit on the track.
        UISprite* track = Sliced(s, win, 520, 28, {0, y - 55}, {0.12f, 0.22f, 0.26f, 1.0f}, 2);
        // The fill is sliced and sized by the slider, so that its rounded end stays round.
        UISprite* fill = Sliced(s, &track->gameObject(), 520, 28, {-260, 0}, kAqua, 3);
        // With its pivot on the left edge the fill stays anchored at the track's start, and a
        // change of width moves only its right end.
        fill->SetPivot(Pivot::Left);
        UISprite* knob = s.Make<UISprite>("thumb", &track->gameObject(), 44, 44, {}, 4);
        knob->SetSpriteName("Circle");
        auto* slider = track->gameObject().AddComponent<UISlider>();
        slider->foregroundWidget = fill;
        slider->thumb = &knob->gameObject();
        slider->SetValue(values[i], false);
    }

    Text(s, win, "Язык · Русский", 30, {-260, -120}, Pivot::Left, kPaleAqua);
    UISprite* star = s.Make<UISprite>("star", win, 110, 110, {190, -110}, 4);
    star->SetSpriteName("Star");
    star->SetColor({1.0f, 0.9f, 0.55f, 1.0f});
    UISprite* timer = s.Make<UISprite>("timer", win, 130, 130, {190, -110}, 3);
    timer->SetSpriteName("Ring");
    timer->SetType(UISpriteType::Filled);
    timer->SetFillAmount(0.65f);
    timer->SetColor(kAqua);
    Text(s, win, UIText::ThreeDigits(7), 34, {190, -195}, Pivot::Center, Color::white());

    UILabel* cjk = Text(s, win, "深海之光 · 深海の光 · 심해의 빛", 30, {0, -250}, Pivot::Center, kPaleAqua);
    cjk->SetFont(UIFont::Load("Fonts/Font_Chinese"));

    Button(s, win, "Close", {-140, -320}, kViolet);
    Button(s, win, "Credits", {140, -320}, kTeal);

    // Content cut by a clipping panel: only its region may show.
    SceneObject* clipObj = s.world.CreateObject("clip", &s.rootObject->transform);
    clipObj->transform.SetLocalPosition({0, -500, 0});
    UIPanel* clip = clipObj->AddComponent<UIPanel>();
    clip->clipping = UIClipping::Clip;
    // The bar inside is 600 wide and the region 200, so 200 units of it must be cut on either
    // side.
    clip->clipSize = {200, 60};
    clip->depth = 1;
    UISprite* cut = s.Make<UISprite>("cut", clipObj, 600, 60, {}, 0);
    cut->SetColor({1.0f, 0.3f, 0.2f, 1.0f});

    g.Clear(kWater);
    s.ui.Draw(g);
    Image img;
    ASSERT_TRUE(target->ReadPixels(img, false));
    ASSERT_TRUE(img.WritePng(std::string(DEEPLUME_BINARY_DIR) + "/ui_sample_panel.png"));

    // The window is 820 tall around y = 60, so its top is at 470 and this point is well above it.
    EXPECT_LT(Distance(At(img, UIScene::Pixel(0, 600)), kWater), 0.02f) << "above the window: water";
    Color inside = At(img, UIScene::Pixel(-200, 10));
    EXPECT_GT(inside.g, kWater.g + 0.05f) << "the panel's teal over the water";
    // The window's corner is at (-310, 470) and the centre of its rounding at (-274, 434). This
    // point is about 40 units from that centre, more than the radius of 36, so it is inside the
    // rectangle but outside the curve.
    EXPECT_LT(Distance(At(img, UIScene::Pixel(-300, 465)), kWater), 0.05f) << "the rounded corner is cut";
    // The title's letters are white somewhere across its middle row.
    float brightest = 0;
    // The title is centred at 60 + 340 = 400. Where its strokes fall depends on the font, so the
    // row is searched for its brightest pixel and no single point is trusted.
    for (int x = -150; x < 150; ++x) brightest = std::max(brightest, At(img, UIScene::Pixel(x, 400)).r);
    EXPECT_GT(brightest, 0.9f);
    // The sliders: fill up to the value, track after it.
    Color filled = At(img, UIScene::Pixel(-200, 225)), empty = At(img, UIScene::Pixel(200, 225));
    // The first track lies at 60 + 220 - 55 = 225 and spans -260 to 260. A value of 0.7 fills it
    // up to about 104, so -200 is on the fill and 200 on the bare track.
    EXPECT_GT(filled.b, empty.b + 0.1f);
    // The clip region shows the red bar only inside its 200 units.
    EXPECT_GT(At(img, UIScene::Pixel(0, -500)).r, 0.9f);
    // This point is within the bar's own 300 units to the right but beyond the region's 100.
    EXPECT_LT(Distance(At(img, UIScene::Pixel(200, -500)), kWater), 0.02f);
    EXPECT_GT(s.ui.drawCalls(), 0);
    EXPECT_LT(s.ui.drawCalls(), s.ui.drawnWidgets()) << "widgets of one atlas share draw calls";
}

TEST(UIDrawTest, AMinimisedScreenSkipsLayoutAndDrawing) {
    UIScene s;
    UILabel* l = Text(s, nullptr, "Paused", 30, {0, 0}, Pivot::Center);
    s.Frame();
    // Kept to show that the label does not lay itself out again for a screen without a size.
    int w = l->width();
    Screen::SetSize(0, 0);
    s.Frame();
    EXPECT_EQ(s.ui.drawnWidgets(), 0);
    EXPECT_EQ(s.root->GetUIWidth(), 720) << "sizes keep their last values";
    EXPECT_EQ(l->width(), w);
    // Pointer tests have to give up as well, since a screen of zero size has no position to
    // convert.
    EXPECT_EQ(s.ui.HitTest({10, 10}), nullptr);
    Screen::SetSize(720, 1280);
    s.Frame();
    // The same widget comes back once the screen has a size again, without being touched or
    // rebuilt.
    EXPECT_EQ(s.ui.drawnWidgets(), 1);
}

TEST(UIDrawTest, DrawsThroughTheRenderSystemsOverlayPass) {
    UIScene s;
    auto& rs = s.world.System<RenderSystem>();
    // The target stands in for the window: the overlay pass draws into it, and Capture reads it
    // back later.
    ASSERT_NE(rs.CreateOffscreenTarget(720, 1280), nullptr);
    UISprite* sq = s.Make<UISprite>("square", nullptr, 100, 100, {-200, 300});
    sq->SetColor({0.1f, 0.9f, 0.3f, 1.0f});
    s.Frame();
    s.Frame();
    Image img;
    ASSERT_TRUE(rs.Capture(img));
    Color c = At(img, UIScene::Pixel(-200, 300));
    EXPECT_GT(c.g, 0.8f);
    EXPECT_LT(c.r, 0.2f);
    EXPECT_EQ(s.ui.drawnWidgets(), 1);
}

// A picture composed of widgets: a root given a camera is drawn by that camera into its render texture,
// laid out for the texture's size, with a picture widget showing its pixels the right way up. The
// screen never shows it and a touch never reaches it.
TEST(UIDrawTest, ARootDrawnByACameraGoesIntoItsTextureOnly) {
    UIScene s;
    auto& rs = s.world.System<RenderSystem>();
    ASSERT_NE(rs.CreateOffscreenTarget(720, 1280), nullptr);
    UISprite* onScreen = s.Make<UISprite>("on screen", nullptr, 100, 100, {0, 300});
    onScreen->SetColor({0.1f, 0.9f, 0.3f, 1.0f});

    SceneObject* camObject = s.world.CreateObject("Picture Camera");
    auto* cam = camObject->AddComponent<Camera>();
    // An empty mask keeps the scene's objects out of this camera, so only the UI and the
    // background colour can reach the texture.
    cam->cullingMask = 0;
    cam->backgroundColor = Color::black();
    RenderTexture texture(64, 64);
    // The camera is given a bare pointer, so the texture must exist for as long as the camera may
    // draw into it.
    cam->targetTexture = &texture;
    SceneObject* pictureRoot = s.world.CreateObject("Picture UI");
    auto* root = pictureRoot->AddComponent<UIRoot>();
    root->activeHeight = 64;  // one unit per pixel of the texture
    root->camera = cam;
    // A picture of four quarters (red, green over blue, white) over the texture's left half.
    Image picture;
    picture.Resize(8, 8, 3);
    const uint8_t rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The index picks the quarter from row and column: at x = 5, y = 2 it is 0 * 2 + 1 = 1, which
    // is green.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            std::copy(rgb[y / 4 * 2 + x / 4], rgb[y / 4 * 2 + x / 4] + 3, picture.Pixel(x, y));
    SceneObject* shown = s.world.CreateObject("picture", &pictureRoot->transform);
    // The root is 64 units wide around its middle, so a widget 32 wide at -16 covers -32 to 0, the
    // left half.
    shown->transform.SetLocalPosition({-16, 0, 0});
    auto* widget = shown->AddComponent<UITexture>();
    widget->SetDimensions(32, 64);
    widget->SetTexture(picture);
    // The button makes the picture something a touch could hit. Without it, finding nothing there
    // later would prove little.
    widget->gameObject().AddComponent<UIButton>();
    s.Frame();

    // The camera is drawn by hand here, so the texture is filled at a known moment before it is
    // read.
    cam->Render();
    Image composed;
    ASSERT_TRUE(texture.ReadPixels(composed, false));
    ASSERT_EQ(composed.width, 64);
    // Each quarter covers 16 by 32 pixels and the first four probes sit in their middles. Red at y
    // = 16 and blue at y = 48 show that the picture is not upside down. The last probe is in the
    // empty right half.
    struct Probe {
        int x, y;
        Color expected;
    } probes[] = {{8, 16, Color::red()},
                  {24, 16, Color::green()},
                  {8, 48, Color::blue()},
                  {24, 48, Color::white()},
                  {48, 32, Color::black()}};
    for (const Probe& p : probes)
        EXPECT_LT(Distance(At(composed, {static_cast<float>(p.x), static_cast<float>(p.y)}), p.expected),
                  0.05f)
            << p.x << "," << p.y;

    Image screen;
    ASSERT_TRUE(rs.Capture(screen));
    EXPECT_GT(At(screen, UIScene::Pixel(0, 300)).g, 0.8f) << "the screen's own UI is still drawn";
    // This place would be inside the picture if its root were drawn on the screen. The touch below
    // is aimed at the same spot in pixels.
    EXPECT_LT(At(screen, UIScene::Pixel(-16, 0)).r, 0.2f) << "the camera's UI is not on the screen";
    EXPECT_EQ(s.ui.HitTest({360 - 16, 640}), nullptr);
    // Only the sprite of the screen's own root is counted, not the widget drawn by the camera.
    EXPECT_EQ(s.ui.drawnWidgets(), 1);

    s.world.Destroy(camObject);
    // The root outlives its camera from this frame on. It must not fall back to the screen.
    s.Frame();
    ASSERT_TRUE(rs.Capture(screen));
    EXPECT_LT(At(screen, UIScene::Pixel(-16, 0)).r, 0.2f) << "nor once its camera is gone";
}

TEST(UIDrawTest, AlphaInheritsDownTheTreeAndOnlyContainersTint) {
    auto target = RenderTarget::CreateOffscreen(720, 1280);
    ASSERT_NE(target, nullptr);
    UIScene s;
    auto white = [&](SceneObject* parent, Vector2 pos) {
        UISprite* sp = s.Make<UISprite>("white", parent, 60, 60, {}, 1);
        sp->transform().SetLocalPosition({pos.x, pos.y, 0});
        return sp;
    };
    // A plain widget has nothing of its own to draw, so its colour acts as a tint for what is
    // below it.
    Widget* container = s.Make("container", nullptr, 10, 10, {-200, 0});
    container->SetColor({1, 0, 0, 0.5f});
    white(&container->gameObject(), {0, 0});
    UISprite* dark = s.Make<UISprite>("dark", nullptr, 200, 200, {0, 0});
    // Unlike the container, this sprite draws itself, so its grey must stay its own. Only its
    // alpha, here 1, is handed down.
    dark->SetColor({0.2f, 0.2f, 0.2f, 1});
    white(&dark->gameObject(), {0, 0});
    SceneObject* panelObj = s.world.CreateObject("panel", &s.rootObject->transform);
    panelObj->transform.SetLocalPosition({200, 0, 0});
    panelObj->AddComponent<UIPanel>()->alpha = 0.5f;
    white(panelObj, {0, 0});

    Graphics& g = target->graphics();
    // Over black a white sprite's channel reads directly as tint times alpha. Red at half alpha
    // gives r = 0.5 and g = 0.
    g.Clear(Color::black());
    s.ui.Draw(g);
    Image img;
    ASSERT_TRUE(target->ReadPixels(img, false));
    Color tinted = At(img, UIScene::Pixel(-200, 0));
    EXPECT_NEAR(tinted.r, 0.5f, 0.03f) << "a container's colour and alpha pass to its children";
    EXPECT_NEAR(tinted.g, 0.0f, 0.03f);
    EXPECT_NEAR(At(img, UIScene::Pixel(0, 0)).g, 1.0f, 0.03f)
        << "a dark sprite does not darken what is on it";
    EXPECT_NEAR(At(img, UIScene::Pixel(200, 0)).g, 0.5f, 0.03f) << "a panel's alpha passes down";
}

namespace {
// Adds up the triangles, each as half the absolute cross product of two of its sides, so the
// winding order does not matter. Corners (0, 0), (100, 0) and (0, 100) give 5000. No indices give
// 0, and overlapping triangles would count twice.
float Area(const UIGeometry& g) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        Vector2 a = g.vertices[g.indices[i]].pos, b = g.vertices[g.indices[i + 1]].pos,
                c = g.vertices[g.indices[i + 2]].pos;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}
}  // namespace

// The star button's timer: a filled sprite covers its fill amount of itself in every direction. Amounts
// read from a file are kept to 0..1 like those set in code.
TEST(UIDrawTest, FilledSpritesCoverTheirFillAmount) {
    struct Case {
        int direction;  // UIFillDirection
        float amount;
        float covered;
    } cases[] = {
        {0, 0.5f, 0.5f},
        {0, 1.0f, 1.0f},
        {1, 0.25f, 0.25f},
        {2, 0.125f, 0.125f},
        {2, 0.5f, 0.5f},
        {2, 0.75f, 0.75f},
        {2, 1.0f, 1.0f},
        {0, 0.0f, 0.0f},
        // Out of range in the file.
        {0, 1.5f, 1.0f},
        {2, 2.5f, 1.0f},
        {1, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Names the case in any failure, as all cases share the same expectations.
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", amount " << c.amount);
        UIScene s;
        // The sprite is built from a document and not through SetFillAmount, because loaded values
        // have to be limited to the range too. Braces nest as object, list of objects, object and
        // list of components.
        nlohmann::json doc = {{"objects",
                               {{{"name", "timer"},
                                 {"components",
                                  {{{"type", "UISprite"},
                                    {"width", 100},
                                    {"height", 100},
                                    {"spriteType", 2},
                                    {"fillDirection", c.direction},
                                    {"fillAmount", c.amount}}}}}}}};
        std::vector<SceneObject*> roots;
        ASSERT_TRUE(SceneLoader::Build(s.world, doc, "timer.json", s.world.scenes().activeSceneHandle(),
                                       &s.rootObject->transform, roots));
        UISprite* sp = roots.front()->GetComponent<UISprite>();
        s.Frame();
        // The sprite is 100 by 100, so the full area is 10000. An amount of 0.125 must leave 1250,
        // 1.5 counts as 1 and gives 10000, and -1 counts as 0 and gives no area.
        EXPECT_NEAR(Area(sp->geometry()), 10000.0f * c.covered, 1.0f);
    }
}
