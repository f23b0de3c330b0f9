/*
 * Forwards a click to the tutorial as a jump to `pageIndex`; GoToPage ignores an index outside the
 * page range.
 */
#include "game/UI/Tutorial/TutoToPage.h"

#include "game/UI/Tutorial/Tutorial.h"

void TutoToPage::Reflect(engine::TypeBuilder<TutoToPage>& t) {
    t.Field("pageIndex", &TutoToPage::pageIndex).Field("tutorialScript", &TutoToPage::tutorialScript);
    t.Message("OnClick", &TutoToPage::OnClick);
}

void TutoToPage::OnClick() {
    if (Tutorial* tutorial = tutorialScript.Get()) tutorial->GoToPage(pageIndex);
}
