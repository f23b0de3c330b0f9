/*
 * Keeps a process-wide table of vector values addressed by small integer ids. PropertyToID hands
 * out the ids in order from 0, so they index the value arrays directly; setters grow those arrays
 * on demand, while getters treat an id past the end as unset.
 */
#include "engine/render/Shader.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineContext.h"

namespace engine {

namespace {
// Ids are interned for the life of the process (callers cache them); the values are engine state.
std::unordered_map<std::string, int>& Ids() {
    static auto* ids = new std::unordered_map<std::string, int>();
    return *ids;
}
struct Globals {
    std::vector<Vector4> values;
    std::vector<bool> set;
    uint64_t writes = 0;
};
Globals& G() {
    return EngineContext::Get<Globals>();
}
// Ids that PropertyToID has not handed out are rejected, so a stray number cannot make Fit grow
// the arrays to an arbitrary size.
bool Valid(int id) {
    return id >= 0 && static_cast<size_t>(id) < Ids().size();
}
// Values exist for every id, also for those interned before the context was last reset.
void Fit(Globals& g, int id) {
    if (static_cast<size_t>(id) >= g.values.size()) {
        g.values.resize(id + 1);
        g.set.resize(id + 1, false);
    }
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& ids = Ids();
    auto it = ids.find(std::string(name));
    if (it != ids.end()) return it->second;
    // The current count is the next free id, which works because entries are never removed.
    int id = static_cast<int>(ids.size());
    ids.emplace(std::string(name), id);
    return id;
}

void Shader::SetGlobalFloat(int id, float value) {
    // All four components get the value; GetGlobalFloat reads back x.
    SetGlobalVector(id, {value, value, value, value});
}

void Shader::SetGlobalVector(int id, Vector4 value) {
    if (!Valid(id)) return;
    Globals& g = G();
    Fit(g, id);
    g.values[id] = value;
    g.set[id] = true;
    ++g.writes;
}

float Shader::GetGlobalFloat(int id) {
    return GetGlobalVector(id).x;
}
Vector4 Shader::GetGlobalVector(int id) {
    const Globals& g = G();
    return id >= 0 && static_cast<size_t>(id) < g.values.size() ? g.values[id] : Vector4{};
}
bool Shader::HasGlobal(int id) {
    const Globals& g = G();
    return id >= 0 && static_cast<size_t>(id) < g.set.size() && g.set[id];
}
uint64_t Shader::globalWriteCount() {
    return G().writes;
}

// The arrays keep their size and the write counter keeps its count.
void Shader::ResetGlobals() {
    Globals& g = G();
    for (size_t i = 0; i < g.values.size(); ++i) {
        g.values[i] = {};
        g.set[i] = false;
    }
}

}  // namespace engine
