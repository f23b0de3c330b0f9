/*
 * Plays named clips on an object by keeping one state per clip name and blending the enabled
 * states by weight. Awake fills the states from the clip references, and OnEnable may then start
 * the default one. Play and the fades only set up times, weights and rates; Advance moves these
 * on, samples each enabled state into the shared pose and applies the pose once. Queued fades wait
 * until Advance finds no state enabled.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode);
}

void Animation::Awake() {
    pose_.SetRoot(&transform());
    // Skips names that already have a state, so a default clip that is also in the list is looked
    // up once. A clip that cannot be found gets no state, and playing it later warns.
    auto load = [&](const std::string& name) {
        if (name.empty() || GetState(name)) return;
        if (auto c = AnimationClip::Find(name)) AddClip(c, name);
    };
    load(clip.name);
    for (const AssetRef& r : clips) load(r.name);
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.name.empty()) Play(clip.name);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) return;
    pose_.SetRoot(&transform());
    if (AnimationState* s = GetState(name)) {
        // A replaced clip keeps the state's time, weight and enabled flag, so it goes on playing.
        // The channels belong to the old clip's bindings and must be dropped with it.
        s->clip = std::move(c);
        s->channels.clear();
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name = name;
    s->clip = std::move(c);
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(const std::string& name) {
    states_.erase(
        std::remove_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name == name; }),
        states_.end());
}

// States are held by unique_ptr, so the pointer stays good while further clips are added;
// RemoveClip ends it.
AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

// The first mode that is not Default wins: state, then clip, then component, and Once if all three
// are Default. A looping clip therefore loops even if the component says Once.
WrapMode Animation::ModeOf(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (s.clip && s.clip->wrapMode != WrapMode::Default) return s.clip->wrapMode;
    return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
}

bool Animation::Play() {
    return Play(clip.name);
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Warning("Animation on '" + gameObject().name + "': no clip '" + name + "'");
        return false;
    }
    for (auto& s : states_) {
        if (s.get() == target) continue;
        s->enabled = false;
        s->weight = 0.0f;
        s->fadeRate = 0.0f;
    }
    // A stopped clip starts from 0, so a time set on it before Play is lost; a playing one carries
    // on where it is.
    if (!target->enabled) target->time = 0.0f;
    target->enabled = true;
    target->weight = target->targetWeight = 1.0f;
    target->fadeRate = 0.0f;
    queue_.clear();
    return true;
}

// The rate is for a full swing from 0 to 1, so a shorter way takes less time: from weight 0.5 to 0
// with length 0.3 takes 0.15 s. A length of zero or less jumps to the target, which also avoids
// dividing by zero.
void Animation::StartFade(AnimationState& s, float target, float length) {
    s.targetWeight = target;
    if (length <= 0.0f) {
        s.weight = target;
        s.fadeRate = 0.0f;
        if (target <= 0.0f) s.enabled = false;
        return;
    }
    s.fadeRate = 1.0f / length;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Warning("Animation on '" + gameObject().name + "': no clip '" + name + "'");
        return;
    }
    for (auto& s : states_)
        if (s.get() != target && s->enabled) StartFade(*s, 0.0f, fadeLength);
    // Only a stopped clip is rewound. One that is still fading out turns round from its present
    // weight without a jump.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0.0f;
        target->weight = 0.0f;
    }
    StartFade(*target, 1.0f, fadeLength);
}

void Animation::CrossFadeQueued(const std::string& name, float fadeLength, QueueMode mode) {
    if (mode == QueueMode::PlayNow || !isPlaying()) {
        CrossFade(name, fadeLength);
        return;
    }
    queue_.push_back({name, fadeLength});
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->weight = 0.0f;
        s->fadeRate = 0.0f;
        s->time = 0.0f;
    }
    queue_.clear();
}

// Unlike Stop(), this keeps the queue, so stopping the last playing clip lets the next queued fade
// start at the following Advance.
void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->weight = 0.0f;
        s->fadeRate = 0.0f;
        s->time = 0.0f;
    }
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->time = 0.0f;
}

bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s->name == name) return s->enabled;
    return false;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

void Animation::SetSpeed(const std::string& name, float speed) {
    if (AnimationState* s = GetState(name)) s->speed = speed;
}

void Animation::SetTime(const std::string& name, float time) {
    if (AnimationState* s = GetState(name)) s->time = time;
}

void Animation::Update() {
    Advance(Time::deltaTime());
}

void Animation::Advance(float dt) {
    pose_.SetRoot(&transform());
    pose_.BeginFrame();
    bool any = false;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || !s.clip) continue;
        s.time += dt * s.speed;
        if (s.fadeRate > 0.0f) {
            float step = s.fadeRate * dt;
            // Snaps to the target when less than a step is left, so the weight can't swing past
            // it. With length 0.5 and dt 0.125 the step is 0.25, and a fade in from 0 is done in
            // four frames.
            if (std::fabs(s.targetWeight - s.weight) <= step) {
                s.weight = s.targetWeight;
                s.fadeRate = 0.0f;
            } else {
                s.weight += s.weight < s.targetWeight ? step : -step;
            }
        }
        WrapMode mode = ModeOf(s);
        // The end is noted before sampling but acted on after it, so the last pose is still
        // written: with length 1, a time of 1.03 is sampled at 1.
        bool ended = mode == WrapMode::Once && s.speed >= 0.0f && s.time >= s.length();
        pose_.Sample(*s.clip, s.channels, s.clip->WrapTime(s.time, mode), s.weight);
        any = true;
        // The test on fadeRate spares a fade-in that is still at weight 0 because dt was 0, as in
        // a paused frame.
        if (ended || (s.weight <= 0.0f && s.fadeRate == 0.0f)) {
            // A finished one-shot clip keeps its last pose and stops; a faded-out clip stops.
            s.enabled = false;
            s.time = ended ? 0.0f : s.time;
            if (ended) s.weight = 0.0f;
        }
    }
    if (any) pose_.Apply();
    // A looping or clamped clip stays enabled, so the queue waits until it is stopped or faded
    // out. The entry is copied before the erase destroys it, and its clip is first sampled in the
    // next Advance.
    if (!queue_.empty() && !isPlaying()) {
        Queued q = queue_.front();
        queue_.erase(queue_.begin());
        CrossFade(q.name, q.fade);
    }
}

// Uses enabled states only, and moves neither fades nor the queue; a stopped clip has no part in
// the pose.
void Animation::Sample() {
    pose_.SetRoot(&transform());
    pose_.BeginFrame();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || !s.clip) continue;
        pose_.Sample(*s.clip, s.channels, s.clip->WrapTime(s.time, ModeOf(s)), s.weight);
    }
    pose_.Apply();
}

}  // namespace engine
