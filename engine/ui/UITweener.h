#pragma once
#include <vector>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UICallbackList.h"
#include "engine/ui/UIMessageTarget.h"

namespace engine {

// The toolkit's own curves (not the tweening library's): EaseIn and EaseOut are quarter sine waves.
enum class UITweenMethod { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
enum class UITweenStyle { Once = 0, Loop = 1, PingPong = 2 };

// Base of the toolkit's tween components (scale, alpha, position). A tweener plays while it is enabled,
// from its start to its end in `duration` seconds after `delay`, in real time unless told otherwise;
// it updates itself, so the tweening library's clear-all leaves it running. A one-shot tween disables
// itself at the end and raises `onFinished`.
class UITweener : public Component {
public:
    UITweenMethod method = UITweenMethod::Linear;
    UITweenStyle style = UITweenStyle::Once;
    float duration = 1.0f;
    float delay = 0.0f;
    bool ignoreTimeScale = true;
    UICallbackList<UITweener&> onFinished;
    std::vector<UIMessageTarget> onFinishedMessages;

    // 0 at the start, 1 at the end.
    float tweenFactor() const { return factor_; }
    bool playingForward() const { return amountPerDelta_ >= 0.0f; }
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle() { Play(!playingForward()); }
    // Back to the start of the current direction (the end when reversed), showing it, without playing.
    void ResetToBeginning();
    // Shows the tween at `factor` (eased) now.
    void Sample(float factor, bool finished);
    static float Ease(UITweenMethod method, float t);

    void OnEnable() override;
    void Update() override;

protected:
    virtual void OnUpdate(float eased, bool finished) = 0;
    // Gets or adds the tweener and plays it once from the current value: the Begin of the derived types.
    template <typename T>
    static T* BeginOn(SceneObject& go, float duration) {
        T* t = go.GetComponent<T>();
        if (!t) t = go.AddComponent<T>();
        t->style = UITweenStyle::Once;
        t->duration = duration;
        t->delay = 0.0f;
        t->factor_ = 0.0f;
        t->amountPerDelta_ = std::abs(t->AmountPerDelta());
        t->delayLeft_ = 0.0f;
        t->SetEnabled(true);
        return t;
    }
    // Finishes a zero-length Begin at once.
    void FinishIfInstant();

private:
    float AmountPerDelta() const { return duration > 0.0f ? 1.0f / duration : 1000.0f; }
    float factor_ = 0.0f;
    float amountPerDelta_ = 1000.0f;
    float delayLeft_ = 0.0f;
    bool playRequested_ = false;
};

}  // namespace engine
