/*
 * Carries one chunk from set-up to clean-up. InitializeChunk has to come first: it reads the
 * chunk's number from the object name, takes the number of a directional or teleport chunk out of
 * the loader's free list, builds a ChunkLazySpawner and starts GenerateChunk to place the content.
 * The player's entry into a directional chunk then unloads the other chunks and places a way back
 * or a door. OnDisable gives the number and the spawned content back, and state_ tells the routine
 * and the door code that clearing has begun.
 */
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/Constants/TagStrings.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLazySpawner.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpointPickerAndMerger.h"
#include "game/Services/Tools/TransformUtilities.h"
#include "game/Services/Tools/UTools.h"

namespace Deeplume::WorldGeneration {

namespace {
constexpr const char* kReturnConnector = "ReturnConnector";
constexpr const char* kTutorialStartChunk = "S0";
}  // namespace

Chunk::Chunk() = default;
// Defined here, where ChunkLazySpawner is a complete type: the header only forward-declares it,
// and unique_ptr needs the full type to delete the spawner.
Chunk::~Chunk() = default;

void Chunk::Reflect(engine::TypeBuilder<Chunk>& t) {
    t.Field("chunkType", &Chunk::chunkType);
    t.Field("generateReturn", &Chunk::generateReturn);
    t.Field("returnProbability", &Chunk::returnProbability);
    t.Field("doorElements", &Chunk::doorElements);
    t.Field("chunkBoundaries", &Chunk::chunkBoundaries);
    t.Field("spawnpoints", &Chunk::spawnpoints);
    t.Field("varyingAreas", &Chunk::varyingAreas);
    t.Message("InitializeChunk", &Chunk::InitializeChunk);
    t.Message("OnWorldShift", &Chunk::OnWorldShift);
    // InitializeChunk starts the routine by this string, so the two spellings have to match.
    t.Routine("GenerateChunk", &Chunk::GenerateChunk);
}

std::string Chunk::SceneName() const {
    if (const engine::Scene* s = world().scenes().FindByHandle(gameObject().sceneHandle())) return s->name;
    return gameObject().name;
}

void Chunk::OnEnable() {
    // The other kinds are set up later through the InitializeChunk message, because their position
    // and rotation are read there and must be final by then.
    if (chunkType == chunkTypes::Start) InitializeChunk();
}

void Chunk::OnWorldShift(engine::Vector3 offset) {
    // The spawner adds its own chunkPosition to each reference it places, so it has to move too.
    // With the chunk at x 100 and an offset of -100, a reference at x 2 that is still queued lands
    // at 2 instead of 102.
    chunkPosition += offset;
    if (lazySpawner) lazySpawner->chunkPosition += offset;
}

void Chunk::InitializeChunk() {
    _transform = &transform();
    _gameManager = GameManager::Instance();
    _chunkLoader = _gameManager ? _gameManager->ChunkLoader() : nullptr;

    // A start chunk keeps its scene's name; every other chunk object is named by its number alone, and a
    // name that is not one (a typo in a layout) would file the chunk under a wrong number.
    if (chunkType != chunkTypes::Start) {
        const std::string& name = gameObject().name;
        std::optional<int> index = name.empty() ? std::nullopt : UTools::TryParseFast(name);
        if (!index) {
            engine::Log::Error("Chunk: the chunk object '" + name + "' of scene " + SceneName() +
                               " is not named by its number; the chunk is not set up");
            return;
        }
        chunkIndex = *index;
    } else {
        // A start chunk belongs to no free list, so a name that does not parse can simply become
        // 0.
        chunkIndex = UTools::TryParseFast(gameObject().name).value_or(0);
    }

    switch (chunkType) {
        case chunkTypes::Directional:
            // The orientation decides which free list the number belongs to: an object named 7
            // with orientation 1 is filed in RightChunks, the list from which R7 is drawn.
            chunkOrientation = Utilities::TransformUtilities::GetOrientation(*_transform);
            correspondingList = _chunkLoader ? _chunkLoader->FreeList(chunkOrientation) : nullptr;
            break;
        case chunkTypes::Teleport:
            chunkOrientation = 0;
            correspondingList =
                _chunkLoader ? _chunkLoader->FreeList(ChunkLoader::kTeleportOrientation) : nullptr;
            break;
        default:
            chunkOrientation = 0;
            break;
    }

    int difficulty = _gameManager ? _gameManager->Difficulty : 0;
    ChunkSpawnReferencesQueues queues =
        ChunkSpawnpointPickerAndMerger::PickAndMerge(difficulty, false, spawnpoints, varyingAreas);
    int perStep = chunkType == chunkTypes::Start ? kStartChunkSpawnsPerStep : kSpawnsPerStep;
    // This replaces the spawner of an earlier visit, whose destructor unhooks the stars that are
    // still out.
    lazySpawner = std::make_unique<ChunkLazySpawner>(_transform->Position(), std::move(queues), perStep);
    state_ = ChunkState::Loaded;

    if (chunkType == chunkTypes::Start) {
        // A start chunk registers its own object as the root; the roots of the other kinds are
        // registered by their ChunkActivator.
        if (_chunkLoader) _chunkLoader->ActiveChunks.emplace_back(&gameObject());
    } else if (chunkType == chunkTypes::Directional || chunkType == chunkTypes::Teleport) {
        // From here on GetChunk cannot draw this number until OnDisable puts it back.
        if (correspondingList) std::erase(*correspondingList, chunkIndex);
    }
    // The way back survives with a chance of returnProbability: at 0.3 a draw of 0.5 removes it
    // and a draw of 0.2 keeps it.
    if (chunkType == chunkTypes::Directional && generateReturn && returnProbability < engine::Random::Value())
        generateReturn = false;

    buildDone = false;
    chunkPosition = _transform->Position();
    _initialized = true;

    // The intro tutorial's chunk is built by hand and spawns nothing.
    if (!(chunkType == chunkTypes::Start && gameObject().name == kTutorialStartChunk))
        StartRoutine("GenerateChunk");
    spawnedSessileWildlife.clear();
}

engine::Routine Chunk::GenerateChunk() {
    state_ = ChunkState::Building;
    if (chunkType == chunkTypes::Directional) co_await engine::NextFrame();
    if (chunkType == chunkTypes::Teleport || chunkType == chunkTypes::Puzzle) {
        if (lazySpawner) lazySpawner->SpawnAll();
    } else {
        while (lazySpawner && lazySpawner->SpawnNext()) {
            co_await engine::NextFrame();
            // Tested after each wait, because the chunk may have been disabled in the meantime and
            // its content swept up; anything spawned after that would be left behind.
            if (state_ != ChunkState::Building) co_return;
        }
    }
    state_ = ChunkState::Ready;
    co_await engine::NextFrame();
}

void Chunk::OnTriggerEnter2D(engine::Collider2D& other) {
    // Only the player's first entry into a directional chunk that is set up counts. buildDone
    // blocks later entries until InitializeChunk runs again.
    if (!other.CompareTag(Constants::TagStrings::Player) || chunkType != chunkTypes::Directional ||
        buildDone || !_initialized)
        return;
    buildDone = true;
    engine::Transform* root = transform().Parent();
    // The parent is the root that ChunkActivator registered in ActiveChunks, so passing it keeps
    // this chunk's scene while the others go.
    if (_chunkLoader) _chunkLoader->UnloadChunks(root ? &root->gameObject() : nullptr);
    if (generateReturn) {
        returnConnector = engine::Pools::Get(world())
                              .Pool(Constants::SpawnPoolNames::System)
                              .Spawn(kReturnConnector, transform().Position(), transform().Rotation());
    } else if (lazySpawner) {
        lazySpawner->SpawnDoor(state_, doorElements);
    }
}

void Chunk::OnDisable() {
    // A chunk that was never set up took no number and spawned nothing, so there is nothing to
    // undo.
    if (!_initialized || state_ == ChunkState::ApplicationQuitting) return;
    // Set before the content goes, so that GenerateChunk stops at its next test and SpawnDoor
    // places nothing.
    state_ = ChunkState::Clearing;
    // The loader lives as long as the hub; once the hub is gone there is nothing to give back.
    ChunkLoader* loader = _gameManager ? _chunkLoader : nullptr;
    if (chunkType == chunkTypes::Start) {
        if (loader) loader->OnChunkRootRemoved(&gameObject());
        if (gameObject().name == kTutorialStartChunk) return;
    } else if (chunkType == chunkTypes::Directional || chunkType == chunkTypes::Teleport) {
        if (loader && correspondingList) correspondingList->push_back(chunkIndex);
    }
    if (lazySpawner) lazySpawner->DespawnAll(chunkBoundaries, _gameManager && _gameManager->playing);
    if (chunkType == chunkTypes::Directional && generateReturn && returnConnector) {
        engine::Pools::Get(world()).Pool(Constants::SpawnPoolNames::System).Despawn(returnConnector.Get());
        returnConnector = {};
    }
    state_ = ChunkState::Cleared;
}

void Chunk::OnApplicationQuit() {
    // OnDisable tests for this state and then leaves the loader and the pools alone while the
    // application shuts down.
    state_ = ChunkState::ApplicationQuitting;
}

}  // namespace Deeplume::WorldGeneration
