// The home page: the own guild's name, level, members, master, notice and buff, the daily check-in with the guild's
// tiers, the three donations, and leaving the guild.
#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildEmblem.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildPackage.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/TouchArea.h"

namespace vorlane {
namespace {

// Draws the guild's home page from the GuildManager's state and runs the member's actions on it:
// check-in, donation and leaving. Each action first asks the player, then sends a request through
// the manager, and its callback reports the result. Check-in and donation share the _busy flag, so
// one of them waits until the other is answered. Callbacks may outlive the popup, so they tell the
// result in any case but touch the page only after checking that it still exists and is shown.
double Percent(double rate) {
    return RoundHalfEven(rate * 100, 1);
}

// Any kind other than "gold" and "stone" is named as diamonds, which matches how DoDonate picks
// its flag.
std::string GoodsName(const std::string& kind) {
    if (kind == "gold") return UIGuild::T("UI_Guild_GoodsGold", "골드", "Gold");
    if (kind == "stone") return UIGuild::T("UI_Guild_GoodsStone", "정화석", "Purified Stone");
    return UIGuild::T("UI_Guild_GoodsDia", "다이아", "Diamonds");
}

// The three numbers are guild EXP, contribution and guild coins, in that order, as the donation
// question reads them. A kind without an entry gives zeros, so the question can still be built.
std::array<int, 3> RewardOf(const GuildManager& gm, const std::string& kind) {
    const auto found = gm.DonateRewards.find(kind);
    return found != gm.DonateRewards.end() ? found->second : std::array<int, 3>{0, 0, 0};
}

// Prefers the information popup and falls back to a toast when there is no UISystem or opening the
// popup throws, so the player learns of a finished donation either way.
void ShowReceipt(const std::string& text) {
    if (UISystem::Instance) {
        try {
            UISystem::Instance->OpenInformationPopup("UI_Guild_DonateDone", text);
            return;
        } catch (const std::exception&) {
        }
    }
    GuildManager::Toast(text);
}

}  // namespace

// The order of the tests matters: a reached tier stays gold even if members have left since. With
// 12 checked in of 30 members, a tier of 10 is gold, one of 20 is light grey as still open, and
// one of 40 is dark grey because the guild has too few members for it.
std::string UIGuild::TierColour(std::int64_t count, int members, std::int64_t need) {
    if (count >= need) return "[FFE27A]";
    if (members < need) return "[8C8C8C]";
    return "[D8D8D8]";
}

// Redraws the whole page from the manager, so callers need not say what changed. Until the guild's
// record is there only the name's placeholder is set, and the other widgets keep what they showed.
void UIGuild::RedrawHome() {
    const GuildManager* gm = GM();
    if (!gm->Info) {
        Set(guildNameTxt, "...");
        return;
    }
    const GuildManager::GuildInfo& info = *gm->Info;
    const int lv = info.lv;
    // The name, the master's nickname and the notice are written by players, so their markup is
    // stripped before they reach a label.
    Set(guildNameTxt, StripChatMarkup(info.name));
    Set(guildLvTxt, "Lv." + std::to_string(lv));
    if (lv < gm->MaxLevel) {
        const std::int64_t need = gm->NeedExp(lv);
        Set(guildExpTxt, Format("{0:N0} / {1:N0}", info.exp, need));
        // A need below 1 would divide by zero or turn the ratio negative, so the bar stays empty
        // then. Otherwise 150 of 600 EXP fills a quarter, and EXP beyond the need stops at a full
        // bar.
        expFill->SetValueQuietly(
            need < 1 ? 0.0f : static_cast<float>(std::clamp(static_cast<double>(info.exp) / need, 0.0, 1.0)));
    } else {
        Set(guildExpTxt, "MAX");
        expFill->SetValueQuietly(1);
    }
    Set(membersTxt,
        Format(T("UI_Guild_Members", "인원 {0}/{1}", "Members {0}/{1}"), info.memberCount, gm->MaxMembersAt(lv)));
    Set(masterTxt,
        Format(T("UI_Guild_Master", "마스터 {0}", "Master {0}"), UiText::Nickname(StripChatMarkup(info.masterNick))));
    const std::string notice = StripChatMarkup(info.notice);
    // The test runs on the stripped notice, so one that held nothing but markup also shows the
    // placeholder.
    Set(noticeTxt, notice.empty() ? T("UI_Guild_NoNotice", "공지가 없습니다", "No notice") : notice);
    // Gold and Purified Stone both read {2}, so the four buff lines need just three rates.
    Set(buffTxt,
        Format(T("UI_Guild_Buff3", "길드 버프 (Lv.{0})\n공격력 +{1}%\n골드 획득 +{2}%\n정화석 획득 +{2}%\n경험치 +{3}%",
                 "Guild Buff (Lv.{0})\nATK +{1}%\nGold +{2}%\nPurified Stone +{2}%\nEXP +{3}%"),
               lv, Percent(GuildManager::AtkRate()), Percent(GuildManager::BuffRate()),
               Percent(GuildManager::ExpRate())));
    homeEmblem->Set(info.emblem);
    noticeEditBtn->SetActive(gm->IsManager());
    // The emblem is its own edit button: it stays in sight for every member and takes a tap from managers only.
    TouchArea::Of(emblemEditBtn)->SetEnabled(gm->IsManager());
    // Managers may edit the notice, the emblem and the join settings, but renaming is left to the
    // master alone.
    settingBtn->SetActive(gm->IsManager());
    renameBtn->SetActive(gm->IsMaster());
    packageBtn->SetActive(GuildPackage::AnyOnSale());

    Set(checkInTxt, gm->CheckedInToday ? T("UI_Guild_CheckedIn", "출석 완료", "Checked In")
                                       : T("UI_Guild_CheckIn", "출석", "Check In"));
    std::string tiers;
    for (const auto& tier : gm->CheckInTiers) {
        if (!tiers.empty()) tiers += " · ";
        tiers += Format(T("UI_Guild_TierFmt2", "{0}명 {1:N0}", "{0}: {1:N0}"), tier[0], gm->TierDia(&tier));
    }
    Set(checkInInfoTxt,
        Format(T("UI_Guild_CheckInToday", "오늘 출석 {0}명", "{0} checked in today"), info.checkInCount));
    Set(checkInCoinTxt, "+" + std::to_string(gm->CheckInCoin));
    Set(checkInTierTxt, tiers);
    // This has to follow the texts set above: where the gauge exists, it replaces the check-in
    // count with "count / members" and hides the tier summary in favour of the markers. Without a
    // gauge it returns at once and those texts remain.
    RedrawCheckInGauge(info);
    Gray(checkInBtn, gm->CheckedInToday);

    SetDonate(donateGoldBtn, donateGoldTxt, "gold", gm->DonatedGold);
    SetDonate(donateStoneBtn, donateStoneTxt, "stone", gm->DonatedStone);
    SetDonate(donateDiaBtn, donateDiaTxt, "dia", gm->DonatedDia);
    Set(coinTxt, Format("{0:N0}", gm->Coin));
    Set(contribTxt,
        Format(T("UI_Guild_WeekContrib", "이번 주 기여도 {0:N0}", "Weekly Contribution {0:N0}"), gm->WeekContrib));
}

// The bar and the tier markers share one scale, the larger of the member count and the highest
// tier, so no marker falls off the end. With 20 members, tiers of 5, 10 and 30 and 12 checked in,
// the scale is 30: the bar fills to 0.4 and the marker for 10 stands at a third of the width.
void UIGuild::RedrawCheckInGauge(const GuildManager::GuildInfo& info) {
    if (!checkInGaugeFill) return;
    const GuildManager* gm = GM();
    // At least 1, so the scale is never zero, even for an empty record without tiers.
    const int members = std::max(1, info.memberCount);
    const std::int64_t count = std::max(0, info.checkInCount);
    std::int64_t top = 0;
    for (const auto& tier : gm->CheckInTiers) top = std::max(top, tier[0]);
    const double scale = static_cast<double>(std::max<std::int64_t>(members, top));
    checkInGaugeFill->SetValueQuietly(static_cast<float>(std::clamp(count / scale, 0.0, 1.0)));
    Set(checkInGaugeTxt, Format("{0} / {1}", count, info.memberCount));
    Set(checkInInfoTxt, Format(T("UI_Guild_CheckInToday", "오늘 출석 {0}명", "{0} checked in today"),
                               std::to_string(count) + " / " + std::to_string(info.memberCount)));
    if (checkInTierTxt) checkInTierTxt->node->SetActive(false);
    Set(checkInTierNoteTxt, T("UI_Guild_TierNote", "단계 인원이 모이면 길드원 전원에게 우편 지급",
                              "Reach a tier and every member gets the reward by mail"));
    // The gauge's left end is a node beside the markers under the same parent, so its local x can
    // be added to theirs directly.
    const float left = checkInGaugeLeft ? checkInGaugeLeft->LocalPosition().x : 0;
    // The markers are a fixed set made by the layout. Those without a tier are hidden, and tiers
    // beyond the last marker are not drawn.
    for (size_t i = 0; i < checkInTierObjs.size(); ++i) {
        const Ref<Node>& marker = checkInTierObjs[i];
        if (!marker) continue;
        const bool shown = i < gm->CheckInTiers.size();
        marker->SetActive(shown);
        if (!shown) continue;
        const auto& tier = gm->CheckInTiers[i];
        Vec3 at = marker->LocalPosition();
        at.x = left + checkInGaugeWidth * static_cast<float>(std::clamp(tier[0] / scale, 0.0, 1.0));
        marker->SetLocalPosition(at);
        const std::string colour = TierColour(count, info.memberCount, tier[0]);
        // The label lists run parallel to the markers by index, and each is checked for its own
        // length because it may be shorter.
        if (i < checkInTierNTxts.size())
            Set(checkInTierNTxts[i], colour + Format(T("UI_Guild_TierN", "{0}명", "{0}"), tier[0]) + "[-]");
        if (i < checkInTierDiaTxts.size())
            Set(checkInTierDiaTxts[i], colour + Format("{0:N0}", gm->TierDia(&tier)) + "[-]");
        if (i < checkInTierStoneTxts.size() && checkInTierStoneTxts[i]) {
            const std::int64_t stone = gm->TierStone(&tier);
            // The amount's parent is the group that holds the stone reward, so a tier without
            // stones hides that whole group.
            checkInTierStoneTxts[i]->node->Parent()->SetActive(stone > 0);
            std::string amount = Utility::ToPowerString(stone);
            // Only the part before the first space is kept, as the label under a marker is narrow;
            // an amount without a space stays whole.
            if (const size_t space = amount.find(' '); space != std::string::npos) amount.resize(space);
            Set(checkInTierStoneTxts[i], colour + amount + "[-]");
        }
        if (i < checkInTierDoneObjs.size() && checkInTierDoneObjs[i])
            checkInTierDoneObjs[i]->SetActive(count >= tier[0]);
    }
}

// A button is grey for two reasons, which the label tells apart: "Donated" when today's donation
// is made, or the cost when the player cannot afford it.
void UIGuild::SetDonate(Ref<Node> button, Ref<Label> label, const std::string& kind, bool donated) {
    const GuildManager* gm = GM();
    if (donated) {
        Set(label, T("UI_Guild_Donated", "기부 완료", "Donated"));
        Gray(button, true);
        return;
    }
    Set(label,
        Format(T("UI_Guild_DonateBtn", "기부\n{0}", "Donate\n{0}"), Utility::ToPowerString(gm->DonateCost(kind))));
    Gray(button, !gm->CanAfford(kind));
}

void UIGuild::DoCheckIn() {
    if (_busy || GM()->CheckedInToday) return;
    const GuildManager* gm = GM();
    const Ref<UIGuild> self(this);
    Ask(Format(T("UI_Guild_AskCheckIn", "출석하시겠습니까?\n길드 코인 +{0} · 길드 경험치 +{1}",
                 "Check in now?\nGuild coins +{0} · Guild EXP +{1}"),
               gm->CheckInCoin, gm->CheckInExp),
        [self] { self->CheckInNow(); });
}

// Runs after the player's yes. Time has passed since DoCheckIn made the same tests, so they are
// made again before the request goes out.
void UIGuild::CheckInNow() {
    if (_busy || GM()->CheckedInToday) return;
    _busy = true;
    const Ref<UIGuild> self(this);
    // An answer may come after the popup is gone, as when the game restarts: it is still told, and nothing is drawn.
    GM()->CheckIn([self](const std::string& word, const Json& result) {
        // The flag is released before the result is looked at, so a refused check-in does not
        // leave the page locked.
        if (self) self->_busy = false;
        if (word == "ok") {
            std::string text = Format(
                T("UiMsg_Guild_031", "출석 완료 — 길드 코인 +{0}", "Checked in — Guild coins +{0}"), GM()->CheckInCoin);
            if (GuildManager::ToLong(GuildManager::Get(result, "levelUp"), 0) > 0)
                text += "\n" + T("UiMsg_Guild_032", "길드 레벨이 올랐습니다!", "Guild level up!");
            GuildManager::Toast(text);
            GuildPackage::PromptOnce();
        } else {
            GuildManager::Toast(GuildManager::ResultText(word));
        }
        // The player may have closed the popup, changed tabs or lost the guild while waiting, and
        // the home page is redrawn only if it is still the one in view.
        if (self && IsShown() && GuildManager::InGuild() && self->_tab == TAB_HOME) self->RedrawHome();
    });
}

// Refuses early when a request is running, the day's donation is made or the goods are lacking,
// each before any question is asked.
void UIGuild::DoDonate(const std::string& kind) {
    if (_busy) return;
    const GuildManager* gm = GM();
    const bool donated = kind == "gold" ? gm->DonatedGold : kind == "stone" ? gm->DonatedStone : gm->DonatedDia;
    if (donated) {
        GuildManager::Toast(GuildManager::ResultText("done"));
        return;
    }
    // The cost is read once and kept: the affordability test, the question and the request all use
    // this value, so the player is asked about the same amount that is sent.
    const std::int64_t cost = gm->DonateCost(kind);
    if (!gm->CanAfford(kind, cost)) {
        GuildManager::Toast(GuildManager::ResultText("afford"));
        return;
    }
    const std::array<int, 3> reward = RewardOf(*gm, kind);
    const Ref<UIGuild> self(this);
    Ask(Format(T("UI_Guild_AskDonate", "{0} {1} 기부하시겠습니까?\n기여도 +{2} · 길드 코인 +{3} · 길드 경험치 +{4}",
                 "Donate {1} {0}?\nContribution +{2} · Guild coins +{3} · Guild EXP +{4}"),
               GoodsName(kind), Utility::ToPowerString(cost), reward[1], reward[2], reward[0]),
        [self, kind, cost, reward] {
            // Another request may have started while the question was open.
            if (self->_busy) return;
            self->_busy = true;
            GM()->Donate(
                kind,
                [self, kind, reward](const std::string& word, const Json& result) {
                    if (self) self->_busy = false;
                    if (word == "ok") {
                        // The cost paid, the contribution and the coins come from the reply, while
                        // the guild EXP is the configured amount read before the question.
                        std::string text = Format(
                            T("UI_Guild_DonateReceipt", "{0} -{1}\n기여도 +{2} · 길드 코인 +{3}\n길드 경험치 +{4}",
                              "{0} -{1}\nContribution +{2} · Guild coins +{3}\nGuild EXP +{4}"),
                            GoodsName(kind),
                            Utility::ToPowerString(GuildManager::ToLong(GuildManager::Get(result, "costPaid"), 0)),
                            GuildManager::ToLong(GuildManager::Get(result, "contrib"), 0),
                            GuildManager::ToLong(GuildManager::Get(result, "coin"), 0), reward[0]);
                        if (GuildManager::ToLong(GuildManager::Get(result, "levelUp"), 0) > 0)
                            text += "\n" + T("UiMsg_Guild_032", "길드 레벨이 올랐습니다!", "Guild level up!");
                        ShowReceipt(text);
                    } else {
                        GuildManager::Toast(GuildManager::ResultText(word));
                    }
                    if (self && IsShown() && GuildManager::InGuild() && self->_tab == TAB_HOME) self->RedrawHome();
                },
                cost);
        });
}

void UIGuild::OnClickPackage() {
    GuildPackage::OpenShop();
}

// A master with other members left must hand over the guild first, while one who is alone may
// leave and is told that this disbands it. Without a guild record nobody counts as the last
// member, so the cautious path is taken.
void UIGuild::AskLeave() {
    const GuildManager* gm = GM();
    const bool last = gm->Info && gm->Info->memberCount <= 1;
    if (gm->IsMaster() && !last) {
        GuildManager::Toast(GuildManager::ResultText("master_must_transfer"));
        return;
    }
    const Ref<UIGuild> self(this);
    Ask(last ? T("UI_Guild_AskDisband", "마지막 길드원입니다. 탈퇴하면 길드가 해산됩니다.\n계속할까요?",
                 "You are the last member. Leaving will disband the guild.\nContinue?")
             : T("UI_Guild_AskLeave", "길드를 탈퇴할까요?\n탈퇴 후 24시간 동안 가입할 수 없습니다.",
                 "Leave the guild?\nYou cannot join another guild for 24 hours."),
        [self] {
            GM()->Leave([self](const std::string& word) {
                GuildManager::Toast(word == "ok" ? T("UiMsg_Guild_034", "길드를 탈퇴했습니다", "You left the guild")
                                                 : GuildManager::ResultText(word));
                // The first tab is shown after a refusal too, not just after a successful leave.
                if (self && IsShown()) self->ShowTab(0);
            });
        });
}

}  // namespace vorlane
