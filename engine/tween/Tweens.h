#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class World;
class Object;
class Transform;
struct TweenRecord;

// The tweens of a world, updated once a frame after LateUpdate: scaled ones by the frame's deltaTime,
// time-scale-independent ones by its unscaledDeltaTime. Records live in a pool reused across tweens, so
// a frame's update allocates nothing. Callbacks may create and kill tweens freely, KillAll included;
// tweens made during the update start with the next one.
class Tweens : public WorldSystem {
public:
    Tweens();
    ~Tweens() override;

    // The current world's system, created on first use; Current() does not create it.
    static Tweens& Get();
    static Tweens* Current();

    void AfterLateUpdate() override;
    // One update with explicit time steps (the frame calls it through AfterLateUpdate).
    void Update(float scaledDelta, float unscaledDelta);

    // Stops every tween without completing it and without calling anything: the clear-all of a reset.
    // Returns how many were alive.
    int KillAll(bool complete = false);
    int Clear() { return KillAll(false); }
    // Tweens bound to `target` (a transform tween's object, or SetTarget), or carrying an id.
    int Kill(const Object* target, bool complete = false);
    int Kill(const Transform& target, bool complete = false);
    int KillById(int64_t id, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    bool IsTweening(const Object* target) const;

    // Tweens alive at top level (parts of sequences not counted).
    int ActiveCount() const;

    // Internal: used by the handles.
    TweenRecord* Find(uint32_t slot, uint32_t serial) const;
    Tween Create(TweenRecord** out);
    void KillRecord(TweenRecord& r, bool complete);
    void StartRecord(TweenRecord& r);
    // Puts the target on a From() value at once.
    void ApplyFrom(TweenRecord& r);
    void Render(TweenRecord& r, double t);

private:
    static constexpr uint32_t kBlockBits = 8;
    static constexpr uint32_t kBlockMask = (1u << kBlockBits) - 1;

    TweenRecord& At(uint32_t slot) const;
    bool Alive(const TweenRecord& r) const;
    void Apply(TweenRecord& r, float e);
    void RenderSequence(TweenRecord& r, double t);
    void SequenceSpan(TweenRecord& r, double from, double to);
    void RewindChildren(TweenRecord& r);
    bool TargetGone(const TweenRecord& r) const;
    void Finish(TweenRecord& r);
    void FreeKilled();
    void Free(uint32_t slot);

    World* world_;
    std::vector<std::unique_ptr<TweenRecord[]>> blocks_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> active_;  // top-level tweens in creation order
    std::vector<uint32_t> killed_;  // freed after the update pass
    uint32_t slotCount_ = 0;
};

}  // namespace engine
