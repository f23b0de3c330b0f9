#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/UIImage.h"

namespace engine {

// One sprite of an atlas: its pixel rectangle (origin top left) and the borders that stay unscaled when
// it is drawn sliced.
struct UISpriteData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    bool hasBorder() const { return borderLeft | borderRight | borderTop | borderBottom; }
};

// A page of sprites drawn procedurally (the game ships no image files). Atlases live for the whole
// process in a registry by name; registering a name again replaces the contents of the same atlas
// object, so sprites that use it pick the new pixels up. The toolkit's own atlas "UI" holds the basic
// shapes (see UIShapes) and is built on first use.
class UIAtlas {
public:
    // Paints a sprite into `rgba` (width * height * 4, straight alpha, rows top to bottom, cleared).
    using Painter = std::function<void(int width, int height, uint8_t* rgba)>;

    explicit UIAtlas(std::string name) : name_(std::move(name)) {}
    UIAtlas(const UIAtlas&) = delete;
    UIAtlas& operator=(const UIAtlas&) = delete;

    const std::string& name() const { return name_; }
    const UISpriteData* GetSprite(std::string_view sprite) const;
    std::vector<std::string> spriteNames() const;
    const UIImage& image() const { return image_; }
    // Rises whenever the contents change; sprites compare it to know when to look their data up again.
    uint64_t revision() const { return revision_; }

    // Building: add sprites, then Pack lays them out on one page (with a 2-pixel gutter of repeated edge
    // pixels, so that filtering never blends in a neighbour).
    void Add(std::string sprite, int width, int height, Painter painter, int borderLeft, int borderBottom,
             int borderRight, int borderTop);
    void Add(std::string sprite, int width, int height, Painter painter, int border = 0) {
        Add(std::move(sprite), width, height, std::move(painter), border, border, border, border);
    }
    bool Pack();

    // The registry. Find builds the toolkit's own atlas on first use and returns nullptr for an unknown
    // name; Register takes a packed atlas and returns the registered object.
    static UIAtlas* Find(std::string_view name);
    static UIAtlas* Register(std::unique_ptr<UIAtlas> atlas);
    static constexpr const char* DefaultName = "UI";

private:
    struct Pending {
        UISpriteData data;
        Painter painter;
    };
    std::string name_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, UISpriteData> sprites_;
    UIImage image_;
    uint64_t revision_ = 1;
};

}  // namespace engine
