#pragma once
#include "game/Services/GameSaving/SerializationBinder.h"

namespace Deeplume::Services::GameSaving {

// Reads the 1.2.0 records: their classes were named in the namespace "Deeplume.GameSaving".
class NamespaceRemapBinderForVersion120 : public SerializationBinder {
public:
    std::optional<RecordClass> BindToType(std::string_view library, std::string_view className) override;
};

}  // namespace Deeplume::Services::GameSaving
