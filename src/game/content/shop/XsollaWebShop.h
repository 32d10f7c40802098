#pragma once

#include <optional>
#include <string>

#include "base/Event.h"
#include "engine/Routine.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

class Json;

/// Brings the player back from the outside web shop: the link "vorlane://authorize?operationPayload=..." is traded,
/// for the signed-in player, for a login token of the web shop, which opens again with it.
class XsollaWebShop : public SingletonGameObject<XsollaWebShop> {
public:
    static constexpr const char* SCHEME_PREFIX = "vorlane://authorize";
    static constexpr const char* FUNCTION = "xsollaDeeplinkToken";

    /// One text per language.
    struct L {
        const char* ko;
        const char* en;
        const char* ja;
        const char* zh;
        const char* zht;
        const char* de;
        const char* fr;
        const char* es;
        const char* id;
        const char* vi;
        const char* th;
        const char* pt;
        const char* tr;
        const char* ru;
    };
    static const L T_OK, T_NG, BTN_OK, BTN_COPY, MSG_COPIED, D_OK, D_NG;

    /// Made by the title scene, so that it lives from the first scene on.
    static void Ensure();
    /// The web shop's address, a setting.
    static std::string ShopUrl();

    void OnCreate() override;
    void OnDestroy() override;

    void OnDeepLink(const std::string& url);
    /// For a control: the web shop in the system browser, unless the server refuses it.
    void OpenWebShop();

    /// The raw, still encoded value of one query parameter.
    static std::optional<std::string> ExtractQueryRaw(const std::string& url, const std::string& key);
    /// The shop's address with the token appended as one more query parameter.
    static std::string WithToken(const std::string& shopUrl, const std::string& token);
    static void ShowResultPopup(bool ok, const std::string& uid);
    static bool InGameUiReady();
    static bool TitleUiReady();
    static void CopyId(const std::string& uid);
    static std::optional<std::string> ReadField(const Json& raw, const std::string& key);
    static std::string Pick(const L& texts);

private:
    Routine GetTokenAndReopen(std::string operationPayload);
    Routine ShowResultWhenReady(bool ok, std::string uid);

    HandlerId deepLinks = 0;
};

}  // namespace vorlane
