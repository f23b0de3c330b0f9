#pragma once
#include "engine/ui/Widget.h"

namespace engine {

// A panel shape drawn from triangles, without an atlas: a rounded rectangle filled with the widget's
// colour (or a vertical gradient down to `bottomColor`), with an optional border, its edges softened
// over one screen pixel so that it stays smooth at any scale.
class UIRoundedRect : public Widget {
public:
    int cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(int r);
    int borderWidth() const { return borderWidth_; }
    void SetBorder(int width, Color color);
    Color borderColor() const { return borderColor_; }
    bool gradient() const { return gradient_; }
    void SetGradient(bool on, Color bottom);

    void Prepare(float pixelsPerUnit) override;
    bool passesColor() const override { return false; }
    bool geometryCarriesColor() const override { return true; }
    static void Reflect(TypeBuilder<UIRoundedRect>& t);

protected:
    void OnFill(UIGeometry& g, float pixelsPerUnit) override;

private:
    int cornerRadius_ = 16;
    int borderWidth_ = 0;
    Color borderColor_ = Color::white();
    bool gradient_ = false;
    Color bottomColor_ = Color::black();
    Color filledColor_;
};

}  // namespace engine
