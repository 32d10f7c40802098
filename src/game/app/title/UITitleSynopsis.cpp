/*
 * Types the story out page by page over a picture, then fades and removes itself. Typewriter does
 * the showing and picks up at currentIndex whenever it is restarted, so that index carries the
 * progress. OnClickScreen stops or restarts it, and OnFrame restarts it once a page completed by a
 * tap has stood for the pause. After the last page the routine waits for endPlaying, which a tap
 * sets.
 */
#include "game/app/title/UITitleSynopsis.h"

#include "base/Unicode.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Texture.h"
#include "game/app/title/TitleArtRotator.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kSecondsPerCharacter = 0.1f;
constexpr float kPauseSeconds = 3;
constexpr float kFadeSeconds = 0.5f;
constexpr float kRemoveAfterSeconds = 0.8f;
constexpr float kBandHeight = 240;

}  // namespace

std::string UITitleSynopsis::TextOf(int page) {
    // Keys count from 1, so page 0 reads Title_Synopsis_Description1.
    return Utility::GetTitleText(Concat("Title_Synopsis_Description", page + 1));
}

std::shared_ptr<Texture> UITitleSynopsis::PictureOf(int page) {
    return Texture::Load(Format("Title/open_main_bg00{0}", page + 1));
}

Ref<Label> UITitleSynopsis::BuildCaption(Ref<Node> parent) {
    const auto band = Theme::Image(parent, "Band", "ui_fade", {0, 0, 8, 8}).Tint(Color::Black.WithAlpha(0.9f));
    band->flipY = true;
    band->AnchorTo(nullptr);
    band->SetAnchor(Side::Top, Anchor::OnScreen(0, kBandHeight));
    return Theme::Body(parent, "Caption", "", {0, -280, 680, 112}).Font(28).Pin(Pivot::Bottom);
}

Ref<UITitleSynopsis> UITitleSynopsis::Create(Ref<Node> parent) {
    const Ref<UITitleSynopsis> synopsis = Theme::Page(parent, "TitleSynopsis")->node->Add<UITitleSynopsis>();
    Theme::Dim(synopsis, CLICK_ON(synopsis, OnClickScreen), "Screen");
    synopsis->SynopsisImg = Theme::Picture(synopsis, "Picture", {0, 0, 8, 8});
    synopsis->SynopsisImg->AnchorTo(nullptr);
    synopsis->SynopsisImg->node->Add<TitleArtRotator>();
    // Typewriter uses the picture and the caption without a check, so both must be set before
    // OnStart runs.
    synopsis->SynopsisTxt = BuildCaption(synopsis->node);
    return synopsis;
}

void UITitleSynopsis::OnStart() {
    for (int page = 0; page < kPageCount; ++page) SynopsisStringList.push_back(TextOf(page));
    Restart(typing, Typewriter());
}

void UITitleSynopsis::OnFrame() {
    if (!isSkipping) return;
    waitTime += Time::Delta();
    if (waitTime <= kPauseSeconds) return;
    waitTime = 0;
    Restart(typing, Typewriter());
}

Routine UITitleSynopsis::Typewriter() {
    isSkipping = false;
    for (; PagesRemain(); ++currentIndex) {
        SynopsisImg->SetTexture(PictureOf(currentIndex));
        const std::string_view page = SynopsisStringList.at(currentIndex);
        for (std::size_t end = 0; end < page.size();) {
            // Moves by whole code points, since a cut inside a multi-byte character would give
            // broken text.
            NextCodePoint(page, end);
            SynopsisTxt->SetText(page.substr(0, end));
            co_await Seconds(kSecondsPerCharacter);
        }
        co_await Seconds(kPauseSeconds);
    }

    co_await Until([this] { return endPlaying; });
    TweenAlpha::Begin(node, kFadeSeconds, 0);
    co_await Seconds(kRemoveAfterSeconds);
    if (!Scene::FindNode("TitleSetNickName(Clone)")) SoundManager::Instance()->SetBGMVolume(0, false);
    node->Destroy();
}

void UITitleSynopsis::OnClickScreen() {
    if (SynopsisStringList.empty()) return;
    if (!PagesRemain()) {
        endPlaying = true;
        // A tap that completed the last page has stopped the routine, so nothing is waiting for
        // endPlaying. With no pages left, the restarted routine passes its loop and goes straight
        // to the fade.
        if (isSkipping) Restart(typing, Typewriter());
        return;
    }

    if (!isSkipping) {
        // The index moves on whether the page is complete or not, so the next Typewriter starts
        // with the following page.
        const std::string& page = SynopsisStringList.at(currentIndex++);
        if (SynopsisTxt->Text().size() < page.size()) {
            typing.Stop();
            SynopsisTxt->SetText(page);
            isSkipping = true;
            return;
        }
    }
    Restart(typing, Typewriter());
}

}  // namespace vorlane
