/*
 * Builds animator controllers from JSON and keeps them in a cache keyed by name. Find answers from
 * the cache; on a miss it reads the JSON through Resources, passes it to FromJson and stores the
 * outcome, while Register writes into the same cache directly. FromJson turns names into hashes
 * and indices as it reads, so its order matters: parameters come before layers, and within a layer
 * the states come before the default state and the transitions. The first bad value ends the parse
 * with nullptr and a message, and the half-built controller is dropped.
 */
#include "engine/anim/AnimatorController.h"

#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// A null pointer is a meaningful value here: it marks a name whose load failed, which Find then
// hands back without another try.
struct AnimatorControllerCache {
    std::unordered_map<std::string, std::shared_ptr<AnimatorController>> byName;
};
std::unordered_map<std::string, std::shared_ptr<AnimatorController>>& Registry() {
    return EngineContext::Get<AnimatorControllerCache>().byName;
}

// Returns false for a missing key as well as for a value of another type, and leaves `out` alone
// in both cases. Callers use the result for required strings and ignore it where a default already
// sits in `out`.
bool Str(const nlohmann::json& j, const char* key, std::string& out) {
    if (!j.contains(key) || !j[key].is_string()) return false;
    out = j[key].get<std::string>();
    return true;
}
// Unlike Str, a missing key counts as success and keeps the default in `out`; false means the key
// is there but holds something other than a number.
bool Num(const nlohmann::json& j, const char* key, float& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) return false;
    out = j[key].get<float>();
    return true;
}
// Same contract as Num. JSON numbers are not taken for booleans, so "loop": 1 is an error.
bool Bool(const nlohmann::json& j, const char* key, bool& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return false;
    out = j[key].get<bool>();
    return true;
}
}  // namespace

// Returns the first match, so with duplicate names the earlier parameter wins; -1 means none.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Layers are searched in order and the first hit wins, so a short name used in two layers finds
// the one in the lower layer. A layer index past the end matches nothing. `lo` and `so` are
// written only on success.
bool AnimatorController::FindState(int hash, int layer, int& lo, int& so) const {
    for (size_t l = 0; l < layers.size(); ++l) {
        if (layer >= 0 && static_cast<int>(l) != layer) continue;
        for (size_t s = 0; s < layers[l].states.size(); ++s) {
            const State& st = layers[l].states[s];
            // Testing both hashes lets one lookup accept "Base Layer.Swim" as well as plain
            // "Swim".
            if (st.fullPathHash == hash || st.nameHash == hash) {
                lo = static_cast<int>(l);
                so = static_cast<int>(s);
                return true;
            }
        }
    }
    return false;
}

bool AnimatorController::FindState(const std::string& n, int layer, int& lo, int& so) const {
    return FindState(Animator::StringToHash(n), layer, lo, so);
}

// `error` is written only when the result is nullptr. `name` becomes the controller's name and is
// not checked here.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 const std::string& name,
                                                                 std::string& error) {
    // The comma operator assigns the message first and then yields nullptr as the return value;
    // the error exits below use the same form.
    if (!j.is_object()) return error = "a controller must be an object", nullptr;
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (j.contains("parameters")) {
        if (!j["parameters"].is_array()) return error = "parameters must be a list", nullptr;
        for (const auto& p : j["parameters"]) {
            Parameter par;
            // Stays in force when "type" is absent, since Str leaves it untouched.
            std::string type = "float";
            if (!p.is_object() || !Str(p, "name", par.name))
                return error = "a parameter needs a name", nullptr;
            Str(p, "type", type);
            if (type == "float")
                par.type = AnimatorParameterType::Float;
            else if (type == "int")
                par.type = AnimatorParameterType::Int;
            else if (type == "bool")
                par.type = AnimatorParameterType::Bool;
            else if (type == "trigger")
                par.type = AnimatorParameterType::Trigger;
            else
                return error = "parameter '" + par.name + "': unknown type '" + type + "'", nullptr;
            if (p.contains("default")) {
                // Defaults are stored as floats, so true becomes 1 and false 0. This test has to
                // come before Num, which refuses booleans.
                if (p["default"].is_boolean())
                    par.defaultValue = p["default"].get<bool>() ? 1.0f : 0.0f;
                else if (!Num(p, "default", par.defaultValue))
                    return error = "parameter '" + par.name + "': bad default", nullptr;
            }
            par.hash = Animator::StringToHash(par.name);
            c->parameters.push_back(par);
        }
    }
    // Refusing an empty list means a parsed controller has at least a layer 0.
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        return error = "a controller needs at least one layer", nullptr;
    for (const auto& lj : j["layers"]) {
        Layer layer;
        if (!lj.is_object()) return error = "a layer must be an object", nullptr;
        // c->layers holds the layers finished so far, so an unnamed first layer becomes "Base
        // Layer" and an unnamed second one "Layer1".
        if (!Str(lj, "name", layer.name))
            layer.name = c->layers.empty() ? "Base Layer" : "Layer" + std::to_string(c->layers.size());
        if (!Num(lj, "weight", layer.weight))
            return error = "layer '" + layer.name + "': bad weight", nullptr;
        // With at least one state per layer, the initial defaultState of 0 is a valid index.
        if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
            return error = "layer '" + layer.name + "' has no states", nullptr;
        for (const auto& sj : lj["states"]) {
            State st;
            if (!sj.is_object() || !Str(sj, "name", st.name))
                return error = "layer '" + layer.name + "': a state needs a name", nullptr;
            std::string where = "state '" + layer.name + "." + st.name + "': ";
            st.fullName = layer.name + "." + st.name;
            st.nameHash = Animator::StringToHash(st.name);
            st.fullPathHash = Animator::StringToHash(st.fullName);
            if (!Num(sj, "speed", st.speed) || !Bool(sj, "loop", st.loop))
                return error = where + "bad speed or loop", nullptr;
            // A state without a clip is accepted and keeps a null clip pointer.
            if (sj.contains("clip")) {
                if (sj["clip"].is_string()) {
                    st.clip = AnimationClip::Find(sj["clip"].get<std::string>());
                    if (!st.clip)
                        return error = where + "clip '" + sj["clip"].get<std::string>() + "' not found",
                               nullptr;
                } else {
                    // The clip parser's message goes to a local string so that the state's name
                    // can be put in front of it.
                    std::string e;
                    st.clip = AnimationClip::FromJson(sj["clip"], st.fullName, e);
                    if (!st.clip) return error = where + e, nullptr;
                }
            }
            std::string sp;
            // Stored as an index into c->parameters, which is complete by now. Without the key it
            // stays -1, whereas a name that matches no parameter is an error.
            if (Str(sj, "speedParameter", sp)) {
                st.speedParameter = c->FindParameter(Animator::StringToHash(sp));
                if (st.speedParameter < 0)
                    return error = where + "unknown speed parameter '" + sp + "'", nullptr;
            }
            layer.states.push_back(std::move(st));
        }
        // Not found is -2 because -1 in Transition::from already means any state. The lambda reads
        // the layer by reference, so it is useful only once all states are in. With duplicate
        // names the first state wins.
        auto stateIndex = [&](const std::string& n) {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == n) return static_cast<int>(i);
            return -2;
        };
        std::string def;
        // Without this key the first state listed is the default.
        if (Str(lj, "defaultState", def)) {
            layer.defaultState = stateIndex(def);
            if (layer.defaultState < 0)
                return error = "layer '" + layer.name + "': unknown default state '" + def + "'", nullptr;
        }
        if (lj.contains("transitions")) {
            if (!lj["transitions"].is_array())
                return error = "layer '" + layer.name + "': transitions must be a list", nullptr;
            for (const auto& tj : lj["transitions"]) {
                Transition t;
                std::string from, to;
                if (!tj.is_object() || !Str(tj, "from", from) || !Str(tj, "to", to))
                    return error = "layer '" + layer.name + "': a transition needs from and to", nullptr;
                std::string where = "transition " + from + " -> " + to + ": ";
                // "Any" is a reserved word as a source: it gives -1 even if a state bears that
                // name.
                t.from = from == "Any" ? -1 : stateIndex(from);
                t.to = stateIndex(to);
                // The two ends are tested differently because -1 is valid for `from` but not for
                // `to`, which must name a real state.
                if (t.from == -2 || t.to < 0) return error = where + "unknown state", nullptr;
                if (!Num(tj, "duration", t.duration) || !Bool(tj, "fixedDuration", t.fixedDuration) ||
                    !Bool(tj, "hasExitTime", t.hasExitTime) || !Num(tj, "exitTime", t.exitTime) ||
                    !Bool(tj, "canTransitionToSelf", t.canTransitionToSelf))
                    return error = where + "bad value", nullptr;
                if (t.duration < 0) return error = where + "negative duration", nullptr;
                if (tj.contains("conditions")) {
                    if (!tj["conditions"].is_array())
                        return error = where + "conditions must be a list", nullptr;
                    for (const auto& cj : tj["conditions"]) {
                        Condition cond;
                        // A condition that gives no mode is read as "if".
                        std::string par, mode = "if";
                        if (!cj.is_object() || !Str(cj, "parameter", par))
                            return error = where + "a condition needs a parameter", nullptr;
                        // Conditions refer to parameters by index, so reordering `parameters`
                        // after parsing would make them point at the wrong ones.
                        cond.parameter = c->FindParameter(Animator::StringToHash(par));
                        if (cond.parameter < 0)
                            return error = where + "unknown parameter '" + par + "'", nullptr;
                        Str(cj, "mode", mode);
                        if (mode == "if")
                            cond.mode = AnimatorConditionMode::If;
                        else if (mode == "ifnot")
                            cond.mode = AnimatorConditionMode::IfNot;
                        else if (mode == "greater")
                            cond.mode = AnimatorConditionMode::Greater;
                        else if (mode == "less")
                            cond.mode = AnimatorConditionMode::Less;
                        else if (mode == "equals")
                            cond.mode = AnimatorConditionMode::Equals;
                        else if (mode == "notequal")
                            cond.mode = AnimatorConditionMode::NotEqual;
                        else
                            return error = where + "unknown condition mode '" + mode + "'", nullptr;
                        if (!Num(cj, "threshold", cond.threshold))
                            return error = where + "bad threshold", nullptr;
                        t.conditions.push_back(cond);
                    }
                }
                // Either one is enough, and both may be given together. With neither, nothing
                // would say when the transition should start.
                if (!t.hasExitTime && t.conditions.empty())
                    return error = where + "needs conditions or an exit time", nullptr;
                layer.transitions.push_back(std::move(t));
            }
        }
        c->layers.push_back(std::move(layer));
    }
    return c;
}

// Returns the shared instance, so callers asking for the same name get the same controller. After
// a failed load the null answer stays until Register replaces it or ClearRegistry drops it.
std::shared_ptr<AnimatorController> AnimatorController::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it != r.end()) return it->second;
    std::shared_ptr<AnimatorController> c;
    nlohmann::json j;
    // This text survives only for an empty name, where the test below stops before ReadJson is
    // called.
    std::string err = "no name";
    if (!name.empty() && Resources::ReadJson("animators/" + name + ".json", j, &err))
        c = FromJson(j, name, err);
    if (!c) Log::Error("AnimatorController '" + name + "': " + err);
    // Stored even when null, so a bad or absent file is read and logged once rather than on each
    // call.
    r[name] = c;
    return c;
}

// Replaces an existing entry, including a cached failure. The controller's own name is filled in
// only when empty, so one registered under two names keeps the first. Registering null makes Find
// return null for that name without trying the file.
void AnimatorController::Register(const std::string& name, std::shared_ptr<AnimatorController> c) {
    if (c && c->name.empty()) c->name = name;
    Registry()[name] = std::move(c);
}

// Controllers still held through a shared_ptr elsewhere live on. The next Find reads the file
// again, but controllers registered from code have to be registered anew.
void AnimatorController::ClearRegistry() {
    Registry().clear();
}

}  // namespace engine
