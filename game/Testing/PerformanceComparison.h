#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

namespace engine {
class Camera;
class SceneObject;
class UILabel;
}  // namespace engine

namespace Deeplume::Testing {

// The rendering-load test: shows one test subject at a time, as a grid of `copies` copies filling the
// camera's view at the subject's depth, so that the cost of drawing many of them can be watched.
class PerformanceComparison : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> testSubjects;
    engine::Ref<engine::UILabel> currentSubjectLabel;
    int copies = 10;
    engine::Vector2 spacing{1.0f, 1.0f};
    engine::Ref<engine::Camera> mainCamera;

    void ShowNextTestSubject();
    void ShowPreviousTestSubject();
    void HideTestSubject(int index);
    void ShowTestSubject(int index);

    int CurrentSubjectIndex() const { return _currentSubjectIndex; }
    int Columns() const { return _columns; }
    // The group of copies of a subject, once shown.
    engine::SceneObject* Group(int index) const;

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<PerformanceComparison>& t);

private:
    void ComputeViewRectangle();

    std::vector<engine::Ref<engine::SceneObject>> groups_;
    int _currentSubjectIndex = -1;
    float _targetZPosition = 0.0f;
    int _columns = 1;
    float _startX = 0.0f;
    float _startY = 0.0f;
    float _stepX = 1.0f;
    float _stepY = 1.0f;
};

}  // namespace Deeplume::Testing
