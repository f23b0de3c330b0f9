#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UICallbackList.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {

class UILabel;

// A drop-down choice: a tap opens the list of items over everything else in its UI root, a tap on an
// item makes it the shown value and closes the list, a tap anywhere else just closes it. Setting the
// value, by a tap or in code, raises `onChange` with the list when the value changes.
class UIPopupList : public UIEventReceiver {
public:
    // The label that shows the value (optional).
    Ref<UILabel> textLabel;
    std::string atlas = "UI";
    std::string backgroundSprite = "RoundedRect";
    std::string highlightSprite = "RoundedRect";
    std::string font = "Fonts/Font_Western";
    int fontSize = 28;
    Color textColor = Color::white();
    Color backgroundColor{0.08f, 0.14f, 0.18f, 0.92f};
    Color highlightColor{70 / 255.0f, 120 / 255.0f, 130 / 255.0f, 1.0f};
    Vector2 padding{12.0f, 8.0f};
    UICallbackList<UIPopupList&> onChange;

    const std::vector<std::string>& items() const { return items_; }
    void Clear();
    void AddItem(const std::string& item);
    const std::string& value() const { return value_; }
    void SetValue(const std::string& v, bool notify = true);

    bool isOpen() const { return static_cast<bool>(list_); }
    void Open();
    void Close();
    // The objects of the open list, for tests and tools: one per item, in order.
    const std::vector<Ref<SceneObject>>& itemObjects() const { return itemObjects_; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(const UIPointerEvent& e) override;
    static void Reflect(TypeBuilder<UIPopupList>& t);

private:
    std::vector<std::string> items_;
    std::string value_;
    Ref<SceneObject> list_;
    std::vector<Ref<SceneObject>> itemObjects_;
};

}  // namespace engine
