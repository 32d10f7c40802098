// What may change the goods or grant outside an action, and the check that holds every other change inside one.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "base/Format.h"
#include "base/RunState.h"
#include "game/foundation/save/SaveTransaction.h"

namespace vorlane {

namespace {

/// The changes that need no action of their own, each with the reason. A battle's gains are saved with the goods a
/// little later, and a kill loses at most those of the last seconds, which nobody paid for; the rest write one list or
/// the preferences alone, which land whole.
constexpr std::array<std::string_view, 6> kOutsideActions = {
    "battle loot",     // the gold, experience and drops of a kill, saved with the next goods save
    "rest reward",     // the idle gains counted since the last goods renewal, saved with them
    "fever",           // the fever gauge's own goods, kept in the preferences alone
    "test setup",      // a test that gives an account its goods before the action that it tests
    "scripted grant",  // the automated mode's grant, which sets an account up as a test does
    "operator order",  // an order of the server's operator, applied and saved by its own journal
};

constinit int outsideDepth = 0;
constinit int changesOutside = 0;
const bool kKept = RunState::Keep(outsideDepth, changesOutside, SaveTransaction::ChecksChanges);

}  // namespace

void SaveTransaction::CheckChange(std::string_view what) {
    if (!ChecksChanges || IsOpen() || outsideDepth > 0) return;
    ++changesOutside;
    throw std::logic_error(Concat(what, " changed outside an action: a kill could keep part of it"));
}

int SaveTransaction::TakeChangesOutside() {
    return std::exchange(changesOutside, 0);
}

bool SaveTransaction::IsOutsideAllowed() {
    return outsideDepth > 0;
}

SaveTransaction::Outside::Outside(std::string_view name) {
    if (ChecksChanges && std::ranges::find(kOutsideActions, name) == kOutsideActions.end()) {
        throw std::logic_error(Concat("no change outside an action is called ", name));
    }
    ++outsideDepth;
}

SaveTransaction::Outside::~Outside() {
    --outsideDepth;
}

}  // namespace vorlane
