/*
 * Turns a decoded request into work on the accounts, the tree, the documents, the listeners or a
 * called function, and gives the value for its reply. Execute resolves the token to a caller, and
 * one switch then picks the operation; a Refusal thrown on the way leaves it to the surrounding
 * transaction to undo what was stored. Push and Swap write through WriteNodes, so server times and
 * the chat's upkeep apply to them too. Foresee goes ahead without the store and mirrors what
 * Execute reads for plain tree operations, so a change to those reads belongs in both.
 */
#include "backend/Dispatcher.h"

#include <vector>

#include "backend/Endpoint.h"
#include "backend/functions/Functions.h"
#include "backend/protocol/Refusal.h"
#include "backend/protocol/Values.h"
#include "backend/services/Characters.h"
#include "backend/services/ChatRules.h"
#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

// The reference points into `caller`, so it holds only as long as that does. An empty uid stands
// for a request without a token.
const std::string& SignedInUid(const Caller& caller) {
    if (caller.uid.empty()) throw Refusal(ErrorCode::Unauthenticated, "no_auth");
    return caller.uid;
}

}  // namespace

// An operation whose branch in Execute uses `proof` has to be named here: for the others the
// service passes a default one, without hashing.
bool Dispatcher::NeedsProof(const Request& request) {
    return request.operation == Operation::SignIn || request.operation == Operation::Link;
}

std::string Dispatcher::Foresee(const Accounts& accounts, const Request& request, int64_t now, Foreseen& foreseen) {
    const Caller caller{request.token.empty() ? "" : accounts.ForeseeAuthenticate(request.token, now, foreseen), now};
    try {
        switch (request.operation) {
            case Operation::Read:
            case Operation::Listen:
                CheckRead(Area::Tree, request.path, caller);
                Tree::ForeseeRead(request.path, foreseen);
                break;
            case Operation::Set:
            case Operation::Update:
            case Operation::Swap: {
                // Swap reads its path before it writes, so that read is foreseen first. If it is
                // refused, the writes are not foreseen either, as Execute would stop at the same
                // place.
                if (request.operation == Operation::Swap) {
                    CheckRead(Area::Tree, request.path, caller);
                    Tree::ForeseeRead(request.path, foreseen);
                }
                ForeseeWriteChecked(Area::Tree, std::span<const Write>(request.writes), caller, foreseen);
                break;
            }
            // Other operations add nothing beyond their token's reads. A read left out here is
            // still made when Execute comes to it.
            default: break;
        }
    } catch (const Refusal&) {
        // Execute refuses it as it reads.
    }
    return caller.uid;
}

Json Dispatcher::Execute(Request& request, const PasswordProof& proof, const std::shared_ptr<Peer>& peer, int64_t now) {
    Accounts& accounts = services.accounts;
    const Caller caller{request.token.empty() ? "" : accounts.Authenticate(request.token, now), now};

    switch (request.operation) {
        case Operation::Hello:
            if (request.takesLists) peer->TakeLists();
            return Json::Object({{"serverTime", now}});
        case Operation::SignInAnonymously: return accounts.SignInAnonymously(now);
        case Operation::SignIn: return accounts.SignIn(request.credential, proof, now);
        case Operation::Link: return accounts.Link(SignedInUid(caller), request.credential, proof);
        case Operation::Refresh: return accounts.Refresh(request.refreshToken, now);
        case Operation::SignOut: accounts.SignOut(request.refreshToken); break;
        case Operation::DeleteUser: DeleteUser(SignedInUid(caller)); break;

        case Operation::Read: return Read(Area::Tree, request, caller);
        case Operation::Listen: return Listen(Area::Tree, request, caller, peer);
        case Operation::Set:
        case Operation::Update: WriteNodes(request, caller); break;
        case Operation::Swap: return Swap(request, caller);
        case Operation::Push: return Push(request, caller);

        case Operation::GetDocument: return Read(Area::Documents, request, caller);
        case Operation::ListenToDocument: return Listen(Area::Documents, request, caller, peer);
        case Operation::SetDocument:
        case Operation::MergeDocument:
        case Operation::DeleteDocument: WriteDocument(request, caller); break;
        case Operation::Find:
        case Operation::Count: return RunQuery(request, caller);

        case Operation::Unlisten: listeners.Remove(*peer, request.listener); break;
        case Operation::Call: return CallFunction(request.function, request.value, services, caller);
    }
    // Operations that left the switch by `break` have nothing to tell, so their reply carries a
    // null value.
    return nullptr;
}

Json Dispatcher::Read(Area area, const Request& request, const Caller& caller) const {
    CheckRead(services, area, request.path, caller);
    return ReadFrom(services, area, request.path);
}

Json Dispatcher::Listen(Area area, const Request& request, const Caller& caller, const std::shared_ptr<Peer>& peer) {
    // Asked again for another user, a listener must not live on with the first one's rights.
    listeners.Remove(*peer, request.listener);
    // Read throws before Add is reached, so a refused request registers no listener.
    Json value = Read(area, request, caller);
    listeners.Add(peer, request.listener, area, request.path, value, request.childrenOnly);
    return value;
}

void Dispatcher::WriteNodes(Request& request, const Caller& caller) {
    // Filled in before the check, so that the rules and the store see the same final values, all
    // with one time.
    for (Write& write : request.writes) FillServerTime(write.value, caller.now);
    WriteChecked(services, Area::Tree, std::span<const Write>(request.writes), caller,
                 [&] { services.tree.Write(request.writes); });
    // A line pushed out before its listeners heard of it is still told to them.
    const auto leaving = [this](const Path& line) { listeners.NotePassing(services, Area::Tree, line); };
    for (const Write& write : request.writes) {
        StampChatRank(services, write.path, caller.now);
        TrimChat(services, write.path, leaving);
    }
}

// One key serves all writes of the request: with key K, a write to a/b goes to a/b/K. The last
// sibling's key goes into making the new one, or an empty view where there are none.
Json Dispatcher::Push(Request& request, const Caller& caller) {
    const std::vector<std::string> siblings = services.tree.ChildKeys(request.path);
    const std::string key = NewPushKey(caller.now, siblings.empty() ? std::string_view() : siblings.back());
    for (Write& write : request.writes) write.path = write.path / key;
    WriteNodes(request, caller);
    return Json::Object({{"key", key}});
}

// With 3 stored, 3 expected and 4 to write there, it answers swapped and 4; with 5 stored it
// writes nothing and answers not swapped and 5. The surrounding transaction keeps the comparison
// and the write together.
Json Dispatcher::Swap(Request& request, const Caller& caller) {
    const bool isAsExpected = Read(Area::Tree, request, caller) == request.value;
    if (isAsExpected) WriteNodes(request, caller);
    return Json::Object({{"swapped", isAsExpected}, {"value", services.tree.Read(request.path)}});
}

// DeleteDocument takes the Set branch too, with the value that its request carries.
void Dispatcher::WriteDocument(Request& request, const Caller& caller) {
    FillServerTime(request.value, MakeTime(caller.now));
    WriteChecked(services, Area::Documents, std::span<const Path>(&request.path, 1), caller, [&] {
        if (request.operation == Operation::MergeDocument) {
            services.documents.Merge(request.path, request.value);
        } else {
            services.documents.Set(request.path, request.value);
        }
    });
}

Json Dispatcher::RunQuery(const Request& request, const Caller& caller) const {
    // No user or character has this id, so only a rule for all of the collection lets it pass.
    CheckRead(services, Area::Documents, request.path / "*", caller);
    if (request.operation == Operation::Count) return services.documents.Count(request.path, request.query);
    return services.documents.Find(request.path, request.query);
}

// Both steps share Execute's transaction, so a failure in the second also undoes the first in the
// store.
void Dispatcher::DeleteUser(const std::string& uid) {
    EraseCharacters(services, uid);
    services.accounts.Delete(uid);
}

}  // namespace vorlane::backend
