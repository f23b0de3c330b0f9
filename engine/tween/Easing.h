#pragma once

namespace engine {

// The standard easing curves, by shape. In eases start slowly, Out eases end slowly, InOut both.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // The eased fraction for a time fraction t in [0,1]. Exactly 0 at t = 0 and 1 at t = 1 for every
    // ease; back and elastic eases leave [0,1] in between.
    static float Evaluate(Ease ease, float t);
    static const char* Name(Ease ease);
};

}  // namespace engine
