#include "game/content/cosmetics/Appearance.h"

#include "base/Format.h"
#include "engine/Errors.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/hero/CostumeViewer.h"
#include "game/content/hero/UICharInfo.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

bool MayChooseCostume(int key) {
    return Appearance::IsDressCostume(key) && Appearance::OwnsCostume(key);
}

bool MayChooseWing(int visualKey) {
    return WingCostume::IsWing(visualKey) && Appearance::OwnsWing(visualKey);
}

/// The choice is part of the save.
void Store(const char* pref, int value) {
    Preferences::SetInt(pref, value);
    CloudSyncManager::MarkLocalDirty();
    Preferences::Flush();
}

/// A choice as the preferences hold it. The look is asked for many times a frame, by the horse, the wings and the
/// tags over the hero, so the value is read again only once the preferences have changed.
class StoredChoice {
public:
    explicit StoredChoice(const char* pref) : pref(pref) {}

    int Get() {
        // The revision first: a change made while the value is read is then seen at the next call.
        const std::uint64_t now = Preferences::Revision();
        if (now != readAt) {
            key = Preferences::GetInt(pref);
            readAt = now;
        }
        return key;
    }

private:
    const char* pref;
    // Every change and every new run's reload moves the revision on, so a copy from another run is never taken.
    std::uint64_t readAt = ~std::uint64_t{0};
    int key = 0;
};

StoredChoice& ChosenCostume() {
    static StoredChoice choice(Appearance::PREF_COSTUME);
    return choice;
}

StoredChoice& ChosenWing() {
    static StoredChoice choice(Appearance::PREF_WING);
    return choice;
}

int EquippedCostume() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? account->equippedCostume : 0;
}

}  // namespace

int Appearance::CostumeSlot() {
    const int key = ChosenCostume().Get();
    if (key <= 0 || !Tables::CostumeItem::Get(key)) return 0;
    if (MayChooseCostume(key)) return key;

    // An empty list may only mean that it has not loaded yet.
    const Ref<AccountManager> account = AccountManager::Existing();
    if (account && !account->GotCostumeList.empty()) Clear(PREF_COSTUME);
    return 0;
}

int Appearance::WingSlot() {
    const int key = ChosenWing().Get();
    if (key <= 0 || !WingCostume::IsWing(key)) return 0;
    if (OwnsWing(key)) return key;

    const Ref<AccountManager> account = AccountManager::Existing();
    if (account && !account->ItemList.empty()) Clear(PREF_WING);
    return 0;
}

int Appearance::Costume() {
    const int chosen = CostumeSlot();
    return chosen > 0 ? chosen : EquippedCostume();
}

int Appearance::Wing() {
    const int chosen = WingSlot();
    return chosen > 0 ? chosen : WingCostume::EquippedForProfile();
}

std::string Appearance::ProfileCostumeImage(const std::string& equippedImg) {
    const int chosen = CostumeSlot();
    const Tables::CostumeItem* row = chosen > 0 ? Tables::CostumeItem::Get(chosen) : nullptr;
    return row && !row->ProfileImg.empty() ? row->ProfileImg : equippedImg;
}

bool Appearance::ToggleCostume(int key) {
    return Toggle(PREF_COSTUME, key, MayChooseCostume);
}

bool Appearance::ToggleWing(int visualKey) {
    return Toggle(PREF_WING, visualKey, MayChooseWing);
}

bool Appearance::Toggle(const char* pref, int key, bool (*mayChoose)(int)) {
    if (key == Preferences::GetInt(pref)) key = 0;
    if (key >= 1 && !mayChoose(key)) return false;
    Set(pref, key);
    Refresh();
    return true;
}

void Appearance::Set(const char* pref, int value) {
    _publishDirty = true;
    Store(pref, value);
}

void Appearance::Clear(const char* pref) {
    Store(pref, 0);
}

void Appearance::Refresh() {
    Errors::Guard("Appearance::Refresh", [] {
        const Ref<PlayerControl> hero = PlayerControl::Instance;
        if (hero) hero->ChangeCostume();
        WingCostume::Sync(hero, true);
        MountCostume::Sync(hero);

        const Ref<UICharInfo> panel = UICharInfo::Instance;
        if (!panel) return;
        if (panel->costumeViewer) panel->costumeViewer->SetCostumeInfo(Costume());
        panel->RefreshAppearanceInfo();
    });
}

void Appearance::PublishIfChanged() {
    const Ref<NetworkManager> network = NetworkManager::Existing();
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!_publishDirty || !network || !account) return;
    _publishDirty = false;

    // Every score carries the profile, and with it the look.
    Errors::Guard("Appearance::PublishIfChanged", [&] {
        network->RenewalScore(ToText(RANKING_TYPE::STAGE), account->BestStage());
        network->RenewalExtraRanks();
        if (const Ref<PlayerControl> hero = PlayerControl::Instance) {
            network->RenewalScore(ToText(RANKING_TYPE::POWER), hero->beforeTeamPower);
        }
    });
}

std::string Appearance::InfoLine() {
    const int chosen = CostumeSlot();
    if (chosen < 1) return {};
    const int equipped = EquippedCostume();
    const std::string worn = equipped > 0 ? NameOf(equipped) : UiText::Get("UI_Appearance_Default", "기본", "Default");
    const std::string line =
        UiText::Get("UI_Appearance_InfoLine", "외형: {0} (장착: {1})", "Look: {0} (Equipped: {1})");
    return Format(line, NameOf(chosen), worn);
}

std::string Appearance::NameOf(int costumeKey) {
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(costumeKey);
    return row ? UiManager::GetText(row->ItemName) : ToText(costumeKey);
}

}  // namespace vorlane
