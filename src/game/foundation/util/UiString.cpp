/*
 * Ties labels to text keys: a label given a key gets this component, which remembers the key and
 * looks it up again whenever it is enabled. The title and loading scenes read the title's table,
 * play reads the game's. A title key that finds no row at first shows a placeholder and starts a
 * wait, which repeats the lookup once the table is in.
 */
#include "game/foundation/util/UiString.h"

#include "base/Strings.h"
#include "engine/Missing.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/Utility.h"
#include "widgets/Label.h"

namespace vorlane {

void UiString::Install() {
    Label::SetKeyBinder([](Ref<Label> label, std::string_view key) {
        const Ref<UiString> binding = label->node->GetOrAdd<UiString>();
        binding->KEY = key;
        binding->SetText(key);
    });
}

void UiString::SetText(std::string_view key) {
    const Ref<Label> label = node->Get<Label>();
    if (key.empty() || !label) return;

    // Spaces are dropped for the lookup only, so "UI_ Start" finds the row "UI_Start".
    const std::string rowKey = ReplaceAll(key, " ", "");
    switch (Utility::nowScene) {
        case SCENE::TITLE:
        case SCENE::LOADING:
            if (Tables::TitleTextKey::Get(rowKey)) {
                label->SetText(Utility::GetTitleText(rowKey));
            } else if (!isCheckedLoadTitleText) {
                label->SetText("Loading Text");
                Start(ShowOnceTitleTextsLoad());
            } else {
                Missing::Report("text", rowKey);
            }
            break;
        case SCENE::INGAME:
            if (Tables::TextKey::Get(rowKey)) {
                label->SetText(Utility::GetText(rowKey));
            } else {
                Missing::Report("text", rowKey);
            }
            break;
        case SCENE::NONE: label->SetText(""); break;
    }
}

Routine UiString::ShowOnceTitleTextsLoad() {
    co_await Until([] { return DataTableLoader::LoadedTitleSceneTable.load(); });
    // Set before the retry: a key that still has no row is then reported instead of starting
    // another wait.
    isCheckedLoadTitleText = true;
    SetText(KEY);
}

}  // namespace vorlane
