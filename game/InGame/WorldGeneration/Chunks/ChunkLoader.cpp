/*
 * Hands out chunk scenes and keeps track of those in use. The five free lists hold the numbers
 * that can be drawn, takenNames_ the names already drawn, and ActiveChunks the roots of the scenes
 * in play. GetChunk draws a name and marks it taken; the chunk's set-up later removes its number
 * from the list, its disabling puts the number back, and OnChunkRootRemoved frees the name.
 * UnloadChunks drops the scenes left behind and normally raises the difficulty, so calling it
 * twice for one entry would count twice.
 */
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLazySpawner.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Teleconnector.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "tovek/Debugging/LoggerTovek.h"
#include "tovek/Events/EventManager.h"

using Tovek::Debugging::LoggerTovek;

namespace Deeplume::WorldGeneration {

namespace {
std::string JoinNames(const std::vector<engine::Ref<engine::SceneObject>>& roots) {
    std::string s;
    for (const auto& r : roots) {
        if (!s.empty()) s += ", ";
        // A root can be destroyed while it is still listed, so the reference is tested before its
        // name is read.
        s += r ? r->name : "null";
    }
    return s;
}

// These letters begin the scene names and have to cover the same orientations as FreeList. Null
// marks an orientation without chunks, which GetChunk rejects.
const char* Prefix(int orientation) {
    switch (orientation) {
        case 0:
            return "U";
        case 1:
            return "R";
        case 2:
            return "D";
        case 3:
            return "L";
        case ChunkLoader::kTeleportOrientation:
            return "T";
        default:
            return nullptr;
    }
}
}  // namespace

ChunkLoader::ChunkLoader(GameManager* gameManager) : _gameManager(gameManager) {
    if (gameManager) tutorialManager = gameManager->tutorialManager;
    Initialize();
}

ChunkLoader::~ChunkLoader() = default;

void ChunkLoader::Initialize() {
    // The numbers are appended, so this must run only once: a second call would put each number in
    // its list twice.
    for (std::vector<int>* list : {&UpChunks, &RightChunks, &DownChunks, &LeftChunks, &TeleportChunks})
        for (int i = 1; i <= kChunksPerKind; ++i) list->push_back(i);
    ResetBuilder();
}

void ChunkLoader::ResetBuilder() {
    ActiveChunks = {};
}

// Chunks keep the returned pointer as correspondingList and edit the list through it, so the lists
// must stay in place as long as chunks use them.
std::vector<int>* ChunkLoader::FreeList(int orientation) {
    switch (orientation) {
        case 0:
            return &UpChunks;
        case 1:
            return &RightChunks;
        case 2:
            return &DownChunks;
        case 3:
            return &LeftChunks;
        case kTeleportOrientation:
            return &TeleportChunks;
        default:
            return nullptr;
    }
}

void ChunkLoader::LoadStartChunk(bool) {
    // The hub may not have had its tutorial manager when the constructor copied it, so an empty
    // reference is fetched again.
    if (!tutorialManager && _gameManager) tutorialManager = _gameManager->tutorialManager;
    bool tutorial = tutorialManager && tutorialManager->MustPlayIntroTutorial;
    // S0 is kept for the tutorial. The random range starts at 1 and excludes its upper bound, so
    // with 3 start chunks it would give S1 to S3.
    std::string scene = tutorial ? "S0" : "S" + std::to_string(engine::Random::Range(1, kStartChunks + 1));
    engine::World* world = engine::World::Current();
    if (!world) return;
    if (!world->scenes().SceneExists(scene)) {
        engine::Log::Error("ChunkLoader: the start chunk " + scene + " does not exist");
        return;
    }
    world->scenes().LoadSceneAsync(scene, true);
}

// Returns an empty string when the orientation is unknown or no number is free, so the result must
// be tested before it is loaded. A returned name stays taken until ReleaseChunkName receives it,
// directly or through DiscardLoad or OnChunkRootRemoved.
std::string ChunkLoader::GetChunk(int orientation) {
    const char* prefix = Prefix(orientation);
    std::vector<int>* list = FreeList(orientation);
    if (!prefix || !list) {
        engine::Log::Error("ChunkLoader: no chunks for orientation " + std::to_string(orientation));
        return {};
    }
    // Numbers whose scene is still loading, or loading as an orphan, are skipped: their numbers leave
    // the list only at set-up.
    drawScratch_.clear();
    for (int n : *list)
        if (std::find(takenNames_.begin(), takenNames_.end(), prefix + std::to_string(n)) ==
            takenNames_.end())
            drawScratch_.push_back(n);
    if (drawScratch_.empty()) {
        engine::Log::Warning(std::string("ChunkLoader: no free ") + prefix + " chunk; the exit stays closed");
        return {};
    }
    // With 3, 5 and 8 in the right-hand list and R5 taken, the scratch list holds 3 and 8, and
    // index 1 gives R8.
    int index = engine::Random::Range(0, static_cast<int>(drawScratch_.size()));
    std::string name = prefix + std::to_string(drawScratch_[static_cast<size_t>(index)]);
    takenNames_.push_back(name);
    return name;
}

void ChunkLoader::ReleaseChunkName(std::string_view sceneName) {
    auto it = std::find(takenNames_.begin(), takenNames_.end(), sceneName);
    // A name that is not taken is ignored. The removal of a start chunk depends on this, since its
    // S name never comes from GetChunk.
    if (it != takenNames_.end()) takenNames_.erase(it);
}

engine::SceneObject* ChunkLoader::FindActiveChunk(std::string_view chunkName) {
    LoggerTovek::Log("FindActiveChunk(" + std::string(chunkName) +
                         ") - Difficulty: " + std::to_string(_gameManager ? _gameManager->Difficulty : 0) +
                         " - Active chunks: " + JoinNames(ActiveChunks),
                     true);
    engine::SceneObject* found = nullptr;
    // The walk goes backwards so that erasing a dead entry does not shift those still to visit. It
    // does not stop at a match: the whole list gets pruned, and of two roots with the same name
    // the one registered first is returned.
    for (size_t i = ActiveChunks.size(); i-- > 0;) {
        engine::SceneObject* root = ActiveChunks[i].Get();
        if (!root) {
            ActiveChunks.erase(ActiveChunks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (root->name == chunkName) found = root;
    }
    return found;
}

void ChunkLoader::UnloadScene(const std::string& name) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    const engine::Scene* scene = world->scenes().FindByName(name);
    if (!scene) return;
    // Handles of scenes that are gone are dropped first, so the list holds only unloads still
    // under way when it is searched.
    std::erase_if(unloadingScenes_, [&](int h) { return !world->scenes().FindByHandle(h); });
    if (std::find(unloadingScenes_.begin(), unloadingScenes_.end(), scene->handle) != unloadingScenes_.end())
        return;  // already going
    unloadingScenes_.push_back(scene->handle);
    world->scenes().UnloadSceneAsync(name);
}

void ChunkLoader::UnloadChunks(engine::SceneObject* exceptChunk) {
    // A copy is walked, because a root that is disabled takes itself out of ActiveChunks, which
    // would upset a loop over the list itself.
    std::vector<engine::Ref<engine::SceneObject>> chunks = ActiveChunks;
    LoggerTovek::Log("UnloadChunks(except " + std::string(exceptChunk ? exceptChunk->name : "null") +
                         ") - Active chunks: " + JoinNames(chunks),
                     true);
    for (const auto& chunk : chunks) {
        if (!chunk) {
            LoggerTovek::LogWarning("UnloadChunks: the chunk's object is gone (already destroyed)", true);
            continue;
        }
        // UnloadScene finds the scene by this name, so a root object must be named like its scene.
        // With a null exceptChunk no registered scene is spared.
        if (!exceptChunk || chunk.Get() != exceptChunk) UnloadScene(chunk->name);
    }

    if (_gameManager && !_gameManager->showGameOver) {
        // A teleport under way does not count as progress. Without a teleconnector, or with a
        // finished one, the difficulty rises by 1; once game over is shown it stays as it is.
        if (teleconnector && !teleconnector->IsStateFinished())
            LoggerTovek::Log("Not increasing difficulty as it's a teleport.", true);
        else
            _gameManager->Difficulty++;
    }

    // The event carries the root that stays, or null when none does. It is raised after the
    // difficulty has changed, so handlers read the new value.
    cachedEventUnloadChunks.Exception = exceptChunk;
    Tovek::Events::EventManager::Raise(cachedEventUnloadChunks);
}

void ChunkLoader::NewTeleconnector(engine::Vector2 holePosition) {
    // One connection runs at a time: a request during it is ignored, and a finished teleconnector
    // is started again instead of being replaced.
    if (teleconnector && !teleconnector->IsStateFinished()) return;
    if (!teleconnector) teleconnector = std::make_unique<Teleconnector>();
    GameManager* hub = _gameManager.Get();
    teleconnector->StartConnection(hub, this, hub ? hub->Player.Get() : nullptr, holePosition);
}

void ChunkLoader::DiscardLoad(const engine::AsyncOperationPtr& load, std::string_view sceneName) {
    engine::World* world = engine::World::Current();
    // A load that is cancelled in time, has failed or is null leaves no scene to remove, so only
    // the name is freed at the end. A load that is done has a scene, which must be unloaded first.
    if (world && load && !world->scenes().CancelLoad(load) && load->isDone() && !load->failed()) {
        if (const engine::Scene* scene = world->scenes().FindByHandle(load->sceneHandle())) {
            // Built already: the orphan goes without ever being set up. A registered root gives its
            // name back as it goes; until then the name stays taken, since the scene still exists.
            bool registered = false;
            // Worked out before the erase below, which removes the very entries examined here.
            // OnChunkRootRemoved will no longer find the root in the list, but it still frees the
            // name.
            for (const auto& r : ActiveChunks) registered |= r && r->sceneHandle() == scene->handle;
            std::erase_if(ActiveChunks, [&](const engine::Ref<engine::SceneObject>& r) {
                return !r || r->sceneHandle() == scene->handle;
            });
            UnloadScene(scene->name);
            if (registered) return;
        }
    }
    ReleaseChunkName(sceneName);
}

void ChunkLoader::OnChunkRootRemoved(engine::SceneObject* root) {
    if (!root) return;
    ActiveChunks.erase(
        std::remove_if(ActiveChunks.begin(), ActiveChunks.end(),
                       [root](const engine::Ref<engine::SceneObject>& r) { return r.Get() == root; }),
        ActiveChunks.end());
    ReleaseChunkName(root->name);
}

nlohmann::json ChunkLoader::StateJson() const {
    // Indexed by the value of ChunkState, so the names must stay in the order of the enum.
    static constexpr const char* kStateNames[] = {"Loaded",   "Building", "Ready",
                                                  "Clearing", "Cleared",  "ApplicationQuitting"};
    nlohmann::json names = nlohmann::json::array();
    nlohmann::json chunks = nlohmann::json::array();
    for (const auto& r : ActiveChunks) {
        if (!r) continue;
        names.push_back(r->name);
        const Chunk* chunk = r->GetComponentInChildren<Chunk>(true);
        // A root without a Chunk is listed under ActiveChunks but gets no entry in Chunks.
        if (!chunk) continue;
        // The spawner exists only after InitializeChunk; until then the step and the counts are
        // reported as 0.
        const ChunkLazySpawner* spawner = chunk->lazySpawner.get();
        const engine::Vector3 at = r->transform.Position();
        chunks.push_back({{"name", r->name},
                          {"position", {at.x, at.y}},
                          {"State", kStateNames[static_cast<int>(chunk->State())]},
                          {"spawnStep", spawner ? spawner->spawnStep : 0},
                          {"fixedElements", spawner ? spawner->LiveFixedElements() : 0},
                          {"stars", spawner ? spawner->LiveStars() : 0},
                          {"sessileWildlife", spawner ? spawner->LiveSessileWildlife() : 0}});
    }
    size_t loading = 0;
    for (const auto& c : ConnectorsLoading)
        if (c) ++loading;
    // The list sizes count the numbers that no set-up chunk holds, so one whose scene is still
    // loading is included.
    return {{"ActiveChunks", names},
            {"Chunks", chunks},
            {"UpChunks", UpChunks.size()},
            {"RightChunks", RightChunks.size()},
            {"DownChunks", DownChunks.size()},
            {"LeftChunks", LeftChunks.size()},
            {"TeleportChunks", TeleportChunks.size()},
            {"ConnectorsLoading", loading},
            {"Difficulty", _gameManager ? _gameManager->Difficulty : 0},
            {"teleport", teleconnector ? teleconnector->StateJson() : nlohmann::json()},
            {"NPC", engine::PlayerPrefs::GetInt(SaveKey::NextPuzzleCounter, 0)}};
}

}  // namespace Deeplume::WorldGeneration
