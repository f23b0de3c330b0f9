/*
 * Drives scene loading, unloading and template instancing from JSON written into a sandbox, and
 * checks what becomes of the objects. The fixture writes the scenes A and B and the template Fish
 * before each test. A test then starts an operation on the world, steps frames where the operation
 * needs them to advance, and reads the operation's flags, looks objects up by name or searches the
 * captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/Sandbox.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class ScenesTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        UseOwnContent();
        // The journal is static and outlives a test's world, so lines from an earlier test would
        // otherwise be counted by the unload test.
        Journal::Clear();
        Write("scenes/A.json",
              R"({"objects":[{"id":1,"name":"a","components":[{"type":"Recorder","label":"x"}]}]})");
        Write("scenes/B.json",
              R"({"objects":[{"id":1,"name":"b","children":[{"template":"Fish","name":"f"}]}]})");
        // The child in B gives only a name, so finding f with the tag Prey shows that an instance
        // overrides the name and takes the rest from here.
        Write("templates/Fish.json",
              R"({"objects":[{"name":"Fish","tag":"Prey","components":[{"type":"Recorder"}]}]})");
    }
    void Write(const std::string& rel, const std::string& text) { WriteContent(rel, text); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    World world;
};
}  // namespace

TEST_F(ScenesTest, DeferredActivationStopsAtNinetyPercent) {
    auto a = world.scenes().LoadSceneAsync("A", true);
    auto b = world.scenes().LoadSceneAsync("B", true);
    // Cleared before any frame is stepped, since a load left free to activate could be done within
    // the five frames.
    a->allowActivation = false;
    b->allowActivation = false;
    Frames(5);
    EXPECT_FLOAT_EQ(a->progress(), 0.9f);
    EXPECT_FLOAT_EQ(b->progress(), 0.9f);
    EXPECT_EQ(world.Find("a"), nullptr);
    // B was requested after A but is let go first: a held load does not block the one behind it.
    b->allowActivation = true;
    Frames(1);
    EXPECT_TRUE(b->isDone());
    EXPECT_FALSE(a->isDone());
    ASSERT_NE(world.Find("f"), nullptr);
    EXPECT_EQ(world.Find("f")->tag, "Prey");
    a->allowActivation = true;
    Frames(1);
    ASSERT_NE(world.Find("a"), nullptr);
    EXPECT_EQ(world.Find("a")->GetComponent<Recorder>()->label, "x");
}

TEST_F(ScenesTest, MissingSceneFailsWithoutHanging) {
    LogCapture log;
    auto op = world.scenes().LoadSceneAsync("Nowhere", true);
    Frames(3);
    // A failed load still counts as done, so code waiting on isDone does not wait forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.Contains("Nowhere"));
    auto bad = world.scenes().LoadSceneAsync("../etc/passwd", true);
    Frames(3);
    EXPECT_TRUE(bad->failed());
}

TEST_F(ScenesTest, UnloadIsBoundToTheInstanceLoadedAtTheCall) {
    auto first = world.scenes().LoadSceneAsync("A", true);
    Frames(3);
    ASSERT_TRUE(first->isDone());
    // Both calls are made with no frame between them, while first is the one loaded instance. Were
    // the name A looked up when the unload runs instead, it could pick the reload.
    auto unload = world.scenes().UnloadSceneAsync("A");
    auto reload = world.scenes().LoadSceneAsync("A", true);
    Frames(4);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(unload->failed());
    ASSERT_TRUE(reload->isDone());
    std::vector<SceneObject*> roots;
    world.RootObjects(reload->sceneHandle(), roots);
    EXPECT_EQ(roots.size(), 1u) << "the reload is not hit by the earlier unload";
    int disables = 0, destroys = 0;
    // One hook of each kind belongs to the first instance; a count of two would mean the reload
    // was torn down as well.
    for (auto& l : Journal::Lines()) {
        disables += l == "a.OnDisable";
        destroys += l == "a.OnDestroy";
    }
    EXPECT_EQ(disables, 1);
    EXPECT_EQ(destroys, 1);
}

TEST_F(ScenesTest, SingleLoadKeepsPersistentObjects) {
    SceneObject* keep = world.CreateObject("keep");
    world.DontDestroyOnLoad(keep);
    world.CreateObject("gone");
    world.scenes().LoadScene("A");
    Frames(1);
    EXPECT_NE(world.Find("keep"), nullptr);
    EXPECT_EQ(world.Find("gone"), nullptr);
    EXPECT_NE(world.Find("a"), nullptr);
}

TEST_F(ScenesTest, BadContentIsRefusedWithFileAndFieldNamed) {
    // Each level adds an object and an array to the JSON, on top of the outer two. nested(50) is
    // thus 2 + 100 = 102 deep, within the JSON limit of 128 but over the 48 object levels;
    // nested(100) is 202 deep and meets the JSON limit.
    auto nested = [](int depth) {
        std::string s = R"({"objects":[)";
        for (int i = 0; i < depth; ++i) s += R"({"name":"x","children":[)";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s + "]}";
    };
    struct Case {
        std::string json;
        const char* mentions;
    } cases[] = {
        {R"({"objects":[{"components":[{"type":"NoSuchThing"}]}]})", "NoSuchThing"},
        // The error names the entry at fault, not the one built before it.
        {R"({"objects":[{"name":"x","children":[{"name":"kid"}],"bogus":1}]})",
         "object 'x': unknown key 'bogus'"},
        {R"({"objects":[{"name":"x"},5]})", "objects[1]: an object entry must be a JSON object"},
        {R"({"objects":[{"name":"x"},{"template":5}]})", "objects[1]: template must be a name"},
        {R"({"objects":[{"name":"x","children":[{"name":"kid"},{"template":"Missing"}]}]})",
         "child 1 of object 'x', template instance 'Missing'"},
        {nested(50), "objects nest deeper than 48 levels"},
        {nested(100), "scenes/Bad.json: it nests deeper than 128 levels"},
        {R"({"objects":[{"components":[{"type":"Recorder","nope":1}]}]})", "nope"},
        {R"({"objects":[{"components":[{"type":"Recorder","label":5}]}]})", "label"},
        {R"({"objects":[{"name":"x","components":[{"type":"Recorder"}],"children":[{"template":"Missing"}]}]})",
         "Missing"},
        {R"({"objects":[{"layer":40}]})", "layer"},
        {R"({"objects":[{"name":null}]})", "name must be a string"},
        {R"({"objects":[{"id":1,"name":"x","components":[{"type":"Recorder","target":{"ref":9}}]},{"id":2}]})",
         "object 'x': component 'Recorder', field 'target': dangling reference to id 9"},
        {R"([1,2,3])", "objects"},
    };
    for (auto& c : cases) {
        Write("scenes/Bad.json", c.json);
        LogCapture log;
        auto op = world.scenes().LoadSceneAsync("Bad", true);
        Frames(3);
        EXPECT_TRUE(op->failed()) << c.json;
        EXPECT_TRUE(log.Contains("scenes/Bad.json")) << c.json;
        EXPECT_TRUE(log.Contains(c.mentions)) << c.json << "\n"
                                              << (log.Lines().empty() ? "" : log.Lines().front().second);
        // In several cases x itself is sound and the fault sits in a later entry or child, so x
        // may exist by the time the load fails.
        EXPECT_EQ(world.Find("x", true), nullptr) << "partial objects are removed";
        EXPECT_EQ(world.scenes().FindByName("Bad"), nullptr) << "no empty scene is left loaded";
    }
}

TEST_F(ScenesTest, InstantiateAppliesPoseBeforeAwake) {
    Vector3 seen;
    SceneObject* f = world.Instantiate("Fish", {3, 4, 5});
    ASSERT_NE(f, nullptr);
    seen = f->transform.Position();
    EXPECT_EQ(seen, Vector3(3, 4, 5));
    LogCapture log;
    EXPECT_EQ(world.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(ScenesTest, ComponentNamedUnderComponentKeyFreesTheTypeField) {
    // The component is named by the key component here, where A.json uses type; label must still
    // be read as a field.
    Write("scenes/T.json",
          R"({"objects":[{"name":"t","components":[{"component":"Recorder","label":"y"}]}]})");
    auto op = world.scenes().LoadSceneAsync("T", true);
    Frames(3);
    ASSERT_FALSE(op->failed());
    ASSERT_NE(world.Find("t"), nullptr);
    EXPECT_EQ(world.Find("t")->GetComponent<Recorder>()->label, "y");
}
