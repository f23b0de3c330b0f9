/*
 * Keeps two indexes over the same shared wrappers: a chain per event type, which a raise walks in
 * order, and a lookup by handler key, which makes a repeated add harmless and leads a removal to
 * its wrapper. Add and Remove must change both together. A raise walks a copy of the chain, passes
 * over receivers that no longer resolve and removes their entries afterwards.
 */
#include "tovek/Events/EventManager.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace Tovek::Events {

void EventManager::Add(const HandlerKey& key, std::function<void(const GameEvent&)> call) {
    if (delegateLookup.count(key)) return;
    auto wrapper = std::make_shared<const Wrapper>(Wrapper{key, std::move(call)});
    delegateLookup.emplace(key, wrapper);
    delegates[key.eventType].push_back(std::move(wrapper));
}

void EventManager::Remove(const HandlerKey& key) {
    auto found = delegateLookup.find(key);
    if (found == delegateLookup.end()) return;
    auto chain = delegates.find(key.eventType);
    if (chain != delegates.end()) {
        std::erase(chain->second, found->second);
        if (chain->second.empty()) delegates.erase(chain);
    }
    // Erased last, because `found` supplies the wrapper that the chain is searched for.
    delegateLookup.erase(found);
}

void EventManager::Raise(const GameEvent& e) {
    if (EventManager* m = Instance()) m->RaiseNow(e);
}

void EventManager::RaiseNow(const GameEvent& e) {
    auto entry = delegates.find(std::type_index(typeid(e)));
    if (entry == delegates.end()) return;
    // The chain as it stands now: handlers may add or remove listeners while it runs.
    Chain chain = entry->second;
    // Turns empty if a handler destroys this registry, so the clean-up below never touches members
    // that are gone.
    engine::Ref<EventManager> self(this);
    bool sawDead = false;
    for (const auto& w : chain) {
        if (!engine::Object::Resolve(w->key.receiver)) {
            sawDead = true;
            continue;
        }
        w->call(e);
        if (!self) return;  // a handler destroyed the registry itself
    }
    if (sawDead)
        for (const auto& w : chain)
            if (!engine::Object::Resolve(w->key.receiver)) Remove(w->key);
}

size_t EventManager::ListenerCount(std::type_index type) const {
    auto entry = delegates.find(type);
    return entry == delegates.end() ? 0 : entry->second.size();
}

}  // namespace Tovek::Events
