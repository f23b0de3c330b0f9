#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/Services/Data/Jellyfish.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
namespace Deeplume::Services::GameSaving {
class GameSaver;
}
class GameManager;
class JellyfishManager;

// The jellyfish window: one playable jellyfish at a time with its picture, name and five characteristic
// bars; arrows step through the roster, a locked one can be bought, an unlocked one chosen.
class JellyfishSelector : public engine::Component {
public:
    static constexpr const char* Starter = "Karumoana";  // unlocked whatever the saved game says

    bool isInitialized = false;
    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    engine::Ref<GameManager> gameManager;
    engine::Ref<JellyfishManager> jellyfishManager;
    int currentIndex = 0;
    Jellyfish displayedJellyfish;
    engine::Ref<engine::UISprite> jellyfishSprite;
    engine::Ref<engine::UILabel> nameLabel;
    engine::Ref<engine::SceneObject> previousJellyfishArrow;
    engine::Ref<engine::SceneObject> nextJellyfishArrow;
    engine::Ref<engine::UISprite> sizeSprite;
    engine::Ref<engine::UISprite> speedSprite;
    engine::Ref<engine::UISprite> resistanceSprite;
    engine::Ref<engine::UISprite> brightnessSprite;
    engine::Ref<engine::UISprite> lifetimeSprite;
    int barMaxWidth = 277;
    int barMinWidth = 49;
    int barMargin = 40;
    engine::Ref<engine::SceneObject> unlockButton;
    engine::Ref<engine::UILabel> unlockPriceLabel;
    engine::Ref<engine::SceneObject> selectButton;
    engine::Ref<engine::UILabel> balanceLabel;

    void Initialize();
    void GetSavedJellyfishIndex();
    void DisplayJellyfish(int index);
    void ShowPreviousJellyfish();
    void ShowNextJellyfish();
    void SelectJellyfish();
    void UnlockJellyfish();
    void OnJellyfishUnlocked(const Jellyfish& unlocked);
    void RefreshSelectability();
    void RefreshCharacteristics();
    void UpdateBalanceLabel(float value);
    // The width of a characteristic's bar: -1 to 1 spread over the bar, never below the minimum.
    int BarWidth(float value) const;
    bool IsUnlocked(const std::string& name) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<JellyfishSelector>& t);

private:
    void DisplayJellyfishAvailability();
    void MoveBalanceLabel();
    int RosterSize() const;
    uint64_t unlockToken_ = 0;
    engine::Tween balanceTween_;
};
