#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/UIFontFace.h"

namespace engine {

struct UIImage;

enum class UITextAlign { Left = 0, Center = 1, Right = 2 };

// Lays out UTF-8 text in pixels: glyphs from the first face that has them, kerning, extra spacing
// between letters and lines, hard line breaks ("\n"), and wrapping at the line-break opportunities of
// the Unicode rules (ICU), so that Chinese and Japanese wrap between characters and other scripts
// between words. Then composes the glyphs' coverage into an image, white, for the label to tint.
class UITextLayout {
public:
    struct Settings {
        std::vector<UIFontFace*> faces;
        int pixelSize = 16;
        float spacingX = 0.0f;  // pixels added between letters
        float spacingY = 0.0f;  // pixels added between lines
        int maxWidth = 0;       // wrap width in pixels, 0 for none
        int maxHeight = 0;      // with clamping, lines below it are dropped; 0 for none
        int maxLines = 0;       // 0 for no limit
        bool wrap = true;
        bool clampLines = false;
        UITextAlign align = UITextAlign::Left;
    };
    struct Glyph {
        uint32_t codepoint;
        int face;
        float x;  // pen position from the line's start
    };
    struct Line {
        int first = 0, count = 0;
        float width = 0.0f;
    };

    // Returns whether everything fits: no word wider than maxWidth had to be cut, and no line dropped.
    bool Layout(std::string_view utf8, const Settings& settings);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    float width() const { return width_; }
    float height() const { return height_; }
    float lineHeight() const { return lineSkip_ + settings_.spacingY; }
    int ascent() const { return ascent_; }
    bool truncated() const { return truncated_; }

    // Draws the laid-out text into `image` (grown when needed, never shrunk) with `padding` clear pixels
    // around it, each line aligned across the widest. Returns the used size through usedW/usedH.
    void Compose(UIImage& image, int padding, int& usedW, int& usedH);

private:
    Settings settings_;
    std::vector<uint32_t> cps_;
    std::vector<int> faceOf_;
    std::vector<float> advance_;
    std::vector<uint8_t> breakBefore_;
    std::vector<UIFontFace::Sized*> sized_;
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
    float width_ = 0.0f, height_ = 0.0f;
    int lineSkip_ = 0, ascent_ = 0;
    bool truncated_ = false;
};

}  // namespace engine
