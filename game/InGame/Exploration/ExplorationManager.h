#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/UI/Encyclopedia/DiscoveryEvent.h"

class GameDatabase;
class GameManager;
class Localizer;
class Discovery;
class DiscoveryNotification;
namespace Deeplume::Services::GameSaving {
class GameSaver;
}
namespace Deeplume::NPC {
class LifeformConfig;
}

// The discovery state of the game scene, on the hub's object: which lifeforms the player has found or
// unlocked, the Kohatora pieces still to find, the toasts waiting to be shown and the lifeforms the
// encyclopedia has yet to point out. The lists hold records of the hub's game database.
class ExplorationManager : public engine::Component, public ILifeformDiscoverer {
public:
    using LifeformConfig = Deeplume::NPC::LifeformConfig;

    // Names of the icon atlases by the first letter of the lifeform names they hold.
    struct AnimalAtlases {
        std::string LetterA, LetterB, LetterD, LetterF, LetterG, LetterH, LetterI, LetterK, LetterM, LetterN,
            LetterO, LetterP, LetterR, LetterS, LetterT, LetterU, LetterV, LetterW;
        static void Fields(engine::StructFields<AnimalAtlases>& f);
    };

    engine::Ref<GameManager> gameManager;
    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    engine::Ref<Localizer> localizer;
    const GameDatabase* gameDatabase = nullptr;
    bool debugKohatora = false;
    bool debugNotifications = false;

    bool remainingDiscoveries = true;
    bool mutamaraDiscovered = false;
    std::vector<engine::Ref<Discovery>> currentlyEnabledDiscoveries;

    engine::Ref<DiscoveryNotification> discoveryNotification;
    std::deque<DiscoveryEvent> pendingNotifications;
    engine::Ref<engine::SceneObject> notificationTsfm;
    bool notifyingDiscoveries = false;
    engine::Vector3 notificationBaseSize{1.0f, 1.0f, 1.0f};

    std::set<std::string> NewDiscoveriesToNotifyInEncyclopedia;
    std::vector<const LifeformConfig*> DiscoveredLifeforms;
    int TotalDiscoveredLifeforms = 0;
    std::vector<const LifeformConfig*> UndiscoveredLifeforms;
    int TotalUndiscoveredLifeforms = 0;
    std::vector<const LifeformConfig*> DiscoverableLifeforms;
    int TotalDiscoverableLifeforms = 0;
    std::vector<const LifeformConfig*> UnlockedLifeforms;

    // --- Kohatora pieces ---
    std::set<std::string> DiscoveredV2KohatoraTypes;
    // Piece ids by the lifeform whose set holds their type; "" for a type of no set.
    std::map<std::string, std::vector<std::string>> DiscoveredV2PiecesByLifeform;
    std::map<std::string, std::deque<std::string>> NotYetDiscoveredV2KohatoraTypesByLifeform;
    std::vector<std::string> discoverableLegacyKohatoraTypesAsLifeformNames;
    std::vector<std::string> RemainingLegacyKohatoraTypesToFind;
    int TotalLegacyKohatoraTypes() const {
        return static_cast<int>(discoverableLegacyKohatoraTypesAsLifeformNames.size());
    }

    AnimalAtlases animalAtlases;
    std::string kohatoraAtlas;
    int realDiscoveryReward = 0;

    // --- discoveries ---
    void DiscoverLifeformByName(const std::string& lifeformName) override;
    void DiscoverLifeform(const LifeformConfig& lifeform, bool saveToCloud);
    bool IsLifeformDiscovered(std::string_view lifeformName) const;
    bool CheckIfDiscovered(const LifeformConfig& lifeform) const;
    const LifeformConfig* FindLifeform(std::string_view lifeformName) const;
    // The atlas name for a first letter, or null for a letter without one.
    const std::string* GetAtlas(std::string_view letter) const;
    void AddDiscoveryNotification(const LifeformConfig& lifeform);
    void AddDiscoveryNotification(const std::string& kohatora);

    // --- Kohatora pieces ---
    void DiscoverKohatora(const std::string& lifeformName);
    void KohatoraUnlock(const std::string& lifeformName, bool saveToCloud);
    void ForceRefreshKohatoraAvailability();
    bool CheckIfUnlocked(const LifeformConfig& lifeform) const;

    static void Reflect(engine::TypeBuilder<ExplorationManager>& t);
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildKohatoraState();
    void BuildDiscoveryLists();
    void UpdateTotals();
    void QueueNotification(DiscoveryEvent event);
    void HideNotification();
    void OnNewGame();
    void OnSavedGameAppended();
    void ShowNotification(const DiscoveryEvent& event);
    engine::Routine NotifyDiscoveries();

    engine::RoutineId notificationRoutine_ = 0;
    // For the state snapshot; a new game starts the count again.
    int discoveriesThisRun_ = 0;
};
