#pragma once
#include <string>

#include "engine/ui/UISpriteBorders.h"
#include "engine/ui/Widget.h"

namespace engine {

class Atlas;
struct Sprite;

enum class UISpriteType { Simple = 0, Sliced = 1, Filled = 2 };
enum class UIFillDirection { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A sprite of a named render atlas stretched over the widget (the atlas "UI" holds the toolkit's own
// shapes, see UIShapes). Sliced sprites keep their borders (UISpriteBorders) unscaled, in nine parts;
// filled sprites show `fillAmount` of themselves, from the left (bottom) or, radially, clockwise
// from the top, as the star button's reload timer does. Atlas and sprite can change at run time.
class UISprite : public Widget {
public:
    const std::string& atlasName() const { return atlasName_; }
    void SetAtlas(const std::string& atlas);
    const std::string& spriteName() const { return spriteName_; }
    void SetSpriteName(const std::string& sprite);
    UISpriteType type() const { return type_; }
    void SetType(UISpriteType t);
    UIFillDirection fillDirection() const { return fillDirection_; }
    void SetFillDirection(UIFillDirection d);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Fills from the other end (right, top, counter-clockwise).
    bool invert() const { return invert_; }
    void SetInvert(bool invert);
    // Whether a sliced sprite draws its centre.
    bool fillCenter = true;

    // The sprite, or nullptr (a missing atlas or sprite is logged once and draws nothing).
    const Sprite* sprite();
    Atlas* atlas();
    // Sets the widget's size to the sprite's own.
    void MakePixelPerfect();

    void Prepare(float pixelsPerUnit) override;
    Atlas* atlasTexture() const override;
    bool passesColor() const override { return false; }
    static void Reflect(TypeBuilder<UISprite>& t);

protected:
    void OnFill(UIGeometry& g, float pixelsPerUnit) override;

private:
    void Resolve();
    void FillSimple(UIGeometry& g) const;
    void FillSliced(UIGeometry& g) const;
    void FillFilled(UIGeometry& g) const;

    std::string atlasName_ = "UI";
    std::string spriteName_ = "White";
    UISpriteType type_ = UISpriteType::Simple;
    UIFillDirection fillDirection_ = UIFillDirection::Radial360;
    float fillAmount_ = 1.0f;
    bool invert_ = false;

    Atlas* atlas_ = nullptr;
    const Sprite* data_ = nullptr;
    UISpriteBorder border_;
    uint64_t atlasVersion_ = 0;
    uint64_t generation_ = 0;
    int imageW_ = 1, imageH_ = 1;
    bool resolved_ = false;
    bool reported_ = false;
};

}  // namespace engine
