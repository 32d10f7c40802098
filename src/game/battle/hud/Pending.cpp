// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/hud/BossStatusResist.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/CharacterInfoTagControl.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/hud/DpsMeter.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"

namespace vorlane {

// The manager's calls return at once and change nothing, so no tag is made, placed or refreshed
// through them.
void CharacterInfoTagManager::OnCreate() {}
void CharacterInfoTagManager::SetPositionCharInfoTags() {}
void CharacterInfoTagManager::RefreshPlayerProfileTags() {}
void CharacterInfoTagManager::InitCharInfoTags() {}
void CharacterInfoTagManager::SetCharInfoTag(Ref<ObjectControl>, TAG_TYPE) {}

// Leaves its arguments unread, so a null actor or an empty list of types makes no difference here.
void CharacterInfoTagControl::InitTag(Ref<ObjectControl>, TAG_TYPE) {}
void CharacterInfoTagControl::InitTags(Ref<ObjectControl>, const std::vector<TAG_TYPE>&) {}
void CharacterInfoTagControl::SetActiveTags(bool) {}
void CharacterInfoTagControl::DeleteTagType(const std::vector<TAG_TYPE>&) {}
void CharacterInfoTagControl::RefreshTagPos() {}

void CharacterInfoTag::InitTag() {}
void CharacterInfoTag::SetTagText(const std::string&) {}
// SetDamage calls this for each hit that can float; with an empty body the gauge stays where it
// is.
void CharacterInfoTag::SetGaugeTween(float, float) {}
void CharacterInfoTag::SetGauge(float) {}
void CharacterInfoTag::SetActiveBuffIcon(bool, std::string_view, int) {}
void CharacterInfoTag::SetDamage(double, CRITICAL_TYPE, HIT_TYPE, SKILLPROPERTILS, int, Ref<ObjectControl>) {}
void CharacterInfoTag::SetResonanceDamage(double, CRITICAL_TYPE) {}
void CharacterInfoTag::SetDotDamage(double, ITEM_OPTION) {}
void CharacterInfoTag::SetBuffText(const std::string&, SKILLPROPERTILS) {}

// Unlike its neighbours this does real work: it adds a named child to the bar and returns it. The
// bar is dereferenced unchecked, so the caller has to test it first, as
// DarkMasteryBuffIcon::MakeSlot does.
Ref<BuffSlot> BuffSlot::Make(Ref<Node> bar, std::string name) {
    return bar->AddChild<BuffSlot>(std::move(name));
}

// Nothing is stored from these values, so UpdateTime has no remaining time to count down either.
void BuffSlot::Set(float, int, int, std::string_view, float, std::string, OBJ_TYPE) {}
void BuffSlot::UpdateTime(float) {}

// The boss tag's calls can come in any order, as none of them keeps a state.
void UIBossTag::SetActive(bool) {}
void UIBossTag::HideBossSpr() {}
void UIBossTag::SetBossHP() {}
void UIBossTag::SetBossName(const std::string&) {}

void UiBossBuffTag::SetActive(bool) {}
// The slot passed in is neither removed nor changed.
void UiBossBuffTag::RemoveBuff(Ref<BuffSlot>) {}
void UiBossBuffTag::ResetBuff(Ref<BuffSlot>) {}

// Gives 0 for every actor, null included, so a sum that adds this base is unchanged by it.
float BossStatusResist::BaseOf(Ref<ObjectControl>) {
    return 0;
}

void BossStatusResistIcon::KeepFirst(Ref<UiBossBuffTag>) {}

void DpsMeter::AddHit(Ref<ObjectControl>, Ref<ObjectControl>, double, std::int64_t, std::int64_t, bool) {}
void DpsMeter::AddHit(Ref<ObjectControl>, Ref<ObjectControl>, std::int64_t, std::int64_t, bool) {}
void DpsMeter::AddTaken(Ref<ObjectControl>, std::int64_t) {}
void DpsMeter::AddHeal(Ref<ObjectControl>, std::int64_t) {}

}  // namespace vorlane

#include "game/battle/hud/BossStatusResist.h"

namespace vorlane {

// The tag is not kept, so nothing here extends its life.
void BossStatusResistIcon::OnTagSet(Ref<CharacterInfoTag> tag) {}

void BossStatusResistIcon::RefreshAll() {}

}  // namespace vorlane
