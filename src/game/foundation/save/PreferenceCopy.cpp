/*
 * Takes the preferences out as a single Json object and puts such an object back, first deleting
 * surplus keys and then writing each member through the setter for its type.
 */
#include "game/foundation/save/PreferenceCopy.h"

#include "base/Json.h"
#include "platform/Preferences.h"

namespace vorlane {

Json CopyOfPreferences() {
    return Preferences::Values();
}

void PutPreferences(const Json& copy) {
    for (const std::string& key : Preferences::Keys()) {
        if (!copy.Has(key)) Preferences::DeleteKey(key);
    }
    for (const auto& [key, value] : copy.Members()) {
        if (value.IsInteger()) {
            Preferences::SetInt(key, value.AsInt());
        } else if (value.IsDouble()) {
            Preferences::SetFloat(key, value.AsFloat());
        } else if (value.IsText()) {
            // A member that is neither number nor text is skipped, so its key keeps the value it
            // had.
            Preferences::SetString(key, value.AsText());
        }
    }
}

}  // namespace vorlane
