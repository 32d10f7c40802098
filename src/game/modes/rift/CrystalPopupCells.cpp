// What the cells of the rift's hub show: a crystal stage's card with its live health or its defeat, a ranker's row,
// the tab label that shrinks to fit, and the crystal that turns before the camera.

#include "game/modes/rift/CrystalPopupCells.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/app/server/S2Guard.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBossRotation.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr int kMaxStars = 5;
constexpr Color kCurrent{1, 1, 1, 1};
constexpr Color kOther{0.7f, 0.7f, 0.7f, 1};
constexpr Color kBarBack{0.12f, 0.10f, 0.09f, 0.85f};
constexpr const char* kDefaultCrystal = "RH_BG_Crystal_blue_A";

std::string Txt(std::string_view key, std::string_view ko, std::string_view en) {
    return UiText::Get(key, ko, en);
}

// Builds by whole pieces because a star is several bytes in UTF-8, so the fill constructor for a
// single char could not do it. A count of zero or less gives an empty string.
std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

int CrystalBossSlot::StarsOf(int stage) {
    // The stars measure a stage's health multiplier against the largest one configured, so they
    // move when the configuration does. With a top multiplier of 10, a stage at 4 gets 4 * 5 / 10
    // = 2 stars and a stage at 10 gets 5.
    const float m = CrystalRemoteConfig::StageHpMulOf(stage);
    float top = 0;
    for (int s = 1; s <= CrystalManager::MAX_STAGE; ++s) top = std::max(top, CrystalRemoteConfig::StageHpMulOf(s));
    // Without a positive multiplier to divide by, the stars follow the stage number alone: stage 1
    // gives 1 and stage 10 gives 11 / 2 = 5 in whole numbers.
    const int d = top > 0 ? RoundToInt(static_cast<double>(m) * kMaxStars / top) : (stage + 1) / 2;
    return d < 2 ? 1 : std::min(d, kMaxStars);
}

// Both limits belong to the lower band: exactly 50 percent is already FFD27A and exactly 20
// percent is FF6B6B. SetRaidHp compares the returned text to choose the bar's colour, so a code
// changed here must be changed there too, or the bar falls through to the last colour.
std::string CrystalBossSlot::BandCode(double ratio) {
    const double pct = ratio * 100;
    if (pct > 50) return "9FE870";
    return pct > 20 ? "FFD27A" : "FF6B6B";
}

void CrystalBossSlot::SetView(int tab, int floor, int curStage) {
    int lo = 1, hi = 1;
    CrystalBossRotation::StageRange(floor, lo, hi);
    SetViewRange(tab, lo, hi, curStage);
}

// Equal ends make a card of one stage, with stars and multipliers; different ends make a card of a
// floor, with the shared health and the reward of one chosen stage. Both bounds are inclusive,
// also for deciding whether the current stage lies on this card.
void CrystalBossSlot::SetViewRange(int tab, int lo, int hi, int curStage) {
    StepTxt->SetText(lo == hi
                         ? Utility::FmtSafe(Txt("UiMsg_Crystal_096", "결정 {0}단계", "Stage {0}"), lo)
                         : Utility::FmtSafe(Txt("UiMsg_Crystal_097", "결정 {0}~{1}단계", "Stage {0}~{1}"), lo, hi));
    const bool current = lo <= curStage && curStage <= hi;
    std::string goal;
    int rewardStage = lo;
    if (lo == hi) {
        const int stars = StarsOf(lo);
        // Attack is shown relative to stage 1, and the check further down shows a plain 1 when
        // that base is not positive, instead of dividing by it.
        const double atk1 = CrystalBossRotation::StageAttackTarget(1);
        goal = Txt("UiMsg_Crystal_098", "[e2c085]강함[-] ", "[e2c085]Strength[-] ") + "[faefdf]" +
               Repeat("\u2605", stars) + Repeat("\u2606", kMaxStars - stars) + "[-]\n" +
               Format("HP ×{0:#,0.#}", CrystalRemoteConfig::StageHpMulOf(lo)) + "\n" +
               Utility::FmtSafe(Txt("UiMsg_Crystal_099", "공격 ×{0:#,0.#}", "ATK ×{0:#,0.#}"),
                                atk1 > 0 ? CrystalBossRotation::StageAttackTarget(lo) / atk1 : 1.0);
    } else {
        const int dow = CrystalBossRotation::DowOfTab(tab);
        const Ref<CrystalManager> cm = CrystalManager::Existing();
        // This is true only when the manager exists, so the reads through `cm` below are guarded
        // by testing `today` first.
        const bool today = cm && tab == CrystalBossRotation::TodayTab(cm->CurrentPhase);
        // Two donor counts are held and the larger one is used. Another day's tab gets 0, which
        // also keeps the donor note further down from appearing on it.
        const int donors = today ? std::max(cm->Donors, cm->RaidDonors) : 0;
        goal = Txt("UiMsg_Crystal_100", "[e2c085]공동 HP[-] ", "[e2c085]Shared HP[-] ");
        // With automatic health the amount can't be worked out from the configuration: it is shown
        // only for today and only once a maximum has arrived, otherwise a text says when it is
        // set. The stage multipliers are added in both cases.
        if (CrystalRemoteConfig::HpAuto) {
            goal += today && cm->RaidHpMax > 0 ? "[faefdf]" + CrystalManager::FormatNum(cm->RaidHpMax) + "[-]"
                                               : Txt("UiMsg_Crystal_101", "[faefdf]20:00 확정 (최근 화력 기준)[-]",
                                                     "[faefdf]Set at 20:00 from recent damage[-]");
            goal += Utility::FmtSafe(
                Txt("UiMsg_Crystal_103", "  · 단계 ×{0:#,0.##}~{1:#,0.##}", "  · stage ×{0:#,0.##}~{1:#,0.##}"),
                CrystalRemoteConfig::StageHpMulOf(lo), CrystalRemoteConfig::StageHpMulOf(hi));
        } else {
            // Without automatic health, both ends of the range can be computed beforehand from the
            // stage, the weekday and the donors.
            goal += Format("[faefdf]{0} ~ {1}[-]",
                           CrystalManager::FormatNum(CrystalRemoteConfig::RaidHpOf(lo, dow, donors)),
                           CrystalManager::FormatNum(CrystalRemoteConfig::RaidHpOf(hi, dow, donors)));
        }
        if (donors > 0 && today && CrystalRemoteConfig::ScaleEnabled) {
            goal += Utility::FmtSafe(Txt("UiMsg_Crystal_105", "  (주입 {0:#,0}명 · 보스 Lv ×{1:#,0.#})",
                                         "  ({0:#,0} donors · boss Lv ×{1:#,0.#})"),
                                     donors, CrystalRemoteConfig::DonorLvMul(donors));
        }
        goal += "\n";
        goal += current ? Utility::FmtSafe(
                              Txt("UiMsg_Crystal_108", "[eac386]보상[-] [faefdf]현재 {0}단계 기준[-] · 단계마다 증가",
                                  "[eac386]Reward[-] [faefdf]Stage {0} (now)[-] · grows per stage"),
                              curStage)
                        : Utility::FmtSafe(
                              Txt("UiMsg_Crystal_109", "[eac386]보상[-] [faefdf]{0}단계 기준[-] · 단계마다 증가",
                                  "[eac386]Reward[-] [faefdf]Stage {0}[-] · grows per stage"),
                              lo);
        // The reward row must show the same stage that the text just named: the current one if the
        // card holds it, else the lowest of the range.
        rewardStage = current ? curStage : lo;
    }
    GoalTxt->SetText(goal);

    if (const Tables::Dungeon* row = CrystalBossRotation::ChallengeRow(tab, CrystalBossRotation::FloorOfStage(lo))) {
        if (const Tables::Monster* boss = Tables::Monster::Get(row->BossIndex)) {
            BossIcon->SetSprite(boss->Monster_Image);
            // The picture's number is one higher than the property, while the text key uses the
            // property as it is: property 0 takes `icon_att_001` and `Properties_Type_0`.
            BossTypeImg->SetSprite(Format("icon_att_00{0}", boss->MonsterProperties + 1));
            BossTypeTxt->SetText(UiManager::GetText(Format("Properties_Type_{0}", boss->MonsterProperties)));
        }
    }
    SetReward(rewardStage, CrystalBossRotation::DowOfTab(tab));
    SetShown(SelectObj, current);
    Card->SetColor(current ? kCurrent : kOther);
}

// The stage is clamped first, so a number outside the table still shows the nearest stage's
// reward.
void CrystalBossSlot::SetReward(int stage, int dow) {
    const CrystalRemoteConfig::Items items =
        CrystalRemoteConfig::RewardOf(std::clamp(stage, 1, CrystalManager::MAX_STAGE), dow);
    // The slots are a fixed set that is reused: those past the last item are switched off, and
    // items past the last slot are not shown. The grid is laid out after that, since the set of
    // active slots has just changed.
    for (std::size_t i = 0; i < RewardItems.size(); ++i) {
        const bool shown = i < items.size();
        RewardItems[i]->node->SetActive(shown);
        if (shown) RewardItems[i]->SetSlotInfo(items[i].key, items[i].count, "");
    }
    RewardGrid->Reposition();
}

// Hiding comes before anything is created, so a card that never showed health gets no widgets for
// it; that is why each part may be null in this branch. The active check avoids switching off what
// is already off.
void CrystalBossSlot::SetRaidHp(double hp, double hpMax, bool show, const std::string& waiting) {
    const bool loading = !waiting.empty();
    if (!show) {
        for (const Ref<Node>& part : {_hpTxt ? _hpTxt->node : Ref<Node>(), _hpBg ? _hpBg->node : Ref<Node>(),
                                      _hpFill ? _hpFill->node : Ref<Node>()}) {
            if (part && part->ActiveSelf()) part->SetActive(false);
        }
        return;
    }
    if (!GoalTxt) return;
    EnsureHpWidgets();
    // An unknown or zero maximum counts as an empty bar instead of a division by zero. For 30 of
    // 120 the ratio is 0.25, which takes the FFD27A band and a fill of 250 * 0.25 = 62.5 wide.
    const double ratio = hpMax > 0 ? std::clamp(hp / hpMax, 0.0, 1.0) : 0.0;
    const std::string band = BandCode(ratio);
    const Color fill = band == "9FE870"
                           ? Color(0.62f, 0.91f, 0.44f, 1)
                           : (band == "FFD27A" ? Color(1.0f, 0.82f, 0.48f, 1) : Color(1.0f, 0.42f, 0.42f, 1));
    _hpTxt->SetText(loading ? "[B8AE9A]" + waiting + "[-]"
                            : "HP [" + band + "]" + CrystalManager::FormatNum(hp) + "[-] / " +
                                  CrystalManager::FormatNum(hpMax) +
                                  Format(" ({0})", Utility::PercentText(ratio * 100, "#,0.0")));
    _hpBg->SetColor(kBarBack);
    _hpBg->node->SetActive(true);
    _hpFill->SetColor(fill);
    _hpFill->SetSize({BAR_W * static_cast<float>(loading ? 0.0 : ratio), BAR_H});
    // While waiting, or at zero health, the fill is switched off altogether and only the back of
    // the bar stays.
    _hpFill->node->SetActive(!loading && ratio > 0);
    _hpTxt->node->SetActive(true);
}

void CrystalBossSlot::SetKillText(const std::string& text) {
    if (text.empty()) return SetRaidHp(0, 0, false);
    // The full bar of 1 out of 1 is never meant to be read: the call creates and activates the
    // widgets, and the lines after it replace the text and hide both bar sprites. A later
    // SetRaidHp with `show` brings the sprites back.
    SetRaidHp(1, 1, true);
    _hpTxt->SetText(text);
    _hpBg->node->SetActive(false);
    _hpFill->node->SetActive(false);
}

// ---- Ranking rows ----

void CrystalRankSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    const auto cell = std::dynamic_pointer_cast<CrystalRankCellData>(cellData);
    // Data of another kind leaves the row as it was.
    if (!cell) return;
    SetRankerInfo(cell->info);
    // The finisher's mark goes over the rank widgets that SetRankerInfo has just set, so this
    // order matters.
    if (cell->finisher) ApplyFinisher();
}

// The player's own line comes from the account, which is fresher than a stored row and always has
// experience to show. If there is no account, it falls through to the row like anybody else's.
std::string CrystalRankSlot::NickLine(const RankerInfo& info, bool mine) {
    if (mine) {
        const Ref<AccountManager> account = AccountManager::Existing();
        if (account)
            return Format("Lv.{0} {1}", UiManager::GetPlayerLevel(account->Exp), UiText::Nickname(account->NickName));
    }
    const std::string nick = info.xbase && !info.xbase->NickName.empty()
                                 ? CrystalManager::ShownName(info.uid, info.xbase->NickName)
                                 : std::string("-");
    // A rift row carries no experience: a level of none would read as level 1.
    if (!info.xbase || info.xbase->Exp == 0) return nick;
    return Format("Lv.{0} {1}", UiManager::GetPlayerLevel(info.xbase->Exp), nick);
}

void CrystalRankSlot::SetRankerInfo(std::shared_ptr<RankerInfo> info) {
    rankerInfo = std::move(info);
    // A row without a ranker has to be blanked by hand, because the cell is reused and would still
    // show the previous ranker's place and name.
    if (!rankerInfo) {
        SetShown(FirstRankObj, false);
        SetShown(SecondThirdRankImg, false);
        SetShown(EtcRankTxt, false);
        RankerNickTxt->SetText("-");
        RankerPowerTxt->SetText("-");
        return;
    }
    const RankerInfo& r = *rankerInfo;
    RankerImg->SetSprite("cha_a_001");
    // Either form of the score is enough to earn a place; with neither, ShowRank gets no rank, so
    // a row's default rank is not taken for a real one.
    const bool scored = r.score != 0 || r.scoreD > 0;
    ShowRank(scored ? std::optional(r.rank) : std::nullopt);

    // The account is tested here as well, which is what lets the branch below use it without
    // another check.
    const bool mine = AccountManager::Existing() && S2Guard::IsMyRanker(&r);
    RankerNickTxt->SetText(NickLine(r, mine));
    if (mine) {
        const Ref<AccountManager> account = AccountManager::Existing();
        charProfileSlot->SetRankProfile(account->CharacterProfileImage, account->CharacterProfileSideImage);
    } else if (r.xbase) {
        charProfileSlot->SetRankProfile(r.xbase->ProfileImage, r.xbase->ProfileSideImage);
    }
    // The floating score is preferred when it is there, and the whole-number score serves rows
    // that carry only that.
    RankerPowerTxt->SetText(r.scoreD > 0 ? Utility::ToPowerString(r.scoreD) : Utility::ToPowerString(r.score));
}

void CrystalRankSlot::ApplyFinisher() {
    SetShown(FirstRankObj, false);
    SetShown(SecondThirdRankImg, false);
    SetShown(EtcRankTxt, true);
    EtcRankTxt->SetText("[FFD27A]" + Txt("UiMsg_Crystal_Finish", "피니쉬", "Finish") + "[-]");
}

void CrystalRankSlot::OnClickSlot() {
    // A tap on an empty row, or on one without a score, opens nothing.
    if (!rankerInfo || (rankerInfo->score <= 0 && rankerInfo->scoreD <= 0)) return;
    OpenShownProfile();
}

// ---- Tab labels ----

void CrystalTabLabelFit::Fit(Ref<Label> label, const std::string& name, bool secondLine) {
    if (!label) return;
    // The font size is recorded the first time a label is seen and `try_emplace` never overwrites
    // it. Fitting a longer and then a shorter name therefore starts from the original size each
    // time, instead of shrinking further and further.
    const auto [at, added] = _base.try_emplace(label.Get(), label->FontSize());
    const int base = at->second;
    label->SetMaxLines(secondLine ? 2 : 1);
    // The size is put back before measuring, because the formula below needs the width at the base
    // size.
    label->SetFontSize(base);
    const float w = label->Measure(name).x;
    const float avail = std::max(1.0f, label->Width() - 2);
    // Text width grows about in step with the font. At base 24 with 98 available, a name 140 wide
    // gives 98 * 24 / 140 = 16.8, floored to 16; one 196 wide would give 12 and is held at
    // MIN_FONT.
    if (w > avail) label->SetFontSize(std::max(MIN_FONT, FloorToInt(avail * static_cast<float>(base) / w)));
}

// ---- The crystal before the camera ----

int CrystalObject::KeyOf(int stage) {
    return std::max(1, std::min(stage, CrystalManager::MAX_STAGE));
}

// Each stage adds 0.05, from 0.8 at key 1 to 1.25 at key 10. Watch relies on this growth when it
// frames the crystal.
float CrystalObject::ScaleOf(int key) {
    return 0.8f + 0.05f * static_cast<float>(key < 2 ? 0 : key - 1);
}

void CrystalObject::Show() {
    const Ref<CrystalManager> cm = CrystalManager::Existing();
    if (!cm) return;
    // A locked stage of 1 or more wins over the running one.
    const int key = KeyOf(cm->LockedStage >= 1 ? cm->LockedStage : cm->Stage);
    // Repeated calls for the same stage keep the crystal and its turn; only another stage, or a
    // crystal that is gone, builds it anew.
    if (_inst && _shownStage == key) return;
    // The old crystal goes before the checks that can still fail. If one does, nothing is shown
    // and the stage is back at -1, so the next call tries again.
    Hide();
    const Tables::Crystal* row = Tables::Crystal::Get(key);
    const std::string name = row != nullptr && !row->CrystalPrefab.empty() ? row->CrystalPrefab : kDefaultCrystal;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const Ref<Node> crystal = Resources::Spawn("Prefabs/Crystal/" + name);
    if (!crystal) return;
    crystal->SetName("CrystalShow");
    crystal->SetPosition(camera->ViewportToWorld({VIEW_X, VIEW_Y, DIST}));
    crystal->SetLocalScale(crystal->LocalScale() * ScaleOf(key));
    // The crystal's forward axis points away from the camera, along the line of sight.
    crystal->SetRotation(Quat::Look(crystal->Position() - camera->node->Position()));
    crystal->SetLayerOfTree(LAYER);
    // The spawned node carries this component only so that OnFrame turns it; the rest of the class
    // works on static state.
    crystal->Add<CrystalObject>();
    _inst = crystal;
    _shownStage = key;
    // Without a picture to draw into, no second camera is made.
    if (_stand) Watch(camera->node->Position(), key);
}

void CrystalObject::Watch(Vec3 eye, int key) {
    constexpr float kMargin = 1.05f;
    const Bounds bounds = MeshBoundsOf(_inst);
    const Vec3 toCrystal = bounds.center - eye;
    const float distance = toCrystal.Length();
    // A crystal centred on the eye has no direction to look in, and the field of view would divide
    // by zero.
    if (distance <= 0) return;
    // The box of this stage's crystal grown to the last stage's. The crystals are round about their upright axis.
    const Vec3 size = bounds.Size() * (ScaleOf(CrystalManager::MAX_STAGE) / ScaleOf(key));
    // Half the longest side, with five percent of margin, so the crystal fits however it is turned
    // about its axis.
    const float reach = kMargin * std::max({size.x, size.y, size.z}) / 2;
    const Ref<Node> holder = Node::Create("CrystalShowEye");
    holder->SetLayer(LAYER);
    holder->SetPosition(eye);
    holder->SetRotation(Quat::Look(toCrystal));
    _eye = holder->Add<Camera>();
    // Twice the angle that `reach` covers at this distance: a reach of 1 at distance 7 gives about
    // 16.3 degrees, with the clip planes at 5 and 9.
    _eye->fieldOfView = 2 * std::atan(reach / distance) * Math::kRadToDeg;
    _eye->nearClip = std::max(0.05f, distance - 2 * reach);
    _eye->farClip = distance + 2 * reach;
    _eye->cullingMask = MaskOf(LAYER);
    // A fully transparent background leaves the picture empty around the crystal.
    _eye->backgroundColor = Color::Black.WithAlpha(0);
    _eye->postProcessing = false;
    _eye->allowHdr = false;
    _eye->targetTexture = _stand;
}

void CrystalObject::Hide() {
    if (_inst) _inst->Destroy();
    if (_eye) _eye->node->Destroy();
    _inst = nullptr;
    _eye = nullptr;
    // No key is below 1, so -1 can't match a stage in Show.
    _shownStage = -1;
}

void CrystalObject::OnFrame() {
    // Multiplying from the left turns the crystal about the world's upright axis, whatever way it
    // was set to face, and unscaled time keeps it turning while the game's time is slowed or
    // stopped.
    node->SetRotation(Quat::AngleAxis(SPIN * Time::UnscaledDelta(), Vec3::Up) * node->Rotation());
}

}  // namespace vorlane
