#include "game/foundation/save/PreferenceCopy.h"

#include "base/Json.h"
#include "platform/Preferences.h"

namespace vorlane {

Json CopyOfPreferences() {
    Json values = Json::Object();
    for (const std::string& key : Preferences::Keys()) {
        switch (Preferences::TypeOf(key)) {
            case Preferences::Type::Int: values.Set(key, Preferences::GetInt(key)); break;
            case Preferences::Type::Float: values.Set(key, Preferences::GetFloat(key)); break;
            case Preferences::Type::String: values.Set(key, Preferences::GetString(key)); break;
            case Preferences::Type::None: break;
        }
    }
    return values;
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
            Preferences::SetString(key, value.AsText());
        }
    }
}

}  // namespace vorlane
