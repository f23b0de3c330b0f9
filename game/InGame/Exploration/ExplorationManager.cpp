#include "game/InGame/Exploration/ExplorationManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIText.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/Exploration/Discovery.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Data/KohatoraUnlockType.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Localization/Localizer.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/Services/Wildlife/Wildlife.h"
#include "game/UI/Encyclopedia/DiscoveryNotification.h"
#include "game/UI/Encyclopedia/LifeformIcons.h"

using Deeplume::NPC::LifeformConfig;
using Deeplume::Services::GameSaving::GameSaver;
using Deeplume::Services::GameSaving::SavedGame;
using Deeplume::Services::GameSaving::SavedKohatora;

namespace {

constexpr float kShownSeconds = 4.0f;
constexpr float kGapSeconds = 0.5f;
constexpr int32_t kLifeformUsage = static_cast<int32_t>(Deeplume::Kohatora::KohatoraUnlockType::Lifeform);

// The piece set of an unlockable lifeform, or null for a name without one.
const SaveKey::PieceList* PiecesOf(std::string_view lifeform) {
    if (lifeform == "Anahera") return &SaveKey::KohatorasForAnahera;
    if (lifeform == "Honumara") return &SaveKey::KohatorasForHonumara;
    if (lifeform == "Matakohatu") return &SaveKey::KohatorasForMatakohatu;
    return nullptr;
}

bool Holds(const SaveKey::PieceList& list, std::string_view type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

// The lifeform whose set holds a piece type; the later sets are asked first, as the saved pieces have
// always been grouped.
std::string LifeformOfPiece(std::string_view type) {
    for (const char* lifeform : {"Matakohatu", "Honumara", "Anahera"})
        if (Holds(*PiecesOf(lifeform), type)) return lifeform;
    return {};
}

template <typename T>
void EraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

void ExplorationManager::AnimalAtlases::Fields(engine::StructFields<AnimalAtlases>& f) {
    f.Field("LetterA", &AnimalAtlases::LetterA)
        .Field("LetterB", &AnimalAtlases::LetterB)
        .Field("LetterD", &AnimalAtlases::LetterD)
        .Field("LetterF", &AnimalAtlases::LetterF)
        .Field("LetterG", &AnimalAtlases::LetterG)
        .Field("LetterH", &AnimalAtlases::LetterH)
        .Field("LetterI", &AnimalAtlases::LetterI)
        .Field("LetterK", &AnimalAtlases::LetterK)
        .Field("LetterM", &AnimalAtlases::LetterM)
        .Field("LetterN", &AnimalAtlases::LetterN)
        .Field("LetterO", &AnimalAtlases::LetterO)
        .Field("LetterP", &AnimalAtlases::LetterP)
        .Field("LetterR", &AnimalAtlases::LetterR)
        .Field("LetterS", &AnimalAtlases::LetterS)
        .Field("LetterT", &AnimalAtlases::LetterT)
        .Field("LetterU", &AnimalAtlases::LetterU)
        .Field("LetterV", &AnimalAtlases::LetterV)
        .Field("LetterW", &AnimalAtlases::LetterW);
}

void ExplorationManager::Reflect(engine::TypeBuilder<ExplorationManager>& t) {
    t.Field("debugKohatora", &ExplorationManager::debugKohatora)
        .Field("debugNotifications", &ExplorationManager::debugNotifications)
        .Field("discoveryNotification", &ExplorationManager::discoveryNotification)
        .Field("animalAtlases", &ExplorationManager::animalAtlases)
        .Field("kohatoraAtlas", &ExplorationManager::kohatoraAtlas);
}

// --- life cycle ---

void ExplorationManager::Awake() {
    gameManager = GetComponent<GameManager>();
    localizer = GetComponent<Localizer>();
    gameSaver = GameSaver::Instance();
    if (gameManager) gameDatabase = &gameManager->GameDatabase();
    if (discoveryNotification) notificationTsfm = &discoveryNotification->gameObject();
    HideNotification();
    if (gameDatabase)
        LifeformIcons::Paint(
            world(), *gameDatabase, [this](std::string_view letter) { return GetAtlas(letter); },
            kohatoraAtlas);
    BuildKohatoraState();
    BuildDiscoveryLists();
    engine::StateSnapshot::Register("ExplorationManager", this, [this] {
        std::vector<std::string> discovered;
        for (const LifeformConfig* l : DiscoveredLifeforms) discovered.push_back(l->LifeformName());
        return nlohmann::json{{"DiscoveredLifeforms", discovered},
                              {"discoveriesThisRun", discoveriesThisRun_},
                              {"TotalDiscoveredLifeforms", TotalDiscoveredLifeforms},
                              {"TotalUndiscoveredLifeforms", TotalUndiscoveredLifeforms},
                              {"pendingNotifications", pendingNotifications.size()},
                              {"notifyingDiscoveries", notifyingDiscoveries},
                              {"RemainingLegacyKohatoraTypesToFind", RemainingLegacyKohatoraTypesToFind},
                              {"DiscoveredV2KohatoraTypes", DiscoveredV2KohatoraTypes}};
    });
}

void ExplorationManager::Start() {
    mutamaraDiscovered = IsLifeformDiscovered("Mutamara");
    if (notificationTsfm) notificationBaseSize = notificationTsfm->transform.LocalScale();
}

void ExplorationManager::OnEnable() {
    if (gameManager) gameManager->OnNewGame.Add(this, &ExplorationManager::OnNewGame);
    if (gameSaver) gameSaver->OnSavedGameAppended.Add(this, &ExplorationManager::OnSavedGameAppended);
}

void ExplorationManager::OnDisable() {
    if (gameManager) gameManager->OnNewGame.Remove(this, &ExplorationManager::OnNewGame);
    if (gameSaver) gameSaver->OnSavedGameAppended.Remove(this, &ExplorationManager::OnSavedGameAppended);
}

void ExplorationManager::BuildDiscoveryLists() {
    DiscoverableLifeforms.clear();
    DiscoveredLifeforms.clear();
    UndiscoveredLifeforms.clear();
    UnlockedLifeforms.clear();
    if (!gameDatabase) return;
    for (const LifeformConfig& l : gameDatabase->Lifeforms()) {
        switch (l.LifeformRevelationMethod()) {
            case RevelationMethod::Discoverable:
                DiscoverableLifeforms.push_back(&l);
                (IsLifeformDiscovered(l.LifeformName()) ? DiscoveredLifeforms : UndiscoveredLifeforms)
                    .push_back(&l);
                break;
            case RevelationMethod::Unlockable:
                if (IsLifeformDiscovered(l.LifeformName())) {
                    DiscoveredLifeforms.push_back(&l);
                    UnlockedLifeforms.push_back(&l);
                }
                break;
            default:
                break;
        }
    }
    TotalDiscoverableLifeforms = static_cast<int>(DiscoverableLifeforms.size());
    UpdateTotals();
}

void ExplorationManager::UpdateTotals() {
    TotalDiscoveredLifeforms = static_cast<int>(DiscoveredLifeforms.size());
    TotalUndiscoveredLifeforms = static_cast<int>(UndiscoveredLifeforms.size());
    remainingDiscoveries = !UndiscoveredLifeforms.empty();
}

// --- discoveries ---

bool ExplorationManager::IsLifeformDiscovered(std::string_view lifeformName) const {
    return gameSaver && gameSaver->CurrentSavedGame().IsLifeformDiscovered(lifeformName);
}

bool ExplorationManager::CheckIfDiscovered(const LifeformConfig& lifeform) const {
    return std::any_of(DiscoveredLifeforms.begin(), DiscoveredLifeforms.end(),
                       [&](const LifeformConfig* l) { return l->LifeformName() == lifeform.LifeformName(); });
}

const LifeformConfig* ExplorationManager::FindLifeform(std::string_view lifeformName) const {
    if (!gameDatabase) return nullptr;
    for (const LifeformConfig& l : gameDatabase->Lifeforms())
        if (l.LifeformName() == lifeformName) return &l;
    return nullptr;
}

const std::string* ExplorationManager::GetAtlas(std::string_view letter) const {
    static constexpr std::pair<char, std::string AnimalAtlases::*> kLetters[] = {
        {'A', &AnimalAtlases::LetterA}, {'B', &AnimalAtlases::LetterB}, {'D', &AnimalAtlases::LetterD},
        {'F', &AnimalAtlases::LetterF}, {'G', &AnimalAtlases::LetterG}, {'H', &AnimalAtlases::LetterH},
        {'I', &AnimalAtlases::LetterI}, {'K', &AnimalAtlases::LetterK}, {'M', &AnimalAtlases::LetterM},
        {'N', &AnimalAtlases::LetterN}, {'O', &AnimalAtlases::LetterO}, {'P', &AnimalAtlases::LetterP},
        {'R', &AnimalAtlases::LetterR}, {'S', &AnimalAtlases::LetterS}, {'T', &AnimalAtlases::LetterT},
        {'U', &AnimalAtlases::LetterU}, {'V', &AnimalAtlases::LetterV}, {'W', &AnimalAtlases::LetterW}};
    if (letter.size() != 1) return nullptr;
    for (const auto& [c, field] : kLetters)
        if (c == letter[0]) {
            const std::string& atlas = animalAtlases.*field;
            // A letter whose atlas the scene leaves empty has none.
            return atlas.empty() ? nullptr : &atlas;
        }
    return nullptr;
}

void ExplorationManager::DiscoverLifeformByName(const std::string& lifeformName) {
    if (TotalUndiscoveredLifeforms <= 0 || IsLifeformDiscovered(lifeformName) || !gameManager) return;
    const Jelly* player = gameManager->PlayerScript.Get();
    if (!player || !player->born || player->isDead) return;
    if (gameManager->tutorialManager && gameManager->tutorialManager->inTutorial) return;
    const Deeplume::Core::Wildlife* wildlife = gameManager->Wildlife();
    const LifeformConfig* lifeform = wildlife ? wildlife->GetLifeform(lifeformName) : nullptr;
    if (lifeform) DiscoverLifeform(*lifeform, true);
}

void ExplorationManager::DiscoverLifeform(const LifeformConfig& lifeform, bool saveToCloud) {
    if (saveToCloud && gameManager && gameManager->tutorialManager &&
        gameManager->tutorialManager->inTutorial)
        return;
    // Unlockable lifeforms come from their Kohatora pieces and unrevealable ones never enter the
    // encyclopedia; a lifeform already found is not rewarded twice.
    if (lifeform.LifeformRevelationMethod() != RevelationMethod::Discoverable || CheckIfDiscovered(lifeform))
        return;
    // Keep the record of this manager's database, which outlives every caller's copy.
    const LifeformConfig* record = FindLifeform(lifeform.LifeformName());
    if (!record) return;
    EraseValue(UndiscoveredLifeforms, record);
    DiscoveredLifeforms.push_back(record);
    UpdateTotals();
    ++discoveriesThisRun_;
    if (gameSaver) gameSaver->SaveDiscoveredLifeform(record->LifeformName(), false);
    AddDiscoveryNotification(*record);
    NewDiscoveriesToNotifyInEncyclopedia.insert(record->LifeformName());
    if (gameManager) gameManager->GiveStars(record->DiscoveryReward());
    for (size_t i = currentlyEnabledDiscoveries.size(); i-- > 0;) {
        if (i >= currentlyEnabledDiscoveries.size()) continue;
        Discovery* marker = currentlyEnabledDiscoveries[i].Get();
        if (marker && marker->selectedLifeform == record->LifeformName()) marker->DisableDiscovery();
    }
    std::erase_if(currentlyEnabledDiscoveries, [](const engine::Ref<Discovery>& d) { return !d; });
    if (lifeform.LifeformName() == "Mutamara") mutamaraDiscovered = true;
}

// --- the toast ---

void ExplorationManager::AddDiscoveryNotification(const LifeformConfig& lifeform) {
    DiscoveryEvent event;
    event.legacyCategory = LegacyEncyclopediaCategory::Animalia;
    event.Lifeform = &lifeform;
    QueueNotification(std::move(event));
}

void ExplorationManager::AddDiscoveryNotification(const std::string& kohatora) {
    DiscoveryEvent event;
    event.legacyCategory = LegacyEncyclopediaCategory::Kohatora;
    event.kohatora = kohatora;
    QueueNotification(std::move(event));
}

void ExplorationManager::QueueNotification(DiscoveryEvent event) {
    pendingNotifications.push_back(std::move(event));
    if (!notifyingDiscoveries) notificationRoutine_ = StartRoutine(NotifyDiscoveries());
}

void ExplorationManager::HideNotification() {
    if (notificationTsfm) notificationTsfm->SetActive(false);
}

void ExplorationManager::OnNewGame() {
    discoveriesThisRun_ = 0;
    pendingNotifications.clear();
    notifyingDiscoveries = false;
    // The waiting routine would otherwise wake beside the next new one and show its toasts twice.
    if (notificationRoutine_) StopRoutine(notificationRoutine_);
    notificationRoutine_ = 0;
    if (notificationTsfm) engine::Tweens::Get().Kill(notificationTsfm->transform);
    HideNotification();
}

void ExplorationManager::ShowNotification(const DiscoveryEvent& event) {
    DiscoveryNotification* toast = discoveryNotification.Get();
    if (!toast) return;
    bool kohatora = event.legacyCategory == LegacyEncyclopediaCategory::Kohatora;
    if (toast->typeLabel && localizer)
        toast->typeLabel->SetText(localizer->GetLocal(kohatora ? "piecefound" : "newdiscovery"));
    if (kohatora) {
        toast->ChangeNotificationCategory(LegacyEncyclopediaCategory::Kohatora);
        for (engine::UISprite* sprite : {toast->kohatoraSprite.Get(), toast->kohatoraShadowSprite.Get()})
            if (sprite) {
                sprite->SetAtlas(kohatoraAtlas);
                sprite->SetSpriteName("Kohatora" + event.kohatora);
            }
        return;
    }
    toast->ChangeNotificationCategory(LegacyEncyclopediaCategory::Animalia);
    if (!event.Lifeform) return;
    const std::string& name = event.Lifeform->LifeformName();
    if (toast->objectLabel) toast->objectLabel->SetText(name);
    const std::string* atlas = GetAtlas(name.substr(0, 1));
    for (engine::UISprite* sprite : {toast->icon.Get(), toast->iconShadow.Get()})
        if (sprite) {
            sprite->SetEnabled(atlas != nullptr);
            if (atlas) {
                sprite->SetAtlas(*atlas);
                sprite->SetSpriteName(name);
            }
        }
    if (!atlas) {
        if (toast->rewardLabel) toast->rewardLabel->SetText("");
        return;
    }
    // Short names get room so that the line keeps its shape beside the reward.
    std::string shown = engine::UIText::ToLower(name.size() <= 5 ? name + "    " : name);
    if (toast->objectLabel) toast->objectLabel->SetText(shown);
    realDiscoveryReward = 2 * event.Lifeform->DiscoveryReward();
    if (toast->rewardLabel) toast->rewardLabel->SetText(std::to_string(realDiscoveryReward));
}

engine::Routine ExplorationManager::NotifyDiscoveries() {
    notifyingDiscoveries = true;
    while (!pendingNotifications.empty()) {
        if (notificationTsfm) notificationTsfm->SetActive(true);
        DiscoveryEvent event = std::move(pendingNotifications.front());
        pendingNotifications.pop_front();
        if (debugNotifications)
            engine::Log::Info(
                "Notifying discovery of category : " +
                std::string(Deeplume::EnumName(LegacyEncyclopediaCategoryMembers, event.legacyCategory)));
        ShowNotification(event);
        if (engine::SceneObject* toast = notificationTsfm.Get(); toast && toast->activeInHierarchy()) {
            toast->transform.SetLocalScale(notificationBaseSize * 0.9f);
            engine::Tween::Scale(toast->transform, notificationBaseSize, 0.5f)
                .SetEase(engine::Ease::OutCubic);
        }
        co_await engine::Seconds(kShownSeconds);
        if (engine::SceneObject* toast = notificationTsfm.Get(); toast && toast->activeInHierarchy()) {
            toast->transform.SetLocalScale(notificationBaseSize);
            engine::Ref<engine::SceneObject> hide = toast;
            engine::Tween::Scale(toast->transform, notificationBaseSize * 0.7f, 0.3f)
                .SetEase(engine::Ease::InCubic)
                .OnComplete([hide] {
                    if (hide) hide->SetActive(false);
                });
        }
        co_await engine::Seconds(kGapSeconds);
        if (!notifyingDiscoveries) co_return;
    }
    notifyingDiscoveries = false;
    notificationRoutine_ = 0;
}

// --- Kohatora pieces ---

void ExplorationManager::BuildKohatoraState() {
    DiscoveredV2KohatoraTypes.clear();
    DiscoveredV2PiecesByLifeform.clear();
    NotYetDiscoveredV2KohatoraTypesByLifeform.clear();
    discoverableLegacyKohatoraTypesAsLifeformNames.clear();
    RemainingLegacyKohatoraTypesToFind.clear();
    if (gameSaver) {
        for (const SavedKohatora& piece : gameSaver->CurrentSavedGame().Kohatoras) {
            DiscoveredV2KohatoraTypes.insert(piece.Type);
            DiscoveredV2PiecesByLifeform[LifeformOfPiece(piece.Type)].push_back(piece.UID);
        }
    }
    if (!gameDatabase) return;
    for (const LifeformConfig& l : gameDatabase->Lifeforms()) {
        if (l.LifeformRevelationMethod() != RevelationMethod::Unlockable) continue;
        const std::string& name = l.LifeformName();
        discoverableLegacyKohatoraTypesAsLifeformNames.push_back(name);
        if (IsLifeformDiscovered(name)) continue;
        std::deque<std::string>& queue = NotYetDiscoveredV2KohatoraTypesByLifeform[name];
        if (const SaveKey::PieceList* pieces = PiecesOf(name))
            for (const char* type : *pieces)
                if (!DiscoveredV2KohatoraTypes.contains(type)) queue.emplace_back(type);
        if (!queue.empty()) RemainingLegacyKohatoraTypesToFind.push_back(name);
    }
}

void ExplorationManager::DiscoverKohatora(const std::string& lifeformName) {
    auto queue = NotYetDiscoveredV2KohatoraTypesByLifeform.find(lifeformName);
    if (queue == NotYetDiscoveredV2KohatoraTypesByLifeform.end()) {
        engine::Log::Info("ExplorationManager could not find queue for V2 Kohatora pieces for lifeform " +
                          lifeformName + ".");
        return;
    }
    if (queue->second.empty()) {
        engine::Log::Info("ExplorationManager tried to dequeue a V2 Kohatora piece for lifeform " +
                          lifeformName + " but there is none left.");
        return;
    }
    std::string type = std::move(queue->second.front());
    queue->second.pop_front();
    DiscoveredV2KohatoraTypes.insert(type);
    std::string id = gameSaver ? gameSaver->SaveNewKohatora(type) : std::string();
    DiscoveredV2PiecesByLifeform[lifeformName].push_back(id);
    if (queue->second.empty()) EraseValue(RemainingLegacyKohatoraTypesToFind, lifeformName);
    AddDiscoveryNotification(lifeformName);
    if (debugKohatora) engine::Log::Info("ExplorationManager : Saving Kohatora for " + lifeformName);
}

void ExplorationManager::KohatoraUnlock(const std::string& lifeformName, bool) {
    // Only the lifeforms made of pieces are unlocked so: any other name would enter the encyclopedia
    // without ever being found.
    const auto& unlockable = discoverableLegacyKohatoraTypesAsLifeformNames;
    if (std::find(unlockable.begin(), unlockable.end(), lifeformName) == unlockable.end()) {
        engine::Log::Warning("ExplorationManager: " + lifeformName +
                             " is not unlocked from Kohatora pieces.");
        return;
    }
    if (gameSaver) {
        if (auto pieces = DiscoveredV2PiecesByLifeform.find(lifeformName);
            pieces != DiscoveredV2PiecesByLifeform.end())
            for (const std::string& id : pieces->second)
                gameSaver->SaveKohatoraUsage(id, kLifeformUsage, lifeformName);
    }
    if (auto queue = NotYetDiscoveredV2KohatoraTypesByLifeform.find(lifeformName);
        queue != NotYetDiscoveredV2KohatoraTypesByLifeform.end()) {
        while (!queue->second.empty()) {
            std::string type = std::move(queue->second.front());
            queue->second.pop_front();
            DiscoveredV2KohatoraTypes.insert(type);
            if (gameSaver) gameSaver->SaveNewKohatoraWithUsage(type, kLifeformUsage, lifeformName);
        }
    }
    if (gameSaver) gameSaver->SaveDiscoveredLifeform(lifeformName, true);
    EraseValue(RemainingLegacyKohatoraTypesToFind, lifeformName);
    const LifeformConfig* lifeform = FindLifeform(lifeformName);
    if (lifeform && !CheckIfUnlocked(*lifeform)) {
        UnlockedLifeforms.push_back(lifeform);
        DiscoveredLifeforms.push_back(lifeform);
        UpdateTotals();
        NewDiscoveriesToNotifyInEncyclopedia.insert(lifeformName);
    }
}

bool ExplorationManager::CheckIfUnlocked(const LifeformConfig& lifeform) const {
    return std::any_of(UnlockedLifeforms.begin(), UnlockedLifeforms.end(),
                       [&](const LifeformConfig* l) { return l->LifeformName() == lifeform.LifeformName(); });
}

void ExplorationManager::OnSavedGameAppended() {
    if (!gameSaver) return;
    // Lifeforms found on the other device count as found here too, or the scanner would pay for them
    // again.
    for (size_t i = UndiscoveredLifeforms.size(); i-- > 0;) {
        const LifeformConfig* l = UndiscoveredLifeforms[i];
        if (!IsLifeformDiscovered(l->LifeformName())) continue;
        UndiscoveredLifeforms.erase(UndiscoveredLifeforms.begin() + static_cast<std::ptrdiff_t>(i));
        DiscoveredLifeforms.push_back(l);
    }
    UpdateTotals();
    if (!gameSaver->CurrentSavedGame().Kohatoras.empty()) ForceRefreshKohatoraAvailability();
}

void ExplorationManager::ForceRefreshKohatoraAvailability() {
    if (!gameSaver) return;
    // Every piece is walked, used or not, so that the queues and the unlocked list match the merged
    // saved game whatever the order of its pieces.
    for (const SavedKohatora& piece : gameSaver->CurrentSavedGame().Kohatoras) {
        DiscoveredV2KohatoraTypes.insert(piece.Type);
        if (piece.UsedBy.empty() || !PiecesOf(piece.UsedBy)) continue;
        const LifeformConfig* lifeform = FindLifeform(piece.UsedBy);
        if (lifeform && !CheckIfUnlocked(*lifeform)) {
            UnlockedLifeforms.push_back(lifeform);
            if (!CheckIfDiscovered(*lifeform)) DiscoveredLifeforms.push_back(lifeform);
        }
        if (auto ids = DiscoveredV2PiecesByLifeform.find(piece.UsedBy);
            ids != DiscoveredV2PiecesByLifeform.end())
            if (std::find(ids->second.begin(), ids->second.end(), piece.UID) == ids->second.end())
                ids->second.push_back(piece.UID);
    }
    UpdateTotals();
    for (const std::string& name : discoverableLegacyKohatoraTypesAsLifeformNames) {
        std::deque<std::string>& queue = NotYetDiscoveredV2KohatoraTypesByLifeform[name];
        queue.clear();
        if (const SaveKey::PieceList* pieces = PiecesOf(name))
            for (const char* type : *pieces)
                if (!DiscoveredV2KohatoraTypes.contains(type)) queue.emplace_back(type);
        if (queue.empty()) EraseValue(RemainingLegacyKohatoraTypesToFind, name);
    }
}
