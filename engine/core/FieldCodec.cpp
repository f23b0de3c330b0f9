/*
 * Turns JSON values into object references and colours, and finds components on an object by type
 * or position. Failures in reading are reported through `err` with a null or false result.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/Component.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool TemplateExists(const std::string& name) {
    return Templates::Exists(name);
}

// The key "ref" must be present, because at() throws when it is missing. A null result comes with
// `err` set.
SceneObject* ResolveFileRef(const nlohmann::json& j, FieldContext& ctx, std::string& err) {
    const auto& id = j.at("ref");
    if (!id.is_number_integer()) {
        err = "a reference id must be an integer";
        return nullptr;
    }
    SceneObject* o = ctx.FindObject(id.get<long long>());
    if (!o) err = "dangling reference to id " + std::to_string(id.get<long long>());
    return o;
}

// Matches the exact dynamic type, so a component of a derived class is not found; with duplicates
// the first one wins.
Component* FindComponentByTypeIndex(SceneObject* o, const std::type_info& type) {
    for (auto& c : o->Components())
        if (typeid(*c) == type) return c.get();
    return nullptr;
}

Component* ComponentAt(SceneObject* o, size_t index) {
    return index < o->Components().size() ? o->Components()[index].get() : nullptr;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldContext&, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return err = "expected #RRGGBB or #RRGGBBAA", false;
        int b[4] = {0, 0, 0, 255};
        // Each step reads the two digits after position i into b[i / 2]: "#FF8000" gives 255, 128,
        // 0 and leaves alpha at 255.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) return err = "bad hex colour", false;
            b[i / 2] = hi * 16 + lo;
        }
        // Assigned only after all digits have parsed, so a bad string leaves `v` untouched.
        v = Color::FromBytes(b[0], b[1], b[2], b[3]);
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return err = "expected [r,g,b] or [r,g,b,a]", false;
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return err = "expected numbers", false;
        f[i] = j[i].get<float>();
    }
    // Array components are taken as they are, so values above 1 survive; with three numbers alpha
    // stays 1.
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace engine
