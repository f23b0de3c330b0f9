/*
 * Lays out copies of a test subject in a grid over the camera's view and switches between such
 * grids. Awake takes the depth from the first subject; Start then measures the view at that depth,
 * hides the subjects and shows number 0. The measuring has to come before the first showing,
 * because ShowTestSubject places copies from the stored start, step and column values. A grid is
 * built when its subject is first shown and kept in groups_ under the same index, so later
 * switches only turn groups on and off.
 */
#include "game/Testing/PerformanceComparison.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"

namespace Deeplume::Testing {

namespace {
// Smallest step and view width allowed, so that a spacing of zero or less neither divides by zero
// nor runs the grid backwards.
constexpr float kMinStep = 0.0001f;
}

void PerformanceComparison::Reflect(engine::TypeBuilder<PerformanceComparison>& t) {
    t.Field("testSubjects", &PerformanceComparison::testSubjects)
        .Field("currentSubjectLabel", &PerformanceComparison::currentSubjectLabel)
        .Field("copies", &PerformanceComparison::copies, 0, 10000)
        .Field("spacing", &PerformanceComparison::spacing)
        .Field("mainCamera", &PerformanceComparison::mainCamera);
    t.Message("ShowNextTestSubject", &PerformanceComparison::ShowNextTestSubject);
    t.Message("ShowPreviousTestSubject", &PerformanceComparison::ShowPreviousTestSubject);
    t.Message("HideTestSubject", &PerformanceComparison::HideTestSubject);
    t.Message("ShowTestSubject", &PerformanceComparison::ShowTestSubject);
}

void PerformanceComparison::Awake() {
    // The first subject alone sets the depth for all the grids; if it is missing, the depth stays
    // 0.
    if (!testSubjects.empty() && testSubjects.front())
        _targetZPosition = testSubjects.front()->transform.Position().z;
    groups_.assign(testSubjects.size(), {});
}

void PerformanceComparison::Start() {
    ComputeViewRectangle();
    for (const auto& subject : testSubjects)
        if (subject) subject->SetActive(false);
    ShowTestSubject(0);
}

void PerformanceComparison::ComputeViewRectangle() {
    engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::main();
    // These values stand when there is no camera: a square view reaching 5 units each way from the
    // origin.
    float h = 5.0f, aspect = 1.0f;
    engine::Vector3 camPos{};
    if (camera) {
        camPos = camera->transform().Position();
        aspect = camera->aspect();
        // Half the view's height. In perspective it is the distance times the tangent of half the
        // field of view: 10 units away at 60 degrees gives 10 * tan(30), about 5.77.
        h = camera->orthographic ? camera->orthographicSize
                                 : std::abs(_targetZPosition - camPos.z) *
                                       std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    }
    float w = h * aspect;
    _stepX = std::max(spacing.x, kMinStep);
    _stepY = std::max(spacing.y, kMinStep);
    // A half width of 5 and a step of 1 give 10 columns. A step wider than the view still gives 1,
    // which keeps the division and modulo by _columns valid.
    _columns = std::max(1, static_cast<int>(std::max(2.0f * w, kMinStep) / _stepX));
    // Half a step in from the edge puts the first copy in the middle of its cell: with the camera
    // at x = 0, w = 5 and a step of 1, it stands at -4.5.
    _startX = camPos.x - w + _stepX / 2.0f;
    _startY = camPos.y + h - _stepY / 2.0f;
}

engine::SceneObject* PerformanceComparison::Group(int index) const {
    if (index < 0 || index >= static_cast<int>(groups_.size())) return nullptr;
    return groups_[static_cast<size_t>(index)].Get();
}

void PerformanceComparison::ShowTestSubject(int index) {
    if (index < 0 || index >= static_cast<int>(testSubjects.size()) || index == _currentSubjectIndex) return;
    engine::SceneObject* subject = testSubjects[static_cast<size_t>(index)].Get();
    if (!subject) return;
    // The list was sized in Awake, so it is lengthened here if subjects have been added since.
    if (groups_.size() < testSubjects.size()) groups_.resize(testSubjects.size());
    engine::Ref<engine::SceneObject>& group = groups_[static_cast<size_t>(index)];
    if (!group) {
        engine::SceneObject* g = world().CreateObject("Instances_" + subject->name);
        group = g;
        for (int i = 0; i < copies; ++i) {
            // Fills each row from the left, then moves down: with 4 columns, copy 5 lands in
            // column 1 of row 1, both counted from 0.
            engine::Vector3 at{_startX + _stepX * static_cast<float>(i % _columns),
                               _startY - _stepY * static_cast<float>(i / _columns), _targetZPosition};
            engine::SceneObject* item = subject;
            // The subject itself serves as the first copy. Start had switched it off, so it is
            // switched on before the others are cloned from it.
            if (i == 0) {
                subject->SetActive(true);
                subject->transform.SetPosition(at);
            } else {
                item = world().Instantiate(*subject, at, subject->transform.Rotation());
                if (!item) continue;
                item->transform.SetLocalScale(subject->transform.LocalScale());
            }
            item->transform.SetParent(&g->transform, true);
        }
    } else {
        group->SetActive(true);
    }
    // On the first showing the index is still -1, for which Group returns null, so nothing is
    // hidden.
    if (engine::SceneObject* previous = Group(_currentSubjectIndex)) previous->SetActive(false);
    _currentSubjectIndex = index;
    if (currentSubjectLabel) currentSubjectLabel->SetText(subject->name);
}

void PerformanceComparison::ShowNextTestSubject() {
    int count = static_cast<int>(testSubjects.size());
    if (count) ShowTestSubject((_currentSubjectIndex + 1) % count);
}

void PerformanceComparison::ShowPreviousTestSubject() {
    int count = static_cast<int>(testSubjects.size());
    // Adding count keeps a step back from 0 out of the negatives: with 3 subjects, (0 + 3 - 1) % 3
    // is 2.
    if (count) ShowTestSubject((_currentSubjectIndex + count - 1) % count);
}

void PerformanceComparison::HideTestSubject(int index) {
    if (_currentSubjectIndex < 0 || _currentSubjectIndex >= static_cast<int>(testSubjects.size())) return;
    if (engine::SceneObject* g = Group(index)) g->SetActive(false);
}

}  // namespace Deeplume::Testing
