#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UIFontFace;

// A font as labels name it. It draws from its own face (a font file) and from its replacement: when a
// replacement is set, glyphs come from the replacement first, and from the font's own face where the
// replacement has none; so one localisable font can be pointed at the Chinese, Japanese or Korean font
// when the language changes, and every label that uses it follows.
//
// Fonts come from the content folder by resource name ("Fonts/Font_Western" reads
// content/Fonts/Font_Western.json), a small descriptor naming the font:
//   {"family": "DejaVu Sans", "style": "Book", "file": "DejaVuSans.ttf", "index": 0}
// "family" (and "style") is looked up through fontconfig and must name an installed family; failing
// that "file", a bare file name, is searched for in the system's font folders (/usr/share/fonts and
// /usr/local/share/fonts). A descriptor never holds a path. Fonts live for the whole process.
class UIFont {
public:
    // nullptr, logged once, when the descriptor is missing or names no installed font.
    static UIFont* Load(std::string_view resourceName);
    // The Western UI font ("Fonts/Font_Western"), else the system's sans-serif font; nullptr only when
    // the system has no font at all.
    static UIFont* Default();
    // An operating-system font by family name, made usable by labels (a "dynamic" font); nullptr when
    // no installed family has that name.
    static UIFont* FromSystem(std::string_view family);
    // A font with no face of its own, drawing only from its replacement (or the default font).
    static UIFont* Create(std::string_view name);
    // The family names installed in the operating system, sorted, without repeats.
    static std::vector<std::string> InstalledFamilies();

    const std::string& name() const { return name_; }
    bool isDynamic() const { return dynamic_; }
    UIFont* replacement() const { return replacement_; }
    // nullptr clears it. A replacement that would loop back to this font is refused (logged).
    void SetReplacement(UIFont* font);
    UIFontFace* face() const { return face_; }

    // The faces glyphs are taken from, in order of preference; never empty while any font exists.
    void Faces(std::vector<UIFontFace*>& out) const;
    // Rises whenever any font's replacement changes, so that labels know to lay out again.
    static uint64_t Revision();

private:
    UIFont() = default;
    std::string name_;
    UIFontFace* face_ = nullptr;
    UIFont* replacement_ = nullptr;
    bool dynamic_ = false;
};

}  // namespace engine
