/*
 * Carries the player from an exit hole to a fresh chunk behind a black screen. StartConnection
 * resets the state and fades out, WaitForPull waits for the player to be drawn into the hole,
 * ClearEverything unloads the world and calls Load, and CheckState follows the load until
 * FinishWhenChunkSpawningFinished sees the chunk ready and FadeIn shows it. The object is reused
 * for later teleports, so each routine carries the run number it was started with and stops acting
 * once run_ has moved on. A game over during the pull or the load leads to Abandon instead.
 */
#include "game/InGame/WorldGeneration/Chunks/Connectors/Teleconnector.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/Camera/GameCamera.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkActivator.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace Deeplume::WorldGeneration {

namespace {
// Messages sent to the player object at the start and at the end of a teleport.
constexpr const char* kTeleconnect = "Teleconnect";
constexpr const char* kTeleconnectFinished = "OnTeleconnectFinished";

// These names appear in the JSON snapshot; a value outside the enum reads as "Unloaded".
const char* StateName(Teleconnector::LoadState s) {
    switch (s) {
        case Teleconnector::LoadState::Unloaded:
            return "Unloaded";
        case Teleconnector::LoadState::Loading:
            return "Loading";
        case Teleconnector::LoadState::Loaded:
            return "Loaded";
        case Teleconnector::LoadState::Finished:
            return "Finished";
    }
    return "Unloaded";
}
}  // namespace

// Shared by all instances, so it outlives any one sequence and has to be released by whoever set
// it.
bool Teleconnector::sceneActivating = false;

Teleconnector::Teleconnector() : newChunk() {}

Teleconnector::~Teleconnector() {
    // The hub outlives its loader and this sequence (its events are destroyed after them).
    if (GameManager* hub = gameManager.Get(); hub && restartToken_)
        hub->OnGameRestartRequest.Remove(restartToken_);
    // The flag is static: if this object went while holding it, no later teleport could activate
    // its scene.
    ReleaseActivation();
}

void Teleconnector::StartConnection(GameManager* hub, ChunkLoader* loader, engine::SceneObject* playerObject,
                                    engine::Vector2 holePosition) {
    // Subscribed once and kept over later teleports; adding a handler on each start would leave
    // all but the last without a token to remove them by.
    if (hub && !restartToken_)
        restartToken_ = hub->OnGameRestartRequest.Add([this] { OnRestartRequest(); }, hub);
    gameManager = hub;
    _chunkLoader = loader;
    player = playerObject;
    curPos = {holePosition.x, holePosition.y, 0.0f};

    triggered = false;
    settingUp = false;
    spawnedChunk = {};
    // Done before the operation is dropped, as its allowActivation tells whether this sequence got
    // as far as taking the flag.
    if (asyncLoadOp && asyncLoadOp->allowActivation) ReleaseActivation();
    asyncLoadOp.reset();
    finishedLoad_.reset();
    currentLoadState = LoadState::Unloaded;
    restartRequested_ = false;
    // Makes routines left over from an earlier teleport see a different number and end. It must be
    // raised before FadeOut starts the new ones.
    ++run_;
    FadeOut();
}

void Teleconnector::FadeOut() {
    GameManager* hub = gameManager.Get();
    if (!hub) return;
    if (UserInterfaceController* ui = hub->userInterfaceController.Get())
        ui->BlackMaskToBlack(kFadeDuration, kFadeDelay);
    if (engine::SceneObject* p = player.Get()) {
        p->SendMessage(kTeleconnect, {}, false);
        playerTeleportTween = engine::Tween::Move(p->transform, {curPos.x, curPos.y, 1.0f}, kPullDuration)
                                  .SetEase(engine::Ease::OutCubic);
    }
    // The pull's end is waited for rather than called back: the game over kills every tween, and a
    // completion that never comes must not leave the sequence hanging.
    hub->StartRoutine(WaitForPull(run_));
}

engine::Routine Teleconnector::WaitForPull(uint64_t run) {
    co_await engine::NextFrame();
    while (playerTeleportTween.IsActive()) co_await engine::NextFrame();
    // Stops a routine of an older run, and one whose sequence has already moved past the pull,
    // from unloading the world a second time.
    if (run != run_ || currentLoadState != LoadState::Unloaded) co_return;
    // The run ended during the pull: the world stays as it was under the game-over window.
    if (GameManager* hub = gameManager.Get(); hub && hub->gameOver) {
        Abandon();
        co_return;
    }
    ClearEverything();
}

void Teleconnector::ClearEverything() {
    // The loader sees this sequence under way and leaves the difficulty as it is.
    if (_chunkLoader) _chunkLoader->UnloadChunks(nullptr);
    Load();
}

void Teleconnector::Load() {
    GameManager* hub = gameManager.Get();
    if (currentLoadState != LoadState::Unloaded || !hub || !_chunkLoader) return;
    // Counts the ordinary teleports left before the next puzzle. A stored 2 gives two teleport
    // chunks (storing 1, then 0), and the third teleport goes to a puzzle and draws a new count.
    // With nothing stored the default 0 makes the first teleport a puzzle.
    nextPuzzleCounter = engine::PlayerPrefs::GetInt(SaveKey::NextPuzzleCounter, 0);
    std::string scene;
    if (nextPuzzleCounter <= 0) {
        engine::PlayerPrefs::SetInt(
            SaveKey::NextPuzzleCounter,
            engine::Random::Range(kMinTeleportsBetweenPuzzles, kMaxTeleportsBetweenPuzzles + 1));
        // Puzzle scenes are named directly and take no number from the loader's free lists.
        scene = "P" + std::to_string(engine::Random::Range(1, kPuzzleChunks + 1));
    } else {
        nextPuzzleCounter -= 1;
        engine::PlayerPrefs::SetInt(SaveKey::NextPuzzleCounter, nextPuzzleCounter);
        scene = _chunkLoader->GetChunk(ChunkLoader::kTeleportOrientation);
    }
    newChunk = scene;
    // Set even when no scene was found: CheckState treats the missing operation as finished, so
    // the sequence still reaches the fade-in.
    currentLoadState = LoadState::Loading;
    if (!scene.empty()) {
        asyncLoadOp = hub->world().scenes().LoadSceneAsync(scene, true);
        asyncLoadOp->allowActivation = false;
    } else {
        engine::Log::Error("Teleconnector: no teleport chunk is free; the player comes out at the origin");
    }
    hub->StartRoutine(CheckState(run_));
}

// Called once per frame from CheckState; does nothing until the load has reached the threshold and
// the flag is free.
void Teleconnector::TrySceneActivation() {
    if (!asyncLoadOp || asyncLoadOp->allowActivation || sceneActivating ||
        asyncLoadOp->progress() < kActivationProgress)
        return;
    sceneActivating = true;
    setActivating_ = true;
    asyncLoadOp->allowActivation = true;
}

void Teleconnector::ReleaseActivation() {
    // Only the sequence that took the flag may clear it, so calling this without holding it is
    // harmless.
    if (setActivating_) sceneActivating = false;
    setActivating_ = false;
}

// Polls once per frame. When the load is done, the same pass goes from Loading through Loaded to
// the set-up and ends the routine. A newer run ends it silently, while a game over gives up the
// load first.
engine::Routine Teleconnector::CheckState(uint64_t run) {
    while (run == run_ && currentLoadState != LoadState::Finished) {
        GameManager* hub = gameManager.Get();
        if (!hub) co_return;
        if (hub->gameOver) {
            Abandon();
            co_return;
        }
        if (currentLoadState == LoadState::Loading) {
            TrySceneActivation();
            if (!asyncLoadOp || asyncLoadOp->isDone()) {
                finishedLoad_ = std::move(asyncLoadOp);
                asyncLoadOp.reset();
                ReleaseActivation();
                currentLoadState = LoadState::Loaded;
            }
        }
        if (currentLoadState == LoadState::Loaded && !settingUp) {
            settingUp = true;
            SetupSpawnedChunk();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void Teleconnector::Abandon() {
    engine::Log::Warning("Teleconnector: the run ended during the teleport to " +
                         (newChunk.empty() ? std::string("nowhere") : newChunk) + "; the load is given up");
    ReleaseActivation();
    // A reference to one of the two members, not a copy, so DiscardLoad has to run before the
    // resets below. During the pull both are null and there is nothing to discard.
    const engine::AsyncOperationPtr& load = asyncLoadOp ? asyncLoadOp : finishedLoad_;
    if (_chunkLoader && load) _chunkLoader->DiscardLoad(load, newChunk);
    asyncLoadOp.reset();
    finishedLoad_.reset();
    // Finished keeps WaitForPull and CheckState from going on with this run.
    currentLoadState = LoadState::Finished;
    if (GameManager* hub = gameManager.Get())
        if (UserInterfaceController* ui = hub->userInterfaceController.Get()) ui->BlackMaskToTransparent();
}

void Teleconnector::SetupSpawnedChunk() {
    // Finished means that loading is over, not that the chunk is ready; the wait for its content
    // happens in the routine started next.
    currentLoadState = LoadState::Finished;
    if (GameManager* hub = gameManager.Get()) hub->StartRoutine(FinishWhenChunkSpawningFinished(run_));
}

engine::Routine Teleconnector::FinishWhenChunkSpawningFinished(uint64_t run) {
    finishedLoad_.reset();
    engine::SceneObject* root =
        _chunkLoader && !newChunk.empty() ? _chunkLoader->FindActiveChunk(newChunk) : nullptr;
    // Reached with an empty name when no teleport chunk was free, or with a name whose scene did
    // not load. A drawn name is given back, and the player still gets the screen back.
    if (!root) {
        engine::Log::Error("Teleconnector: the chunk " +
                           (newChunk.empty() ? std::string("(none)") : newChunk) +
                           " has no root by its name; the player comes out at the origin");
        if (_chunkLoader && !newChunk.empty()) _chunkLoader->ReleaseChunkName(newChunk);
        if (Current(run)) FadeIn();
        co_return;
    }
    spawnedChunk = root;
    if (auto* activator = root->GetComponent<ChunkActivator>()) activator->ActivateChunk();
    // Teleport and puzzle chunks are built around the world's origin: the chunk stays where it is.
    Chunk* chunk = root->GetComponentInChildren<Chunk>(true);
    if (chunk)
        chunk->InitializeChunk();
    else
        engine::Log::Error("Teleconnector: no Chunk component was found on " + root->name);

    // Content appears at once in these chunks; a chunk that is not set up or goes meanwhile is not waited
    // for, so the screen never stays black.
    while (Current(run)) {
        // Looked up anew each frame, because the chunk may be unloaded between two frames and a
        // kept pointer would dangle.
        chunk = spawnedChunk ? spawnedChunk->GetComponentInChildren<Chunk>(true) : nullptr;
        if (!chunk) break;
        ChunkState state = chunk->State();
        if (chunk->initialized() && state == ChunkState::Ready) break;
        // Only Loaded and Building can still lead to Ready. Clearing, for example, means the chunk
        // is on its way out, and waiting for it would not end.
        if (!chunk->initialized() || (state != ChunkState::Loaded && state != ChunkState::Building)) {
            engine::Log::Warning("Teleconnector: the chunk " + newChunk + " did not get ready; fading in");
            break;
        }
        co_await engine::NextFrame();
    }
    // A safe restart after the load finished takes over: no fade-in over the reset, no move of the player.
    if (Current(run)) FadeIn();
}

void Teleconnector::FadeIn() {
    // Stopped before the player is moved, or a pull still running would drag the player back
    // towards the hole.
    playerTeleportTween.Kill();
    playerTeleportTween = {};
    GameManager* hub = gameManager.Get();
    if (engine::SceneObject* p = player.Get()) p->transform.SetPosition({0.0f, 0.0f, 0.0f});
    if (!hub) return;
    // Comes after the player has been put at the origin and before the mask clears, so the
    // camera's jump stays hidden.
    if (GameCamera* camera = hub->mainCameraScript.Get()) camera->TeleportCamera();
    if (UserInterfaceController* ui = hub->userInterfaceController.Get()) ui->BlackMaskToTransparent();
    if (engine::SceneObject* p = hub->Player.Get()) p->SendMessage(kTeleconnectFinished, {}, false);
}

void Teleconnector::OnRestartRequest() {
    // Only leaves a mark, which StartConnection clears; nothing is unloaded or cancelled here.
    restartRequested_ = true;
}

nlohmann::json Teleconnector::StateJson() const {
    return {{"currentLoadState", StateName(currentLoadState)}, {"newChunk", newChunk}};
}

}  // namespace Deeplume::WorldGeneration
