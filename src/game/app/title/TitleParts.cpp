/*
 * Puts together the backdrop, the logo and the spinner from Theme widgets. The rotator's last
 * index is what joins one scene to the next: a backdrop either hands the whole list to the rotator
 * or shows the picture at that index again.
 */
#include "game/app/title/TitleParts.h"

#include "engine/render/Texture.h"
#include "game/app/title/TitleArtRotator.h"
#include "widgets/Tween.h"
#include "widgets/UiScreen.h"

namespace vorlane::TitleParts {
namespace {

constexpr std::array kPictures = {"Title/TitleArt_0", "Title/TitleArt_1"};
constexpr float kShadeHeight = 260;
constexpr Vec2 kLogoSize{580, 232};
constexpr float kLogoFromTop = 104;
constexpr float kPortraitLogoFromTop = 264;
constexpr int kSpinnerLights = 8;
constexpr float kSpinnerRadius = 22;

}  // namespace

std::span<const char* const> Pictures() {
    return kPictures;
}

void Backdrop(Under parent, bool takesNext) {
    const auto picture = Theme::Picture(parent, "TitleArt", {Vec2::Zero, UiScreen::Size()});
    picture->AnchorTo(nullptr);
    if (takesNext) {
        picture->node->Add<TitleArtRotator>(std::vector<std::string>(kPictures.begin(), kPictures.end()));
    } else {
        // at() throws for an index beyond the list, so a list that is made shorter must still
        // cover what LastIndex may return.
        picture->SetTexture(Texture::Load(kPictures.at(TitleArtRotator::LastIndex())));
        picture->node->Add<TitleArtRotator>();
    }

    const auto shade = Theme::Image(parent, "Shade", "ui_fade", {0, 0, 8, 8}).Tint(Theme::kNavy.WithAlpha(0.85f));
    shade->flipY = true;
    shade->AnchorTo(nullptr);
    shade->SetAnchor(Side::Top, Anchor::OnScreen(0, kShadeHeight));
}

Piece<Widget> Logo(Under parent) {
    const auto logo = Theme::Group(parent, "TitleImg", LogoPosition());
    Theme::Picture(logo, "Logo", {Vec2::Zero, kLogoSize})->SetTexture(Texture::Load("Title/Logo"));
    return logo;
}

Vec2 LogoPosition() {
    // Measured upwards from the middle of the screen: a landscape screen 720 high gives 360 - 104
    // = 256.
    return {0, UiScreen::Size().y / 2 - (UiScreen::IsPortrait() ? kPortraitLogoFromTop : kLogoFromTop)};
}

Piece<Widget> Spinner(Under parent, Pair2 position) {
    const auto spinner = Theme::Group(parent, "Spinner", position);
    for (int i = 0; i < kSpinnerLights; ++i) {
        // Each light is smaller and fainter than the one before. Light 4 has share 0.5, so it sits
        // opposite light 0 with size 9.5 and alpha 0.6.
        const float share = static_cast<float>(i) / kSpinnerLights;
        const Vec3 place = Quat::Euler({0, 0, 360 * share}) * Vec3(0, kSpinnerRadius, 0);
        Theme::Icon(spinner, "Light", "ui_circle", {place.x, place.y}, 13 - 7 * share)
            .Tint(Theme::kTitle.WithAlpha(1 - 0.8f * share));
    }
    // A full turn ends where it began, so the loop shows no jump.
    TweenRotation::Begin(spinner, 1, {0, 0, -360})->style = TweenStyle::Loop;
    return spinner;
}

}  // namespace vorlane::TitleParts
