#include "game/content/hero/CharacterProfileImage.h"

#include "game/foundation/account/AccountManager.h"
#include "game/ui/SetShown.h"
#include "widgets/Sprite.h"

namespace vorlane {

void CharacterProfileImage::SetMyProfileImage() {
    const AccountManager& account = *AccountManager::Instance();
    spriteName->SetSprite(account.CharacterProfileImage);
    SetShown(spriteSideImage, !account.CharacterProfileImage.empty());
    spriteSideImage->SetSprite(account.CharacterProfileSideImage);
}

}  // namespace vorlane
