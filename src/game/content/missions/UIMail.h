#pragma once

#include <memory>
#include <vector>

#include "base/DateTime.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class Label;
class MailSlot;
class ScrollView;
struct MailInfo;

/// The mailbox: reward mails of the game itself, of the server and the recovery status, 20 a page. The player claims
/// one or all, and deletes the claimed ones. The automated mode presses `OnClickGetAllReward` and waits on
/// `isNetworking`.
class UIMail : public UIPopup {
public:
    static inline Ref<UIMail> Instance;
    static constexpr int PageSize = 20;

    /// The pages that a view of that many mails fills; 0 for none.
    static int PagesFor(int mailCount);
    /// The recovery status mail first, when there is one, then the local list in its order.
    static std::vector<std::shared_ptr<MailInfo>> BuildView();
    static int ViewCount();

    void PopupOpen() override;
    void PopupClose() override;

    void SetMailSlot();
    void OnClickTab();
    void OnClickNextPageBtn();
    void OnClickPrevPageBtn();
    void OnClickAllDeleteReadMail();
    void AllDeleteReadMail();
    /// Lights the tab badge and the HUD's mail badge while any mail is unclaimed.
    void CheckMailNoti();
    void OnClickGetAllReward();
    void OnClickClose() { ManagerClosePopup(); }

    std::vector<Ref<Node>> MailTabNotiImg;
    Ref<ScrollView> MailSlotScrollView;
    Ref<Grid> MailSlotGrid;
    Ref<Node> notiEmptyMailObj;
    Ref<Node> MailPageObj;
    Ref<Label> MailPage;
    std::vector<Ref<MailSlot>> MailSlotList;
    int CurrentTab = 0;
    int CurrentPage = 0;
    bool isNetworking = false;
    DateTime CheckMailTime;
    int MaxPage = 0;

private:
    void BuildLayout() override;  // UIMailLayout.cpp
    void OnCreate() override;
    void OnStart() override;

    void InitMailSlot();
    void TakeCheckMailTime();
    void SetEmptyMark();
    bool AnyUnclaimed() const;
    Routine GetAllReward(std::vector<std::shared_ptr<MailInfo>> mails);  // MailClaimAll.cpp
};

}  // namespace vorlane
