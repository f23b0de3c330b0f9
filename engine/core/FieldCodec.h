/*
 * Turns JSON values into typed C++ fields, with the codec for a field picked at compile time from
 * its type. A Read reports failure by returning false with a text in `err`; lists, structs and
 * rotations hand their parts to other codecs, and lists and structs put the position in front of
 * the inner text. Reference fields are the exception to reading on the spot: they queue a closure
 * in the context's `deferred` list. Those closures must run after the file's objects are
 * registered, while the context and the fields being filled are still at the same addresses.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/FieldContext.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class SceneObject;
class Component;

// A named reference to a template in content/templates (checked when the file loads).
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};
// A named reference to an asset (a sound, an atlas sprite, a clip); resolved by its consumer.
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

bool TemplateExists(const std::string& name);
SceneObject* ResolveFileRef(const nlohmann::json& j, FieldContext& ctx, std::string& err);
// The first component of `o` that is a T (exactly or through a base class); the exact type wins.
Component* FindComponentByTypeIndex(SceneObject* o, const std::type_info& type);
Component* ComponentAt(SceneObject* o, size_t index);
template <typename T>
T* FindComponentOfType(SceneObject* o) {
    // The exact lookup goes first because the scan below returns whichever match comes earliest,
    // which could be a derived type standing before an exact T. A null from the lookup passes
    // through dynamic_cast as null.
    if (T* exact = dynamic_cast<T*>(FindComponentByTypeIndex(o, typeid(T)))) return exact;
    // The scan ends at the first null from ComponentAt, so the index needs no separate count.
    for (size_t i = 0; Component* c = ComponentAt(o, i); ++i)
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// Declared without a body, so a field type that matches no specialisation fails to compile. The
// second parameter is there for the enable_if and void_t conditions below.
template <typename T, typename = void>
struct FieldCodec;

namespace detail {
// Fills `out` as it goes, so a bad element leaves the earlier ones written. Callers pass a local
// buffer and copy it to the field only on success, which keeps the field unchanged on error.
inline bool ReadFloatArray(const nlohmann::json& j, float* out, size_t n, std::string& err) {
    if (!j.is_array() || j.size() != n) {
        err = "expected an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            err = "expected numbers";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static const char* Name() { return "bool"; }
    static bool Read(const nlohmann::json& j, bool& v, FieldContext&, std::string& err) {
        if (!j.is_boolean()) return err = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* Name() { return "int"; }
    static bool Read(const nlohmann::json& j, T& v, FieldContext&, std::string& err) {
        // nlohmann keeps 3 and 3.0 as different number kinds, so 3 is accepted here and 3.0 is
        // refused.
        if (!j.is_number_integer()) return err = "expected an integer", false;
        v = j.get<T>();
        return true;
    }
};

// Enums are stored as their integers; any stored value is kept, known or not.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* Name() { return "enum"; }
    static bool Read(const nlohmann::json& j, T& v, FieldContext&, std::string& err) {
        if (!j.is_number_integer()) return err = "expected an enum integer", false;
        // Goes through the underlying type and never compares against the enumerators, which is
        // how unknown values survive.
        v = static_cast<T>(j.get<std::underlying_type_t<T>>());
        return true;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* Name() { return "float"; }
    static bool Read(const nlohmann::json& j, T& v, FieldContext&, std::string& err) {
        // Integers pass as well, so a file may say 2 for 2.0.
        if (!j.is_number()) return err = "expected a number", false;
        v = j.get<T>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static const char* Name() { return "string"; }
    static bool Read(const nlohmann::json& j, std::string& v, FieldContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static const char* Name() { return "vector2"; }
    static bool Read(const nlohmann::json& j, Vector2& v, FieldContext&, std::string& err) {
        float f[2];
        if (!detail::ReadFloatArray(j, f, 2, err)) return false;
        v = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vector3> {
    static const char* Name() { return "vector3"; }
    static bool Read(const nlohmann::json& j, Vector3& v, FieldContext&, std::string& err) {
        float f[3] = {0, 0, 0};
        // Two numbers are enough for a flat position: [3, 4] becomes (3, 4, 0) because the buffer
        // starts at zero. Any other wrong length falls to the three-number read, so its error asks
        // for 3.
        if (j.is_array() && j.size() == 2) {
            if (!detail::ReadFloatArray(j, f, 2, err)) return false;
        } else if (!detail::ReadFloatArray(j, f, 3, err)) {
            return false;
        }
        v = {f[0], f[1], f[2]};
        return true;
    }
};

// Rectangles: [x, y, width, height]; width and height may be negative.
template <>
struct FieldCodec<Rect> {
    static const char* Name() { return "rect"; }
    static bool Read(const nlohmann::json& j, Rect& v, FieldContext&, std::string& err) {
        float f[4];
        if (!detail::ReadFloatArray(j, f, 4, err)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

// Quaternions are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static const char* Name() { return "rotation"; }
    static bool Read(const nlohmann::json& j, Quaternion& v, FieldContext& c, std::string& err) {
        Vector3 e;
        // Sharing the Vector3 codec means a two-number array is accepted here too, with a Z angle
        // of 0. [0, 0, 90] is a quarter turn about Z.
        if (!FieldCodec<Vector3>::Read(j, e, c, err)) return false;
        v = Quaternion::Euler(e);
        return true;
    }
};

// Colours: [r,g,b] or [r,g,b,a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static const char* Name() { return "color"; }
    static bool Read(const nlohmann::json& j, Color& v, FieldContext&, std::string& err);
};

template <>
struct FieldCodec<TemplateRef> {
    static const char* Name() { return "template"; }
    static bool Read(const nlohmann::json& j, TemplateRef& v, FieldContext&, std::string& err) {
        // The comma expression clears the field and then returns true; the error returns in these
        // codecs set `err` and return false the same way.
        if (j.is_null()) return v = {}, true;
        if (!j.is_string()) return err = "expected a template name", false;
        v.name = j.get<std::string>();
        // An empty name counts as no template and skips the lookup. The name is already stored at
        // this point, so after an unknown-template error the field still holds the rejected name.
        if (!v.name.empty() && !TemplateExists(v.name))
            return err = "unknown template '" + v.name + "'", false;
        return true;
    }
};

template <>
struct FieldCodec<AssetRef> {
    static const char* Name() { return "asset"; }
    static bool Read(const nlohmann::json& j, AssetRef& v, FieldContext&, std::string& err) {
        if (j.is_null()) return v = {}, true;
        if (!j.is_string()) return err = "expected an asset name", false;
        // The name is taken without any lookup, so a misspelt asset does not fail here.
        v.name = j.get<std::string>();
        return true;
    }
};

// References to objects or components of the same file: {"ref": id}. null is an empty reference.
template <typename T>
struct FieldCodec<Ref<T>> {
    static const char* Name() { return "reference"; }
    static bool Read(const nlohmann::json& j, Ref<T>& v, FieldContext& ctx, std::string& err) {
        if (j.is_null()) return v = {}, true;
        // Only the presence of the key is checked now. Whether the id is usable shows when the
        // deferred closure runs, so a true result here does not mean the reference resolved.
        if (!j.is_object() || !j.contains("ref")) return err = "expected {\"ref\": id} or null", false;
        // The closure outlives this call, so it takes its own copy of the JSON. The field is held
        // by raw address and the context by reference: moving or destroying either before the
        // closure has run would leave it writing through a dangling pointer.
        nlohmann::json copy = j;
        Ref<T>* target = &v;
        ctx.deferred.push_back([copy, target, &ctx]() -> std::string {
            std::string e;
            SceneObject* o = ResolveFileRef(copy, ctx, e);
            // Hands back the text that ResolveFileRef left in `e`. An empty text reads as success
            // to whoever runs the list, and the field then keeps its earlier value.
            if (!o) return e;
            if constexpr (std::is_same_v<T, SceneObject>) {
                *target = Ref<T>(o);
            } else {
                // For any T other than SceneObject the id names the owning object, and the
                // component is searched on it. With several matches an exact T is preferred to a
                // derived one.
                T* t = FindComponentOfType<T>(o);
                if (!t) return "referenced object has no component of the field's type";
                *target = Ref<T>(t);
            }
            return {};
        });
        return true;
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static const char* Name() { return "list"; }
    static bool Read(const nlohmann::json& j, std::vector<T>& v, FieldContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected a list", false;
        // Reference elements defer writes into the vector, so it is sized once and never reallocated.
        v.clear();
        // After the clear, each slot is a fresh default element, so nothing from the old list
        // shows through. A failed read leaves the list at its full new size, filled up to the bad
        // element.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], v[i], ctx, err)) {
                // Prefixes build up from the inside out: a bad third entry of a Vector2 list in a
                // struct field `path` reads "path: element 2: expected numbers".
                err = "element " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        return true;
    }
};

// Plain structs read field by field: a type opts in with a static `Fields(FieldCodecStruct<T>&)`.
template <typename S>
class StructFields {
public:
    using Reader = std::function<bool(const nlohmann::json&, S&, FieldContext&, std::string&)>;
    // `member` may belong to a base of S, so that records deriving from one another list all their fields.
    template <typename M, typename B>
    requires std::is_base_of_v<B, S> StructFields& Field(const char* name, M B::*member) {
        // The member's type is known only here, so the lambda fixes its codec now and hides it
        // behind the common Reader signature. That lets fields of different types share one
        // vector.
        readers_.push_back({name, [member](const nlohmann::json& j, S& s, FieldContext& c, std::string& e) {
                                return FieldCodec<M>::Read(j, s.*member, c, e);
                            }});
        return *this;
    }
    // Walks the keys of the JSON, not the registered fields. A field missing from the file
    // therefore keeps the value `s` already had, which is how defaults work, and fields read
    // before an error stay written.
    bool Read(const nlohmann::json& j, S& s, FieldContext& ctx, std::string& err) const {
        if (!j.is_object()) return err = "expected an object", false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            for (auto& [n, r] : readers_) {
                // There is no break after a match, so a name registered twice fills both members
                // from the same value.
                if (it.key() == n) {
                    found = true;
                    if (!r(it.value(), s, ctx, err)) return err = n + ": " + err, false;
                }
            }
            // Refusing unknown keys turns a misspelt field name into an error instead of a
            // silently kept default.
            if (!found) return err = "unknown field '" + it.key() + "'", false;
        }
        return true;
    }

private:
    std::vector<std::pair<std::string, Reader>> readers_;
};

template <typename S>
struct FieldCodec<S, std::void_t<decltype(S::Fields(std::declval<StructFields<S>&>()))>> {
    static const char* Name() { return "struct"; }
    // The field table is built by S::Fields on first use and then shared by each later read of S.
    // Initialisation of a function-local static is thread-safe, and callers get it as const.
    static const StructFields<S>& Layout() {
        static StructFields<S> f = [] {
            StructFields<S> s;
            S::Fields(s);
            return s;
        }();
        return f;
    }
    static bool Read(const nlohmann::json& j, S& v, FieldContext& ctx, std::string& err) {
        return Layout().Read(j, v, ctx, err);
    }
};

}  // namespace engine
