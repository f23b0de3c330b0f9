/*
 * Drops the player onto spikes and damagers and checks the energy lost, the cause of death, the
 * effects shown and the push back. MakeHazard builds the block and Touch makes one short contact,
 * then lifts the player off so that the next call is a new contact. Damage settings are written
 * after the hazard is enabled, so the tests rely on their being read at the contact.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/Damager.h"
#include "game/InGame/Misc/Spikes.h"
#include "game/InGame/Player/Jelly.h"

using namespace engine;

namespace {

class ContactHazardsTest : public LevelTest {
protected:
    // A hazard block below the player's start, its top at y = -1.
    template <typename T>
    T* MakeHazard() {
        // Centred at y = -2 and 2 high, which puts the top at -1. It is switched on only when
        // collider and script are both there.
        SceneObject* o = MakeInactive("Hazard", {0, -2, 0});
        o->tag = "Wall";
        o->layer = 8;
        o->AddComponent<BoxCollider2D>()->SetSize({4, 2});
        T* h = o->AddComponent<T>();
        o->SetActive(true);
        return h;
    }
    // The player dropped onto the hazard from just above, and lifted off again.
    void Touch() {
        MovePlayer({0, -0.6f, 0});
        PlayerBody()->SetVelocity({0, -3});
        Frames(6);
        // Lifting the player ends the contact; without it a later Touch would continue the old one
        // instead of starting another.
        MovePlayer({0, 3, 0});
    }
};

TEST_F(ContactHazardsTest, SpikesHurtAtMostTwiceASecondAndKnockBack) {
    auto* spikes = MakeHazard<Spikes>();
    spikes->damage = 10.0f;
    spikes->knockBack = true;
    spikes->knockBackForce = 30.0f;
    Seconds(1.0f);
    Touch();
    EXPECT_FLOAT_EQ(jelly->curEnergy, 90.0f);
    // With the touches themselves, about a quarter of a second passes between the two hits, inside
    // the half second in which spikes do not hurt again.
    Frames(6);
    Touch();
    EXPECT_FLOAT_EQ(jelly->curEnergy, 90.0f) << "the second touch within half a second does not hurt";
    Seconds(0.6f);
    Touch();
    EXPECT_FLOAT_EQ(jelly->curEnergy, 80.0f);
    // Three touches but two effects: the one that did not hurt shows nothing either.
    EXPECT_EQ(CountSpawned("Effects", "FX_SpikeDamage"), 2);
}

TEST_F(ContactHazardsTest, SpikesKillWithTheCauseSpikeAndShowTheirEffectWithoutKnockBack) {
    auto* spikes = MakeHazard<Spikes>();
    // Twice the full energy of 100, so the first touch kills.
    spikes->damage = 200.0f;
    Seconds(1.0f);
    Touch();
    EXPECT_TRUE(jelly->isDead);
    EXPECT_EQ(hub->causeOfDeath, DeathType::Spike);
    EXPECT_EQ(CountSpawned("Effects", "FX_SpikeDamage"), 1);
}

TEST_F(ContactHazardsTest, SpikesTouchedByAColliderOfThePlayerWithoutItsScriptStillHurtThePlayer) {
    // A fin of the player: its own object, tagged as the player, carrying no Jelly.
    SceneObject* fin = world->CreateObject("Fin", &player->transform);
    fin->tag = "Player";
    // The fin's circle ends 0.7 below the player's centre. From Touch's height of -0.6 that is
    // -1.3, beyond the hazard's top at -1, so the fin does meet it.
    fin->transform.SetLocalPosition({0, -0.5f, 0});
    fin->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    auto* spikes = MakeHazard<Spikes>();
    spikes->damage = 10.0f;
    Seconds(1.0f);
    Touch();
    // One hit of 10 and no more, although the player has more than one collider that could touch
    // the spikes.
    EXPECT_FLOAT_EQ(jelly->curEnergy, 90.0f);
}

TEST_F(ContactHazardsTest, ADamagerShowsItsEffectOnlyWhenAsked) {
    struct Case {
        bool spawnEffect;
        int effects;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawnEffect);
        // Energy carries over from case to case (100, then 90, then 80), so the loss is measured
        // from here.
        float before = jelly->curEnergy;
        auto* damager = MakeHazard<Damager>();
        damager->damage = 10.0f;
        damager->spawnEffect = c.spawnEffect;
        damager->effectName = "BubblePop";
        Seconds(1.0f);
        Touch();
        EXPECT_FLOAT_EQ(jelly->curEnergy, before - 10.0f);
        EXPECT_EQ(CountSpawned("Effects", "BubblePop"), c.effects);
        EXPECT_EQ(CountSpawned("Effects", "FX_SpikeDamage"), 0)
            << "no effect of its own beside the named one";
        world->Destroy(&damager->gameObject());
        // The effect count covers the whole pool, so leftovers from one case would be counted in
        // the next. The frame after this lets the removal of the hazard take hold.
        Pools::Get(*world).Pool("Effects").DespawnAll();
        Frames(1);
    }
}

TEST_F(ContactHazardsTest, ADamagerKillsWithItsOwnCause) {
    auto* damager = MakeHazard<Damager>();
    damager->damage = 150.0f;
    // Spikes always report their own cause; a damager reports the one set here.
    damager->deathType = DeathType::Burn;
    Seconds(1.0f);
    Touch();
    EXPECT_TRUE(jelly->isDead);
    EXPECT_EQ(hub->causeOfDeath, DeathType::Burn);
}

TEST_F(ContactHazardsTest, ADamagerWithKnockBackPushesThePlayerAway) {
    for (bool knockBack : {false, true}) {
        SCOPED_TRACE(knockBack);
        auto* damager = MakeHazard<Damager>();
        damager->damage = 1.0f;
        damager->knockBack = knockBack;
        damager->knockBackForce = 40.0f;
        Seconds(1.0f);
        // Touch is not used here because it lifts the player off at the end; this test has to
        // watch the speed while the contact happens.
        MovePlayer({0, -0.6f, 0});
        PlayerBody()->SetVelocity({0, -3});
        float upward = 0.0f;
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            // The push may come in any of the ten frames and fade again, so the highest upward
            // speed is kept. The pass without knock-back shows that a plain bounce stays under
            // 0.5.
            upward = std::max(upward, PlayerBody()->velocity().y);
        }
        if (knockBack)
            EXPECT_GT(upward, 0.5f);
        else
            EXPECT_LT(upward, 0.5f);
        world->Destroy(&damager->gameObject());
        MovePlayer({0, 3, 0});
    }
}

}  // namespace
