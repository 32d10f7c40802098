/*
 * Fills the player's own portrait from the names the account has chosen, with a fallback face for
 * the picture.
 */
#include "game/content/hero/CharacterProfileImage.h"

#include "game/foundation/account/AccountManager.h"
#include "game/ui/SetShown.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr const char* kHeroFace = "cha_skin_a_rank001";

}  // namespace

std::string CharacterProfileImage::OwnPicture() {
    const std::string& chosen = AccountManager::Instance()->CharacterProfileImage;
    return chosen.empty() ? kHeroFace : chosen;
}

void CharacterProfileImage::SetMyProfileImage() {
    const AccountManager& account = *AccountManager::Instance();
    spriteName->SetSprite(OwnPicture());
    // The test is on the picture, not the border: a chosen border stays hidden beside the fallback
    // face.
    SetShown(spriteSideImage, !account.CharacterProfileImage.empty());
    spriteSideImage->SetSprite(account.CharacterProfileSideImage);
}

}  // namespace vorlane
