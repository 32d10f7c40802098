/*
 * Shows the account's mail one page at a time, with bulk deletion of read mail and bulk claiming
 * of rewards. The list on screen is rebuilt from the account's MailList on each use, with a status
 * mail from OpsOrder put in front when there is one. Server requests finish in callbacks, which
 * then refresh the rows, the marks and CheckMailTime. PopupOpen sets the page range within which
 * the page buttons move.
 */
#include "game/content/missions/UIMail.h"

#include <algorithm>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/events/OpsOrder.h"
#include "game/content/missions/MailExpiry.h"
#include "game/content/missions/MailSlot.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/MailInfo.h"
#include "game/social/arena/RankingManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

/// The marker is nine hours behind the server's clock.
constexpr double kCheckMailLagHours = -9;

AccountManager& Account() {
    return *AccountManager::Instance();
}

}  // namespace

// Rounds up in whole numbers: if PageSize were 10, 21 mails would give (21 + 9) / 10 = 3 pages.
int UIMail::PagesFor(int mailCount) {
    return mailCount <= 0 ? 0 : (mailCount + PageSize - 1) / PageSize;
}

// The status mail takes index 0 and shifts the account's mails down by one. It is not part of
// MailList, so it counts towards pages and the empty mark but not towards AnyUnclaimed or the bulk
// claim.
std::vector<std::shared_ptr<MailInfo>> UIMail::BuildView() {
    std::vector<std::shared_ptr<MailInfo>> view;
    if (std::shared_ptr<MailInfo> status = OpsOrder::StatusMail()) view.push_back(std::move(status));
    const RecordList<MailInfo>& mails = Account().MailList;
    view.insert(view.end(), mails.begin(), mails.end());
    return view;
}

int UIMail::ViewCount() {
    return static_cast<int>(BuildView().size());
}

bool UIMail::AnyUnclaimed() const {
    return std::ranges::any_of(Account().MailList, [](const auto& mail) { return mail && mail->status == 0; });
}

// AllDeleteReadMail later hands this time to MailReadUpdated.
void UIMail::TakeCheckMailTime() {
    CheckMailTime = Account().ServerTime().AddHours(kCheckMailLagHours);
}

void UIMail::SetEmptyMark() {
    SetShown(notiEmptyMailObj, ViewCount() < 1);
}

void UIMail::OnCreate() {}

void UIMail::OnStart() {
    SetActiveChildObj(false);
    Account().MailList.clear();
    InitMailSlot();
    const Ref<UIMail> self = this;
    NetworkManager::Instance()->MailReadAll([self] {
        // The reply may come after the screen is gone, so `self` is tested before use.
        if (!self) return;
        if (!self->MailTabNotiImg.empty()) SetShown(self->MailTabNotiImg.front(), self->AnyUnclaimed());
        if (UiManager::Instance) SetShown(UiManager::Instance->MailNewObj, self->AnyUnclaimed());
        self->SetEmptyMark();
        self->TakeCheckMailTime();
    });
}

void UIMail::InitMailSlot() {
    // Rows are made once and reused; a second set would make SetMailSlot run past one page.
    if (!MailSlotList.empty()) return;
    for (int i = 0; i < PageSize; ++i) MailSlotList.push_back(MailSlot::Make(MailSlotGrid->node));
}

void UIMail::PopupOpen() {
    if (UiManager::Instance) UiManager::Instance->CloseAllPopup();
    CurrentPage = 0;
    // Holds back OnClickGetAllReward until the reply has been handled.
    isNetworking = true;
    const Ref<UIMail> self = this;
    NetworkManager::Instance()->MailReadAll([self] {
        if (!self) return;
        // Purging comes before counting, so that purged mails add no pages.
        MailExpiry::Purge(AccountManager::Instance().Get());
        const int count = ViewCount();
        SetShown(self->MailPageObj, count > 0);
        self->MaxPage = PagesFor(count);
        self->TakeCheckMailTime();
        self->SetActiveChildObj(true);
        self->SetMailSlot();
        SetShown(self->notiEmptyMailObj, count < 1);
        self->isNetworking = false;
    });
}

void UIMail::PopupClose() {
    SetActiveChildObj(false);
    if (UiManager::Instance) SetShown(UiManager::Instance->MailNewObj, AnyUnclaimed());
}

void UIMail::SetMailSlot() {
    const std::vector<std::shared_ptr<MailInfo>> view = BuildView();
    // With a PageSize of 10, page index 2 starts at 20, so row 3 shows view[23]. A negative page
    // is raised to 0, since it would become a huge unsigned index.
    const std::size_t first = static_cast<std::size_t>(std::max(CurrentPage, 0)) * PageSize;
    for (std::size_t i = 0; i < MailSlotList.size(); ++i) {
        const Ref<MailSlot>& row = MailSlotList[i];
        const std::size_t at = first + i;
        if (at < view.size()) {
            SetShown(row->node, true);
            row->node->SetSiblingIndex(static_cast<int>(i));
            row->SetMail(view[at]);
        } else {
            SetShown(row->node, false);
            row->Clear();
        }
    }
    MailPage->SetText(Format("{0} / {1}", CurrentPage + 1, MaxPage));
    MailSlotGrid->Reposition();
    if (MailSlotScrollView) MailSlotScrollView->ResetPosition();
}

void UIMail::OnClickTab() {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
}

void UIMail::OnClickNextPageBtn() {
    if (MaxPage <= 0) return;
    // Wraps past the end: with 3 pages, index 2 gives (2 + 3 + 1) % 3 = 0.
    CurrentPage = (CurrentPage + MaxPage + 1) % MaxPage;
    SetMailSlot();
}

void UIMail::OnClickPrevPageBtn() {
    if (MaxPage <= 0) return;
    // Adding MaxPage keeps the left side from going negative, as % would keep the sign: with 3
    // pages, index 0 gives 2.
    CurrentPage = (CurrentPage + MaxPage - 1) % MaxPage;
    SetMailSlot();
}

void UIMail::OnClickAllDeleteReadMail() {
    if (!UISystem::Instance) return;
    const Ref<UIMail> self = this;
    UISystem::Instance->OpenChoicePopup("", UiManager::GetText("UI_Mail_Delete_Message"), [self] {
        if (self) self->AllDeleteReadMail();
    });
}

void UIMail::AllDeleteReadMail() {
    // The status mail has no entry in MailList, so it is dismissed here and the rows are redrawn
    // without waiting for the server.
    const bool dismissed = OpsOrder::DismissDoneStatus();
    if (dismissed) {
        SetMailSlot();
        SetEmptyMark();
    }

    std::vector<std::string> ids;
    for (const auto& mail : Account().MailList) {
        if (mail && mail->status != 0) ids.push_back(mail->_id);
    }
    if (ids.empty()) {
        // Nothing is sent without ids; the toast then appears only if the status mail went.
        if (dismissed) UISystem::Toast("UI_Mail_Delete_Result");
        return;
    }

    const Ref<UIMail> self = this;
    NetworkManager::Instance()->MailsDelete(ids, [self, ids] {
        NetworkManager::Instance()->MailReadUpdated(self ? self->CheckMailTime : DateTime(), [self, ids] {
            // The account's list is updated and saved even if the screen is gone; only what
            // follows the `self` test needs it.
            if (RankingManager::Instance) RankingManager::Instance->DeleteServerMails(ids);
            std::erase_if(Account().MailList, [](const auto& mail) { return !mail || mail->status != 0; });
            Account().SaveMailList();
            if (!self) return;
            self->SetMailSlot();
            self->SetEmptyMark();
            UISystem::Toast("UI_Mail_Delete_Result");
            self->TakeCheckMailTime();
        });
    });
}

void UIMail::CheckMailNoti() {
    if (CurrentTab >= 0 && CurrentTab < static_cast<int>(MailTabNotiImg.size())) {
        SetShown(MailTabNotiImg[CurrentTab], AnyUnclaimed());
    }
    // Reads the badges' state, so the current tab's badge has to be set first.
    const bool anyLit =
        std::ranges::any_of(MailTabNotiImg, [](const Ref<Node>& badge) { return badge && badge->ActiveSelf(); });
    if (UiManager::Instance) SetShown(UiManager::Instance->MailNewObj, anyLit);
}

void UIMail::OnClickGetAllReward() {
    // Expired rank mails are left out: a single claim refuses them, and the next opening purges them.
    const DateTime now = Account().ServerTime();
    // Shared pointers keep these mails alive for the routine even if MailList changes meanwhile.
    std::vector<std::shared_ptr<MailInfo>> unclaimed;
    for (const auto& mail : Account().MailList) {
        if (mail && mail->status == 0 && !MailExpiry::IsExpired(mail.get(), now)) unclaimed.push_back(mail);
    }
    if (isNetworking || unclaimed.empty()) return;
    Start(GetAllReward(std::move(unclaimed)));
}

}  // namespace vorlane
