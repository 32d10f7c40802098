#pragma once

#include "backend/services/AccessRules.h"

/// The checks that keep one device from overwriting what another has saved; docs/protocol.md describes them.
namespace vorlane::backend {

/// For "saves/<cid>".
bool AcceptsSave(const Change& change);
/// What AcceptsSave reads beside the save, added to `foreseen`.
void ForeseeSave(const Path& node, const Caller& caller, Foreseen& foreseen);
/// For "sessions/<cid>".
bool AcceptsSession(const Change& change);
/// For "saves_archive/gen<n>/<cid>".
bool AcceptsArchive(const Change& change);

}  // namespace vorlane::backend
