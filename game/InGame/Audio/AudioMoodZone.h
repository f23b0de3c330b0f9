#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/Audio/AudioMood.h"

class MusicController;

// A trigger in a chunk that sets the music's mood while the player is inside it. It counts the player's
// colliders inside (the body and whatever rides on it), so that the zone stays occupied until the last
// of them leaves; creatures passing through change nothing.
class AudioMoodZone : public engine::Component {
public:
    engine::Ref<MusicController> musicController;
    AudioMood zoneAudioMood = AudioMood::wander;
    bool active = false;
    bool applicationQuitting = false;

    // The player's colliders inside the zone.
    int playerCollidersInside() const { return playerCollidersInside_; }

    void Awake() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    static void Reflect(engine::TypeBuilder<AudioMoodZone>& t);

private:
    static bool IsPlayers(const engine::Collider2D& collider);

    int playerCollidersInside_ = 0;
};
