/*
 * Builds a window from JSON through the scene loader and checks it from authored fields to a
 * working button. The loader fills widget fields by name and resolves the button's target by
 * object id and its method by registered name. A simulated tap then has to travel through the UI
 * system to the controller, whose counter shows that the call arrived exactly once.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using uitest::UIScene;

namespace {
// Receives the button's message; the counter tells a missing call from a repeated one.
class WindowController : public Component {
public:
    int pauses = 0;
    void ShowPause() { ++pauses; }
    static void Reflect(TypeBuilder<WindowController>& t) {
        // This string is what the JSON's "method" is matched with, so the two must be changed
        // together.
        t.Message("ShowPause", &WindowController::ShowPause);
    }
};
TEST_COMPONENTS(WindowController);
}  // namespace

// Windows are authored as scene files: widget fields by name, and buttons bound to methods by name.
TEST(UISceneTest, ABuiltWindowAnswersItsButton) {
    UIScene s;
    // "ref": 1 points at the object whose "id" is 1, the controller. The enum field is written as
    // a number: spriteType 1 must arrive as Sliced.
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Controller", "components": [{"type": "WindowController"}]},
        {"id": 2, "name": "PauseButton", "position": [0, 200, 0], "components": [
            {"type": "UISprite", "width": 240, "height": 80, "pivot": 4, "depth": 3, "spriteName": "RoundedRect",
             "spriteType": 1, "color": [0.41, 0.39, 0.59, 1]},
            {"type": "UIButton", "onClickMessages": [{"target": {"ref": 1}, "method": "ShowPause"}]}],
         "children": [
            {"id": 3, "name": "Label", "components": [
                {"type": "UILabel", "text": "Pause", "fontSize": 30, "overflow": 2, "depth": 4}]}]}
    ]})");
    std::vector<SceneObject*> roots;
    // The new objects hang under the scene's UI root, which gives their positions the UI units
    // that Tap uses.
    ASSERT_TRUE(SceneLoader::Build(s.world, doc, "test", s.world.scenes().activeSceneHandle(),
                                   &s.rootObject->transform, roots));
    SceneObject* button = s.world.Find("PauseButton");
    ASSERT_NE(button, nullptr);
    auto* sprite = button->GetComponent<UISprite>();
    EXPECT_EQ(sprite->width(), 240);
    EXPECT_EQ(sprite->type(), UISpriteType::Sliced);
    EXPECT_EQ(sprite->depth(), 3);
    auto* label = s.world.Find("Label")->GetComponent<UILabel>();
    EXPECT_EQ(label->text(), "Pause");
    // No frame has run yet, so the label must measure its text on demand.
    EXPECT_GT(label->printedSize().x, 0.0f);

    s.Frame();
    // The button sits at (0, 200) and is 240 x 80, so the tap lands 10 units to the right of its
    // position.
    s.Tap(-1, 10, 200);
    EXPECT_EQ(s.world.Find("Controller")->GetComponent<WindowController>()->pauses, 1);
}
