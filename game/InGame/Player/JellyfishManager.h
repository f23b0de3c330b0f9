#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/Services/Data/GameDatabase.h"

namespace Deeplume::Services::GameSaving {
class GameSaver;
}
class Jelly;

// The roster of playable jellyfish, a component of the game scene. It picks the jellyfish at start-up
// (the stored selection when it is unlocked, else the database's first), loads its model under the
// player, switches models for the jellyfish selector and records unlocks in the saved game. Models stay
// loaded for the scene's life; switching back only reactivates one.
class JellyfishManager : public engine::Component {
public:
    // Callbacks taking the unlocked jellyfish. Handlers added or removed during a raise take effect at
    // the next one; a handler with an owner is dropped once the owner is destroyed.
    class JellyfishEvent {
    public:
        using Handler = std::function<void(const Jellyfish&)>;
        uint64_t Add(Handler handler, const engine::Object* owner = nullptr);
        void Remove(uint64_t token);
        void Raise(const Jellyfish& jellyfish);
        size_t Count() const;

    private:
        struct Entry {
            uint64_t token;
            Handler handler;
            engine::ObjectHandle owner;
            bool owned;
        };
        std::vector<Entry> entries_;
        uint64_t next_ = 1;
    };

    // The database folder of content/, set in the scene.
    engine::AssetRef gameDatabase{"database"};
    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    engine::Ref<Jelly> playerScript;
    engine::Ref<engine::SceneObject> playerTransform;
    // The current jellyfish (a record of this roster's database), or none when the database is empty.
    const Jellyfish* selectedJellyfish = nullptr;
    int totalJellyfishes = 0;
    std::vector<engine::Ref<engine::SceneObject>> loadedJellyfishes;
    std::vector<Jellyfish> displayableJellyfishes;
    JellyfishEvent OnJellyfishUnlocked;

    std::string GetSavedJellyfishName() const;
    const Jellyfish* GetJellyfishByName(const std::string& name) const;
    bool IsJellyfishAvailable(const std::string& name) const;
    bool IsJellyfishUnlocked(const std::string& name) const;
    void SwitchJellyfish(const Jellyfish& jellyfish);
    void SwitchJellyfish(const std::string& name);
    // Loads the model "Jellyfish/<name>" under the player and gives the player its parts; returns it,
    // or nothing when the model is missing.
    engine::SceneObject* LoadJellyfish(const std::string& name);
    void RefreshDisplayableJellyfishes();
    bool UnlockJellyfish(const Jellyfish& jellyfish, bool writeNow);

    const GameDatabase& Database() const { return *database_; }

    void Awake() override;

    static void Reflect(engine::TypeBuilder<JellyfishManager>& t);

private:
    // Hands the model's renderer (child "Jellyfish"), animator and root to the player.
    void GiveModelToPlayer(engine::SceneObject& model, const char* missingRendererError);

    // The hub's database when the hub has one; a copy of our own only without a hub.
    const GameDatabase* database_ = &empty_;  // the shared copy once awake
    static inline const GameDatabase empty_{};
};
