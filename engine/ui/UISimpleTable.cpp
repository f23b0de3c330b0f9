/*
 * Arranges child objects in columns that fill downward and follow one another to the right, with
 * hints able to start a new column or a new row below. Layout is done on request: a flag and the
 * enabled state mark pending work, and LateUpdate carries it out and disables the component again.
 * Reposition can also be called directly; it gathers the children, has LayOut place them through
 * CloseColumn, then applies the panel constraint and the callback.
 */
#include "engine/ui/UISimpleTable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISimpleTableHint.h"

namespace engine {

void UISimpleTable::Reflect(TypeBuilder<UISimpleTable>& t) {
    t.Field("maxHeight", &UISimpleTable::maxHeight)
        .Field("cellAlignment", &UISimpleTable::cellAlignment)
        .Field("pivot", &UISimpleTable::pivot)
        .Field("hideInactive", &UISimpleTable::hideInactive)
        .Field("keepWithinPanel", &UISimpleTable::keepWithinPanel)
        .Field("padding", &UISimpleTable::padding)
        .Field("spacing", &UISimpleTable::spacing);
}

// The component disables itself after laying out, so a request must enable it again for LateUpdate
// to run. Passing false does not cancel a pending request.
void UISimpleTable::SetRepositionNow(bool now) {
    if (!now) return;
    mReposition = true;
    SetEnabled(true);
}

std::vector<Transform*> UISimpleTable::GetChildList() const {
    std::vector<Transform*> list;
    const Transform& self = transform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        Transform* child = self.GetChild(i);
        if (!child) continue;
        if (hideInactive && !child->gameObject().activeInHierarchy()) continue;
        list.push_back(child);
    }
    return list;
}

void UISimpleTable::Init() {
    mInitDone = true;
    mPanel = gameObject().GetComponentInParent<UIPanel>();
}

// Enabling the component counts as a request for a new layout.
void UISimpleTable::OnEnable() {
    mReposition = true;
}

void UISimpleTable::Start() {
    Init();
    Reposition(false);
    SetEnabled(false);
}

void UISimpleTable::LateUpdate() {
    if (mReposition) Reposition(false);
    SetEnabled(false);
}

void UISimpleTable::Reposition(bool forceUpdateWidgetSizes) {
    // Covers a call that comes before Start, when the parent panel has not been looked up yet.
    if (!mInitDone && gameObject().activeInHierarchy()) Init();
    if (forceUpdateWidgetSizes) Widget::RefreshLayout(gameObject());
    mReposition = false;
    std::vector<Transform*> children = GetChildList();
    if (!children.empty()) LayOut(children);
    if (keepWithinPanel) {
        // The toolkit's scroll views draw no scroll bars, so the pull is all there is to do.
        if (UIPanel* panel = mPanel.Get()) panel->ConstrainTargetToBounds(transform());
    }
    // Called after each pass, even when there were no children to place.
    if (onReposition) onReposition();
}

void UISimpleTable::LayOut(const std::vector<Transform*>& children) {
    std::vector<Cell> cells;
    cells.reserve(children.size());
    for (Transform* child : children) {
        UIBounds b = Widget::CalculateRelativeBounds(*child, *child, !hideInactive);
        const Vector3 s = child->LocalScale();
        // The bounds were measured in the child's own space; scaling them gives sizes in the
        // table's units.
        b.min = {b.min.x * s.x, b.min.y * s.y, b.min.z * s.z};
        b.max = {b.max.x * s.x, b.max.y * s.y, b.max.z * s.z};
        const UISimpleTableHint* hint = child->gameObject().GetComponent<UISimpleTableHint>();
        cells.push_back({child, b, hint && hint->ignoreWidth});
    }
    auto hintOf = [&](size_t i) { return cells[i].t->gameObject().GetComponent<UISimpleTableHint>(); };
    auto heightOf = [&](size_t i) { return 2 * cells[i].b.extents().y; };

    // The offsets are the pen: xOffset is where the next column starts and yOffset sinks below
    // zero as cells are placed. rowTop is where the current row's columns begin, and lowest is the
    // deepest point they have reached.
    float xOffset = 0, yOffset = 0, rowTop = 0, lowest = 0, columnHeight = 0;
    size_t columnStart = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const UISimpleTableHint* hint = hintOf(i);
        if (hint && hint->startNewRow) {
            CloseColumn(cells, columnStart, i, xOffset, yOffset);
            xOffset = 0;
            // The new row starts below the deepest column of the previous one, not just below the
            // last column closed.
            rowTop = lowest = std::min(lowest, yOffset);
            yOffset = rowTop;
            columnStart = i;
            columnHeight = heightOf(i) + spacing.y;
            continue;
        }
        // The child is counted before the check, so the one that overflows opens the next column.
        // With maxHeight 100, no spacing and children 40 high, the sum goes 40, 80, 120 and the
        // third child starts a column with its own 40.
        columnHeight += heightOf(i) + spacing.y;
        // A first child that is already too tall would close an empty column and shift the whole table
        // one column to the right; the column only breaks once it holds something.
        if (maxHeight > 0 && i > columnStart &&
            (columnHeight > maxHeight || (hint && hint->startNewColumn))) {
            CloseColumn(cells, columnStart, i, xOffset, yOffset);
            // CloseColumn has moved yOffset to the column's bottom, so it is recorded here before
            // the pen returns to the row's top.
            lowest = std::min(lowest, yOffset);
            yOffset = rowTop;
            columnStart = i;
            columnHeight = heightOf(i) + spacing.y;
        }
    }
    // The loop closes a column only when another begins, so the last one is still open here.
    if (columnStart < cells.size()) CloseColumn(cells, columnStart, cells.size(), xOffset, yOffset);
    if (pivot != Pivot::TopLeft) ShiftToPivot();
}

void UISimpleTable::CloseColumn(std::vector<Cell>& cells, size_t from, size_t to, float& xOffset,
                                float& yOffset) const {
    if (from >= to) return;
    // The first cell sets the starting width even if it is marked ignoreWidth; later cells so
    // marked cannot widen the column to the right.
    float left = cells[from].b.min.x, right = cells[from].b.max.x;
    for (size_t j = from + 1; j < to; ++j) {
        left = std::min(left, cells[j].b.min.x);
        if (!cells[j].ignoreWidth) right = std::max(right, cells[j].b.max.x);
    }
    const float colWidth = right - left;
    const float t = std::clamp(Widget::PivotOffset(cellAlignment).x, 0.0f, 1.0f);
    for (size_t j = from; j < to; ++j) {
        const Vector3 c = cells[j].b.center(), e = cells[j].b.extents();
        const float wj = 2 * e.x;
        Vector3 p = cells[j].t->LocalPosition();
        // Subtracting the bounds' centre makes up for a child whose origin is not in its middle.
        // The last term shares out the spare width: a cell 60 wide in a column of 100 moves 20 to
        // the right when t is 0.5.
        p.x = xOffset + padding.x + e.x - c.x + t * (colWidth - wj);
        p.y = yOffset - e.y - c.y - padding.y - (j == from ? 0.0f : spacing.y);
        cells[j].t->SetLocalPosition(p);
        yOffset -= 2 * e.y + 2 * padding.y;
    }
    // The next column starts past this one's width, one padding and the spacing: 100, 4 and 6 add
    // up to 110.
    xOffset += colWidth + padding.x + spacing.x;
}

// Moves the children rather than the table, so the table's own position becomes the chosen pivot.
// For contents of 200 x 100 and offsets of 0.5 and 0.5, they move 100 to the left and 50 up.
// TopLeft needs no shift because LayOut already starts from that corner.
void UISimpleTable::ShiftToPivot() {
    const UIBounds b = Widget::CalculateRelativeBounds(transform(), transform(), !hideInactive);
    Vector2 po = Widget::PivotOffset(pivot);
    po.x = std::clamp(po.x, 0.0f, 1.0f);
    po.y = std::clamp(po.y, 0.0f, 1.0f);
    const float dx = -b.size().x * po.x, dy = -b.size().y * (po.y - 1);
    Transform& self = transform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        Transform* child = self.GetChild(i);
        if (!child) continue;
        Vector3 p = child->LocalPosition();
        child->SetLocalPosition({p.x + dx, p.y + dy, p.z});
    }
}

}  // namespace engine
