/*
 * Holds one consent state for the whole process and hands its answers to MainThread::Post, so no
 * callback runs inside the call that asked for it. Update moves the status on from Unknown, and
 * LoadAndShowFormIfRequired goes by that status, so an update has to succeed before it shows a
 * form. The player's choice goes to a file, from which the next successful update works out the
 * status again.
 */
#include "platform/ads/ConsentService.h"

#include <utility>

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Tasks.h"
#include "platform/Device.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

constexpr const char* kChoiceFile = "consent.dat";

struct ConsentState {
    ConsentService::Script script;
    ConsentService::Presenter presenter;
    ConsentStatus status = ConsentStatus::Unknown;
    bool formOpen = false;
};

ConsentState& State() {
    static ConsentState state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

void AnswerLater(ConsentService::Callback done, std::string error) {
    if (done) MainThread::Post([done = std::move(done), error = std::move(error)] { done(error); });
}

ConsentStatus LookUpStatus() {
    if (!State().script.consentApplies) return ConsentStatus::NotRequired;
    return ConsentService::Choice() ? ConsentStatus::Obtained : ConsentStatus::Required;
}

std::string FormError() {
    if (State().formOpen) return "the form is already open";
    return State().script.failForms || !State().presenter ? "the form is not available" : "";
}

// A failed write is only logged: the status still becomes Obtained, until the next Update goes by
// the file again.
void RecordChoice(bool accepted) {
    if (const FileStatus status = Files::WriteAtomic(kChoiceFile, ToText(accepted)); !status) {
        Log::Warning("[Consent] the choice could not be kept: {0}", status.message);
    }
    // A refusal gives Obtained too, since the status tells that the question was answered and
    // Choice tells how. ShowForm does not check the status, so a choice made under Unknown or
    // NotRequired is kept but leaves the status alone.
    if (State().status == ConsentStatus::Required) State().status = ConsentStatus::Obtained;
}

}  // namespace

ConsentService::Script& ConsentService::Scripted() {
    return State().script;
}

void ConsentService::SetPresenter(Presenter presenter) {
    State().presenter = std::move(presenter);
}

void ConsentService::Update(Callback done) {
    const bool failed = Scripted().failUpdates || !Device::IsOnline();
    // A failed update keeps the earlier status, so a player who was Obtained can still be shown
    // ads when offline.
    if (!failed) State().status = LookUpStatus();
    AnswerLater(std::move(done), failed ? "consent information is not available" : "");
}

ConsentStatus ConsentService::Status() {
    return State().status;
}

bool ConsentService::CanRequestAds() {
    return Status() == ConsentStatus::NotRequired || Status() == ConsentStatus::Obtained;
}

std::optional<bool> ConsentService::Choice() {
    return ParseBool(Files::Read(kChoiceFile).value_or(""));
}

void ConsentService::LoadForm(Callback loaded) {
    AnswerLater(std::move(loaded), FormError());
}

void ConsentService::ShowForm(Callback dismissed) {
    if (std::string error = FormError(); !error.empty()) {
        AnswerLater(std::move(dismissed), std::move(error));
        return;
    }
    // Set before the presenter runs, because it may answer at once. Set afterwards, that answer
    // would be ignored and the form would count as open from then on.
    State().formOpen = true;
    State().presenter([dismissed = std::move(dismissed)](bool accepted) {
        // A second tap on the closing form must not answer again.
        if (!std::exchange(State().formOpen, false)) return;
        RecordChoice(accepted);
        AnswerLater(dismissed, "");
    });
}

// An empty error does not mean that ads may be requested: a status of Unknown also answers without
// a form or an error. CanRequestAds tells the difference.
void ConsentService::LoadAndShowFormIfRequired(Callback dismissed) {
    if (Status() == ConsentStatus::Required) {
        ShowForm(std::move(dismissed));
    } else {
        AnswerLater(std::move(dismissed), "");
    }
}

}  // namespace vorlane
