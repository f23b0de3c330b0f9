#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleShape { Point = 0, Circle = 1, Cone = 2 };

// Particles simulated in game time (unscaled when told) and drawn as soft dots or squares. Ranges are
// (min, max) with a uniform pick through engine::Random. Shapes emit in the object's XY plane: Point in
// any direction, Circle outward from a disc of shapeRadius (or its edge), Cone along the object's up
// within coneAngle. Play starts emission; Stop ends it (live particles finish their lives unless cleared);
// Emit works whether playing or not.
class ParticleSystem : public Renderer {
public:
    // What content may ask of one system: far above any effect of the game, far below what would stall
    // a frame or fill the memory.
    static constexpr int kMaxParticles = 10000;
    static constexpr double kMaxRate = 10000.0;     // particles a second
    static constexpr double kMaxLifetime = 60.0;    // seconds
    static constexpr double kMaxDuration = 3600.0;  // seconds

    static void Reflect(TypeBuilder<ParticleSystem>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(RenderContext& ctx) override;

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;
    Vector2 startLifetime{1.0f, 1.0f};
    Vector2 startSpeed{1.0f, 1.0f};
    Vector2 startSize{0.1f, 0.1f};
    Color startColor = Color::white();
    Color startColor2 = Color::clear();  // when not clear, each particle picks between the two
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    int maxParticles = 1000;
    ParticleShape shapeType = ParticleShape::Circle;
    float shapeRadius = 0.0f;
    float coneAngle = 25.0f;
    bool emitFromEdge = false;
    float sizeOverLifetimeEnd = 1.0f;             // size multiplier reached at the end of life
    Color colorOverLifetimeEnd = Color::white();  // colour multiplier reached at the end of life
    bool softParticles = true;                    // round dots fading out; false: squares
    bool unscaledTime = false;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    void SetEmissionEnabled(bool on) { emissionEnabled = on; }

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    // Moves the live particles of a world-space system by `offset` (the world was moved under them);
    // local-space particles move with their object anyway.
    void ShiftParticles(Vector3 offset);
    // Advances the simulation by dt seconds (Update does it with the frame's time).
    void Simulate(float dt);

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
        float z;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void EmitOne();
    // Takes the whole particles out of the emission carry, at most as many as there is room for.
    int TakeWholeParticles();
    std::vector<Particle> particles_;
    LocalMesh mesh_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
};

}  // namespace engine
