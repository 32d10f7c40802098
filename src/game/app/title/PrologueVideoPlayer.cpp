/*
 * Shows the synopsis pages as a timed slide show on a root of its own, which survives a change of
 * scene. Begin builds the player, blocks other input and starts Play, which runs to Finish; a
 * double tap or the skip button gets there sooner. Finish stores the played flag and calls back at
 * once, while the node itself stays until no finger is down. IsPlaying is what other code watches.
 */
#include "game/app/title/PrologueVideoPlayer.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "game/app/title/TitleArtRotator.h"
#include "game/app/title/UITitleSynopsis.h"
#include "game/content/events/FirstDaysRemote.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"
#include "widgets/Tween.h"
#include "widgets/UiInput.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kAboveEverything = 32760;
constexpr float kShotSeconds = 4;
constexpr float kFadeSeconds = 0.6f;
constexpr float kCloseUpScale = 1.1f;

}  // namespace

void PrologueVideoPlayer::PlayIfFirstTime(std::function<void()> onComplete) {
    if (FirstDaysRemote::PrologueAuto && Preferences::GetInt(KEY_PLAYED) != 1) {
        Begin(std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

void PrologueVideoPlayer::PlayManual() {
    if (!IsPlaying) Begin({});
}

void PrologueVideoPlayer::Begin(std::function<void()> onComplete) {
    const Ref<Node> root = UiRoot::Create("PrologueVideo");
    root->KeepAcrossScenes();
    const Ref<PrologueVideoPlayer> player = root->Add<PrologueVideoPlayer>();
    player->_onComplete = std::move(onComplete);
    player->BuildLayout();

    IsPlaying = true;
    UiInput::SetBlocked(true);
    player->Start(player->Play());
}

void PrologueVideoPlayer::BuildLayout() {
    const auto page = Theme::Page(this, "Screen");
    page->SetSortingOrder(kAboveEverything);
    screen = page;
    Theme::Solid(page, "bg", Color::Black, {0, 0, 8, 8})->AnchorTo(nullptr);

    const auto shot = Theme::Group(page, "Shot").Alpha(0);
    picture = Theme::Picture(shot, "video", {Vec2::Zero, UiScreen::Size()});
    picture->node->Add<TitleArtRotator>();
    caption = UITitleSynopsis::BuildCaption(shot);

    skipButton = Theme::Image(page, "skip", "ui_round", {517, 306, 190, 60})
                     .Tint(Color::Black.WithAlpha(0.55f))
                     .Pin(Pivot::TopRight);
    Theme::Heading(skipButton, "Label", Utility::GetTitleText("Title_UI_Prologue_Skip"), {0, 0, 174, 48})
        .Tint(Color::White.WithAlpha(0.92f));
}

Routine PrologueVideoPlayer::Play() {
    // The parent is the Shot group, so one fade takes the picture and its caption together.
    const Ref<Node> shot = picture->node->Parent();
    for (int page = 0; page < UITitleSynopsis::kPageCount; ++page) {
        picture->SetTexture(UITitleSynopsis::PictureOf(page));
        picture->node->SetLocalScale(1);
        caption->SetText(UITitleSynopsis::TextOf(page));

        // The zoom lasts 4 + 0.6 = 4.6 seconds, the whole time of a page, so the picture is still
        // moving while it fades out.
        TweenScale::Begin(picture->node, kShotSeconds + kFadeSeconds, Vec3::One * kCloseUpScale);
        TweenAlpha::Begin(shot, kFadeSeconds, 1);
        co_await RealSeconds(kShotSeconds);
        TweenAlpha::Begin(shot, kFadeSeconds, 0);
        co_await RealSeconds(kFadeSeconds);
    }
    Finish();
}

void PrologueVideoPlayer::OnFrame() {
    if (_done) {
        // Only now, so that the tap which skipped does not fall through to the screen below.
        if (Input::TouchCount() == 0) node->Destroy();
        return;
    }
    // Set again each frame, so that the picture follows a change in the size of the screen.
    picture->SetSize(UiScreen::Size());
    if (Input::PointerPressed()) OnTap(UiScreen::FromPixels(Input::PointerPosition()));
}

void PrologueVideoPlayer::OnTap(Vec2 position) {
    // The first tap never counts as a second one: at time 0 the gap from the initial -10 is 10
    // seconds, far above 0.3.
    const bool isSecondTap = Time::Unscaled() - _lastTapTime <= DOUBLE_TAP_INTERVAL;
    _lastTapTime = Time::Unscaled();
    if (isSecondTap || UiElement::Of(skipButton)->WorldBox().Contains(position)) Finish();
}

void PrologueVideoPlayer::Finish() {
    // Play and a tap both lead here, and only the first to arrive gets past this line.
    if (std::exchange(_done, true)) return;
    IsPlaying = false;
    Preferences::SetInt(KEY_PLAYED, 1);
    Preferences::Flush();
    screen->SetActive(false);
    // Called last, so that the callback finds IsPlaying false and the flag stored.
    if (const auto onComplete = std::exchange(_onComplete, nullptr)) onComplete();
}

// Clears IsPlaying as well, for a player that goes away before Finish; the loading scene would
// otherwise wait for it without end.
void PrologueVideoPlayer::Release() {
    IsPlaying = false;
    UiInput::SetBlocked(false);
}

}  // namespace vorlane
