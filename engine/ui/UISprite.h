#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class UIAtlas;
struct UISpriteData;

enum class UISpriteType { Simple = 0, Sliced = 1, Filled = 2 };
enum class UIFillDirection { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A sprite of a named atlas stretched over the widget. Sliced sprites keep their borders unscaled (nine
// parts); filled sprites show `fillAmount` of themselves, from the left (bottom) or, radially, clockwise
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

    // The sprite's data, or nullptr (a missing atlas or sprite is logged once and draws nothing).
    const UISpriteData* sprite();
    UIAtlas* atlas();
    // Sets the widget's size to the sprite's own.
    void MakePixelPerfect();

    void Prepare(float pixelsPerUnit) override;
    const UIImage* image() const override;
    bool passesColor() const override { return false; }
    static void Reflect(TypeBuilder<UISprite>& t);

protected:
    void OnFill(UIGeometry& g, float pixelsPerUnit) override;

private:
    void Resolve();
    void FillSimple(UIGeometry& g, const UISpriteData& s) const;
    void FillSliced(UIGeometry& g, const UISpriteData& s) const;
    void FillFilled(UIGeometry& g, const UISpriteData& s) const;

    std::string atlasName_ = "UI";
    std::string spriteName_ = "White";
    UISpriteType type_ = UISpriteType::Simple;
    UIFillDirection fillDirection_ = UIFillDirection::Radial360;
    float fillAmount_ = 1.0f;
    bool invert_ = false;

    UIAtlas* atlas_ = nullptr;
    const UISpriteData* data_ = nullptr;
    uint64_t atlasRevision_ = 0;
    bool resolved_ = false;
    bool reported_ = false;
};

}  // namespace engine
