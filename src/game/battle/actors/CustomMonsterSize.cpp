/*
 * Scales the node evenly, then has the actor set its body renderer again, in that order; size 1
 * skips both.
 */
#include "game/battle/actors/CustomMonsterSize.h"

#include "game/battle/actors/AniEventListener.h"

namespace vorlane {

void CustomMonsterSize::OnEnable() {
    if (custumSize == 1) return;
    node->SetLocalScale(static_cast<float>(custumSize));

    const Ref<AniEventListener> model = node->Get<AniEventListener>();
    if (model && model->m_Object) model->m_Object->SetBodyRenderer();
}

}  // namespace vorlane
