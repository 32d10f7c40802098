// The four timed buffs that a rewarded ad grants.
#include "engine/Time.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/GuideProgress.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/AdBuffEntry.h"
#include "game/ui/hud/HudText.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

/// Where everything about one buff is kept.
struct AdBuff {
    // These are pointers to members: the values stay in the account, the session and the HUD, and
    // one set of functions serves all four buffs.
    float AccountManager::* secondsLeft;
    const char* preference;
    bool GameManager::* isOn;
    Ref<Label> UiManager::* countdown;
    Ref<Node> UiManager::* effect;
    int guideParameter;
};

/// In the order of `AccountManager::AdvBuffCount`.
constexpr std::array<AdBuff, 4> kAdBuffs = {{
    {&AccountManager::AdvBuff1Time, LocalDataManager::KEY_AD_BUFFS[0], &GameManager::isActiveAdvBuff_1,
     &UiManager::atkTime, &UiManager::AdBuff1Effect, 1},
    {&AccountManager::AdvBuff2Time, LocalDataManager::KEY_AD_BUFFS[1], &GameManager::isActiveAdvBuff_2,
     &UiManager::moveTime, &UiManager::AdBuff2Effect, 1},
    {&AccountManager::AdvBuff3Time, LocalDataManager::KEY_AD_BUFFS[2], &GameManager::isActiveAdvBuff_3,
     &UiManager::moneyTime, &UiManager::AdBuff3Effect, 1},
    {&AccountManager::AdvBuff4Time, LocalDataManager::KEY_AD_BUFFS[3], &GameManager::isActiveAdvBuff_All,
     &UiManager::puristoneTime, &UiManager::AdBuff4Effect, 2},
}};

// Writes the time left to the account, the preference and the countdown's text together, so that
// the three agree. Both the start of a buff and each frame of its countdown go through here.
void SetSecondsLeft(UiManager& hud, const AdBuff& buff, float seconds) {
    (*AccountManager::Instance()).*buff.secondsLeft = seconds;
    Preferences::SetFloat(buff.preference, seconds);
    (hud.*buff.countdown)->SetText(HudText::Clock(seconds));
}

}  // namespace

void UiManager::OnClickADAttackSpeed(const Tables::ADBuffData* buffData) {
    StartAdBuff(0, buffData);
}

void UiManager::OnClickADMove(const Tables::ADBuffData* buffData) {
    StartAdBuff(1, buffData);
}

void UiManager::OnClickADGold(const Tables::ADBuffData* buffData) {
    StartAdBuff(2, buffData);
}

void UiManager::OnClickADPuristoneUp(const Tables::ADBuffData* buffData) {
    StartAdBuff(3, buffData);
}

// Starts a buff, or only shows its description where it already runs: a second call never tops up
// the time left.
void UiManager::StartAdBuff(std::size_t index, const Tables::ADBuffData* buffData) {
    if (!buffData) return;
    const AdBuff& buff = kAdBuffs.at(index);
    GameManager& session = *GameManager::Instance;
    if (session.*buff.isOn) {
        SetAdvBuffDesc(buffData);
        return;
    }

    const std::vector<int>& uses = AccountManager::Instance()->AdvBuffCount;
    // The day's count includes this use already.
    const bool isFree = (index < uses.size() ? uses[index] : 0) <= buffData->Ad_Buff_Free_Count;
    // With a free count of 2, the first two uses of the day last Ad_Buff_Free_Time and the third
    // lasts Ad_Buff_Time. An index beyond the list of uses counts as 0 uses.
    SetSecondsLeft(*this, buff, static_cast<float>(isFree ? buffData->Ad_Buff_Free_Time : buffData->Ad_Buff_Time));
    session.*buff.isOn = true;

    GuideProgress::Count(GUIDE_MISSION_TYPE::WATCHING_ADS, buff.guideParameter, 1);
    SetShown(this->*buff.effect, true);
    // Called after the flag has changed, as at the buff's end in ADUpdate, so that it runs against
    // the new state.
    session.ADBuffSet();
}

bool UiManager::AdBuffIconOpensWindow(int index) {
    const AdBuff& buff = kAdBuffs.at(static_cast<std::size_t>(index));
    const bool runs = GameManager::Instance && (*GameManager::Instance).*buff.isOn;
    // A missing window or an offer list too short for the index also gives true. False therefore
    // promises OnClickAdBuffIcon that the window exists and that `offers.at(index)` finds an
    // entry.
    return !runs || !UIAdvBuff::Instance || index >= std::ssize(UIAdvBuff::Instance->ADBuffDataList);
}

Ref<UIPopup> AdBuffEntry::EntryWindow() const {
    return UiManager::AdBuffIconOpensWindow(index) ? Ref<UIPopup>(UIAdvBuff::Instance) : nullptr;
}

// Asks the same question as AdBuffEntry::EntryWindow, so the window that the entry reports and the
// one that the tap opens can't drift apart.
void UiManager::OnClickAdBuffIcon(int index) {
    const AdBuff& buff = kAdBuffs.at(static_cast<std::size_t>(index));
    if (AdBuffIconOpensWindow(index)) {
        OpenPopup(UIAdvBuff::Instance);
        return;
    }
    const std::vector<const Tables::ADBuffData*>& offers = UIAdvBuff::Instance->ADBuffDataList;

    // The box hangs from its top edge: just below the icon, whose countdown it would otherwise hide.
    constexpr float kGap = 8;
    const Ref<Node> icon = (this->*buff.countdown)->node->Parent();
    if (const Ref<UiElement> seen = UiElement::Of(icon); seen && BuffDescObj) {
        const Rect iconBox = seen->WorldBox();
        const float below = UiElement::Of((this->*buff.countdown)->node)->WorldBox().Min().y;
        // The boxes are in world space, so the gap is scaled to match. With the icon's foot at
        // 100, the countdown's at 90 and a scale of 1, the box is placed at 82.
        BuffDescObj->SetPosition(
            {iconBox.Center().x, std::min(iconBox.Min().y, below) - kGap * node->WorldScale().y, 0});
    }
    // The buff is running here, or the window would have opened above, so this call takes the
    // early branch of StartAdBuff: it shows the description and starts nothing.
    StartAdBuff(static_cast<std::size_t>(index), offers.at(static_cast<std::size_t>(index)));
}

void UiManager::SetAdvBuffDesc(const Tables::ADBuffData* buffData) {
    const Tables::BuffData* row = buffData ? Tables::BuffData::Get(buffData->Buff_Index) : nullptr;
    if (!row) return;

    // A coefficient of 0.25 reads as 25, and a row without coefficients as 0. The buff's time is
    // in seconds and is shown in whole or part minutes by the division below: 1800 gives 30.
    const std::string percent = ToText(row->coefficientMax.empty() ? 0 : row->coefficientMax.front() * 100, "#,0.##");
    const std::string description =
        HudText::Filled(buffData->Ad_Buff_Description, percent, buffData->Ad_Buff_Time / 60);
    SetBuffDesc(buffData->Ad_Buff_Name, description, -row->key, AccountManager::Instance()->NickName);
}

void UiManager::ADUpdate() {
    GameManager& session = *GameManager::Instance;
    const AccountManager& account = *AccountManager::Instance();
    // While one of these holds, no time is taken off and no buff ends here.
    if (isEnd || session.isWin || account.IsBuyDeleteAdv) return;

    for (const AdBuff& buff : kAdBuffs) {
        if (!(session.*buff.isOn)) continue;

        // Held at 0 so that the last frame stores no negative time: 0.01 seconds left less a frame
        // of 0.016 gives 0, which then counts as the end.
        const float left = std::max(account.*buff.secondsLeft - Time::Delta(), 0.0f);
        SetSecondsLeft(*this, buff, left);
        SetShown(this->*buff.countdown, left > 0);
        if (left > 0) continue;

        // With the flag cleared, the loop skips this buff from the next frame on, so the steps of
        // its end run once, and StartAdBuff can start it again.
        session.*buff.isOn = false;
        SetShown(AdvBuffNewObj, true);
        session.ADBuffSet();
    }
}

}  // namespace vorlane
