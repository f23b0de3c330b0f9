/*
 * Runs one state machine per controller layer and turns the playing states into a pose.
 * SetController sizes the parameter values and channel caches to match the controller, and
 * ResetLayers makes the running layers, so indices into the controller also index these arrays.
 * Play, the cross-fades and the controller's own transitions change which state a layer is in or
 * heading to. Update passes the frame time to Advance, which fires transitions, moves the clocks,
 * samples one or two states per layer and applies the pose once at the end.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controllerName).Field("speed", &Animator::speed);
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned gives names with non-ASCII characters the same hash whether or not
    // plain char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The upper half of the unsigned range becomes negative, so a negative id is a valid one.
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

void Animator::Awake() {
    // A controller already set from code is kept, even when the field names another.
    if (!controller_ && !controllerName.name.empty())
        SetController(AnimatorController::Find(controllerName.name));
}

void Animator::OnEnable() {
    // Layers restart, but parameters keep the values they had.
    ResetLayers();
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    params_.clear();
    channels_.clear();
    // SetRoot ignores an unchanged root, so it is cleared first to drop the old controller's
    // channels. The index caches were emptied just above, as they would point into the wrong
    // channels.
    pose_.SetRoot(nullptr);
    pose_.SetRoot(&transform());
    if (!controller_) return;
    // Bools, integers and triggers are stored as floats too, in the controller's parameter order.
    for (const auto& p : controller_->parameters) params_.push_back(p.defaultValue);
    channels_.resize(controller_->layers.size());
    // The innermost lists stay empty here; Sample fills each one when its state is first sampled.
    for (size_t l = 0; l < controller_->layers.size(); ++l)
        channels_[l].resize(controller_->layers[l].states.size());
    ResetLayers();
}

void Animator::ResetLayers() {
    // Running fades and weights set through SetLayerWeight are lost here, as each layer takes the
    // controller's values again.
    layers_.clear();
    if (!controller_) return;
    for (const auto& l : controller_->layers) {
        LayerRun r;
        r.state = l.defaultState;
        r.weight = l.weight;
        layers_.push_back(r);
    }
    if (!layers_.empty()) layers_[0].weight = 1.0f;  // the base layer is always whole
}

// Game code sets parameters every frame: each fault is reported once, not once a frame. A controller file
// that could not be loaded was reported by name when it was first asked for.
void Animator::WarnUnknown(std::string_view what, int id) const {
    if (!controller_) {
        if (!controllerName.name.empty() || std::exchange(warnedNoController_, true)) return;
        Log::Warning("Animator on '" + gameObject().name +
                     "': it has no controller; its parameters and states are ignored");
        return;
    }
    // Parameters and states share this set, so an id reported as one is not reported again as the
    // other.
    if (!warnedUnknown_.insert(id).second) return;
    Log::Warning("Animator on '" + gameObject().name + "': no " + std::string(what) + " " +
                 std::to_string(id));
}

int Animator::Param(int id) const {
    return controller_ ? controller_->FindParameter(id) : -1;
}

void Animator::SetFloat(int id, float v) {
    int i = Param(id);
    if (i < 0) return WarnUnknown("parameter", id);
    params_[i] = v;
}

float Animator::GetFloat(int id) const {
    int i = Param(id);
    return i < 0 ? 0.0f : params_[i];
}

void Animator::SetBool(int id, bool v) {
    SetFloat(id, v ? 1.0f : 0.0f);
}
void Animator::SetTrigger(int id) {
    // The trigger stays set until a transition that tests it fires, or until ResetTrigger clears
    // it.
    SetFloat(id, 1.0f);
}
void Animator::ResetTrigger(int id) {
    int i = Param(id);
    if (i >= 0) params_[i] = 0.0f;
}

float Animator::StateSpeed(const AnimatorController::State& s) const {
    // The parameter is read on each call, so a change takes effect at once: speed 2 with a
    // parameter of 0.5 runs at 1, and a parameter of 0 holds the state still.
    float k = s.speedParameter >= 0 ? params_[s.speedParameter] : 1.0f;
    return s.speed * k;
}

float Animator::StateLength(int layer, int state) const {
    const auto& s = controller_->layers[layer].states[state];
    return s.clip ? s.clip->length : 0.0f;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= layerCount() || state < 0) return info;
    const auto& s = controller_->layers[layer].states[state];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    info.length = StateLength(layer, state);
    info.normalizedTime = info.length > 0 ? time / info.length : 0.0f;
    info.speed = StateSpeed(s);
    // The clip's own wrap mode outranks the state's loop flag, the same choice Advance makes when
    // it samples. A PingPong clip reports false, as just Loop counts.
    info.loop = s.clip && s.clip->wrapMode != WrapMode::Default ? s.clip->wrapMode == WrapMode::Loop : s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[layer].next < 0) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float w) {
    // Layer 0 is refused, so it keeps the full weight ResetLayers gave it.
    if (layer > 0 && layer < layerCount()) layers_[layer].weight = std::clamp(w, 0.0f, 1.0f);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Play(StringToHash(state), layer, normalizedTime);
}

void Animator::Play(int hash, int layer, float normalizedTime) {
    int l, s;
    if (!controller_ || !controller_->FindState(hash, layer, l, s)) return WarnUnknown("state", hash);
    LayerRun& r = layers_[l];
    // Must be read before the fade is cancelled below. A state that is being faded out does not
    // count as the same, so playing it again with kKeepTime restarts it.
    bool same = r.state == s && r.next < 0;
    r.next = -1;
    r.blend = r.duration = 0.0f;
    if (normalizedTime == kKeepTime) {
        if (!same) r.time = 0.0f;
    } else {
        r.time = normalizedTime * StateLength(l, s);
    }
    r.state = s;
}

void Animator::StartTransition(int l, int to, float duration, float startTime) {
    LayerRun& r = layers_[l];
    // Asking again for the state a fade is already heading to lets that fade finish: restarting it on
    // every request would keep a state that is asked for often from ever being reached.
    if (r.next == to) return;
    if (r.next >= 0) {
        // A new transition interrupts the running one from where the blend has got to.
        if (r.blend >= r.duration * 0.5f) {
            r.state = r.next;
            r.time = r.nextTime;
        }
    }
    r.next = to;
    r.nextTime = startTime;
    r.blend = 0.0f;
    r.duration = std::max(0.0f, duration);
    // A zero duration switches at once and leaves no fade pending.
    if (r.duration <= 0.0f) {
        r.state = to;
        r.time = startTime;
        r.next = -1;
    }
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
    int l, s;
    if (!controller_ || !controller_->FindState(StringToHash(state), layer, l, s))
        return WarnUnknown("state", StringToHash(state));
    // The duration is a fraction of the outgoing state's length, while the start time is a
    // fraction of the target's. Leaving a 2 s state with 0.25 fades for 0.5 s; leaving a state
    // without a clip has length 0 and so switches at once.
    float len = StateLength(l, layers_[l].state);
    float start = normalizedTime == kKeepTime ? 0.0f : normalizedTime * StateLength(l, s);
    StartTransition(l, s, normalizedDuration * len, start);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedTime) {
    int l, s;
    if (!controller_ || !controller_->FindState(StringToHash(state), layer, l, s))
        return WarnUnknown("state", StringToHash(state));
    StartTransition(l, s, seconds, fixedTime);
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) {
    // All conditions must hold. An empty list holds too, which lets a transition depend on its
    // exit time alone.
    for (const auto& c : t.conditions) {
        float v = params_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Update() {
    Advance(Time::deltaTime());
}

void Animator::Advance(float rawDt) {
    if (!controller_ || layers_.empty()) return;
    float dt = rawDt * speed;
    pose_.SetRoot(&transform());
    pose_.BeginFrame();
    for (int l = 0; l < layerCount(); ++l) {
        const auto& layer = controller_->layers[l];
        LayerRun& r = layers_[l];
        // Transitions are looked at before the clock moves (this frame's parameters) and after it
        // (exit times reached during this frame).
        auto tryTransitions = [&]() {
            // Nothing is tried while a fade is running, so the controller's transitions wait for
            // it to end; Play and the cross-fades can still interrupt it.
            for (int pass = 0; pass < 2 && r.next < 0; ++pass) {
                // Any-state transitions first, then the current state's, in their order.
                for (const auto& t : layer.transitions) {
                    if (pass == 0 ? t.from != -1 : t.from != r.state) continue;
                    // Without this, an any-state transition whose condition stays true would keep
                    // restarting the state it leads to.
                    if (t.from == -1 && t.to == r.state && !t.canTransitionToSelf) continue;
                    if (t.hasExitTime) {
                        // State time is not wrapped, so exit times count whole loops. In a 2 s
                        // state with exitTime 0.9, a time of 1.6 gives 0.8 and waits; from 1.8 on
                        // the test passes, in later loops too. A state of length 0 does not wait.
                        float len = StateLength(l, r.state);
                        if (len > 0.0f && r.time / len < t.exitTime) continue;
                    }
                    if (!ConditionsHold(t)) continue;
                    // Triggers are cleared after every condition has passed, so one blocked by
                    // another condition is kept for later. Once cleared, it reads as unset for the
                    // layers that follow in this frame.
                    for (const auto& c : t.conditions)
                        if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                            params_[c.parameter] = 0.0f;
                    float d = t.fixedDuration ? t.duration : t.duration * StateLength(l, r.state);
                    StartTransition(l, t.to, d, 0.0f);
                    return;
                }
            }
        };
        if (r.next < 0) tryTransitions();
        r.time += dt * StateSpeed(layer.states[r.state]);
        float nextWeight = 0.0f;
        if (r.next >= 0) {
            r.nextTime += dt * StateSpeed(layer.states[r.next]);
            // The fade runs on the animator's time, not on either state's speed, so a state held
            // at speed 0 can still be faded in or out.
            r.blend += dt;
            if (r.blend >= r.duration) {
                r.state = r.next;
                // The incoming clock carries over, so its clip goes on without a jump when the
                // fade ends.
                r.time = r.nextTime;
                r.next = -1;
            } else {
                nextWeight = r.duration > 0 ? r.blend / r.duration : 1.0f;
            }
        }
        if (r.next < 0) {
            // This also runs when a fade has just finished, so the new state can leave in the same
            // frame. A fade begun here has not moved yet, and this frame still shows the old state
            // alone.
            tryTransitions();
            if (r.next >= 0) nextWeight = 0.0f;
        }
        auto sample = [&](int s, float time, float w) {
            const auto& st = layer.states[s];
            // A state without a clip adds no samples. As the pose divides by the weights it
            // received, the other state of a fade then shows at full strength, not faded towards
            // rest.
            if (!st.clip || w <= 0.0f) return;
            WrapMode mode = st.clip->wrapMode != WrapMode::Default
                                ? st.clip->wrapMode
                                : (st.loop ? WrapMode::Loop : WrapMode::ClampForever);
            pose_.Sample(*st.clip, channels_[l][s], st.clip->WrapTime(time, mode), w);
        };
        sample(r.state, r.time, 1.0f - nextWeight);
        if (r.next >= 0) sample(r.next, r.nextTime, nextWeight);
        // Closing the layer here, before the next one is sampled, keeps their samples apart and
        // lets higher layers override lower ones.
        pose_.EndLayer(l == 0 ? 1.0f : r.weight);
    }
    pose_.Apply();
}

}  // namespace engine
