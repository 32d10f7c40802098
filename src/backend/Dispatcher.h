#pragma once

#include <memory>

#include "backend/services/Listeners.h"

namespace vorlane::backend {

/// Carries out devices' requests under the access rules.
class Dispatcher {
public:
    Dispatcher(Services& services, Listeners& listeners) : services(services), listeners(listeners) {}

    /// Whether Execute needs the request's password hashed first.
    static bool NeedsProof(const Request& request);

    /// What Execute of `request` at `now` is foreseen to read of the store, added to `foreseen`: what its token's user
    /// may read there, as the access rules tell. It reads nothing of the store, and any thread may call it. Gives the
    /// uid that the token names, where it holds at `now`.
    static std::string Foresee(const Accounts& accounts, const Request& request, int64_t now, Foreseen& foreseen);

    /// Gives the reply's value or throws a Refusal. It must run in a transaction.
    Json Execute(Request& request, const PasswordProof& proof, const std::shared_ptr<Peer>& peer, int64_t now);

private:
    Json Read(Area area, const Request& request, const Caller& caller) const;
    Json Listen(Area area, const Request& request, const Caller& caller, const std::shared_ptr<Peer>& peer);
    void WriteNodes(Request& request, const Caller& caller);
    Json Swap(Request& request, const Caller& caller);
    /// Writes the value under a new child of the path whose key names the server's time, and answers the key.
    Json Push(Request& request, const Caller& caller);
    void WriteDocument(Request& request, const Caller& caller);
    Json RunQuery(const Request& request, const Caller& caller) const;
    void DeleteUser(const std::string& uid);

    Services& services;
    Listeners& listeners;
};

}  // namespace vorlane::backend
