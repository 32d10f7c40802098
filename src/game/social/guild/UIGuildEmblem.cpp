// The emblem editor: a guild's shape, symbol and their colours, stepped one by one, for a new guild or, by its
// managers, for their own.
#include "base/Format.h"
#include "game/social/guild/GuildEmblem.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "widgets/Label.h"

namespace vorlane {

// Edits an emblem held as four numbers, in the order shape, shape colour, symbol, symbol colour,
// and hands the result to an action given by the opener. OpenEmblem copies the starting emblem
// into _editEmblem; the step buttons change that copy and redraw it, so cancelling leaves the
// source untouched. The create page's action stores the result for later, while AskEmblem's action
// sends it to the guild manager. SetEmblem is for list rows and hides the row's emblem when none
// is given.
void UIGuild::SetEmblem(Row& row, const std::optional<std::array<int, 4>>& emblem) {
    const Ref<Node> child = row.obj->Find("Emblem");
    if (!child) return;
    child->SetActive(emblem.has_value());
    if (emblem)
        if (const Ref<GuildEmblem> drawn = child->Get<GuildEmblem>()) drawn->Set(*emblem);
}

// The second modulo is there because % keeps the sign in C++: with n = 8, one back from 0 gives
// -1, then (-1 + 8) % 8 = 7. A part outside 0 to 3 returns the emblem unchanged.
std::array<int, 4> UIGuild::StepEmblem(std::array<int, 4> emblem, int part, int direction) {
    if (part < 0 || part >= 4) return emblem;
    const int n = GuildEmblem::RANGES[part];
    emblem[part] = ((emblem[part] + direction) % n + n) % n;
    return emblem;
}

void UIGuild::OpenEmblem(const std::array<int, 4>& initial, std::function<void(const std::array<int, 4>&)> action) {
    if (!emblemObj) return;
    _editEmblem = initial;
    _emblemAct = std::move(action);
    emblemObj->SetActive(true);
    RedrawEmblem();
}

void UIGuild::RedrawEmblem() {
    if (emblemPreview) emblemPreview->Set(_editEmblem);
    const std::string names[4] = {
        T("UI_Guild_EmblemShape", "모양", "Shape"), T("UI_Guild_EmblemShapeColor", "모양 색", "Shape Color"),
        T("UI_Guild_EmblemSymbol", "문양", "Symbol"), T("UI_Guild_EmblemSymbolColor", "문양 색", "Symbol Color")};
    // The stored numbers start at 0 and the display at 1, so a stored 0 of 8 reads "1/8".
    for (size_t k = 0; k < emblemRowTxts.size() && k < 4; ++k)
        Set(emblemRowTxts[k],
            names[k] + "  " + std::to_string(_editEmblem[k] + 1) + "/" + std::to_string(GuildEmblem::RANGES[k]));
}

// Step 5 moves part 2, the symbol, forward; step 0 moves the shape back.
void UIGuild::OnClickEmblemStep(int step) {
    // Steps are numbered part × 2, then 0 for back and 1 for forward.
    _editEmblem = StepEmblem(_editEmblem, step / 2, step % 2 == 0 ? -1 : 1);
    RedrawEmblem();
}

void UIGuild::OnClickEmblemOk() {
    // The action leaves the member before it runs, so if it opens the editor again, the new action
    // is not wiped afterwards.
    std::function<void(const std::array<int, 4>&)> action = std::move(_emblemAct);
    _emblemAct = nullptr;
    emblemObj->SetActive(false);
    if (action) action(std::array<int, 4>(_editEmblem));
}

void UIGuild::OnClickEmblemCancel() {
    _emblemAct = nullptr;
    emblemObj->SetActive(false);
}

void UIGuild::OnClickEmblemPick() {
    const Ref<UIGuild> self(this);
    OpenEmblem(_createEmblem, [self](const std::array<int, 4>& emblem) {
        self->_createEmblem = emblem;
        self->RedrawCreate();
    });
}

void UIGuild::AskEmblem() {
    const GuildManager* gm = GM();
    if (!gm->IsManager() || !gm->Info) return;
    const Ref<UIGuild> self(this);
    OpenEmblem(gm->Info->emblem, [self](const std::array<int, 4>& emblem) {
        // Tested when OK is pressed, because another request may have begun while the editor was
        // open.
        if (self->_busy) return;
        self->_busy = true;
        GM()->UpdateEmblem(emblem, [self](const std::string& word) {
            if (self) self->_busy = false;
            GuildManager::Toast(word == "ok" ? T("UiMsg_Guild_035", "변경했습니다", "Updated")
                                             : GuildManager::ResultText(word));
            // The player may have changed tabs or left the guild before the answer, so home is
            // redrawn only if it is still the page in view.
            if (self && IsShown() && GuildManager::InGuild() && self->_tab == TAB_HOME) self->RedrawHome();
        });
    });
}

}  // namespace vorlane
