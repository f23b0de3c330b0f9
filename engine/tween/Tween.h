#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Easing.h"

namespace engine {

class Object;
class Transform;
struct TweenRecord;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop plays backwards
};

enum class RotateMode {
    Fast,           // the shortest way to the target orientation
    FastBeyond360,  // Euler angles interpolated as given: 0 to 720 on z turns twice
};

// A handle to a tween of the current world's `Tweens`: two integers, cheap to copy and safe to keep
// after the tween has ended (every operation on a dead handle does nothing). The fluent setters are
// meant to be chained right after creation:
//     Tween::LocalMoveY(panel, 0, 0.5f).From(920).SetEase(Ease::OutExpo).SetUpdate(true).OnComplete(fn);
// A tween starts playing at the next tween update of the frame it was made in, takes its start value
// then (after its delay), and is killed by itself when it completes. Tweens on a transform are bound to
// its object: once the object is destroyed the tween stops without calling anything.
class Tween {
public:
    Tween() = default;

    // Values through a getter and a setter. Bind them to an object with SetTarget when they reach into
    // one, so that they stop once it is destroyed.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                    float duration);
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    static Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);
    static Tween Value(Color from, Color to, float duration, std::function<void(Color)> setter);

    // Transform tweens. The one-axis forms leave the other axes free for other tweens or code.
    static Tween Move(Transform& t, Vector3 to, float duration);
    static Tween MoveX(Transform& t, float to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween MoveZ(Transform& t, float to, float duration);
    static Tween LocalMove(Transform& t, Vector3 to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    static Tween Scale(Transform& t, Vector3 to, float duration);
    static Tween Scale(Transform& t, float to, float duration);
    static Tween ScaleX(Transform& t, float to, float duration);
    static Tween ScaleY(Transform& t, float to, float duration);
    static Tween ScaleZ(Transform& t, float to, float duration);
    static Tween Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);

    // Punches swing from the start value towards start + punch and back, `vibrato` swings per second,
    // each smaller than the last; `elasticity` (0 to 1) is how far the swings go past the start on the
    // way back. They always end exactly on the start value. Position and rotation are local.
    static Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // Shakes jump between random offsets of up to `strength`, `vibrato` per second; each direction turns
    // away from the previous one by 180 degrees give or take `randomness`; with `fadeOut` the offsets
    // shrink to nothing. They end exactly on the start value. Randomness comes from engine::Random.
    static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // Settings. Eases default to OutQuad (Linear for punches and shakes).
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: the number of plays, -1 for no end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled time, so it plays on while the time scale is 0.
    Tween& SetUpdate(bool independentOfTimeScale);
    Tween& SetId(int64_t id);
    Tween& SetId(std::string_view id);
    // Stops the tween once `target` is destroyed, and lets Tweens::Kill(target) find it.
    Tween& SetTarget(const Object* target);
    // Starts from this value instead of the current one and puts the target there at once (one-axis
    // tweens take the float, others the vector; value tweens of colours take the colour).
    Tween& From(float from);
    Tween& From(Vector3 from);
    Tween& From(Color from);
    // OnPlay: when the tween begins to play, after its delay (and again after Play() resumes it).
    Tween& OnPlay(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    // Stops the tween; with `complete` it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;

    // Alive: not yet completed nor killed.
    bool IsActive() const;
    bool IsPlaying() const;
    // One play, without delay or loops.
    float Duration() const;

    bool operator==(const Tween& o) const { return slot_ == o.slot_ && serial_ == o.serial_; }

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
    // The live record of this handle, or nullptr.
    TweenRecord* Record() const;

    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace engine
