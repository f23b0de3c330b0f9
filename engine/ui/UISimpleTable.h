#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Widget.h"

namespace engine {

class UIPanel;

// Lays its children out in columns flowing left to right, each column at most `maxHeight` UI units tall
// (0: one column per row), with the breaks of the children's UISimpleTableHint. It lays out once when
// started and after each enable or `SetRepositionNow(true)`, in that frame's late update, and switches
// itself off in between.
class UISimpleTable : public Component {
public:
    using OnReposition = std::function<void()>;

    int maxHeight = 0;
    Pivot cellAlignment = Pivot::TopLeft;
    Pivot pivot = Pivot::TopLeft;
    bool hideInactive = true;
    bool keepWithinPanel = false;
    Vector2 padding;
    Vector2 spacing;
    OnReposition onReposition;

    // Writing true asks for a layout in this frame's late update; false does nothing.
    void SetRepositionNow(bool now);
    // The children in order; with `hideInactive` only those active in the hierarchy.
    std::vector<Transform*> GetChildList() const;
    virtual void Init();
    void Reposition() { Reposition(false); }
    // With `forceUpdateWidgetSizes` every widget under the table is laid out first, so that sizes are
    // current.
    virtual void Reposition(bool forceUpdateWidgetSizes);

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<UISimpleTable>& t);

protected:
    Ref<UIPanel> mPanel;
    bool mInitDone = false;
    bool mReposition = false;

private:
    struct Cell {
        Transform* t;
        UIBounds b;  // scaled by the child's local scale
        bool ignoreWidth;
    };
    void LayOut(const std::vector<Transform*>& children);
    void CloseColumn(std::vector<Cell>& cells, size_t from, size_t to, float& xOffset, float& yOffset) const;
    void ShiftToPivot();
};

}  // namespace engine
