/*
 * At start, writes the keyed text into the node's label, with UpValue and Time as its arguments.
 */
#include "game/app/services/AdBuffText.h"

#include "base/Format.h"
#include "base/Strings.h"
#include "game/foundation/tables/TextTables.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"

namespace vorlane {

void AdBuffText::OnStart() {
    const Ref<Label> label = node->Get<Label>();
    if (!label) return;
    // Spaces are stripped first, so a key typed with stray ones still matches the table.
    _key = ReplaceAll(_key, " ", "");
    if (Tables::TextKey::Get(_key)) label->SetText(Format(UiManager::GetText(_key), UpValue, Time));
}

}  // namespace vorlane
