/*
 * Keeps the cloud copy in two saved-game files, a legacy one that is read and converted and a V2
 * one that is read and written. Each operation sets the state, opens a file and continues in
 * callbacks: OnOpened leads to OnRead or CommitSave according to the state. A load visits the
 * legacy file, then the V2 file, merges what it found and raises one record. One operation runs at
 * a time, and requests made meanwhile are dropped. A V2 copy that cannot be read or is too new is
 * not loaded, and saving then stops rather than replace it.
 */
#include "game/Services/GameSaving/GPGSGameSaving.h"

#include <ctime>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/serial/FieldSerializer.h"
#include "engine/services/GameServices.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/GameSaving/CloudSaver.h"
#include "game/Services/GameSaving/GPGSGameSavingBinaryFormatter.h"
#include "game/Services/GameSaving/GPGSGameSavingSerialization.h"
#include "game/Services/GameSaving/GPGSLegacySavedGameRecovery.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "tovek/Debugging/LoggerTovek.h"

namespace Deeplume::Services::GameSaving {

using engine::GameServices;
using engine::GameServicesStatus;
using engine::Log;
using Tovek::Debugging::LoggerTovek;

namespace {

// Used for the readable file description, not for comparing saves. strftime returns 0 when the
// text does not fit the 64 bytes, and the result is then an empty string.
std::string LocalDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    return std::strftime(buf, sizeof buf, "%c", &local) ? buf : "";
}

}  // namespace

const char* GPGSGameSavingStateName(GPGSGameSavingState state) {
    // Without a default case, compilers that warn of unhandled enumerators point here when a state
    // is added; the return after the switch covers a number outside the enum.
    switch (state) {
        case GPGSGameSavingState::IsLoadingLegacyAutosave:
            return "IsLoadingLegacyAutosave";
        case GPGSGameSavingState::IsLoadingAutosaveV2:
            return "IsLoadingAutosaveV2";
        case GPGSGameSavingState::IsSaving:
            return "IsSaving";
        case GPGSGameSavingState::IsIdle:
            return "IsIdle";
    }
    return "Unknown";
}

// The callbacks hold a weak_ptr to this cell instead of a plain this. The cell goes away with the
// object, so a late answer fails to lock and does nothing.
GPGSGameSaving::GPGSGameSaving() : self_(std::make_shared<GPGSGameSaving*>(this)) {}
GPGSGameSaving::~GPGSGameSaving() = default;

void GPGSGameSaving::Initialize(CloudSaver& cloudSaver, const GameDatabase* gameDatabase,
                                bool deleteObsoleteData, bool debug) {
    cloudSaver_ = &cloudSaver;
    gameDatabase_ = gameDatabase;
    deleteObsoleteSavedGames = deleteObsoleteData;
    debugMode = debug;
    // Remembered for the whole life of this setup: later answers and saves are compared with it,
    // so another player needs a new Initialize.
    playerId_ = GameServices::PlayerId();
    state = GPGSGameSavingState::IsIdle;
    if (debugMode) LoggerTovek::Log("GPGSGameSaving: initialized and trying to load game from cloud.", true);
    // Last, since the load relies on the idle state and its answers on the player id and
    // cloudSaver_ set above.
    LoadGameFromCloud();
}

// Guards against a sign-out or a change of account between request and answer, which would mix one
// player's progress into another's. The text in what is only for the log.
bool GPGSGameSaving::StillForThisPlayer(const char* what) {
    if (GameServices::IsSignedIn() && GameServices::PlayerId() == playerId_) return true;
    Log::Warningf(
        "GPGSGameSaving: the answer to {0} came for a player who is no longer signed in; it is dropped.",
        what);
    return false;
}

// Ends an operation, successful or not, and drops the records waiting to be written.
// writesBlocked_ and laterVersion_ are left alone, so a refusal outlasts the operation that caused
// it.
void GPGSGameSaving::Idle() {
    gameToSave_.reset();
    legacyGameToSave_.reset();
    printOnly = false;
    state = GPGSGameSavingState::IsIdle;
}

// Callers set the state first, because OnOpened learns from it, not from the file, what the open
// was for.
void GPGSGameSaving::OpenGPGSSavegame(const std::string& fileName) {
    if (!GameServices::IsSignedIn()) return;
    LoggerTovek::Log("GPGSGameSaving: Trying to open " + fileName, true);
    std::weak_ptr<GPGSGameSaving*> self = self_;
    GameServices::OpenSavedGame(fileName,
                                [self](GameServicesStatus status, const engine::SavedGameMetadata& file) {
                                    if (auto p = self.lock()) (*p)->OnOpened(status, file);
                                });
}

void GPGSGameSaving::LoadGameFromCloud() {
    if (!GameServices::IsSignedIn() || state != GPGSGameSavingState::IsIdle) return;
    if (debugMode) LoggerTovek::Log("GPGSGameSaving: Loading autosave from Google cloud");
    state = GPGSGameSavingState::IsLoadingLegacyAutosave;
    // Both are reset for each load, since ProcessLoadedGame counts two finished steps and merges
    // the records it finds in the list.
    finishedLoading_ = 0;
    loadedSavedGames.clear();
    OpenGPGSSavegame(SaveKey::GPGSLegacyAutosave);
}

void GPGSGameSaving::OnOpened(GameServicesStatus status, const engine::SavedGameMetadata& file) {
    // Taken before Idle() can change the state; a print counts as loading too, as it borrows the
    // same states.
    const bool loading = state == GPGSGameSavingState::IsLoadingLegacyAutosave ||
                         state == GPGSGameSavingState::IsLoadingAutosaveV2;
    if (!StillForThisPlayer("an open")) {
        // A load that cannot finish leaves the cloud copy unknown: it is never written.
        writesBlocked_ = writesBlocked_ || loading;
        Idle();
        return;
    }
    if (status != GameServicesStatus::Success) {
        LoggerTovek::Log(engine::Format("GPGSGameSaving failed to open {0} for state {1}. Reason: {2}",
                                        file.name.empty() ? "unknown file" : file.name,
                                        GPGSGameSavingStateName(state),
                                        engine::GameServicesStatusName(status)));
        // A save whose open failed is given up: Idle() drops the record, and progress reaches the
        // cloud with a later SaveGameToCloud call.
        if (state == GPGSGameSavingState::IsSaving) {
            Idle();
            return;
        }
        // Saves go to the V2 file, so failing to see its content must stop them. A legacy file
        // that does not open has no such effect, because normal saves leave it alone.
        if (state == GPGSGameSavingState::IsLoadingAutosaveV2) writesBlocked_ = true;
        if (printOnly && state == GPGSGameSavingState::IsLoadingAutosaveV2) {
            Idle();
            return;
        }
        // A failed step still has to be reported, or the load would never count to two and finish.
        ProcessLoadedGame(std::nullopt);
        return;
    }
    if (state == GPGSGameSavingState::IsSaving) {
        CommitSave(file);
        return;
    }
    // An answer that arrives while idle belongs to no operation.
    if (!loading) return;
    if (debugMode) LoggerTovek::Log("GPGSGameSaving: Trying to read " + file.name);
    std::weak_ptr<GPGSGameSaving*> self = self_;
    // The metadata is copied into the callback because OnRead needs its name and conflicting copy
    // after this call has returned.
    GameServices::ReadSavedGame(file, [self, file](GameServicesStatus st, const std::string& bytes) {
        if (auto p = self.lock()) (*p)->OnRead(st, file, bytes);
    });
}

void GPGSGameSaving::OnRead(GameServicesStatus status, const engine::SavedGameMetadata& file,
                            const std::string& bytes) {
    const bool v2 = state == GPGSGameSavingState::IsLoadingAutosaveV2;
    if (!StillForThisPlayer("a read")) {
        writesBlocked_ = true;
        Idle();
        return;
    }
    // Comes before the status checks, so that a print ends here in each case, without adding a
    // record to a load or blocking writes.
    if (printOnly) {
        if (status != GameServicesStatus::Success) {
            Log::Info(engine::Format("GPGSGameSaving failed to load for state {0}",
                                     GPGSGameSavingStateName(state)));
        } else if (bytes.empty()) {
            Log::Info(engine::Format(
                "Cannot print save data for {0}. Byte array is either null or empty. Reason could "
                "be missing save file for this name.",
                file.name));
        } else {
            ReadForPrint(bytes);
        }
        Idle();
        return;
    }
    if (status != GameServicesStatus::Success) {
        if (debugMode)
            LoggerTovek::Log(std::string("GPGSGameSaving: Failed to read because of ") +
                             engine::GameServicesStatusName(status));
        if (v2) writesBlocked_ = true;
        ProcessLoadedGame(std::nullopt);
        return;
    }
    if (v2) {
        std::optional<SavedGame> record;
        // An empty file holds nothing to lose, so it bypasses Acceptable(), which would take the
        // missing record as unreadable and block saving.
        if (bytes.empty()) {
            LoggerTovek::Log(engine::Format(
                "GPGSGameSaving: Bytes array for state {0} is null ({1}) or empty. Skipping...",
                GPGSGameSavingStateName(state), false));
        } else {
            record = Acceptable(ReadAutosaveV2(bytes), "the cloud saved game");
        }
        // Another device saved meanwhile: both copies are kept, merged, rather than the newer winning.
        if (file.conflict && !WritesBlocked()) {
            std::optional<SavedGame> other =
                Acceptable(ReadAutosaveV2(*file.conflict), "the conflicting cloud copy");
            // With both copies present they are merged. If the file itself was empty, the
            // conflicting copy alone becomes the record, so its progress is not lost.
            if (other && record) {
                record->Append(*other, gameDatabase_, debugMode);
            } else if (other && !WritesBlocked()) {
                record = std::move(other);
            }
        }
        // Once writes are blocked, even a copy that was read well is held back, so a load does not
        // go on with half of a conflict.
        ProcessLoadedGame(WritesBlocked() ? std::nullopt : std::move(record));
        return;
    }
    if (bytes.empty()) {
        LoggerTovek::Log(
            engine::Format("GPGSGameSaving: Bytes array for state {0} is null ({1}) or empty. Skipping...",
                           GPGSGameSavingStateName(state), false));
        ProcessLoadedGame(std::nullopt);
        return;
    }
    LoggerTovek::Log("GPGSGameSaving: Reading legacy saved game from bytes.");
    std::string error;
    // An empty result has two meanings: with an error text the bytes were faulty, without one they
    // held no legacy record. Both go on to the V2 file, and neither blocks writes.
    std::optional<LegacyGPGSSavedGame> legacy =
        GPGSGameSavingBinaryFormatter::ReadLegacySavedGame(bytes, &error);
    if (!legacy) {
        if (!error.empty())
            LoggerTovek::LogError(
                "GPGSGameSaving: Loading legacy autosave from bytes failed with exception:" + error);
        else
            LoggerTovek::Log(
                "GPGSGameSaving: Legacy saved game from bytes is null. Will try loading cloud save V2.");
        ProcessLoadedGame(std::nullopt);
        return;
    }
    LoggerTovek::Log("GPGSGameSaving: Processing legacy saved game from bytes.");
    // Converted at once into the current record type, so that the merge with the V2 record deals
    // with one type.
    SavedGame converted = GPGSLegacySavedGameRecovery::Recover(*legacy);
    LoggerTovek::Log("GPGSGameSaving: legacy recovery resulted in null? False");
    ProcessLoadedGame(std::move(converted));
}

// Tries JSON first, as CommitSave writes it, then the binary form of older records. A binary
// record thus turns into JSON at the next save. An empty result means that neither reader
// understood the bytes; judging the version is left to Acceptable().
std::optional<SavedGame> GPGSGameSaving::ReadAutosaveV2(const std::string& bytes) {
    LoggerTovek::Log("GPGSGameSaving: Reading saved game (V2) from bytes");
    if (std::optional<SavedGame> json = GPGSGameSavingSerialization::TryDeserialize(bytes)) {
        LoggerTovek::Log("GPGSGameSaving: Savegame V2 loaded via JSON.");
        return json;
    }
    LoggerTovek::Log(
        "GPGSGameSaving: the saved game (V2) is not JSON; trying the binary reader of older records.");
    std::string error;
    std::optional<SavedGame> binary = GPGSGameSavingBinaryFormatter::ReadSavedGameVersion120(bytes, &error);
    if (!binary) {
        if (!error.empty())
            LoggerTovek::LogError("GPGSGameSaving: Loading V2 autosave from bytes failed with exception:" +
                                  error);
        LoggerTovek::Log("GPGSGameSaving: Saved game from bytes is null. Aborting GPGS cloud save loading.");
        return std::nullopt;
    }
    LoggerTovek::Log(
        "GPGSGameSaving: the saved game (V2) was read by the binary reader; it is written as JSON at the "
        "next save.");
    return binary;
}

std::optional<SavedGame> GPGSGameSaving::Acceptable(std::optional<SavedGame> record, const char* what) {
    if (!record) {
        // What cannot be read may still be someone's progress: it is never written over.
        writesBlocked_ = true;
        Log::Warningf("GPGSGameSaving: {0} could not be read; it is left as it is and not written over.",
                      what);
        return std::nullopt;
    }
    // Relies on Initialize having set cloudSaver_. This already works during the CloudSaver
    // constructor, whose gameSaver_ is set before the backend is created.
    const int32_t appVersion = cloudSaver_->Saver().SaveGameVersion();
    // Strictly greater: with an app version of 5, records of version 5 or lower pass and a 6 is
    // refused. A newer app may have stored things this one would drop when writing the record
    // back.
    if (record->Version > appVersion) {
        LoggerTovek::Log(
            engine::Format("GPGSGameSaving : Loaded savegame version from GPGS ({0}) is more recent than app "
                           "current save version ({1}). Aborting GPGS cloud save loading.",
                           record->Version, appVersion));
        laterVersion_ = true;
        return std::nullopt;
    }
    LoggerTovek::Log(
        engine::Format("GPGSGameSaving : Loaded savegame from GPGS: V2.{0}. Local savegame version V2.{1}. "
                       "Processing loaded game...",
                       record->Version, appVersion));
    return record;
}

// Called once for each step of a load, with a record or without. The first call moves the state on
// to V2 and opens that file; the second returns the state to idle and delivers the result.
void GPGSGameSaving::ProcessLoadedGame(std::optional<SavedGame> record) {
    if (state == GPGSGameSavingState::IsLoadingLegacyAutosave) {
        state = GPGSGameSavingState::IsLoadingAutosaveV2;
        OpenGPGSSavegame(SaveKey::Autosave_V2);
    } else {
        state = GPGSGameSavingState::IsIdle;
    }
    if (record) loadedSavedGames.push_back(std::move(*record));
    // The current record merged into the converted legacy one.
    if (loadedSavedGames.size() == 2)
        loadedSavedGames[0].Append(loadedSavedGames[1], gameDatabase_, debugMode);
    // Counts steps, not records. With a legacy record and an empty V2 file, the first call leaves
    // one record and a count of 1, the second adds none and counts 2, and the legacy record is
    // raised alone.
    if (++finishedLoading_ < 2) return;
    if (!loadedSavedGames.empty()) {
        // The callbacks get a pointer to this copy, which ends with the block, so they must copy
        // what they keep. The state is already idle, and a load started from a callback may clear
        // the list.
        SavedGame loaded = loadedSavedGames[0];
        onSaveGameLoaded_.Raise(&loaded);
    }
    // Set even when nothing was found, or a player with an empty cloud could never save. It
    // follows the raise, so during the first load a save that a callback requests through
    // CloudSaver is still turned away.
    if (cloudSaver_) cloudSaver_->IsInitialized = true;
}

void GPGSGameSaving::SaveGameToCloud(const SavedGame& record) {
    // A request that fails one of these tests is dropped without a log or a retry. An empty record
    // is refused so that a fresh start does not go over stored progress, and the idle test keeps a
    // second save from replacing the record of one in flight.
    if (WritesBlocked() || record.IsEmpty(true) || !GameServices::IsSignedIn() ||
        GameServices::PlayerId() != playerId_ || state != GPGSGameSavingState::IsIdle)
        return;
    state = GPGSGameSavingState::IsSaving;
    if (debugMode) LoggerTovek::Log("Cloud Saver : Saving game progress to Google cloud.");
    // Copied, because the write happens in a later callback, when the caller's record may have
    // changed or gone.
    gameToSave_ = record;
    OpenGPGSSavegame(SaveKey::Autosave_V2);
}

void GPGSGameSaving::SaveTestLegacySavedGame(const LegacyGPGSSavedGame& legacyRecord) {
    if (!GameServices::IsSignedIn() || state != GPGSGameSavingState::IsIdle) return;
    state = GPGSGameSavingState::IsSaving;
    // Cleared because CommitSave looks at gameToSave_ first and would write that one instead of
    // the legacy record.
    gameToSave_.reset();
    legacyGameToSave_ = legacyRecord;
    LoggerTovek::Log("Cloud Saver : Saving test legacy game progress to Google cloud.");
    OpenGPGSSavegame(SaveKey::GPGSLegacyAutosave);
}

void GPGSGameSaving::CommitSave(const engine::SavedGameMetadata& file) {
    std::string bytes, description;
    std::optional<SavedGame> conflicting;
    if (gameToSave_) {
        // Merging works on a copy, so gameToSave_ stays as it was handed in.
        SavedGame toWrite = *gameToSave_;
        if (file.conflict) {
            // Another device wrote meanwhile: its copy joins this one instead of being replaced.
            conflicting = Acceptable(ReadAutosaveV2(*file.conflict), "the conflicting cloud copy");
            // The conflicting copy was unreadable or too new. Committing would settle the conflict
            // without its content, so the save is abandoned.
            if (!conflicting) {
                Idle();
                return;
            }
            toWrite.Append(*conflicting, gameDatabase_, debugMode);
        }
        bytes = GPGSGameSavingSerialization::Serialize(toWrite);
        description = engine::Format("Autosave (V2.{0}) at {1}", toWrite.Version, LocalDateTime());
    } else if (legacyGameToSave_) {
        bytes = GPGSGameSavingBinaryFormatter::WriteLegacySavedGame(*legacyGameToSave_);
        description = "Autosave (legacy) at " + LocalDateTime();
    } else {
        // Nothing is waiting to be written; going idle lets the next operation start.
        Idle();
        return;
    }
    std::weak_ptr<GPGSGameSaving*> self = self_;
    std::string name = file.name;
    // Moved only after the merge above has used it. The shared pointer keeps the record alive
    // until the answer and lets copies of the callback share it.
    auto merged = std::make_shared<std::optional<SavedGame>>(std::move(conflicting));
    // OnCommitted returns the state to idle before the event is raised, so a callback may already
    // start another operation. The other device's record is raised after a successful commit
    // alone.
    GameServices::CommitSavedGame(file, description, bytes, [self, name, merged](GameServicesStatus st) {
        auto p = self.lock();
        if (!p) return;
        (*p)->OnCommitted(st, name);
        // The other device's progress reaches the current record too.
        if (st == GameServicesStatus::Success && *merged) (*p)->onSaveGameLoaded_.Raise(&**merged);
    });
}

// A failure is logged and the record dropped by Idle(); the next SaveGameToCloud call has to bring
// the progress again.
void GPGSGameSaving::OnCommitted(GameServicesStatus status, const std::string& fileName) {
    if (status != GameServicesStatus::Success) {
        LoggerTovek::Log("GPGSGameSaving failed to save " + fileName);
    } else if (debugMode) {
        LoggerTovek::Log("GPGSGameSaving successfully saved " + fileName);
    }
    Idle();
}

// The list is empty whether the player is signed in or not; the visible result is the selection
// screen. CloudSaver turns the list into no answer for this backend.
std::vector<std::string> GPGSGameSaving::GetAllKeysInCloud() {
    if (!GameServices::IsSignedIn()) return {};
    LoggerTovek::Log(
        "GPGSGameSaving: Opening the GPGS saved game selection UI instead of getting all keys like on iOS.");
    GameServices::ShowSavedGamesUI("Select saved game", 10, false, true, nullptr);
    return {};
}

void GPGSGameSaving::PrintValueForKey(const std::string& key) {
    if (key.empty() || !GameServices::IsSignedIn() || state != GPGSGameSavingState::IsIdle) return;
    // Printing borrows the loading states, so the same open and read steps serve it. A key other
    // than the two file names leaves before the state changes.
    if (key == SaveKey::Autosave_V2) {
        state = GPGSGameSavingState::IsLoadingAutosaveV2;
    } else if (key == SaveKey::GPGSLegacyAutosave) {
        state = GPGSGameSavingState::IsLoadingLegacyAutosave;
    } else {
        return;
    }
    // Set before the open, so that OnRead prints the bytes instead of passing them on as a loaded
    // game.
    printOnly = true;
    OpenGPGSSavegame(key);
}

// Tries the same readers as a load but skips Acceptable(), so a record from a later version is
// printed too and an unreadable one does not block writes. With no error string passed, unreadable
// bytes print no record.
void GPGSGameSaving::ReadForPrint(const std::string& bytes) {
    if (state == GPGSGameSavingState::IsLoadingAutosaveV2) {
        LoggerTovek::Log("GPGSGameSaving: Trying to load saved game (V2) from bytes using JSON for print.");
        std::optional<SavedGame> record = GPGSGameSavingSerialization::TryDeserialize(bytes);
        if (!record) {
            LoggerTovek::Log(
                "GPGSGameSaving: the saved game (V2) is not JSON; printing what the binary reader reads.");
            record = GPGSGameSavingBinaryFormatter::ReadSavedGameVersion120(bytes, nullptr);
        }
        if (record) Log::Info(engine::FieldSerializer::ToText(*record, 2));
        return;
    }
    if (std::optional<LegacyGPGSSavedGame> legacy =
            GPGSGameSavingBinaryFormatter::ReadLegacySavedGame(bytes, nullptr))
        Log::Info(legacy->ToIndentedJson());
}

}  // namespace Deeplume::Services::GameSaving
