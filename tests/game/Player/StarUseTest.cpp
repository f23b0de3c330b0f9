#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "game/InGame/Abilities/StarUse.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using playertest::PlayerTest;
using playertest::TestParasite;

namespace {

// Notes the messages the star use sends.
class AbilityReceiver : public Component {
public:
    int magnetized = 0, blownUp = 0, stunned = 0;
    void Magnetize() { ++magnetized; }
    void BlowUp() { ++blownUp; }
    void Stun() { ++stunned; }
    static void Reflect(TypeBuilder<AbilityReceiver>& t) {
        t.Message("Magnetize", &AbilityReceiver::Magnetize);
        t.Message("BlowUp", &AbilityReceiver::BlowUp);
        t.Message("Stun", &AbilityReceiver::Stun);
    }
};
TEST_COMPONENTS(AbilityReceiver);

constexpr float kStep = 0.02f;  // one physics step: a force F moves a 1 kg body by F * kStep

class StarUseTest : public PlayerTest {
protected:
    // The jellyfish waits in its egg at its start: the star use is called on it directly.
    void SetUp() override {
        PlayerTest::SetUp();
        MakeScene();
        jelly->lightDoesNotDeplete = true;
        jelly->curEnergy = 50.0f;
    }
    Deeplume::Services::GameSaving::SavedGame& Saved() {
        return Deeplume::Services::GameSaving::GameSaver::Instance()->CurrentSavedGame();
    }
    // Unlocks and stores the three slots (empty: none), then lets the player read them as at a hatching.
    void Equip(std::vector<std::string> slots, int usableSlots = 1, bool unlock = true) {
        Saved().UsableAbilitySlots = usableSlots;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].empty()) continue;
            if (unlock) Saved().SaveAbility(slots[i], 2, 0);
            PlayerPrefs::SetString("AS" + std::to_string(i + 1), slots[i]);
        }
        jelly->CheckUnlockedAbilities();
    }
    Vector3 Centre() const { return jelly->transform().Position(); }
    // A free 1 kg body with `colliders` circles, at `offset` from the jellyfish.
    Rigidbody2D* Body(const char* name, Vector2 offset, const char* layer, int colliders = 1,
                      const char* tag = "") {
        SceneObject* o = world->CreateObject(name);
        o->layer = LayerMask::NameToLayer(layer);
        o->tag = tag;
        Vector3 at = Centre() + Vector3{offset.x, offset.y, 0.0f};
        o->transform.SetPosition(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0.0f);
        rb->SetDrag(0.0f);
        rb->SetMass(1.0f);
        for (int i = 0; i < colliders; ++i) {
            SceneObject* c = colliders == 1 ? o : world->CreateObject("Part", &o->transform);
            c->layer = o->layer;
            c->tag = tag;
            if (c != o) c->transform.SetLocalPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
            c->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        }
        o->AddComponent<AbilityReceiver>();
        return rb;
    }
    // The velocity one step of the star use's forces gave.
    Vector2 AfterOneStep(Rigidbody2D* rb) {
        Frames(3);
        return rb->velocity();
    }
};

}  // namespace

// The light a star gives, and which abilities count: unlocked ones, each once, in the usable slots.
TEST_F(StarUseTest, AStarGivesItsLightAndFiresWhatIsEquipped) {
    struct Case {
        const char* what;
        std::vector<std::string> slots;
        int usableSlots;
        bool unlocked;
        float energy;
        std::vector<std::string> fired;
    } cases[] = {
        {"nothing equipped", {}, 1, true, 75.0f, {}},
        {"light boost", {"LightBoost"}, 1, true, 87.5f, {"LightBoost"}},
        {"light boost in an unbought third slot", {"", "", "LightBoost"}, 2, true, 75.0f, {}},
        {"light boost in a bought third slot", {"", "", "LightBoost"}, 3, true, 87.5f, {"LightBoost"}},
        {"not unlocked", {"Stun", "Magnet"}, 1, false, 75.0f, {}},
        {"speed and antidote", {"SpeedBoost", "Antidote"}, 1, true, 75.0f, {"SpeedBoost", "Antidote"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* key : {"AS1", "AS2", "AS3"}) PlayerPrefs::DeleteKey(key);
        Equip(c.slots, c.usableSlots, c.unlocked);
        jelly->curEnergy = 50.0f;
        jelly->UseAbility();
        EXPECT_FLOAT_EQ(jelly->curEnergy, c.energy);
        EXPECT_EQ(jelly->abilitiesFired, c.fired);
        bool boosting = std::find(c.fired.begin(), c.fired.end(), "SpeedBoost") != c.fired.end();
        EXPECT_EQ(jelly->speedBoosting, boosting);
        EXPECT_FLOAT_EQ(jelly->speedBoostForce, boosting ? 1.15f : 1.0f);
        jelly->Restart();
    }
}

TEST_F(StarUseTest, TheAntidoteEndsAPoisoningAndTheAntiparasiteKnocksParasitesOff) {
    Equip({"Antidote", "Antiparasite"});
    jelly->Poison(false, 0.0f, {});
    SceneObject* leech = world->CreateObject("Leech");
    auto* parasite = leech->AddComponent<TestParasite>();
    jelly->AddParasite(leech, {}, Vector3::one());
    jelly->UseAbility();
    EXPECT_TRUE(jelly->parasites.empty());
    EXPECT_EQ(parasite->detached, std::vector<bool>{false}) << "knocked off alive";
    Frames(1);
    EXPECT_FALSE(jelly->poisoned) << "the poisoning ends at the next check";
}

// The falloff of the magnet and the shockwave: full at the centre, nothing at the rim and nothing from
// beyond it, once per body, bodiless colliders skipped.
TEST_F(StarUseTest, PushedBodiesFollowTheFalloffOncePerBody) {
    const Vector3 centre{40.0f, 0.0f, 0.0f};  // open water, away from the jellyfish and its egg
    auto at = [&](const char* name, float x, int colliders = 1) {
        Rigidbody2D* rb = Body(name, {0.0f, 0.0f}, "Hunters", colliders);
        rb->SetPosition({centre.x + x, centre.y});
        rb->transform().SetPosition({centre.x + x, centre.y, 0.0f});
        return rb;
    };
    Rigidbody2D* middle = at("Middle", 0.001f);
    Rigidbody2D* half = at("Half", 4.0f, 3);
    Rigidbody2D* rim = at("Rim", -8.0f);
    Rigidbody2D* beyond = at("Beyond", 8.15f);  // its collider reaches into the circle
    SceneObject* bodiless = world->CreateObject("Rock");
    bodiless->layer = LayerMask::NameToLayer("Hunters");
    bodiless->transform.SetPosition(centre + Vector3{0.0f, 3.0f, 0.0f});
    bodiless->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    Frames(1);
    Physics2D::Get().SyncTransforms();

    std::vector<std::string> told;
    int pushed = StarUse::PushBodies(
        centre, StarUse::kMagnetRadius, LayerMask::GetMask("Hunters"), -16.0f,
        [](Collider2D& c) { return c.attachedRigidbody(); },
        [&](Rigidbody2D& rb) { told.push_back(rb.gameObject().name); });
    EXPECT_EQ(pushed, 4) << "middle, half (three colliders), rim, beyond";
    EXPECT_EQ(told.size(), 4u) << "each body is told once";
    EXPECT_NEAR(AfterOneStep(middle).x, -16.0f * kStep, 1e-3f);
    EXPECT_NEAR(half->velocity().x, -8.0f * kStep, 1e-4f) << "half the force, once for three colliders";
    EXPECT_NEAR(rim->velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(beyond->velocity().x, 0.0f, 1e-6f) << "never pushed away from beyond the rim";
}

// Magnet and shockwave together: the shockwave spares the prey's layer, which the magnet pulls in.
TEST_F(StarUseTest, MagnetAndShockwaveTogetherLeaveThePreyToTheMagnet) {
    struct Case {
        const char* what;
        std::vector<std::string> slots;
        float preyForce;    // on a body of the prey's layer 4 units away (positive: away)
        float hunterForce;  // on a hunter 4 units away
    } cases[] = {
        {"magnet", {"Magnet"}, -8.0f, -8.0f},
        {"shockwave", {"Shockwave"}, 20.0f / 3.0f, 20.0f / 3.0f},
        {"both", {"Magnet", "Shockwave"}, -8.0f, -8.0f + 20.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equip(c.slots);
        Rigidbody2D* prey = Body("Prey", {4.0f, 0.0f}, "SmallFish");
        Rigidbody2D* hunter = Body("Hunter", {0.0f, -4.0f}, "Hunters");
        Frames(1);
        jelly->UseAbility();
        EXPECT_NEAR(AfterOneStep(prey).x, c.preyForce * kStep, 1e-3f);
        EXPECT_NEAR(hunter->velocity().y, -c.hunterForce * kStep, 1e-3f);
        EXPECT_EQ(prey->GetComponent<AbilityReceiver>()->magnetized, c.slots[0] == "Magnet" ? 1 : 0);
        world->Destroy(&prey->gameObject());
        world->Destroy(&hunter->gameObject());
        Frames(1);
    }
}

TEST_F(StarUseTest, TheShockwaveMovesBouldersByTheirBodyAndBurstsPlanterns) {
    Equip({"Shockwave"});
    // A boulder's colliders sit on a child; the body is on the boulder itself.
    SceneObject* boulder = world->CreateObject("Boulder");
    boulder->layer = LayerMask::NameToLayer("Boulders");
    boulder->transform.SetPosition(Centre() + Vector3{-3.0f, 0.0f, 0.0f});
    auto* rb = boulder->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    SceneObject* shell = world->CreateObject("Shell", &boulder->transform);
    shell->layer = boulder->layer;
    shell->tag = "Boulder";
    shell->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    Rigidbody2D* plantern = Body("Plantern", {0.0f, 3.0f}, "Default", 1, "Plantern");
    Frames(1);
    jelly->UseAbility();
    EXPECT_LT(AfterOneStep(rb).x, 0.0f) << "pushed away";
    EXPECT_EQ(plantern->GetComponent<AbilityReceiver>()->blownUp, 1);
}

// A collider without a body in the magnet's reach is skipped; the same star still stuns.
TEST_F(StarUseTest, TheStunReachesEachCreatureInItsRadiusOnce) {
    Equip({"Magnet", "Stun"});
    SceneObject* rock = world->CreateObject("Rock");
    rock->layer = LayerMask::NameToLayer("Hunters");
    rock->transform.SetPosition(Centre() + Vector3{2.0f, 2.0f, 0.0f});
    rock->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    Rigidbody2D* near = Body("Near", {3.0f, -3.0f}, "Hunters");
    near->gameObject().AddComponent<CircleCollider2D>()->SetRadius(0.4f);  // a second one in reach
    Rigidbody2D* far = Body("Far", {0.0f, 5.5f}, "Hunters");
    Frames(1);
    jelly->UseAbility();
    EXPECT_EQ(jelly->abilitiesFired, (std::vector<std::string>{"Magnet", "Stun"}));
    EXPECT_EQ(near->GetComponent<AbilityReceiver>()->stunned, 1);
    EXPECT_EQ(far->GetComponent<AbilityReceiver>()->stunned, 0) << "beyond the stun's 5 units";
    EXPECT_EQ(far->GetComponent<AbilityReceiver>()->magnetized, 1) << "within the magnet's 8";
}
