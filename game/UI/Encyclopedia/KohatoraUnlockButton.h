#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
class ExplorationManager;

// The button of the Kohatora detail view that buys a creature's missing pieces with stars: 50 per
// missing piece and 50 more. Under it a small tab shows one dot per piece found, and the price counts
// down as the dots appear.
class KohatoraUnlockButton : public engine::UIEventReceiver {
public:
    static constexpr int kPricePerPiece = 50;
    static constexpr int kPiecesPerSet = 3;

    engine::Ref<ExplorationManager> explorationManager;
    std::string displayedKohatora;
    int discoveredPiecesCount = 0;
    int collectedSpecimens = 0;
    engine::Ref<engine::UILabel> priceLabel;
    int unlockPrice = 0;
    int tempPrice = 0;
    engine::Ref<engine::SceneObject> tab;
    engine::Vector3 tabStartPos;
    engine::Vector3 tabHiddenPos;
    std::vector<engine::Ref<engine::UISprite>> tabDots;
    int currentDotIndex = 0;
    engine::Tween buttonTween, tabTween, dotTween, priceTween;

    void ButtonPopUp();
    void ResetButton();
    void OnClick();

    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<KohatoraUnlockButton>& t);

private:
    void PopNextDot();
    void SetPriceText(int price);
};
