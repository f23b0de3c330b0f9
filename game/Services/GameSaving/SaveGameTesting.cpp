/*
 * Connects the debug panel's messages to operations on the saved game. The deleting ones first ask
 * Allowed, then go through the GameSaver if there is one; printing skips both and reads the stored
 * text directly.
 */
#include "game/Services/GameSaving/SaveGameTesting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Clipboard.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/UI/Windows/DebugMenu/DebugMenuGate.h"

using Deeplume::Services::GameSaving::GameSaver;

void SaveGameTesting::Reflect(engine::TypeBuilder<SaveGameTesting>& t) {
    // The message names are strings of their own, so renaming a method does not rename its
    // message.
    t.Message("DeleteLocalAutosave", &SaveGameTesting::DeleteLocalAutosave);
    t.Message("DeleteAllCloudData", &SaveGameTesting::DeleteAllCloudData);
    t.Message("DeleteBothLocalAndCloudData", &SaveGameTesting::DeleteBothLocalAndCloudData);
    t.Message("PrintLocalAutosaveJSON", &SaveGameTesting::PrintLocalAutosaveJSON);
}

// Takes the action's wording for the warning, so the log shows which operation was refused.
bool SaveGameTesting::Allowed(const char* what) {
    if (Deeplume::UI::DebugMenuGate::DebugSwitchOn()) return true;
    engine::Log::Warning(std::string("GameSaverTester: ") + what + " needs the debug switch; refused.");
    return false;
}

void SaveGameTesting::DeleteLocalAutosave() {
    if (!Allowed("deleting the local saved game")) return;
    // The flags select the local and the cloud copy, in that order.
    if (GameSaver* saver = GameSaver::Instance()) saver->DeleteSavedGame(true, false);
    // Runs even without a GameSaver, so the slot assignments are emptied regardless.
    for (const char* key : {"AS1", "AS2", "AS3"}) engine::PlayerPrefs::SetString(key, "");
}

void SaveGameTesting::DeleteAllCloudData() {
    if (!Allowed("deleting the cloud saved game")) return;
    if (GameSaver* saver = GameSaver::Instance()) saver->DeleteSavedGame(false, true);
}

void SaveGameTesting::DeleteBothLocalAndCloudData() {
    if (!Allowed("deleting the saved games")) return;
    // Unlike the local-only deletion, this one does not itself touch the slot assignments.
    if (GameSaver* saver = GameSaver::Instance()) saver->DeleteSavedGame(true, true);
}

void SaveGameTesting::PrintLocalAutosaveJSON() {
    // The text is passed on as stored, without parsing, so a damaged record can be inspected too.
    std::string text = engine::PlayerPrefs::GetString(SaveKey::Autosave_V2);
    engine::Log::Info("Local autosave JSON: " + text);
    engine::Clipboard::SetText(text);
}
