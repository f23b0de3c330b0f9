/*
 * Places a giant anemone by chance and decides whether the hint statue beside it appears. Each
 * enabling first looks in the saved game for the hint record, then makes the draw; the statue is
 * shown only if an anemone is placed and the hint is still unrecorded. Disabling returns the
 * anemone unless the application is quitting.
 */
#include "game/InGame/WorldGeneration/Wildlife/GiantAnemoneSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Services/GameSaving/GameSaver.h"

using Deeplume::Services::GameSaving::GameSaver;

void GiantAnemoneSpawner::Reflect(engine::TypeBuilder<GiantAnemoneSpawner>& t) {
    t.Field("probability", &GiantAnemoneSpawner::probability, 0.0, 1.0)
        .Field("tutorialTiki", &GiantAnemoneSpawner::tutorialTiki);
}

void GiantAnemoneSpawner::Awake() {
    gameSaver = GameSaver::Instance();
}

void GiantAnemoneSpawner::OnEnable() {
    GameSaver* saver = gameSaver.Get();
    bool hintShown = true;  // without the saved game, no hint rather than one shown at every visit
    if (saver) {
        const auto& done = saver->CurrentSavedGame().Tutorials;
        hintShown = std::find(done.begin(), done.end(), kHintRecord) != done.end();
    }
    if (engine::Random::Value() < probability) {
        spawnedAnemone.Place(engine::Pools::Get().Pool(Deeplume::Constants::SpawnPoolNames::FixedElements),
                             kAnemone, transform().Position(), transform().Rotation(), false);
        // The hint is recorded only where there is a statue to show it, so an anemone without one
        // does not use it up.
        if (engine::SceneObject* tiki = tutorialTiki.Get()) {
            if (!hintShown && saver) {
                saver->SaveTutorial(kHintRecord);
                tiki->SetActive(true);
            } else {
                // Hidden explicitly, since the statue may still be visible from its scene or an
                // earlier enabling.
                tiki->SetActive(false);
            }
        }
    } else if (engine::SceneObject* tiki = tutorialTiki.Get()) {
        // Without an anemone the statue has nothing to explain, and the hint stays unrecorded for
        // a later one.
        tiki->SetActive(false);
    }
}

void GiantAnemoneSpawner::OnDisable() {
    if (!applicationQuitting) spawnedAnemone.Return();
}

void GiantAnemoneSpawner::OnApplicationQuit() {
    applicationQuitting = true;
}
