#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "tovek/Events/Listener.h"

namespace Tovek::Events {

// Lists of listeners keyed by the event type they take (const T&): the storage the type-keyed registries
// share.
class ListenerLists {
public:
    template <typename T>
    using List = std::vector<Listener<const T&>>;

    // The type's list, made empty when missing.
    template <typename T>
    List<T>& Get() {
        auto& slot = lists_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Typed<T>>();
        return static_cast<Typed<T>&>(*slot).listeners;
    }
    // The type's list, or null.
    template <typename T>
    List<T>* Find() {
        auto it = lists_.find(std::type_index(typeid(T)));
        return it == lists_.end() ? nullptr : &static_cast<Typed<T>&>(*it->second).listeners;
    }
    template <typename T>
    void Erase() {
        lists_.erase(std::type_index(typeid(T)));
    }
    bool Has(std::type_index type) const { return lists_.count(type) != 0; }
    void Clear() { lists_.clear(); }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <typename T>
    struct Typed : Base {
        List<T> listeners;
    };
    std::unordered_map<std::type_index, std::unique_ptr<Base>> lists_;
};

}  // namespace Tovek::Events
