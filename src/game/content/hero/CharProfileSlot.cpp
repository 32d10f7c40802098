/*
 * Draws a portrait as a picture under a border, and lets a chooser's cell change the account's
 * choice of either. SetSlot reads `profileTb`, so the row has to be assigned first, while
 * SetRankProfile and SetEmpty need no row. A click reads back the sprite name that SetSlot put on
 * the image, sends it together with the half that is kept, and refreshes the panel in the
 * callback.
 */
#include "game/content/hero/CharProfileSlot.h"

#include "game/actions/NetworkManager.h"
#include "game/content/hero/UICharInfo.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "widgets/Atlas.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// Rows whose unlock value is one of these are free; any other value below a costume key stays locked.
constexpr int kFirstFreeUnlock = 0;
constexpr int kLastFreeUnlock = 1;
constexpr int kFirstCostumeKey = 810000;

/// Another player's build may have pictures that this one lacks.
std::string_view KnownOr(const std::string& sprite, std::string_view fallback) {
    // The result is a view into one of the arguments, so it must not outlive the string passed as
    // `sprite`.
    return Atlas::FindSprite(sprite) ? sprite : fallback;
}

}  // namespace

Ref<CharProfileSlot> CharProfileSlot::Create(Ref<Node> parent, std::string name, Vec2 position, float size) {
    const auto ground = Theme::Card(parent, std::move(name), {position, {size, size}});
    const Ref<CharProfileSlot> slot = ground->node->Add<CharProfileSlot>();
    const Place whole(0, 0, size, size);
    const float mark = size / 3;
    slot->CharIconImg = Theme::Icon(ground, "Picture", kDefaultPicture, {}, size * 0.88f);
    slot->CharSideImg = Theme::Image(ground, "Border", kDefaultBorder, whole);
    slot->CharProfileLockObj = Theme::Plate(ground, "Lock", whole).Hidden();
    Theme::Icon(slot->CharProfileLockObj, "Padlock", "ui_lock", {}, mark);
    // The mark's centre lies a third out and its half width is a sixth, so it ends flush with the
    // card's edge: at size 90 it spans 15 to 45 from the middle.
    slot->CharProfileSelectObj = Theme::Icon(ground, "Selected", "item_mark_equipped", {mark, -mark}, mark).Hidden();
    slot->CharProfileNewObj = Theme::RedDot(ground);
    return slot;
}

bool CharProfileSlot::IsProfileLocked(int unlockItem) {
    // Unlock values 0 and 1 are free, while -1 and 2 are locked. From 810000 up, the costume list
    // decides.
    if (unlockItem < kFirstCostumeKey) return unlockItem < kFirstFreeUnlock || unlockItem > kLastFreeUnlock;
    const Ref<AccountManager> account = AccountManager::Existing();
    // Without an account object a costume row counts as locked.
    return !account || !FindRecord(account->GotCostumeList, &InvenCostume::key, unlockItem);
}

std::string CharProfileSlot::Chosen(bool isSide) {
    const AccountManager& account = *AccountManager::Instance();
    const std::string& chosen = isSide ? account.CharacterProfileSideImage : account.CharacterProfileImage;
    return chosen.empty() ? (isSide ? kDefaultBorder : kDefaultPicture) : chosen;
}

void CharProfileSlot::SetSlot(bool isSide) {
    const std::string& sprite = profileTb->Profile_Icon;
    SetShown(CharIconImg, !isSide);
    (isSide ? CharSideImg : CharIconImg)->SetSprite(sprite);
    // Chosen gives the default name while nothing is chosen, so the default's cell carries the
    // mark then.
    SetShown(CharProfileSelectObj, sprite == Chosen(isSide));
    SetShown(CharProfileLockObj, IsProfileLocked(profileTb->Profile_Unlock_Item));
}

void CharProfileSlot::SetEmpty() {
    SetRankProfile(kDefaultPicture, kDefaultBorder);
    SetShown(CharProfileSelectObj, false);
    SetShown(CharProfileLockObj, false);
}

void CharProfileSlot::SetRankProfile(const std::string& profileImgName, const std::string& profileSideImgName) {
    CharSideImg->SetSprite(KnownOr(profileSideImgName, kDefaultBorder));
    CharIconImg->SetSprite(KnownOr(profileImgName, kDefaultPicture));
}

void CharProfileSlot::OnClickProfileImg() {
    const Ref<UICharInfo> panel = UICharInfo::Instance;
    // The lock is tested by the mark that SetSlot last showed, so the account is not asked again
    // here.
    if (Utility::nowScene == SCENE::TITLE || !panel || CharProfileLockObj->ActiveSelf()) return;

    // The part that is kept is stored as it shows: a border beside no chosen picture would show nowhere.
    const bool isSide = panel->ChoiceProfileTabNum == UICharInfo::kBorderTab;
    const std::string picture = isSide ? Chosen(false) : CharIconImg->SpriteName();
    const std::string border = isSide ? CharSideImg->SpriteName() : Chosen(true);
    NetworkManager::Instance()->ChangeCharacterProfileImage(picture, border, panel->Bind([panel] {
        panel->SetCharProfileInfo();
        panel->MarkChosenProfile();
    }));
    // The red dot goes at once, without waiting for the callback.
    SetShown(CharProfileNewObj, false);
}

}  // namespace vorlane
