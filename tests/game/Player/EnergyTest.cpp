/*
 * Tests how the player's light, `curEnergy`, falls and rises: steady drain, blows, poison, light
 * zones, gains, and the death that comes when it runs out. Each test builds a scene, acts on
 * `jelly`, then either reads the result at once or steps the world to let time and physics work.
 * StartSwimming brings the jellyfish to rest with the drain running, so that the effect under test
 * is what moves the numbers. MakeScene has to run before anything touches `jelly`.
 */
#include "PlayerFixture.h"
#include "engine/core/Time.h"
#include "game/InGame/Player/JellyfishBody.h"
#include "game/Services/Data/Jellyfish.h"

using namespace engine;
using playertest::PlayerTest;

namespace {

class EnergyTest : public PlayerTest {
protected:
    // A hatched jellyfish in open water (out of the start light), free of damping so it stays put.
    void StartSwimming() {
        MakeScene();
        FreeFloating();
        Hatch();
        // The hatching stroke leaves the body moving, and without drag it would drift on.
        body()->SetVelocity({0.0f, 0.0f});
        // While this flag is set nothing drains, so energy is still full here and the drain starts
        // now.
        jelly->inLightZone = false;
    }
    void NewScene() {
        // Resetting first keeps the old and new worlds from existing together, as they briefly
        // would with assignment alone. The fixture's scene pointers stay stale until the next
        // MakeScene.
        world.reset();
        world = std::make_unique<World>();
        newGames = gameOvers = 0;
    }
    void Characteristics(float lifetime, float resistance = 0.0f, bool immune = false) {
        Jellyfish j;
        j.name = "Tester";
        j.lifetime = lifetime;
        j.resistance = resistance;
        j.poisonImmunity = immune;
        jelly->RefreshCharacteristics(&j);
    }
};

}  // namespace

TEST_F(EnergyTest, DarknessDrainsByLifetimePoisonAndParasitesAndNeverGives) {
    struct Case {
        float lifetime;
        bool poisoned;
        int parasites;
        float rate;
    };
    // Rate per second is 3, plus 3 when poisoned, plus 1 per parasite, minus 2 x lifetime, and not
    // below 0. So {-0.5, poisoned} gives 3 + 3 + 1 = 7, and {2.0, healthy} gives 3 - 4 = -1, held
    // at 0.
    const Case cases[] = {
        {0.0f, false, 0, 3.0f},
        {0.0f, false, 2, 5.0f},
        {0.0f, true, 2, 8.0f},
        {0.5f, false, 0, 2.0f},
        {-0.5f, true, 0, 7.0f},
        // Outside the selector's range: a drain that would turn into a gain stops at none.
        {2.0f, false, 0, 0.0f},
        {2.0f, true, 1, 3.0f},
    };
    StartSwimming();
    std::vector<SceneObject*> clinging;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lifetime " << c.lifetime << " poisoned " << c.poisoned
                                        << " parasites " << c.parasites);
        // All cases share one scene, so parasites and poison from the case before must go or they
        // would add to this rate.
        jelly->ClearParasites(false);
        jelly->Depoison();
        Characteristics(c.lifetime);
        if (c.poisoned) jelly->Poison(false, 0.0f, {});
        for (int i = 0; i < c.parasites; ++i) {
            clinging.push_back(world->CreateObject("Parasite"));
            jelly->AddParasite(clinging.back(), {}, Vector3::one());
        }
        EXPECT_FLOAT_EQ(jelly->lightDepletionRate, c.rate);
        // Starting below full matters: at 100 the cap would hide a drain that had wrongly become a
        // gain.
        jelly->curEnergy = 90.0f;
        Seconds(1.0f);
        EXPECT_NEAR(jelly->curEnergy, 90.0f - c.rate, 0.06f);
    }
}

TEST_F(EnergyTest, FullLightLastsAThirdOfAMinuteInTheDark) {
    StartSwimming();
    // At 3 per second, 33 s use up 99 of the 100 units. The half second that follows needs 1.5,
    // more than the 1 left.
    Seconds(33.0f);
    EXPECT_FALSE(jelly->isDead);
    EXPECT_NEAR(jelly->curEnergy, 1.0f, 0.1f);
    // Range is 7 minus 3 x the share of light lost: with 1 unit left, 7 - 3 x 0.99 = 4.03.
    EXPECT_NEAR(jelly->pointLight->range, 7.0f - 3.0f + 0.03f, 0.01f) << "the light shrinks with the energy";
    Seconds(0.5f);
    EXPECT_TRUE(jelly->isDead);
    EXPECT_EQ(hub->causeOfDeath, DeathType::Darkness);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(hub->gameOver);
    EXPECT_FALSE(hub->playing);
    EXPECT_EQ(jelly->pointLight->intensity, 0.0f);
    EXPECT_EQ(body()->bodyType(), RigidbodyType2D::Static);
}

TEST_F(EnergyTest, LightZoneHoldsTheLightWhileInside) {
    MakeScene();
    Collider("Light Pool", "LightZone", {0.0f, 0.0f}, 6.0f, true);
    Hatch();
    body()->SetVelocity({0.0f, 0.0f});
    Seconds(2.0f);
    EXPECT_TRUE(jelly->inLightZone);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 100.0f);
    FreeFloating();
    // Here the zone must be left through physics, unlike in StartSwimming, which clears the flag
    // by hand. The pool's radius is 6, so x = 30 is well outside.
    body()->SetPosition({30.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_FALSE(jelly->inLightZone);
    // One second costs 3; the tolerance of 0.1 leaves room for two frames' drain (0.05 each)
    // around the exit.
    EXPECT_NEAR(jelly->curEnergy, 97.0f, 0.1f);
}

TEST_F(EnergyTest, DamageTakesResistanceIntoAccountAndKillsAtZeroOrBelow) {
    struct Case {
        const char* what;
        float damage;
        float resistance;
        float energyBefore;
        bool dies;
        float energyAfter;  // when it lives
    };
    // Energy lost is damage x (1 - 0.5 x resistance), with the factor not below 0. Resistance 0.5
    // turns 20 into 15, and -1 turns it into 30. The instant kill depends on the damage passed in,
    // not the scaled result: resistance 3 also scales the blow to 0, yet the jellyfish lives.
    const Case cases[] = {
        {"a blow softened by resistance", 20.0f, 0.5f, 100.0f, false, 85.0f},
        {"a blow to a frail jellyfish", 20.0f, -1.0f, 100.0f, false, 70.0f},
        {"the blow that empties the light", 30.0f, 0.0f, 25.0f, true, 0.0f},
        {"no damage is an instant kill", 0.0f, 0.0f, 100.0f, true, 0.0f},
        {"negative damage kills without adding light", -40.0f, 0.0f, 100.0f, true, 0.0f},
        // Outside the selector's range: a factor below zero would heal, so the blow does nothing.
        {"resistance beyond the scale", 20.0f, 3.0f, 60.0f, false, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A death lasts for the rest of a life, so each case needs a new scene and counters back
        // at zero.
        NewScene();
        StartSwimming();
        Characteristics(0.0f, c.resistance);
        jelly->curEnergy = c.energyBefore;
        jelly->Damage(c.damage, DeathType::Anglerfish);
        EXPECT_EQ(jelly->isDead, c.dies);
        // Subtracting a damage of -40 would leave 140, which this bound catches.
        EXPECT_LE(jelly->curEnergy, 100.0f);
        if (c.dies) {
            EXPECT_EQ(hub->causeOfDeath, DeathType::Anglerfish);
            EXPECT_EQ(gameOvers, 1);
            EXPECT_FALSE(camera->rotationTween.IsActive());
        } else {
            EXPECT_FLOAT_EQ(jelly->curEnergy, c.energyAfter);
            EXPECT_TRUE(camera->rotationTween.IsActive()) << "the blow shakes the camera";
            EXPECT_EQ(gameOvers, 0);
        }
    }
}

TEST_F(EnergyTest, TwoDeathsInOneFrameMakeOneGameOver) {
    // The first death settles the cause; the later blow and the direct Die must neither replace it
    // nor raise a second game over.
    StartSwimming();
    jelly->Damage(500.0f, DeathType::Shark);
    jelly->Damage(500.0f, DeathType::Piranha);
    jelly->Die();
    Frames(1);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(hub->causeOfDeath, DeathType::Shark);
}

TEST_F(EnergyTest, TeleportingShieldsFromDamageDeadlyTriggersAndFood) {
    StartSwimming();
    // Half full, so that both a loss and a gain would show.
    jelly->curEnergy = 50.0f;
    jelly->Teleconnect();
    jelly->Damage(30.0f, DeathType::Shark);
    jelly->AddEnergy(30.0f);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 50.0f);
    EXPECT_FALSE(jelly->isDead);

    // A deadly trigger on the way is harmless while teleporting; a deadly wall is not.
    Vector2 at = body()->position();
    // The trigger spans 1 to 2 units above the start. At 4 units per second, 0.6 s carries the
    // body 2.4 units, right through it.
    Collider("Jaws", "Deadly", at + Vector2{0.0f, 1.5f}, 0.5f, true);
    body()->SetVelocity({0.0f, 4.0f});
    Seconds(0.6f);
    EXPECT_FALSE(jelly->isDead);
    // The solid rock's near edge is 4.5 units up, about half a second further on. Darkness can't
    // be the killer: 50 units outlast these few seconds.
    Collider("Rock", "Deadly", at + Vector2{0.0f, 5.0f}, 0.5f, false);
    Seconds(1.5f);
    EXPECT_TRUE(jelly->isDead);
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(EnergyTest, EnergyGainsStopAtFull) {
    StartSwimming();
    jelly->curEnergy = 80.0f;
    jelly->AddEnergy(50.0f);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 100.0f);
    jelly->curEnergy = 80.0f;
    jelly->AddEnergy(-30.0f);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 80.0f) << "a gain never takes light";
}

TEST_F(EnergyTest, PoisonRestartsWithEachContactExpiresAndSparesTheImmune) {
    StartSwimming();
    jelly->Poison(true, 5.0f, {1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(jelly->poisoned);
    EXPECT_NEAR(jelly->curEnergy, 95.0f, 1e-3f);
    EXPECT_FLOAT_EQ(jelly->lightDepletionRate, 6.0f);
    Seconds(4.0f);
    // Reading the energy just before the sting keeps the drain of the past 4 s out of the
    // comparison.
    float before = jelly->curEnergy;
    jelly->Poison(true, 5.0f, {1.0f, 1.0f, 0.0f});
    EXPECT_NEAR(jelly->curEnergy, before - 5.0f, 1e-3f) << "each contact stings again";
    EXPECT_NEAR(jelly->depoisonTime, Time::time() + 10.0f, 1e-3f) << "and restarts the 10 s";
    // Counted from the first contact, poison would have ended 6 s after the second, so being
    // poisoned at 9.5 s proves the restart. The light just lasts: about 66 units remain after the
    // second sting, and 9.5 s at 6 per second take 57.
    Seconds(9.5f);
    EXPECT_TRUE(jelly->poisoned);
    Seconds(1.0f);
    EXPECT_FALSE(jelly->poisoned);
    EXPECT_FLOAT_EQ(jelly->lightDepletionRate, 3.0f);

    Characteristics(0.0f, 0.0f, true);
    // Refilled because little light is left by now. Immunity has to block the sting as well as the
    // poisoned state.
    jelly->curEnergy = 60.0f;
    jelly->Poison(true, 5.0f, {});
    EXPECT_FALSE(jelly->poisoned);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 60.0f);
}

// The jellyfish itself shows the light it has left: its parts dim and cool as the light drains and come
// back when it is restored.
TEST_F(EnergyTest, TheModelDimsWithTheLightLeft) {
    // The roster is needed here, since without it the player wears no model and has no renderer.
    MakeScene("database");
    FreeFloating();
    Hatch();
    jelly->inLightZone = false;
    ASSERT_TRUE(jelly->jellyfishRenderer);
    ASSERT_TRUE(jelly->jellyfish);
    std::vector<Renderer*> parts;
    jelly->jellyfish->GetComponentsInChildren<Renderer>(parts, true);
    ASSERT_GT(parts.size(), 3u);
    // Sums the three channels, so plain white reads 3.
    auto brightness = [&] {
        Color c = jelly->jellyfishRenderer->color;
        return c.r + c.g + c.b;
    };
    struct Step {
        float energy;
        float minBrightness, maxBrightness;
    };
    // Ending on 100 again shows that the tint follows the current energy and doesn't build up from
    // step to step.
    const Step steps[] = {
        {100, 2.99f, 3.01f}, {50, 2.3f, 2.7f}, {10, 1.6f, 2.0f}, {1, 1.3f, 1.5f}, {100, 2.99f, 3.01f}};
    float last = 4.0f;
    for (const Step& s : steps) {
        jelly->curEnergy = s.energy;
        world->Step(playertest::kFrame);
        float b = brightness();
        EXPECT_GE(b, s.minBrightness) << s.energy;
        EXPECT_LE(b, s.maxBrightness) << s.energy;
        // Full steps are left out because the last one climbs from 1 to 100 and is rightly
        // brighter than the one before.
        if (s.energy < 100) {
            EXPECT_LT(b, last) << "less light, a dimmer jellyfish";
        }
        last = b;
        for (Renderer* r : parts)
            EXPECT_EQ(r->color, jelly->jellyfishRenderer->color) << r->gameObject().name;
    }
    // Asked of the tint function directly, since a jellyfish in the scene dies at zero.
    Color spent = JellyfishBody::LightTint(0.0f);
    EXPECT_GT(spent.b, spent.g) << "a spent jellyfish turns violet";
}
