/*
 * Loads the database in stages and replaces the current one only when all of them succeed.
 * LoadFromContent parses the files, LoadFromJson has GameDatabaseReader decode them into a
 * separate GameDatabase, and Validate then checks the records against each other. Faults are
 * gathered rather than ending the load at the first, so one attempt can report several. A refused
 * load changes nothing but loadErrors.
 */
#include "game/Services/Data/GameDatabase.h"

#include <set>

#include "engine/core/FieldContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Services/Data/GameDatabaseValidator.h"

namespace {

// A record's label for messages: its position and, when the JSON has one, its name.
std::string RecordLabel(const char* kind, size_t index, const nlohmann::json& j, const char* nameField) {
    std::string label = std::string(kind) + " " + std::to_string(index);
    // A record that is not an object, or has no text under nameField, is labelled by position
    // alone: "ability 3" instead of "ability 3 'Stun'".
    if (j.is_object()) {
        auto it = j.find(nameField);
        if (it != j.end() && it->is_string()) label += " '" + it->get<std::string>() + "'";
    }
    return label;
}

// Decodes one JSON array into typed records through FieldCodec. A record that fails adds a message
// and the loop goes on; its partly read element stays in the list, so callers must discard the
// result when errors were added.
template <typename T>
void ReadList(const nlohmann::json& list, std::vector<T>& out, const char* kind, const char* nameField,
              engine::FieldContext& ctx, std::vector<std::string>& errors) {
    if (!list.is_array()) {
        errors.push_back(ctx.file + ": expected a list of " + kind + " records");
        return;
    }
    out.clear();
    // Sizing the list first gives each JSON entry its own default record at the same index, so
    // positions in messages and in the database agree.
    out.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        std::string err;
        if (!engine::FieldCodec<T>::Read(list[i], out[i], ctx, err))
            errors.push_back(ctx.file + ": " + RecordLabel(kind, i, list[i], nameField) + ": " + err);
    }
}

}  // namespace

class GameDatabaseReader {
public:
    static bool Read(GameDatabase& db, const std::vector<std::pair<std::string, nlohmann::json>>& files,
                     std::vector<std::string>& errors) {
        // Shared by all the files, because a list may come from just one of them and the check for
        // missing lists needs the keys of them all.
        std::set<std::string> seen;
        for (const auto& [file, j] : files) {
            engine::FieldContext ctx;
            ctx.file = file;
            if (!j.is_object()) {
                errors.push_back(file + ": expected a JSON object of database lists");
                continue;
            }
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& key = it.key();
                // The key is recorded before its value is examined, so a malformed list counts as
                // given and is not also reported as missing. A repeated key keeps the first list.
                if (!seen.insert(key).second) {
                    errors.push_back(file + ": '" + key + "' is given by more than one database file");
                    continue;
                }
                const auto& v = it.value();
                if (key == "jellyfishes")
                    ReadList(v, db.jellyfishes, "jellyfish", "name", ctx, errors);
                else if (key == "abilities")
                    ReadList(v, db.abilities, "ability", "name", ctx, errors);
                else if (key == "lifeforms")
                    ReadList(v, db.lifeforms, "lifeform", "lifeformName", ctx, errors);
                else if (key == "kohatoraPieces")
                    ReadList(v, db.kohatoraPieces, "piece", "name", ctx, errors);
                else if (key == "kohatoraRecipes")
                    ReadList(v, db.kohatoraRecipes, "recipe", "target", ctx, errors);
                else
                    errors.push_back(file + ": unknown database list '" + key + "'");
            }
        }
        // The old piece shapes are optional; every list the game reads must be authored somewhere.
        for (const char* required : {"jellyfishes", "abilities", "lifeforms", "kohatoraRecipes"})
            if (!seen.count(required))
                errors.push_back(std::string("no database file gives '") + required + "'");
        return errors.empty();
    }
};

bool GameDatabase::LoadFromJson(const std::vector<std::pair<std::string, nlohmann::json>>& files) {
    GameDatabase loadedDb;
    std::vector<std::string> errors;
    // Validation runs only on cleanly decoded data; half-read records would produce misleading
    // follow-up faults. When reading fails, errors already holds the reasons.
    if (GameDatabaseReader::Read(loadedDb, files, errors)) errors = loadedDb.Validate();
    if (!errors.empty()) {
        for (const auto& e : errors) engine::Log::Error("GameDatabase: " + e);
        engine::Log::Errorf("GameDatabase: Refused the game database, faults: {0}.", errors.size());
        loadErrors = std::move(errors);
        return false;
    }
    // Set before the move so that the flag travels with the data. The move also brings over an
    // empty loadErrors, which clears the faults of an earlier refused load.
    loadedDb.loaded = true;
    *this = std::move(loadedDb);
    engine::Log::Infof("GameDatabase: Loaded {0} jellyfish, {1} abilities, {2} lifeforms and {3} recipes.",
                       jellyfishes.size(), abilities.size(), lifeforms.size(), kohatoraRecipes.size());
    return true;
}

bool GameDatabase::LoadFromContent(std::string_view folder) {
    std::vector<std::pair<std::string, nlohmann::json>> files;
    std::vector<std::string> unreadable;
    for (std::string_view name : ContentFiles) {
        std::string path = std::string(folder) + "/" + std::string(name);
        nlohmann::json j;
        std::string err;
        if (!engine::Resources::ReadJson(path, j, &err)) {
            unreadable.push_back("Cannot read " + path + ": " + err);
            engine::Log::Error("GameDatabase: " + unreadable.back());
            continue;
        }
        files.emplace_back(std::move(path), std::move(j));
    }
    // One unreadable file stops the load here, after the others have been tried. Passing on the
    // rest would add false complaints about lists that the unreadable file may hold.
    if (!unreadable.empty()) {
        engine::Log::Error("GameDatabase: Refused the game database (unreadable files).");
        loadErrors = std::move(unreadable);
        return false;
    }
    return LoadFromJson(files);
}

std::vector<std::string> GameDatabase::Validate() const {
    return GameDatabaseValidator::Validate(*this);
}
