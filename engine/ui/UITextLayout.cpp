/*
 * Breaks UTF-8 text into lines of positioned glyphs and paints them into the alpha channel of a
 * white image. Layout decodes the text, picks a face for each code point, measures, finds the
 * allowed breaks, fills lines greedily and then applies the line limits. Compose paints from the
 * settings, sized faces, glyphs and lines that the last Layout stored, so Layout has to run first.
 * Glyph positions are relative to their own line; alignment and padding are added only in Compose.
 */
#include "engine/ui/UITextLayout.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/ui/UIImage.h"

namespace engine {

namespace {
// UTF-8 to code points; malformed bytes become U+FFFD one byte at a time.
void Decode(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 || (c >> 4) == 0xE || (c >> 3) == 0x1E) {
            len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
            uint32_t v = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            bool ok = i + len <= n;
            for (int k = 1; ok && k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc >> 6) != 0x2)
                    ok = false;
                else
                    v = (v << 6) | (cc & 0x3F);
            }
            // Smallest value allowed for each sequence length, which rejects overlong forms: C0 80
            // would decode to 0, below 0x80. On any failure len returns to 1, so the following
            // bytes are examined again: E2 82 41 gives U+FFFD, U+FFFD, 'A'.
            static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= minimum[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                cp = v;
            else
                len = 1;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

bool IsHangul(uint32_t cp) {
    return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F);
}

// Spaces are not painted, do not count towards a line's width at its end, and may hang past the
// wrap limit.
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == 0x3000 || cp == 0xA0;
}

// One iterator per thread, because it holds the text being scanned. If creation fails the null
// result is kept for that thread, and Layout then marks no breaks and can only cut lines between
// code points.
icu::BreakIterator* LineBreaker() {
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> b(
            icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) b.reset();
        return b;
    }();
    return it.get();
}
}  // namespace

bool UITextLayout::Layout(std::string_view utf8, const Settings& settings) {
    settings_ = settings;
    glyphs_.clear();
    lines_.clear();
    width_ = height_ = 0.0f;
    truncated_ = false;
    sized_.assign(settings.faces.size(), nullptr);
    for (size_t f = 0; f < settings.faces.size(); ++f)
        if (settings.faces[f]) sized_[f] = settings.faces[f]->At(settings.pixelSize);
    // Face 0 is the fallback for code points no face provides, so without it the layout stays
    // empty and counts as not truncated.
    if (sized_.empty() || !sized_[0]) return true;

    // Code points, without the controls that are not line breaks.
    Decode(utf8, cps_);
    // Compacts in place; w never passes the read position. Dropping '\r' makes "\r\n" a single
    // break.
    size_t w = 0;
    for (uint32_t cp : cps_) {
        if (cp == '\t') cp = ' ';
        if (cp == '\n' || cp >= 0x20) cps_[w++] = cp;
    }
    cps_.resize(w);
    size_t n = cps_.size();

    // Faces, advances and kerning.
    faceOf_.assign(n, 0);
    advance_.assign(n, 0.0f);
    std::vector<float> kern(n, 0.0f);
    std::vector<uint8_t> used(sized_.size(), 0);
    // Face 0 always counts towards the line height, even if every glyph comes from another face.
    used[0] = 1;
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = cps_[i];
        if (cp == '\n') continue;
        int face = 0;
        for (size_t f = 0; f < settings.faces.size(); ++f)
            if (sized_[f] && settings.faces[f]->Provides(cp)) {
                face = static_cast<int>(f);
                break;
            }
        faceOf_[i] = face;
        used[static_cast<size_t>(face)] = 1;
        UIFontFace::Sized& s = *sized_[static_cast<size_t>(face)];
        advance_[i] = static_cast<float>(settings.faces[static_cast<size_t>(face)]->Metrics(s, cp).advance);
        // kern[i] is the adjustment between i - 1 and i. It stays 0 across a hard break or a
        // change of face, as a pair is only looked up within one face.
        if (i > 0 && cps_[i - 1] != '\n' && faceOf_[i - 1] == face)
            kern[i] =
                static_cast<float>(settings.faces[static_cast<size_t>(face)]->Kerning(s, cps_[i - 1], cp));
    }
    // The tallest used face sets the spacing of all lines, so a single fallback glyph can spread
    // the whole text.
    lineSkip_ = 0;
    ascent_ = 0;
    for (size_t f = 0; f < sized_.size(); ++f)
        if (used[f] && sized_[f]) {
            lineSkip_ = std::max(lineSkip_, sized_[f]->lineSkip);
            ascent_ = std::max(ascent_, sized_[f]->ascent);
        }

    // Where lines may break, by the Unicode line-breaking rules.
    breakBefore_.assign(n + 1, 0);
    if (settings.wrap && settings.maxWidth > 0 && n > 0) {
        if (icu::BreakIterator* bi = LineBreaker()) {
            icu::UnicodeString u;
            // ICU reports breaks in UTF-16 units, and a code point above U+FFFF takes two: 'A',
            // U+1F600, 'B' gives 0, 1, 1, 2, then 3 for the end. That end boundary is why
            // breakBefore_ has n + 1 entries.
            std::vector<int> cpAt;  // UTF-16 index -> code point index
            for (size_t i = 0; i < n; ++i) {
                int32_t before = u.length();
                u.append(static_cast<UChar32>(cps_[i]));
                for (int32_t k = before; k < u.length(); ++k) cpAt.push_back(static_cast<int>(i));
            }
            cpAt.push_back(static_cast<int>(n));
            bi->setText(u);
            for (int32_t b = bi->first(); b != icu::BreakIterator::DONE; b = bi->next())
                if (b >= 0 && b <= u.length())
                    breakBefore_[static_cast<size_t>(cpAt[static_cast<size_t>(b)])] = 1;
        }
        // Korean is set with its words kept whole, breaking at the spaces between them, where the
        // rules would also break between any two syllables.
        for (size_t i = 1; i < n; ++i)
            if (IsHangul(cps_[i - 1]) && IsHangul(cps_[i])) breakBefore_[i] = 0;
    }

    float maxW = static_cast<float>(settings.maxWidth);
    auto emit = [&](size_t start, size_t end) {
        Line line;
        line.first = static_cast<int>(glyphs_.size());
        float x = 0.0f, right = 0.0f;
        for (size_t k = start; k < end; ++k) {
            // The first glyph of a line takes no kerning, since its predecessor is on another
            // line.
            if (k > start) x += kern[k];
            glyphs_.push_back({cps_[k], faceOf_[k], x});
            // right stops at the last visible glyph, so trailing spaces and the spacing after it
            // do not shift centred or right-aligned lines.
            if (!IsSpace(cps_[k])) right = x + advance_[k];
            x += advance_[k] + settings.spacingX;
        }
        line.count = static_cast<int>(glyphs_.size()) - line.first;
        line.width = std::max(0.0f, right);
        lines_.push_back(line);
    };
    size_t i = 0;
    // i may equal n so that text ending in a line break gets a final empty line: "a\n" gives two
    // lines.
    while (i <= n) {
        // One paragraph: up to the next hard break.
        size_t paraEnd = i;
        while (paraEnd < n && cps_[paraEnd] != '\n') ++paraEnd;
        size_t lineStart = i;
        while (true) {
            size_t end = paraEnd;
            if (settings.wrap && settings.maxWidth > 0) {
                float x = 0.0f;
                size_t lastBreak = lineStart;
                for (size_t j = lineStart; j < paraEnd; ++j) {
                    // Recorded before the width test, so a line can break right in front of the
                    // glyph that overflows. With advances of 10, no spacing or kerning and
                    // maxWidth 35, "ab cd" overflows at 'c' (40) and breaks there, leaving "ab "
                    // with width 20.
                    if (j > lineStart && breakBefore_[j]) lastBreak = j;
                    if (j > lineStart) x += kern[j];
                    float right = x + advance_[j];
                    // j > lineStart puts at least one glyph on each wrapped line, so the loop
                    // advances even when one glyph is wider than maxWidth. The 0.01 absorbs float
                    // rounding.
                    if (j > lineStart && right > maxW + 0.01f && !IsSpace(cps_[j])) {
                        if (lastBreak > lineStart) {
                            end = lastBreak;
                        } else {
                            end = j;  // a word wider than the line is cut
                            // Layout returns false for a cut word even when all its glyphs are
                            // still placed on later lines.
                            truncated_ = true;
                        }
                        break;
                    }
                    x += advance_[j] + settings.spacingX;
                }
            }
            emit(lineStart, end);
            if (end >= paraEnd) break;
            lineStart = end;
        }
        i = paraEnd + 1;
    }
    // The loop makes one empty line for empty text; it is removed so that the size stays 0.
    if (n == 0) lines_.clear();

    // Line limits.
    size_t keep = lines_.size();
    if (settings.maxLines > 0) keep = std::min(keep, static_cast<size_t>(settings.maxLines));
    if (settings.clampLines && settings.maxHeight > 0 && keep > 1) {
        float lh = lineSkip_ + settings.spacingY;
        // The first line needs lineSkip_ and each further one lh: with maxHeight 50, lineSkip_ 20
        // and spacingY 2, floor(30 / 22) + 1 = 2 lines. The max with 1 keeps a negative spacingY
        // from making the divisor zero or negative.
        size_t fit =
            lineSkip_ > 0
                ? static_cast<size_t>(std::floor((settings.maxHeight - lineSkip_) / std::max(1.0f, lh))) + 1
                : keep;
        if (static_cast<float>(settings.maxHeight) < static_cast<float>(lineSkip_)) fit = 1;
        keep = std::min(keep, std::max<size_t>(1, fit));
    }
    if (keep < lines_.size()) {
        truncated_ = true;
        // Glyphs are stored line by line, so the first dropped line's start is the new glyph
        // count. It has to be read before lines_ shrinks.
        glyphs_.resize(static_cast<size_t>(lines_[keep].first));
        lines_.resize(keep);
    }
    for (const Line& l : lines_) width_ = std::max(width_, l.width);
    if (!lines_.empty())
        height_ = std::max(
            0.0f, lines_.size() * static_cast<float>(lineSkip_) + (lines_.size() - 1) * settings.spacingY);
    return !truncated_;
}

void UITextLayout::Compose(UIImage& image, int pad, int& usedW, int& usedH) {
    usedW = std::max(1, static_cast<int>(std::ceil(width_)) + 2 * pad);
    usedH = std::max(1, static_cast<int>(std::ceil(height_)) + 2 * pad);
    // The image only grows, to multiples of 32 by 16 (a usedW of 70 gives 96), so later texts can
    // reuse it; usedW and usedH tell the caller which part is filled. An image that is already
    // large enough keeps its colour bytes, so it must come in white.
    if (usedW > image.width || usedH > image.height) {
        int nw = std::max(image.width, (usedW + 31) / 32 * 32);
        int nh = std::max(image.height, (usedH + 15) / 16 * 16);
        image.width = nw;
        image.height = nh;
        image.rgba.assign(static_cast<size_t>(nw) * nh * 4, 255);
    }
    // The image is white; only coverage (alpha) changes.
    for (size_t p = 3; p < image.rgba.size(); p += 4) image.rgba[p] = 0;
    float lh = lineSkip_ + settings_.spacingY;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        // Lines are aligned within the widest line, not within maxWidth, and shifted by whole
        // pixels.
        float offset = 0.0f;
        if (settings_.align == UITextAlign::Center)
            offset = std::round((width_ - line.width) * 0.5f);
        else if (settings_.align == UITextAlign::Right)
            offset = std::round(width_ - line.width);
        // Each top is rounded from the full product, so fractions do not add up: a step of 20.5
        // gives 0, 21, 41, 62.
        int top = pad + static_cast<int>(std::round(li * lh));
        for (int g = line.first; g < line.first + line.count; ++g) {
            const Glyph& gl = glyphs_[static_cast<size_t>(g)];
            if (IsSpace(gl.codepoint)) continue;
            size_t f = static_cast<size_t>(gl.face);
            UIFontFace::Sized& s = *sized_[f];
            const UIFontFace::Glyph& rg = settings_.faces[f]->Rendered(s, gl.codepoint);
            if (rg.coverage.empty()) continue;
            int x0 = pad + static_cast<int>(std::lround(offset + gl.x)) + rg.bitmapX;
            // Lowers faces with a smaller ascent so that baselines meet: ascent_ 20 against 16
            // starts 4 pixels further down.
            int y0 = top + (ascent_ - s.ascent);
            for (int y = 0; y < rg.bitmapHeight; ++y) {
                int dy = y0 + y;
                if (dy < 0 || dy >= image.height) continue;
                const uint8_t* src = &rg.coverage[static_cast<size_t>(y) * rg.bitmapWidth];
                uint8_t* row = &image.rgba[static_cast<size_t>(dy) * image.width * 4];
                for (int x = 0; x < rg.bitmapWidth; ++x) {
                    unsigned a = src[x];
                    if (!a) continue;
                    int dx = x0 + x;
                    if (dx < 0 || dx >= image.width) continue;
                    uint8_t& d = row[dx * 4 + 3];
                    // Adds coverage over what is already there, so overlapping glyphs do not erase
                    // each other: 128 over 128 gives 128 + 64 = 192. The result cannot exceed 255.
                    d = static_cast<uint8_t>(a + (d * (255u - a) + 127u) / 255u);
                }
            }
        }
    }
    image.Touch();
}

}  // namespace engine
