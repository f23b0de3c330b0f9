#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Deeplume::Services::GameSaving {

// The only classes the binary cloud records may hold: the record classes and the few system types they
// contain. Nothing outside this list is ever built from a stream.
enum class RecordClass {
    LegacySavedGame,
    LegacySavedGameArray,
    SavedGame,
    SavedAbility,
    SavedKohatora,
    SavedAbilityArray,
    SavedKohatoraArray,
    ListOfString,
    ListOfSavedAbility,
    ListOfSavedKohatora,
    DictionaryOfStringInt32,
    KeyValuePairOfStringInt32,
    KeyValuePairOfStringInt32Array,
    StringEqualityComparer,
};

// Maps the class names of a binary record to the classes to build, and back.
class SerializationBinder {
public:
    // The library the old versions' game code was named by in their records.
    static constexpr const char* kLegacyGameLibrary =
        "Deeplume, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr const char* kSystemLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    virtual ~SerializationBinder() = default;
    // The class to build for a name of the stream, or none.
    virtual std::optional<RecordClass> BindToType(std::string_view library, std::string_view className) = 0;
    // The library (empty for a system class) and class name to write a class under.
    virtual std::pair<std::string, std::string> BindToName(RecordClass recordClass);

    // The class a full name stands for in the fixed list, generic arguments compared without their
    // library qualification; none for any other name.
    static std::optional<RecordClass> Resolve(std::string_view fullName);
    // "List`1[[System.String, mscorlib, ...]]" as "List`1[System.String]"; empty when malformed.
    static std::string CanonicalName(std::string_view fullName);
};

}  // namespace Deeplume::Services::GameSaving
