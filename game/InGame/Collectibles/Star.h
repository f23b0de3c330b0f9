#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Collider2D;
}
class GameManager;

// A star placed in a chunk's scene. Whether it shows is drawn when it is enabled: rarer ones less often,
// a little more often deep into a run, never once the wallet nears full. A touch pays two stars; a
// tutorial star always shows and gives one, and only to an empty wallet.
class Star : public engine::Component {
public:
    static constexpr int kNoNewStarsFrom = 950;

    engine::Ref<GameManager> GManager;
    engine::Ref<engine::SceneObject> star;
    float rarity = 0.0f;
    bool checkDifficulty = false;
    bool tutorialStar = false;
    engine::Ref<engine::Collider2D> thisCollider2D;
    bool triggered = false;
    std::string FX_Collected = "Eat_FX";
    std::string SFX_Collected = "Eat";

    // The chance offset a star that checks the difficulty takes off its draw: 0.1 at the start of a run,
    // nothing from difficulty 50 on.
    static float DifficultyOffset(int difficulty);

    static void Reflect(engine::TypeBuilder<Star>& t);
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Reset();

private:
    void Collect();
    void Show(bool shown);
};
