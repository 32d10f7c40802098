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

    /// What Execute of `request` is foreseen to read of the store, added to `foreseen`, whoever sent it: a hint for
    /// the store, which checks no right. Needs nothing of the backend's thread.
    static void Foresee(const Request& request, Foreseen& foreseen);

    /// Gives the reply's value or throws a Refusal. It must run in a transaction.
    Json Execute(Request& request, const PasswordProof& proof, const std::shared_ptr<Peer>& peer, int64_t now);

private:
    Json Read(Area area, const Request& request, const Caller& caller) const;
    Json Listen(Area area, const Request& request, const Caller& caller, const std::shared_ptr<Peer>& peer);
    void WriteNodes(Request& request, const Caller& caller);
    Json Swap(Request& request, const Caller& caller);
    void WriteDocument(Request& request, const Caller& caller);
    Json RunQuery(const Request& request, const Caller& caller) const;
    void DeleteUser(const std::string& uid);

    Services& services;
    Listeners& listeners;
};

}  // namespace vorlane::backend
