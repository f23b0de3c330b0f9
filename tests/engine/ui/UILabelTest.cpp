/*
 * Checks how labels break, fit and rasterise text, and how fonts resolve to the faces that supply
 * the glyphs. A label turns its text, font, size and overflow mode into a layout of lines and
 * glyphs, then into an image whose version rises when it is rendered again. The tests read a
 * measuring getter, call ProcessText or run a frame before they look at new glyphs or a new image.
 * Expected sizes are worked out from the line height or compared with SDL_ttf, so they do not
 * depend on fixed pixel counts.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>

#include "UITestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIFontFace.h"
#include "engine/ui/UILabel.h"
#include "tests/support/Sandbox.h"

using namespace engine;
using uitest::UIScene;

namespace {
// No font is set, so the label uses the default one; tests that need another call SetFont
// afterwards.
UILabel* MakeLabel(UIScene& s, const char* text, int w, int h, UILabelOverflow overflow, int size = 24) {
    UILabel* l = s.Make<UILabel>("label", nullptr, w, h);
    l->SetOverflow(overflow);
    l->SetFontSize(size);
    l->SetText(text);
    return l;
}

// The text of each laid-out line.
std::vector<std::u32string> Lines(const UILabel& l) {
    // A line is a range of glyph indices, first to first + count. Trailing spaces are dropped
    // because a wrapped line may keep the space it broke at; an empty line gives an empty string.
    std::vector<std::u32string> out;
    for (auto& line : l.layout().lines()) {
        std::u32string s;
        for (int i = line.first; i < line.first + line.count; ++i)
            s.push_back(l.layout().glyphs()[i].codepoint);
        while (!s.empty() && s.back() == U' ') s.pop_back();
        out.push_back(s);
    }
    return out;
}

// First and last columns holding ink of an RGBA image (alpha above 64).
std::pair<int, int> InkColumns(const uint8_t* rgba, int w, int h, int pitchPixels) {
    int lo = -1, hi = -1;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (rgba[(static_cast<size_t>(y) * pitchPixels + x) * 4 + 3] > 64) {
                if (lo < 0) lo = x;
                hi = x;
            }
    return {lo, hi};
}
}  // namespace

TEST(UILabelTest, LineBreaksAndSpacingShapeThePrintedSize) {
    UIScene s;
    ASSERT_NE(UIFont::Load("Fonts/Font_Western"), nullptr) << "the Western font must resolve";
    UILabel* l = MakeLabel(s, "One\nTwo\n\nFour", 10, 10, UILabelOverflow::ResizeFreely);
    EXPECT_EQ(l->lineCount(), 4) << "an empty line counts";
    float lineH = l->layout().lineHeight();
    EXPECT_FLOAT_EQ(l->printedSize().y, 4 * lineH);
    EXPECT_EQ(l->height(), static_cast<int>(std::ceil(4 * lineH))) << "resize freely takes the text's size";

    float plainW = l->printedSize().x;
    l->SetSpacing(5, 10);
    EXPECT_FLOAT_EQ(l->printedSize().y, 4 * lineH + 3 * 10) << "vertical spacing goes between lines";
    // "Four" has four letters: three gaps of horizontal spacing.
    EXPECT_NEAR(l->printedSize().x, plainW + 3 * 5, 1.0f);
    l->SetSpacing(-2, 0);
    EXPECT_NEAR(l->printedSize().x, plainW - 3 * 2, 1.0f);
}

TEST(UILabelTest, WrapsAtWordsAndOverflowModesFit) {
    UIScene s;
    UILabel* l =
        MakeLabel(s, "the quick brown fox jumps over the lazy dog", 150, 400, UILabelOverflow::ResizeHeight);
    l->ProcessText();
    auto lines = Lines(*l);
    ASSERT_GT(lines.size(), 2u);
    std::u32string joined;
    for (auto& line : lines) {
        joined += (joined.empty() ? U"" : U" ") + line;
        EXPECT_EQ(line.find(U"  "), std::u32string::npos);
    }
    EXPECT_EQ(joined, U"the quick brown fox jumps over the lazy dog") << "words are never cut";
    for (auto& line : l->layout().lines()) EXPECT_LE(line.width, 150.0f);
    EXPECT_EQ(l->height(), static_cast<int>(std::ceil(l->printedSize().y)));

    // Clamp keeps the lines that fit the height.
    l->SetOverflow(UILabelOverflow::ClampContent);
    // The line height comes from the layout made before this change. Two lines plus 2 units leave
    // no room for a third.
    l->SetHeight(static_cast<int>(l->layout().lineHeight() * 2) + 2);
    EXPECT_EQ(l->lineCount(), 2);
    EXPECT_TRUE(l->layout().truncated());

    // Shrink lowers the font until everything fits.
    l->SetOverflow(UILabelOverflow::ShrinkContent);
    l->SetDimensions(150, 60);
    EXPECT_LT(l->finalFontSize(), 24);
    EXPECT_LE(l->printedSize().y, 60.5f);
    EXPECT_FALSE(l->layout().truncated());
    // Each fit has to start from the size that was set, 24, and not from the last shrunk one, or
    // the label could never grow back.
    l->SetDimensions(1000, 1000);
    EXPECT_EQ(l->finalFontSize(), 24) << "it grows back when there is room";

    // It shrinks no further than it must: one size up no longer fits, for a text that wraps at its own
    // size but stands on one line once smaller (the case a guess from the overflow undershoots).
    UILabel* title = MakeLabel(s, "STAR SHOP OF THE DEEP", 520, 64, UILabelOverflow::ShrinkContent, 44);
    const int shrunk = title->finalFontSize();
    ASSERT_LT(shrunk, 44);
    EXPECT_EQ(title->lineCount(), 1);
    UILabel* larger =
        MakeLabel(s, "STAR SHOP OF THE DEEP", 520, 64, UILabelOverflow::ShrinkContent, shrunk + 1);
    // This proves that shrunk is the largest size that fits. If the title ended at 36, a label set
    // to 37 must itself shrink below 37; had 37 fitted, it would stay there and the search would
    // have stopped too low.
    EXPECT_LT(larger->finalFontSize(), shrunk + 1);

    // A single line that cannot wrap shrinks to the width.
    l->SetMultiLine(false);
    l->SetDimensions(100, 100);
    EXPECT_EQ(l->lineCount(), 1);
    EXPECT_LE(l->printedSize().x, 100.5f);
}

TEST(UILabelTest, ACjkReplacementFontTakesOverAndWrapsBetweenCharacters) {
    UIScene s;
    UIFont* western = UIFont::Load("Fonts/Font_Western");
    UIFont* chinese = UIFont::Load("Fonts/Font_Chinese");
    ASSERT_NE(chinese, nullptr) << "the CJK font must resolve";
    UIFont* localizable = UIFont::Create("LabelTest.Localizable");
    localizable->SetReplacement(western);

    UILabel* l = MakeLabel(s, "深海的光芒在黑暗中闪烁", 100, 400, UILabelOverflow::ResizeHeight);
    l->SetFont(localizable);
    l->ProcessText();
    std::vector<UIFontFace*> faces;
    // A glyph's face is an index into the list that Faces fills, and that list changes with the
    // replacement, so it is fetched again for each lookup.
    auto faceOf = [&](const UITextLayout::Glyph& g) {
        localizable->Faces(faces);
        return faces[static_cast<size_t>(g.face)];
    };
    EXPECT_FALSE(western->face()->Provides(U'深'));
    EXPECT_EQ(faceOf(l->layout().glyphs()[0]), western->face()) << "missing boxes from the Western face";

    // The change is made on the font, and nothing is called on the label, so the frame must find
    // the outdated layout.
    localizable->SetReplacement(chinese);
    s.Frame();  // the label notices the replacement by itself
    EXPECT_GT(l->lineCount(), 2) << "Chinese wraps between characters without spaces";
    for (auto& line : l->layout().lines()) EXPECT_LE(line.width, 100.0f);
    for (auto& g : l->layout().glyphs()) EXPECT_EQ(faceOf(g), chinese->face());

    // Korean keeps its words whole and breaks at the spaces between them.
    const std::u32string korean = U"깊은 바다를 계속 탐험해서 도감을 채워 보세요";
    auto words = [](const std::u32string& text) {
        std::vector<std::u32string> out;
        for (size_t at = 0; at < text.size();) {
            // After the last word find returns npos; clamping it to the size ends the word there,
            // and the next step ends the loop. Repeated spaces give no empty words.
            size_t space = std::min(text.find(U' ', at), text.size());
            if (space > at) out.push_back(text.substr(at, space - at));
            at = space + 1;
        }
        return out;
    };
    l->SetText("깊은 바다를 계속 탐험해서 도감을 채워 보세요");
    l->SetDimensions(130, 400);
    l->ProcessText();
    ASSERT_GT(l->lineCount(), 2);
    std::vector<std::u32string> wrapped;
    for (const std::u32string& line : Lines(*l))
        for (const std::u32string& w : words(line)) wrapped.push_back(w);
    // The text has seven words. One cut across two lines would come back as two pieces and make
    // the lists differ.
    EXPECT_EQ(wrapped, words(korean));

    // Mixed text in a chain of two faces: each glyph from the first face that has it.
    UIFont* system = UIFont::FromSystem("WenQuanYi Micro Hei");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isDynamic());
    // This font has a face of its own, so the chain holds two, with the replacement's first. Of
    // the eight glyphs, the S is found in the Western face and the last character only in the
    // second.
    system->SetReplacement(western);
    l->SetFont(system);
    l->SetText("Score 分数");
    l->ProcessText();
    system->Faces(faces);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0], western->face());
    const auto& glyphs = l->layout().glyphs();
    ASSERT_EQ(glyphs.size(), 8u);
    EXPECT_EQ(faces[static_cast<size_t>(glyphs[0].face)], western->face());
    EXPECT_EQ(faces[static_cast<size_t>(glyphs[7].face)], system->face());
    system->SetReplacement(nullptr);

    // A replacement's own replacement comes first.
    UIFont* mixed = UIFont::Create("LabelTest.Mixed");
    mixed->SetReplacement(western);
    UIFont* cjkThenWestern = UIFont::Create("LabelTest.Cjk");
    cjkThenWestern->SetReplacement(chinese);
    // Setting a replacement drops the one before, so Western is out of the chain. It now runs from
    // mixed through cjkThenWestern to chinese, and as the two created fonts bring no face, one
    // remains.
    mixed->SetReplacement(cjkThenWestern);
    mixed->Faces(faces);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0], chinese->face());

    localizable->SetReplacement(nullptr);
    localizable->Faces(faces);
    ASSERT_EQ(faces.size(), 1u) << "a font without a face of its own falls back to the default";
    EXPECT_EQ(faces[0], UIFont::Default()->face());

    UIFont* loop = UIFont::Create("LabelTest.Loop");
    loop->SetReplacement(mixed);
    // loop already leads to mixed, so accepting this would close a circle, and a walk along the
    // replacements would never end.
    mixed->SetReplacement(loop);
    EXPECT_EQ(mixed->replacement(), cjkThenWestern) << "a replacement leading back is refused";
}

TEST(UILabelTest, GlyphsLandWhereSdlTtfPutsThem) {
    UIScene s;
    UIFont* western = UIFont::Load("Fonts/Font_Western");
    ASSERT_NE(western, nullptr);
    const char* text = "jHello, Wf";  // glyphs reaching left and right of their advance
    UILabel* l = MakeLabel(s, text, 10, 10, UILabelOverflow::ResizeFreely, 32);
    l->ProcessText();
    const UIImage* img = l->image();
    ASSERT_NE(img, nullptr);
    auto mine = InkColumns(img->rgba.data(), img->width, img->height, img->width);

    UIFontFace::Sized* sized = western->face()->At(32);
    // Kerning is switched off for the reference and added back below pair by pair from the face's
    // own values. The sized font belongs to the face, so the setting must be restored before
    // anything else draws with it.
    TTF_SetFontKerning(sized->font, 0);
    SDL_Surface* ref = TTF_RenderUTF8_Blended(sized->font, text, SDL_Color{255, 255, 255, 255});
    TTF_SetFontKerning(sized->font, 1);
    ASSERT_NE(ref, nullptr);
    // On a little-endian machine this format stores the bytes as R, G, B, A, which is what
    // InkColumns reads. SDL gives the pitch in bytes, hence the division by 4.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(ref, SDL_PIXELFORMAT_ABGR8888, 0);
    auto theirs = InkColumns(static_cast<uint8_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(ref);
    int kerning = 0;
    for (size_t i = 1; i < std::strlen(text); ++i)
        kerning += western->face()->Kerning(*sized, text[i - 1], text[i]);
    // Widths of ink are compared, not positions, because the label's image has padding that the
    // SDL surface lacks.
    EXPECT_NEAR(mine.second - mine.first, theirs.second - theirs.first + kerning, 2);
    EXPECT_GE(mine.first, 1) << "the padding keeps the overhang of the j inside the image";
}

TEST(UILabelTest, AnUnchangedLabelIsNotRenderedAgain) {
    UIScene s;
    UILabel* l = MakeLabel(s, "Stars 007", 300, 60, UILabelOverflow::ShrinkContent);
    s.Frame();
    const UIImage* img = l->image();
    ASSERT_NE(img, nullptr);
    uint64_t v = img->version;
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_EQ(img->version, v);
    l->SetColor({0.6f, 1.0f, 1.0f, 0.5f});
    l->SetText("Stars 007");
    s.Frame();
    EXPECT_EQ(img->version, v) << "colour and an equal text only rebuild the quad";
    l->SetText("Stars 008");
    s.Frame();
    // Exactly one more: sizes tried while shrinking must not each count as a render. Reading
    // through the old img pointer also relies on the label updating its image in place.
    EXPECT_EQ(img->version, v + 1);
    l->transform().SetLocalPosition({40, 40, 0});
    s.Frame();
    EXPECT_EQ(img->version, v + 1) << "moving is free";
}

// A headless run draws only the frames it captures; the UI still lays out in the others, so that text
// sizes and anchors stay current for the game.
TEST(UILabelTest, AFrameThatIsNotDrawnStillLaysTheTextOut) {
    UIScene s;
    RenderSystem& rs = s.world.System<RenderSystem>();
    rs.CreateOffscreenTarget(720, 1280);
    // Together with the offscreen target, and with no capture requested, this makes the frames
    // below run without drawing.
    rs.drawEveryFrame = false;
    UILabel* l = MakeLabel(s, "Stars 007", 300, 60, UILabelOverflow::ShrinkContent);
    s.Frame();
    ASSERT_NE(l->image(), nullptr);
    uint64_t v = l->image()->version;
    l->SetText("Stars 008");
    s.Frame();
    EXPECT_EQ(l->image()->version, v + 1) << "the new text is laid out without a drawn frame";
    EXPECT_EQ(s.ui.drawCalls(), 0) << "and nothing was drawn";
}

class UIFontTest : public testsupport::Sandbox {};

TEST_F(UIFontTest, DescriptorsNameFontsButNeverPaths) {
    UseOwnContent();
    auto write = [&](const char* name, const char* text) {
        WriteContent(std::string("Fonts/") + name, text);
    };
    write("ByFile.json", R"({"file": "DejaVuSans.ttf"})");
    write("ByFamily.json", R"({"family": "dejavu sans"})");
    // This and the next descriptor end in the same file name as ByFile, so it is the folder part
    // that gets them refused.
    write("Path.json", R"({"file": "../../../usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})");
    write("Absolute.json", R"({"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})");
    write("Unknown.json", R"({"family": "No Such Family Anywhere"})");
    write("Broken.json", R"({"family": )");
    LogCapture log;
    EXPECT_NE(UIFont::Load("Fonts/ByFile"), nullptr)
        << "a bare file name is found in the system's font folders";
    EXPECT_NE(UIFont::Load("Fonts/ByFamily"), nullptr) << "families match without regard to case";
    for (const char* bad : {"Fonts/Path", "Fonts/Absolute", "Fonts/Unknown", "Fonts/Broken", "Fonts/Missing"})
        EXPECT_EQ(UIFont::Load(bad), nullptr) << bad;
    // One error for each of the five bad names and none for the two good ones. The capture has to
    // exist before the first load to see them.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_EQ(UIFont::Load("Fonts/Path"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 5) << "a failure is reported once";

    EXPECT_EQ(UIFont::FromSystem("No Such Family Anywhere"), nullptr)
        << "fontconfig's substitute is not taken";
    auto families = UIFont::InstalledFamilies();
    // The family is listed in its own spelling, though the descriptor above found it in lower
    // case.
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
}
