/*
 * In Intent mode a click shares the score text with the picture of the death; in every mode it
 * also reports an analytics event, once per enabling of the button. Awake finds the hub by its tag
 * and takes the interface controller from it. OnEnable then copies the share text from that
 * controller and clears the click flag, so both are renewed each time the button is enabled.
 */
#include "game/UI/Buttons/ButtonShareScore.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Analytics/AnalyticsToolkit.h"
#include "game/Services/Screenshots/ScreenshotController.h"
#include "game/Services/Social/NativeSharingUtility.h"
#include "game/UI/Windows/UserInterfaceController.h"

void ButtonShareScore::Reflect(engine::TypeBuilder<ButtonShareScore>& t) {
    t.Field("shareMode", &ButtonShareScore::shareMode)
        .Field("shareIconIOS", &ButtonShareScore::shareIconIOS)
        .Field("shareIconAndroid", &ButtonShareScore::shareIconAndroid);
    t.Message("OnClick", &ButtonShareScore::OnClick);
}

const char* ButtonShareScore::ShareModeName(shareModes mode) {
    switch (mode) {
        case shareModes::Intent:
            return "Intent";
        case shareModes::Facebook:
            return "Facebook";
        case shareModes::Twitter:
            return "Twitter";
        case shareModes::GooglePlus:
            return "GooglePlus";
        case shareModes::Whatsapp:
            return "Whatsapp";
    }
    // Reached only by a value that matches none of the listed modes.
    return "Unknown";
}

void ButtonShareScore::Awake() {
    if (engine::SceneObject* hub = world().FindWithTag("GameManager"))
        gameManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = gameManager.Get()) userInterfaceController = hub->userInterfaceController;
    if (engine::SceneObject* icon = shareIconIOS.Get()) icon->SetActive(false);
    if (engine::SceneObject* icon = shareIconAndroid.Get()) icon->SetActive(true);
}

void ButtonShareScore::OnEnable() {
    clicked = false;
    // The text is copied here, not at the click, so the controller must have set it before the
    // button is enabled. Without a controller the earlier text stays.
    if (UserInterfaceController* ui = userInterfaceController.Get()) textToShare = ui->scoreTextToShare;
}

void ButtonShareScore::OnClick() {
    ShareScore();
}

void ButtonShareScore::ShareScore() {
    UserInterfaceController* ui = userInterfaceController.Get();
    // Tested before `clicked` is set, so a click refused by the lock leaves the analytics event
    // for a later one.
    if (ui && ui->UILock) return;
    GameManager* hub = gameManager.Get();
    if (shareMode == shareModes::Intent) {
        // The copy of this death, read now: until its watermark is composed there is none to share.
        ScreenshotController* shots = hub ? hub->screenshotController.Get() : nullptr;
        const engine::Image* textureToShare =
            shots && shots->HasWatermark() ? &shots->WatermarkedTex : nullptr;
        if (!textureToShare)
            engine::Log::Warning("ButtonShareScore: the death picture is not ready to share");
        // The sheet's answer only logs (in the sharing utility), so a window closed before it arrives
        // has nothing left to update.
        NativeSharingUtility::ShareMedia(kSubject, textToShare, textureToShare);
    }
    // Sharing repeats with every click; only the event below is held to one until the button is
    // enabled again.
    if (clicked) return;
    clicked = true;
    // Without a hub the event still goes out, with score 0, difficulty 0 and the cause None.
    AnalyticsToolkit::AnalyticsCustomEvent(
        "buttonShareScore", {{"shareMode", ShareModeName(shareMode)},
                             {"score", std::to_string(hub ? hub->curScore : 0)},
                             {"difficulty", std::to_string(hub ? hub->Difficulty : 0)},
                             {"causeOfDeath", DeathTypeName(hub ? hub->causeOfDeath : DeathType::None)}});
}
