// The web shop's return link. The device hands over the payload that the web shop put in the link, and gets a login
// token of its own for the caller, which the web shop later trades back here: a purchase there is paid to the account
// that the token names, never to one that a page or a device names.

#include "arcade/FeatureTuning.h"
#include "backend/functions/Functions.h"
#include "backend/protocol/Refusal.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

constexpr std::size_t kMaxPayload = 4096;
constexpr std::size_t kTokenBytes = 24;
constexpr std::int64_t kTokenLifeMs = 3'600'000;

}  // namespace

Json XsollaDeeplinkToken(const Call& call) {
    // The web shop sells to server 1's characters only.
    if (call.cid != call.caller.uid) throw Refusal::Invalid("server1_only");
    const Json& payload = call.data["operationPayload"];
    if (!payload.IsText() || payload.AsText().empty() || payload.AsText().size() > kMaxPayload) {
        throw Refusal::Invalid("invalid_payload");
    }

    const std::string token = SecureRandom::Hex(kTokenBytes);
    call.services.tree.Write(Path("webshop_tokens") / token,
                             Json::Object({{"uid", call.caller.uid},
                                           {"payload", payload.AsText()},
                                           {"createdAt", call.caller.now},
                                           {"expiresAt", call.caller.now + kTokenLifeMs}}));
    Json answer = Json::Object({{"ok", true}, {"token", token}});
    if (const std::optional<std::string> url = ReadWebShopUrl(call.services.tree.Read(Path("config/webShop/url")))) {
        answer.Set("shopUrl", *url);
    }
    return answer;
}

}  // namespace vorlane::backend
