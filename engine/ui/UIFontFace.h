#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

// One font file opened through SDL2_ttf, at every pixel size the labels ask for. Glyph metrics and
// rendered glyphs (coverage only; labels are tinted when drawn) are cached per size, so laying out and
// composing a label's text after the first time touches no font code at all.
class UIFontFace {
public:
    struct Glyph {
        bool provided = false;
        int advance = 0;
        int minX = 0, maxX = 0;
        bool rendered = false;
        // The rendered coverage: `bitmapWidth` x `bitmapHeight` with its left edge at pen + bitmapX and
        // its top at the baseline - ascent.
        int bitmapX = 0, bitmapWidth = 0, bitmapHeight = 0;
        std::vector<uint8_t> coverage;
    };
    struct Sized {
        _TTF_Font* font = nullptr;
        int size = 0;
        int ascent = 0, descent = 0, lineSkip = 0, height = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::unordered_map<uint64_t, int> kerning;
    };

    ~UIFontFace();
    UIFontFace(const UIFontFace&) = delete;
    UIFontFace& operator=(const UIFontFace&) = delete;

    // The face of a font file (an absolute path the caller resolved), opened once per process; nullptr,
    // logged, when it cannot be read.
    static UIFontFace* Open(const std::string& path, int faceIndex = 0);
    const std::string& path() const { return path_; }
    const std::string& familyName() const { return family_; }

    // Pixel sizes are clamped to 1..512.
    Sized* At(int pixelSize);
    const Glyph& Metrics(Sized& s, uint32_t codepoint);
    const Glyph& Rendered(Sized& s, uint32_t codepoint);
    int Kerning(Sized& s, uint32_t previous, uint32_t codepoint);
    bool Provides(uint32_t codepoint);

private:
    UIFontFace() = default;
    std::string path_;
    std::string family_;
    int index_ = 0;
    std::vector<uint8_t> data_;  // the file, kept for SDL_ttf, which reads it lazily
    std::unordered_map<int, std::unique_ptr<Sized>> sizes_;
    std::unordered_map<uint32_t, bool> provides_;
};

}  // namespace engine
