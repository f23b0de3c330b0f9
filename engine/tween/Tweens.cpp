/*
 * Keeps tween records in a pool of slots and moves them forward once per update. Update adds the
 * frame's delta to each top-level record, starts it once its delay has passed and hands the
 * remaining time to Render, which works out loop and fraction and lets Apply write the value. A
 * sequence goes through RenderSequence instead, which plays its parts through the same Render on
 * their own clocks. Killing only marks a record and queues its slot; FreeKilled empties that queue
 * at the start and end of Update, so references stay usable while callbacks run. User callbacks
 * can kill any record, which is why Alive is tested again after most calls.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

namespace {

Vector3 ToVector(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2]};
}
TweenValue FromVector(Vector3 p) {
    return TweenValue{{p.x, p.y, p.z, 0.0f}};
}

float& Axis(Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Blends the axes of `mask` from start to end; the others keep the transform's current value.
Vector3 Blend(Vector3 current, const TweenRecord& r, float e) {
    // Bit i of the mask stands for axis i: with axes = 2 only y is written, so another tween can
    // drive x and z in the same frame.
    for (int i = 0; i < 3; ++i)
        if (r.axes & (1u << i)) Axis(current, i) = r.start.v[i] + (r.to.v[i] - r.start.v[i]) * e;
    return current;
}

// Slerp that accepts fractions outside [0,1], so that back and elastic eases overshoot rotations too.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // The turn that leads from a to b, seen in a's own frame, so a * d gives b.
    Quaternion d = a.Inverse() * b;
    // A quaternion and its negative are the same rotation; a non-negative w picks the one that
    // turns at most 180 degrees.
    if (d.w < 0.0f) d = {-d.x, -d.y, -d.z, -d.w};
    // Rounding can push w slightly above 1, where acos would return NaN.
    float w = std::fmin(d.w, 1.0f);
    float angle = 2.0f * std::acos(w);
    // With almost no angle the vector part is near zero and gives no usable axis.
    if (angle < 1e-6f) return t >= 1.0f ? b : a;
    return (a * Quaternion::AngleAxis(angle * t * Mathf::Rad2Deg, Vector3{d.x, d.y, d.z})).Normalized();
}

// Swings in one play: vibrato 10 over 0.5 seconds gives 5. The minimum of 2 also keeps the
// division by n - 1 in BuildShake away from zero.
int Swings(const TweenRecord& r) {
    return std::max(2, static_cast<int>(static_cast<float>(r.vibrato) * r.duration));
}

// A punch's offset as a fraction of the punch: half-sine swings, each smaller than the one before,
// the backward ones scaled by the elasticity. Zero at both ends.
float PunchCurve(float e, int swings, float elasticity) {
    // With 4 swings, elasticity 0.5 and e = 0.375, x is 1.5 and k is 1: the amplitude is 0.75, the
    // sine is at its peak, and the odd swing returns -0.375.
    float x = Mathf::Clamp01(e) * static_cast<float>(swings);
    int k = static_cast<int>(std::floor(x));
    // At e = 1, k equals swings; returning here gives an exact zero instead of a rounding
    // remainder.
    if (k >= swings) return 0.0f;
    float amplitude = 1.0f - static_cast<float>(k) / static_cast<float>(swings);
    float s = std::sin(Mathf::PI * (x - static_cast<float>(k)));
    return (k & 1) ? -s * amplitude * elasticity : s * amplitude;
}

// Travels from zero through the points in turn, reaching points[i] at the end of segment i.
Vector3 ShakeOffset(const TweenRecord& r, float e) {
    size_t n = r.points.size();
    if (n == 0) return {};
    float x = Mathf::Clamp01(e) * static_cast<float>(n);
    // At e = 1, x equals n, so the index is held at the last point and f becomes 1, which lands
    // exactly on it.
    size_t i = std::min(static_cast<size_t>(x), n - 1);
    float f = Mathf::Clamp01(x - static_cast<float>(i));
    // Smoothstep: the motion slows to a halt at each point, so the change of direction has no
    // jerk.
    f = f * f * (3.0f - 2.0f * f);
    Vector3 from = i == 0 ? Vector3{} : r.points[i - 1];
    return Vector3::LerpUnclamped(from, r.points[i], f);
}

// Fills the offsets that ShakeOffset walks through. The last point is left at zero, which is what
// brings the target back to its start value.
void BuildShake(TweenRecord& r) {
    Vector3 strength = ToVector(r.to);
    size_t n = static_cast<size_t>(Swings(r));
    r.points.assign(n, Vector3{});
    // Without strength on z the directions are picked in the xy plane, where each turn can be a
    // plain change of angle.
    bool planar = strength.z == 0.0f;
    float angle = 0.0f;
    Vector3 dir;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (planar) {
            angle = i == 0 ? Random::Range(0.0f, 360.0f)
                           : angle + 180.0f + Random::Range(-r.strength2, r.strength2);
            dir = {std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad), 0.0f};
        } else if (i == 0) {
            dir = Random::OnUnitSphere();
        } else {
            // The axis is perpendicular to dir, so the random angle turns the reversed direction
            // by its full amount. If the random vector is parallel to dir the cross product
            // vanishes; up is tried next, and right serves when dir itself is vertical.
            Vector3 axis = Vector3::Cross(dir, Random::OnUnitSphere());
            if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Cross(dir, Vector3::up());
            if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::right();
            dir = Quaternion::AngleAxis(Random::Range(-r.strength2, r.strength2), axis) * -dir;
        }
        // Linear fade over the points: with n = 5 the factors are 1, 0.75, 0.5 and 0.25, followed
        // by the zero point.
        float fade = r.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        r.points[i] = Vector3::Scale(dir, strength) * fade;
    }
}

bool IsTransformKind(TweenKind k) {
    return k != TweenKind::Value && k != TweenKind::Sequence;
}

// Shared by all instances, so a handle made in one world does not match a record that sits in the
// same slot of another.
uint32_t g_serial = 0;

}  // namespace

Tweens::Tweens() : world_(World::Current()) {}

inline TweenRecord& Tweens::At(uint32_t slot) const {
    return blocks_[slot >> kBlockBits][slot & kBlockMask];
}
Tweens::~Tweens() = default;

Tweens& Tweens::Get() {
    return World::Get().System<Tweens>();
}

// Unlike Get, this can return null, for one when there is no current world.
Tweens* Tweens::Current() {
    World* w = World::Current();
    return w ? w->FindSystem<Tweens>() : nullptr;
}

void Tweens::AfterLateUpdate() {
    if (world_) Update(world_->time.deltaTime, world_->time.unscaledDeltaTime);
}

// Reuses a freed slot if there is one, otherwise takes the next and adds a block when the last is
// full. Blocks do not move when more are added, so a TweenRecord reference survives tweens created
// by callbacks.
Tween Tweens::Create(TweenRecord** out) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if ((slotCount_ & kBlockMask) == 0)
            blocks_.push_back(std::make_unique<TweenRecord[]>(kBlockMask + 1));
        slot = slotCount_++;
    }
    TweenRecord& r = At(slot);
    // 0 marks a free slot, so it is skipped when the counter wraps.
    if (++g_serial == 0) ++g_serial;
    r.serial = g_serial;
    r.slot = slot;
    active_.push_back(slot);
    *out = &r;
    return Tween(slot, r.serial);
}

// The serial tells a stale handle from the slot's present owner. A killed record keeps its serial
// until it is freed, so callers still have to test Alive.
TweenRecord* Tweens::Find(uint32_t slot, uint32_t serial) const {
    if (serial == 0 || slot >= slotCount_) return nullptr;
    TweenRecord& r = At(slot);
    return r.serial == serial ? &r : nullptr;
}

inline bool Tweens::Alive(const TweenRecord& r) const {
    return r.serial != 0 && !r.killed;
}

bool Tweens::TargetGone(const TweenRecord& r) const {
    if (IsTransformKind(r.kind) && !Object::Resolve(r.object)) return true;
    return r.hasTarget && !Object::Resolve(r.target);
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
    FreeKilled();
    size_t n = active_.size();  // tweens made by callbacks start with the next update
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = At(active_[i]);
        // Parts of a sequence are skipped because their parent moves them; advancing them here too
        // would play them twice.
        if (!Alive(r) || r.parent != TweenRecord::kNone || r.paused) continue;
        // A transform tween notices its object's end when it applies; other targets are checked here.
        if (r.hasTarget && !(r.target == r.object) && !Object::Resolve(r.target)) {
            KillRecord(r, false);
            continue;
        }
        r.position += r.unscaled ? unscaledDelta : scaledDelta;
        // Time beyond the delay is kept: with a delay of 0.5 and a position of 0.7 the first
        // render is at 0.2.
        if (r.position < r.delay) continue;
        if (!r.started) {
            StartRecord(r);
            // Starting can kill the record, through onPlay or because its object is gone.
            if (!Alive(r)) continue;
        }
        Render(r, r.position - r.delay);
        // Finish only marks completion, so the record is killed here, without completing it a
        // second time.
        if (Alive(r) && r.completed) KillRecord(r, false);
    }
    FreeKilled();
}

void Tweens::FreeKilled() {
    if (killed_.empty()) return;
    // Drop dead and adopted entries before any slot is reused, so that active_ never lists a slot twice.
    std::erase_if(active_, [this](uint32_t s) {
        const TweenRecord& r = At(s);
        return !Alive(r) || r.parent != TweenRecord::kNone;
    });
    for (uint32_t s : killed_) Free(s);
    killed_.clear();
}

void Tweens::Free(uint32_t slot) {
    TweenRecord& r = At(slot);
    if (r.serial == 0 || !r.killed) return;
    // Resetting sets the serial to 0, which makes old handles dead, and drops the stored functions
    // with whatever they captured.
    r = TweenRecord{};
    freeSlots_.push_back(slot);
}

void Tweens::StartRecord(TweenRecord& r) {
    // Set before onPlay runs, so that a completing kill from inside that callback does not start
    // the record again.
    r.started = true;
    SceneObject* so = nullptr;
    if (IsTransformKind(r.kind)) {
        so = static_cast<SceneObject*>(Object::Resolve(r.object));
        if (!so) {
            KillRecord(r, false);
            return;
        }
    }
    switch (r.kind) {
        case TweenKind::Value:
            if (!r.hasFrom && r.getter)
                r.start = r.getter();
            else
                r.start = r.from;
            break;
        case TweenKind::Move:
        case TweenKind::LocalMove:
        case TweenKind::Scale: {
            Vector3 cur = r.kind == TweenKind::Move        ? so->transform.Position()
                          : r.kind == TweenKind::LocalMove ? so->transform.LocalPosition()
                                                           : so->transform.LocalScale();
            r.start = FromVector(cur);
            if (r.hasFrom)
                for (int i = 0; i < 3; ++i)
                    if (r.axes & (1u << i)) r.start.v[i] = r.from.v[i];
            break;
        }
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            Quaternion cur =
                r.kind == TweenKind::Rotate ? so->transform.Rotation() : so->transform.LocalRotation();
            if (r.hasFrom) cur = Quaternion::Euler(ToVector(r.from));
            r.q0 = cur;
            r.q1 = Quaternion::Euler(ToVector(r.to));
            // The Euler form is kept beside the quaternions because FastBeyond360 interpolates the
            // angles themselves.
            r.start = r.hasFrom ? r.from : FromVector(cur.EulerAngles());
            break;
        }
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition:
            r.start = FromVector(so->transform.LocalPosition());
            break;
        case TweenKind::PunchScale:
        case TweenKind::ShakeScale:
            r.start = FromVector(so->transform.LocalScale());
            break;
        case TweenKind::PunchRotation:
        case TweenKind::ShakeRotation:
            r.q0 = so->transform.LocalRotation();
            break;
        case TweenKind::Sequence:
            break;
    }
    // Built once per tween, so every loop repeats the same offsets.
    if (r.kind == TweenKind::ShakePosition || r.kind == TweenKind::ShakeRotation ||
        r.kind == TweenKind::ShakeScale)
        BuildShake(r);
    // Comes last, when the start state is complete, because the callback may complete or kill this
    // tween.
    if (r.onPlay) r.onPlay();
}

// Shows the From value at once, before any delay. StartRecord sets the start again later and uses
// the same value because hasFrom is set.
void Tweens::ApplyFrom(TweenRecord& r) {
    switch (r.kind) {
        case TweenKind::Value:
        case TweenKind::Move:
        case TweenKind::LocalMove:
        case TweenKind::Scale:
            r.start = r.from;
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate:
            r.start = r.from;
            r.q0 = Quaternion::Euler(ToVector(r.from));
            r.q1 = Quaternion::Euler(ToVector(r.to));
            break;
        default:
            return;  // punches and shakes work from where the target is
    }
    Apply(r, 0.0f);
}

// e is the eased fraction and can lie outside 0 to 1 for eases that overshoot. A missing object
// kills the record, so callers test Alive afterwards.
void Tweens::Apply(TweenRecord& r, float e) {
    if (r.kind == TweenKind::Value) {
        if (!r.setter) return;
        TweenValue v;
        for (int i = 0; i < r.dims; ++i) v.v[i] = r.start.v[i] + (r.to.v[i] - r.start.v[i]) * e;
        r.setter(v);
        return;
    }
    auto* so = static_cast<SceneObject*>(Object::Resolve(r.object));
    if (!so) {
        KillRecord(r, false);
        return;
    }
    Transform& t = so->transform;
    switch (r.kind) {
        case TweenKind::Move:
            t.SetPosition(Blend(t.Position(), r, e));
            break;
        case TweenKind::LocalMove:
            t.SetLocalPosition(Blend(t.LocalPosition(), r, e));
            break;
        case TweenKind::Scale:
            t.SetLocalScale(Blend(t.LocalScale(), r, e));
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            Quaternion q;
            if (r.rotateMode == RotateMode::Fast) {
                q = SlerpUnclamped(r.q0, r.q1, e);
            } else {
                Vector3 a = ToVector(r.start), b = ToVector(r.to);
                // Going from 0 to 720 on z, e = 0.25 gives 180 degrees; the quaternion path would
                // see no turn at all.
                q = Quaternion::Euler(Vector3::LerpUnclamped(a, b, e));
            }
            if (r.kind == TweenKind::Rotate)
                t.SetRotation(q);
            else
                t.SetLocalRotation(q);
            break;
        }
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale:
        case TweenKind::PunchRotation: {
            // The offset is added to the captured start, not to the current value, so it does not
            // build up from frame to frame and ends on the start.
            Vector3 offset = ToVector(r.to) * PunchCurve(e, Swings(r), r.strength2);
            if (r.kind == TweenKind::PunchPosition)
                t.SetLocalPosition(ToVector(r.start) + offset);
            else if (r.kind == TweenKind::PunchScale)
                t.SetLocalScale(ToVector(r.start) + offset);
            else
                t.SetLocalRotation(r.q0 * Quaternion::Euler(offset));
            break;
        }
        case TweenKind::ShakePosition:
            t.SetLocalPosition(ToVector(r.start) + ShakeOffset(r, e));
            break;
        case TweenKind::ShakeScale:
            t.SetLocalScale(ToVector(r.start) + ShakeOffset(r, e));
            break;
        case TweenKind::ShakeRotation:
            t.SetLocalRotation(r.q0 * Quaternion::Euler(ShakeOffset(r, e)));
            break;
        case TweenKind::Value:
        case TweenKind::Sequence:
            break;
    }
}

// Runs onComplete at most once per play: the flag is set first, so completing again from inside
// the callback does nothing. The record stays alive, which lets a sequence play the part again.
void Tweens::Finish(TweenRecord& r) {
    if (r.completed || !Alive(r)) return;
    r.completed = true;
    if (r.onComplete) r.onComplete();
}

void Tweens::Render(TweenRecord& r, double t) {
    if (r.kind == TweenKind::Sequence) {
        RenderSequence(r, t);
        return;
    }
    double total = r.Total();
    bool done = t >= total;
    float u;
    if (r.duration <= 0.0f) {
        // A play without length jumps to where its last loop would end: the start for an even
        // number of yoyo loops, otherwise the end.
        u = (r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0) ? 0.0f : 1.0f;
        done = true;
    } else {
        int64_t loop;
        double local;
        if (done) {
            // At the end the last loop is taken at full length. Dividing would give the next loop
            // at time 0 and snap the value back to the start.
            loop = r.loops - 1;
            local = r.duration;
        } else {
            double tc = std::max(t, 0.0);
            loop = static_cast<int64_t>(std::floor(tc / r.duration));
            local = tc - static_cast<double>(loop) * r.duration;
        }
        u = static_cast<float>(local / r.duration);
        // With duration 2 and t = 2.5 the loop is 1 and u is 0.25, which yoyo turns into 0.75.
        // Mirroring before the ease makes the way back retrace the same curve.
        if (r.loopType == LoopType::Yoyo && (loop & 1)) u = 1.0f - u;
    }
    Apply(r, Easing::Evaluate(r.ease, u));
    r.lastT = t;
    if (!Alive(r)) return;
    if (r.onUpdate) r.onUpdate();
    if (done) Finish(r);
}

// Plays the time line from where it last stood (seqLoop, seqS) to t, in one span per loop touched,
// so a long frame skips no callback.
void Tweens::RenderSequence(TweenRecord& r, double t) {
    double d = r.duration;
    double total = r.Total();
    bool done = t >= total;
    if (d <= 0.0) {
        // seqS is still -1 before the first play, so a time line without length runs its span only
        // once.
        if (r.seqS < 0.0) SequenceSpan(r, -1.0, 0.0);
        r.seqS = 0.0;
        done = true;
    } else {
        bool yoyo = r.loopType == LoopType::Yoyo;
        int64_t newLoop;
        double local;
        if (done) {
            newLoop = r.loops - 1;
            local = d;
        } else {
            newLoop = static_cast<int64_t>(std::floor(std::max(t, 0.0) / d));
            local = std::max(t, 0.0) - static_cast<double>(newLoop) * d;
        }
        double sNew = (yoyo && (newLoop & 1)) ? d - local : local;
        int64_t loop = r.seqLoop;
        double from = r.seqS;
        // With d = 1, Restart, and a step from 0.8 to t = 2.3, the spans are 0.8 to 1, -1 to 1 and
        // -1 to 0.3.
        while (Alive(r)) {
            bool backward = yoyo && (loop & 1);
            double to = loop == newLoop ? sNew : (backward ? 0.0 : d);
            SequenceSpan(r, from, to);
            if (loop >= newLoop || !Alive(r)) break;
            ++loop;
            if (yoyo) {
                // A yoyo loop begins where the previous one ended, so nothing has to be rewound.
                from = backward ? 0.0 : d;
            } else {
                RewindChildren(r);
                // Starting below 0 lets callbacks placed at time 0 run again in the new loop.
                from = -1.0;
            }
        }
        r.seqLoop = newLoop;
        r.seqS = sNew;
    }
    r.lastT = t;
    if (!Alive(r)) return;
    if (r.onUpdate) r.onUpdate();
    if (done) Finish(r);
}

// Moves the parts to time `to`, then runs the callbacks passed on the way, which therefore see the
// parts in their new state.
void Tweens::SequenceSpan(TweenRecord& r, double from, double to) {
    bool forward = to >= from;
    for (TweenRecord::Child& c : r.children) {
        TweenRecord* cr = Find(c.slot, c.serial);
        if (!cr || !Alive(*cr)) continue;
        double lt = to - c.at;  // on the part's own clock, its delay included
        // Going backwards, standing exactly on the start already counts as before it, so the part
        // is reset there and not rendered as playing.
        if (lt < cr->delay || (!forward && lt <= cr->delay && c.phase != 0)) {
            // Before its start: a part that had played goes back to its start value once.
            if (c.phase != 0) {
                if (cr->started) Render(*cr, 0.0);
                // Cleared so that onComplete can run again when the part is played again.
                cr->completed = false;
                c.phase = 0;
            }
            continue;
        }
        // A finished part is left alone, otherwise it would keep overwriting a later part that
        // drives the same property.
        if (c.phase == 2 && lt >= c.total) continue;
        if (!cr->started) {
            if (TargetGone(*cr)) {
                KillRecord(*cr, false);
                continue;
            }
            StartRecord(*cr);
            if (!Alive(*cr)) continue;
        }
        // A part placed at 1 with a delay of 0.5 is rendered at 0.2 when the time line reaches
        // 1.7. The limit makes a part that was passed land on its end.
        Render(*cr, std::min(lt - cr->delay, cr->Total()));
        c.phase = lt >= c.total ? 2 : 1;
        if (!Alive(r)) return;
    }
    for (TweenRecord::Callback& cb : r.callbacks) {
        // The end a span starts from is left out and the one it reaches is included. A callback at
        // 1 runs in the span 0.8 to 1 but not in 1 to 1.2, and one at the turn of a yoyo runs
        // once.
        bool hit = forward ? (cb.at > from && cb.at <= to) : (cb.at >= to && cb.at < from);
        if (!hit) continue;
        if (cb.fn) cb.fn();
        if (!Alive(r)) return;
    }
}

void Tweens::RewindChildren(TweenRecord& r) {
    // Latest first, so that the earliest part's start value is the one left on a shared property.
    for (size_t i = r.children.size(); i-- > 0;) {
        TweenRecord::Child& c = r.children[i];
        TweenRecord* cr = Find(c.slot, c.serial);
        if (!cr || !Alive(*cr)) continue;
        if (cr->kind == TweenKind::Sequence) {
            // A nested sequence rewinds its own parts and puts its time line back to before 0,
            // ready for a fresh play.
            RewindChildren(*cr);
            cr->seqLoop = 0;
            cr->seqS = -1.0;
        } else if (cr->started && c.phase != 0) {
            Render(*cr, 0.0);
        }
        cr->completed = false;
        c.phase = 0;
    }
}

void Tweens::KillRecord(TweenRecord& r, bool complete) {
    if (!Alive(r)) return;
    // If the target is gone there is nothing to jump, so the tween is killed without onComplete.
    if (complete && !r.completed && !TargetGone(r)) {
        // Captures start values and builds shake offsets, which the jump to the end needs; onPlay
        // runs too.
        if (!r.started) StartRecord(r);
        if (!Alive(r)) return;
        // An endless tween completes at the end of the loop it is in.
        if (r.loops < 0) {
            int64_t loop = 0;
            if (r.kind == TweenKind::Sequence)
                loop = r.seqLoop;
            else if (r.lastT > 0.0 && r.duration > 0.0f)
                loop = static_cast<int64_t>(r.lastT / r.duration);
            // With duration 2 and a last render at 5, loop is 2, so loops becomes 3 and the total
            // 6. The cap keeps the count within int.
            r.loops = static_cast<int>(std::min<int64_t>(loop + 1, 1 << 30));
        }
        Render(r, r.Total());
        if (!Alive(r)) return;  // a callback killed it already
        // Does nothing if Render has already completed the record.
        Finish(r);
        if (!Alive(r)) return;
    }
    r.killed = true;
    killed_.push_back(r.slot);
    // Parts end with their sequence and do not complete here; a completing kill has already played
    // them through Render.
    for (const TweenRecord::Child& c : r.children)
        if (TweenRecord* cr = Find(c.slot, c.serial)) KillRecord(*cr, false);
}

int Tweens::KillAll(bool complete) {
    int count = 0;
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = At(active_[i]);
        if (!Alive(r) || r.parent != TweenRecord::kNone) continue;
        // A sequence counts as one; its parts are not counted.
        ++count;
        KillRecord(r, complete);
    }
    // Whatever was made by completion callbacks, and parts whose sequence is gone.
    for (uint32_t s = 0; s < slotCount_; ++s) {
        TweenRecord& r = At(s);
        // This sweep does not complete anything, so no callback runs that could create more
        // tweens. What it kills is not counted.
        if (Alive(r)) KillRecord(r, false);
    }
    return count;
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    ObjectHandle h = target->Handle();
    int count = 0;
    // Scans every slot and not active_, so parts inside sequences are found by their own target as
    // well.
    for (uint32_t s = 0; s < slotCount_; ++s) {
        TweenRecord& r = At(s);
        if (Alive(r) && r.hasTarget && r.target == h) {
            ++count;
            KillRecord(r, complete);
        }
    }
    return count;
}

int Tweens::Kill(const Transform& target, bool complete) {
    return Kill(&target.gameObject(), complete);
}

int Tweens::KillById(int64_t id, bool complete) {
    int count = 0;
    for (uint32_t s = 0; s < slotCount_; ++s) {
        TweenRecord& r = At(s);
        if (Alive(r) && r.hasId && r.id == static_cast<uint64_t>(id)) {
            ++count;
            KillRecord(r, complete);
        }
    }
    return count;
}

int Tweens::KillById(std::string_view id, bool complete) {
    // The set top bit makes the id negative as int64_t, apart from non-negative numeric ids. A
    // string id only matches if it was stored in this same form.
    return KillById(static_cast<int64_t>(std::hash<std::string_view>{}(id) | (1ull << 63)), complete);
}

bool Tweens::IsTweening(const Object* target) const {
    if (!target) return false;
    ObjectHandle h = target->Handle();
    for (uint32_t s = 0; s < slotCount_; ++s) {
        const TweenRecord& r = At(s);
        // Tweens that are paused or still waiting for their delay count too.
        if (Alive(r) && r.hasTarget && r.target == h) return true;
    }
    return false;
}

int Tweens::ActiveCount() const {
    int n = 0;
    for (uint32_t s : active_) {
        const TweenRecord& r = At(s);
        // active_ can still list killed records and parts of sequences until FreeKilled drops
        // them, so both are filtered out.
        if (Alive(r) && r.parent == TweenRecord::kNone) ++n;
    }
    return n;
}

}  // namespace engine
