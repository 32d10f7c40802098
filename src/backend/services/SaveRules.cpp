#include "backend/services/SaveRules.h"

#include <algorithm>

#include "backend/services/Characters.h"
#include "backend/services/Tree.h"
#include "backend/store/Store.h"
#include "base/Numbers.h"

namespace vorlane::backend {
namespace {

const std::string& CidOf(const Change& change) {
    return change.node.Keys().back();
}

bool IsOnServer1(const Change& change) {
    return CidOf(change) == change.caller.uid;
}

bool Differs(const Change& change, std::string_view member) {
    return change.before[member] != change.after[member];
}

bool OnlyDiffersIn(const Change& change, std::string_view member) {
    const auto restIsKept = [&](const Json& node) {
        return std::ranges::all_of(node.Members(), [&](const JsonMember& other) {
            return other.key == member || !Differs(change, other.key);
        });
    };
    return restIsKept(change.before) && restIsKept(change.after);
}

/// Whether the version moved by `step`. A save without one accepts any, because a device keeps counting after its
/// cloud save was deleted.
bool VersionMovesBy(const Change& change, int64_t step) {
    const Json& written = change.after["sver"];
    if (written.GetKind() != Json::Kind::Int || written.AsInt64() < 0) return false;

    const Json& stored = change.before["sver"];
    return stored.IsNull() || written.AsInt64() - std::max<int64_t>(stored.AsInt64(), 0) == step;
}

/// A save that has not yet applied the operator's latest correction would undo it.
bool HasSeenCorrections(const Change& change) {
    const int64_t ordered = change.services.tree.Read(Path("recovery") / change.caller.uid / "seq").AsInt64();
    return change.after["rcheck"]["seq"].AsInt64() >= ordered;
}

bool AcceptsServer1Save(const Change& change) {
    const bool isAtomicCommit = Differs(change, "wid") || Differs(change, "head");
    if (isAtomicCommit) return VersionMovesBy(change, 1) && HasSeenCorrections(change);

    // The two-step commit first takes the next version, and gives it back if the save then fails to arrive.
    if (OnlyDiffersIn(change, "sver")) return VersionMovesBy(change, 1) || VersionMovesBy(change, -1);
    return VersionMovesBy(change, 0) && HasSeenCorrections(change);
}

/// During a hand-off only the former holder writes; after his flush or the deadline, only the new one.
bool WriterHoldsSession(const Change& change) {
    const Json session = change.services.tree.Read(SessionPath(CidOf(change)));
    const bool handingOff = change.caller.now < session["handoffUntil"].AsInt64() && !session.Has("flush");
    const Json& sid = session[handingOff ? "previousSid" : "currentSid"];
    const Json& epoch = session[handingOff ? "previousEpoch" : "epoch"];
    return sid.IsText() && change.after["sid"] == sid && change.after["sepoch"] == epoch;
}

bool AcceptsServer2Save(const Change& change) {
    const Json character = change.services.tree.Read(CharacterPath(CidOf(change)));
    return character["state"].AsText() == kActiveState && !IsSwitchedOn(character["frozen"]) &&
           VersionMovesBy(change, 1) && WriterHoldsSession(change);
}

}  // namespace

bool AcceptsSave(const Change& change) {
    // Withdrawal and a server-wide reset delete the save.
    if (change.after.IsNull()) return true;
    return IsOnServer1(change) ? AcceptsServer1Save(change) : AcceptsServer2Save(change);
}

void ForeseeSave(const Path& node, const Caller& caller, Foreseen& foreseen) {
    const std::string& cid = node.Keys().back();
    if (cid == caller.uid) {
        Tree::ForeseeRead(Path("recovery") / caller.uid / "seq", foreseen);
        return;
    }
    Tree::ForeseeRead(CharacterPath(cid), foreseen);
    Tree::ForeseeRead(SessionPath(cid), foreseen);
}

bool AcceptsSession(const Change& change) {
    if (IsOnServer1(change)) return true;

    // On server 2 the record is claimServerSession's, but for the former holder's word that he is done.
    const Json& flush = change.after["flush"];
    return OnlyDiffersIn(change, "flush") && flush["fromSid"].IsText() &&
           flush["fromSid"] == change.before["previousSid"] && flush["toEpoch"] == change.before["epoch"];
}

bool AcceptsArchive(const Change& change) {
    constexpr std::string_view kStem = "gen";
    const std::string_view generation = change.node.Keys()[1];
    if (!generation.starts_with(kStem)) return false;

    const int number = ParseInt(generation.substr(kStem.size())).value_or(0);
    return number > 0 && generation.substr(kStem.size()) == std::to_string(number);
}

}  // namespace vorlane::backend
