/*
 * Turns the contacts of the player's colliders into a single mood registration with the music
 * controller. The first collider to enter adds the zone's mood; the last one to leave, or the
 * disabling of the component, takes it back. `active` records that a registration is outstanding,
 * so that it is withdrawn once and not again.
 */
#include "game/InGame/Audio/AudioMoodZone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/Audio/MusicController.h"

namespace {
constexpr const char* kGameManagerTag = "GameManager";
}

void AudioMoodZone::Reflect(engine::TypeBuilder<AudioMoodZone>& t) {
    t.Field("zoneAudioMood", &AudioMoodZone::zoneAudioMood);
}

void AudioMoodZone::Awake() {
    if (engine::SceneObject* hub = world().FindWithTag(kGameManagerTag))
        musicController = hub->GetComponent<MusicController>();
}

bool AudioMoodZone::IsPlayers(const engine::Collider2D& collider) {
    constexpr std::string_view player = Deeplume::Constants::TagStrings::Player;
    if (collider.gameObject().CompareTag(player)) return true;
    // What rides on the player's body (a latched parasite's collider) is part of the player.
    engine::Rigidbody2D* body = collider.attachedRigidbody();
    return body && body->gameObject().CompareTag(player);
}

void AudioMoodZone::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!IsPlayers(other)) return;
    // With two colliders the count goes 0, 1, 2, and just the step from 0 registers the mood.
    if (playerCollidersInside_++ > 0) return;
    active = true;
    if (musicController) musicController->AddAudioMoodZone(zoneAudioMood);
}

void AudioMoodZone::OnTriggerExit2D(engine::Collider2D& other) {
    // An exit after OnDisable has cleared the count is ignored. A negative count would let two
    // later entries both register the mood.
    if (!IsPlayers(other) || playerCollidersInside_ == 0) return;
    if (--playerCollidersInside_ > 0) return;
    active = false;
    if (musicController) musicController->RemoveAudioMoodZone(zoneAudioMood);
}

void AudioMoodZone::OnDisable() {
    // A chunk unloaded under the player: the zone is left. At quit nothing needs telling.
    bool quitting = applicationQuitting || world().isQuitting();
    playerCollidersInside_ = 0;
    if (!active || quitting) return;
    active = false;
    if (musicController) musicController->RemoveAudioMoodZone(zoneAudioMood);
}

void AudioMoodZone::OnApplicationQuit() {
    applicationQuitting = true;
}
