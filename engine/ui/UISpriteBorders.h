#pragma once
#include <string_view>

namespace engine {

// The borders that stay unscaled when a sprite of the render atlases is drawn sliced (nine parts), in
// pixels of the sprite. The atlases hold the pictures; the UI keeps this one fact about some of them.
struct UISpriteBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left | bottom | right | top; }
};

class UISpriteBorders {
public:
    static void Set(std::string_view atlas, std::string_view sprite, UISpriteBorder border);
    // Zero borders for a sprite that has none.
    static UISpriteBorder Get(std::string_view atlas, std::string_view sprite);
};

}  // namespace engine
