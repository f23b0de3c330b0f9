/*
 * Reads two saved games from JSON texts held in fields, runs the conflict resolution on them and
 * logs the resulting pieces and the first record's lifeforms.
 */
#include "game/Services/GameSaving/SavedKohatoraConflictResolutionTester.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/Data/SharedGameDatabase.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "game/Services/GameSaving/SavedKohatoraConflictResolution.h"

using namespace Deeplume::Services::GameSaving;

void SavedKohatoraConflictResolutionTester::Reflect(
    engine::TypeBuilder<SavedKohatoraConflictResolutionTester>& t) {
    t.Field("gameDatabase", &SavedKohatoraConflictResolutionTester::gameDatabase)
        .Field("firstSavedGame", &SavedKohatoraConflictResolutionTester::firstSavedGame)
        .Field("secondSavedGame", &SavedKohatoraConflictResolutionTester::secondSavedGame)
        .Message("TestConflictResolution", &SavedKohatoraConflictResolutionTester::TestConflictResolution);
}

void SavedKohatoraConflictResolutionTester::TestConflictResolution() {
    const GameDatabase& database = SharedGameDatabase::Get(gameDatabase.name);
    // Without a loaded database the resolution would only drop repeated UIDs and check no recipe,
    // so the run ends here.
    if (!database.IsLoaded()) return;
    SavedGameReadResult first = SavedGame::FromJson(firstSavedGame);
    SavedGameReadResult second = SavedGame::FromJson(secondSavedGame);
    for (const SavedGameReadResult* r : {&first, &second})
        if (!r->record) {
            engine::Log::Error("SavedKohatoraConflictResolutionTester: a saved game cannot be read: " +
                               r->error);
            return;
        }
    // The call edits the records' name lists, so the lifeforms are gathered only after it. The
    // final argument turns on the resolver's own log lines.
    for (const SavedKohatora& piece :
         SavedKohatoraConflictResolution::ResolveConflicts(*first.record, *second.record, &database, true))
        engine::Log::Infof(
            "Solved Kohatora UID: {0}, type: {1}, usage type: {2}, used by: {3}, use date {4}.", piece.UID,
            piece.Type, piece.UsageType, piece.UsedBy, piece.UseDate);
    // Only the first record's list is shown; a lifeform listed in the second alone appears only if
    // kept pieces back a claim on it.
    std::string lifeforms;
    for (const std::string& name : first.record->DiscoveredLifeforms)
        lifeforms += (lifeforms.empty() ? "" : ", ") + name;
    engine::Log::Info("Unlocked lifeforms: " + lifeforms);
}
