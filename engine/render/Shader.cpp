#include "engine/render/Shader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
struct Globals {
    std::unordered_map<std::string, int> ids;
    std::vector<Vector4> values;
    std::vector<bool> set;
    uint64_t writes = 0;
};
Globals& G() {
    static Globals g;
    return g;
}
bool Valid(int id) {
    return id >= 0 && static_cast<size_t>(id) < G().values.size();
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    Globals& g = G();
    auto it = g.ids.find(std::string(name));
    if (it != g.ids.end()) return it->second;
    int id = static_cast<int>(g.values.size());
    g.ids.emplace(std::string(name), id);
    g.values.emplace_back();
    g.set.push_back(false);
    return id;
}

void Shader::SetGlobalFloat(int id, float value) {
    SetGlobalVector(id, {value, value, value, value});
}

void Shader::SetGlobalVector(int id, Vector4 value) {
    if (!Valid(id)) return;
    Globals& g = G();
    g.values[id] = value;
    g.set[id] = true;
    ++g.writes;
}

float Shader::GetGlobalFloat(int id) {
    return Valid(id) ? G().values[id].x : 0.0f;
}
Vector4 Shader::GetGlobalVector(int id) {
    return Valid(id) ? G().values[id] : Vector4{};
}
bool Shader::HasGlobal(int id) {
    return Valid(id) && G().set[id];
}
uint64_t Shader::globalWriteCount() {
    return G().writes;
}

void Shader::ResetGlobals() {
    Globals& g = G();
    for (size_t i = 0; i < g.values.size(); ++i) {
        g.values[i] = {};
        g.set[i] = false;
    }
}

}  // namespace engine
