#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

// The field serialiser: records written as compact JSON objects whose keys are their stored fields in
// declaration order, and read back from such text.
//
// A record declares its stored fields once, as a static function returning engine::Fields(...):
//
//     struct SavedAbility {
//         std::string Name;
//         int32_t Level = 0;
//         static constexpr auto SerialFields() {
//             return engine::Fields(engine::Field("Name", &SavedAbility::Name),
//                                   engine::Field("Level", &SavedAbility::Level));
//         }
//     };
//
// Field types: bool, integers of any width (written and read exactly, 64-bit included, never through a
// double), float, double, std::string, enums (as their integers), std::vector of any of these, and
// other records.
//
// Reading is forgiving and never throws: a missing key keeps the record's current value (the empty
// record's, when reading into a fresh one), an unknown key is ignored, and a null keeps the current value
// as a missing key does. A value of the wrong kind, or an integer outside its field's range, also keeps
// the current value; inside a list it drops that element. Each of those is noted in the SerialReport so
// that the caller can tell a clean read from a salvaged one.
template <typename C, typename M>
struct SerialField {
    const char* name;
    M C::*member;
};

template <typename C, typename M>
constexpr SerialField<C, M> Field(const char* name, M C::*member) {
    return {name, member};
}

template <typename... F>
constexpr std::tuple<F...> Fields(F... fields) {
    return std::tuple<F...>{fields...};
}

template <typename T>
concept SerialRecord = requires {
    T::SerialFields();
};

// What a read had to leave out, one line per problem, each naming the field by its path
// ("Abilities[2].Level: expected an integer, found a string").
struct SerialReport {
    std::vector<std::string> issues;
    bool Clean() const { return issues.empty(); }
};

using SerialJson = nlohmann::ordered_json;

namespace serial_detail {

// The path of the value being read, kept on the stack and turned into text only for a problem.
struct Path {
    const Path* parent = nullptr;
    const char* key = nullptr;  // null: an array index
    size_t index = 0;
};

struct Reader {
    SerialReport* report = nullptr;
    void Issue(const Path& at, std::string_view problem) const;
};

template <typename J>
std::string KindName(const J& j) {
    switch (j.type()) {
        case J::value_t::null:
            return "null";
        case J::value_t::boolean:
            return "a bool";
        case J::value_t::number_integer:
        case J::value_t::number_unsigned:
            return "an integer";
        case J::value_t::number_float:
            return "a fractional number";
        case J::value_t::string:
            return "a string";
        case J::value_t::array:
            return "an array";
        case J::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}
double FloatForJson(float f);
// JSON text appended exactly as the JSON library's compact writer would write the same value.
void AppendString(std::string_view s, std::string& out);
void AppendNumber(double d, std::string& out);

template <typename T, typename = void>
struct Codec;

template <>
struct Codec<bool> {
    static void Write(bool v, SerialJson& out) { out = v; }
    static void Append(bool v, std::string& out) { out += v ? "true" : "false"; }
    template <typename J>
    static bool Read(const J& j, bool& v, const Reader&, const Path&, std::string& why) {
        if (!j.is_boolean()) return why = "expected true or false", false;
        v = j.template get<bool>();
        return true;
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(T v, SerialJson& out) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<int64_t>(v);
        } else {
            out = static_cast<uint64_t>(v);
        }
    }
    static void Append(T v, std::string& out) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    }
    template <typename J>
    static bool Read(const J& j, T& v, const Reader&, const Path&, std::string& why) {
        if (j.is_number_unsigned()) {
            uint64_t u = j.template get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return why = "integer out of range", false;
            v = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            int64_t s = j.template get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (s < 0) return why = "integer out of range", false;
                if (static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    return why = "integer out of range", false;
            } else {
                if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    s > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    return why = "integer out of range", false;
            }
            v = static_cast<T>(s);
            return true;
        }
        why = "expected an integer";
        return false;
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Write(T v, SerialJson& out) { Codec<U>::Write(static_cast<U>(v), out); }
    static void Append(T v, std::string& out) { Codec<U>::Append(static_cast<U>(v), out); }
    template <typename J>
    static bool Read(const J& j, T& v, const Reader& r, const Path& p, std::string& why) {
        U u{};
        if (!Codec<U>::Read(j, u, r, p, why)) return false;
        v = static_cast<T>(u);
        return true;
    }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Write(T v, SerialJson& out) {
        if constexpr (std::is_same_v<T, float>) {
            out = FloatForJson(v);
        } else {
            out = static_cast<double>(v);
        }
    }
    static void Append(T v, std::string& out) {
        AppendNumber(std::is_same_v<T, float> ? FloatForJson(static_cast<float>(v)) : static_cast<double>(v),
                     out);
    }
    template <typename J>
    static bool Read(const J& j, T& v, const Reader&, const Path&, std::string& why) {
        if (!j.is_number()) return why = "expected a number", false;
        double d = j.template get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (!(std::abs(d) < 0x1.ffffffp+127)) return why = "number out of range", false;
        }
        v = static_cast<T>(d);
        return true;
    }
};

template <>
struct Codec<std::string> {
    static void Write(const std::string& v, SerialJson& out) { out = v; }
    static void Append(const std::string& v, std::string& out) { AppendString(v, out); }
    template <typename J>
    static bool Read(const J& j, std::string& v, const Reader&, const Path&, std::string& why) {
        if (!j.is_string()) return why = "expected a string", false;
        v = j.template get_ref<const std::string&>();
        return true;
    }
};

template <typename T>
struct Codec<std::vector<T>> {
    static void Write(const std::vector<T>& v, SerialJson& out) {
        out = SerialJson::array();
        auto& arr = out.get_ref<SerialJson::array_t&>();
        arr.reserve(v.size());
        for (const T& item : v) {
            arr.emplace_back();
            Codec<T>::Write(item, arr.back());
        }
    }
    static void Append(const std::vector<T>& v, std::string& out) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            Codec<T>::Append(v[i], out);
        }
        out += ']';
    }
    template <typename J>
    static bool Read(const J& j, std::vector<T>& v, const Reader& r, const Path& p, std::string& why) {
        if (!j.is_array()) return why = "expected an array", false;
        std::vector<T> items;
        items.reserve(j.size());
        size_t i = 0;
        for (const J& e : j) {
            Path at{&p, nullptr, i++};
            if (e.is_null()) {
                r.Issue(at, "null entry dropped");
                continue;
            }
            T item{};
            std::string itemWhy;
            if (Codec<T>::Read(e, item, r, at, itemWhy)) {
                items.push_back(std::move(item));
            } else {
                r.Issue(at, itemWhy + ", found " + KindName(e) + "; entry dropped");
            }
        }
        v = std::move(items);
        return true;
    }
};

template <SerialRecord T>
struct Codec<T> {
    static void Write(const T& v, SerialJson& out) {
        out = SerialJson::object();
        auto& obj = out.get_ref<SerialJson::object_t&>();
        obj.reserve(std::tuple_size_v<decltype(T::SerialFields())>);
        std::apply(
            [&](const auto&... f) {
                // The keys are distinct by construction, so entries are appended without a lookup.
                (..., Codec<std::decay_t<decltype(v.*(f.member))>>::Write(
                          v.*(f.member), obj.emplace_back(f.name, SerialJson()).second));
            },
            T::SerialFields());
    }
    static void Append(const T& v, std::string& out) {
        out += '{';
        bool first = true;
        std::apply([&](const auto&... f) { (..., AppendField(v.*(f.member), f.name, first, out)); },
                   T::SerialFields());
        out += '}';
    }
    template <typename J>
    static bool Read(const J& j, T& v, const Reader& r, const Path& p, std::string& why) {
        if (!j.is_object()) return why = "expected an object", false;
        std::apply([&](const auto&... f) { (..., ReadField(j, v.*(f.member), f.name, r, p)); },
                   T::SerialFields());
        return true;
    }

private:
    template <typename M>
    static void AppendField(const M& value, const char* name, bool& first, std::string& out) {
        if (!first) out += ',';
        first = false;
        AppendString(name, out);
        out += ':';
        Codec<M>::Append(value, out);
    }
    template <typename M, typename J>
    static void ReadField(const J& obj, M& member, const char* name, const Reader& r, const Path& p) {
        auto it = obj.find(name);
        if (it == obj.end() || it->is_null()) return;
        Path at{&p, name, 0};
        M value = member;
        std::string why;
        if (Codec<M>::Read(*it, value, r, at, why)) {
            member = std::move(value);
        } else {
            r.Issue(at, why + ", found " + KindName(*it) + "; value kept");
        }
    }
};

// Reading goes through the unordered document, which is quicker to build; key order does not matter there.
using ReadJson = nlohmann::json;
bool ParseObject(std::string_view text, ReadJson& out, std::string* error);

}  // namespace serial_detail

class FieldSerializer {
public:
    template <SerialRecord T>
    static SerialJson ToJson(const T& record) {
        SerialJson j;
        serial_detail::Codec<T>::Write(record, j);
        return j;
    }

    // Compact text (no blanks, no line breaks) unless an indent is given (for logs).
    template <SerialRecord T>
    static std::string ToText(const T& record, int indent = -1) {
        if (indent >= 0) return ToJson(record).dump(indent, ' ', false, SerialJson::error_handler_t::replace);
        std::string out;
        out.reserve(256);
        serial_detail::Codec<T>::Append(record, out);
        return out;
    }

    // Reads the fields of `j` (an object) onto `record`. Never fails as a whole; see the rules above.
    template <SerialRecord T, typename J>
    static void FromJson(const J& j, T& record, SerialReport* report = nullptr) {
        serial_detail::Reader r{report};
        serial_detail::Path root;
        std::string why;
        if (!serial_detail::Codec<T>::Read(j, record, r, root, why)) r.Issue(root, why);
    }

    // Parses `text` (one JSON object, blanks around it allowed, nothing else) onto `record`. Returns false,
    // with the record untouched, when the text is not a JSON object.
    template <SerialRecord T>
    static bool FromText(std::string_view text, T& record, std::string* error = nullptr,
                         SerialReport* report = nullptr) {
        serial_detail::ReadJson j;
        if (!serial_detail::ParseObject(text, j, error)) return false;
        FromJson(j, record, report);
        return true;
    }
};

}  // namespace engine
