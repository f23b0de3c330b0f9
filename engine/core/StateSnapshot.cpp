/*
 * Gathers named JSON values from registered callbacks, held in a map that belongs to the engine
 * context. Collect calls them in name order.
 */
#include "engine/core/StateSnapshot.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"

namespace engine {

namespace {
struct Entry {
    Ref<Component> owner;
    // Tells an entry registered without an owner, which is still called, from one whose owner has
    // died; the ref is empty in both.
    bool hasOwner = false;
    StateSnapshot::Provider provider;
};
struct Providers_ {
    std::map<std::string, Entry> byName;
};
std::map<std::string, Entry>& Providers() {
    return EngineContext::Get<Providers_>().byName;
}
}  // namespace

void StateSnapshot::Register(const std::string& name, Component* owner, Provider provider) {
    Providers()[name] = Entry{Ref<Component>(owner), owner != nullptr, std::move(provider)};
}

void StateSnapshot::Unregister(const std::string& name) {
    Providers().erase(name);
}

nlohmann::json StateSnapshot::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, e] : Providers()) {
        // Skipped, not erased: the entry stays until it is replaced, unregistered or cleared.
        if (e.hasOwner && !e.owner) continue;
        out[name] = e.provider();
    }
    return out;
}

void StateSnapshot::Clear() {
    Providers().clear();
}

}  // namespace engine
