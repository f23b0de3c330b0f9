/*
 * Picks which jellyfish the player is, builds its model under the player and hands the model's
 * parts and characteristics to the player script. Awake resolves the player, the saver and the
 * database in that order, then restores the saved choice or falls back to the first record. The
 * name lookups dereference the database pointer that Awake sets, so they need Awake to have run.
 * Built models stay in a list and are switched active or inactive, so going back to an earlier
 * jellyfish reuses its model. Unlocks go through the saver and are announced to handlers
 * registered by token.
 */
#include "game/InGame/Player/JellyfishManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Data/SharedGameDatabase.h"
#include "game/Services/GameSaving/GameSaver.h"

using Deeplume::Services::GameSaving::GameSaver;

namespace {
constexpr const char* kModelFolder = "Jellyfish/";
}

// --- the unlock event ---

uint64_t JellyfishManager::JellyfishEvent::Add(Handler handler, const engine::Object* owner) {
    // An empty handler is not stored, and its caller gets 0 instead of a token.
    if (!handler) return 0;
    uint64_t token = next_++;
    // The owner is kept as a handle, not a pointer, so a raise can tell that it has been
    // destroyed. Without an owner the entry stays until its token is removed.
    entries_.push_back(
        {token, std::move(handler), owner ? owner->Handle() : engine::ObjectHandle{}, owner != nullptr});
    return token;
}

// Clears the handler but leaves the entry in place; the sweep at the end of the next raise erases
// it. An unknown token changes nothing.
void JellyfishManager::JellyfishEvent::Remove(uint64_t token) {
    for (Entry& e : entries_)
        if (e.token == token) e.handler = nullptr;
}

void JellyfishManager::JellyfishEvent::Raise(const Jellyfish& jellyfish) {
    // Handlers may add or remove handlers: walk a copy of the list as it was when the raise began.
    std::vector<Entry> current = entries_;
    for (const Entry& e : current) {
        if (e.owned && !engine::Object::Resolve(e.owner)) continue;
        // The copy still holds handlers removed since the raise began, so the live list decides.
        // If the first handler removes the second, the second is skipped in this same raise.
        bool live = std::any_of(entries_.begin(), entries_.end(),
                                [&](const Entry& x) { return x.token == e.token && x.handler; });
        if (live) e.handler(jellyfish);
    }
    std::erase_if(entries_, [](const Entry& e) {
        return !e.handler || (e.owned && !engine::Object::Resolve(e.owner));
    });
}

size_t JellyfishManager::JellyfishEvent::Count() const {
    // Cleared entries and those of destroyed owners can linger until a raise sweeps them, so the
    // list's size would count too many.
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.handler && (!e.owned || engine::Object::Resolve(e.owner));
    }));
}

// --- the roster ---

void JellyfishManager::Reflect(engine::TypeBuilder<JellyfishManager>& t) {
    t.Field("gameDatabase", &JellyfishManager::gameDatabase);
    t.Field("playerScript", &JellyfishManager::playerScript);
}

void JellyfishManager::Awake() {
    if (!playerScript)
        if (engine::SceneObject* player = world().FindWithTag("Player"))
            playerScript = player->GetComponent<Jelly>();
    if (playerScript) playerTransform = &playerScript->gameObject();
    gameSaver = GameSaver::Instance();
    // The copy the hub reads too. A database that cannot be read is reported by its loader; the roster
    // is then empty and the player keeps the characteristics it was created with.
    database_ = &SharedGameDatabase::Get(gameDatabase.name);
    totalJellyfishes = static_cast<int>(database_->jellyfishes.size());
    RefreshDisplayableJellyfishes();

    std::string name = GetSavedJellyfishName();
    // The saved name must be non-empty, in the database and unlocked. The unlock test reads the
    // saver, which is why that is fetched earlier in this method.
    if (IsJellyfishAvailable(name)) {
        selectedJellyfish = GetJellyfishByName(name);
    } else {
        const Jellyfish* first = database_->jellyfishes.empty() ? nullptr : &database_->jellyfishes.front();
        name = first ? first->name : std::string();
        if (name.empty())
            engine::Log::Error("Jellyfish Manager : Init failed to load default jellyfish.");
        else
            selectedJellyfish = first;
        engine::PlayerPrefs::SetString(SaveKey::SelectedJellyfish, name);
    }
    if (!name.empty()) LoadJellyfish(name);
    if (playerScript) playerScript->RefreshCharacteristics(selectedJellyfish);
}

std::string JellyfishManager::GetSavedJellyfishName() const {
    return engine::PlayerPrefs::GetString(SaveKey::SelectedJellyfish, "");
}

// The result points into the database's own list, so it holds only while that list is unchanged.
// With duplicate names the first record wins.
const Jellyfish* JellyfishManager::GetJellyfishByName(const std::string& name) const {
    for (const Jellyfish& j : database_->jellyfishes)
        if (j.name == name) return &j;
    return nullptr;
}

bool JellyfishManager::IsJellyfishAvailable(const std::string& name) const {
    return !name.empty() && GetJellyfishByName(name) && IsJellyfishUnlocked(name);
}

bool JellyfishManager::IsJellyfishUnlocked(const std::string& name) const {
    GameSaver* saver = gameSaver.Get();
    if (!saver) return false;
    const auto& unlocked = saver->CurrentSavedGame().UnlockedJellyfishes;
    return std::find(unlocked.begin(), unlocked.end(), name) != unlocked.end();
}

void JellyfishManager::RefreshDisplayableJellyfishes() {
    displayableJellyfishes = database_->jellyfishes;
}

void JellyfishManager::GiveModelToPlayer(engine::SceneObject& model, const char* missingRendererError) {
    engine::Renderer* renderer = nullptr;
    if (engine::Transform* child = model.transform.Find("Jellyfish"))
        renderer = child->gameObject().GetComponent<engine::Renderer>();
    if (!renderer) engine::Log::Error(missingRendererError);
    if (!playerScript) return;
    // All three references change together, so the player never animates one model while showing
    // another. A missing renderer is logged and stored as null.
    playerScript->jellyfishRenderer = renderer;
    playerScript->animator = model.GetComponent<engine::Animator>();
    playerScript->jellyfish = &model;
}

// Returns null without a player, a template or a built model; in those cases the loaded list and
// the player's references stay as they were.
engine::SceneObject* JellyfishManager::LoadJellyfish(const std::string& name) {
    engine::SceneObject* player = playerTransform.Get();
    if (!player) return nullptr;
    std::string resource = kModelFolder + name;
    if (!engine::Templates::Exists(resource)) {
        engine::Log::Error("Jellyfish Manager : No model " + resource + " to load.");
        return nullptr;
    }
    engine::SceneObject* model =
        world().Instantiate(resource, {}, engine::Quaternion::identity(), &player->transform, true);
    if (!model) return nullptr;  // a model that cannot be built is logged by the loader
    // SwitchJellyfish finds loaded models by this name, so it must equal the record's.
    model->name = name;
    loadedJellyfishes.emplace_back(model);
    model->transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    GiveModelToPlayer(*model, "Jellyfish Manager : No Jellyfish child on LoadJellyfish for Renderer.");
    return model;
}

void JellyfishManager::SwitchJellyfish(const std::string& name) {
    const Jellyfish* record = GetJellyfishByName(name);
    if (!record) {
        // Names come from the selector and the preference store: only the database's reach the content.
        engine::Log::Error("Jellyfish Manager : Unknown jellyfish '" + name + "'.");
        return;
    }
    SwitchJellyfish(*record);
}

void JellyfishManager::SwitchJellyfish(const Jellyfish& jellyfish) {
    // The argument may be a copy, such as one from the displayable list. Looking it up again makes
    // the selection point at the database's record.
    const Jellyfish* record = GetJellyfishByName(jellyfish.name);
    if (!record) {
        engine::Log::Error("Jellyfish Manager : Unknown jellyfish '" + jellyfish.name + "'.");
        return;
    }
    engine::SceneObject* chosen = nullptr;
    // A reference can be empty if its model was destroyed; it is then passed over and the model is
    // built anew.
    for (const auto& ref : loadedJellyfishes)
        if (ref && ref->name == record->name) chosen = ref.Get();
    if (chosen) {
        chosen->SetActive(true);
        GiveModelToPlayer(*chosen, "Jellyfish Manager : No Jellyfish child on SwitchJellyfish for Renderer.");
    } else {
        chosen = LoadJellyfish(record->name);
    }
    // Without its model the jellyfish keeps the one it had, so that the player never turns invisible.
    if (chosen)
        for (const auto& ref : loadedJellyfishes)
            if (ref && ref.Get() != chosen) ref->SetActive(false);

    // The preference, selection and characteristics follow the record even when its model could
    // not be loaded.
    engine::PlayerPrefs::SetString(SaveKey::SelectedJellyfish, record->name);
    selectedJellyfish = record;
    if (playerScript) playerScript->RefreshCharacteristics(record);
}

bool JellyfishManager::UnlockJellyfish(const Jellyfish& jellyfish, bool writeNow) {
    GameSaver* saver = gameSaver.Get();
    if (!saver) return false;
    bool saved = saver->SaveJellyfish(jellyfish.name, writeNow);
    // Handlers run only after a successful save, and after the displayable list is rebuilt, so
    // they see both up to date.
    if (saved) {
        RefreshDisplayableJellyfishes();
        OnJellyfishUnlocked.Raise(jellyfish);
    }
    return saved;
}
