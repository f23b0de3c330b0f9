/*
 * Keeps an RGBA copy of a picture and draws it as one quad; SetTexture and ClearTexture both
 * rewrite that copy, touch it and mark the geometry changed, so that the next Prepare runs OnFill
 * again.
 */
#include "engine/ui/UITexture.h"

#include "engine/render/Image.h"

namespace engine {

void UITexture::Reflect(TypeBuilder<UITexture>& t) {
    t.Base<Widget>();
}

void UITexture::SetTexture(const Image& picture) {
    if (picture.empty() || (picture.channels != 3 && picture.channels != 4)) {
        ClearTexture();
        return;
    }
    image_.width = picture.width;
    image_.height = picture.height;
    size_t count = static_cast<size_t>(picture.width) * picture.height;
    image_.rgba.resize(count * 4);
    const uint8_t* src = picture.pixels.data();
    uint8_t* dst = image_.rgba.data();
    // The source steps by 3 or 4 bytes and the copy by 4. An RGB pixel 10, 20, 30 is stored as 10,
    // 20, 30, 255, which is opaque.
    for (size_t i = 0; i < count; ++i, src += picture.channels, dst += 4) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = picture.channels == 4 ? src[3] : 255;
    }
    image_.Touch();
    MarkAsChanged();
}

void UITexture::ClearTexture() {
    image_.width = image_.height = 0;
    image_.rgba.clear();
    image_.Touch();
    MarkAsChanged();
}

void UITexture::OnFill(UIGeometry& g, float) {
    if (image_.empty()) return;
    Rect r = localRect();
    g.AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, 0.0f, 0.0f, 1.0f, 1.0f, color());
}

}  // namespace engine
