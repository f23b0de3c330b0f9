#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {
class UISprite;
}
namespace Deeplume::NPC {
class LifeformConfig;
}
namespace Deeplume::Services::GameSaving {
class GameSaver;
}
class Encyclopedia;

// One cell of the encyclopedia's grid: the lifeform's coloured picture over its silhouette. The
// window fills it page by page; a tap shows the entry's details.
class EncyclopediaEntry : public engine::UIEventReceiver {
public:
    engine::Ref<Encyclopedia> encyclopedia;
    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    engine::Ref<engine::UISprite> iconSprite;
    engine::Ref<engine::UISprite> iconSpriteShadow;
    engine::Vector3 localPosition;
    // A record of the exploration manager's database, or null.
    const Deeplume::NPC::LifeformConfig* DisplayedLifeform = nullptr;
    std::string displayedKohatora;

    void OnClick();
    void DoPopTween(float delay);
    // Hides the cell, picture and silhouette, and forgets what it showed.
    void Clear();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }
    static void Reflect(engine::TypeBuilder<EncyclopediaEntry>& t);
};
