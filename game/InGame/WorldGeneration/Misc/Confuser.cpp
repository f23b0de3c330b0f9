/*
 * Runs a maze piece through one cycle per activation: enabling opens the door and restores the
 * start layout, and the player's first exit from the trigger shuts the door until the piece is
 * enabled again.
 */
#include "game/InGame/WorldGeneration/Misc/Confuser.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/GameManager.h"

void Confuser::Reflect(engine::TypeBuilder<Confuser>& t) {
    t.Field("Door", &Confuser::Door);
    t.Field("startPiece", &Confuser::startPiece);
    t.Field("endPiece", &Confuser::endPiece);
    t.Field("midPieces", &Confuser::midPieces);
    t.Field("Exits", &Confuser::Exits);
    t.Message("Reset", &Confuser::Reset);
}

void Confuser::Awake() {
    if (engine::SceneObject* manager = world().Find("Manager"))
        GManager = manager->GetComponent<GameManager>();
    totalExits = static_cast<int>(Exits.size());
}

void Confuser::OnEnable() {
    buildDone = false;
    if (Door) Door->SetActive(false);
    Reset();
}

// Leaves the door and `buildDone` alone, so the "Reset" message by itself does not reopen a piece
// that has already closed.
void Confuser::Reset() {
    for (auto& piece : midPieces)
        if (piece) piece->SetActive(false);
    if (startPiece) startPiece->SetActive(true);
    if (endPiece) endPiece->SetActive(false);
}

void Confuser::OnTriggerExit2D(engine::Collider2D& other) {
    if (buildDone || !other.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    if (Door) Door->SetActive(true);
    buildDone = true;
}
