#pragma once
#include "game/Services/GameSaving/SerializationBinder.h"

namespace Deeplume::Services::GameSaving {

// Writes test records in the layout of the versions before 1.2.0.
class DebuggingOutgoingBinderForVersionsBefore120 : public SerializationBinder {
public:
    std::optional<RecordClass> BindToType(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::pair<std::string, std::string> BindToName(RecordClass recordClass) override;
};

}  // namespace Deeplume::Services::GameSaving
