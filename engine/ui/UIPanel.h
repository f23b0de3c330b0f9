#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

namespace engine {

enum class UIClipping { None = 0, Clip = 1 };

// Groups the widgets under it: they draw together in the order of the panel's depth, take its alpha,
// and with clipping are cut to its clip region (and no touch reaches them outside it). A scroll view
// moves the panel's object and shifts `clipOffset` back, so the region stays put on the screen while
// the content slides under it.
class UIPanel : public Component {
public:
    int depth = 0;
    float alpha = 1.0f;
    UIClipping clipping = UIClipping::None;
    Vector2 clipCenter;                // the region's centre in the panel's space
    Vector2 clipSize{100.0f, 100.0f};  // its size in UI units
    Vector2 clipOffset;

    bool clips() const { return clipping == UIClipping::Clip && clipSize.x > 0.0f && clipSize.y > 0.0f; }
    // The clip region in the panel's local space.
    Rect clipRect() const;
    // How far content spanning [mn, mx] (panel space) must move to lie in the clip region; content
    // larger than the region may move as far as it overhangs.
    Vector2 CalculateConstrainOffset(Vector2 mn, Vector2 mx) const;
    // Moves `target` (under this panel) so that its widgets lie in the clip region. True if it moved.
    bool ConstrainTargetToBounds(Transform& target);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<UIPanel>& t);
};

}  // namespace engine
