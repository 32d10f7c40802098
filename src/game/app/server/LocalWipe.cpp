#include "game/app/server/LocalWipe.h"

#include "game/app/title/LoginKeys.h"
#include "game/foundation/save/AccountWipe.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/Debug.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr std::array LOGIN_KEYS = {LoginKeys::kGuid, LoginKeys::kPlatform, LoginKeys::kSocial, "LoginType",
                                   "Local_UserID"};

/// Some preferences, each with the type that it was stored in.
class KeptPreferences {
public:
    void Remember(std::span<const char* const> keys) {
        for (const char* key : keys) {
            const Preferences::Type type = Preferences::TypeOf(key);
            if (type == Preferences::Type::String) texts.emplace_back(key, Preferences::GetString(key));
            if (type == Preferences::Type::Int) numbers.emplace_back(key, Preferences::GetInt(key));
        }
    }

    void PutBack() const {
        for (const auto& [key, text] : texts) Preferences::SetString(key, text);
        for (const auto& [key, number] : numbers) Preferences::SetInt(key, number);
        Preferences::Flush();
    }

private:
    std::vector<std::pair<const char*, std::string>> texts;
    std::vector<std::pair<const char*, int>> numbers;
};

}  // namespace

void WipeKeepingSignIn(std::string_view errorPrefix, std::span<const char* const> alsoKept) {
    // The kept keys are back before the wipe reaches the disk: were it stopped between, the device would start signed
    // out, and a guest's account would be lost with the keys that name it.
    const auto whole = AccountWipe::Scope();
    KeptPreferences kept;
    kept.Remember(LOGIN_KEYS);
    kept.Remember(alsoKept);
    try {
        LocalDataManager::Instance()->ClearLocalForLogout();
    } catch (const std::exception& error) {
        Debug::LogError("{0}{1}", errorPrefix, error.what());
    }
    kept.PutBack();
}

void WipeSigningInAs(const std::string& platform, const std::string& uid) {
    const auto whole = AccountWipe::Scope();
    LocalDataManager::Instance()->ClearLocalForLogout();
    Preferences::SetString(LoginKeys::kPlatform, platform);
    Preferences::SetString(LoginKeys::kGuid, uid);
}

}  // namespace vorlane
