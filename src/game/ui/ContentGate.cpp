#include "game/ui/ContentGate.h"

#include "game/ui/popups/UISystem.h"

namespace vorlane {

ContentGate::Answers& ContentGate::Installed() {
    static Answers answers;
    return answers;
}

void ContentGate::Install(Answers answers) {
    Installed() = std::move(answers);
}

bool ContentGate::IsOpen(std::string_view key) {
    return key.empty() || !Installed().isOpen || Installed().isOpen(key);
}

std::string ContentGate::LockText(std::string_view key) {
    return Installed().lockText ? Installed().lockText(key) : std::string();
}

bool ContentGate::CheckOrToast(std::string_view key) {
    if (IsOpen(key)) return true;
    const std::string text = LockText(key);
    // Without a text or a UISystem the refusal is silent, but the caller still gets false.
    if (!text.empty() && UISystem::Instance) UISystem::Instance->SetMsg(text);
    return false;
}

void ContentGate::LayLock(Ref<Node> button, std::string key) {
    if (!key.empty() && Installed().layLock) Installed().layLock(std::move(button), std::move(key));
}

}  // namespace vorlane
