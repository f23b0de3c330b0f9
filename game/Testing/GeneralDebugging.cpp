/*
 * Gives a debug menu its actions by registering each one as a message under its own name. The
 * star, quit and log actions pass straight on to one call. The two Kohatora actions first fetch
 * the ExplorationManager, through GameManager, and the GameSaver, and they log and stop if either
 * is absent. Both work towards the current saved game, but by different ways: a given piece goes
 * through the exploration code, while the pretended cloud piece is written straight into the save
 * and then announced by an event.
 */
#include "game/Testing/GeneralDebugging.h"

#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "tovek/Debugging/EngineLogRecorder.h"

using Deeplume::Services::GameSaving::GameSaver;
using Deeplume::Services::GameSaving::SavedGame;

void GeneralDebugging::Reflect(engine::TypeBuilder<GeneralDebugging>& t) {
    t.Message("GiveStars", &GeneralDebugging::GiveStars);
    t.Message("RemoveStars", &GeneralDebugging::RemoveStars);
    t.Message("GiveKohatora", &GeneralDebugging::GiveKohatora);
    t.Message("FakeAddKohatoraFromCloud", &GeneralDebugging::FakeAddKohatoraFromCloud);
    t.Message("CloseApp", &GeneralDebugging::CloseApp);
    t.Message("CopyLog", &GeneralDebugging::CopyLog);
    t.Message("CopyDistinctLog", &GeneralDebugging::CopyDistinctLog);
}

void GeneralDebugging::GiveStars() {
    Wallet::AddStars(StarsPerTap);
}

void GeneralDebugging::RemoveStars() {
    Wallet::ConsumeStars(StarsPerTap);
}

void GeneralDebugging::GiveKohatora() {
    GameManager* hub = GameManager::Instance();
    ExplorationManager* exploration = hub ? hub->explorationManager.Get() : nullptr;
    GameSaver* saver = GameSaver::Instance();
    // Points at the manager's own list and is null exactly when exploration is null, so the test
    // below must look at exploration before it dereferences this.
    const std::vector<std::string>* remaining =
        exploration ? &exploration->RemainingLegacyKohatoraTypesToFind : nullptr;
    if (!exploration || !saver || remaining->empty()) {
        engine::Log::Info("Failed to give Kohatora. Probable cause: no Kohatora left to give.");
        return;
    }
    // Taken as a copy, so the name stays valid even if DiscoverKohatora changes the list. The pick
    // relies on Range leaving out its upper bound: with 3 names the index has to be 0, 1 or 2.
    const std::string name =
        (*remaining)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(remaining->size())))];
    if (name.empty()) return;
    exploration->DiscoverKohatora(name);
    // Read after the discovery, so that the log shows the save as the discovery left it.
    const auto& pieces = saver->CurrentSavedGame().Kohatoras;
    if (pieces.empty()) {
        engine::Log::Info("Kohatora in local savedgame: (none)");
        return;
    }
    engine::Log::Infof("Kohatora in local savedgame (count={0}):", pieces.size());
    // Numbered from 1 for the reader: two pieces are logged as [1/2] and [2/2].
    for (size_t k = 0; k < pieces.size(); ++k)
        engine::Log::Infof("[{0}/{1}] {2}", k + 1, pieces.size(), pieces[k].ToString());
}

void GeneralDebugging::FakeAddKohatoraFromCloud() {
    GameManager* hub = GameManager::Instance();
    ExplorationManager* exploration = hub ? hub->explorationManager.Get() : nullptr;
    GameSaver* saver = GameSaver::Instance();
    if (!exploration || !saver) {
        engine::Log::Info("Failed to fake add Kohatora from cloud.");
        return;
    }
    std::string joined;
    // The comma goes in only once there is text before it, so the names A and B become "A, B".
    for (const std::string& n : exploration->RemainingLegacyKohatoraTypesToFind)
        joined += (joined.empty() ? "" : ", ") + n;
    engine::Log::Info(joined);
    SavedGame& saved = saver->CurrentSavedGame();
    if (!saved.Kohatoras.empty()) {
        engine::Log::Info(
            "Trying to fake add Kohatora from cloud failed because there SavedGame currently has Kohatoras "
            "when we "
            "need none for safety.");
        return;
    }
    engine::Log::Info(std::string("Trying to fake add Kohatora ") + FakeCloudPiece + " from cloud.");
    // Stored before the event is raised, so that a listener reading the saved game finds the piece
    // already there.
    saved.SaveNewKohatora(FakeCloudPiece);
    saver->OnSavedGameAppended.Raise();
}

void GeneralDebugging::CloseApp() {
    world().RequestQuit();
}

void GeneralDebugging::CopyLog() {
    if (auto* recorder = Tovek::Debugging::EngineLogRecorder::Instance()) recorder->CopyAllLogsToClipboard();
}

void GeneralDebugging::CopyDistinctLog() {
    if (auto* recorder = Tovek::Debugging::EngineLogRecorder::Instance())
        recorder->CopyAllDistinctLogsToClipboard();
}
