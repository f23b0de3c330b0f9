#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/InGame/Abilities/Supersense.h"
#include "tovek/Events/EventGameReset.h"
#include "tovek/Events/EventManager.h"

using namespace engine;
using playertest::PlayerTest;

namespace {

// The player's sense ability with ten hint sprites of its own, and things to sense around the egg.
class SupersenseTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakeScene();
        sense = jelly->supersense.Get();
        ASSERT_NE(sense, nullptr);
        SceneObject* ui = world->CreateObject("UI Root");
        ui->AddComponent<UIRoot>();
        sense->hintSprites.clear();
        for (int i = 0; i < Supersense::kMaxHints; ++i) {
            auto* hint = world->CreateObject("Hint", &ui->transform)->AddComponent<UISprite>();
            hint->SetEnabled(false);
            sense->hintSprites.emplace_back(hint);
        }
    }
    Vector3 Centre() const { return jelly->transform().Position(); }
    // A thing to sense at `offset` from the jellyfish: tagged, or named "Bulb" for a plantern's bulb.
    void Thing(const char* kind, Vector2 offset) {
        std::string k = kind;
        SceneObject* o = world->CreateObject(k == "Bulb" ? "Bulb" : "Thing");
        if (k != "Bulb") o->tag = kind;
        o->transform.SetPosition(Centre() + Vector3{offset.x, offset.y, 0.0f});
        o->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    }
    void Sense() {
        Frames(1);
        sense->ActivateSupersense();
        Frames(2);
    }
    std::vector<int> ShownSizes() const {
        std::vector<int> sizes;
        for (const auto& h : sense->hintSprites)
            if (h->enabled()) sizes.push_back(h->width());
        return sizes;
    }
    Supersense* sense = nullptr;
};

}  // namespace

TEST_F(SupersenseTest, OneLightHintPerDirectionEveryPreyAndNothingTooNear) {
    Thing("LightZone", {10.0f, 0.0f});
    Thing("LightZone", {12.0f, 1.0f});  // nearly the same direction: no second hint
    Thing("LightZone", {0.0f, 10.0f});  // another direction
    Thing("Bulb", {11.0f, 0.5f});       // bulbs are judged apart from crystals
    Thing("Prey", {-6.0f, 0.0f});
    Thing("Prey", {-7.0f, 0.2f});      // prey are never thinned out
    Thing("Prey", {1.0f, 1.0f});       // within 4 units: ignored
    Thing("Default", {-8.0f, -8.0f});  // neither food nor light
    Sense();
    std::vector<int> sizes = ShownSizes();
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{40, 40, 55, 80, 80}));
    EXPECT_TRUE(sense->supersenseEnabled);
    EXPECT_EQ(sense->totalSelectedDetections, 5);
    // All are nearer than their dimming distances (10 units for prey, 15 for lights).
    for (int i = 0; i < sense->totalSelectedDetections; ++i)
        EXPECT_FLOAT_EQ(sense->hintSprites[static_cast<size_t>(i)]->alpha(), 1.0f);
}

TEST_F(SupersenseTest, FarThingsGetDimHintsAndAtMostTenAreShown) {
    for (int i = 0; i < 12; ++i) Thing("Prey", {11.0f, -6.0f + static_cast<float>(i)});
    Thing("LightZone", {-20.0f, 0.0f});
    Sense();
    EXPECT_EQ(sense->totalSelectedDetections, Supersense::kMaxHints);
    EXPECT_EQ(ShownSizes().size(), 10u);
    for (const auto& h : sense->hintSprites) EXPECT_FLOAT_EQ(h->alpha(), 0.5f) << "beyond 10 units";
}

TEST_F(SupersenseTest, AScanOfOnlyNearThingsShowsNothing) {
    Thing("Prey", {2.0f, 0.0f});
    Thing("LightZone", {0.0f, -3.9f});
    Sense();
    EXPECT_TRUE(ShownSizes().empty());
    EXPECT_FALSE(sense->supersenseEnabled);
}

// Each scan judges directions afresh: the bulb hinted in one scan does not block it in the next.
TEST_F(SupersenseTest, EveryScanJudgesDirectionsAfresh) {
    Thing("Bulb", {0.0f, 9.0f});
    Sense();
    EXPECT_EQ(ShownSizes(), std::vector<int>{55});
    Sense();
    EXPECT_EQ(ShownSizes(), std::vector<int>{55});
}

TEST_F(SupersenseTest, HintsFadeOutAndVanishAtATeleportOrAReset) {
    struct Case {
        const char* what;
        std::function<void()> hide;
    } cases[] = {
        {"teleport", [&] { hub->OnTeleportation.Raise(); }},
        {"reset", [&] { Tovek::Events::EventManager::Raise(Tovek::Events::EventGameReset()); }},
        {"time", [&] { Seconds(sense->duration + 0.1f); }},
    };
    Thing("Prey", {6.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sense();
        ASSERT_EQ(ShownSizes().size(), 1u);
        if (std::string(c.what) == "time") {
            Seconds(sense->duration - 1.0f);
            EXPECT_LT(sense->hintSprites[0]->alpha(), 1.0f) << "fading over the last 2 s";
            EXPECT_GT(sense->hintSprites[0]->alpha(), 0.0f);
        }
        c.hide();
        Frames(2);
        EXPECT_TRUE(ShownSizes().empty());
        EXPECT_FALSE(sense->supersenseEnabled);
    }
}
