#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// A page-by-page tutorial view with one navigation button per page reached. It stops the game while it
// is shown and gives back the time scale it found when it goes, however it is closed.
class Tutorial : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> pages;
    std::vector<engine::Ref<engine::SceneObject>> navButtons;
    int totalPages = 0;
    int curPage = 0;

    void ShowNext();
    void GoToPage(int pageIndex);
    void ResetTutorial();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<Tutorial>& t);

private:
    static void SetShown(std::vector<engine::Ref<engine::SceneObject>>& list, int index, bool shown);
    bool stoppedTime_ = false;
    float foundTimeScale_ = 1.0f;
};
