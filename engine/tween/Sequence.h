#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A tween made of tweens and callbacks placed on one time line. Its parts take their settings (ease,
// delay, loops) before they are added and then follow the sequence's clock; infinite loops inside a
// sequence play once. A part that has started or already belongs to a sequence is refused.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(const Tween& t);
    // At the same start as the part added last.
    Sequence& Join(const Tween& t);
    // At `time` seconds from the start of the sequence (the end grows if needed).
    Sequence& Insert(float time, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

    // The settings of Tween, returning the sequence so that chains keep building it.
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetUpdate(bool independentOfTimeScale) {
        Tween::SetUpdate(independentOfTimeScale);
        return *this;
    }
    Sequence& SetId(int64_t id) {
        Tween::SetId(id);
        return *this;
    }
    Sequence& SetId(std::string_view id) {
        Tween::SetId(id);
        return *this;
    }
    Sequence& SetTarget(const Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnPlay(std::function<void()> fn) {
        Tween::OnPlay(std::move(fn));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> fn) {
        Tween::OnUpdate(std::move(fn));
        return *this;
    }

private:
    Sequence(uint32_t slot, uint32_t serial) : Tween(slot, serial) {}
};

}  // namespace engine
