/*
 * Shows one entry of `pages` at a time and keeps `navButtons` in step with it, `curPage` being the
 * shared position. Enabling stops game time and returns to the first page, ShowNext and GoToPage
 * move the position, and disabling gives the time back.
 */
#include "game/UI/Tutorial/Tutorial.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

void Tutorial::Reflect(engine::TypeBuilder<Tutorial>& t) {
    t.Field("pages", &Tutorial::pages).Field("navButtons", &Tutorial::navButtons);
    t.Message("ShowNext", &Tutorial::ShowNext);
    t.Message("GoToPage", &Tutorial::GoToPage);
}

void Tutorial::SetShown(std::vector<engine::Ref<engine::SceneObject>>& list, int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (engine::SceneObject* o = list[static_cast<size_t>(index)].Get()) o->SetActive(shown);
}

void Tutorial::Awake() {
    // Counted once, so pages added later are not reached. It also bounds the loops over
    // `navButtons`, where SetShown skips indexes that a shorter list lacks.
    totalPages = static_cast<int>(pages.size());
}

void Tutorial::OnEnable() {
    float scale = engine::Time::timeScale();
    // A scale already at zero is another pause's doing, so it is neither recorded here nor lifted
    // in OnDisable.
    stoppedTime_ = scale > 0.0f;
    if (stoppedTime_) {
        foundTimeScale_ = scale;
        engine::Time::SetTimeScale(0.0f);
    }
    ResetTutorial();
}

void Tutorial::OnDisable() {
    // Whatever closed the view (its own control, a parent window going, a scene change), the game gets
    // back the time scale it had, unless something else has set one since.
    if (stoppedTime_ && engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(foundTimeScale_);
    stoppedTime_ = false;
}

void Tutorial::ResetTutorial() {
    curPage = 0;
    for (int k = 0; k < totalPages; ++k) {
        SetShown(pages, k, k == 0);
        SetShown(navButtons, k, k == 0);
    }
}

void Tutorial::ShowNext() {
    if (curPage + 1 < totalPages) {
        SetShown(pages, curPage, false);
        ++curPage;
        SetShown(pages, curPage, true);
        SetShown(navButtons, curPage, true);
    }
    engine::AudioSystem::Get().Play("Pop");
}

void Tutorial::GoToPage(int pageIndex) {
    if (pageIndex < 0 || pageIndex >= totalPages) return;
    curPage = pageIndex;
    for (int k = 0; k < totalPages; ++k) {
        SetShown(pages, k, k == pageIndex);
        // Buttons up to the target stay visible: a jump to page 1 of 4 shows buttons 0 and 1 and
        // hides 2 and 3.
        SetShown(navButtons, k, k <= pageIndex);
    }
    engine::AudioSystem::Get().Play("Pop");
}
