#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// A maze piece: once the player has swum through it, its door closes behind, so that the way back is
// not the way in.
class Confuser : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Door;
    engine::Ref<engine::SceneObject> startPiece;
    engine::Ref<engine::SceneObject> endPiece;
    std::vector<engine::Ref<engine::SceneObject>> midPieces;
    std::vector<engine::Ref<engine::SceneObject>> Exits;
    bool buildDone = false;
    engine::Ref<GameManager> GManager;
    int totalExits = 0;

    // The pieces back in their start layout.
    void Reset();

    static void Reflect(engine::TypeBuilder<Confuser>& t);

    void Awake() override;
    void OnEnable() override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
