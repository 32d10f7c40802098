// The arena's records tab: the player's attacks and the defences that the server reports, each row opening the
// opponent's profile and a lost one offering revenge.

#include "base/Format.h"
#include "base/Json.h"
#include "engine/Time.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaRecordExtras.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

/// How long a look-up of an opponent keeps rows and revenge from starting another.
constexpr double kLookUpBusySec = 10;

}  // namespace

void UIArena::OnClickRecordTab() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    SetSideTabActive(TAB_RECORD);
    SetRecordInfo();
    if (UIGuideMisstion::Instance)
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 9, 1);
}

std::string UIArena::RecordResultText(const ArenaBattleRecord& r) {
    const std::string outcome = r.isWin ? "[58c8ff]" + UiManager::GetText("UI_Arena_WinShort") + "[-]"
                                        : "[ff7373]" + UiManager::GetText("UI_Arena_LoseShort") + "[-]";
    std::string text = Format("{0}  vs {1}", outcome, ArenaRecordExtras::DisplayNick(&r));
    if (r.isDefense && r.scoreDelta > 0) text += Format("  [58c8ff]+{0}[-]", r.scoreDelta);
    if (r.isDefense && r.scoreDelta < 0) text += Format("  [ff7373]{0}[-]", r.scoreDelta);
    return text;
}

std::string UIArena::PointChangeText(std::int64_t before, std::int64_t after) {
    if (after == before) return "0";
    return Format("{0}{1}", after - before > 0 ? "+" : "", ToText(after - before, "#,0"));
}

void UIArena::SetRecordInfo() {
    FetchDefenseRecordsOnce();
    AccountManager& account = *AccountManager::Instance();
    const auto records = AccountManager::LoadArenaRecords();
    const auto wins = std::ranges::count_if(records, [](const auto& r) { return r && r->isWin; });
    const auto losses = static_cast<std::int64_t>(records.size()) - wins;
    const std::int64_t current = std::max(0, account.ArenaScore);

    if (RecordArenaNumTxt)
        RecordArenaNumTxt->SetText(Utility::FmtSafe(UiManager::GetText("UI_Arena_SeasonNum"), currentSeasonNum));
    if (RecordSeasonScoreTxt)
        RecordSeasonScoreTxt->SetText(RankScoreLine("UI_Arena_SeasonScoreLabel", ToText(current, "#,0")));
    const std::string place = account.ArenaRank < 0
                                  ? std::string("-")
                                  : Utility::FmtSafe(UiManager::GetText("UI_Arena_RankUnit"), account.ArenaRank + 1);
    if (RecordSeasonRankTxt) RecordSeasonRankTxt->SetText(place);
    if (RecordSeasonRecordTxt)
        RecordSeasonRecordTxt->SetText(Utility::FmtSafe(UiManager::GetText("UI_Arena_RecordFmt"), wins, losses));

    const std::int64_t after = !records.empty() && records[0] ? records[0]->score : current;
    const std::int64_t before = records.size() > 1 && records[1] ? records[1]->score : current;
    if (MyBeforeRankTxt) MyBeforeRankTxt->SetText(place);
    if (MyAfterRankTxt) MyAfterRankTxt->SetText(place);
    if (MyBeforePvpPointTxt) MyBeforePvpPointTxt->SetText(ToText(before, "#,0"));
    if (MyAfterPvpPointTxt) MyAfterPvpPointTxt->SetText(ToText(after, "#,0"));
    if (RankChangeValueTxt) RankChangeValueTxt->SetText("-");
    if (PvpPointChangeValueTxt) PvpPointChangeValueTxt->SetText(PointChangeText(before, after));

    for (std::size_t i = 0; i < RecordRows.size(); ++i) {
        RecordRow& row = RecordRows[i];
        if (!row.obj) continue;
        const std::shared_ptr<ArenaBattleRecord> r = i < records.size() ? records[i] : nullptr;
        if (!r) {
            row.slotBtn->onClick.Clear();
            SetRecordChallengeBtn(row.challengeBtn, false, nullptr);
            if (row.resultTxt) row.resultTxt->SetText("");
            row.obj->SetActive(false);
            continue;
        }
        const std::shared_ptr<RankerInfo> ranker = ArenaRecordExtras::Parse(r->enemyJson);
        row.obj->SetActive(true);
        if (row.resultTxt) row.resultTxt->SetText(RecordResultText(*r));
        if (row.powerTxt) {
            row.powerTxt->SetText(ranker && ranker->xbase ? Utility::PowerText(PowerV2::ArenaPower(*ranker))
                                                          : std::string());
        }
        if (row.pointTxt) row.pointTxt->SetText(ToText(r->score, "#,0"));
        if (row.timeTxt) row.timeTxt->SetText(ArenaRecordExtras::TimeText(r->atMs));
        SetRowProfile(row, ranker);
        if (r->isDefense && !ranker) {
            ArenaRecordExtras::Prefetch(r, Bind([this] {
                                            if (RecordObj && RecordObj->ActiveInHierarchy()) SetRecordInfo();
                                        }));
        }
        row.slotBtn->onClick.Set(CLICK(OnClickRecordSlot, r));
        SetRecordChallengeBtn(row.challengeBtn, ArenaRecordExtras::CanRevenge(r.get()), r);
    }
    SetShown(recordEmptyTxt, records.empty());
    if (recordGrid) recordGrid->Reposition();
}

void UIArena::FetchDefenseRecordsOnce() {
    if (std::exchange(defenseFetched, true)) return;
    if (!RankingManager::Instance) return;
    const std::string account = RankingManager::Instance->CurrentUid();
    RankingManager::Instance->FetchArenaDefenseRecords(
        Bind([this, account](std::optional<RankingManager::DefenseRecords> list) {
            if (!RankingManager::Instance || RankingManager::Instance->CurrentUid() != account) return;
            if (!list) {
                defenseFetched = false;
                return;
            }
            if (AccountManager::MergeDefenseRecords(*list)) SetRecordInfo();
        }));
}

void UIArena::SetRowProfile(RecordRow& row, const std::shared_ptr<RankerInfo>& ranker) {
    if (!row.picture) return;
    const bool show = ranker && ranker->xbase;
    SetShown(row.picture->node, show);
    if (show) {
        SetSlotProfileImage(row.picture->CharIconImg, row.picture->CharSideImg, ranker->xbase->ProfileImage,
                            ranker->xbase->ProfileSideImage);
    }
}

void UIArena::SetRecordChallengeBtn(Ref<Button> button, bool show, std::shared_ptr<ArenaBattleRecord> r) {
    if (!button) return;
    SetShown(button->node, show);
    button->onClick.Clear();
    if (show && r) button->onClick.Set(CLICK(OnClickRecordChallenge, r));
}

// ---- Look-ups of an opponent ----

bool UIArena::RecordEnemyBusy() const {
    return recordEnemyReq != 0 && Time::RealSinceStart() - recordEnemyAt < kLookUpBusySec;
}

int UIArena::RecordEnemyBegin() {
    recordEnemyAt = Time::RealSinceStart();
    recordEnemyReq = ++recordEnemySeq;
    return recordEnemyReq;
}

std::string UIArena::CurAcct() {
    return RankingManager::Instance ? RankingManager::Instance->CurrentUid() : std::string();
}

bool UIArena::RecordEnemyOk(int request, int generation, const std::string& account) {
    if (request != recordEnemyReq) return false;
    recordEnemyReq = 0;
    return generation == ArenaRecordExtras::Session && IsOpenInManager() && RankingManager::Instance &&
           RankingManager::Instance->CurrentUid() == account;
}

std::string UIArena::RevengeFailMsg(const ArenaBattleRecord* r) {
    if (ArenaRecordExtras::NotFound(r)) {
        return UiText::Get("UiMsg_Arena_RevengeNotFound", "공격한 상대를 찾을 수 없습니다.",
                           "The attacker could not be found.");
    }
    return UiText::Get("UiMsg_Arena_RevengeRetry", "상대 정보를 불러오지 못했습니다. 잠시 후 다시 시도해 주세요.",
                       "Couldn't load the opponent's info. Please try again shortly.");
}

void UIArena::OnClickRecordSlot(std::shared_ptr<ArenaBattleRecord> r) {
    if (RecordEnemyBusy()) return;
    if (!r) {
        UISystem::Instance->SetMsg(UiManager::GetText("UI_Arena_NoEnemyInfo"));
        return;
    }
    const int generation = ArenaRecordExtras::Session;
    const std::string account = CurAcct();
    if (r->enemyJson.empty()) {
        if (!r->isDefense || r->enemyPid.empty()) {
            UISystem::Instance->SetMsg(UiManager::GetText("UI_Arena_NoEnemyInfo"));
            return;
        }
        const int request = RecordEnemyBegin();
        ArenaRecordExtras::EnsureEnemy(r, Bind([this, r, request, generation, account](std::shared_ptr<RankerInfo> p) {
                                           if (!RecordEnemyOk(request, generation, account)) return;
                                           if (p) {
                                               ShowRecordEnemy(p);
                                           } else {
                                               UISystem::Instance->SetMsg(RevengeFailMsg(r.get()));
                                           }
                                       }));
        return;
    }
    const std::shared_ptr<RankerInfo> stored = ArenaRecordExtras::Parse(r->enemyJson);
    if (!stored) {
        UISystem::Instance->SetMsg(UiManager::GetText("UI_Arena_EnemyLoadFail"));
        return;
    }
    const int request = RecordEnemyBegin();
    ArenaRecordExtras::Latest(stored, Bind([this, request, generation, account](std::shared_ptr<RankerInfo> p) {
                                  if (RecordEnemyOk(request, generation, account)) ShowRecordEnemy(p);
                              }));
}

void UIArena::ShowRecordEnemy(std::shared_ptr<RankerInfo> ranker) {
    if (!ranker) {
        UISystem::Instance->SetMsg(UiManager::GetText("UI_Arena_EnemyLoadFail"));
        return;
    }
    if (!UIRankerInfo::Instance) return;
    UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
    UIRankerInfo::Instance->SetRankerInfo(ranker);
    HideRecordListWhileInfoOpen();
}

void UIArena::OnClickRewardRanker(std::shared_ptr<RankerInfo> r) {
    if (!r || !UIRankerInfo::Instance || !UiManager::Instance) return;
    UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
    UIRankerInfo::Instance->SetRankerInfo(r);
}

void UIArena::HideRecordListWhileInfoOpen() {
    if (!recordList || !recordList->ActiveSelf()) return;
    recordList->SetActive(false);
    _hiddenRecordSV = recordList;
    Start(RestoreRecordListWhenInfoClosed());
}

Routine UIArena::RestoreRecordListWhenInfoClosed() {
    const auto infoOpen = [] {
        if (!UiManager::Instance || !UIRankerInfo::Instance) return false;
        const auto& open = UiManager::Instance->PopupList;
        return std::ranges::find(open, Ref<UIPopup>(UIRankerInfo::Instance)) != open.end();
    };
    while (infoOpen()) co_await NextFrame();
    if (const Ref<Node> list = std::exchange(_hiddenRecordSV, nullptr)) {
        list->SetActive(true);
        if (recordGrid) recordGrid->Reposition();
    }
}

void UIArena::OnClickRecordChallenge(std::shared_ptr<ArenaBattleRecord> r) {
    if (!r) return;
    UISystem::Instance->OpenChoicePopup(
        UiManager::GetText("UI_Arena_Revenge_Title"), UiManager::GetText("UI_Arena_Revenge_Desc"),
        Bind([this, r] { ChallengeFromRecord(r); }), nullptr, UiManager::GetText("UI_Arena_Revenge_Confirm"),
        UiManager::GetText("UI_Arena_Revenge_Cancel"));
}

void UIArena::ChallengeFromRecord(std::shared_ptr<ArenaBattleRecord> r) {
    if (RecordEnemyBusy()) return;
    const int generation = ArenaRecordExtras::Session;
    const std::string account = CurAcct();
    if (r && r->isDefense && r->enemyJson.empty() && !r->enemyPid.empty()) {
        const int request = RecordEnemyBegin();
        ArenaRecordExtras::EnsureEnemy(r, Bind([this, r, request, generation, account](std::shared_ptr<RankerInfo> p) {
                                           if (!RecordEnemyOk(request, generation, account)) return;
                                           if (p) {
                                               ChallengeOpponent(p);
                                           } else {
                                               UISystem::Instance->SetMsg(RevengeFailMsg(r.get()));
                                           }
                                           if (RecordObj && RecordObj->ActiveInHierarchy()) SetRecordInfo();
                                       }));
        return;
    }
    if (r && !r->enemyJson.empty()) {
        const int request = RecordEnemyBegin();
        ArenaRecordExtras::Latest(ArenaRecordExtras::Parse(r->enemyJson),
                                  Bind([this, request, generation, account](std::shared_ptr<RankerInfo> p) {
                                      if (RecordEnemyOk(request, generation, account)) ChallengeOpponent(p);
                                  }));
        return;
    }
    UISystem::Instance->SetMsg(UiManager::GetText("UI_Arena_CannotChallenge"));
}

}  // namespace vorlane
