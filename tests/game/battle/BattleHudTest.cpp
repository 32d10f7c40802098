#include <algorithm>
#include <functional>
#include <limits>
#include <span>
#include <tuple>
#include <vector>

#include "base/Format.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "engine/FrameLoop.h"
#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/actions/NetworkManager.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/hud/OffObjTimer.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UIDpsMeter.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/ChatManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/GetItemSlot.h"
#include "game/ui/hud/BannerRoom.h"
#include "game/ui/hud/HudText.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "widgets/DrawOrder.h"
#include "widgets/Slider.h"
#include "widgets/UiElement.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using enum SKILLPROPERTILS;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// An actor that only stands there, with 1000 health at most.
class Dummy : public ObjectControl {
public:
    double StatOf(STAT) override { return 1000; }
    void OnStart() override {}
};

Ref<ObjectControl> MakeDummy(OBJ_TYPE kind, std::int64_t health = 1000) {
    const Ref<ObjectControl> actor = Node::Create("Dummy")->Add<Dummy>();
    actor->ObjectType = kind;
    actor->HealthPoint = health;
    return actor;
}

class BattleHudTest : public BattleTest {
protected:
    BattleHudTest() { Hero().SetEnabled(false); }

    static Ref<CharacterInfoTag> GaugeOf(Ref<ObjectControl> actor) {
        actor->tagControl.InitTag(actor);
        actor->tagControl.SetActiveTags(true);
        return actor->tagControl.hpGaugeTag;
    }

    static Label& NextLabel(Ref<CharacterInfoTag> tag) { return *tag->DamageTextList.at(tag->damageTextListIndex); }
};

TEST_F(BattleHudTest, TagsFollowTheirActorAndGoBackToThePool) {
    const Ref<ObjectControl> monster = MakeDummy(OBJ_TYPE::MONSTER);
    monster->node->SetPosition(Hero().node->Position());
    const Ref<CharacterInfoTag> tag = GaugeOf(monster);
    RunFrames();
    EXPECT_THAT(Hero().tagControl.hpGaugeTag->node->Position() - tag->node->Position(), IsNear({0, 35, 0}));
    EXPECT_EQ(Hero().tagControl.nicknameTag->infoText->Text(), "Tester");

    // With the pool used up an actor goes without, until a tag is given back.
    Ref<ObjectControl> latecomer = MakeDummy(OBJ_TYPE::MONSTER);
    while (GaugeOf(latecomer)) latecomer = MakeDummy(OBJ_TYPE::MONSTER);
    monster->tagControl.DeleteTagType({TAG_TYPE::HP_GAUGE});
    EXPECT_FALSE(monster->tagControl.hpGaugeTag);
    EXPECT_EQ(GaugeOf(latecomer), tag);

    // After a reset, showing its tags must not show one that now serves another.
    CharacterInfoTagManager::Instance->InitCharInfoTags();
    EXPECT_NE(GaugeOf(monster), GaugeOf(latecomer));
    EXPECT_EQ(latecomer->tagControl.hpGaugeTag->target, latecomer);
}

// A run that makes no pictures places the tags only when something looks, and then where a frame would have.
TEST_F(BattleHudTest, WhereNoPictureIsMadeTheTagsArePlacedWhenSomethingLooks) {
    const Ref<ObjectControl> monster = MakeDummy(OBJ_TYPE::MONSTER);
    monster->node->SetPosition(Hero().node->Position());
    const Ref<CharacterInfoTag> tag = GaugeOf(monster);
    RunFrames();
    const Vec3 before = tag->node->Position();

    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    monster->node->SetPosition(Hero().node->Position() + Vec3{3, 0, 0});
    RunFrames(3);
    EXPECT_THAT(tag->node->Position(), IsNear(before)) << "placed though nobody looked";

    // The script player's looks: whether a text shows, and what shows.
    UiPlayer::Sees("Tester");
    const Vec3 seen = tag->node->Position();
    EXPECT_GT(seen.x, before.x + 10);
    monster->node->SetPosition(Hero().node->Position() - Vec3{3, 0, 0});
    RunFrames();
    UiPlayer::Look();
    EXPECT_LT(tag->node->Position().x, before.x - 10);

    monster->node->SetPosition(Hero().node->Position() + Vec3{3, 0, 0});
    RunFrames();
    FrameLoop::PrepareSight();
    const Vec3 looked = tag->node->Position();
    FrameLoop::SetPicturesMade(true);
    CharacterInfoTagManager::Instance->SetPositionCharInfoTags();
    EXPECT_THAT(tag->node->Position(), IsNear(looked)) << "a look placed them elsewhere than a frame does";
}

// Where no picture is made the experience bar and the levels wait for a look, as the currency amounts do; the level
// reached is the account's at once, and the look shows the bar as a frame would have.
TEST_F(BattleHudTest, TheExperienceBarWaitsForALookAndTheLevelDoesNot) {
    UiManager& hud = Ui();
    AccountManager& account = Account();
    hud.SetPlayerExpUI();
    const std::string before = hud.ExpTxt->Text();
    const int level = account.GetPlayerLevel();
    const auto need = [](int at) { return static_cast<int>(Tables::Exp::Get(at)->NeedExp); };
    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    account.AddExp(need(level + 1) - static_cast<int>(account.Exp) + (need(level + 2) - need(level + 1)) / 2);
    RunFrames(2);
    EXPECT_EQ(account.Level, level + 1) << "reached without a look";
    EXPECT_EQ(hud.ExpTxt->Text(), before);
    UiPlayer::Look();
    const std::string seen = hud.ExpTxt->Text();
    EXPECT_NE(seen, before);
    EXPECT_EQ(hud.PlayerLevelTxt->Text(), HudText::Level(level + 1));
    FrameLoop::SetPicturesMade(true);
    hud.SetPlayerExpUI();
    EXPECT_EQ(hud.ExpTxt->Text(), seen) << "a look showed it as a frame does";
}

// Where no picture is made the health bar's amounts wait for a look, while the bar itself follows each change: the
// look writes them as they stood at the last change, as a frame that made pictures would have, and a change seen since
// is not written over by an older one.
TEST_F(BattleHudTest, TheHealthBarsAmountsWaitForALookAndShowTheLastChange) {
    UiManager& hud = Ui();
    // The bar holds the health at its most.
    Hero().HealthPoint = std::numeric_limits<std::int64_t>::max();
    hud.SetPlayerHpUI();
    const std::string full = hud.HpGaugeTxt->Text();
    const std::int64_t most = Hero().HealthPoint;
    ASSERT_GT(most, 8);
    const auto shownAsAFrameShows = [&](std::int64_t health) {
        Hero().HealthPoint = health;
        hud.SetPlayerHpUI();
        return std::pair(hud.HpGaugeTxt->Text(), hud.HpGaugeTxt->FinalFontSize());
    };
    const auto half = shownAsAFrameShows(most / 2);
    const auto quarter = shownAsAFrameShows(most / 4);
    ASSERT_NE(half.first, quarter.first);
    ASSERT_EQ(shownAsAFrameShows(most).first, full);

    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    Hero().HealthPoint = most / 2;
    hud.SetPlayerHpUI();
    EXPECT_EQ(hud.HpGaugeTxt->Text(), full) << "written though nobody looked";
    EXPECT_FLOAT_EQ(hud.HpGuage->FillAmount(), static_cast<float>(static_cast<double>(most / 2) / most));
    // A change that the bar was not told of stays unseen, as it would with pictures.
    Hero().HealthPoint = most / 4;
    UiPlayer::Look();
    EXPECT_EQ(std::pair(hud.HpGaugeTxt->Text(), hud.HpGaugeTxt->FinalFontSize()), half);

    // Seen again, the frame writes what waited; a change seen since stands against an older one that waited.
    hud.SetPlayerHpUI();
    FrameLoop::SetPicturesMade(true);
    RunFrames();
    EXPECT_EQ(hud.HpGaugeTxt->Text(), quarter.first) << "the HUD seen again, its frame did not write what waited";
    FrameLoop::SetPicturesMade(false);
    Hero().HealthPoint = most;
    hud.SetPlayerHpUI();
    FrameLoop::SetPicturesMade(true);
    Hero().HealthPoint = most / 2;
    hud.SetPlayerHpUI();
    FrameLoop::SetPicturesMade(false);
    UiPlayer::Look();
    EXPECT_EQ(hud.HpGaugeTxt->Text(), half.first);
}

// The goal line waits for a look likewise, and the look writes what the line said at its last change: a monster that
// has joined the field since, unwritten, does not show.
TEST_F(BattleHudTest, TheGoalLineWaitsForALookAndShowsItsLastChange) {
    UiManager& hud = Ui();
    auto& monsters = MonsterManager::Instance->MonsterList;
    int& step = GameManager::Instance->StageStep;
    const int firstStep = step;
    // What a frame that makes pictures writes, with one monster more and a step further.
    const auto written = [&](int extraMonsters, int extraSteps) {
        monsters.insert(monsters.end(), static_cast<std::size_t>(extraMonsters), nullptr);
        step = firstStep + extraSteps;
        hud.UpdateChallengeUI();
        monsters.resize(monsters.size() - static_cast<std::size_t>(extraMonsters));
        step = firstStep;
        return hud.ChallengeTxt->Text();
    };
    const std::string before = written(0, 0);
    const std::string later = written(1, 1);
    ASSERT_NE(later, before);
    ASSERT_EQ(written(0, 0), before);

    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    EXPECT_EQ(written(1, 1), before) << "written though nobody looked";
    monsters.push_back(nullptr);
    UiPlayer::Look();
    monsters.pop_back();
    EXPECT_EQ(hud.ChallengeTxt->Text(), later);

    // A line written in sight stands against an older one that waited.
    written(0, 0);
    FrameLoop::SetPicturesMade(true);
    written(1, 1);
    FrameLoop::SetPicturesMade(false);
    UiPlayer::Look();
    EXPECT_EQ(hud.ChallengeTxt->Text(), later);
}

// The bar's percentage is read by the player, so it takes the decimal sign of his language and its percent sign where
// his language sets it, spaced as it spaces it, while the grouped numbers' plain forms elsewhere keep the point.
TEST_F(BattleHudTest, TheExperiencePercentIsWrittenAsTheLanguageWritesAPercentage) {
    UiManager& hud = Ui();
    AccountManager& account = Account();
    const int level = account.GetPlayerLevel();
    const auto need = [](int at) { return static_cast<std::int64_t>(Tables::Exp::Get(at)->NeedExp); };
    account.Exp = static_cast<decltype(account.Exp)>(need(level) + (need(level + 1) - need(level)) * 3 / 8);
    hud.SetPlayerExpUI();
    const std::string percent = Format("{0:0.00}", hud.ExpGause->FillAmount() * 100);
    ASSERT_NE(percent.find('.'), std::string::npos);
    const std::string comma = ReplaceAll(percent, ".", ",");
    using enum SystemLanguage;
    struct Case {
        SystemLanguage language;
        std::string bar;
        const char* grouped;  ///< 1234.5 percent
    };
    for (const Case& c : {
             Case{English, percent + "%", "1,234.5%"},
             Case{Korean, percent + "%", "1,234.5%"},
             Case{Japanese, percent + "%", "1,234.5%"},
             Case{ChineseSimplified, percent + "%", "1,234.5%"},
             Case{ChineseTraditional, percent + "%", "1,234.5%"},
             Case{Thai, percent + "%", "1,234.5%"},
             Case{Hindi, percent + "%", "1,234.5%"},
             Case{German, comma + "\u00A0%", "1.234,5\u00A0%"},
             Case{Spanish, comma + "\u00A0%", "1234,5\u00A0%"},
             Case{French, comma + "\u00A0%", "1\u00A0234,5\u00A0%"},
             Case{Italian, comma + "%", "1.234,5%"},
             Case{Portuguese, comma + "%", "1.234,5%"},
             Case{Indonesian, comma + "%", "1.234,5%"},
             Case{Vietnamese, comma + "%", "1.234,5%"},
             Case{Russian, comma + "%", "1\u00A0234,5%"},
             Case{Turkish, "%" + comma, "%1.234,5"},
         }) {
        Preferences::SetInt(Utility::kLanguageKey, ToInt(c.language));
        hud.SetPlayerExpUI();
        EXPECT_EQ(hud.ExpTxt->Text(), "EXP (" + c.bar + ")") << ToInt(c.language);
        EXPECT_EQ(Utility::PercentText(1234.5, "#,0.0"), c.grouped) << ToInt(c.language);
    }
    Preferences::SetInt(Utility::kLanguageKey, ToInt(SystemLanguage::English));
}

// The rank and team power's line waits for a look as well, and the look shows it as a frame would have.
TEST_F(BattleHudTest, TheRankAndPowerWaitForALook) {
    UiManager& hud = Ui();
    hud.SetPlayerRankPower();
    const std::string before = hud.PlayerRankPowerTxt->Text();
    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    hud.Rank = 41;
    hud.SetPlayerRankPower();
    RunFrames(2);
    EXPECT_EQ(hud.PlayerRankPowerTxt->Text(), before);
    UiPlayer::Look();
    const std::string seen = hud.PlayerRankPowerTxt->Text();
    EXPECT_THAT(seen, HasSubstr("42"));
    FrameLoop::SetPicturesMade(true);
    hud.SetPlayerRankPower();
    EXPECT_EQ(hud.PlayerRankPowerTxt->Text(), seen) << "a look showed it as a frame does";
}

TEST_F(BattleHudTest, SwitchingTagsOffKeepsTheNumbers) {
    const Ref<CharacterInfoTag> tag = GaugeOf(MakeDummy(OBJ_TYPE::ELITE));
    ASSERT_TRUE(tag->resistMark->node->ActiveSelf());

    Preferences::SetInt(CharacterInfoTag::kShowTagsKey, 0);
    CharacterInfoTagManager::Instance->SetActiveTags();
    const Label& number = NextLabel(tag);
    tag->SetDamage(5, CRITICAL_TYPE::NONE, HIT_TYPE::HIT);

    EXPECT_TRUE(number.IsVisible());
    EXPECT_FALSE(tag->gaugeObj->ActiveSelf() || tag->resistMark->node->ActiveSelf());
    EXPECT_FALSE(Hero().tagControl.nicknameTag->infoText->IsVisible());
}

TEST_F(BattleHudTest, EachKindOfNumberHasItsOwnLook) {
    struct Case {
        OBJ_TYPE victim;
        OBJ_TYPE hitter;
        CRITICAL_TYPE critical;
        HIT_TYPE hit;
        SKILLPROPERTILS element;
        int elementBonus;
        const char* text;
        Color color;
        bool bursts;
    };
    using enum OBJ_TYPE;
    constexpr auto kPlain = CRITICAL_TYPE::NONE;
    constexpr auto kDouble = CRITICAL_TYPE::DOUBLE;
    constexpr Color kYellow{1, 0.92156863F, 0.015686275F};
    const Case cases[] = {
        {MONSTER, PLAYER, kPlain, HIT_TYPE::HIT, ATTACK, -1, "12", Color::White, false},
        {MONSTER, PLAYER, kPlain, HIT_TYPE::HIT, FIRE, -1, "[E54F2C]SKILL 12", Color::Gray, false},
        {MONSTER, PLAYER, kDouble, HIT_TYPE::HIT, FIRE, 0, "12", kYellow, true},
        {MONSTER, PET, kPlain, HIT_TYPE::HIT, FIRE, 0, "[14d0d0]SKILL 12", Color::White, false},
        {MONSTER, MERCENARY, kDouble, HIT_TYPE::HIT, ATTACK, 0, "[14d0d0]12", Color::White, true},
        {MONSTER, PLAYER, kPlain, HIT_TYPE::MISS, ATTACK, 0, "Miss", Color::White, false},
        {PLAYER, BOSS, kDouble, HIT_TYPE::HIT, ATTACK, 0, "12", kYellow, false},
        {PLAYER, MONSTER, kPlain, HIT_TYPE::DODGE, ATTACK, 0, "Dodge", {1, 0.5F, 0}, false},
        {PLAYER, PET, kPlain, HIT_TYPE::HEAL, ATTACK, 0, "12", Color::Green, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        const Ref<CharacterInfoTag> tag =
            each.victim == PLAYER ? Hero().tagControl.hpGaugeTag : GaugeOf(MakeDummy(each.victim));
        const Label& number = NextLabel(tag);
        const Ref<UiEffect> burst = tag->criAnims.at(tag->damageTextListIndex);

        tag->SetDamage(12, each.critical, each.hit, each.element, each.elementBonus, MakeDummy(each.hitter));
        EXPECT_EQ(number.Text(), each.text);
        EXPECT_EQ(number.GetColor(), each.color);
        EXPECT_EQ(burst->node->ActiveSelf(), each.bursts);
        RunSeconds(0.8);
        EXPECT_FALSE(number.IsVisible() || burst->node->ActiveSelf());
    }
    EXPECT_EQ(CharacterInfoTag::DmgStr(std::numeric_limits<double>::quiet_NaN()), "0");
}

// Where no picture is made, the numbers' texts wait for a look; the look shows on each label what a drawn run shows,
// a label that took a hit and then another number (or the other way round) before the look shows the later, and a tag
// that went back to the pool meanwhile shows nothing.
TEST_F(BattleHudTest, WhereNoPictureIsMadeTheNumbersTextsWaitForALook) {
    const auto hits = [](CharacterInfoTag& gauge) {
        gauge.SetDamage(1234, CRITICAL_TYPE::NONE, HIT_TYPE::HIT, ATTACK, 0, nullptr);
        gauge.SetDamage(56789, CRITICAL_TYPE::DOUBLE, HIT_TYPE::HIT, FIRE, 0, nullptr);
        gauge.SetResonanceDamage(420, CRITICAL_TYPE::DOUBLE);
        gauge.SetDotDamage(77, ITEM_OPTION::BURNS);
    };
    const auto moreHits = [](CharacterInfoTag& gauge) {
        gauge.SetDamage(5, CRITICAL_TYPE::NONE, HIT_TYPE::MISS, ATTACK, 0, nullptr);
        gauge.SetDamage(98765, CRITICAL_TYPE::TRIPLE, HIT_TYPE::HIT, WATER, 0, nullptr);
        gauge.SetDamage(31, CRITICAL_TYPE::NONE, HIT_TYPE::HIT, EARTH, -1, nullptr);
    };
    using Shown = std::vector<std::tuple<std::string, int, Vec2, bool>>;
    const auto shown = [](const CharacterInfoTag& gauge) {
        Shown labels;
        for (const Ref<Label>& label : gauge.DamageTextList) {
            labels.emplace_back(label->Text(), label->FinalFontSize(), label->PrintedSize(), label->IsVisible());
        }
        return labels;
    };

    const Ref<CharacterInfoTag> drawn = GaugeOf(MakeDummy(OBJ_TYPE::MONSTER));
    hits(*drawn);
    RunFrames(3);
    const Shown first = shown(*drawn);
    moreHits(*drawn);
    RunFrames(3);
    const Shown then = shown(*drawn);
    // Round the ring more than once, each label taking hits' words and other texts in turn.
    const auto aroundTheRing = [](CharacterInfoTag& gauge) {
        for (std::size_t i = 0; i < 2 * gauge.DamageTextList.size() + 1; ++i) {
            if (i % 3 == 0) {
                gauge.SetDotDamage(static_cast<double>(10 + i), ITEM_OPTION::POISON);
            } else {
                gauge.SetDamage(static_cast<double>(1000 * i), CRITICAL_TYPE::NONE, HIT_TYPE::HIT, ATTACK, 0, nullptr);
            }
        }
    };
    aroundTheRing(*drawn);
    RunFrames(3);
    const Shown around = shown(*drawn);

    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    const Ref<CharacterInfoTag> unseen = GaugeOf(MakeDummy(OBJ_TYPE::MONSTER));
    const Shown before = shown(*unseen);
    hits(*unseen);
    RunFrames(3);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(std::get<0>(shown(*unseen)[i]), std::get<0>(before[i])) << "laid out though nobody looked";
    }
    FrameLoop::PrepareSight();
    EXPECT_EQ(shown(*unseen), first);
    moreHits(*unseen);
    RunFrames(3);
    UiPlayer::Look();
    EXPECT_EQ(shown(*unseen), then);
    aroundTheRing(*unseen);
    RunFrames(3);
    FrameLoop::PrepareSight();
    EXPECT_EQ(shown(*unseen), around);

    moreHits(*unseen);
    unseen->InitTag();
    FrameLoop::PrepareSight();
    for (const Ref<Label>& label : unseen->DamageTextList) EXPECT_EQ(label->Text(), "");
}

// Where no picture is made the numbers' rises and fades wait for a look too: at each look, and after a label has
// taken the ring's next number, each label stands and shows as it does at the same moment of a drawn run.
TEST_F(BattleHudTest, WhereNoPictureIsMadeTheNumbersRiseAndFadeAsADrawnRunsAtEachLook) {
    const auto hits = [](CharacterInfoTag& gauge) {
        Random::Seed(7);
        gauge.SetDamage(1234, CRITICAL_TYPE::NONE, HIT_TYPE::HIT, ATTACK, 0, nullptr);
        gauge.SetDamage(5, CRITICAL_TYPE::NONE, HIT_TYPE::DODGE, ATTACK, 0, nullptr);
        gauge.SetDamage(56789, CRITICAL_TYPE::DOUBLE, HIT_TYPE::HIT, FIRE, 0, nullptr);
        gauge.SetResonanceDamage(420, CRITICAL_TYPE::NONE);
    };
    using Poses = std::vector<std::tuple<Vec3, float, bool>>;
    const auto poses = [](const CharacterInfoTag& gauge) {
        Poses labels;
        for (const Ref<Label>& label : gauge.DamageTextList) {
            labels.emplace_back(label->node->LocalPosition(), label->Alpha(), label->IsVisible());
        }
        return labels;
    };
    // Frames between the looks: the rises run 0.3 s to 0.9 s after delays, the fades 0.2 s after half a second.
    const int steps[] = {1, 4, 6, 9, 14, 25};
    const auto play = [&](CharacterInfoTag& gauge, const std::function<void()>& look) {
        std::vector<Poses> seen;
        hits(gauge);
        for (const int frames : steps) {
            RunFrames(frames);
            look();
            seen.push_back(poses(gauge));
            // Again on labels whose fades and rises are under way.
            if (frames == 6 || frames == 14) hits(gauge);
        }
        return seen;
    };

    const Ref<CharacterInfoTag> drawn = GaugeOf(MakeDummy(OBJ_TYPE::MONSTER));
    const std::vector<Poses> expected = play(*drawn, [] {});
    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    const Ref<CharacterInfoTag> unseen = GaugeOf(MakeDummy(OBJ_TYPE::MONSTER));
    EXPECT_EQ(play(*unseen, [] { FrameLoop::PrepareSight(); }), expected);
}

TEST_F(BattleHudTest, TheGaugeMovesEvenWithoutNumbers) {
    const Ref<CharacterInfoTag> tag = GaugeOf(MakeDummy(OBJ_TYPE::MONSTER, 250));
    UISetting::IsDamageTxt = false;
    tag->SetDamage(750, CRITICAL_TYPE::NONE, HIT_TYPE::HIT);
    RunSeconds(0.1);

    EXPECT_FLOAT_EQ(tag->gaugeSpr->FillAmount(), 0.25F);
    EXPECT_EQ(tag->damageTextListIndex, 0);
    EXPECT_FALSE(NextLabel(tag).IsVisible());
}

TEST_F(BattleHudTest, TheHerosNumbersRiseClearOfItsNameAndLevel) {
    struct Case {
        CRITICAL_TYPE critical;
        HIT_TYPE hit;
        float settleSeconds;  ///< A critical number starts large, and is measured once it has shrunk.
    };
    constexpr Case cases[] = {
        {CRITICAL_TYPE::NONE, HIT_TYPE::HIT, 0},
        {CRITICAL_TYPE::NONE, HIT_TYPE::HEAL, 0},
        {CRITICAL_TYPE::DOUBLE, HIT_TYPE::HIT, 0.12F},
    };
    const CharacterInfoTagControl& tags = Hero().tagControl;
    for (const bool hasTitle : {false, true}) {
        if (hasTitle) NetworkManager::Instance()->EquipedTitle(Tables::Collection_title::data().at(0).key, {});
        RunFrames();
        for (const Case& each : cases) {
            SCOPED_TRACE(Format("title {0}, case {1}", hasTitle, &each - cases));
            const Label& number = NextLabel(tags.hpGaugeTag);
            tags.hpGaugeTag->SetDamage(1234, each.critical, each.hit, ATTACK, 0, MakeDummy(OBJ_TYPE::MONSTER));
            RunSeconds(each.settleSeconds);
            for (const Ref<CharacterInfoTag>& line : {tags.nicknameTag, tags.levelTag, tags.titleTag}) {
                if (!line || line->infoText->Text().empty()) continue;
                EXPECT_GT(number.WorldBox().Min().y, line->infoText->WorldBox().Max().y) << line->infoText->Text();
            }
            RunSeconds(1);
        }
    }
}

// The banner and the new level's badge pass above the hero, whose name and level stay readable beneath them.
TEST_F(BattleHudTest, TheLevelUpShowLeavesTheHerosNameAndLevelClear) {
    const CharacterInfoTagControl& tags = Hero().tagControl;
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        for (const bool hasTitle : {false, true}) {
            SCOPED_TRACE(Format("{0}x{1}, title {2}", width, height, hasTitle));
            if (hasTitle) NetworkManager::Instance()->EquipedTitle(Tables::Collection_title::data().at(0).key, {});
            const int next = Account().GetPlayerLevel() + 1;
            Account().AddExp(Tables::Exp::Get(next)->NeedExp - Account().Exp);
            RunSeconds(1.3F);
            ASSERT_TRUE(Ui().LevelUpTxtObj->ActiveInHierarchy());
            Shot(Format("level-up-{0}x{1}-{2}", width, height, hasTitle));

            const Rect banner = UiElement::Of(Ui().effAni->node->Find("Title"))->WorldBox();
            const Rect badge = UiElement::Of(Ui().LevelUpTxtObj)->WorldBox();
            for (const Ref<CharacterInfoTag>& line : {tags.nicknameTag, tags.levelTag, tags.titleTag}) {
                if (!line || line->infoText->Text().empty()) continue;
                const Rect seen = line->infoText->WorldBox();
                EXPECT_FALSE(banner.Overlaps(seen)) << line->infoText->Text();
                EXPECT_FALSE(badge.Overlaps(seen)) << line->infoText->Text();
            }
            RunSeconds(3);
        }
    }
}

// A level gained while the last one is still shown starts the show afresh: its badge and banner last their own time.
TEST_F(BattleHudTest, ASecondLevelUpDuringTheFirstsShowGetsAWholeShowOfItsOwn) {
    // An upgrade bought just before the level comes shows the power's banner with the show.
    const auto levelUp = [] {
        const int next = Account().GetPlayerLevel() + 1;
        Account().AddExp(Tables::Exp::Get(next)->NeedExp - Account().Exp);
        Ui().TeamPowerUIRenewal(0);
    };
    levelUp();
    RunSeconds(1);
    levelUp();
    const std::string level = ToText(Account().GetPlayerLevel());
    RunSeconds(1.3F);
    EXPECT_TRUE(Ui().LevelUpTxtObj->ActiveInHierarchy());
    EXPECT_EQ(Ui().LevelValueTxt->Text(), level);
    RunSeconds(1.2F);
    EXPECT_TRUE(Ui().LevelUpTxtObj->ActiveInHierarchy()) << "the first show's end hid the second one's badge";
    RunSeconds(1);
    EXPECT_FALSE(Ui().LevelUpTxtObj->ActiveInHierarchy());
    EXPECT_TRUE(Ui().effAni->node->ActiveInHierarchy()) << "the first show's end took the second one's banner";
    RunSeconds(1.5F);
    EXPECT_FALSE(Ui().effAni->node->ActiveInHierarchy());
}

class CompanionTagsTest : public BareBattleTest {
protected:
    CompanionTagsTest() {
        JoinCompanion(kMercenary);
        JoinCompanion(kPet);
        PassGuide();
        EnterBattle();
        for (const Ref<ObjectControl>& actor : Party()) actor->SetEnabled(false);
    }

    static constexpr int kMercenary = 101002;
    static constexpr int kPet = 201001;

    static std::array<Ref<ObjectControl>, 3> Party() {
        return {PlayerControl::Instance, MercenaryControl::Instance, PetControl::Instance};
    }

    /// Where the words of the level-up show are printed, and its badge, while they are seen.
    static std::vector<Rect> LevelUpShow() {
        std::vector<Rect> show;
        const Ref<Label> title = Ui().effAni->node->Find<Label>("Title");
        if (title->IsVisible()) {
            const Rect box = title->WorldBox();
            const float printed = title->PrintedSize().x * box.width / title->Width();
            show.push_back(Rect::FromCenter(box.Center(), {printed, box.height}));
        }
        if (Ui().LevelUpTxtObj->ActiveInHierarchy()) show.push_back(UiElement::Of(Ui().LevelUpTxtObj)->WorldBox());
        return show;
    }

    /// What the actor's name and level tags show, on the screen.
    static std::vector<Rect> Lines(const ObjectControl& actor) {
        std::vector<Rect> lines;
        for (const Ref<CharacterInfoTag>& tag : {actor.tagControl.nicknameTag, actor.tagControl.levelTag}) {
            if (tag && tag->infoText->IsVisible()) lines.push_back(tag->infoText->WorldBox());
        }
        return lines;
    }
};

// However close they stand, the companions' names and levels step aside from the hero's, and from each other's.
TEST_F(CompanionTagsTest, TheCompanionsNamesKeepClearOfTheHerosAndOfEachOther) {
    const Vec3 hero = Hero().node->Position();
    struct Case {
        Vec3 mercenary;
        Vec3 pet;
    };
    // On either side of the hero; both on one side, as when the hero faces sideways, the pet's tags under the hero's
    // and, further back, over them; and all in one place.
    constexpr Case cases[] = {{{0.4F, 0, 0}, {-0.4F, 0, 0}},   {{-0.4F, 0, 0.3F}, {0.4F, 0, -0.3F}},
                              {{0.6F, 0, 0}, {0.2F, 0, 1.0F}}, {{-0.6F, 0, 0}, {-0.2F, 0, 1.0F}},
                              {{0.6F, 0, 0}, {0.1F, 0, 1.5F}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const Case& each : cases) {
        const std::ptrdiff_t index = &each - cases;
        MercenaryControl::Instance->node->SetPosition(hero + each.mercenary);
        PetControl::Instance->node->SetPosition(hero + each.pet);
        RunFrames(2);
        Shot(Format("companion-tags-{0}", index));
        const std::array<Ref<ObjectControl>, 3> party = Party();
        for (std::size_t i = 0; i < party.size(); ++i) {
            for (std::size_t j = i + 1; j < party.size(); ++j) {
                for (const Rect& mine : Lines(*party[i])) {
                    ASSERT_EQ(Lines(*party[j]).size(), 2U) << party[j]->ObjName;
                    for (const Rect& theirs : Lines(*party[j])) {
                        EXPECT_FALSE(mine.Overlaps(theirs))
                            << party[i]->ObjName << " and " << party[j]->ObjName << " in case " << index;
                    }
                }
            }
        }
    }
}

// Upright the damage meter has no place that the party never walks to: a companion that comes under it has its name
// and level step out from under the meter, as they do from the HUD's pieces, whether or not the meter finds room to
// step off its figure.
TEST_F(CompanionTagsTest, UprightACompanionUnderTheMeterKeepsItsNameInSight) {
    Resize(720, 1280);
    UIDpsMeter::SetVisible(true);
    RunSeconds(1.5);
    const Ref<Node> panel = UIDpsMeter::Instance->node->Find("Panel");
    for (const Ref<ObjectControl>& companion : {Party()[1], Party()[2]}) {
        SCOPED_TRACE(companion->ObjName);
        const auto figureAt = [&](Vec3 shift) {
            Bounds body = companion->bodyRenderer->WorldBounds();
            body.center = body.center + shift;
            return *CameraControl::BoxOnScreen(body);
        };
        // Along the ground, to where the figure stands in the middle of the meter.
        const Rect placed = WidgetBounds(panel, nullptr);
        Vec3 under;
        float nearest = std::numeric_limits<float>::infinity();
        for (float x = -12; x <= 12; x += 0.25F) {
            for (float z = -12; z <= 12; z += 0.25F) {
                const float away = (figureAt({x, 0, z}).Center() - placed.Center()).SqrLength();
                if (away < nearest) std::tie(nearest, under) = std::tuple(away, Vec3{x, 0, z});
            }
        }
        companion->node->SetPosition(companion->node->Position() + under);
        RunFrames(2);
        Shot(Concat("meter-over-", companion->ObjName));
        const Rect meter = WidgetBounds(panel, nullptr);
        const std::vector<Rect> lines = Lines(*companion);
        ASSERT_EQ(lines.size(), 2U);
        for (const Rect& line : lines) {
            EXPECT_FALSE(meter.Overlaps(line));
            EXPECT_EQ(UiScreen::Box().Intersection(line), line);
        }
    }
}

// The camera follows the hero a moment late: while the party runs up the field to a boss that has just come, their
// names rise under the boss's bars. Each comes out from under them, and none lands on another's.
TEST_F(CompanionTagsTest, ThePartysNamesComeOutFromUnderTheBossBarsClearOfEachOther) {
    Ui().bossTag->StartBossMatch();
    CameraControl::Instance->SetEnabled(false);
    const Vec3 home = Hero().node->Position();
    const auto tagsOf = [](const ObjectControl& actor) {
        std::vector<Rect> shown = Lines(actor);
        for (const Ref<CharacterInfoTag>& tag : {actor.tagControl.hpGaugeTag, actor.tagControl.titleTag}) {
            if (tag && tag->node->ActiveInHierarchy()) shown.push_back(UiElement::Of(tag->node)->WorldBox());
        }
        return shown;
    };
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        RunFrames(CharacterInfoTagManager::kCoverFrames);
        int under = 0;
        for (const float ahead : {1.5F, 2.5F, 3.5F}) {
            for (const float side : {-0.5F, 0.0F, 0.5F}) {
                SCOPED_TRACE(Format("{0}x{1}, {2} ahead, {3} aside", width, height, ahead, side));
                Hero().node->SetPosition(home + Vec3{0, 0, ahead});
                MercenaryControl::Instance->node->SetPosition(home + Vec3{side + 0.4F, 0, ahead + 0.3F});
                PetControl::Instance->node->SetPosition(home + Vec3{side - 0.4F, 0, ahead + 0.2F});
                RunFrames(CharacterInfoTagManager::kCoverFrames);
                std::vector<Rect> covers;
                Ui().FieldCovers(covers);
                const std::array<Ref<ObjectControl>, 3> party = Party();
                // Where the tags stood before they stepped out, so that the case is known to test something.
                const Rect bar = WidgetBounds(Ui().bossTag->node->Find("Root/Bar"), nullptr);
                for (const Ref<ObjectControl>& actor : party) {
                    const Ref<CharacterInfoTag> level = actor->tagControl.levelTag;
                    const Vec3 shown = level->node->LocalPosition();
                    level->SetPosition(*CameraControl::Instance->MainCamera);
                    if (level->infoText->WorldBox().Overlaps(bar)) ++under;
                    level->node->SetLocalPosition(shown);
                }
                for (std::size_t i = 0; i < party.size(); ++i) {
                    for (const Rect& mine : tagsOf(*party[i])) {
                        for (const Rect& cover : covers) EXPECT_FALSE(mine.Overlaps(cover)) << party[i]->ObjName;
                        for (std::size_t j = i + 1; j < party.size(); ++j) {
                            for (const Rect& theirs : Lines(*party[j])) {
                                EXPECT_FALSE(mine.Overlaps(theirs))
                                    << party[i]->ObjName << " and " << party[j]->ObjName;
                            }
                        }
                    }
                }
            }
        }
        Shot(Format("party-under-boss-bars-{0}x{1}", width, height));
        EXPECT_GT(under, 3);
    }
}

// Upright the screen is narrow, and the companions and monsters often walk just off its sides. Their tags leave with
// them, rather than stay cut at the edge under the HUD's pieces there; a step back in sight, they are whole on the
// screen again.
TEST_F(CompanionTagsTest, AnActorJustPastTheScreensSideTakesItsTagsAlong) {
    CameraControl::Instance->SetEnabled(false);
    const Ref<Camera> camera = CameraControl::Instance->MainCamera;
    const Ref<ObjectControl> monster = Node::Create("Dummy")->Add<Dummy>();
    monster->ObjectType = OBJ_TYPE::MONSTER;
    monster->HealthPoint = 1000;
    monster->tagControl.InitTags(monster, {TAG_TYPE::HP_GAUGE, TAG_TYPE::COOLTIME_SKILL});
    monster->tagControl.SetActiveTags(true);
    const Vec3 home = Hero().node->Position();

    // The last step along the field's width that keeps the feet in sight, and the first that takes them out of it.
    const auto edge = [&](float way, float depth) {
        Vec3 inside = home + Vec3{0, 0, depth};
        while (CharacterInfoTag::InSight(*camera, inside + Vec3{way * 0.05F, 0, 0})) inside.x += way * 0.05F;
        return std::pair{inside, inside + Vec3{way * 0.05F, 0, 0}};
    };
    const auto shown = [](const ObjectControl& actor) {
        std::vector<Rect> boxes;
        for (const Ref<CharacterInfoTag>& tag : {actor.tagControl.hpGaugeTag, actor.tagControl.coolTimeSkill,
                                                 actor.tagControl.nicknameTag, actor.tagControl.levelTag}) {
            if (!tag) continue;
            if (tag->infoText->IsVisible()) boxes.push_back(tag->infoText->WorldBox());
            if (UiElement::Of(tag->tagObjs.front())->IsVisible()) {
                boxes.push_back(UiElement::Of(tag->tagObjs.front())->WorldBox());
            }
            for (const Ref<Label>& number : tag->DamageTextList) {
                if (number->IsVisible()) boxes.push_back(number->WorldBox());
            }
        }
        return boxes;
    };
    struct Case {
        Ref<ObjectControl> actor;
        float way;    ///< To the screen's right, or its left.
        float depth;  ///< Up the field from the hero.
    };
    int shot = 0;
    for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        Resize(width, height);
        RunFrames(CharacterInfoTagManager::kCoverFrames);
        for (const Case& each : {Case{MercenaryControl::Instance, 1, 0}, Case{PetControl::Instance, -1, 0.5F},
                                 Case{monster, 1, 2}, Case{monster, -1, -1}}) {
            SCOPED_TRACE(
                Format("{0}x{1}, {2} to the {3}", width, height, each.actor->ObjName, each.way > 0 ? "right" : "left"));
            const auto [inside, past] = edge(each.way, each.depth);
            each.actor->node->SetPosition(past);
            if (const Ref<CharacterInfoTag> gauge = each.actor->tagControl.hpGaugeTag) {
                gauge->SetDamage(5, CRITICAL_TYPE::NONE, HIT_TYPE::HIT);
            }
            RunFrames(CharacterInfoTagManager::kCoverFrames);
            // Over the feet, the tags would reach well into the screen.
            const CharacterInfoTagControl& tags = each.actor->tagControl;
            ASSERT_TRUE(tags.nicknameTag || tags.hpGaugeTag);
            const Rect over = tags.nicknameTag ? tags.nicknameTag->infoText->WorldBox()
                                               : UiElement::Of(tags.hpGaugeTag->tagObjs.front())->WorldBox();
            EXPECT_GT(over.Max().x, UiScreen::Box().Min().x + 10);
            EXPECT_LT(over.Min().x, UiScreen::Box().Max().x - 10);
            EXPECT_THAT(shown(*each.actor), IsEmpty());

            each.actor->node->SetPosition(inside);
            RunFrames(CharacterInfoTagManager::kCoverFrames);
            const std::vector<Rect> back = shown(*each.actor);
            EXPECT_FALSE(back.empty());
            for (const Rect& box : back) EXPECT_TRUE(UiScreen::Box().Union(box) == UiScreen::Box());
            Shot(Format("tags-at-the-edge-{0}x{1}-{2}", width, height, shot++));
        }
    }
    monster->tagControl.SetActiveTags(false);
}

// In a crowd a monster's bar may cross a companion's name or level. The bar stays over its monster, and the name is
// drawn in front of it, though the monster's tags were handed out after the companions'.
TEST_F(CompanionTagsTest, TheCompanionsNamesAreDrawnInFrontOfAMonstersBar) {
    CameraControl::Instance->SetEnabled(false);
    const Ref<ObjectControl> monster = MakeDummy(OBJ_TYPE::MONSTER);
    monster->tagControl.InitTag(monster);
    monster->tagControl.SetActiveTags(true);
    const Ref<CharacterInfoTag> gauge = monster->tagControl.hpGaugeTag;
    const Ref<UiElement> bar = UiElement::Of(gauge->tagObjs.front());
    const auto drawnAt = [](std::span<const DrawOrder::Item> items, const Widget* widget) {
        const auto found = std::ranges::find(items, widget, &DrawOrder::Item::widget);
        return found == items.end() ? -1 : found - items.begin();
    };
    // Clear of the hero's tags, which the companions' step aside from.
    MercenaryControl::Instance->node->SetPosition(Hero().node->Position() + Vec3{1.5F, 0, 0});
    PetControl::Instance->node->SetPosition(Hero().node->Position() + Vec3{-1.5F, 0, 0});
    int shot = 0;
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        RunFrames(CharacterInfoTagManager::kCoverFrames);
        for (const Ref<ObjectControl>& companion : {Party()[1], Party()[2]}) {
            for (const Ref<CharacterInfoTag>& line :
                 {companion->tagControl.nicknameTag, companion->tagControl.levelTag}) {
                SCOPED_TRACE(Format("{0}x{1}, {2}", width, height, line->infoText->Text()));
                // Just behind the companion, as far up the field as puts the bar across the line.
                bool across = false;
                for (float z = 0; z < 2 && !across; z += 0.02F) {
                    monster->node->SetPosition(companion->node->Position() + Vec3{0.1F, 0, z});
                    RunFrames();
                    const Rect text = line->infoText->WorldBox();
                    across = bar->WorldBox().Overlaps(text) && bar->WorldBox().Center().y > text.Min().y &&
                             bar->WorldBox().Center().y < text.Max().y;
                }
                ASSERT_TRUE(across);
                Shot(Format("bar-across-a-name-{0}x{1}-{2}", width, height, shot++));
                DrawOrder order;
                const std::span<const DrawOrder::Item> items = order.Collect();
                const std::ptrdiff_t text = drawnAt(items, line->infoText.Get());
                ASSERT_GE(text, 0);
                for (const Ref<Node>& piece : gauge->tagObjs) {
                    const std::ptrdiff_t drawn = drawnAt(items, piece->Get<Widget>().Get());
                    ASSERT_GE(drawn, 0) << piece->Name();
                    EXPECT_GT(text, drawn) << piece->Name();
                }
            }
        }
    }
    monster->tagControl.SetActiveTags(false);
}

// The level-up show passes over the field just above the hero, where the names of companions that stand behind it would
// lie under its words and badge: they step down from them while the show lasts.
TEST_F(CompanionTagsTest, TheLevelUpShowLeavesTheCompanionsNamesClear) {
    const Vec3 hero = Hero().node->Position();
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        for (const float x : {-1.0F, 0.0F, 2.0F}) {
            SCOPED_TRACE(Format("{0}x{1}, {2}", width, height, x));
            MercenaryControl::Instance->node->SetPosition(hero + Vec3{x, 0, 3});
            PetControl::Instance->node->SetPosition(hero + Vec3{-x, 0, 2.5F});
            RunFrames(2);
            const int next = Account().GetPlayerLevel() + 1;
            Account().AddExp(Tables::Exp::Get(next)->NeedExp - Account().Exp);
            for (int step = 0; step < 16; ++step) {
                RunSeconds(0.25F);
                if (step == 5) Shot(Format("level-up-companions-{0}x{1}-{2}", width, height, x));
                for (const Ref<ObjectControl>& companion :
                     {Ref<ObjectControl>(MercenaryControl::Instance), Ref<ObjectControl>(PetControl::Instance)}) {
                    for (const Rect& line : Lines(*companion)) {
                        for (const Rect& piece : LevelUpShow()) {
                            EXPECT_FALSE(line.Overlaps(piece)) << companion->ObjName << " at " << step;
                        }
                    }
                }
            }
        }
    }
}

// The show passes just above the hero, clear of its name, level and the numbers that rise from it, wherever the hero
// stands. Where the stage's displays or a boss's bars take that room it passes just below the hero's figure, or beside
// it: never over its body, never far from the hero, and never under the bars, with the damage meter open.
TEST_F(CompanionTagsTest, TheLevelUpShowFollowsTheHeroClearOfTheBossBarsTheNumbersAndTheMeter) {
    const auto bossBars = [] {
        std::vector<Rect> bars;
        UIBossTag& tag = *Ui().bossTag;
        if (tag.rootObj->ActiveInHierarchy()) bars.push_back(WidgetBounds(tag.node->Find("Root/Bar"), nullptr));
        if (Ui().bossBuffTag->node->ActiveInHierarchy()) {
            bars.push_back(WidgetBounds(Ui().bossBuffTag->BuffSlotTrans, nullptr));
        }
        if (Ui().BreakBarSlider->node->ActiveInHierarchy())
            bars.push_back(WidgetBounds(Ui().BreakBarSlider->node, nullptr));
        return bars;
    };
    // An upgrade bought just before the level comes shows the power's banner with the show.
    const auto levelUp = [] {
        const int next = Account().GetPlayerLevel() + 1;
        Account().AddExp(Tables::Exp::Get(next)->NeedExp - Account().Exp);
        Ui().TeamPowerUIRenewal(0);
    };
    // The hero's tags with the room that its numbers take as they rise, and its figure, on the screen.
    const auto heroReach = [] {
        const Ref<CharacterInfoTag> gauge = Hero().tagControl.hpGaugeTag;
        Rect reach = UiElement::Of(gauge->node)->WorldBox();
        for (const Rect& line : Lines(Hero())) reach = reach.Union(line);
        const Ref<Node> numbers = gauge->damageParentObj;
        const float rise = numbers->Position().y + 70 * numbers->WorldScale().y;
        reach = reach.Union(Rect{numbers->Position().x, rise, 0, 0});
        const std::optional<Rect> figure = CameraControl::BoxOnScreen(Hero().bodyRenderer->WorldBounds());
        return std::pair{reach, figure.value()};
    };
    // How far apart two boxes lie, along the axis where they are furthest apart.
    const auto apart = [](const Rect& one, const Rect& other) {
        return std::max({one.Min().x - other.Max().x, other.Min().x - one.Max().x, one.Min().y - other.Max().y,
                         other.Min().y - one.Max().y});
    };
    // The feed is kept full: upright its rows stand beside the hero.
    const auto rows = [] {
        std::vector<Rect> boxes;
        for (const Ref<Node>& row : Ui().GetItemUIGrid()->Cells()) boxes.push_back(WidgetBounds(row, nullptr));
        return boxes;
    };
    // The show may lie on the feed's rows where nothing else leaves it room, as near the chat's strip.
    bool checkFeed = true;
    const auto watch = [&](const std::string& name, bool boss) {
        bool seen = false;
        for (int step = 0; step < 16; ++step) {
            if (step % 8 == 0) {
                for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) {
                    Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
                }
            }
            RunSeconds(0.25F);
            const std::vector<Rect> bars = bossBars();
            ASSERT_EQ(bars.empty(), !boss) << step;
            if (step == 5) Shot(name);
            const auto [reach, figure] = heroReach();
            const std::vector<Rect> show = LevelUpShow();
            // The words with the badge's place, where it comes after them.
            if (!show.empty()) {
                const Rect pair = show.front().Union(UiElement::Of(Ui().LevelUpTxtObj)->WorldBox());
                EXPECT_LT(apart(pair, reach.Union(figure)), 40) << "far from the hero at " << step;
            }
            for (const Rect& piece : show) {
                seen = true;
                for (const Rect& bar : bars) EXPECT_FALSE(piece.Overlaps(bar)) << "a boss's bar at " << step;
                EXPECT_FALSE(piece.Overlaps(reach)) << "the hero's tags or numbers at " << step;
                EXPECT_FALSE(piece.Overlaps(figure)) << "the hero's body at " << step;
                // The new level raises the power, whose banner shows at the same time.
                const Ref<UiElement> power = UiElement::Of(Ui().TeamPowerObj);
                if (power->IsVisible()) EXPECT_FALSE(piece.Overlaps(power->WorldBox())) << "the power's at " << step;
                if (checkFeed) {
                    for (const Rect& row : rows()) EXPECT_FALSE(piece.Overlaps(row)) << "the feed's rows at " << step;
                }
                // The chat's strip is drawn over the show, which would pass under it.
                if (const Ref<ChatManager> chat = ChatManager::Instance;
                    chat && chat->ChatBgCloseObj && chat->ChatBgCloseObj->ActiveInHierarchy()) {
                    EXPECT_FALSE(piece.Overlaps(WidgetBounds(chat->ChatBgCloseObj, nullptr))) << "the chat at " << step;
                }
            }
        }
        EXPECT_TRUE(seen);
    };
    const Vec3 home = Hero().node->Position();
    // With the meter closed, the chat's strip comes up under the field; the hero nearer the camera stands just above
    // it.
    struct Spot {
        Vec3 at;
        bool meter;
    };
    constexpr Spot spots[] = {{{0, 0, 0}, true}, {{2.5F, 0, 0}, true}, {{0, 0, -3.5F}, false}, {{0, 0, -4.5F}, false}};
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        for (const auto [at, meter] : spots) {
            SCOPED_TRACE(Format("{0}x{1}, hero at {2}, {3}, meter {4}", width, height, at.x, at.z, meter));
            UIDpsMeter::SetVisible(meter);
            checkFeed = meter;
            Resize(width, height);
            ChangeMode(0);
            for (const Ref<ObjectControl>& actor : Party()) actor->node->SetPosition(home + at);
            RunFrames(2);

            levelUp();
            watch(Format("level-up-{0}x{1}-{2}", width, height, at.x + at.z * 10), false);

            // The stage's boss comes while the show plays.
            levelUp();
            RunSeconds(0.5F);
            Ui().bossTag->StartBossMatch();
            watch(Format("level-up-stage-boss-{0}x{1}-{2}", width, height, at.x + at.z * 10), true);
            Ui().bossTag->SetActive(false);
            Ui().bossBuffTag->SetActive(false);

            // A level gained in the boss challenge's fight.
            ChangeMode(5001);
            for (const Ref<ObjectControl>& actor : Party()) actor->node->SetPosition(home + at);
            levelUp();
            watch(Format("level-up-boss-challenge-{0}x{1}-{2}", width, height, at.x + at.z * 10), true);
        }
    }
}

// Upright a hero standing high has the stage's displays and the shortcuts above it and the boss's bars beside it, and
// as the boss comes its entrance passes just below it: the show passes under the entrance, which goes in a moment,
// rather than under the HUD's words and buttons for its whole time, and stays near the hero, never over its body.
TEST_F(CompanionTagsTest, UnderABossEntranceTheLevelUpShowOfAHeroStandingHighKeepsOffTheHudsWords) {
    Resize(720, 1280);
    UIDpsMeter::SetVisible(false);
    const Vec3 home = Hero().node->Position();
    for (const float x : {2.0F, 4.0F}) {
        SCOPED_TRACE(Format("hero at {0}", x));
        ChangeMode(0);
        // The camera holds still, so that the hero stays high on the screen as it does where the camera cannot follow.
        CameraControl::Instance->m_Target = nullptr;
        for (const Ref<ObjectControl>& actor : Party()) actor->node->SetPosition(home + Vec3{x, 0, 4});
        RunFrames(2);
        const int next = Account().GetPlayerLevel() + 1;
        Account().AddExp(Tables::Exp::Get(next)->NeedExp - Account().Exp);
        RunSeconds(0.25F);
        Ui().bossTag->StartBossMatch();
        RunSeconds(0.3F);
        Shot(Format("level-up-under-the-entrance-{0}", x));

        const Ref<Node> entrance = Ui().bossTag->notiEnterBossAnim->node;
        ASSERT_TRUE(entrance->ActiveInHierarchy());
        std::vector<Rect> hud = BannerRoom::Obstacles(Ui());
        for (const Ref<Label>& words : entrance->GetAllInChildren<Label>(Search::ActiveOnly)) {
            std::erase(hud, UiElement::Of(words->node)->WorldBox());
        }
        const Rect figure = CameraControl::BoxOnScreen(Hero().bodyRenderer->WorldBounds()).value();
        Rect hero = figure.Union(UiElement::Of(Hero().tagControl.hpGaugeTag->node)->WorldBox());
        for (const Rect& line : Lines(Hero())) hero = hero.Union(line);
        const std::vector<Rect> show = LevelUpShow();
        ASSERT_FALSE(show.empty());
        Rect pair = show.front();
        for (const Rect& piece : show) {
            pair = pair.Union(piece);
            EXPECT_FALSE(piece.Overlaps(figure)) << "the hero's body";
            for (const Rect& shown : hud) {
                EXPECT_FALSE(piece.Overlaps(shown))
                    << "the show at " << piece.x << "," << piece.y << " " << piece.width << "x" << piece.height
                    << " under " << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
            }
        }
        const float apart = std::max({pair.Min().x - hero.Max().x, hero.Min().x - pair.Max().x,
                                      pair.Min().y - hero.Max().y, hero.Min().y - pair.Max().y});
        EXPECT_LT(apart, 40) << "far from the hero";
        RunSeconds(3);
        Ui().bossTag->SetActive(false);
        Ui().bossBuffTag->SetActive(false);
    }
}

// A monster or the arena's opponent just behind the hero floats its numbers where the hero's name and level are; they
// go to its side instead, and stay there while they rise.
TEST_F(BattleHudTest, AMonsterBehindTheHeroFloatsItsNumbersBesideTheHerosName) {
    const CharacterInfoTagControl& hero = Hero().tagControl;
    for (const OBJ_TYPE kind : {OBJ_TYPE::MONSTER, OBJ_TYPE::ARENA_ENEMY}) {
        const Ref<ObjectControl> monster = MakeDummy(kind);
        const Ref<CharacterInfoTag> gauge = GaugeOf(monster);
        for (const float x : {-0.6F, -0.2F, 0.0F, 0.3F}) {
            for (const float z : {0.3F, 0.7F, 1.2F}) {
                monster->node->SetPosition(Hero().node->Position() + Vec3{x, 0, z});
                RunFrames();
                const Label& number = NextLabel(gauge);
                gauge->SetDamage(123456, x < 0 ? CRITICAL_TYPE::CRITICAL : CRITICAL_TYPE::NONE, HIT_TYPE::HIT, ATTACK,
                                 0, Hero().node->Get<ObjectControl>());
                for (const float seconds : {0.0F, 0.15F, 0.3F, 0.3F}) {
                    RunFrames();
                    RunSeconds(seconds);
                    SCOPED_TRACE(Format("{0} at {1}, {2}; {3} s", static_cast<int>(kind), x, z, seconds));
                    if (!number.IsVisible()) continue;
                    for (const Ref<CharacterInfoTag>& line : {hero.nicknameTag, hero.levelTag}) {
                        EXPECT_FALSE(number.WorldBox().Overlaps(line->infoText->WorldBox())) << line->infoText->Text();
                    }
                }
                RunSeconds(1);
            }
        }
        monster->tagControl.SetActiveTags(false);
    }
}

// A skill that hits a crowd at once floats a number over each monster, and more over some; where they stand close, by
// the hero or by the HUD's pieces at the edge, the numbers spread out instead of printing over each other.
TEST_F(BattleHudTest, NumbersOfOneMomentInACrowdNeverLieOverEachOther) {
    constexpr int kMonsters = 10;
    std::vector<Ref<ObjectControl>> crowd;
    std::vector<Ref<CharacterInfoTag>> gauges;
    for (int i = 0; i < kMonsters; ++i) {
        crowd.push_back(MakeDummy(OBJ_TYPE::MONSTER));
        gauges.push_back(GaugeOf(crowd.back()));
    }
    const auto shown = [&] {
        std::vector<std::pair<Rect, std::string>> numbers;
        for (const Ref<CharacterInfoTag>& gauge : gauges) {
            for (const Ref<Label>& label : gauge->DamageTextList) {
                if (label->IsVisible() && !label->Text().empty())
                    numbers.emplace_back(label->WorldBox(), label->Text());
            }
        }
        return numbers;
    };
    struct Case {
        Vec3 place;
        int width;
        int height;
    };
    // Behind the hero, where they step aside from its name; in front of it; by the HUD at the left edge.
    constexpr Case cases[] = {{{0, 0, 0.6F}, 1280, 720},  {{0, 0, 0.6F}, 720, 1280}, {{0.5F, 0, -2}, 1280, 720},
                              {{0.5F, 0, -2}, 720, 1280}, {{-9, 0, 1}, 1280, 720},   {{-3.5F, 0, 3}, 720, 1280}};
    for (const auto& [place, width, height] : cases) {
        SCOPED_TRACE(Format("{0}x{1} at {2}, {3}", width, height, place.x, place.z));
        Resize(width, height);
        for (int i = 0; i < kMonsters; ++i) {
            const float step = static_cast<float>(i);
            crowd[i]->node->SetPosition(Hero().node->Position() + place +
                                        Vec3{0.05F * (step - 4), 0, 0.04F * std::fmod(step, 3.0F)});
        }
        RunFrames(CharacterInfoTagManager::kCoverFrames);
        for (int i = 0; i < kMonsters; ++i) {
            gauges[i]->SetDamage(1000 + i, CRITICAL_TYPE::NONE, HIT_TYPE::HIT, ATTACK, 0, nullptr);
            if (i % 3 == 0) gauges[i]->SetDamage(50000 + i, CRITICAL_TYPE::DOUBLE, HIT_TYPE::HIT, FIRE, 0, nullptr);
        }
        for (int frame = 0; frame < 24; ++frame) {
            RunFrames();
            // A critical number stands apart once it has shrunk from its first pop.
            if (frame < 8) continue;
            if (frame == 8) Shot(Format("crowd-{0}x{1}-{2}", width, height, place.x));
            const auto numbers = shown();
            ASSERT_GE(numbers.size(), 10U) << "at frame " << frame;
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                for (std::size_t j = i + 1; j < numbers.size(); ++j) {
                    ASSERT_FALSE(numbers[i].first.Overlaps(numbers[j].first))
                        << numbers[i].second << " and " << numbers[j].second << " at frame " << frame;
                }
            }
        }
        RunSeconds(1);
    }
    for (const Ref<ObjectControl>& monster : crowd) monster->tagControl.SetActiveTags(false);
}

// Wherever a monster or the arena's opponent stands in sight, its bar and its numbers are on the screen, and not under
// the HUD's pieces.
TEST_F(BattleHudTest, TagsNearTheScreensEdgeKeepClearOfTheHud) {
    const Ref<Camera> camera = CameraControl::Instance->MainCamera;
    for (const auto [kind, width, height] : {std::tuple{OBJ_TYPE::MONSTER, 1280, 720},
                                             {OBJ_TYPE::MONSTER, 720, 1280},
                                             {OBJ_TYPE::ARENA_ENEMY, 1280, 720}}) {
        const Ref<ObjectControl> monster = MakeDummy(kind);
        const Ref<CharacterInfoTag> gauge = GaugeOf(monster);
        Resize(width, height);
        RunFrames();
        int tried = 0;
        // Columns closer than the rows: an upright screen's HUD leaves few of its places uncovered.
        for (float x = -14; x <= 14; x += 1.5F) {
            for (float z = -10; z <= 14; z += 2) {
                monster->node->SetPosition(Hero().node->Position() + Vec3{x, 0, z});
                const Vec3 feet = camera->WorldToViewport(monster->node->Position());
                if (feet.x < 0 || feet.x > 1 || feet.y < 0 || feet.y > 1) continue;
                // Where the HUD hides the monster itself, there may be no room for its tags nearby.
                const Vec2 onScreen = UiScreen::FromViewport({feet.x, feet.y});
                std::vector<Rect> covers;
                Ui().FieldCovers(covers);
                if (std::ranges::any_of(covers, [&](const Rect& cover) { return cover.Contains(onScreen); })) continue;
                ++tried;
                const Label& number = NextLabel(gauge);
                gauge->SetDamage(123456, CRITICAL_TYPE::NONE, HIT_TYPE::HIT, ATTACK, 0, nullptr);
                // Long enough for the tags to see a piece of the HUD that has just come.
                RunFrames(CharacterInfoTagManager::kCoverFrames);
                SCOPED_TRACE(Format("{0}x{1}, {2} at {3}, {4}", width, height, static_cast<int>(kind), x, z));
                const Rect bar = UiElement::Of(gauge->tagObjs.front())->WorldBox();
                for (const Rect& seen : {bar, number.WorldBox()}) {
                    EXPECT_TRUE(UiScreen::Box().Union(seen) == UiScreen::Box());
                    for (const Rect& cover : covers) ASSERT_FALSE(seen.Overlaps(cover));
                }
            }
        }
        EXPECT_GT(tried, 50);
        monster->tagControl.SetActiveTags(false);
    }
}

// A critical hit's number is wider than the room that its actor's tags keep on the screen. By either side of the
// screen it still shows whole, once it has settled from its first pop.
TEST_F(BattleHudTest, ACriticalNumberByTheScreensSideShowsWhole) {
    CameraControl::Instance->SetEnabled(false);
    const Ref<Camera> camera = CameraControl::Instance->MainCamera;
    const Ref<ObjectControl> monster = MakeDummy(OBJ_TYPE::MONSTER);
    const Ref<CharacterInfoTag> gauge = GaugeOf(monster);
    const Vec3 home = Hero().node->Position();
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        RunFrames(CharacterInfoTagManager::kCoverFrames);
        for (const float way : {-1.0F, 1.0F}) {
            for (const float depth : {-1.0F, 2.0F}) {
                // The last step across the field that keeps the feet in sight.
                Vec3 feet = home + Vec3{0, 0, depth};
                while (CharacterInfoTag::InSight(*camera, feet + Vec3{way * 0.05F, 0, 0})) feet.x += way * 0.05F;
                monster->node->SetPosition(feet);
                RunFrames(CharacterInfoTagManager::kCoverFrames);
                const Label& number = NextLabel(gauge);
                gauge->SetDamage(5'909'000, CRITICAL_TYPE::CRITICAL, HIT_TYPE::HIT, ATTACK, 0, nullptr);
                RunSeconds(0.2);
                SCOPED_TRACE(
                    Format("{0}x{1}, {2} side, {3} up the field", width, height, way < 0 ? "left" : "right", depth));
                ASSERT_TRUE(number.IsVisible());
                EXPECT_TRUE(UiScreen::Box().Union(number.WorldBox()) == UiScreen::Box())
                    << number.Text() << " at " << number.WorldBox().x << ", width " << number.WorldBox().width;
                if (depth > 0)
                    Shot(Format("critical-by-the-side-{0}x{1}-{2}", width, height, way < 0 ? "left" : "right"));
                RunSeconds(1);
            }
        }
    }
    monster->tagControl.SetActiveTags(false);
}

// During a boss's fight its bars lie just above the hero. A monster beside the hero floats its numbers aside from the
// hero's name, and a miss drifts further: neither goes under the bars or the boss's buffs.
TEST_F(BattleHudTest, NumbersBesideTheHerosNameKeepClearOfTheBossBars) {
    Ui().bossTag->StartBossMatch();
    const Ref<ObjectControl> monster = MakeDummy(OBJ_TYPE::MONSTER);
    const Ref<CharacterInfoTag> gauge = GaugeOf(monster);
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        RunSeconds(1);
        for (float x = -3; x <= 3; ++x) {
            for (float z = -1; z <= 4; ++z) {
                monster->node->SetPosition(Hero().node->Position() + Vec3{x, 0, z});
                RunFrames(CharacterInfoTagManager::kCoverFrames);
                std::vector<Rect> covers;
                Ui().FieldCovers(covers);
                const Label& number = NextLabel(gauge);
                gauge->SetDamage(123456, CRITICAL_TYPE::NONE, HIT_TYPE::MISS, ATTACK, 0, nullptr);
                for (int frame = 0; frame < 20; ++frame) {
                    RunFrames();
                    SCOPED_TRACE(Format("{0}x{1} at {2}, {3}, frame {4}", width, height, x, z, frame));
                    for (const Rect& cover : covers) ASSERT_FALSE(number.WorldBox().Overlaps(cover));
                }
                RunSeconds(1);
            }
        }
    }
}

// The feed of gained items lies over the field at the left, upright where monsters walk in: a bar there would lie over
// its rows. Each new row pushes the rows before it up at once, over a bar that stood just above them.
TEST_F(BattleHudTest, TagsKeepClearOfTheFeedOfGainedItems) {
    const Ref<Camera> camera = CameraControl::Instance->MainCamera;
    const Ref<ObjectControl> monster = MakeDummy(OBJ_TYPE::MONSTER);
    const Ref<CharacterInfoTag> gauge = GaugeOf(monster);
    // A row lives for a few seconds: the feed is filled afresh for every place.
    const auto addRows = [](int count) {
        for (int row = 0; row < count; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
    };
    const auto rows = [] {
        std::vector<Rect> boxes;
        for (const auto& row : Ui().GetItemGrid->node->GetAllInChildren<GetItemSlot>()) {
            if (row->node->ActiveInHierarchy()) boxes.push_back(UiElement::Of(row->node)->WorldBox());
        }
        return boxes;
    };
    for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        Resize(width, height);
        RunFrames(CharacterInfoTagManager::kCoverFrames);
        addRows(UiManager::GET_ITEM_SLOT_MAX);
        RunFrames();
        ASSERT_FALSE(rows().empty());
        Rect feed = rows().front();
        for (const Rect& row : rows()) feed = feed.Union(row);

        int beside = 0;
        for (float x = -14; x <= 0; x += 1) {
            for (float z = -10; z <= 14; z += 1) {
                monster->node->SetPosition(Hero().node->Position() + Vec3{x, 0, z});
                const Vec3 feet = camera->WorldToViewport(monster->node->Position());
                if (feet.x < 0 || feet.x > 1 || feet.y < 0 || feet.y > 1) continue;
                if (feed.Contains(UiScreen::FromViewport({feet.x, feet.y}))) continue;
                SCOPED_TRACE(Format("{0}x{1} at {2}, {3}", width, height, x, z));
                // One row, which the bar may stand just above, and then a full feed.
                while (Ui().GetItemGrid->node->ChildCount() > 0) Ui().GetItemGrid->node->Child(0)->Destroy();
                addRows(1);
                RunFrames(CharacterInfoTagManager::kCoverFrames);
                addRows(UiManager::GET_ITEM_SLOT_MAX);
                for (int frame = 0; frame < CharacterInfoTagManager::kCoverFrames; ++frame) {
                    RunFrames();
                    const Rect bar = UiElement::Of(gauge->tagObjs.front())->WorldBox();
                    const std::vector<Rect> shown = rows();
                    ASSERT_EQ(shown.size(), UiManager::GET_ITEM_SLOT_MAX);
                    for (const Rect& row : shown) ASSERT_FALSE(bar.Overlaps(row)) << "frame " << frame;
                }
                // At the feed's height, where it would have lain over the rows.
                const Rect bar = UiElement::Of(gauge->tagObjs.front())->WorldBox();
                if (std::abs(bar.Center().y - feed.Center().y) < feed.Size().y / 2) ++beside;
            }
        }
        EXPECT_GT(beside, 5);
    }
    monster->tagControl.SetActiveTags(false);
}

// The hero stands at the screen's middle, and its tags stay over it, at their greatest height too: in a fever and
// under a title, where upright the stage's rows come down close above them.
TEST_F(BattleHudTest, TheHerosTagsStayOverItBesideTheHud) {
    NetworkManager::Instance()->EquipedTitle(Tables::Collection_title::data().at(0).key, {});
    Session().isFever = true;
    Hero().tagControl.RefreshTagPos();
    const CharacterInfoTagControl& tags = Hero().tagControl;
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        Resize(width, height);
        // Until the title's band below the profile has moved the stage's rows down, upright.
        RunSeconds(0.5F);
        for (const Ref<CharacterInfoTag>& tag : {tags.hpGaugeTag, tags.nicknameTag, tags.levelTag, tags.titleTag}) {
            SCOPED_TRACE(Format("{0}x{1}, tag {2}", width, height, static_cast<int>(tag->tagType)));
            const Vec3 shown = tag->node->LocalPosition();
            tag->SetPosition(*CameraControl::Instance->MainCamera);
            EXPECT_EQ(shown, tag->node->LocalPosition());
        }
    }
}

TEST_F(BattleHudTest, BuffEffectsAreCentredAndEveryRowHasOne) {
    const Ref<CharacterInfoTag> tag = GaugeOf(MakeDummy(OBJ_TYPE::MONSTER));
    for (const Tables::BuffData& row : Tables::BuffData::data()) {
        EXPECT_TRUE(row.fxName.empty() || tag->node->Find(row.fxName)) << row.fxName;
    }

    tag->SetActiveBuffIcon(true, "Buff_Stun", 1);
    tag->SetActiveBuffIcon(true, "Buff_Burn", 2);
    EXPECT_EQ(tag->node->Find("Buff_Stun")->LocalPosition().x, -35);
    EXPECT_EQ(tag->node->Find("Buff_Burn")->LocalPosition().x, 35);

    tag->SetActiveBuffIcon(false, "", 1);
    EXPECT_FALSE(tag->node->Find("Buff_Stun")->ActiveSelf());
    EXPECT_EQ(tag->node->Find("Buff_Burn")->LocalPosition().x, 0);
}

// A buff's text is written to follow a skill's own description, and so starts with a space; on its own, in the panel
// of a buff icon, it starts with its first word, on the hero's bar and on the boss's alike.
TEST_F(BattleHudTest, ABuffsDescriptionStartsWithItsFirstWord) {
    const auto isFury = [](const Tables::BuffData& row) { return row.nameKey == "Buff_fury_n"; };
    const Tables::BuffData& fury = *std::ranges::find_if(Tables::BuffData::data(), isFury);
    ASSERT_TRUE(UiManager::GetText(fury.descriptionKey).starts_with(' '));

    for (const OBJ_TYPE owner : {OBJ_TYPE::PLAYER, OBJ_TYPE::BOSS}) {
        const bool onBoss = owner == OBJ_TYPE::BOSS;
        if (onBoss) Ui().bossBuffTag->SetActive(true);
        const Ref<Node> bar = onBoss ? Ui().bossBuffTag->BuffSlotTrans : Ui().BuffSlotTrans;
        const Ref<BuffSlot> slot = BuffSlot::Make(bar, "Fury");
        slot->Set(8, fury.key, 1060101, fury.iconName, 0.15F, "Tester", owner);
        slot->OnClickBuff();

        const std::string text = (onBoss ? Ui().bossBuffTag->BuffDesc : Ui().BuffDesc)->Text();
        EXPECT_THAT(text, HasSubstr("8s")) << ToText(owner);
        EXPECT_FALSE(text.starts_with(' ')) << ToText(owner) << ": \"" << text << '"';
    }
}

TEST_F(BattleHudTest, ATimerThatIsStartedAgainForgetsItsFirstRun) {
    const Ref<OffObjTimer> timer = Spawn<OffObjTimer>();
    timer->Init(0.2F, 0, false);
    Session().SetGameSpeed(2);
    timer->Init(3, 1, true);
    RunSeconds(1.9);
    EXPECT_TRUE(timer->node->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(timer->node->ActiveSelf() || timer->IsPlaying());
}

// Both shout in the middle of the screen, where one printed over the other: the later one stands alone.
TEST_F(BattleHudTest, TheRampageAndTheBossEntranceNeverShoutOverEachOther) {
    UIBossTag& bar = *Ui().bossTag;
    const auto shows = [](const Ref<UiEffect>& shout) { return shout->node->ActiveInHierarchy(); };
    for (const bool bossFirst : {false, true}) {
        SCOPED_TRACE(bossFirst ? "the boss first" : "the rampage first");
        const auto first = [&] { bossFirst ? bar.StartBossMatch() : Ui().ShowFeverStart(10); };
        const auto second = [&] { bossFirst ? Ui().ShowFeverStart(10) : bar.StartBossMatch(); };
        first();
        RunSeconds(0.3);
        second();
        RunSeconds(0.3);
        EXPECT_EQ(shows(Ui().FeverNotiAnim), bossFirst);
        EXPECT_EQ(shows(bar.notiEnterBossAnim), !bossFirst);

        Ui().SetInitFever();
        bar.SetActive(false);
        RunSeconds(3);
    }
}

// The boss's share of health in words waits for a look, while its bar follows every blow; a share written in sight
// since, as a mode's own, stands against one that waited.
TEST_F(BattleHudTest, TheBossBarsShareInWordsWaitsForALook) {
    ChangeMode(5001);
    ASSERT_TRUE(RunUntil([] { return Session().m_Boss && Session().m_Boss->node->ActiveSelf(); }));
    UIBossTag& bar = *Ui().bossTag;
    MonsterControl& boss = *Session().m_Boss;
    Hero().SetEnabled(false);
    boss.SetEnabled(false);
    const auto most = static_cast<std::int64_t>(boss.GetStat(STAT::HP));
    const auto written = [&](std::int64_t health) {
        boss.HealthPoint = health;
        bar.SetBossHP();
        return bar.BossHpPercentText->Text();
    };
    const std::string half = written(most / 2);
    const std::string quarter = written(most / 4);
    ASSERT_NE(half, quarter);
    written(most / 2);

    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    EXPECT_EQ(written(most / 4), half) << "written though nobody looked";
    EXPECT_FLOAT_EQ(bar.bossHp->Value(), static_cast<float>(most / 4) / static_cast<float>(most));
    boss.HealthPoint = 1;
    UiPlayer::Look();
    EXPECT_EQ(bar.BossHpPercentText->Text(), quarter);

    written(most / 2);
    FrameLoop::SetPicturesMade(true);
    bar.SetGaugeOverride(0.62F, "62%");
    FrameLoop::SetPicturesMade(false);
    UiPlayer::Look();
    EXPECT_EQ(bar.BossHpPercentText->Text(), "62%");
}

TEST_F(BattleHudTest, TheBossBarsShowHealthResistanceAndBuffs) {
    ChangeMode(5001);
    ASSERT_TRUE(RunUntil([] { return Session().m_Boss && Session().m_Boss->node->ActiveSelf(); }));
    UIBossTag& bar = *Ui().bossTag;
    UiBossBuffTag& buffs = *Ui().bossBuffTag;
    Hero().SetEnabled(false);
    Session().m_Boss->SetEnabled(false);
    bar.StartBossMatch();
    RunSeconds(0.6);
    Shot("boss-entrance");

    Session().m_Boss->HealthPoint = 1;
    bar.SetBossHP();
    EXPECT_EQ(bar.BossHpPercentText->Text(), "0%");
    bar.SetGaugeOverride(0.62F, "62%");
    Account().OpenBossFarmWindow(126);

    const auto isBurn = [](const Tables::BuffData& row) { return row.fxName == "Buff_Burn"; };
    const Tables::BuffData& burn = *std::ranges::find_if(Tables::BuffData::data(), isBurn);
    const Ref<BuffSlot> slot = BuffSlot::Make(buffs.BuffSlotTrans, "Burn");
    slot->Set(12.1F, burn.key, 0, burn.iconName, 0.1F, "Tester", OBJ_TYPE::BOSS);
    buffs.skills.push_back(slot);
    buffs.BuffGrid->Reposition();
    EXPECT_EQ(slot->txt->Text(), "13s");

    player.Tap("50%");
    EXPECT_EQ(buffs.BuffName->Text(), "Status Resistance 50%");
    player.Tap("Slots/Burn");
    EXPECT_THAT(buffs.BuffDesc->Text(), ::testing::Not(HasSubstr("{")));
    EXPECT_EQ(buffs.BuffCaster->Text(), "Tester");
    RunSeconds(1.6);
    EXPECT_THAT(bar.farmTimerLabel->Text(), HasSubstr("02:0"));
    Shot("boss-bars");
    Resize(720, 1600);
    RunSeconds(1);  // the upright HUD settles in a placing or two
    Shot("boss-bars-portrait");
    player.Tap("Slots/Burn");
    EXPECT_FALSE(buffs.BuffDescObj->ActiveSelf());

    BossStatusResist::Boss = 0;
    BossStatusResistIcon::RefreshAll();
    EXPECT_FALSE(UiPlayer::Sees("50%"));
    buffs.SetActive(false);
    EXPECT_FALSE(slot);
}

// A burn that ticks on the stage's boss moves its bar as a blow does.
TEST_F(BattleHudTest, TheBossBarFollowsTheTicksOfABurn) {
    ChangeMode(0);
    ASSERT_TRUE(RunUntil([] { return !MonsterManager::Instance->MonsterList.empty(); }));
    const Ref<MonsterControl> boss = MonsterManager::Instance->MonsterList.front();
    boss->ObjectType = OBJ_TYPE::BOSS;
    const auto health = static_cast<std::int64_t>(boss->GetStat(STAT::HP));
    boss->HealthPoint = health;
    Session().m_Boss = boss;
    Ui().bossTag->StartBossMatch();
    Ui().bossTag->SetBossHP();

    const auto isBurn = [](const Tables::BuffData& row) { return row.fxName == "Buff_Burn"; };
    Tables::BuffData& burn = *std::ranges::find_if(Tables::BuffData::data(), isBurn);
    burn.chanceActivation = 1;
    BossStatusResist::Boss = 0;
    boss->AddBuff(&burn, 0, PlayerControl::Instance, 0.3F);
    ASSERT_TRUE(RunUntil([&] { return boss->HealthPoint < health; }, 5));
    ASSERT_GE(boss->HealthPoint, 1);
    EXPECT_FLOAT_EQ(Ui().bossTag->HpSlider()->Value(),
                    static_cast<float>(boss->HealthPoint) / static_cast<float>(boss->GetStat(STAT::HP)));
}

// Opened in a stage's fight and in a boss's, both ways up, the meter is drawn at its own sizes, or a step smaller at
// most, and lies over none of the HUD: not the boss's bars, its own switch, the skill bar or the feed of gains, which
// may fill after it was placed.
TEST_F(BattleHudTest, TheMeterIsReadableAndLiesOverNoneOfTheHud) {
    Hero().SetEnabled(false);
    Preferences::SetInt(UIDpsMeter::PREF_COLS, UIDpsMeter::ALL_COLS);
    player.Tap("DpsMeterButton");
    const Ref<Node> panel = UIDpsMeter::Instance->node->Find("Panel");
    const auto expectReadable = [&] {
        const float rootScale = UIDpsMeter::Instance->node->Parent()->WorldScale().y;
        int labels = 0;
        for (const Ref<Label>& label : panel->GetAllInChildren<Label>()) {
            if (label->Text().empty()) continue;
            ++labels;
            EXPECT_THAT(label->FontSize(), testing::AnyOf(12, 13, 14, 18)) << label->Text();
            const float shown = static_cast<float>(label->FinalFontSize()) * label->node->WorldScale().y / rootScale;
            EXPECT_GE(shown, 0.9F * static_cast<float>(label->FontSize()) - 0.01F) << label->Text();
        }
        EXPECT_GT(labels, 40);
    };
    const auto expectClearOfTheHud = [&] {
        const Rect meter = WidgetBounds(panel, nullptr);
        EXPECT_TRUE(UiScreen::Box().Union(meter) == UiScreen::Box());
        std::vector<Rect> pieces;
        Ui().FieldCovers(pieces);
        for (const Rect& piece : pieces) {
            EXPECT_FALSE(meter.Overlaps(piece))
                << Format("{0}, {1} {2}x{3}", piece.x, piece.y, piece.width, piece.height);
        }
        std::vector<Ref<Node>> kept{Ui().node->FindDeep("DpsMeterButton")};
        if (Ui().bossTag->rootObj->ActiveInHierarchy()) {
            kept.insert(kept.end(), {Ui().bossTag->rootObj->Find("Bar"), Ui().bossBuffTag->BuffSlotTrans});
        }
        for (const Ref<Node>& piece : kept) EXPECT_FALSE(meter.Overlaps(WidgetBounds(piece, nullptr))) << piece->Name();
        return meter;
    };
    for (const bool isBoss : {false, true}) {
        if (isBoss) {
            ChangeMode(5001);
            ASSERT_TRUE(RunUntil([] { return Session().m_Boss && Session().m_Boss->node->ActiveSelf(); }));
            Hero().SetEnabled(false);
            Session().m_Boss->SetEnabled(false);
        }
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
            SCOPED_TRACE(Format("{0}x{1}{2}", width, height, isBoss ? " boss" : ""));
            Resize(width, height);
            if (isBoss) Ui().bossTag->StartBossMatch();
            // The field's name rises in and passes meanwhile.
            RunSeconds(1);
            ASSERT_TRUE(RunUntil([] { return !UiElement::Of(Ui().StageNameObj)->IsVisible(); }, 5));
            Shot(Format("meter-{0}{1}x{2}", isBoss ? "boss-" : "", width, height));
            expectReadable();
            const Rect placed = expectClearOfTheHud();

            // The level's badge passes in a moment and keeps clear of the meter itself: opened while it shows, the
            // meter goes where it would without it.
            Ui().LevelUp();
            ASSERT_TRUE(RunUntil([] { return Ui().LevelUpTxtObj->ActiveInHierarchy(); }, 2));
            UIDpsMeter::SetVisible(false);
            UIDpsMeter::SetVisible(true);
            EXPECT_EQ(WidgetBounds(panel, nullptr), placed);
            ASSERT_TRUE(RunUntil([] { return !Ui().LevelUpTxtObj->ActiveInHierarchy(); }, 2));

            for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
            RunFrames();
            EXPECT_EQ(expectClearOfTheHud(), placed);
            // Once the boss's entrance has passed, it keeps its place.
            RunSeconds(3);
            EXPECT_EQ(WidgetBounds(panel, nullptr), placed);
        }
    }
    player.Tap("DpsMeterButton");
    EXPECT_FALSE(panel->ActiveSelf());
}

// Lying over the fight for want of room beside it, the meter steps off the hero once the hero has come under it.
TEST_F(BattleHudTest, LyingOverTheFightTheMeterStepsOffTheHero) {
    Hero().SetEnabled(false);
    CameraControl::Instance->m_Target = nullptr;
    UIDpsMeter::SetVisible(true);
    RunSeconds(4);
    const Ref<Node> panel = UIDpsMeter::Instance->node->Find("Panel");
    const auto figureAt = [](Vec3 shift) {
        Bounds body = Hero().bodyRenderer->WorldBounds();
        body.center = body.center + shift;
        return *CameraControl::BoxOnScreen(body);
    };
    const auto overHero = [&] {
        const Rect over = WidgetBounds(panel, nullptr).Intersection(figureAt({}));
        return over.IsEmpty() ? 0 : over.width * over.height;
    };
    const Rect placed = WidgetBounds(panel, nullptr);
    const Rect figure = figureAt({});
    ASSERT_LT(overHero(), figure.width * figure.height / 2);

    // Along the ground, to where the figure stands in the middle of the meter.
    Vec3 under;
    float nearest = std::numeric_limits<float>::infinity();
    for (float x = -12; x <= 12; x += 0.25F) {
        for (float z = -12; z <= 12; z += 0.25F) {
            const float away = (figureAt({x, 0, z}).Center() - placed.Center()).SqrLength();
            if (away < nearest) std::tie(nearest, under) = std::tuple(away, Vec3{x, 0, z});
        }
    }
    Hero().node->SetPosition(Hero().node->Position() + under);
    RunFrames();
    const float cameUnder = overHero();
    ASSERT_GT(cameUnder, figure.width * figure.height / 2);
    RunSeconds(1.1);
    EXPECT_NE(WidgetBounds(panel, nullptr), placed);
    EXPECT_LT(overHero(), cameUnder / 2);
}

// Beside a fight that leaves it no free room, the meter may lie over the HUD's pictures and texts, but never over a
// button while it has the choice.
TEST_F(BattleHudTest, WithNoFreeRoomTheMeterLiesOverNoButton) {
    ChangeMode(5001);
    ASSERT_TRUE(RunUntil([] { return Session().m_Boss && Session().m_Boss->node->ActiveSelf(); }));
    Hero().SetEnabled(false);
    Session().m_Boss->SetEnabled(false);
    UIDpsMeter::SetVisible(true);
    for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        // A picture over all the field above the lower buttons: the meter lies over it or over them.
        const Vec2 half = UiScreen::Size() / 2;
        const auto veil = Theme::Image(Ui().node, "Veil", "hud_disc", {0, 100, half.x * 2, half.y * 2 - 200});
        RunSeconds(1.5);
        {
            const Rect meter = WidgetBounds(UIDpsMeter::Instance->node->Find("Panel"), nullptr);
            std::vector<Rect> pieces;
            std::vector<char> takesTaps;
            Ui().FieldCovers(pieces, &takesTaps);
            ASSERT_EQ(takesTaps.size(), pieces.size());
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const Rect& piece = pieces[i];
                EXPECT_FALSE(takesTaps[i] != 0 && meter.Overlaps(piece))
                    << Format("a button at {0}, {1} {2}x{3}", piece.x, piece.y, piece.width, piece.height);
            }
        }
        Shot(Format("meter-veiled-{0}x{1}", width, height));
        veil->node->Destroy();
    }
}

// Upright screens squarer than 3:4 have no place for the meter that hides none of the HUD: it lies over the feed, the
// stage's displays or the fight, but leaves every button in sight.
TEST_F(BattleHudTest, OnSquatUprightScreensTheMeterLiesOverNoButton) {
    Hero().SetEnabled(false);
    Preferences::SetInt(UIDpsMeter::PREF_COLS, UIDpsMeter::ALL_COLS);
    UIDpsMeter::SetVisible(true);
    const auto expectNoButtonUnder = [] {
        const Rect meter = WidgetBounds(UIDpsMeter::Instance->node->Find("Panel"), nullptr);
        std::vector<Rect> pieces;
        std::vector<char> takesTaps;
        Ui().FieldCovers(pieces, &takesTaps);
        ASSERT_EQ(takesTaps.size(), pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Rect& piece = pieces[i];
            EXPECT_FALSE(takesTaps[i] != 0 && meter.Overlaps(piece))
                << Format("a button at {0}, {1} {2}x{3}", piece.x, piece.y, piece.width, piece.height);
        }
    };
    for (const bool isBoss : {false, true}) {
        if (isBoss) {
            ChangeMode(5001);
            ASSERT_TRUE(RunUntil([] { return Session().m_Boss && Session().m_Boss->node->ActiveSelf(); }));
            Hero().SetEnabled(false);
            Session().m_Boss->SetEnabled(false);
        }
        // In a boss's fight the bars' buttons below the boss's bar leave room only where the screen is wider than
        // the table at its least size by the column of switches.
        for (const auto [width, height] :
             isBoss ? std::vector<std::pair<int, int>>{{999, 1000}}
                    : std::vector<std::pair<int, int>>{{768, 1024}, {999, 1000}, {1000, 1100}, {1024, 1280}}) {
            SCOPED_TRACE(Format("{0}x{1}{2}", width, height, isBoss ? " boss" : ""));
            Resize(width, height);
            if (isBoss) Ui().bossTag->StartBossMatch();
            for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
            RunSeconds(1.5);
            ASSERT_TRUE(RunUntil([] { return !UiElement::Of(Ui().StageNameObj)->IsVisible(); }, 5));
            RunSeconds(1.1);
            Shot(Format("meter-squat-{0}{1}x{2}", isBoss ? "boss-" : "", width, height));
            expectNoButtonUnder();
        }
    }
}

TEST_F(BattleHudTest, OnceTheBossBarsRestTheMeterStandsWhereAFreshPlacingPutsIt) {
    ChangeMode(5001);
    ASSERT_TRUE(RunUntil([] { return Session().m_Boss && Session().m_Boss->node->ActiveSelf(); }));
    Hero().SetEnabled(false);
    Session().m_Boss->SetEnabled(false);
    UIDpsMeter::SetVisible(true);
    const Ref<Node> panel = UIDpsMeter::Instance->node->Find("Panel");
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        // The stage's name slides in and fades meanwhile: the rest of the HUD is at rest when the boss comes.
        RunSeconds(4);
        Ui().bossTag->StartBossMatch();
        RunSeconds(1);
        const Rect rested = WidgetBounds(panel, nullptr);
        UIDpsMeter::SetVisible(false);
        UIDpsMeter::SetVisible(true);
        EXPECT_EQ(WidgetBounds(panel, nullptr), rested);
    }
}

TEST_F(BattleHudTest, ARealFightFeedsTheNumbersAndTheMeter) {
    Hero().SetEnabled(true);
    UIDpsMeter::SetVisible(true);
    ASSERT_TRUE(RunUntil([] { return DpsMeter::Hits(DpsMeter::Player) >= 4; }, 30));
    UIDpsMeter::Instance->Refresh();
    EXPECT_TRUE(UiPlayer::Sees("100.0%"));
    Shot("meter");

    UIDpsMeter::SetVisible(false);
    const Ref<CharacterInfoTag> tag = MonsterManager::Instance->MonsterList.back()->tagControl.hpGaugeTag;
    ASSERT_TRUE(tag);
    tag->SetDamage(48'200, CRITICAL_TYPE::DOUBLE, HIT_TYPE::HIT, FIRE, 0, PlayerControl::Instance);
    tag->SetResonanceDamage(910, CRITICAL_TYPE::NONE);
    Hero().tagControl.hpGaugeTag->SetDotDamage(7, ITEM_OPTION::POISON);
    Hero().tagControl.hpGaugeTag->SetActiveBuffIcon(true, "Buff_Poison", 1);
    Hero().tagControl.hpGaugeTag->SetActiveBuffIcon(true, "Buff_Stun", 2);
    RunSeconds(0.2);
    EXPECT_TRUE(UiPlayer::Sees("Poison 7"));
    Shot("numbers");
}

using DpsMeterTest = UiTest;

TEST_F(DpsMeterTest, OverkillIsCutFromResonanceFirst) {
    struct Case {
        std::int64_t health;
        std::int64_t resonance;
        double own;
        double resonant;
    };
    const Ref<ObjectControl> mercenary = MakeDummy(OBJ_TYPE::MERCENARY);
    for (const Case& each :
         {Case{100, 50, 100, 0}, {230, 50, 200, 30}, {-5, 50, 0, 0}, {999, 300, 0, 250}, {999, -1, 250, 0}}) {
        SCOPED_TRACE(Concat(each.health, ' ', each.resonance));
        DpsMeter::Reset();
        DpsMeter::AddHit(mercenary, MakeDummy(OBJ_TYPE::MONSTER, each.health), 250, each.resonance, true);

        DpsMeter::ShowRaw = false;
        EXPECT_EQ(DpsMeter::SkillDamageD(DpsMeter::Mercenary), each.own);
        EXPECT_EQ(DpsMeter::TotalDamageD(DpsMeter::Player), each.resonant);
        EXPECT_EQ(DpsMeter::Hits(DpsMeter::Mercenary), each.own > 0 ? 1 : 0);
        DpsMeter::ShowRaw = true;
        EXPECT_EQ(DpsMeter::TotalDamageAll(), 250);
    }
}

TEST_F(DpsMeterTest, TheRateCoversTenSecondsAndAPauseStartsAfresh) {
    const Ref<ObjectControl> hero = MakeDummy(OBJ_TYPE::PLAYER);
    DpsMeter::AddHit(MakeDummy(OBJ_TYPE::MONSTER), hero, 100, 0, false);
    EXPECT_EQ(DpsMeter::Elapsed(), 0);

    DpsMeter::AddHit(hero, nullptr, 900, 0, false);
    RunSeconds(3);
    EXPECT_NEAR(DpsMeter::RecentDpsAll(), 300, 5);
    for (int hit = 0; hit < 2; ++hit) {
        DpsMeter::AddTaken(hero, std::numeric_limits<std::int64_t>::max());
        RunSeconds(4);
        DpsMeter::AddHit(hero, nullptr, 100, 0, false);
    }
    EXPECT_EQ(DpsMeter::RecentDpsAll(), 20);
    EXPECT_EQ(DpsMeter::TotalDamageAll(), 1100);
    EXPECT_EQ(DpsMeter::TotalTakenAll(), std::numeric_limits<std::int64_t>::max());

    RunSeconds(6.1);
    DpsMeter::AddHeal(hero, 7);
    EXPECT_EQ(DpsMeter::TotalDamageAll(), 0);
    EXPECT_EQ(DpsMeter::TotalHealAll(), 7);
}

TEST_F(DpsMeterTest, AMeasurementOfAnEarlierRunOfTheClockIsNotCarriedOn) {
    const Ref<ObjectControl> hero = MakeDummy(OBJ_TYPE::PLAYER);
    RunSeconds(12);
    DpsMeter::AddHit(hero, nullptr, 100, 0, false);
    App::Shutdown();
    App::Boot("");

    DpsMeter::AddHeal(MakeDummy(OBJ_TYPE::PLAYER), 7);
    EXPECT_EQ(DpsMeter::TotalDamageAll(), 0);
    EXPECT_EQ(DpsMeter::TotalHealAll(), 7);
}

TEST_F(DpsMeterTest, TheOverlayRemembersItsColumnsAndMode) {
    DpsMeter::AddHit(MakeDummy(OBJ_TYPE::PLAYER), MakeDummy(OBJ_TYPE::MONSTER, 300), 400, 0, false);
    DpsMeter::AddHit(MakeDummy(OBJ_TYPE::MERCENARY), nullptr, 100, 0, true);
    Preferences::SetInt(UIDpsMeter::PREF_COLS, 255);
    UIDpsMeter::SetVisible(true);
    EXPECT_EQ(UIDpsMeter::CurrentWidth(), 713);
    EXPECT_EQ(UIDpsMeter::CellText(UIDpsMeter::PCT, DpsMeter::Player), "[ffff00]75.0%[-]");
    EXPECT_EQ(UIDpsMeter::CellText(UIDpsMeter::DMG, DpsMeter::Pet), "[555555]-[-]");

    player.Tap("ModeBtn");
    EXPECT_TRUE(UiPlayer::Sees("80.0%"));
    for (const char* column : {"RESO", "ATK", "SKILL", "%", "HEAL", "DEF"}) player.Tap(Concat("ColToggle_", column));
    EXPECT_EQ(UIDpsMeter::CurrentWidth(), 508);

    UIDpsMeter::Instance->node->Destroy();
    DpsMeter::ShowRaw = false;
    UIDpsMeter::EnsureCreated();
    EXPECT_EQ(UIDpsMeter::ColumnMask(), 1);
    EXPECT_TRUE(DpsMeter::ShowRaw);

    player.Tap("ResetBtn");
    EXPECT_FALSE(UiPlayer::Sees("500"));
}

}  // namespace
}  // namespace vorlane
