#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Format.h"
#include "engine/core/MessageArg.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

using CloneMap = std::unordered_map<const SceneObject*, SceneObject*>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(Component&, const nlohmann::json&, FieldContext&, std::string&)> read;
    // Copies the field from a component of the same type (used by Instantiate of an existing object).
    std::function<void(Component&, const Component&)> copy;
    // For reference fields: points references into the original hierarchy at the clone instead.
    std::function<void(Component&, const CloneMap&)> remap;
};

namespace detail {
// The object a reference target belongs to, and the counterpart of a component in a clone.
SceneObject* OwnerOf(Component* c);
Component* CounterpartIn(Component* original, SceneObject* clone);

template <typename M>
struct RefRemapper {
    static constexpr bool kIsRef = false;
    static void Remap(M&, const CloneMap&) {}
};
template <typename U>
struct RefRemapper<Ref<U>> {
    static constexpr bool kIsRef = true;
    static void Remap(Ref<U>& r, const CloneMap& map) {
        U* target = r.Get();
        if (!target) return;
        if constexpr (std::is_same_v<U, SceneObject>) {
            if (auto it = map.find(target); it != map.end()) r = Ref<U>(it->second);
        } else {
            SceneObject* owner = OwnerOf(target);
            auto it = map.find(owner);
            if (it == map.end()) return;
            r = Ref<U>(dynamic_cast<U*>(CounterpartIn(target, it->second)));
        }
    }
};
template <typename U>
struct RefRemapper<std::vector<Ref<U>>> {
    static constexpr bool kIsRef = true;
    static void Remap(std::vector<Ref<U>>& v, const CloneMap& map) {
        for (auto& r : v) RefRemapper<Ref<U>>::Remap(r, map);
    }
};
}  // namespace detail

using MessageFn = std::function<bool(Component&, const MessageArg&)>;  // false: argument of the wrong kind
using RoutineFn = std::function<Routine(Component&, const MessageArg&)>;

// What the engine knows of a component type: how to create it, its tunable fields, the messages it
// answers and the routines it starts by name.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::unordered_map<uint32_t, MessageFn> messages;
    std::unordered_map<uint32_t, RoutineFn> routines;
    std::vector<std::type_index> bases;
    bool finalized = false;

    const FieldInfo* FindField(std::string_view n) const;
    const MessageFn* FindMessage(uint32_t id) const;
    const RoutineFn* FindRoutine(uint32_t id) const;
};

// Interned names: message and routine names become small integers once, so that sending a message costs
// a hash of the name at most, and a cached id costs nothing.
class NameId {
public:
    static uint32_t Of(std::string_view name);
    static const std::string& NameOf(uint32_t id);
};

class TypeRegistry {
public:
    static ComponentType& Register(std::type_index type, std::string name);
    static bool Contains(std::type_index type);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    template <typename T>
    static const ComponentType* Get() {
        // Cached once found: a lookup made before the type's module registered must not stick as "none".
        static const ComponentType* cached = nullptr;
        if (!cached) cached = Find(std::type_index(typeid(T)));
        return cached;
    }
    // Merges base classes' members into derived types; the World calls it once.
    static void Finalize();
};

namespace detail {
inline bool WithinRange(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}
inline bool WithinRange(const Vector2& v, double lo, double hi) {
    return WithinRange(v.x, lo, hi) && WithinRange(v.y, lo, hi);
}
}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : t_(t) {}

    // A number (or a range of two, as a Vector2) that content must keep within lo..hi: a value outside
    // is a load error naming the field, so that a file cannot ask for absurd amounts of work or memory.
    template <typename M, typename C>
    TypeBuilder& Field(const char* name, M C::*member, double lo, double hi) {
        Field(name, member);
        t_.fields.back().read = [member, lo, hi](Component& c, const nlohmann::json& j, FieldContext& ctx,
                                                 std::string& err) {
            M v{};
            if (!FieldCodec<M>::Read(j, v, ctx, err)) return false;
            if (!detail::WithinRange(v, lo, hi)) {
                err = Format("{0} is outside {1}..{2}", j.dump(), lo, hi);
                return false;
            }
            static_cast<T&>(c).*member = v;
            return true;
        };
        return *this;
    }

    // A tunable field set by name from scenes and templates.
    template <typename M, typename C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::Name();
        f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, err);
        };
        f.copy = [member](Component& dst, const Component& src) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        if constexpr (detail::RefRemapper<M>::kIsRef) {
            f.remap = [member](Component& c, const CloneMap& map) {
                detail::RefRemapper<M>::Remap(static_cast<T&>(c).*member, map);
            };
        }
        t_.fields.push_back(std::move(f));
        return *this;
    }

    // A message answered by a method with no argument or one.
    template <typename C>
    TypeBuilder& Message(const char* name, void (C::*fn)()) {
        t_.messages[NameId::Of(name)] = [fn](Component& c, const MessageArg&) {
            (static_cast<T&>(c).*fn)();
            return true;
        };
        return *this;
    }
    template <typename C, typename A>
    TypeBuilder& Message(const char* name, void (C::*fn)(A)) {
        t_.messages[NameId::Of(name)] = [fn](Component& c, const MessageArg& arg) {
            std::decay_t<A> a{};
            if (!detail::ArgAs(arg, a)) return false;
            (static_cast<T&>(c).*fn)(a);
            return true;
        };
        return *this;
    }

    // A routine started by name.
    template <typename C>
    TypeBuilder& Routine(const char* name, engine::Routine (C::*fn)()) {
        t_.routines[NameId::Of(name)] = [fn](Component& c, const MessageArg&) {
            return (static_cast<T&>(c).*fn)();
        };
        return *this;
    }
    template <typename C, typename A>
    TypeBuilder& Routine(const char* name, engine::Routine (C::*fn)(A)) {
        t_.routines[NameId::Of(name)] = [fn](Component& c, const MessageArg& arg) {
            std::decay_t<A> a{};
            detail::ArgAs(arg, a);
            return (static_cast<T&>(c).*fn)(a);
        };
        return *this;
    }

    // Inherits the registered members of a base component type.
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        t_.bases.push_back(std::type_index(typeid(B)));
        return *this;
    }

private:
    ComponentType& t_;
};

namespace detail {
template <typename T, typename = void>
struct HasReflect : std::false_type {};
template <typename T>
struct HasReflect<T, std::void_t<decltype(T::Reflect(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

// The class name without namespaces, from the compiler's type name.
std::string ShortTypeName(const std::type_info& type);
}  // namespace detail

// Registers a component type under its unqualified class name, with whatever its optional
// `static void Reflect(engine::TypeBuilder<T>&)` lists (fields, messages, routines, bases). Each module
// calls this for its own types from its registration entry; registering a type again does nothing.
template <typename T>
void RegisterComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    const std::type_index id(typeid(T));
    if (TypeRegistry::Contains(id)) return;
    ComponentType& t = TypeRegistry::Register(id, detail::ShortTypeName(typeid(T)));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    if constexpr (detail::HasReflect<T>::value) {
        TypeBuilder<T> b(t);
        T::Reflect(b);
    }
}

}  // namespace engine
