#pragma once

namespace vorlane {

class Json;

/// Every preference as it is in memory, by key, with its type kept: for a file that must put them all back later.
Json CopyOfPreferences();
/// Makes the preferences in memory exactly the copy: a key that it lacks goes. Does not flush.
void PutPreferences(const Json& copy);

}  // namespace vorlane
