#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

class GameManager;
class Jelly;
namespace engine {
class ParticleSystem;
}

// A trigger that drops the player at another point of its chunk (one of several, drawn at random), the
// camera and the player's trails moving along so that the view does not jump.
class Teleporter : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> dropPoints;
    int totalDPs = 0;
    bool randomize = false;
    engine::Ref<engine::SceneObject> gameManagerGO;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<Jelly> playerScript;
    engine::Ref<engine::ParticleSystem> pSwimParticles;
    engine::Ref<engine::ParticleSystem> pBubbleParticles;
    engine::Ref<engine::SceneObject> mainCam;

    static void Reflect(engine::TypeBuilder<Teleporter>& t);
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
