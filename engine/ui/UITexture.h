#pragma once
#include "engine/ui/UIImage.h"
#include "engine/ui/Widget.h"

namespace engine {

struct Image;

// A widget that shows a picture of the program's own (a capture, a render target's read-back) over its
// whole rectangle, tinted by its colour. The picture is copied in, so its source may change or go away.
class UITexture : public Widget {
public:
    // Copies an RGB or RGBA picture; an empty one hides the widget's content.
    void SetTexture(const Image& picture);
    void ClearTexture();
    bool hasTexture() const { return !image_.empty(); }

    const UIImage* image() const override { return image_.empty() ? nullptr : &image_; }
    bool passesColor() const override { return false; }
    static void Reflect(TypeBuilder<UITexture>& t);

protected:
    void OnFill(UIGeometry& g, float pixelsPerUnit) override;

private:
    UIImage image_;
};

}  // namespace engine
