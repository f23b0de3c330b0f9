#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

// Internal to the tween module: the state of one tween in the pool of `Tweens`.
enum class TweenKind : uint8_t {
    Value,
    Move,
    LocalMove,
    Scale,
    Rotate,
    LocalRotate,
    PunchPosition,
    PunchScale,
    PunchRotation,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    Sequence,
};

// Up to four floats: a float, a vector or a colour.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

struct TweenRecord {
    static constexpr uint32_t kNone = 0xffffffffu;

    struct Child {
        uint32_t slot;
        uint32_t serial;
        float at;           // start on the sequence's time line
        float total;        // its own delay plus its plays
        uint8_t phase = 0;  // 0 not started, 1 playing, 2 done
    };
    struct Callback {
        float at;
        std::function<void()> fn;
    };

    uint32_t serial = 0;  // 0: free slot
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    uint8_t axes = 7;  // x, y, z bits of moves and scales
    uint8_t dims = 1;  // floats used by value tweens
    bool unscaled = false;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool hasFrom = false;
    bool hasTarget = false;
    bool fadeOut = true;
    bool hasId = false;
    int loops = 1;
    int vibrato = 10;
    float duration = 0.0f;  // one play (a sequence: the length of its time line)
    float delay = 0.0f;
    float strength2 = 0.0f;  // elasticity of punches, randomness of shakes
    double position = 0.0;   // top-level: time since the first update, delay included
    double lastT = -1.0;     // time since the start last rendered; -1 before the start
    uint32_t slot = 0;
    uint32_t parent = kNone;
    ObjectHandle object;  // the transform's object of transform tweens
    ObjectHandle target;
    uint64_t id = 0;

    TweenValue from, to, start;  // start: captured when playing begins
    Quaternion q0, q1;
    std::vector<Vector3> points;  // shake offsets
    std::function<TweenValue()> getter;
    std::function<void(const TweenValue&)> setter;
    std::function<void()> onPlay, onComplete, onUpdate;
    std::vector<Child> children;
    std::vector<Callback> callbacks;
    float lastChildAt = 0.0f;
    int64_t seqLoop = 0;  // where a sequence's time line stands: loop and time on it (-1: before 0)
    double seqS = -1.0;

    double Total() const { return loops < 0 ? 1e300 : static_cast<double>(duration) * loops; }
};

}  // namespace engine
