/*
 * Checks the positions a table layout gives its child widgets, including column breaks, spacing,
 * padding, row and column hints, and alignment inside a column. Each case describes children and
 * settings as data; the fixture turns them into a live table under a UI root, and one world step
 * makes the layout. The table component disables itself after laying out, so a later change shows
 * only once a new layout is requested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISimpleTable.h"
#include "engine/ui/UISimpleTableHint.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Child {
    int w, h;
    bool newRow = false;
    bool newColumn = false;
};

// The expected positions follow the order of the children, one for each. They are centres measured
// from the table's origin, with y negative downwards.
struct Case {
    const char* name;
    std::vector<Child> children;
    int maxHeight;
    Vector2 spacing;
    Vector2 padding;
    std::vector<Vector2> expected;  // local positions of the children
};

// gtest makes a new fixture for each test, so the world and the table pointers taken from it last
// for one test.
class UISimpleTableTest : public ::testing::Test {
protected:
    UISimpleTable* Build(const Case& c) {
        SceneObject* root = world.CreateObject("UI");
        root->AddComponent<UIRoot>();
        SceneObject* table = world.CreateObject("Table", &root->transform);
        // Kept inactive until the children and settings are in place, so the table component first
        // becomes active with its final values.
        table->SetActive(false);
        for (const Child& child : c.children) {
            SceneObject* o = world.CreateObject("Cell", &table->transform);
            o->AddComponent<Widget>()->SetDimensions(child.w, child.h);
            // Children without a flag get no hint component at all, so the plain cases also cover
            // its absence.
            if (child.newRow || child.newColumn) {
                auto* hint = o->AddComponent<UISimpleTableHint>();
                hint->startNewRow = child.newRow;
                hint->startNewColumn = child.newColumn;
            }
        }
        auto* t = table->AddComponent<UISimpleTable>();
        t->maxHeight = c.maxHeight;
        t->spacing = c.spacing;
        t->padding = c.padding;
        table->SetActive(true);
        return t;
    }
    World world;
};

}  // namespace

// Centred widgets of 100 x 50 flow down a column until it would pass maxHeight, then to the next one;
// spacing.y separates a column's first child from the next, and columns are spacing.x apart.
TEST_F(UISimpleTableTest, ChildrenFlowIntoColumns) {
    const Child c{100, 50};
    // With maximum 120, two cells reach 100 and a third would reach 150, so it opens a column at x
    // 100 + 50 = 150. Spacing {10, 5} puts the second cell at -50 - 5 - 25 = -80 and the next
    // column at 100 + 10 + 50 = 160. Without a maximum the third cell is at -130, with no second
    // gap. Padding {4, 3} makes the step down 50 + 3 + 3 = 56, but the step across 100 + 4 = 104.
    const Case cases[] = {
        {"two columns", {c, c, c, c}, 120, {0, 0}, {0, 0}, {{50, -25}, {50, -75}, {150, -25}, {150, -75}}},
        {"three columns",
         {c, c, c, c, c, c},
         120,
         {0, 0},
         {0, 0},
         {{50, -25}, {50, -75}, {150, -25}, {150, -75}, {250, -25}, {250, -75}}},
        {"spacing", {c, c, c}, 120, {10, 5}, {0, 0}, {{50, -25}, {50, -80}, {160, -25}}},
        {"padding", {c, c, c}, 120, {0, 0}, {4, 3}, {{54, -28}, {54, -84}, {158, -28}}},
        {"no maximum: one column", {c, c, c}, 0, {0, 5}, {0, 0}, {{50, -25}, {50, -80}, {50, -130}}},
        {"a new row below the lowest point",
         {c, c, {100, 50, true}, c},
         0,
         {0, 0},
         {0, 0},
         {{50, -25}, {50, -75}, {50, -125}, {50, -175}}},
        {"a new column only with a maximum",
         {c, {100, 50, false, true}, c},
         500,
         {0, 0},
         {0, 0},
         {{50, -25}, {150, -25}, {150, -75}}},
        {"a first child taller than the maximum starts in the first column",
         {c, c},
         40,
         {0, 0},
         {0, 0},
         {{50, -25}, {150, -25}}},
        {"equal children, maximum 2.5 heights: two a column",
         {c, c, c, c, c},
         125,
         {0, 0},
         {0, 0},
         {{50, -25}, {50, -75}, {150, -25}, {150, -75}, {250, -25}}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The cases share one world and the same object names, so the table is reached through the
        // returned pointer and not by a search.
        UISimpleTable* table = Build(tc);
        world.Step(kFrame);
        const Transform& t = table->transform();
        // This has to stop the test on a mismatch, because the loop indexes the expected list by
        // child number.
        ASSERT_EQ(t.ChildCount(), static_cast<int>(tc.expected.size()));
        for (int i = 0; i < t.ChildCount(); ++i) {
            const Vector3 p = t.GetChild(i)->LocalPosition();
            EXPECT_FLOAT_EQ(p.x, tc.expected[i].x) << "child " << i;
            EXPECT_FLOAT_EQ(p.y, tc.expected[i].y) << "child " << i;
        }
        EXPECT_FALSE(table->enabled()) << "it rests between layouts";
    }
}

// Cells of different widths align inside their column by cellAlignment; the table lays out again when
// asked, leaving out a child hidden since.
TEST_F(UISimpleTableTest, CellsAlignInTheirColumnAndARepositionSkipsHiddenChildren) {
    UISimpleTable* table = Build({"", {{100, 50}, {60, 50}, {100, 50}}, 0, {0, 0}, {0, 0}, {}});
    // Set after Build has activated the table, yet in time for the layout made by the next step.
    table->cellAlignment = Pivot::Right;
    world.Step(kFrame);
    const Transform& t = table->transform();
    // The column is as wide as its widest cell, 100. The 60 wide cell has its centre at 30 when
    // flush left, and the spare 100 - 60 = 40 moves it flush right to 70.
    EXPECT_FLOAT_EQ(t.GetChild(1)->LocalPosition().x, 30 + 40) << "the narrow cell moves right by 40";
    EXPECT_FLOAT_EQ(t.GetChild(2)->LocalPosition().y, -125);

    t.GetChild(1)->gameObject().SetActive(false);
    // The table rests disabled after its first layout, so hiding a child moves nothing until this
    // request wakes it for one more pass.
    table->SetRepositionNow(true);
    world.Step(kFrame);
    // With the middle cell left out, the third takes the second place: -50 - 25 = -75 instead of
    // -125.
    EXPECT_FLOAT_EQ(t.GetChild(2)->LocalPosition().y, -75) << "closes the gap";
    EXPECT_FALSE(table->enabled());
}
