/*
 * Builds a sequence by placing parts and callbacks on its record's time line. Append() and Join()
 * end in Insert(), which links a tween to its parent and keeps duration at the furthest end
 * reached. The next append goes at duration and the next join at lastChildAt, so the order of
 * calls shapes the result.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

float SafeTime(float t) {
    return std::isfinite(t) && t > 0.0f ? t : 0.0f;
}

// The sequence's record while it can still be built: alive, not started, not itself a part.
TweenRecord* Buildable(TweenRecord* r) {
    if (!r) return nullptr;
    // Refusing a sequence that has a parent also prevents loops: once B is inside A, B can no
    // longer take A.
    if (r->started || r->parent != TweenRecord::kNone) {
        Log::Warning("Tweens: a sequence cannot change once it has started or joined another sequence");
        return nullptr;
    }
    return r;
}

}  // namespace

Sequence Sequence::Create() {
    if (!World::Current()) {
        Log::Error("Tweens: a sequence was created without a world; ignored");
        return {};
    }
    TweenRecord* r = nullptr;
    Tween h = Tweens::Get().Create(&r);
    r->kind = TweenKind::Sequence;
    r->ease = Ease::Linear;
    return Sequence(h.slot_, h.serial_);
}

Sequence& Sequence::Insert(float time, const Tween& t) {
    TweenRecord* seq = Buildable(Record());
    TweenRecord* part = t.Record();
    if (!seq || !part) return *this;
    if (part == seq || part->started || part->parent != TweenRecord::kNone) {
        Log::Warning(
            "Tweens: a tween that has started or already belongs to a sequence cannot be added to one");
        return *this;
    }
    if (part->loops < 0) {
        Log::Warning("Tweens: an endless tween plays once inside a sequence");
        // The count is changed before Total() is read, so the length below is that of the finite
        // count.
        part->loops = 1;
    }
    time = SafeTime(time);
    part->parent = seq->slot;
    float total = part->delay + static_cast<float>(part->Total());
    TweenRecord::Child c{part->slot, part->serial, time, total};
    // upper_bound puts a new part behind those with the same start, so equal times keep the order
    // of adding.
    auto at = std::upper_bound(seq->children.begin(), seq->children.end(), time,
                               [](float v, const TweenRecord::Child& x) { return v < x.at; });
    seq->children.insert(at, c);
    // A part at 0.5 lasting 1 leaves a duration of 3 alone; at 2.5 it raises it to 3.5.
    seq->duration = std::max(seq->duration, time + total);
    seq->lastChildAt = time;
    return *this;
}

Sequence& Sequence::Append(const Tween& t) {
    TweenRecord* seq = Record();
    return Insert(seq ? seq->duration : 0.0f, t);
}

Sequence& Sequence::Join(const Tween& t) {
    TweenRecord* seq = Record();
    return Insert(seq ? seq->lastChildAt : 0.0f, t);
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastChildAt stays put: after an interval, Join() still uses the last part's start while
    // Append() starts later.
    if (TweenRecord* seq = Buildable(Record())) seq->duration += SafeTime(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    TweenRecord* seq = Record();
    return InsertCallback(seq ? seq->duration : 0.0f, std::move(fn));
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    TweenRecord* seq = Buildable(Record());
    if (!seq) return *this;
    time = SafeTime(time);
    auto at = std::upper_bound(seq->callbacks.begin(), seq->callbacks.end(), time,
                               [](float v, const TweenRecord::Callback& x) { return v < x.at; });
    seq->callbacks.insert(at, TweenRecord::Callback{time, std::move(fn)});
    // A callback placed past the end moves the end, so a later Append() starts no earlier than it.
    seq->duration = std::max(seq->duration, time);
    return *this;
}

}  // namespace engine
