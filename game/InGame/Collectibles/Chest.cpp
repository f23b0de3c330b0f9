/*
 * Runs a chest from each enabling to the next disabling. Enabling closes the lid, puts the lid's
 * collider object back and starts the rocking; the first contact with the player opens the chest,
 * and opening ends in a draw that may spawn one star. The rocking and the opening share topTween,
 * so it is killed before each new use. Spawned stars are remembered so that disabling can hand
 * them back to their pool.
 */
#include "game/InGame/Collectibles/Chest.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/pool/Pools.h"
#include "engine/render/ParticleSystem.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/Collectibles/Pickups.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"

using Deeplume::Constants::SpawnPoolNames;

void Chest::Reflect(engine::TypeBuilder<Chest>& t) {
    t.Field("top", &Chest::top)
        .Field("topCollider", &Chest::topCollider)
        .Field("spawnPoint", &Chest::spawnPoint)
        .Field("idleBubbles", &Chest::idleBubbles)
        .Field("idleTweenMaxEuler", &Chest::idleTweenMaxEuler)
        .Field("openTweenMaxEuler", &Chest::openTweenMaxEuler)
        .Field("FX_Open", &Chest::FX_Open);
}

float Chest::LotteryThreshold(int difficulty) {
    // At difficulty 4 the clamp yields 0.06, so the threshold is 0.26. The clamp keeps the result
    // between 0.2 and 0.3 for whatever difficulty comes in, negative ones included.
    return 0.2f + std::clamp(0.1f - static_cast<float>(difficulty) / 100.0f, 0.0f, 0.1f);
}

void Chest::Awake() {
    gameManager = GameManager::Instance();
    if (engine::Collider2D* lid = topCollider.Get()) {
        topColliderGO = &lid->gameObject();
        // Recorded once, before any opening has lifted the lid's collider, so that OnEnable has a
        // rest position to return to.
        topColStartLocPos = lid->transform().LocalPosition();
    }
    float angle = spawnPoint ? spawnPoint->transform.EulerAngles().z : transform().EulerAngles().z;
    // Only the turn about z is kept, so a star leans with the spawn point in the play plane but
    // never tips out of it.
    spawnRotation = engine::Quaternion::Euler(0.0f, 0.0f, angle);
}

void Chest::OnEnable() {
    spawnedCollectibles.clear();
    if (engine::SceneObject* lid = topColliderGO.Get()) {
        lid->SetActive(true);
        // A rise still running would lift the collider away from its rest position again and then
        // switch it off, so it is stopped before the position is restored.
        topColTween.Kill();
        lid->transform.SetLocalPosition(topColStartLocPos);
    }
    if (engine::ParticleSystem* bubbles = idleBubbles.Get()) bubbles->Play();
    triggered = false;
    topTween.Kill();
    if (engine::SceneObject* lid = top.Get()) {
        // The rocking swings between this angle and idleTweenMaxEuler; without the reset it would
        // start from wherever the last opening left the lid.
        lid->transform.SetLocalEulerAngles({});
        topTween = engine::Tween::LocalRotate(lid->transform, idleTweenMaxEuler, 1.0f)
                       .SetEase(engine::Ease::InOutQuad)
                       .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // Taken at enabling, so the draw uses this value even if the run's difficulty rises before the
    // chest is touched.
    curDifficulty = gameManager ? gameManager->Difficulty : 0;
}

void Chest::OnDisable() {
    topTween.Kill();
    topColTween.Kill();
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    // Only the stars of their spawn here: one the pool has since handed to another chest stays there.
    engine::SpawnPool& loose = engine::Pools::Get(world()).Pool(SpawnPoolNames::LooseElements);
    for (const engine::PooledRef& star : spawnedCollectibles) loose.Despawn(star);
    spawnedCollectibles.clear();
}

void Chest::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (triggered || !collision.CompareTag(Deeplume::Constants::TagStrings::Player)) return;
    // Set before opening, so further contacts neither count the achievement again nor draw a
    // second star.
    triggered = true;
    Open();
}

void Chest::Open() {
    AchievementManager::IncrementAchievementById(AchievementsIds::treasureHunter(), 1);
    topTween.Kill();
    if (engine::SceneObject* lid = top.Get())
        topTween = engine::Tween::LocalRotate(lid->transform, openTweenMaxEuler, 0.6f)
                       .SetEase(engine::Ease::OutQuad);
    if (engine::SceneObject* lid = topColliderGO.Get()) {
        // The callback runs half a second later and looks the object up again through the Ref
        // instead of keeping a raw pointer.
        engine::Ref<engine::SceneObject> lidRef(lid);
        topColTween = engine::Tween::LocalMoveY(lid->transform, kLidRiseY, 0.5f).OnComplete([lidRef] {
            if (engine::SceneObject* o = lidRef.Get()) o->SetActive(false);
        });
    }
    engine::Vector3 at = spawnPoint ? spawnPoint->transform.Position() : transform().Position();
    Pickups::SpawnEffect(world(), FX_Open, at, engine::Quaternion::identity(), kEffectSeconds);
    if (engine::ParticleSystem* bubbles = idleBubbles.Get()) bubbles->Stop();
    DrawLottery();
}

void Chest::DrawLottery() {
    if (gameManager && gameManager->gameOver) return;
    if (engine::Random::Value() <= LotteryThreshold(curDifficulty)) return;
    engine::Vector3 at = spawnPoint ? spawnPoint->transform.Position() : transform().Position();
    engine::SpawnPool& loose = engine::Pools::Get(world()).Pool(SpawnPoolNames::LooseElements);
    // A failed spawn adds nothing to the list, so OnDisable only meets handles of stars that did
    // appear.
    if (engine::SceneObject* star = loose.Spawn("PopStar", at, spawnRotation).Get())
        spawnedCollectibles.push_back(loose.Track(star));
}
