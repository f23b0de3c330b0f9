/*
 * Lays out a label's text in screen pixels, renders it into the label's image and draws that image
 * as quads in UI units. Setters only mark the text as dirty; Prepare, or a getter that needs the
 * result, then runs Process if NeedsLayout finds a difference from the last run. Process records
 * the scale, font revision, pivot and size it worked with, picks the final font size and may
 * resize the widget. OnFill places the finished image by the alignment and adds copies for a
 * shadow or outline, using the recorded scale to get from pixels back to units.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
constexpr int kPadding = 2;  // clear pixels around the text, for overhanging glyphs and filtering
}

// "font" is bound to the resource name, so a font given to SetFont is not among these fields.
void UILabel::Reflect(TypeBuilder<UILabel>& t) {
    t.Base<Widget>()
        .Field("text", &UILabel::text_)
        .Field("font", &UILabel::fontName_)
        .Field("fontSize", &UILabel::fontSize_)
        .Field("spacingX", &UILabel::spacingX_)
        .Field("spacingY", &UILabel::spacingY_)
        .Field("alignment", &UILabel::alignment_)
        .Field("verticalAlignment", &UILabel::verticalAlignment_)
        .Field("overflow", &UILabel::overflow_)
        .Field("maxLineCount", &UILabel::maxLines_)
        .Field("multiLine", &UILabel::multiLine_)
        .Field("effect", &UILabel::effect)
        .Field("effectColor", &UILabel::effectColor)
        .Field("effectDistance", &UILabel::effectDistance);
}

void UILabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    MarkText();
}

UIFont* UILabel::font() {
    if (font_) return font_;
    // The flag records the attempt, not its success, so a missing font is not looked up again
    // until SetFontName clears it.
    if (!fontLoaded_) {
        fontLoaded_ = true;
        loadedFont_ = fontName_.empty() ? nullptr : UIFont::Load(fontName_);
        if (!loadedFont_) loadedFont_ = UIFont::Default();
    }
    return loadedFont_;
}

// Passing nullptr returns the label to the font named by fontName_.
void UILabel::SetFont(UIFont* f) {
    if (f == font_) return;
    font_ = f;
    MarkText();
}

void UILabel::SetFontName(const std::string& resourceName) {
    if (resourceName == fontName_) return;
    fontName_ = resourceName;
    fontLoaded_ = false;
    MarkText();
}

void UILabel::SetFontSize(int size) {
    size = std::clamp(size, 1, 512);
    if (size == fontSize_) return;
    fontSize_ = size;
    MarkText();
}

void UILabel::SetSpacing(int x, int y) {
    if (x == spacingX_ && y == spacingY_) return;
    spacingX_ = x;
    spacingY_ = y;
    MarkText();
}

void UILabel::SetAlignment(UILabelAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    MarkText();
}

void UILabel::SetVerticalAlignment(UILabelVerticalAlignment a) {
    if (a == verticalAlignment_) return;
    verticalAlignment_ = a;
    // Vertical alignment is read only in OnFill, so the existing layout and image stay valid.
    changed_ = true;
}

void UILabel::SetOverflow(UILabelOverflow o) {
    if (o == overflow_) return;
    overflow_ = o;
    MarkText();
}

void UILabel::SetMaxLineCount(int lines) {
    // Negative limits become 0, which means no limit.
    lines = std::max(0, lines);
    if (lines == maxLines_) return;
    maxLines_ = lines;
    MarkText();
}

void UILabel::SetMultiLine(bool on) {
    if (on == multiLine_) return;
    multiLine_ = on;
    MarkText();
}

bool UILabel::NeedsLayout(float k) {
    // The pivot counts because automatic alignment is derived from it.
    if (textDirty_ || k != layoutK_ || fontRevision_ != UIFont::Revision() || pivot() != layoutPivot_)
        return true;
    // The rectangle shapes the text unless the text shapes the rectangle.
    bool widthMatters = overflow_ != UILabelOverflow::ResizeFreely;
    bool heightMatters =
        overflow_ == UILabelOverflow::ShrinkContent || overflow_ == UILabelOverflow::ClampContent;
    return (widthMatters && width() != layoutW_) || (heightMatters && height() != layoutH_);
}

void UILabel::ProcessText() {
    Process(CurrentScale());
}

float UILabel::CurrentScale() const {
    UIRoot* r = root();
    float k = r ? r->pixelsPerUnit() : 0.0f;
    // Falls back to 1 without a root or a usable scale, which also keeps the divisions by the
    // scale valid.
    return k > 0.0f ? k : 1.0f;
}

void UILabel::EnsureLayout() {
    float k = CurrentScale();
    if (NeedsLayout(k)) Process(k);
}

void UILabel::Process(float k) {
    textDirty_ = false;
    layoutK_ = k;
    fontRevision_ = UIFont::Revision();
    layoutPivot_ = pivot();
    UITextLayout::Settings s;
    if (UIFont* f = font()) f->Faces(s.faces);
    s.spacingX = spacingX_ * k;
    s.spacingY = spacingY_ * k;
    s.maxLines = maxLines_;
    s.wrap = multiLine_ && overflow_ != UILabelOverflow::ResizeFreely;
    // Whole pixels, rounded down; the 0.01 absorbs float error, so 114.999 gives 115 and not 114.
    // Without wrapping the width is passed as 0.
    s.maxWidth = s.wrap ? std::max(1, static_cast<int>(std::floor(width() * k + 0.01f))) : 0;
    s.clampLines = overflow_ == UILabelOverflow::ClampContent;
    s.maxHeight = s.clampLines ? std::max(1, static_cast<int>(std::floor(height() * k + 0.01f))) : 0;
    Pivot p = pivot();
    UILabelAlignment a = alignment_;
    if (a == UILabelAlignment::Automatic) {
        float px = PivotOffset(p).x;
        // A pivot offset of 0 gives left, 0.5 center and 1 right. OnFill repeats this choice with
        // the same limits, and the two must agree.
        a = px < 0.25f   ? UILabelAlignment::Left
            : px > 0.75f ? UILabelAlignment::Right
                         : UILabelAlignment::Center;
    }
    s.align = a == UILabelAlignment::Left    ? UITextAlign::Left
              : a == UILabelAlignment::Right ? UITextAlign::Right
                                             : UITextAlign::Center;
    // A size of 24 at 1.5 pixels per unit is laid out at 36 pixels.
    int size = std::max(1, static_cast<int>(std::lround(fontSize_ * k)));
    s.pixelSize = size;
    // Without a face the layout is emptied and hasText_ cleared, so OnFill adds no quad.
    if (s.faces.empty()) {
        hasText_ = false;
        layout_.Layout("", s);
        finalPixelSize_ = size;
        return;
    }
    layout_.Layout(text_, s);
    if (overflow_ == UILabelOverflow::ShrinkContent && !text_.empty()) {
        float maxW = width() * k, maxH = height() * k;
        // When wrapping, the width is not tested, because the lines were already broken to
        // maxWidth. Half a pixel of excess is tolerated.
        auto fits = [&] {
            return !layout_.truncated() && layout_.height() <= maxH + 0.5f &&
                   (s.wrap || layout_.width() <= maxW + 0.5f);
        };
        if (!fits()) {
            // The largest size that fits, by bisection: a guess from the overflow lands below it when
            // the text wraps (fewer lines at a smaller size), and a label shrunk more than it must reads
            // smaller than its neighbours. Size 1 is kept when nothing fits.
            int fitting = 1, tooLarge = size;
            // tooLarge is always a size that failed. If 17 is the largest that fits and the start
            // is 24, the tries are 12, 18, 15, 16 and 17.
            while (tooLarge - fitting > 1) {
                int mid = (fitting + tooLarge) / 2;
                s.pixelSize = mid;
                layout_.Layout(text_, s);
                (fits() ? fitting : tooLarge) = mid;
            }
            size = fitting;
            // The last try may have been one that failed: if 16 is the largest that fits, the loop
            // ends after trying 17, and the text has to be laid out again at 16.
            if (s.pixelSize != size) {
                s.pixelSize = size;
                layout_.Layout(text_, s);
            }
        }
    }
    finalPixelSize_ = size;
    layoutW_ = width();
    layoutH_ = height();
    if (overflow_ == UILabelOverflow::ResizeFreely) {
        // Rounded up so the widget is not smaller than its text, while the 0.01 stops float error
        // from adding a unit: 150 pixels at scale 1.5 give 100 units, not 101.
        SetDimensions(static_cast<int>(std::ceil(layout_.width() / k - 0.01f)),
                      static_cast<int>(std::ceil(layout_.height() / k - 0.01f)));
    } else if (overflow_ == UILabelOverflow::ResizeHeight) {
        SetHeight(static_cast<int>(std::ceil(layout_.height() / k - 0.01f)));
    }
    // Read again after the resize, so the label's own change does not look like a new size to
    // NeedsLayout.
    layoutW_ = width();
    layoutH_ = height();
    hasText_ = !layout_.lines().empty() && layout_.width() > 0.0f;
    if (hasText_) layout_.Compose(image_, kPadding, usedW_, usedH_);
    changed_ = true;
}

void UILabel::Prepare(float pixelsPerUnit) {
    if (NeedsLayout(pixelsPerUnit)) Process(pixelsPerUnit);
    // OnFill stores the color and effect it used; comparing them here notices a change without a
    // new layout. This must precede Widget::Prepare so that changed_ is already set.
    if (!(filledColor_ == color()) || filledEffect_ != effect) changed_ = true;
    Widget::Prepare(pixelsPerUnit);
}

Vector2 UILabel::printedSize() {
    EnsureLayout();
    return {layout_.width() / layoutK_, layout_.height() / layoutK_};
}

int UILabel::finalFontSize() {
    EnsureLayout();
    // Text shrunk to 27 pixels at scale 1.5 reports 18.
    return static_cast<int>(std::lround(finalPixelSize_ / layoutK_));
}

int UILabel::lineCount() {
    EnsureLayout();
    return static_cast<int>(layout_.lines().size());
}

void UILabel::OnFill(UIGeometry& g, float) {
    // Stored before the early return, or a label without text would be marked as changed on every
    // Prepare.
    filledColor_ = color();
    filledEffect_ = effect;
    if (!hasText_ || image_.empty() || layoutK_ <= 0.0f) return;
    // The scale the image was rendered at, which is the one its pixel sizes have to be divided by.
    float k = layoutK_;
    float tw = layout_.width() / k, th = layout_.height() / k;
    Rect r = localRect();
    Vector2 po = pivotOffset();
    UILabelAlignment a = alignment_;
    if (a == UILabelAlignment::Automatic)
        a = po.x < 0.25f   ? UILabelAlignment::Left
            : po.x > 0.75f ? UILabelAlignment::Right
                           : UILabelAlignment::Center;
    UILabelVerticalAlignment v = verticalAlignment_;
    if (v == UILabelVerticalAlignment::Automatic)
        v = po.y > 0.75f   ? UILabelVerticalAlignment::Top
            : po.y < 0.25f ? UILabelVerticalAlignment::Bottom
                           : UILabelVerticalAlignment::Middle;
    float x0 = a == UILabelAlignment::Left    ? r.xMin()
               : a == UILabelAlignment::Right ? r.xMax() - tw
                                              : r.center().x - tw * 0.5f;
    float top = v == UILabelVerticalAlignment::Top      ? r.yMax()
                : v == UILabelVerticalAlignment::Bottom ? r.yMin() + th
                                                        : r.center().y + th * 0.5f;
    // Whole pixels, so that the glyphs land on the screen's pixel grid.
    x0 = std::round(x0 * k) / k;
    // At scale 1.5, 10.4 units are 15.6 pixels, rounded to 16 and returned as about 10.67 units.
    top = std::round(top * k) / k;
    float pad = kPadding / k;
    // The quad starts the padding's width outside the text, so the text itself lands on x0 and
    // top.
    float qx0 = x0 - pad, qx1 = x0 - pad + usedW_ / k;
    float qy1 = top + pad, qy0 = top + pad - usedH_ / k;
    // The image can be larger than the part in use, so the texture coordinates stop at the used
    // size.
    float u1 = static_cast<float>(usedW_) / image_.width, v1 = static_cast<float>(usedH_) / image_.height;
    Color main = color();
    // The effect fades with the label: an effect alpha of 0.6 on a label at 0.5 gives 0.3.
    Color shade = effectColor.WithAlpha(effectColor.a * main.a);
    auto quad = [&](float dx, float dy, Color c) {
        g.AddQuad(qx0 + dx, qy0 + dy, qx1 + dx, qy1 + dy, 0, 0, u1, v1, c);
    };
    if (effect == UILabelEffect::Shadow) {
        // The y distance is negated because y runs up: a positive distance drops the shadow below
        // the text.
        quad(effectDistance.x, -effectDistance.y, shade);
    } else if (effect == UILabelEffect::Outline) {
        float d = effectDistance.x, e = effectDistance.y;
        // The outline is four copies of the text, one shifted towards each corner.
        quad(-d, -e, shade);
        quad(d, -e, shade);
        quad(-d, e, shade);
        quad(d, e, shade);
    }
    // Added last, so the text is drawn over its shadow or outline.
    quad(0, 0, main);
}

}  // namespace engine
