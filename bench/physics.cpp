// Cost of the physics layer against plain Box2D on a chunk-sized world: 300 static wall edges, 150
// dynamic circles kept moving, 60 trigger circles; per fixed step, 150 overlap circles and 300 line
// casts. The Raw* cases build the same bodies straight in a b2World and query it with bare callbacks;
// the Engine* cases go through scene objects, components, Physics2D (transform sync, write-back,
// contact and trigger events) and its ordered queries.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <random>
#include <vector>

#include "BenchMain.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Both worlds take their sizes and counts from these constants, and 60 is the side of the square
// that holds the whole layout. A change here changes the load of the Raw and Engine cases
// together.
constexpr float kSize = 60.0f;
constexpr int kWalls = 300, kCircles = 150, kTriggers = 60, kOverlaps = 150, kLines = 300;
constexpr float kDt = 0.02f;

// One description of the test area, in Box2D's own vector type. RawWorld reads it as it is and
// EngineWorld converts it, so both cases start from the same positions, velocities and queries.
struct Layout {
    std::vector<std::pair<b2Vec2, b2Vec2>> walls;
    std::vector<b2Vec2> circles, circleVelocities, triggers;
    std::vector<b2Vec2> overlapCentres;
    std::vector<std::pair<b2Vec2, b2Vec2>> lines;
    std::vector<b2Vec2> pushes;  // per step and circle, cycled
};

// The layout is built once, on the first call, and then shared read-only. The seed is fixed, so
// every world in a run gets the same numbers. All values come from one generator in sequence:
// changing a count or the order of the loops shifts every value drawn after it and makes timings
// incomparable with earlier ones.
const Layout& TheLayout() {
    static Layout L = [] {
        Layout l;
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> pos(1.0f, kSize - 1.0f), dir(-1.0f, 1.0f), len(0.5f, 3.0f);
        // The border (4 sides of 10 segments) and rocks of short segments inside.
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < 10; ++i) {
                // Each side is cut into ten segments of 6 units: i = 3 gives a = 18 and b = 24.
                float a = kSize * i / 10.0f, b = kSize * (i + 1) / 10.0f;
                b2Vec2 p, q;
                if (s == 0) p = {a, 0}, q = {b, 0};
                if (s == 1) p = {kSize, a}, q = {kSize, b};
                // The top and left sides swap a and b, so that the segments run one way round the
                // square: along the bottom, up the right side, back along the top and down the
                // left.
                if (s == 2) p = {b, kSize}, q = {a, kSize};
                if (s == 3) p = {0, b}, q = {0, a};
                l.walls.push_back({p, q});
            }
        // The border has already filled 40 entries, which leaves 260 rock segments to reach
        // kWalls.
        while (static_cast<int>(l.walls.size()) < kWalls) {
            b2Vec2 p{pos(rng), pos(rng)};
            b2Vec2 d{dir(rng), dir(rng)};
            // The direction is brought to unit length first, so that len alone sets the segment's
            // length, 0.5 to 3 units. A rock starts at least 1 unit inside the border but may
            // reach across it.
            d.Normalize();
            l.walls.push_back({p, p + len(rng) * d});
        }
        for (int i = 0; i < kCircles; ++i) {
            l.circles.push_back({pos(rng), pos(rng)});
            l.circleVelocities.push_back({3 * dir(rng), 3 * dir(rng)});
        }
        for (int i = 0; i < kTriggers; ++i) l.triggers.push_back({pos(rng), pos(rng)});
        for (int i = 0; i < kOverlaps; ++i) l.overlapCentres.push_back({pos(rng), pos(rng)});
        for (int i = 0; i < kLines; ++i) {
            b2Vec2 p{pos(rng), pos(rng)};
            b2Vec2 d{dir(rng), dir(rng)};
            // The direction is not normalized here, so the lines vary in length, up to about 8.5
            // units (6 times the square root of 2) when both components are near 1.
            l.lines.push_back({p, p + 6.0f * d});
        }
        // 1,050 pushes, seven times the number of circles; Step of either world walks through them
        // with a wrapping index.
        for (int i = 0; i < kCircles * 7; ++i) l.pushes.push_back({2 * dir(rng), 2 * dir(rng)});
        return l;
    }();
    return L;
}

// --- plain Box2D ---

struct RawWorld {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> circles;
    // Walls and triggers keep the default body type, which is static; only the circles are
    // dynamic. Box2D copies the shape on CreateFixture, so the local shapes may go out of scope.
    RawWorld() {
        const Layout& l = TheLayout();
        for (auto& [p, q] : l.walls) {
            b2BodyDef d;
            b2Body* b = world.CreateBody(&d);
            b2EdgeShape e;
            e.SetTwoSided(p, q);
            b->CreateFixture(&e, 0.0f);
        }
        for (size_t i = 0; i < l.circles.size(); ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position = l.circles[i];
            d.linearVelocity = l.circleVelocities[i];
            d.linearDamping = 0.5f;
            b2Body* b = world.CreateBody(&d);
            b2CircleShape c;
            c.m_radius = 0.4f;
            b->CreateFixture(&c, 1.0f);
            circles.push_back(b);
        }
        for (auto& t : l.triggers) {
            b2BodyDef d;
            d.position = t;
            b2Body* b = world.CreateBody(&d);
            b2CircleShape c;
            c.m_radius = 1.5f;
            b2FixtureDef f;
            f.shape = &c;
            // A sensor reports contacts but pushes nothing away, so circles pass through the
            // trigger areas.
            f.isSensor = true;
            b->CreateFixture(&f);
        }
    }
    void Step(int stepIndex) {
        const Layout& l = TheLayout();
        // Circles take neighbouring pushes and each step moves the start on by 13: at step 80
        // circle 10 gets (1040 + 10) % 1050 = 0. As 13 and 1,050 share no factor, the pattern
        // repeats only after 1,050 steps. The final true wakes sleeping bodies, without which the
        // circles could drop out of the simulation and make the step cheaper.
        for (size_t i = 0; i < circles.size(); ++i)
            circles[i]->ApplyForceToCenter(l.pushes[(stepIndex * 13 + i) % l.pushes.size()], true);
        world.Step(kDt, 8, 3);
    }
    // Returns fixtures overlapped plus lines that hit something. The sum matters mainly as a
    // result the benchmark can consume, so that the queries are not optimized away.
    int Queries() {
        const Layout& l = TheLayout();
        struct Overlap : b2QueryCallback {
            b2CircleShape probe;
            b2Transform xf;
            int found = 0;
            bool ReportFixture(b2Fixture* f) override {
                // QueryAABB only finds candidates by their boxes. The corner of the query box lies
                // about 2.83 from the centre while the probe reaches 2, so the exact shape test is
                // needed before counting.
                if (b2TestOverlap(&probe, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) ++found;
                // Returning true carries the query on to the next candidate; false would end it at
                // the first.
                return true;
            }
        } overlap;
        overlap.probe.m_radius = 2.0f;
        // The transform stays identity because the probe's centre, m_p, is set in world
        // coordinates for each query.
        overlap.xf.SetIdentity();
        for (auto& c : l.overlapCentres) {
            overlap.probe.m_p = c;
            b2AABB box;
            box.lowerBound = c - b2Vec2(2, 2);
            box.upperBound = c + b2Vec2(2, 2);
            world.QueryAABB(&overlap, box);
        }
        struct Closest : b2RayCastCallback {
            b2Fixture* hit = nullptr;
            float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
                hit = f;
                // Returning the fraction clips the ray at this hit, so later reports can only be
                // nearer and the last fixture stored is the closest. Box2D gives no order of
                // reports, so returning 1 would leave an arbitrary fixture in hit.
                return fraction;
            }
        } ray;
        int hits = 0;
        for (auto& [p, q] : l.lines) {
            // The callback object is reused for all lines; without the reset a miss would count
            // the previous line's hit.
            ray.hit = nullptr;
            world.RayCast(&ray, p, q);
            hits += ray.hit != nullptr;
        }
        return overlap.found + hits;
    }
};

// --- through the engine ---

struct EngineWorld {
    World world;
    std::vector<Rigidbody2D*> circles;
    std::vector<Collider2D*> found;
    EngineWorld() {
        const Layout& l = TheLayout();
        world.System<Physics2D>().SetGravity({0, 0});
        for (auto& [p, q] : l.walls) {
            SceneObject* o = world.CreateObject("Wall");
            o->SetActive(false);  // fields first, then activation, as the scene loader builds objects
            o->layer = 8;
            o->AddComponent<EdgeCollider2D>()->SetPoints({{p.x, p.y}, {q.x, q.y}});
            o->SetActive(true);
        }
        for (size_t i = 0; i < l.circles.size(); ++i) {
            SceneObject* o = world.CreateObject("Fish");
            o->SetActive(false);
            o->transform.SetPosition({l.circles[i].x, l.circles[i].y, 0});
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->SetDrag(0.5f);
            rb->SetVelocity({l.circleVelocities[i].x, l.circleVelocities[i].y});
            o->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
            o->SetActive(true);
            circles.push_back(rb);
        }
        for (auto& t : l.triggers) {
            SceneObject* o = world.CreateObject("Zone");
            o->SetActive(false);
            o->transform.SetPosition({t.x, t.y, 0});
            // No Rigidbody2D is added to the zones or the walls, as their counterparts in RawWorld
            // are static bodies.
            auto* c = o->AddComponent<CircleCollider2D>();
            c->SetRadius(1.5f);
            c->SetIsTrigger(true);
            o->SetActive(true);
        }
        // found is handed to every overlap query, so its storage is reserved once here and reused,
        // keeping vector growth out of the timings.
        found.reserve(64);
    }
    void Step(int stepIndex) {
        const Layout& l = TheLayout();
        for (size_t i = 0; i < circles.size(); ++i) {
            // The index must match the one in RawWorld::Step, so that a given circle gets the same
            // push at the same step in both worlds.
            b2Vec2 f = l.pushes[(stepIndex * 13 + i) % l.pushes.size()];
            circles[i]->AddForce({f.x, f.y});
        }
        world.Step(kDt);  // exactly one fixed step
    }
    int Queries() {
        const Layout& l = TheLayout();
        int n = 0;
        for (auto& c : l.overlapCentres)
            n += Physics2D::OverlapCircleAll({c.x, c.y}, 2.0f, found, kAllLayers);
        for (auto& [p, q] : l.lines) n += Physics2D::Linecast({p.x, p.y}, {q.x, q.y}, kAllLayers) ? 1 : 0;
        return n;
    }
};

template <typename W>
void Warm(W& w) {
    // Uses step indices 0 to 99. The stepping benchmarks therefore start their own counter at 100
    // and carry on through the pushes without a jump.
    for (int i = 0; i < 100; ++i) w.Step(i);  // let contacts settle before measuring
}

void BM_RawStep(benchmark::State& state) {
    RawWorld w;
    Warm(w);
    int i = 100;
    for (auto _ : state) w.Step(i++);
}
BENCHMARK(BM_RawStep)->Unit(benchmark::kMicrosecond);

void BM_EngineStep(benchmark::State& state) {
    EngineWorld w;
    Warm(w);
    int i = 100;
    for (auto _ : state) w.Step(i++);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

// Only the queries are timed: nothing steps the world inside the loop, so each iteration asks the
// same questions of the same resting state.
void BM_RawQueries(benchmark::State& state) {
    RawWorld w;
    Warm(w);
    for (auto _ : state) benchmark::DoNotOptimize(w.Queries());
}
BENCHMARK(BM_RawQueries)->Unit(benchmark::kMicrosecond);

void BM_EngineQueries(benchmark::State& state) {
    EngineWorld w;
    Warm(w);
    for (auto _ : state) benchmark::DoNotOptimize(w.Queries());
}
BENCHMARK(BM_EngineQueries)->Unit(benchmark::kMicrosecond);

// Here the queries follow a step, so they meet bodies that have just moved, unlike in
// BM_RawQueries.
void BM_RawStepAndQueries(benchmark::State& state) {
    RawWorld w;
    Warm(w);
    int i = 100;
    for (auto _ : state) {
        w.Step(i++);
        benchmark::DoNotOptimize(w.Queries());
    }
}
BENCHMARK(BM_RawStepAndQueries)->Unit(benchmark::kMicrosecond);

// Compared with the sum of the two separate engine cases, this also shows any work that the first
// query after a step has to do.
void BM_EngineStepAndQueries(benchmark::State& state) {
    EngineWorld w;
    Warm(w);
    int i = 100;
    for (auto _ : state) {
        w.Step(i++);
        benchmark::DoNotOptimize(w.Queries());
    }
}
BENCHMARK(BM_EngineStepAndQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN()
