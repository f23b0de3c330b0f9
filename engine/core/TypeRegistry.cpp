/*
 * Holds the process-wide tables of component types and interned names. RegisterComponent fills a
 * ComponentType through Register; the first Find, or Finalize, then merges the members of its
 * bases into it, once, so bases have to be registered before that moment. Lookups hand out
 * pointers that stay valid, since the types live on the heap and are not removed. The detail
 * helpers serve reference remapping when an object is cloned.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType;
    std::unordered_map<std::string, ComponentType*> byName;
    bool finalized = false;
};
Registry& Reg() {
    // Allocated once and not deleted, so the registry still exists while other static objects are
    // being destroyed at exit.
    static Registry* r = new Registry();
    return *r;
}
struct Names {
    std::mutex mutex;
    std::unordered_map<std::string, uint32_t> ids;
    // Slot 0 is the answer for unknown ids, so the ids handed out by Of start at 1.
    std::vector<std::string> names{""};
};
Names& NameTable() {
    static Names* n = new Names();
    return *n;
}

// Bases are finalized first, so members come down through several levels of inheritance. The flag
// is set before the recursion, which ends a cycle of bases.
void FinalizeType(ComponentType& t, int depth) {
    if (t.finalized || depth > 16) return;
    t.finalized = true;
    for (auto base : t.bases) {
        auto it = Reg().byType.find(base);
        if (it == Reg().byType.end()) continue;
        ComponentType& b = *it->second;
        FinalizeType(b, depth + 1);
        // Base members come first; the derived type's own entries win on a clash.
        std::vector<FieldInfo> merged = b.fields;
        for (auto& f : t.fields) {
            // With base fields [a, b] and own fields [b, c] the result is [a, b, c], where b is
            // the derived type's entry. With two bases, the one listed first wins, because its
            // fields are already in t.fields when the second is merged.
            std::erase_if(merged, [&](const FieldInfo& m) { return m.name == f.name; });
            merged.push_back(f);
        }
        t.fields = std::move(merged);
        for (auto& [k, v] : b.messages) t.messages.try_emplace(k, v);
        for (auto& [k, v] : b.routines) t.routines.try_emplace(k, v);
    }
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MessageFn* ComponentType::FindMessage(uint32_t id) const {
    auto it = messages.find(id);
    return it == messages.end() ? nullptr : &it->second;
}

const RoutineFn* ComponentType::FindRoutine(uint32_t id) const {
    auto it = routines.find(id);
    return it == routines.end() ? nullptr : &it->second;
}

uint32_t NameId::Of(std::string_view name) {
    Names& n = NameTable();
    std::lock_guard<std::mutex> lock(n.mutex);
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    uint32_t id = static_cast<uint32_t>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& NameId::NameOf(uint32_t id) {
    Names& n = NameTable();
    std::lock_guard<std::mutex> lock(n.mutex);
    return id < n.names.size() ? n.names[id] : n.names[0];
}

// Registering the same type again returns the same object with its members kept. When two types
// share a name, the first keeps the name lookup and the second can be found by type_index alone.
ComponentType& TypeRegistry::Register(std::type_index type, std::string name) {
    Registry& r = Reg();
    auto& slot = r.byType[type];
    if (!slot) slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->type = type;
    auto [it, inserted] = r.byName.emplace(name, slot.get());
    if (!inserted && it->second != slot.get()) {
        Log::Error("TypeRegistry: two component types are registered as '" + name + "'");
    }
    return *slot;
}

bool TypeRegistry::Contains(std::type_index type) {
    return Reg().byType.contains(type);
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
    Registry& r = Reg();
    auto it = r.byName.find(std::string(name));
    if (it == r.byName.end()) return nullptr;
    // Merging on lookup also covers types registered after the World ran Finalize.
    FinalizeType(*it->second, 0);
    return it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) {
    Registry& r = Reg();
    auto it = r.byType.find(type);
    if (it == r.byType.end()) return nullptr;
    FinalizeType(*it->second, 0);
    return it->second.get();
}

void TypeRegistry::Finalize() {
    for (auto& [k, t] : Reg().byType) FinalizeType(*t, 0);
}

namespace detail {
SceneObject* OwnerOf(Component* c) {
    return &c->gameObject();
}

Component* CounterpartIn(Component* original, SceneObject* clone) {
    // The clone holds the original's components in the same order; match by type and rank among that type.
    const SceneObject& src = original->gameObject();
    // For components A, B, A the second A has rank 1, so the search in the clone passes over one A
    // and returns the next. Too few matches give nullptr.
    int rank = 0;
    for (auto& c : src.Components()) {
        if (c.get() == original) break;
        if (typeid(*c) == typeid(*original)) ++rank;
    }
    for (auto& c : clone->Components())
        if (typeid(*c) == typeid(*original) && rank-- == 0) return c.get();
    return nullptr;
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && demangled ? demangled.get() : type.name();
    size_t p = s.rfind("::");
    return p == std::string::npos ? s : s.substr(p + 2);
}
}  // namespace detail

}  // namespace engine
