#pragma once
#include "game/Services/GameSaving/SerializationBinder.h"

namespace Deeplume::Services::GameSaving {

// Reads the records before 1.2.0, whose root class was called "SavedGame".
class NamespaceRemapBinderForVersionsBefore120 : public SerializationBinder {
public:
    std::optional<RecordClass> BindToType(std::string_view library, std::string_view className) override;
};

}  // namespace Deeplume::Services::GameSaving
