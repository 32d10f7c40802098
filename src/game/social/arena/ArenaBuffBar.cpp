// The buffs and debuffs on each side of an arena battle, polled ten times a second.

#include "game/social/arena/ArenaBuffBar.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Gathers the timed buffs of both teams into one entry per caster and skill, and shows them as
// rows of icons with a popup for the one clicked. A poll runs Collect for both sides, then Draw,
// then RefreshPopup, because the last two look entries up by key in the maps Collect has just
// updated. Entries are pooled: _owned keeps them alive, while the maps and _spare hold plain
// pointers. Slots and the popup therefore remember keys, not entries. When the fight isn't
// running, the rows are emptied once and the popup is closed.
constexpr int kStunCode = 202;
constexpr int kGemAtkRow = 53701;
constexpr int kGemDefRow = 53801;
constexpr float kIcon = 36;
constexpr float kPopupWidth = 360;

bool IsEnemyTeam(const ObjectControl& unit) {
    return unit.IsArenaSide();
}

// Such a row does nothing but stun, so Collect takes its time left from the unit's stun timer
// instead of the buff's own clock.
bool IsStunOnly(const Tables::BuffData& row) {
    return row.Buff_List.size() == 1 && row.Buff_List.front() == kStunCode;
}

bool Shows(const Ref<ObjectControl>& unit) {
    return unit && !unit->m_isDead && unit->node->ActiveInHierarchy();
}

// Coefficient lists may be shorter than the list of stats; a missing entry counts as 0.
float Arr(const std::vector<float>& values, std::size_t i) {
    return i < values.size() ? values[i] : 0;
}

int ArrI(const std::vector<int>& values, std::size_t i) {
    return i < values.size() ? values[i] : 0;
}

std::string Text(std::string_view key) {
    return UiManager::Instance ? UiManager::GetText(key) : std::string();
}

/// A text of the table, unless it is missing and only its key came back.
std::string TextOr(std::string_view key, std::string_view korean, std::string_view english) {
    const std::string found = Text(key);
    // A missing text is recognised by its key coming back, and only by this prefix, so keys passed
    // here need to start with it.
    if (found.empty() || found.starts_with("GemOpt_")) return UiText::Fallback(korean, english);
    return found;
}

}  // namespace

// Lets the popup notice that an entry's buffs have changed. The order counts: keys 7 and 9 give 2,
// then 2 * 31 + 7 = 69, then 69 * 31 + 9 = 2148. The sum is unsigned, so overflow simply wraps.
std::int32_t ArenaBuffBar::Entry::Sig() const {
    auto hash = static_cast<std::uint32_t>(buffKeys.size());
    for (const int key : buffKeys) hash = hash * 31U + static_cast<std::uint32_t>(key);
    return static_cast<std::int32_t>(hash);
}

// Puts the caster's address in the upper 32 bits and the sender in the lower, so one skill cast by
// two units gives two entries. A caster at 0x1000 becomes 0x200 above the sender. Without a caster
// the key is the sender alone.
std::uint64_t ArenaBuffBar::KeyOf(const ObjectControl* caster, int senderKey) {
    const auto sender = static_cast<std::uint32_t>(senderKey);
    if (!caster) return sender;
    const auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(caster) >> 3);
    return (static_cast<std::uint64_t>(id) << 32) | sender;
}

int ArenaBuffBar::Tenths(float seconds) {
    // From ten seconds up only whole seconds count, rounded up but still given in tenths: 12.3
    // becomes 130, while 3.21 becomes 33. The text thus changes once a second for long buffs.
    if (seconds >= 10) return static_cast<int>(std::ceil(seconds)) * 10;
    return std::max(static_cast<int>(std::ceil(seconds * 10)), 0);
}

std::string ArenaBuffBar::TimeText(int tenths) {
    if (_timeFmt.empty()) _timeFmt = UiManager::Instance ? UiManager::GetText("Ui_Buff_Time_Info_2") : "{0}";
    // Splits where Tenths does: 33 shows as "3.3" and 130 as "13". A time of 9.95 rounds up to 100
    // and already shows as a whole 10.
    const std::string value = tenths <= 99 ? ToText(tenths / 10.0, "#,0.0") : ToText(tenths / 10, "N0");
    return Utility::FmtSafe(_timeFmt, value);
}

std::string ArenaBuffBar::GemIcon(int sender) {
    // The table's icon wins; the built-in names serve only when the row is missing or names no
    // icon.
    const Tables::BuffData* row = Tables::BuffData::Get(sender == kGemAtkSender ? kGemAtkRow : kGemDefRow);
    if (row && !row->iconName.empty()) return row->iconName;
    return sender == kGemAtkSender ? "Option036_i" : "Option037_i";
}

std::string ArenaBuffBar::LightenDark(std::string_view text) {
    static const std::regex ColorTag(R"(\[([0-9a-fA-F]{6})\])");
    std::string result;
    // The regex iterator and its matches point into this string, so the copy has to live until the
    // last piece is appended.
    std::string source(text);
    auto last = source.cbegin();
    for (std::sregex_iterator each(source.begin(), source.end(), ColorTag), end; each != end; ++each) {
        const std::smatch& match = *each;
        result.append(last, match[0].first);
        // The pattern admits exactly six hex digits, so the conversion can't fail.
        const unsigned value = std::stoul(match[1].str(), nullptr, 16);
        const double luminance =
            (0.299 * ((value >> 16) & 0xff) + 0.587 * ((value >> 8) & 0xff) + 0.114 * (value & 0xff)) / 255;
        // [FF0000] has a luminance of 0.299 and is replaced, while [00FF00] with 0.587 stays as it
        // is. Text between the tags is copied unchanged.
        result += luminance < 0.45 ? std::string("[E8DCC4]") : match[0].str();
        last = match[0].second;
    }
    result.append(last, source.cend());
    return result;
}

// Writes one line per stat of the row, all from the same description text. Only the first stat
// takes the entry's offset, and only for some kinds of row; the others start from their own
// coefficientMax.
std::string ArenaBuffBar::BuffDesc(const Tables::BuffData* row, float offset, int level, float awake, float petMul) {
    if (!row || row->referenceStat.empty() || !UiManager::Instance) return {};
    std::string gathered;
    const float a0 = Arr(row->AwakeningCoefficient, 0);
    const float d0 = Arr(row->AddCoefficient, 0);
    for (std::size_t k = 0; k < row->referenceStat.size(); ++k) {
        const std::string text = Text(row->descriptionKey);
        if (text.empty()) continue;
        const float mk = Arr(row->coefficientMax, k);
        double value = 0;
        if (k == 0 && row->durationType == 2) {
            value = AccountManager::GetBuffGrowthByLevel(a0 * awake + offset, d0, level) * 100.0;
        } else if (k == 0 && row->valueType == 1) {
            // With a0 0.1, awake 2, offset 0.05, d0 0.01 and level 3 this is (0.2 + 0.05 + 0.03) *
            // 100 = 28. The pet multiplier counts in this branch alone.
            value = (a0 * awake + offset + d0 * static_cast<float>(level)) * 100.0 * petMul;
        } else if (row->durationType != 1 && row->durationType != 2) {
            // Value type 0 reads its coefficients from the integer lists, the other types from the
            // float ones.
            const bool ratio = row->valueType != 0;
            const float a = ratio ? a0 : static_cast<float>(ArrI(row->AwakeningcoefficientValue, 0));
            const float d = ratio ? d0 : static_cast<float>(ArrI(row->AddcoefficientValue, 0));
            value = (mk + a * awake + d * static_cast<float>(level)) * 100.0;
        } else {
            // Collect admits only duration types 2 and 3, so the popup gets here just for the
            // second and later stats of a type 2 row.
            value = AccountManager::GetBuffGrowthByLevel(mk + a0 * awake, d0, level) * 100.0;
        }
        const std::string shown = ToText(value, "#,0.##");
        std::string line;
        // A stat of 0 carries no amount, so its text is given only the duration.
        if (row->referenceStat[k] == 0) {
            line = Utility::FmtSafe(text, row->retentionTime);
        } else if (row->retentionTime <= 0) {
            line = Utility::FmtSafe(text, shown);
        } else if (row->DotSkillTime > 0) {
            // The order of the arguments is what the table's text numbers as {0}, {1} and {2}, and
            // it shifts with the kind of buff: interval, duration, amount here, but duration,
            // amount below.
            line = Utility::FmtSafe(text, row->DotSkillTime, row->retentionTime, shown);
        } else {
            line = Utility::FmtSafe(text, row->retentionTime, shown);
        }
        line += "\n";
        // Stats share one text, so equal amounts would give the same line twice in a row; the
        // repeat is dropped.
        if (!gathered.ends_with(line)) gathered += line;
    }
    return gathered;
}

// ---- Building ----

Ref<ArenaBuffBar> ArenaBuffBar::Build(Ref<Node> bar) {
    const Ref<ArenaBuffBar> buffs = bar->Add<ArenaBuffBar>();
    buffs->my.root = Theme::Group(bar, "MyBuffs", {-256, -124});
    buffs->my.step = kIcon + 6;
    buffs->enemy.root = Theme::Group(bar, "EnemyBuffs", {256, -124});
    buffs->enemy.step = kIcon + 6;
    // The enemy's row starts on the right and grows towards the middle, mirroring the player's.
    buffs->enemy.rightToLeft = true;

    const auto holder = Theme::Group(bar, "BuffSlotTemplate");
    // NewSlot looks up the children of its clones by the names Icon, Time and Frame, so these
    // names have to match there.
    const auto slot = Theme::Group(holder, "Slot");
    Theme::Image(slot, "Frame", "ui_white", {0, 0, kIcon + 4, kIcon + 4});
    Theme::Image(slot, "Icon", "Option036_i", {0, 0, kIcon, kIcon});
    Theme::Caption(slot, "Time", "", {0, -28, kIcon + 8, 18}).Font(16).Lines(1).Literal();
    Theme::Clickable(slot);
    buffs->slotTemplate = slot;

    const auto panel = Theme::Frame(bar, "BuffPopup", {0, -260, kPopupWidth, 200});
    buffs->popup = panel;
    buffs->popBg = panel;
    buffs->popFrame = Theme::Image(panel, "IconFrame", "ui_white", {-kPopupWidth / 2 + 40, 64, 52, 52});
    buffs->popIcon = Theme::Image(panel, "Icon", "Option036_i", {-kPopupWidth / 2 + 40, 64, 48, 48});
    buffs->popName = Theme::Heading(panel, "Name", "", {40, 76, kPopupWidth - 112, 28}).Font(20).Lines(1).Left();
    buffs->popCaster = Theme::Caption(panel, "Caster", "", {40, 50, kPopupWidth - 112, 22}).Font(16).Lines(1).Left();
    buffs->popTime = Theme::Caption(panel, "Time", "", {kPopupWidth / 2 - 48, 76, 72, 22}).Font(16).Lines(1).Right();
    buffs->popDesc = Theme::Body(panel, "Desc", "", {0, -20, kPopupWidth - 32, 120}).Font(16).Left();
    Theme::Clickable(panel, CLICK_ON(buffs, ClosePopup));
    return buffs;
}

// ---- Life ----

void ArenaBuffBar::OnEnable() {
    // The template serves only as a pattern for clones and is never shown itself; Draw activates
    // the clones.
    if (slotTemplate) slotTemplate->SetActive(false);
    ClearRow(my, _myNow, _myOrder);
    ClearRow(enemy, _enemyNow, _enemyOrder);
    ClosePopup();
    // Makes the next frame poll at once instead of waiting out an old interval.
    _nextAt = 0;
}

void ArenaBuffBar::OnDisable() {
    ClosePopup();
}

void ArenaBuffBar::OnFrame() {
    // Unscaled time keeps the polling rate the same when the game's speed changes or it is paused.
    const auto now = static_cast<float>(Time::Unscaled());
    if (now < _nextAt) return;
    Poll(now);
}

void ArenaBuffBar::Poll(float now) {
    // Leaving the arena before its end is shown must not leave that battle's icons behind.
    if (!BattleState::InArena()) {
        // _live makes the clearing run once per fight, not on each later poll.
        if (_live) {
            ClearRow(my, _myNow, _myOrder);
            ClearRow(enemy, _enemyNow, _enemyOrder);
            ClosePopup();
            _live = false;
        }
        return;
    }
    // Set only inside the arena, so outside it the check above runs every frame and a new battle
    // is picked up without delay.
    _nextAt = now + REFRESH;

    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    const Ref<ArenaEnemyControl> opponent = ArenaEnemyControl::Instance;
    const bool live = hud && !hud->isEnd && hero && !hero->m_isDead && opponent && !opponent->m_isDead;
    if (!live) {
        if (_live) {
            ClearRow(my, _myNow, _myOrder);
            ClearRow(enemy, _enemyNow, _enemyOrder);
            ClosePopup();
            _live = false;
        }
        return;
    }
    _live = true;
    _units = {hero, MercenaryControl::Instance, PetControl::Instance};
    Collect(_units, false, _myNow, _myOrder);
    _units = {opponent, ArenaMercenaryControl::Instance, ArenaPetControl::Instance};
    Collect(_units, true, _enemyNow, _enemyOrder);
    // Emptied after use so that no references to the units are held between polls.
    _units = {};
    Draw(my, _myNow, _myOrder);
    Draw(enemy, _enemyNow, _enemyOrder);
    RefreshPopup();
}

// Reuses a recycled entry before making a new one. What it returns still carries old values, which
// Collect must reset.
ArenaBuffBar::Entry* ArenaBuffBar::TakeSpare() {
    if (!_spare.empty()) {
        Entry* entry = _spare.back();
        _spare.pop_back();
        return entry;
    }
    _owned.push_back(std::make_shared<Entry>());
    return _owned.back().get();
}

// Must be called once per entry taken out of a map; a second call would put the same entry into
// the pool twice and hand it to two keys.
void ArenaBuffBar::Recycle(Entry* entry) {
    if (!entry) return;
    entry->caster = nullptr;
    _spare.push_back(entry);
}

void ArenaBuffBar::ClearRow(Row& row, OrderedMap<std::uint64_t, Entry*>& now, std::vector<std::uint64_t>& order) {
    // The entries go back to the pool before the map forgets them, or they would never be reused.
    for (const auto& [key, entry] : now) Recycle(entry);
    now.clear();
    order.clear();
    for (Slot& slot : row.slots) {
        if (slot.go) slot.go->SetActive(false);
        // Key 0 marks an empty slot, which OnSlot ignores, and -1 equals no time text, so the next
        // use is sure to write one.
        slot.key = 0;
        slot.sec = -1;
    }
}

void ArenaBuffBar::Collect(const std::array<Ref<ObjectControl>, 3>& units, bool enemyRow,
                           OrderedMap<std::uint64_t, Entry*>& now, std::vector<std::uint64_t>& order) {
    // Known entries are first marked as expired. Those found again below get their time back, and
    // the loop at the end removes the rest, so an entry lives on across polls while its buff
    // lasts.
    for (const auto& [key, entry] : now) {
        entry->remain = -1;
        entry->buffKeys.clear();
        entry->offsets.clear();
    }
    for (const Ref<ObjectControl>& unit : units) {
        if (!Shows(unit)) continue;
        for (const auto& [stat, states] : unit->BuffList) {
            for (const std::shared_ptr<Buff::State>& state : states) {
                if (!state) continue;
                const Tables::BuffData* row = Tables::BuffData::Get(state->buffKey);
                if (!row || (row->durationType != 2 && row->durationType != 3)) continue;
                const bool gem = IsGemSender(state->SenderKey);
                // The icon comes either from a gem or from a skill, so a sender that is neither
                // can't be shown.
                if (!gem && !Tables::Skill::Get(state->SenderKey)) continue;
                float left = row->retentionTime - state->CurTime;
                // If the unit is no longer stunned the time is 0, and the next line skips the
                // buff.
                if (IsStunOnly(*row)) left = unit->isStun ? unit->m_stunTimer - unit->m_AnimTimer : 0;
                if (left <= 0) continue;

                const ObjectControl* caster = state->SenderObj.Get();
                // Every buff of one skill from one caster lands in the same entry, even when it
                // sits on several units of the team.
                const std::uint64_t key = KeyOf(caster, state->SenderKey);
                Entry* entry = now.ValueOr(key, nullptr);
                if (!entry) {
                    entry = TakeSpare();
                    entry->caster = state->SenderObj;
                    entry->key = key;
                    entry->skillKey = state->SenderKey;
                    entry->gem = gem;
                    entry->remain = -1;
                    entry->buffKeys.clear();
                    entry->offsets.clear();
                    now[key] = entry;
                    order.push_back(key);
                }
                // A buff cast by the other side is a debuff: an enemy caster on the player's row
                // compares true with false. When the caster is gone, the row's target type decides
                // instead.
                entry->debuff = caster ? IsEnemyTeam(*caster) != enemyRow : row->targetType > 2;
                // The entry lasts as long as its longest buff: 3.2 and 5.0 seconds left show as
                // 5.0.
                entry->remain = std::max(entry->remain, left);
                // Both lists grow together, so index i means the same buff in each, as FillPopup
                // expects. If a key turns up on several units, the first offset found counts.
                if (std::ranges::find(entry->buffKeys, state->buffKey) == entry->buffKeys.end()) {
                    entry->buffKeys.push_back(state->buffKey);
                    entry->offsets.push_back(state->Offset);
                }
            }
        }
    }
    // Runs backwards so that erasing doesn't shift the indexes still to be visited. The remaining
    // keys keep the order of their first appearance, and the icons don't jump about.
    for (std::size_t i = order.size(); i-- > 0;) {
        Entry* entry = now.ValueOr(order[i], nullptr);
        if (entry && entry->remain > 0) continue;
        now.erase(order[i]);
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
        Recycle(entry);
    }
}

// The returned reference is good only until the next slot is added, since growing the vector may
// move the slots.
ArenaBuffBar::Slot& ArenaBuffBar::NewSlot(Row& row, bool mine) {
    const Ref<Node> go = slotTemplate->Clone(row.root);
    go->SetName("Slot" + std::to_string(row.slots.size()));
    Slot slot{.go = go};
    if (const Ref<Node> icon = go->Find("Icon")) slot.icon = icon->Get<Sprite>();
    if (const Ref<Node> time = go->Find("Time")) slot.time = time->Get<Label>();
    if (const Ref<Node> frame = go->Find("Frame")) slot.frame = frame->Get<Widget>();
    Theme::Clickable(go, CLICK(OnClickSlot));
    go->SetActive(false);
    row.slots.push_back(slot);
    return row.slots.back();
}

// Finds the slot by its node, because slots may move inside their vector and a pointer kept from
// their creation could go stale.
void ArenaBuffBar::OnClickSlot(Ref<Node> source) {
    for (const bool mine : {true, false}) {
        for (const Slot& slot : (mine ? my : enemy).slots) {
            if (slot.go == source) return OnSlot(slot, mine);
        }
    }
}

void ArenaBuffBar::Draw(Row& row, const OrderedMap<std::uint64_t, Entry*>& now,
                        const std::vector<std::uint64_t>& order) {
    if (!row.root || !slotTemplate) return;
    _drawBuff.clear();
    _drawDebuff.clear();
    for (const std::uint64_t key : order) {
        const Entry* entry = now.ValueOr(key, nullptr);
        if (!entry) continue;
        auto& line = entry->debuff ? _drawDebuff : _drawBuff;
        // Each line has its own limit; entries beyond it still exist but aren't drawn.
        if (static_cast<int>(line.size()) < MAX_PER_LINE) line.push_back(entry);
    }
    const std::size_t count = _drawBuff.size() + _drawDebuff.size();
    while (row.slots.size() < count) NewSlot(row, &row == &my);

    for (std::size_t i = 0; i < row.slots.size(); ++i) {
        Slot& slot = row.slots[i];
        // Surplus slots are hidden and kept for later polls instead of being destroyed.
        if (i >= count) {
            if (slot.go) slot.go->SetActive(false);
            slot.key = 0;
            slot.sec = -1;
            continue;
        }
        const bool isBuff = i < _drawBuff.size();
        // Buffs fill the first slots and debuffs follow: with 2 buffs and 3 debuffs, slot 3 holds
        // the second debuff, at place 1 of the lower line.
        const Entry& entry = *(isBuff ? _drawBuff[i] : _drawDebuff[i - _drawBuff.size()]);
        const std::size_t inLine = isBuff ? i : i - _drawBuff.size();
        // The icon is looked up only when the slot changes hands; resetting the time then forces
        // its text to be written too.
        if (slot.key != entry.key) {
            slot.key = entry.key;
            slot.sec = -1;
            const Tables::Skill* skill = Tables::Skill::Get(entry.skillKey);
            if (slot.icon)
                slot.icon->SetSprite(entry.gem ? GemIcon(entry.skillKey) : skill ? skill->SkillListIcon : "");
        }
        if (slot.frame) slot.frame->SetColor(entry.debuff ? debuffColor : buffColor);
        const int tenths = Tenths(entry.remain);
        // Skips the label while the rounded time is the same, which for long buffs is most polls.
        if (tenths != slot.sec && slot.time) {
            slot.time->SetText(TimeText(tenths));
            slot.sec = tenths;
        }
        // With a step of 42 the third icon stands at 84, or at -84 on the enemy's side.
        const float x = row.step * static_cast<float>(inLine) * (row.rightToLeft ? -1 : 1);
        slot.go->SetLocalPosition({x, isBuff ? 0 : -LINE_STEP, 0});
        if (!slot.go->ActiveSelf()) slot.go->SetActive(true);
    }
}

// ---- The popup ----

void ArenaBuffBar::ClosePopup() {
    _popKey = 0;
    _popSec = -1;
    if (popup) popup->SetActive(false);
}

void ArenaBuffBar::OnSlot(const Slot& slot, bool mine) {
    if (slot.key == 0) return;
    // A second click on the same icon closes the popup. The side has to match as well, because one
    // skill of one caster can have the same key in both rows.
    if (popup && popup->ActiveSelf() && _popKey == slot.key && _popMine == mine) return ClosePopup();
    _popKey = slot.key;
    _popMine = mine;
    const Entry* entry = (mine ? _myNow : _enemyNow).ValueOr(slot.key, nullptr);
    if (!entry) return ClosePopup();
    FillPopup(*entry, mine);
    if (popup) popup->SetActive(true);
}

void ArenaBuffBar::RefreshPopup() {
    if (!popup || !popup->ActiveSelf()) return;
    // Looked up afresh on each poll, since a pooled entry may by now stand for another buff. If
    // the key is gone, the popup closes.
    const Entry* entry = _popKey ? (_popMine ? _myNow : _enemyNow).ValueOr(_popKey, nullptr) : nullptr;
    if (!entry) return ClosePopup();
    // A changed set of buffs needs a new description and height; otherwise only the time and the
    // frame's colour are brought up to date.
    if (entry->Sig() != _popSig) return FillPopup(*entry, _popMine);
    WritePopupTime(*entry);
    if (popFrame) popFrame->SetColor(entry->debuff || entry->gem ? debuffColor : buffColor);
}

void ArenaBuffBar::WritePopupTime(const Entry& entry) {
    const int tenths = Tenths(entry.remain);
    // Filling the popup resets _popSec to -1, which no rounded time equals, so its first time text
    // is always written.
    if (tenths == _popSec || !popTime) return;
    popTime->SetText(TimeText(tenths));
    _popSec = tenths;
}

void ArenaBuffBar::FitPopup(const Entry& entry) {
    if (popBg && popDesc) {
        // The description's y is subtracted because it lies below the centre: a printed height of
        // 150 at y -20 with a pad of 16 gives 186. The panel is never lower than 120.
        const float height =
            popDesc->PrintedSize().y - popDesc->node->LocalPosition().y + static_cast<float>(popPadBottom);
        popBg->SetHeight(RoundHalfEven(std::max(height, 120.0f)));
    }
    // Remembered for RefreshPopup, which would otherwise refill the popup at every poll.
    _popSig = entry.Sig();
    _popSec = -1;
    WritePopupTime(entry);
}

void ArenaBuffBar::FillPopup(const Entry& entry, bool mine) {
    if (entry.gem) return FillGemPopup(entry);
    const Ref<ObjectControl> caster = entry.caster;
    // Without a caster the description is worked out for level 0 and no awakening.
    const int level = caster ? caster->SenderSkillLevel(entry.skillKey) : 0;
    const float awake = caster ? caster->SenderSkillAwake(entry.skillKey) : 0;
    // The growth bonus applies only to the player's own pet, on the player's own row.
    const bool ownPet = mine && caster && caster->ObjectType == OBJ_TYPE::PET;
    const float petMul = ownPet ? GrowthPointEffects::PetBuffMul() : 1;
    const Tables::Skill* skill = Tables::Skill::Get(entry.skillKey);
    const Color color = entry.debuff ? debuffColor : buffColor;

    if (popIcon) popIcon->SetSprite(skill ? skill->SkillListIcon : "");
    if (popFrame) popFrame->SetColor(color);
    if (popName) {
        popName->SetText(skill ? Text(skill->SkillName) : std::string());
        popName->SetColor(color);
    }
    if (popCaster) {
        std::string who = caster ? caster->ObjName : std::string();
        // Levels count from zero, so level 0 is shown as Lv.1, and only for heroes.
        if (caster && caster->IsHeroKind()) who += Format("  Lv.{0}", level + 1);
        popCaster->SetText(who);
    }
    std::string description;
    for (std::size_t i = 0; i < entry.buffKeys.size(); ++i) {
        // Each buff brings its own line ends; the last ones are cut off afterwards so that they
        // don't add to the measured height.
        description += BuffDesc(Tables::BuffData::Get(entry.buffKeys[i]), Arr(entry.offsets, i), level, awake, petMul);
    }
    while (description.ends_with('\n')) description.pop_back();
    // Set before FitPopup, which measures the printed text.
    if (popDesc) popDesc->SetText(LightenDark(description));
    FitPopup(entry);
}

// Gem entries have no skill row to describe them, so the texts are chosen by sender and the amount
// comes from the first buff's offset.
void ArenaBuffBar::FillGemPopup(const Entry& entry) {
    const bool attack = entry.skillKey == kGemAtkSender;
    // An offset of 0.125 shows as "12.5".
    const std::string percent = ToText(Arr(entry.offsets, 0) * 100, "#,0.#");
    const std::string name = attack ? TextOr("GemOpt_EnemyAtk_n", "적 공격력 감소 {0}% (5초)", "Enemy ATK -{0}% (5s)")
                                    : TextOr("GemOpt_EnemyDef_n", "적 방어력 감소 {0}% (5초)", "Enemy DEF -{0}% (5s)");
    if (popName) {
        popName->SetText(Utility::FmtSafe(name, percent));
        popName->SetColor(debuffColor);
    }
    if (popIcon) popIcon->SetSprite(GemIcon(entry.skillKey));
    if (popFrame) popFrame->SetColor(debuffColor);
    if (popCaster) {
        const std::string who = entry.caster ? entry.caster->ObjName + " · " : std::string();
        popCaster->SetText(who + UiText::Get("UI_Arena_GemCaster", "장비 젬", "Gear gems"));
    }
    const std::string body =
        attack
            ? UiText::Get("UI_Arena_GemAtkDesc",
                          "Vorlane의 일반 공격이 적중하면 5초 동안 적의 공격력을 낮춥니다. Vorlane·용병·펫 장비의 젬이 "
                          "함께 쌓입니다.",
                          "When the Vorlane's basic attack hits, lowers the enemy's ATK for 5 sec. Gems on "
                          "Vorlane, Merc and Pet gear stack.")
            : UiText::Get("UI_Arena_GemDefDesc",
                          "Vorlane의 일반 공격이 적중하면 5초 동안 적의 방어력을 낮춥니다. Vorlane·용병·펫 장비의 젬이 "
                          "함께 쌓입니다.",
                          "When the Vorlane's basic attack hits, lowers the enemy's DEF for 5 sec. Gems on "
                          "Vorlane, Merc and Pet gear stack.");
    const std::string stack = TextOr("GemOpt_EnemyStackDesc", "※ 여러 개 착용 시 곱연산 중첩(합산 아님), 최대 {0}%",
                                     "※ Multiple gems stack multiplicatively (not additive), up to {0}%");
    // The stacking limit named in the text is 60 percent for attack and 75 for defence; it is only
    // displayed here, not applied.
    if (popDesc) popDesc->SetText(body + "\n" + Utility::FmtSafe(stack, ToText(attack ? 60 : 75, "0")));
    FitPopup(entry);
}

}  // namespace vorlane
