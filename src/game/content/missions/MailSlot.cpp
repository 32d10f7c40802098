/*
 * Fills one mailbox row from a mail and carries out its claim. SetMail draws the texts and cells
 * and gathers the rewards by key in RewardDic; the claim, the result popup and the log later read
 * them from there. OnClickReward sends the request, and its callback leads to OnMailProcessed,
 * which grants the goods and refills the page. The isNetworking flag spans the two, so a second
 * press in between does nothing.
 */
#include "game/content/missions/MailSlot.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/OpsOrder.h"
#include "game/content/missions/MailExpiry.h"
#include "game/content/missions/UIMail.h"
#include "game/content/shop/BMManager.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

constexpr const char* kClaimedSprite = "com_btn_012";
constexpr const char* kClaimableSprite = "com_btn_009";
constexpr Color kGreyText = Color::Hex(0x9aa0ad);

bool IsClaimed(const MailInfo& mail) {
    return mail.status != 0;
}

}  // namespace

std::string MailSlot::MailLanguage() {
    return Utility::GetLangForNotice();
}

// Prefers the entry in the given language, then the English one, then the mail's own title looked
// up as a text key. An empty language goes straight to English, even if an entry has an empty
// code.
std::string MailSlot::TitleOf(const MailInfo& mail, const std::string& language) {
    const auto& entries = mail.content.list;
    const auto in = [&](std::string_view lang) {
        return std::ranges::find(entries, lang, &MailInfo::MailContent::MailContentInfo::lang);
    };
    if (const auto found = in(language); !language.empty() && found != entries.end()) return found->title;
    if (const auto english = in("en"); english != entries.end()) return english->title;
    return UiManager::GetText(mail.title);
}

std::string MailSlot::DateOf(const MailInfo& mail) {
    const DateTime shown = mail.createdAt != DateTime() ? mail.createdAt : mail.expireAt;
    return shown != DateTime() ? shown.ToString("yyyy-MM-dd HH:mm") : std::string();
}

void MailSlot::SplitPieces(int key, std::int64_t total, std::vector<int>& keys, std::vector<int>& counts) {
    // A total of 5000000000 gives three pieces under the same key: 2147483647, 2147483647 and
    // 705032706. A total of zero or less adds nothing.
    for (std::int64_t left = total; left > 0; left -= kPiece) {
        keys.push_back(key);
        counts.push_back(static_cast<int>(std::min(left, kPiece)));
    }
}

int MailSlot::ClampShow(std::int64_t value) {
    return static_cast<int>(std::min(value, kPiece));
}

void MailSlot::GrantEntitlementsIfAny(const MailInfo& mail) {
    for (const std::string& entry : mail.entitlements) {
        const std::optional<std::int64_t> key = ParseInt64(entry);
        // An entry that is no whole number, or does not fit an int, is passed over, and the
        // entries after it are still granted.
        if (!key || *key < INT32_MIN || *key > INT32_MAX) continue;
        BMManager::GrantOwnedProduct(static_cast<int>(*key), 1);
    }
}

void MailSlot::SetMail(const std::shared_ptr<MailInfo>& mail) {
    // A row is used again for other mails, so the old totals must go first, or they would be added
    // to the new ones.
    RewardDic.clear();
    mMailInfo = mail;
    if (!mail) return Clear();

    MailTitleTxt->SetText(TitleOf(*mail, MailLanguage()));
    MailDateTxt->SetText(DateOf(*mail));

    const auto& lines = mail->items.list;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int key = ParseInt(lines[i].key).value_or(0);
        const Ref<ItemSlot> cell = CellAt(i);
        cell->SetSlotInfo(key, ClampShow(lines[i].count), "");
        // Comes after SetSlotInfo, which gets the clamped count; for larger counts the label is
        // then rewritten with the true one.
        FixCountLabel(cell, lines[i].count);
        SetShown(cell->node, true);
        // Two lines with one key keep a cell each but share a total here: 100 and 50 are granted
        // as 150.
        RewardDic[key] = SaturatingAdd(RewardDic[key], lines[i].count);
    }
    // Hides the cells left over from a longer mail: after one with five lines, a mail with two
    // hides the last three.
    for (std::size_t i = lines.size(); i < RewardItemSlot.size(); ++i) SetShown(RewardItemSlot[i]->node, false);
    RewardItemGrid->Reposition();
    if (RewardItemSlotScrollView) RewardItemSlotScrollView->ResetPosition();

    ShowClaimed(IsClaimed(*mail));
    // Must follow ShowClaimed, which sets the badge and the claimed background that a status mail
    // hides. The other branch shows the button again, as the row may have held a status mail
    // before.
    if (OpsOrder::IsStatusMail(*mail)) {
        SetShown(ReceiveBtn->node, false);
        SetShown(GetRewardBG, false);
        SetShown(MailNewObj, false);
    } else {
        SetShown(ReceiveBtn->node, true);
    }
}

void MailSlot::ShowClaimed(bool claimed) {
    ReceiveBtn->SetNormalSprite(claimed ? kClaimedSprite : kClaimableSprite);
    ReceiveBtn->SetInteractable(!claimed);
    ReceiveText->SetText(UiManager::GetText(claimed ? "UI_MAIL_REWARD_RECEIVED" : "UI_MAIL_REWARD_RECEIVE"));
    ReceiveText->SetColor(claimed ? kGreyText : originColor);
    SetShown(MailNewObj, !claimed);
    SetShown(GetRewardBG, claimed);
}

void MailSlot::Clear() {
    RewardDic.clear();
    mMailInfo = nullptr;
    for (const Ref<ItemSlot>& cell : RewardItemSlot) cell->SetEmpty();
}

void MailSlot::FixCountLabel(Ref<ItemSlot> cell, std::int64_t count) {
    // Counts up to kPiece were passed on unclamped and need no rewrite. A count of 3000000000 is
    // written as "x 3000000000".
    if (count <= kPiece || !cell || !cell->CountTxt) return;
    cell->CountTxt->SetText(Format("x {0}", count));
    SetShown(cell->CountTxt->node, true);
}

// Pairs by position with BuildRewardCounts: both split RewardDic in the same order, so RewardDic
// must not change between the two calls. A key whose total needs several pieces appears several
// times.
std::vector<int> MailSlot::BuildRewardKeys() const {
    std::vector<int> keys, counts;
    for (const auto& [key, total] : RewardDic) SplitPieces(key, total, keys, counts);
    return keys;
}

std::vector<int> MailSlot::BuildRewardCounts() const {
    std::vector<int> keys, counts;
    for (const auto& [key, total] : RewardDic) SplitPieces(key, total, keys, counts);
    return counts;
}

void MailSlot::OnClickReward() {
    if (isNetworking || !mMailInfo || IsClaimed(*mMailInfo)) return;
    AccountManager& account = *AccountManager::Instance();
    // Tested again at the press, since the mail may have expired while the row was on show.
    if (MailExpiry::IsExpired(mMailInfo.get(), account.ServerTime())) {
        if (UISystem::Instance) {
            UISystem::Instance->SetMsg(
                UiText::Get("UiMsg_Mail_Expired", "수령 기한이 지난 우편입니다.", "This mail has expired."));
        }
        return;
    }

    isNetworking = true;
    // The title is set before the request goes out, because OnMailProcessed adds the items to this
    // same popup.
    if (UIItemResultPopup::Instance) UIItemResultPopup::Instance->SetText(UiManager::GetText("UI_MAIL"), "", "");
    // The callback holds the record itself, which keeps it alive until the reply even if the mail
    // list lets go of it.
    const std::shared_ptr<MailInfo> mail = mMailInfo;
    const Ref<MailSlot> self = this;
    // Settled before the request and handed to the callback, so that the reply does not depend on
    // a list the claim may have changed.
    const bool isRewardBox = FindRecord(account.RewardList, &MailInfo::_id, mail->_id) != nullptr;
    const auto done = [self, mail, isRewardBox] {
        if (self) self->OnMailProcessed(mail, isRewardBox);
    };
    if (isRewardBox) {
        NetworkManager::Instance()->GetRewardBoxReward(mail->_id, false, done);
    } else {
        NetworkManager::Instance()->MailProcess(mail->_id, false, done);
    }

    if (UIMail::Instance) UIMail::Instance->CheckMailNoti();
    node->MoveToLast();
}

void MailSlot::OnMailProcessed(const std::shared_ptr<MailInfo>& mail, bool isRewardBox) {
    // The entitlements go with the claim's own save, so that neither is kept without the other.
    GrantEntitlementsIfAny(*mail);
    {
        // The route lasts to the end of this block, so it covers the grant and not the steps after
        // it.
        const auto route = ImmortalStats::Route("mail");
        const std::vector<int> keys = BuildRewardKeys();
        if (!keys.empty()) GameManager::GetRewardNoSendServer(keys, BuildRewardCounts(), true);
    }
    NetworkManager::Instance()->StampIapFixPurchaseIfNeeded(mail->_id);

    std::string log;
    // The totals are read before the page is refilled, since a refill may give this row another
    // mail and so empty RewardDic.
    for (const auto& [key, total] : RewardDic) {
        if (UIItemResultPopup::Instance) UIItemResultPopup::Instance->AddItem(key, total);
        log += Concat(key, "_", total, ", ");
    }
    FirebaseManager::LogEvent("Mail", "result", Json(log));
    // A reward box refills the page first, and shows its result even when it held nothing.
    if (isRewardBox && UIMail::Instance) UIMail::Instance->SetMailSlot();
    // A plain mail without items opens no popup. For a reward box RewardDic is not consulted, as
    // the refill above may already have changed it.
    if ((isRewardBox || !RewardDic.empty()) && UiManager::Instance && UIItemResultPopup::Instance) {
        UiManager::Instance->OpenPopup(UIItemResultPopup::Instance);
    }

    NetworkManager::Instance()->RenewalGoods({});
    if (!isRewardBox && UIMail::Instance) UIMail::Instance->SetMailSlot();
    isNetworking = false;
}

}  // namespace vorlane
