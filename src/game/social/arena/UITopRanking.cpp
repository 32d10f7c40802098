/*
 * Shows the first few places of one board at a time in a small popup with toggles. Opening it or
 * choosing a toggle leads to SetRanking, which blanks the places, asks the server and fills them
 * through FillPlace when the answer comes. The rows received stay in shown, from which a tap on a
 * place opens that player's profile. The request number ties an answer to the latest question, so
 * an answer overtaken by another toggle or by closing is dropped. currentTap must be set before
 * SetRanking runs, because FillPlace takes the board from it.
 */
#include "game/social/arena/UITopRanking.h"

#include <algorithm>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/UiText.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

constexpr int kToggles = static_cast<int>(std::size(UITopRanking::kRankingTabs));

// Gives null for a place outside the list, so FillPlace copes with a layout that has fewer widgets
// than places.
template <class T>
Ref<T> At(const std::vector<Ref<T>>& list, int place) {
    return place >= 0 && place < static_cast<int>(list.size()) ? list[place] : nullptr;
}

void ShowProfile(std::shared_ptr<RankerInfo> entry) {
    if (!UIRankerInfo::Instance || !UiManager::Instance) return;
    UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
    UIRankerInfo::Instance->SetRankerInfo(std::move(entry));
}

}  // namespace

// An index outside the toggles is clamped, so -1 gives the first board and a too large one the
// last.
RANKING_TYPE UITopRanking::BoardOfToggle(int tab) {
    return UIRanking::BoardOfTab(kRankingTabs[std::clamp(tab, 0, kToggles - 1)]);
}

void UITopRanking::OnCreate() {
    SetActiveChildObj(false);
}

void UITopRanking::PopupOpen() {
    SetActiveChildObj(true);
    currentTap = 0;
    if (toggleStrip) toggleStrip->Select(0);
    // Called directly, since OnClickToggleIndex returns early when the tab is already current and
    // would load nothing here.
    SetRanking(0);
}

void UITopRanking::PopupClose() {
    // An answer still on its way finds the popup closed.
    ++request;
    SetActiveChildObj(false);
}

void UITopRanking::OnClickToggle(Ref<Node> toggle) {
    const auto found = std::ranges::find(UIToggles, toggle);
    if (found == UIToggles.end()) return;
    OnClickToggleIndex(static_cast<int>(found - UIToggles.begin()));
}

void UITopRanking::OnClickToggleIndex(int tab) {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // Puts the strip back on the current toggle first, so a tap rejected below leaves the
    // highlight on the board that is shown.
    if (toggleStrip) toggleStrip->Select(currentTap);
    if (tab == currentTap || tab < 0 || tab >= kToggles) return;
    currentTap = tab;
    if (toggleStrip) toggleStrip->Select(tab);
    SetRanking(tab);
}

void UITopRanking::SetRanking(int tab) {
    const int asked = ++request;
    const RANKING_TYPE board = BoardOfToggle(tab);
    // Emptied before the request, so the old board's rows neither stand under the new toggle nor
    // open a profile while the answer is awaited.
    shown.clear();
    for (int place = 0; place < kPlaces; ++place) FillPlace(place, nullptr);
    SetShown(emptyTxt, false);

    const ServerContext::Snapshot snapshot = ServerContext::Capture();
    NetworkManager::Instance()->GetLeaderBoard(
        "world", UIRanking::BoardName(board), kPlaces,
        Bind([this, asked, snapshot](const std::vector<std::shared_ptr<RankerInfo>>& list) {
            if (asked != request || !snapshot.StillCurrent()) return;
            // Cut to the shorter of the answer and kPlaces. With two entries places 0 and 1 are
            // filled and the others stay blank.
            shown.assign(list.begin(), list.begin() + std::min<std::ptrdiff_t>(list.size(), kPlaces));
            for (int place = 0; place < kPlaces; ++place) {
                FillPlace(place, place < static_cast<int>(shown.size()) ? shown[place] : nullptr);
            }
            SetShown(emptyTxt, shown.empty());
        }));
}

// A null entry blanks the place and hides its picture and mark, so the filled branch has to show
// both again.
void UITopRanking::FillPlace(int place, const std::shared_ptr<RankerInfo>& entry) {
    const Ref<Label> name = At(RankName, place);
    const Ref<Label> score = At(RankAttack, place);
    const Ref<Label> guild = At(RankGuild, place);
    const Ref<CharProfileSlot> picture = At(RankCharacter, place);
    const Ref<Sprite> mark = At(RankMark, place);
    if (!entry) {
        if (name) name->SetText("");
        if (score) score->SetText("-");
        if (guild) guild->SetText("");
        if (picture) SetShown(picture->node, false);
        if (mark) SetShown(mark->node, false);
        return;
    }

    const AccountManager& account = *AccountManager::Instance();
    // The player's own place shows what he is now, as the rankings do.
    const bool mine = S2Guard::IsMyRanker(entry.get());
    // A row without base data counts as 0 experience and an empty nickname. The score comes from
    // the row even for the player's own place.
    const std::uint64_t exp = mine ? account.Exp : entry->xbase ? entry->xbase->Exp : 0;
    const std::string nick = UiText::Nickname(mine           ? account.NickName
                                              : entry->xbase ? entry->xbase->NickName
                                                             : std::string());
    if (name) name->SetText(Format("Lv.{0} {1}", UiManager::GetPlayerLevel(exp), nick));
    const RANKING_TYPE board = BoardOfToggle(currentTap);
    if (score) {
        // The dash stays if ScoreLabel writes nothing.
        score->SetText("-");
        UIRanking::ScoreLabel(board, score, entry->score);
    }
    if (guild) guild->SetText(RankingSlot::GuildText(entry.get()));
    if (mark) {
        SetShown(mark->node, true);
        UIRanking::RankMark(board, mark);
    }
    if (picture) {
        SetShown(picture->node, true);
        if (mine) {
            picture->SetRankProfile(account.CharacterProfileImage, account.CharacterProfileSideImage);
        } else if (entry->xbase) {
            picture->SetRankProfile(entry->xbase->ProfileImage, entry->xbase->ProfileSideImage);
        } else {
            picture->SetEmpty();
        }
    }
}

// Opens the profile of the player at a place. A row that already has stats is shown at once;
// otherwise the full profile is fetched, and the row itself serves when there is no uid, no
// manager or no usable answer.
void UITopRanking::OnClickPlace(int place) {
    if (place < 0 || place >= static_cast<int>(shown.size()) || !shown[place]) return;
    const std::shared_ptr<RankerInfo> entry = shown[place];
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    if (entry->xprofile && !entry->xprofile->StatList.empty()) return ShowProfile(entry);
    if (entry->uid.empty() || !RankingManager::Instance) return ShowProfile(entry);
    // A board row carries the summary only; the profile holds the look and the equipment.
    RankingManager::Instance->FetchCanonicalProfile(entry->uid, [entry](std::shared_ptr<RankerInfo> profile) {
        if (!profile || !profile->xprofile || profile->xprofile->StatList.empty()) return ShowProfile(entry);
        // Rank and score are taken from the tapped row, so the profile agrees with the board.
        profile->rank = entry->rank;
        profile->score = entry->score;
        ShowProfile(std::move(profile));
    });
}

void UITopRanking::OnClickAllRankings() {
    if (!UIRanking::Instance || !UiManager::Instance) return;
    // Set before the rankings open, so they already hold the tab that matches the toggle.
    UIRanking::Instance->currentTab = kRankingTabs[std::clamp(currentTap, 0, kToggles - 1)];
    UiManager::Instance->OpenEntry(UIRanking::Instance);
}

}  // namespace vorlane
