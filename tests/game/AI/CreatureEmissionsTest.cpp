/*
 * Checks when creatures release ink or toxins, how long the cloud lasts, and that the areas and
 * zones spawned with it go back to their pool. Releases are set off by an escape event, by contact
 * with the jellyfish or by a direct call; the world is then stepped, and particle emission is
 * compared with the pooled objects still out. Each test first parks the jellyfish at (30, 30), so
 * that no contact happens before the test wants one.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/AI/Actions/InkReleaser.h"
#include "game/InGame/AI/Actions/ReleaseToxins.h"
#include "game/InGame/AI/Actions/ReleaseToxinsOnContact.h"
#include "game/InGame/AI/Fish.h"
#include "game/InGame/Player/Jelly.h"
#include "tests/game/AI/CreatureFixture.h"

using namespace engine;
using Deeplume::Behaviours::ReleaseToxins;
using Deeplume::Behaviours::ReleaseToxinsOnContact;

namespace {

class CreatureEmissionsTest : public testsupport::CreatureWorld {
protected:
    // Counts what the pool has out at this moment, so a returned object drops from the count.
    // Matching by prefix lets an instance's name carry a suffix.
    size_t Live(const char* templateName) {
        size_t n = 0;
        for (SceneObject* o : Pools::Get(*world).Pool("System").Spawned())
            if (o->name.starts_with(templateName)) ++n;
        return n;
    }
    // The first emitter stands for the whole set, and an empty list counts as not emitting.
    static bool Emitting(const std::vector<Ref<ParticleSystem>>& emitters) {
        return !emitters.empty() && emitters.front()->isEmitting();
    }
    // A toxin releaser of its own: a trigger the jellyfish can swim into, one cloud, the real zone.
    ReleaseToxins* MakeStinger(Vector2 at, float interval, float duration) {
        SceneObject* o = world->CreateObject("Stinger");
        o->layer = 11;
        o->transform.SetPosition({at.x, at.y, 0});
        // Inactive during assembly, so the releaser starts with its emitter, timings and zone name
        // already set.
        o->SetActive(false);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(0.5f);
        c->SetIsTrigger(true);
        SceneObject* cloud = world->CreateObject("Cloud", &o->transform);
        auto* r = o->AddComponent<ReleaseToxins>();
        r->emitters.emplace_back(cloud->AddComponent<ParticleSystem>());
        r->minimumInterval = interval;
        r->emissionDuration = duration;
        r->toxicZone.name = "ToxicZone";
        o->SetActive(true);
        Frames(1);
        return r;
    }
    // Teleports, so nothing along the way is touched. The two frames let the physics report the
    // contact before the caller checks.
    void SwimInto(Vector2 at) {
        player->transform.SetPosition({at.x, at.y, 0});
        Frames(2);
    }
};

TEST_F(CreatureEmissionsTest, AFleeingSquidPuffsInkAfterADelayAndNotAgainTooSoon) {
    player->transform.SetPosition({30, 30, 0});
    SceneObject* squid = world->Instantiate("Taringanui", {0, 0, 0});
    ASSERT_NE(squid, nullptr);
    Frames(1);
    InkReleaser* ink = squid->GetComponent<InkReleaser>();
    Fish* fish = squid->GetComponent<Fish>();
    ASSERT_TRUE(ink && fish);
    fish->OnEscape.Raise();
    // The 0.4 s delay is bracketed by the two waits: nothing at 0.3 s, ink at 0.5 s.
    Seconds(0.3f);
    EXPECT_FALSE(Emitting(ink->emitters)) << "0.4 s after the escape";
    Seconds(0.2f);
    ASSERT_TRUE(Emitting(ink->emitters));
    EXPECT_EQ(Live("InkArea"), 1u) << "an ink area where it was at once";
    // Kept to show later that a refused escape leaves the timer untouched and so can't push the
    // next release further away.
    const float nextAllowed = ink->inkReleaseTimer;
    Seconds(ink->emissionDuration + 0.1f);
    EXPECT_FALSE(Emitting(ink->emitters)) << "the cloud ends by time";
    fish->OnEscape.Raise();
    // Longer than the 0.4 s delay, so silence here comes from the interval and not from a puff
    // still waiting.
    Seconds(0.6f);
    EXPECT_FALSE(Emitting(ink->emitters)) << "within the minimum interval";
    EXPECT_EQ(ink->inkReleaseTimer, nextAllowed);
}

TEST_F(CreatureEmissionsTest, InkAreasFollowTheFishAtTheirSpacingAndFadeAfterSixSeconds) {
    player->transform.SetPosition({30, 30, 0});
    SceneObject* squid = world->Instantiate("Taringanui", {0, 0, 0});
    ASSERT_NE(squid, nullptr);
    Frames(1);
    InkReleaser* ink = squid->GetComponent<InkReleaser>();
    // The squid is moved by hand here, not by its own brain.
    squid->GetComponent<Fish>()->SetEnabled(false);
    // With its brain off and a kinematic body, the squid stays exactly where the test puts it, so
    // spacing depends on these moves alone.
    Body(squid)->SetBodyType(RigidbodyType2D::Kinematic);
    // Must outlast the 1.7 s of waits before the second count, or the ink would stop before the
    // move could leave an area.
    ink->emissionDuration = 5.0f;
    ink->ReleaseInk();
    Frames(1);
    EXPECT_EQ(Live("InkArea"), 1u);
    // Still: no second area at the same place.
    Seconds(1.1f);
    EXPECT_EQ(Live("InkArea"), 1u);
    // Moving 2 m away: the next tick leaves another.
    squid->transform.SetPosition({2.0f, 0, 0});
    Seconds(0.6f);
    EXPECT_EQ(Live("InkArea"), 2u);
    // The second area appeared during the previous wait, so six more seconds outlive both. The
    // squid is still again, so the remaining ink adds none.
    Seconds(6.0f);
    EXPECT_EQ(Live("InkArea"), 0u) << "each lasts 6 s";
}

TEST_F(CreatureEmissionsTest, WithoutAnAreaTemplateTheInkIsOnlyACloud) {
    player->transform.SetPosition({30, 30, 0});
    SceneObject* squid = world->Instantiate("Taringanui", {0, 0, 0});
    ASSERT_NE(squid, nullptr);
    Frames(1);
    InkReleaser* ink = squid->GetComponent<InkReleaser>();
    ink->areaTrigger = {};
    ink->ReleaseInk();
    // With a template, the first area is out within a frame of ReleaseInk, so a full second is
    // ample to show there is none.
    Seconds(1.0f);
    EXPECT_TRUE(Emitting(ink->emitters));
    EXPECT_EQ(Live("InkArea"), 0u);
}

TEST_F(CreatureEmissionsTest, ATouchReleasesACloudAndAZoneThatPoisonsAndASecondTouchTooSoonDoesNothing) {
    player->transform.SetPosition({30, 30, 0});
    ReleaseToxins* r = MakeStinger({5, 0}, 6.0f, 3.0f);
    SwimInto({5, 0});
    ASSERT_TRUE(Emitting(r->emitters));
    EXPECT_EQ(Live("ToxicZone"), 1u);
    EXPECT_TRUE(RunUntil([&] { return jelly->poisoned; }, 0.5f)) << "the zone's own collider poisons";
    const float ready = r->readyTime;
    // Leaving and coming back makes a fresh contact, well inside the 6 s interval.
    SwimInto({30, 30});
    SwimInto({5, 0});
    EXPECT_EQ(r->readyTime, ready) << "before readyTime nothing happens";
    EXPECT_EQ(Live("ToxicZone"), 1u);
    Seconds(3.1f);
    EXPECT_FALSE(Emitting(r->emitters));
    EXPECT_EQ(Live("ToxicZone"), 0u) << "the zone goes back when the cloud ends";
}

TEST_F(CreatureEmissionsTest, OverlappingReleasesReturnEveryZoneTheySpawned) {
    player->transform.SetPosition({30, 30, 0});
    // The interval is shorter than the 3 s cloud, so a second release can start while the first
    // still runs.
    ReleaseToxins* r = MakeStinger({5, 0}, 0.5f, 3.0f);
    SwimInto({5, 0});
    SwimInto({30, 30});
    Seconds(0.6f);
    SwimInto({5, 0});
    ASSERT_EQ(Live("ToxicZone"), 2u);
    // Counted from the second release, about 0.6 s after the first, so both clouds have ended by
    // now.
    Seconds(3.2f);
    EXPECT_EQ(Live("ToxicZone"), 0u) << "the first zone is not stranded";
    SwimInto({30, 30});
    SwimInto({5, 0});
    // Switched off mid-release, when the normal end of the cloud can no longer be relied on to
    // return the zone.
    r->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(Live("ToxicZone"), 0u) << "nor left out when the creature goes";
}

TEST_F(CreatureEmissionsTest, ABumpOnTheMaskReleasesAndABumpDuringTheReleaseExtendsIt) {
    player->transform.SetPosition({30, 30, 0});
    SceneObject* cuttle = world->Instantiate("Patapaihana", {0, 0, 0});
    ASSERT_NE(cuttle, nullptr);
    Body(cuttle)->SetGravityScale(0);
    Frames(1);
    auto* r = cuttle->GetComponent<ReleaseToxinsOnContact>();
    ASSERT_NE(r, nullptr);
    r->minimumInterval = 0.5f;
    // Rock is not on its mask.
    SceneObject* rock = Wall({0, -1.0f}, {4, 0.4f});
    // The rock's top is 0.8 m below, and 3 m/s for half a second covers up to 1.5 m, so the bump
    // does happen.
    Body(cuttle)->SetVelocity({0, -3});
    Seconds(0.5f);
    EXPECT_FALSE(r->emitting) << "a bump on rock";
    world->Destroy(rock);
    Frames(1);
    cuttle->transform.SetPosition({0, 0, 0});
    Body(cuttle)->SetVelocity({0, 0});
    Body(player)->SetVelocity({0, 0});
    player->transform.SetPosition({0.7f, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return r->emitting; }, 1.0f)) << "a bump on the jellyfish";
    EXPECT_TRUE(r->toxicArea->activeSelf());
    EXPECT_TRUE(Emitting(r->emitters));
    const float firstEnd = r->emissionEndTime;
    Seconds(1.0f);
    // Stands for another contact during the release; passing the current flag, true here, asks for
    // an extension instead of a fresh start.
    r->Release(r->emitting);
    EXPECT_GT(r->emissionEndTime, firstEnd);
    // Measured from the stored end, so the check falls 0.2 s after the first release would have
    // stopped, whatever its duration.
    Seconds(firstEnd - Time::time() + 0.2f);
    EXPECT_TRUE(r->emitting) << "the later contact carries it on";
    EXPECT_TRUE(r->toxicArea->activeSelf());
    // The extension came 1 s after the start, so the new end is about 1 s past the first; this
    // check falls 1.4 s past it.
    Seconds(1.2f);
    EXPECT_FALSE(r->emitting);
    EXPECT_FALSE(r->toxicArea->activeSelf());
}

TEST_F(CreatureEmissionsTest, TheToxicAreaTrailsTheHead) {
    player->transform.SetPosition({30, 30, 0});
    SceneObject* cuttle = world->Instantiate("Patapaihana", {0, 0, 0});
    ASSERT_NE(cuttle, nullptr);
    Frames(1);
    auto* r = cuttle->GetComponent<ReleaseToxinsOnContact>();
    r->Release(false);
    r->toxicArea->transform.SetPosition({-3, 0, 0});
    const Vector3 head = r->head->transform.Position();
    const float before = (r->toxicArea->transform.Position() - head).Magnitude();
    // Called directly, with no frame in between, so exactly one step is measured. It closes a
    // tenth of the gap: 3 m would become 2.7 m.
    r->FixedUpdate();
    EXPECT_NEAR((r->toxicArea->transform.Position() - head).Magnitude(), before * 0.9f, 1e-3f);
}

}  // namespace
