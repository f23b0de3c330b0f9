/*
 * Creates tweens and steers them through light handles. A factory fills a TweenRecord obtained
 * from the current world's Tweens and returns a handle made of a slot and a serial. Each setting
 * or control call looks the record up again through Record(), so on a tween that is gone it does
 * nothing and chains still work. Floats, vectors and colours share one four-float value, with
 * typed wrappers around the caller's functions. Delay and start value can change only before the
 * tween starts, and a part of a sequence also keeps its delay and loops fixed.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

// NaN, infinite and negative lengths become 0. SetDelay() uses the same rule for delays.
float SafeDuration(float d) {
    return std::isfinite(d) && d > 0.0f ? d : 0.0f;
}

TweenValue FromVector(Vector3 p) {
    return TweenValue{{p.x, p.y, p.z, 0.0f}};
}
TweenValue FromColor(Color c) {
    return TweenValue{{c.r, c.g, c.b, c.a}};
}

// A new record in the current world's tweens, or nullptr (with an error) when there is no world.
TweenRecord* NewRecord(Tween& out, TweenKind kind, float duration) {
    if (!World::Current()) {
        Log::Error("Tweens: a tween was created without a world; ignored");
        return nullptr;
    }
    // Create() hands back both the handle for the caller and the record to fill in.
    TweenRecord* r = nullptr;
    out = Tweens::Get().Create(&r);
    r->kind = kind;
    r->duration = SafeDuration(duration);
    return r;
}

// Common base of the transform factories. axes is a bit mask with 1 for x, 2 for y and 4 for z, so
// 7 selects all three.
Tween TransformTween(Transform& t, TweenKind kind, Vector3 to, float duration, uint8_t axes,
                     TweenRecord** out = nullptr) {
    Tween h;
    TweenRecord* r = NewRecord(h, kind, duration);
    if (r) {
        // The record keeps the object's handle, not the Transform reference passed in. The target
        // starts out as the same object, but SetTarget() can change it without changing what is
        // moved.
        r->object = t.gameObject().Handle();
        r->target = r->object;
        r->hasTarget = true;
        r->to = FromVector(to);
        r->axes = axes;
    }
    // Without a world this hands out nullptr, which is why callers test the record before adding
    // their own fields.
    if (out) *out = r;
    return h;
}

// axis must be 0, 1 or 2. MoveY to 5 passes axis 1, which stores y = 5 with mask 2; the other
// components of the vector are not selected by the mask.
Tween AxisTween(Transform& t, TweenKind kind, int axis, float to, float duration) {
    Vector3 v;
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = to;
    return TransformTween(t, kind, v, duration, static_cast<uint8_t>(1u << axis));
}

// Here the record's end value holds the punch vector, not a place to arrive at, and strength2
// holds the elasticity, limited to 0 to 1. The linear ease is only a starting setting, since
// SetEase() can still replace it.
Tween PunchTween(Transform& t, TweenKind kind, Vector3 punch, float duration, int vibrato, float elasticity) {
    TweenRecord* r = nullptr;
    Tween h = TransformTween(t, kind, punch, duration, 7, &r);
    if (r) {
        r->ease = Ease::Linear;
        r->vibrato = std::max(0, vibrato);
        r->strength2 = Mathf::Clamp01(elasticity);
    }
    return h;
}

// Shares the punch layout with other meanings: the end value holds the strength for each axis and
// strength2 the randomness, limited to 0 to 180. Code that reads strength2 must therefore look at
// the kind first.
Tween ShakeTween(Transform& t, TweenKind kind, float duration, Vector3 strength, int vibrato,
                 float randomness, bool fadeOut) {
    TweenRecord* r = nullptr;
    Tween h = TransformTween(t, kind, strength, duration, 7, &r);
    if (r) {
        r->ease = Ease::Linear;
        r->vibrato = std::max(0, vibrato);
        r->strength2 = Mathf::Clamp(randomness, 0.0f, 180.0f);
        r->fadeOut = fadeOut;
    }
    return h;
}

// Common base of To() and Value(). To() passes a getter and no start value, Value() a start value
// and no getter; dims says how many of the four floats count. No object or target is filled in, so
// a caller that wants the tween tied to an object has to use SetTarget().
Tween ValueTween(TweenValue from, bool hasFrom, TweenValue to, uint8_t dims, float duration,
                 std::function<TweenValue()> getter, std::function<void(const TweenValue&)> setter) {
    Tween h;
    if (TweenRecord* r = NewRecord(h, TweenKind::Value, duration)) {
        r->from = from;
        r->hasFrom = hasFrom;
        r->to = to;
        r->dims = dims;
        r->getter = std::move(getter);
        r->setter = std::move(setter);
    }
    return h;
}

}  // namespace

// --- factories ---

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    // An empty getter is passed on as an empty function. Wrapping it in the lambda regardless
    // would make it look usable, and calling it would throw.
    return ValueTween({}, false, TweenValue{{to, 0, 0, 0}}, 1, duration,
                      getter ? std::function<TweenValue()>([g = std::move(getter)] {
                          return TweenValue{{g(), 0, 0, 0}};
                      })
                             : nullptr,
                      [s = std::move(setter)](const TweenValue& v) {
                          // The wrapper itself is never empty, so a missing setter has to be
                          // caught here, on each call.
                          if (s) s(v.v[0]);
                      });
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                float duration) {
    // Same scheme as the float version with three components. The getter is only stored here, not
    // called, so no start value is read at creation.
    return ValueTween(
        {}, false, FromVector(to), 3, duration,
        getter ? std::function<TweenValue()>([g = std::move(getter)] { return FromVector(g()); }) : nullptr,
        [s = std::move(setter)](const TweenValue& v) {
            if (s) s({v.v[0], v.v[1], v.v[2]});
        });
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return ValueTween(
        {}, false, FromColor(to), 4, duration,
        getter ? std::function<TweenValue()>([g = std::move(getter)] { return FromColor(g()); }) : nullptr,
        [s = std::move(setter)](const TweenValue& v) {
            if (s) s({v.v[0], v.v[1], v.v[2], v.v[3]});
        });
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    // The start is known at once, so hasFrom is true and no getter is needed.
    return ValueTween(TweenValue{{from, 0, 0, 0}}, true, TweenValue{{to, 0, 0, 0}}, 1, duration, nullptr,
                      [s = std::move(setter)](const TweenValue& v) {
                          if (s) s(v.v[0]);
                      });
}

Tween Tween::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter) {
    return ValueTween(FromVector(from), true, FromVector(to), 3, duration, nullptr,
                      [s = std::move(setter)](const TweenValue& v) {
                          if (s) s({v.v[0], v.v[1], v.v[2]});
                      });
}

Tween Tween::Value(Color from, Color to, float duration, std::function<void(Color)> setter) {
    // All four channels count, so alpha is tweened along with the colour.
    return ValueTween(FromColor(from), true, FromColor(to), 4, duration, nullptr,
                      [s = std::move(setter)](const TweenValue& v) {
                          if (s) s({v.v[0], v.v[1], v.v[2], v.v[3]});
                      });
}

Tween Tween::Move(Transform& t, Vector3 to, float d) {
    return TransformTween(t, TweenKind::Move, to, d, 7);
}
Tween Tween::MoveX(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::Move, 0, to, d);
}
Tween Tween::MoveY(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::Move, 1, to, d);
}
Tween Tween::MoveZ(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::Move, 2, to, d);
}
Tween Tween::LocalMove(Transform& t, Vector3 to, float d) {
    return TransformTween(t, TweenKind::LocalMove, to, d, 7);
}
Tween Tween::LocalMoveX(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::LocalMove, 0, to, d);
}
Tween Tween::LocalMoveY(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::LocalMove, 1, to, d);
}
Tween Tween::LocalMoveZ(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::LocalMove, 2, to, d);
}
Tween Tween::Scale(Transform& t, Vector3 to, float d) {
    return TransformTween(t, TweenKind::Scale, to, d, 7);
}
Tween Tween::Scale(Transform& t, float to, float d) {
    // One number becomes the same end scale on all three axes.
    return TransformTween(t, TweenKind::Scale, {to, to, to}, d, 7);
}
Tween Tween::ScaleX(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::Scale, 0, to, d);
}
Tween Tween::ScaleY(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::Scale, 1, to, d);
}
Tween Tween::ScaleZ(Transform& t, float to, float d) {
    return AxisTween(t, TweenKind::Scale, 2, to, d);
}

Tween Tween::Rotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
    TweenRecord* r = nullptr;
    Tween h = TransformTween(t, TweenKind::Rotate, euler, d, 7, &r);
    // The mode is stored beside the angles; without a world there is no record to hold it.
    if (r) r->rotateMode = mode;
    return h;
}

Tween Tween::LocalRotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
    TweenRecord* r = nullptr;
    Tween h = TransformTween(t, TweenKind::LocalRotate, euler, d, 7, &r);
    if (r) r->rotateMode = mode;
    return h;
}

Tween Tween::PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return PunchTween(t, TweenKind::PunchPosition, punch, d, vibrato, elasticity);
}
Tween Tween::PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return PunchTween(t, TweenKind::PunchScale, punch, d, vibrato, elasticity);
}
Tween Tween::PunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return PunchTween(t, TweenKind::PunchRotation, punch, d, vibrato, elasticity);
}

Tween Tween::ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    return ShakeTween(t, TweenKind::ShakePosition, d, strength, vibrato, randomness, fadeOut);
}
Tween Tween::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness,
                           bool fadeOut) {
    // A single strength shakes x and y only and leaves z at 0, unlike the rotation version, which
    // uses it on all three axes.
    return ShakeTween(t, TweenKind::ShakePosition, d, {strength, strength, 0.0f}, vibrato, randomness,
                      fadeOut);
}
Tween Tween::ShakeRotation(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    return ShakeTween(t, TweenKind::ShakeRotation, d, strength, vibrato, randomness, fadeOut);
}
Tween Tween::ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness,
                           bool fadeOut) {
    return ShakeTween(t, TweenKind::ShakeRotation, d, {strength, strength, strength}, vibrato, randomness,
                      fadeOut);
}
Tween Tween::ShakeScale(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                        bool fadeOut) {
    return ShakeTween(t, TweenKind::ShakeScale, d, strength, vibrato, randomness, fadeOut);
}

// --- settings ---

TweenRecord* Tween::Record() const {
    // The lookup starts from the current world's Tweens each time, so a handle holds no pointer
    // that could go stale. A record marked killed counts as gone even if Find() still returns it.
    Tweens* ts = Tweens::Current();
    TweenRecord* r = ts ? ts->Find(slot_, serial_) : nullptr;
    return r && !r->killed ? r : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    // There is no check for started or parent, so the ease can be changed on a running tween or on
    // a part of a sequence.
    if (TweenRecord* r = Record()) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Sequence::Insert() has already counted the delay into the part's length, so changing it
    // after joining would put the time line out of step.
    if (TweenRecord* r = Record(); r && !r->started && r->parent == TweenRecord::kNone)
        r->delay = SafeDuration(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Record(); r && r->parent == TweenRecord::kNone) {
        // Any negative count becomes -1 for endless and 0 becomes 1: -3 gives -1, 0 gives 1, 4
        // stays 4. Parts of a sequence are refused because their total length was fixed on
        // joining, but a started tween may still change its count.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    if (TweenRecord* r = Record()) r->unscaled = independentOfTimeScale;
    return *this;
}

Tween& Tween::SetId(int64_t id) {
    if (TweenRecord* r = Record()) {
        r->id = static_cast<uint64_t>(id);
        r->hasId = true;
    }
    return *this;
}

// Names and numbers share one id field. With the top bit set, a name's key is at least 2^63, so a
// number id of 0 or more cannot equal it. The hash may differ between runs, so such a key should
// not be saved.
Tween& Tween::SetId(std::string_view id) {
    // Same key as Tweens::KillById(string_view); the top bit keeps names apart from small numbers.
    return SetId(static_cast<int64_t>(std::hash<std::string_view>{}(id) | (1ull << 63)));
}

Tween& Tween::SetTarget(const Object* target) {
    if (TweenRecord* r = Record()) {
        // Passing null clears the target, even the one a transform factory set, while the record's
        // object stays as it was.
        r->target = target ? target->Handle() : ObjectHandle{};
        r->hasTarget = target != nullptr;
    }
    return *this;
}

// Sets one start number. A value tween takes it in its first component; other kinds take it on
// each axis in the mask, so MoveY with mask 2 fills only y, and a uniform Scale with mask 7 fills
// all three.
Tween& Tween::From(float from) {
    TweenRecord* r = Record();
    if (!r || r->started) return *this;
    if (r->kind == TweenKind::Value) {
        r->from.v[0] = from;
    } else {
        for (int i = 0; i < 3; ++i)
            if (r->axes & (1u << i)) r->from.v[i] = from;
    }
    r->hasFrom = true;
    // ApplyFrom() receives the record itself, so the start value and hasFrom have to be set before
    // this call.
    Tweens::Get().ApplyFrom(*r);
    return *this;
}

Tween& Tween::From(Vector3 from) {
    TweenRecord* r = Record();
    if (!r || r->started) return *this;
    // Replaces the whole start value whatever the mask says, with 0 in the fourth component.
    r->from = FromVector(from);
    r->hasFrom = true;
    Tweens::Get().ApplyFrom(*r);
    return *this;
}

Tween& Tween::From(Color from) {
    TweenRecord* r = Record();
    if (!r || r->started) return *this;
    // Fills all four components, so the start has its own alpha.
    r->from = FromColor(from);
    r->hasFrom = true;
    Tweens::Get().ApplyFrom(*r);
    return *this;
}

Tween& Tween::OnPlay(std::function<void()> fn) {
    // A tween holds one function of each sort: a second call replaces the first, and an empty
    // function removes it.
    if (TweenRecord* r = Record()) r->onPlay = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenRecord* r = Record()) r->onUpdate = std::move(fn);
    return *this;
}

// --- control ---

void Tween::Kill(bool complete) const {
    // A record already marked killed is not found, so killing it again does nothing.
    if (TweenRecord* r = Record()) Tweens::Get().KillRecord(*r, complete);
}

void Tween::Pause() const {
    // Only the flag is set, so a tween can be paused before it has started.
    if (TweenRecord* r = Record()) r->paused = true;
}

// Resumes a paused tween; on one that is not paused it does nothing, so onPlay is not called twice
// by repeated calls.
void Tween::Play() const {
    TweenRecord* r = Record();
    if (!r || !r->paused) return;
    r->paused = false;
    // The flag is cleared first, so the callback sees the tween as playing and may pause it again.
    // A tween that has not started yet gets no call here. Nothing touches the record after the
    // callback, which may kill the tween.
    if (r->started && r->onPlay) r->onPlay();
}

bool Tween::IsActive() const {
    TweenRecord* r = Record();
    // Paused tweens and those still waiting to start count as active; completed ones do not, even
    // while their record exists.
    return r && !r->completed;
}

bool Tween::IsPlaying() const {
    TweenRecord* r = Record();
    // Stricter than IsActive(): the tween must also have started and not be paused.
    return r && r->started && !r->paused && !r->completed;
}

float Tween::Duration() const {
    TweenRecord* r = Record();
    // This is the stored length alone, without delay or loops; for a sequence it is the end
    // reached so far. A live tween can also have length 0, so 0 does not prove that the handle is
    // dead.
    return r ? r->duration : 0.0f;
}

}  // namespace engine
