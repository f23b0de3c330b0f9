#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Component;

// Named values that components publish for the --state file that tests read after a headless run.
class StateSnapshot {
public:
    using Provider = std::function<nlohmann::json()>;
    // The provider is called while `owner` is alive; a later registration under the same name replaces it.
    static void Register(const std::string& name, Component* owner, Provider provider);
    static void Unregister(const std::string& name);
    // Values of the live providers, each under its name.
    static nlohmann::json Collect();
    static void Clear();
};

}  // namespace engine
