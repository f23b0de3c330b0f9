/*
 * Translates between the record classes and the type names under which serialized data refers to
 * them. On reading, a name is reduced to a canonical form, in which generic arguments no longer
 * carry their library, and looked up by exact match in a fixed table; a malformed or unlisted name
 * gives no class. On writing, library and name are returned as a pair, with libraries put back
 * into the generic arguments. Names written this way reduce to the table's form again, except
 * those of the legacy classes, which are not read back.
 */
#include "game/Services/GameSaving/SerializationBinder.h"

#include <array>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Deeplume::Services::GameSaving {

namespace {

// Both limits bound the work on odd input: length is checked before parsing, depth stops the
// recursion. Eight nested argument lists are accepted and a ninth is refused; the table's names
// need one.
constexpr size_t kMaxNameLength = 2048;
constexpr int kMaxGenericDepth = 8;

struct Known {
    const char* canonical;
    RecordClass recordClass;
    bool system;
};
// Entries must be spelled exactly as Canonical writes them: one bracket pair around the arguments,
// no library, no space after the comma, as in Name`2[A,B].
constexpr std::array<Known, 13> kKnown = {{
    {"Deeplume.Services.GameSaving.SavedGame", RecordClass::SavedGame, false},
    {"Deeplume.Services.GameSaving.SavedAbility", RecordClass::SavedAbility, false},
    {"Deeplume.Services.GameSaving.SavedKohatora", RecordClass::SavedKohatora, false},
    {"Deeplume.Services.GameSaving.SavedAbility[]", RecordClass::SavedAbilityArray, false},
    {"Deeplume.Services.GameSaving.SavedKohatora[]", RecordClass::SavedKohatoraArray, false},
    {"System.Collections.Generic.List`1[System.String]", RecordClass::ListOfString, true},
    {"System.Collections.Generic.List`1[Deeplume.Services.GameSaving.SavedAbility]",
     RecordClass::ListOfSavedAbility, true},
    {"System.Collections.Generic.List`1[Deeplume.Services.GameSaving.SavedKohatora]",
     RecordClass::ListOfSavedKohatora, true},
    {"System.Collections.Generic.Dictionary`2[System.String,System.Int32]",
     RecordClass::DictionaryOfStringInt32, true},
    {"System.Collections.Generic.KeyValuePair`2[System.String,System.Int32]",
     RecordClass::KeyValuePairOfStringInt32, true},
    {"System.Collections.Generic.KeyValuePair`2[System.String,System.Int32][]",
     RecordClass::KeyValuePairOfStringInt32Array, true},
    {"System.Collections.Generic.GenericEqualityComparer`1[System.String]",
     RecordClass::StringEqualityComparer, true},
    {"SavedGame", RecordClass::LegacySavedGame, false},
}};

// The full names written for each class, generic arguments qualified by their library.
std::string Qualified(const std::string& type, bool system) {
    return "[" + type + ", " +
           (system ? SerializationBinder::kSystemLibrary : SerializationBinder::kLegacyGameLibrary) + "]";
}

// Copies one type name from pos to out and stops, without consuming it, at a ',' or ']' outside
// any argument list. Box`1[[Item, Lib]] becomes Box`1[Item]: the nested call copies Item and stops
// at the comma, and the caller skips the rest of the argument. On false, out may hold a partial
// name and must not be used.
bool Canonical(std::string_view s, size_t& pos, std::string& out, int depth) {
    if (depth > kMaxGenericDepth) return false;
    while (pos < s.size()) {
        char c = s[pos];
        if (c == ']' || c == ',') return true;
        // Array suffixes must be recognised before argument lists, since both start with '[';
        // otherwise [] would be refused for lacking an inner '['.
        if (c == '[' && pos + 1 < s.size() && s[pos + 1] == ']') {
            out += "[]";
            pos += 2;
            continue;
        }
        if (c == '[') {
            // Generic arguments: [[Name, library...],[Name, library...]]
            ++pos;
            out += '[';
            for (bool first = true;; first = false) {
                if (pos >= s.size() || s[pos] != '[') return false;
                ++pos;
                if (!first) out += ',';
                if (!Canonical(s, pos, out, depth + 1)) return false;
                // The library qualification of the argument is dropped.
                int nested = 0;
                // Brackets inside the library text are counted, so only the ']' that closes this
                // argument ends the skip. For an argument without a library, pos is already there
                // and the loop does nothing.
                while (pos < s.size() && !(s[pos] == ']' && nested == 0)) {
                    nested += s[pos] == '[' ? 1 : s[pos] == ']' ? -1 : 0;
                    ++pos;
                }
                if (pos >= s.size()) return false;
                ++pos;  // the argument's ']'
                if (pos < s.size() && s[pos] == ',') {
                    ++pos;
                    continue;
                }
                if (pos < s.size() && s[pos] == ']') {
                    ++pos;
                    break;
                }
                return false;
            }
            out += ']';
            continue;
        }
        out += c;
        ++pos;
    }
    return true;
}

}  // namespace

std::string SerializationBinder::CanonicalName(std::string_view fullName) {
    if (fullName.size() > kMaxNameLength) return {};
    std::string out;
    size_t pos = 0;
    // The whole text must be consumed: a library after the outer name, as in Item, Lib, leaves pos
    // at the comma and gives empty text, which matches no table entry.
    if (!Canonical(fullName, pos, out, 0) || pos != fullName.size()) return {};
    return out;
}

std::optional<RecordClass> SerializationBinder::Resolve(std::string_view fullName) {
    std::string canonical = CanonicalName(fullName);
    // The bare SavedGame entry is passed over, so that name resolves to nothing.
    for (const Known& k : kKnown)
        if (k.recordClass != RecordClass::LegacySavedGame && canonical == k.canonical) return k.recordClass;
    return std::nullopt;
}

std::pair<std::string, std::string> SerializationBinder::BindToName(RecordClass recordClass) {
    const std::string saving = "Deeplume.Services.GameSaving.";
    switch (recordClass) {
        case RecordClass::SavedGame:
            return {kLegacyGameLibrary, saving + "SavedGame"};
        case RecordClass::SavedAbility:
            return {kLegacyGameLibrary, saving + "SavedAbility"};
        case RecordClass::SavedKohatora:
            return {kLegacyGameLibrary, saving + "SavedKohatora"};
        case RecordClass::SavedAbilityArray:
            return {kLegacyGameLibrary, saving + "SavedAbility[]"};
        case RecordClass::SavedKohatoraArray:
            return {kLegacyGameLibrary, saving + "SavedKohatora[]"};
        case RecordClass::ListOfString:
            // The collection itself is returned with an empty library; its arguments name theirs
            // instead.
            return {"", "System.Collections.Generic.List`1[" + Qualified("System.String", true) + "]"};
        case RecordClass::ListOfSavedAbility:
            return {"",
                    "System.Collections.Generic.List`1[" + Qualified(saving + "SavedAbility", false) + "]"};
        case RecordClass::ListOfSavedKohatora:
            return {"",
                    "System.Collections.Generic.List`1[" + Qualified(saving + "SavedKohatora", false) + "]"};
        case RecordClass::DictionaryOfStringInt32:
            return {"", "System.Collections.Generic.Dictionary`2[" + Qualified("System.String", true) + "," +
                            Qualified("System.Int32", true) + "]"};
        case RecordClass::KeyValuePairOfStringInt32:
        case RecordClass::KeyValuePairOfStringInt32Array:
            return {"", "System.Collections.Generic.KeyValuePair`2[" + Qualified("System.String", true) +
                            "," + Qualified("System.Int32", true) + "]" +
                            (recordClass == RecordClass::KeyValuePairOfStringInt32Array ? "[]" : "")};
        case RecordClass::StringEqualityComparer:
            return {"", "System.Collections.Generic.GenericEqualityComparer`1[" +
                            Qualified("System.String", true) + "]"};
        case RecordClass::LegacySavedGame:
            return {kLegacyGameLibrary, "Deeplume.Services.GameSaving.LegacyGPGSSavedGame"};
        case RecordClass::LegacySavedGameArray:
            return {kLegacyGameLibrary, "Deeplume.Services.GameSaving.LegacyGPGSSavedGame[]"};
    }
    // Reached only by a value that no case handles, which gets two empty strings.
    return {};
}

}  // namespace Deeplume::Services::GameSaving
