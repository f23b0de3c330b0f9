#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Rect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIBounds.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIMatrix.h"

namespace engine {

struct UIImage;
class Atlas;
class UIRoot;
class UIPanel;

// The nine points a widget can be placed by (stored as these integers in scenes).
enum class Pivot {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8
};

enum class UIBlend { Alpha = 0, Additive = 1 };

// One edge of a widget tied to another object: the edge sits at `relative` (0 = the target's left or
// bottom edge, 1 = its right or top edge) across the target, plus `absolute` UI units. The target is
// another widget, or the UI root for the screen's edges.
struct UIAnchor {
    Ref<SceneObject> target;
    float relative = 0.0f;
    int absolute = 0;

    bool active() const { return static_cast<bool>(target); }
    static void Fields(StructFields<UIAnchor>& f) {
        f.Field("target", &UIAnchor::target)
            .Field("relative", &UIAnchor::relative)
            .Field("absolute", &UIAnchor::absolute);
    }
};

// Base of every UI element: a rectangle of whole UI units around its object's position, placed by its
// pivot, drawn in the order of its panel's depth and then its own depth. UI objects are ordinary scene
// objects under a UIRoot; a Widget by itself draws nothing and serves as a container or a touch area.
//
// A widget shows while its component is enabled and its object active. Alpha is inherited down the
// tree (a window fades with its root widget); colour is inherited only from plain container widgets,
// so that tinting a window's container tints its contents while a dark panel sprite does not darken
// the labels placed on it.
class Widget : public Component {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    void SetWidth(int w);
    void SetHeight(int h);
    void SetDimensions(int w, int h);
    Pivot pivot() const { return pivot_; }
    void SetPivot(Pivot p);
    Vector2 pivotOffset() const { return PivotOffset(pivot_); }
    // (0, 1) for the top-left point, (0.5, 0.5) for the centre, (1, 0) for the bottom-right.
    static Vector2 PivotOffset(Pivot p);

    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    Color color() const { return color_; }
    void SetColor(Color c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    UIBlend blend() const { return blend_; }
    void SetBlend(UIBlend b) { blend_ = b; }
    // Whether touches stop at this widget even without an interactive component on its object.
    bool raycastTarget = false;

    // The rectangle in local UI units (its object's space).
    Rect localRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vector3 out[4]) const;

    UIAnchor leftAnchor, rightAnchor, bottomAnchor, topAnchor;
    // All four edges to `target` at its own edges plus the given offsets (a stretch to fill it).
    void SetAnchor(SceneObject* target, int left, int bottom, int right, int top);
    bool isAnchored() const {
        return leftAnchor.active() || rightAnchor.active() || bottomAnchor.active() || topAnchor.active();
    }
    // Moves and resizes the widget from its anchors now (the UI does it every frame).
    void UpdateAnchors();

    // Bounds of the widgets under `content` (itself included), in the local space of `relativeTo`.
    // Inactive or disabled widgets count only with `considerInactive`. Zero bounds at the origin of
    // `relativeTo` when there are none.
    static UIBounds CalculateRelativeBounds(const Transform& relativeTo, const Transform& content,
                                            bool considerInactive = false);
    // Lays out every widget under `root` now (anchors, label text and sizes) instead of at the next
    // frame, so that sizes read right after a change are current.
    static void RefreshLayout(SceneObject& root);

    // The UI root above this widget, or nullptr.
    UIRoot* root() const;
    // This widget's map to the UI root's space (UI units, origin at the screen's centre).
    UIMatrix RootMatrix() const { return RootMatrixOf(transform()); }
    // The same for any object under a root (the identity for the root itself).
    static UIMatrix RootMatrixOf(const Transform& t);
    // A point of the root's space in this widget's local space.
    Vector2 RootToLocal(Vector2 rootPoint) const { return RootMatrix().Inverse().Apply(rootPoint); }

    // --- drawing, for the UI system and derived widgets ---
    // Called before drawing with the screen's pixels per UI unit: rebuilds the geometry when marked
    // changed. Labels lay out their text here.
    virtual void Prepare(float pixelsPerUnit);
    // Marks the geometry to be rebuilt.
    void MarkAsChanged() { changed_ = true; }
    const UIGeometry& geometry() const { return geometry_; }
    // What the geometry samples: an image of the UI's own (label text), a render atlas, or neither
    // for plain colour.
    virtual const UIImage* image() const { return nullptr; }
    virtual Atlas* atlasTexture() const { return nullptr; }
    // Plain containers pass their colour on to their children (see above).
    virtual bool passesColor() const { return true; }
    // Widgets whose vertices already hold their own colours take only the inherited tint.
    virtual bool geometryCarriesColor() const { return false; }
    // Text is moved to whole pixels when drawn unrotated, so that it stays sharp.
    virtual bool snapsToPixels() const { return false; }
    // The UI system's index of this widget's place in the last frame's drawing order.
    int drawOrder() const { return drawOrder_; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Widget>& t);

protected:
    // Fills geometry_ (cleared) in local UI units. The base draws nothing.
    virtual void OnFill(UIGeometry& geometry, float pixelsPerUnit) {}
    bool changed_ = true;
    float filledAt_ = 0.0f;  // the pixels-per-unit the geometry was built for

private:
    friend class UISystem;
    int width_ = 100;
    int height_ = 100;
    Pivot pivot_ = Pivot::Center;
    int depth_ = 0;
    Color color_ = Color::white();
    UIBlend blend_ = UIBlend::Alpha;
    UIGeometry geometry_;
    int drawOrder_ = -1;
};

}  // namespace engine
