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
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/Widget.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// How long a look-up of an opponent keeps rows and revenge from starting another.
constexpr double kLookUpBusySec = 10;

}  // namespace

// Opens the records tab: SetRecordInfo draws it from the stored records straight away, and the
// server's defences join in a later redraw.
void UIArena::OnClickRecordTab() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    SetSideTabActive(TAB_RECORD);
    SetRecordInfo();
    if (UIGuideMisstion::Instance)
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 9, 1);
}

// Builds a row's headline from the outcome, the opponent's name and, for a defence, the change in
// score. The player's own attacks carry no change here, and a defence that changed nothing adds no
// suffix.
std::string UIArena::RecordResultText(const ArenaBattleRecord& r) {
    const std::string outcome = r.isWin ? "[58c8ff]" + UiManager::GetText("UI_Arena_WinShort") + "[-]"
                                        : "[ff7373]" + UiManager::GetText("UI_Arena_LoseShort") + "[-]";
    std::string text = Format("{0}  vs {1}", outcome, ArenaRecordExtras::DisplayNick(&r));
    if (r.isDefense && r.scoreDelta > 0) text += Format("  [58c8ff]+{0}[-]", r.scoreDelta);
    // A negative change brings its own minus, so no sign is added: a loss of 12 ends in a red -12,
    // whereas the gain above has to write its plus.
    if (r.isDefense && r.scoreDelta < 0) text += Format("  [ff7373]{0}[-]", r.scoreDelta);
    return text;
}

// Gives the signed difference with grouped digits. From 1,000 to 1,250 it returns +250; equal
// scores return a bare 0 without a sign.
std::string UIArena::PointChangeText(std::int64_t before, std::int64_t after) {
    if (after == before) return "0";
    return Format("{0}{1}", after - before > 0 ? "+" : "", ToText(after - before, "#,0"));
}

// Redraws the whole tab from the stored records and can be run again at any time: the look-up
// callbacks below call it when new data arrives. Each pass therefore resets every row that has a
// label, including clicks left by the previous pass.
void UIArena::SetRecordInfo() {
    // Comes first but does not hold up the drawing. When defences arrive and are merged, the
    // callback calls this method again, and the flag inside the fetch stops that second pass from
    // asking the server once more.
    FetchDefenseRecordsOnce();
    AccountManager& account = *AccountManager::Instance();
    const auto records = AccountManager::LoadArenaRecords();
    const auto wins = std::ranges::count_if(records, [](const auto& r) { return r && r->isWin; });
    const auto losses = static_cast<std::int64_t>(records.size()) - wins;
    // A negative stored score is shown as 0. This value also stands in below for a record that
    // does not exist.
    const std::int64_t current = std::max(0, account.ArenaScore);

    if (RecordArenaNumTxt)
        RecordArenaNumTxt->SetText(Utility::FmtSafe(UiManager::GetText("UI_Arena_SeasonNum"), currentSeasonNum));
    if (RecordSeasonScoreTxt)
        RecordSeasonScoreTxt->SetText(RankScoreLine("UI_Arena_SeasonScoreLabel", ToText(current, "#,0")));
    // The stored rank counts from zero and a negative one means no rank, so 0 is shown as place 1
    // and -1 as a dash.
    const std::string place = account.ArenaRank < 0
                                  ? std::string("-")
                                  : Utility::FmtSafe(UiManager::GetText("UI_Arena_RankUnit"), account.ArenaRank + 1);
    if (RecordSeasonRankTxt) RecordSeasonRankTxt->SetText(place);
    if (RecordSeasonRecordTxt)
        RecordSeasonRecordTxt->SetText(Utility::FmtSafe(UiManager::GetText("UI_Arena_RecordFmt"), wins, losses));

    // The first record supplies the later score and the second the earlier one, and each falls
    // back to the current score when missing. With no records both are the current score and the
    // change reads 0.
    const std::int64_t after = !records.empty() && records[0] ? records[0]->score : current;
    const std::int64_t before = records.size() > 1 && records[1] ? records[1]->score : current;
    // One place fills both rank labels, so the rank change further down is a plain dash rather
    // than a computed number.
    if (MyBeforeRankTxt) MyBeforeRankTxt->SetText(place);
    if (MyAfterRankTxt) MyAfterRankTxt->SetText(place);
    if (MyBeforePvpPointTxt) MyBeforePvpPointTxt->SetText(ToText(before, "#,0"));
    if (MyAfterPvpPointTxt) MyAfterPvpPointTxt->SetText(ToText(after, "#,0"));
    if (RankChangeValueTxt) RankChangeValueTxt->SetText("-");
    if (PvpPointChangeValueTxt) PvpPointChangeValueTxt->SetText(PointChangeText(before, after));

    // All listed challenge buttons start hidden; the loop then shows a row's own button only where
    // CanRevenge allows it.
    for (const Ref<Node>& button : BattleChallengeBtnList) SetShown(button, false);
    // Found afresh on each pass from the first row that has a parent. The grid is needed after the
    // loop for the layout, and later by the methods that hide the list or lift the profile above
    // it.
    recordGridCached = nullptr;
    // Runs over the labels of the scene, not over the records. With 10 labels and 4 records, rows
    // 4 to 9 are emptied and hidden; records beyond the last label are not drawn.
    for (int i = 0; i < static_cast<int>(BattleResultTxtList.size()); ++i) {
        const Ref<Label> label = BattleResultTxtList[static_cast<std::size_t>(i)];
        if (!label) continue;
        const Ref<Node> row = label->node->Parent();
        if (!recordGridCached && row && row->Parent()) recordGridCached = row->Parent()->Get<Grid>();
        // The row's background takes the touches.
        if (const Ref<Button> own = label->node->Get<Button>()) own->SetEnabled(false);
        const Ref<Node> background = RowChild(row, "BattleOpponentSlotBG");
        const Ref<Node> revenge = RowChild(row, "ChallengeBtn");
        const std::shared_ptr<ArenaBattleRecord> r =
            i < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(i)] : nullptr;
        // An unused row loses its click handlers as well as its text, so that it keeps no hold on
        // the record it showed before.
        if (!r) {
            SetRecordSlotInfoClick(background, nullptr);
            SetRecordChallengeBtn(revenge, false, nullptr);
            label->SetText("");
            if (row) row->SetActive(false);
            continue;
        }
        // Can be null when the record holds no usable opponent data. The row is still drawn then,
        // with an empty power text and no pictures.
        const std::shared_ptr<RankerInfo> ranker = ArenaRecordExtras::Parse(r->enemyJson);
        // An earlier pass may have hidden this row when there were fewer records, so it has to be
        // switched on again.
        if (row) row->SetActive(true);
        label->node->SetActive(true);
        label->SetText(RecordResultText(*r));
        SetRowText(BattleOpponentNicknameTxtList, i, ArenaRecordExtras::DisplayNick(r.get()));
        SetRowText(BattleOpponentPowerTxtList, i,
                   ranker && ranker->xbase ? Utility::PowerText(PowerV2::ArenaPower(*ranker)) : std::string());
        SetRowText(BattleOpponentPvpPointTxtList, i, ToText(r->score, "#,0"));
        SetRowText(BattleTimeTxtList, i, ArenaRecordExtras::TimeText(r->atMs));
        SetRowProfile(i, ranker);
        // A defence can arrive without its opponent's details. They are requested in the
        // background and the tab is redrawn once they come, provided it is still on screen; a
        // redraw passes here again for each defence that still lacks them.
        if (r->isDefense && !ranker) {
            ArenaRecordExtras::Prefetch(r, Bind([this] {
                                            if (RecordObj && RecordObj->ActiveInHierarchy()) SetRecordInfo();
                                        }));
        }
        SetRecordSlotInfoClick(background, r);
        SetRecordChallengeBtn(revenge, ArenaRecordExtras::CanRevenge(r.get()), r);
    }
    SetShown(recordEmptyTxt, records.empty());
    // Done after the loop, when it is settled which rows are visible.
    if (recordGridCached) recordGridCached->Reposition();
}

// The label lists are separate and may differ in length from the result labels that drive the
// loop, so a row outside this list, or an empty entry, is skipped.
void UIArena::SetRowText(const std::vector<Ref<Label>>& list, int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    if (const Ref<Label>& label = list[static_cast<std::size_t>(row)]) label->SetText(text);
}

// Asks the server for the defences and merges them into the stored records. The flag is raised
// before the request goes out, so redraws made while it is under way do not send another.
void UIArena::FetchDefenseRecordsOnce() {
    if (std::exchange(defenseFetched, true)) return;
    if (!RankingManager::Instance) return;
    // Remembered so that the answer can be matched to the account that asked.
    const std::string account = RankingManager::Instance->CurrentUid();
    RankingManager::Instance->FetchArenaDefenseRecords(
        Bind([this, account](std::optional<RankingManager::DefenseRecords> list) {
            // If the player has switched accounts in the meantime, the answer is dropped instead
            // of being merged into the other account's records.
            if (!RankingManager::Instance || RankingManager::Instance->CurrentUid() != account) return;
            if (!list) {
                // No list means the request failed. Lowering the flag lets the next drawing of the
                // tab try again.
                defenseFetched = false;
                return;
            }
            // Redraws only if the merge reports true. SetRecordInfo calls this method again, which
            // then returns at its first line.
            if (AccountManager::MergeDefenseRecords(*list)) SetRecordInfo();
        }));
}

// Shows or hides the opponent's pictures for one row and loads them only when the profile has its
// base data.
void UIArena::SetRowProfile(int row, const std::shared_ptr<RankerInfo>& ranker) {
    const auto at = [row](const std::vector<Ref<Sprite>>& list) {
        // A row outside the list yields an empty reference, which the code below treats like a
        // picture missing from the scene.
        return row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(row)] : Ref<Sprite>();
    };
    const Ref<Sprite> picture = at(BattleOpponentCharImgList);
    const Ref<Sprite> side = at(BattleOpponentCharSideImgList);
    const bool show = ranker && ranker->xbase;
    // The two pictures stand in one profile cell, which shows or hides them together.
    const Ref<CharProfileSlot> cell = picture ? picture->node->GetInParents<CharProfileSlot>() : nullptr;
    if (cell) {
        SetShown(cell->node, show);
    } else {
        SetShown(picture, show);
        SetShown(side, show);
    }
    // The test in show also covers xbase, which makes the dereference here valid.
    if (show) SetSlotProfileImage(picture, side, ranker->xbase->ProfileImage, ranker->xbase->ProfileSideImage);
}

// Ties a row's background to its record. A null record clears the handler, and a background
// without a button gets one only when there is a record to open.
void UIArena::SetRecordSlotInfoClick(Ref<Node> background, std::shared_ptr<ArenaBattleRecord> r) {
    if (!background) return;
    Ref<Button> button = background->Get<Button>();
    if (!r) {
        if (button) button->onClick.Clear();
        return;
    }
    if (!button) button = Theme::Clickable(background);
    button->onClick.Set(CLICK(OnClickRecordSlot, r));
}

void UIArena::SetRecordChallengeBtn(Ref<Node> object, bool show, std::shared_ptr<ArenaBattleRecord> r) {
    if (!object) return;
    SetShown(object, show);
    const Ref<Button> button = object->Get<Button>();
    if (!button) return;
    // Cleared before the test, so a hidden button, or one without a record, does not keep the
    // handler of the record it served earlier.
    button->onClick.Clear();
    if (show && r) button->onClick.Set(CLICK(OnClickRecordChallenge, r));
}

// ---- Look-ups of an opponent ----

bool UIArena::RecordEnemyBusy() const {
    // A request number of 0 means that nothing is running. The time limit keeps an answer that
    // never comes from blocking the rows for good: after 10 seconds another look-up may begin.
    return recordEnemyReq != 0 && Time::RealSinceStart() - recordEnemyAt < kLookUpBusySec;
}

// Starts a look-up and returns its number, which the callback must hand to RecordEnemyOk.
// Beginning a new one makes the answer to any earlier one stale.
int UIArena::RecordEnemyBegin() {
    recordEnemyAt = Time::RealSinceStart();
    recordEnemyReq = ++recordEnemySeq;
    return recordEnemyReq;
}

// Empty when there is no ranking manager. RecordEnemyOk insists on a manager, so an answer is not
// accepted on the strength of two missing accounts.
std::string UIArena::CurAcct() {
    return RankingManager::Instance ? RankingManager::Instance->CurrentUid() : std::string();
}

// Decides whether an answer may still act on the screen, and ends the look-up. Each callback calls
// it exactly once, before anything else, because a second call for the same request would find the
// number already cleared and return false.
bool UIArena::RecordEnemyOk(int request, int generation, const std::string& account) {
    // A stale answer leaves before the reset. If request 3 ran past its 10 seconds and request 4
    // has begun, the answer to 3 must not mark 4 as finished.
    if (request != recordEnemyReq) return false;
    // Reset before the remaining tests, so that an answer refused by them still frees the rows for
    // the next tap.
    recordEnemyReq = 0;
    return generation == ArenaRecordExtras::Session && IsOpenInManager() && RankingManager::Instance &&
           RankingManager::Instance->CurrentUid() == account;
}

// Meant for a look-up that has just failed: an opponent recorded as not found gets a final
// message, while any other failure invites another try.
std::string UIArena::RevengeFailMsg(const ArenaBattleRecord* r) {
    if (ArenaRecordExtras::NotFound(r)) {
        return UiText::Get("UiMsg_Arena_RevengeNotFound", "공격한 상대를 찾을 수 없습니다.",
                           "The attacker could not be found.");
    }
    return UiText::Get("UiMsg_Arena_RevengeRetry", "상대 정보를 불러오지 못했습니다. 잠시 후 다시 시도해 주세요.",
                       "Couldn't load the opponent's info. Please try again shortly.");
}

// Opens the opponent's profile by one of two routes. A defence that has only a player id fetches
// the opponent first, and a record with stored data has that data brought up to date. Taps during
// a running look-up are ignored without a message.
void UIArena::OnClickRecordSlot(std::shared_ptr<ArenaBattleRecord> r) {
    if (RecordEnemyBusy()) return;
    if (!r) {
        UISystem::Instance->SetMsg(UiManager::GetText("UI_Arena_NoEnemyInfo"));
        return;
    }
    // Session and account are taken at the tap and compared when the answer arrives, so a result
    // from before a change of either is discarded.
    const int generation = ArenaRecordExtras::Session;
    const std::string account = CurAcct();
    if (r->enemyJson.empty()) {
        // Without stored data only a defence with a player id can be looked up; for an attack
        // there is nothing to go on.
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
    // The result is passed on unchecked because ShowRecordEnemy itself answers null with a
    // message.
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
    // The popup has to be open before the list is hidden below: the routine started there brings
    // the list back as soon as it finds the profile missing from the open popups.
    UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
    UIRankerInfo::Instance->SetRankerInfo(ranker);
    // The profile itself offers its challenge for another player who can be fought.
    HideRecordListWhileInfoOpen();
}

// Opens the profile of a player whose data is already in hand, so no look-up or request number is
// involved. The raising comes after the opening and works on the profile's current depths.
void UIArena::OnClickRewardRanker(std::shared_ptr<RankerInfo> r) {
    if (!r || !UIRankerInfo::Instance || !UiManager::Instance) return;
    ShowRecordEnemy(std::move(r));
    RaiseRankerInfoAboveArena();
}

// Lifts the profile above the record list, by widget depth when both are drawn in the same panel
// and otherwise by panel depth. Whole groups move by one offset, which keeps their inner order,
// and a profile that is already above stays put, so repeated openings do not push it ever higher.
void UIArena::RaiseRankerInfoAboveArena() {
    if (!UIRankerInfo::Instance) return;
    const Ref<Node> info = UIRankerInfo::Instance->node;
    const std::vector<Ref<Panel>> infoPanels = info->GetAllInChildren<Panel>();
    // The search starts at the parent, so a panel on the profile itself is not mistaken for the
    // one that contains it.
    const Ref<Panel> infoParent = info->Parent() ? info->Parent()->GetInParents<Panel>() : nullptr;
    const Ref<Panel> recordPanel = recordGridCached ? recordGridCached->node->GetInParents<Panel>() : nullptr;
    // Returns no value for an empty list, which lets the code below tell a profile without panels
    // from one whose panel has depth 0.
    const auto lowest = [](const auto& list) {
        std::optional<int> found;
        for (const auto& each : list) found = std::min(found.value_or(each->Depth()), each->Depth());
        return found;
    };
    const std::vector<Ref<Widget>> infoWidgets = info->GetAllInChildren<Widget>();
    const std::optional<int> infoMin = lowest(infoWidgets);
    std::optional<int> recordMax;
    if (recordGridCached) {
        for (const Ref<Widget>& each : recordGridCached->node->GetAllInChildren<Widget>())
            recordMax = std::max(recordMax.value_or(each->Depth()), each->Depth());
    }

    // Both in one panel: the profile's widgets go above the list's.
    if (recordPanel && recordPanel == infoParent && recordMax && infoMin && *infoMin <= *recordMax) {
        // With the list's highest widget at 40 and the profile's lowest at 5, every profile widget
        // rises by 36, which puts the lowest at 41.
        for (const Ref<Widget>& each : infoWidgets) each->SetDepth(each->Depth() + (*recordMax - *infoMin + 1));
        return;
    }
    const int base = recordPanel ? recordPanel->Depth() : 0;
    if (const std::optional<int> lowestPanel = lowest(infoPanels)) {
        if (*lowestPanel > base) return;
        // The same shift for panels: a base of 12 and a lowest panel of 10 give an offset of 3, so
        // the lowest ends at 13.
        for (const Ref<Panel>& each : infoPanels) each->SetDepth(each->Depth() + (base - *lowestPanel + 1));
    } else if (infoParent && infoParent->Depth() <= base && infoParent != recordPanel) {
        // A profile without panels of its own can rise only with the panel around it. That is left
        // alone when it is also the list's panel, since both would move together.
        infoParent->SetDepth(base + 1);
    }
}

// Takes the list out of sight while the profile is open, hiding the whole scroll view if there is
// one and just the grid if not.
void UIArena::HideRecordListWhileInfoOpen() {
    if (!recordGridCached) return;
    const Ref<ScrollView> view = recordGridCached->node->GetInParents<ScrollView>();
    const Ref<Node> list = view ? view->node : recordGridCached->node;
    // A list that is already hidden is left as it is, so a second call starts no second routine.
    if (!list->ActiveSelf()) return;
    list->SetActive(false);
    // Must be set before the routine starts, as that is where the routine finds the node to
    // restore.
    _hiddenRecordSV = list;
    Start(RestoreRecordListWhenInfoClosed());
}

// Checks once per frame whether the profile is still among the open popups, and also stops waiting
// if the manager or the profile no longer exists. The list therefore returns however the profile
// was closed.
Routine UIArena::RestoreRecordListWhenInfoClosed() {
    const auto infoOpen = [] {
        if (!UiManager::Instance || !UIRankerInfo::Instance) return false;
        const auto& open = UiManager::Instance->PopupList;
        return std::ranges::find(open, Ref<UIPopup>(UIRankerInfo::Instance)) != open.end();
    };
    while (infoOpen()) co_await NextFrame();
    // Taking the node and clearing the field in one step means that the list is restored only
    // once.
    if (const Ref<Node> list = std::exchange(_hiddenRecordSV, nullptr)) {
        list->SetActive(true);
        if (const Ref<Grid> grid = list->GetInChildren<Grid>()) grid->Reposition();
    }
}

// Asks before challenging. The callback holds the record itself, so a redraw of the tab while the
// question is open does not change who will be fought.
void UIArena::OnClickRecordChallenge(std::shared_ptr<ArenaBattleRecord> r) {
    if (!r) return;
    UISystem::Instance->OpenChoicePopup(
        UiManager::GetText("UI_Arena_Revenge_Title"), UiManager::GetText("UI_Arena_Revenge_Desc"),
        Bind([this, r] { ChallengeFromRecord(r); }), nullptr, UiManager::GetText("UI_Arena_Revenge_Confirm"),
        UiManager::GetText("UI_Arena_Revenge_Cancel"));
}

// Follows the same two routes as a tap on the row, but ends in a challenge instead of a profile.
// The busy test is repeated here because a look-up may have started while the question was open.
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
                                           // The tab is redrawn after a failure too, since the
                                           // row's name and its revenge button are worked out
                                           // again from the record.
                                           if (RecordObj && RecordObj->ActiveInHierarchy()) SetRecordInfo();
                                       }));
        return;
    }
    // The stored data may be old, so the challenge uses what Latest returns rather than the copy
    // in the record.
    if (r && !r->enemyJson.empty()) {
        const int request = RecordEnemyBegin();
        ArenaRecordExtras::Latest(ArenaRecordExtras::Parse(r->enemyJson),
                                  Bind([this, request, generation, account](std::shared_ptr<RankerInfo> p) {
                                      if (RecordEnemyOk(request, generation, account)) ChallengeOpponent(p);
                                  }));
        return;
    }
    // Reached with no record, with an attack that has no stored opponent, or with a defence that
    // has neither stored data nor a player id.
    UISystem::Instance->SetMsg(UiManager::GetText("UI_Arena_CannotChallenge"));
}

}  // namespace vorlane
