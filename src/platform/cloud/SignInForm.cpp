/*
 * Passes a request for credentials to the one presenter that the whole program shares.
 */
#include "platform/cloud/SignInForm.h"

namespace vorlane {
namespace {

SignInForm::Presenter& CurrentPresenter() {
    static SignInForm::Presenter presenter;
    return presenter;
}

}  // namespace

void SignInForm::SetPresenter(Presenter presenter) {
    CurrentPresenter() = std::move(presenter);
}

void SignInForm::Ask(const std::string& providerId, Answer answer) {
    // Without a presenter the answer comes at once, inside this call.
    if (!CurrentPresenter()) return answer(std::nullopt);
    CurrentPresenter()(providerId, std::move(answer));
}

}  // namespace vorlane
