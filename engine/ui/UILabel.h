#pragma once
#include <string>

#include "engine/ui/UIImage.h"
#include "engine/ui/UITextLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

class UIFont;

// What a label does when its text does not fit its rectangle: shrink the font until it fits, cut the
// lines that do not fit, grow the widget to the text (no wrapping), or grow only its height.
enum class UILabelOverflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
// Automatic follows the pivot (a left pivot aligns left, a top pivot aligns to the top, ...).
enum class UILabelAlignment { Automatic = 0, Left = 1, Center = 2, Right = 3 };
enum class UILabelVerticalAlignment { Automatic = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class UILabelEffect { None = 0, Shadow = 1, Outline = 2 };

// Text in a font: UTF-8 with line breaks, a whole font size in UI units, extra horizontal and vertical
// spacing in UI units, alignment and overflow. The text is laid out and rendered into the label's own
// image only when something that shapes it changes (text, font or its replacement, size, spacing,
// width for wrapping, the screen's scale); a label that does not change costs nothing per frame, and
// a colour change only recolours its quad. Glyphs are rendered at the screen's pixel size, so text
// stays sharp at any resolution.
class UILabel : public Widget {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // The font: one set in code wins; otherwise the font resource named by `fontName`
    // ("Fonts/Font_Western" by default); the default font when neither loads.
    UIFont* font();
    void SetFont(UIFont* font);
    const std::string& fontName() const { return fontName_; }
    void SetFontName(const std::string& resourceName);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    int spacingX() const { return spacingX_; }
    int spacingY() const { return spacingY_; }
    void SetSpacing(int x, int y);
    UILabelAlignment alignment() const { return alignment_; }
    void SetAlignment(UILabelAlignment a);
    UILabelVerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(UILabelVerticalAlignment a);
    UILabelOverflow overflow() const { return overflow_; }
    void SetOverflow(UILabelOverflow o);
    // 0 for no limit.
    int maxLineCount() const { return maxLines_; }
    void SetMaxLineCount(int lines);
    // Without it, lines break only at "\n".
    bool multiLine() const { return multiLine_; }
    void SetMultiLine(bool on);
    UILabelEffect effect = UILabelEffect::None;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.6f};
    Vector2 effectDistance{1.5f, 1.5f};

    // Lays the text out now (Prepare does it before drawing). Under no root, one pixel per UI unit.
    void ProcessText();
    // The text's size in UI units, and the font size it was printed at (smaller when shrunk).
    Vector2 printedSize();
    int finalFontSize();
    int lineCount();
    // The last layout (current after ProcessText, printedSize or a frame).
    const UITextLayout& layout() const { return layout_; }
    float layoutPixelsPerUnit() const { return layoutK_; }

    void Prepare(float pixelsPerUnit) override;
    const UIImage* image() const override { return image_.empty() || !hasText_ ? nullptr : &image_; }
    bool passesColor() const override { return false; }
    bool geometryCarriesColor() const override { return true; }
    bool snapsToPixels() const override { return true; }
    static void Reflect(TypeBuilder<UILabel>& t);

protected:
    void OnFill(UIGeometry& g, float pixelsPerUnit) override;

private:
    void MarkText() { textDirty_ = true; }
    bool NeedsLayout(float k);
    float CurrentScale() const;
    void EnsureLayout();
    void Process(float k);

    std::string text_;
    std::string fontName_ = "Fonts/Font_Western";
    UIFont* font_ = nullptr;
    UIFont* loadedFont_ = nullptr;
    bool fontLoaded_ = false;
    int fontSize_ = 24;
    int spacingX_ = 0;
    int spacingY_ = 0;
    UILabelAlignment alignment_ = UILabelAlignment::Automatic;
    UILabelVerticalAlignment verticalAlignment_ = UILabelVerticalAlignment::Automatic;
    UILabelOverflow overflow_ = UILabelOverflow::ShrinkContent;
    int maxLines_ = 0;
    bool multiLine_ = true;

    UITextLayout layout_;
    UIImage image_;
    bool textDirty_ = true;
    bool hasText_ = false;
    float layoutK_ = 0.0f;
    int layoutW_ = -1, layoutH_ = -1;
    Pivot layoutPivot_ = Pivot::Center;
    uint64_t fontRevision_ = 0;
    int usedW_ = 0, usedH_ = 0;
    int finalPixelSize_ = 0;
    Color filledColor_;
    UILabelEffect filledEffect_ = UILabelEffect::None;
};

}  // namespace engine
