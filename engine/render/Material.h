#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Vector4.h"

namespace engine {

// Named per-renderer values that drive a renderer's look ("_SwimPhase", "_AttackState", "_TintColor",
// ...). Ids are Shader::PropertyToID's; a renderer holds a handful, so a flat list beats a map, and
// per-frame code passes cached ids so no string is hashed. Also used as a property block: a set of values
// applied onto a renderer's material at once.
class Material {
public:
    void SetFloat(int id, float value) { Set(id, {value, 0, 0, 0}); }
    void SetColor(int id, Color value) { Set(id, Vector4(value)); }
    void SetVector(int id, Vector4 value) { Set(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }

    // Missing values read as `fallback`.
    float GetFloat(int id, float fallback = 0.0f) const {
        const Vector4* v = Find(id);
        return v ? v->x : fallback;
    }
    Color GetColor(int id, Color fallback = Color::white()) const {
        const Vector4* v = Find(id);
        return v ? v->ToColor() : fallback;
    }
    Vector4 GetVector(int id, Vector4 fallback = {}) const {
        const Vector4* v = Find(id);
        return v ? *v : fallback;
    }
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        return GetFloat(Shader::PropertyToID(name), fallback);
    }
    Color GetColor(std::string_view name, Color fallback = Color::white()) const {
        return GetColor(Shader::PropertyToID(name), fallback);
    }
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    // Copies every value of `block` onto this material.
    void Apply(const Material& block) {
        for (const auto& p : block.props_) Set(p.id, p.value);
    }
    void Clear() { props_.clear(); }
    bool empty() const { return props_.empty(); }
    // Increases at every write; renderers rebuild cached geometry only when it moved.
    unsigned version() const { return version_; }

private:
    struct Prop {
        int id;
        Vector4 value;
    };
    const Vector4* Find(int id) const {
        for (const auto& p : props_)
            if (p.id == id) return &p.value;
        return nullptr;
    }
    void Set(int id, Vector4 v) {
        ++version_;
        for (auto& p : props_)
            if (p.id == id) {
                p.value = v;
                return;
            }
        props_.push_back({id, v});
    }
    std::vector<Prop> props_;
    unsigned version_ = 0;
};

}  // namespace engine
