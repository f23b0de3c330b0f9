#pragma once

namespace engine {

class SceneObject;

// An engine service that takes part in the frame (physics, rendering, audio, tweens, input). Systems are
// created on first use by World::System<T>() and called in the frame's order; `order` sorts systems of
// the same phase.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }
    virtual void EarlyUpdate() {}        // input and gestures, before the fixed steps
    virtual void BeforeFixedUpdate() {}  // each fixed step, before components' FixedUpdate
    virtual void FixedStep(float dt) {}  // each fixed step: simulation and contact delivery
    virtual void AfterLateUpdate() {}    // tweens
    virtual void Audio() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    virtual void OnApplicationPause(bool paused) {}
};

}  // namespace engine
