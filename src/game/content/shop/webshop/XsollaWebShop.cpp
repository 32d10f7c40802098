/*
 * Links the player's account to the web store. A deep link carrying an operationPayload, found at
 * creation or received later, starts a routine that waits for sign-in, trades the payload for a
 * token through a cloud function, and opens the shop address with that token attached. The outcome
 * is shown by a second routine, which waits until either the in-game or the title screen can host
 * a popup. The texts come from per-language tables, with English as the fallback.
 */
#include "game/content/shop/XsollaWebShop.h"

#include <exception>

#include "base/Encoding.h"
#include "base/Json.h"
#include "base/Strings.h"
#include "game/app/AppSettings.h"
#include "game/app/server/S2Guard.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/TitleManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// The polling interval that both wait counts below are multiplied by; changing it alone stretches
// or shortens both time limits.
constexpr float kStepSec = 0.5F;
// 60 waits of 0.5 s give sign-in about 30 seconds.
constexpr int kSignInWaits = 60;
// 360 waits of 0.5 s give a screen about 3 minutes to appear, since the result may arrive while
// the game is still loading.
constexpr int kPopupWaits = 360;
constexpr float kToastSec = 3;

}  // namespace

// clang-format off
const XsollaWebShop::L XsollaWebShop::T_OK = {"웹상점 연동 완료", "Web Store Linked", "ウェブストア連携完了", "网页商店绑定完成",
    "網頁商店綁定完成", "Webshop verknüpft", "Boutique web liée", "Tienda web vinculada", "Toko Web Terhubung",
    "Đã Liên Kết Cửa Hàng Web", "เชื่อมต่อเว็บสโตร์แล้ว", "Loja Web Vinculada", "Web Mağaza Bağlandı", "Веб-магазин подключён"};
// Texts are matched to languages by position, in the same order as in the other tables here. One
// inserted or dropped in the middle shifts all those after it to the wrong language.
const XsollaWebShop::L XsollaWebShop::T_NG = {"알림", "Notice", "お知らせ", "通知", "通知", "Hinweis", "Avis", "Aviso",
    "Pemberitahuan", "Thông Báo", "แจ้งเตือน", "Aviso", "Bildirim", "Уведомление"};
const XsollaWebShop::L XsollaWebShop::BTN_OK = {"확인", "OK", "確認", "确认", "確認", "OK", "OK", "Aceptar", "OK", "Đồng ý",
    "ตกลง", "OK", "Tamam", "OK"};
const XsollaWebShop::L XsollaWebShop::BTN_COPY = {"ID 복사", "Copy ID", "IDコピー", "复制ID", "複製ID", "ID kopieren",
    "Copier l'ID", "Copiar ID", "Salin ID", "Sao chép ID", "คัดลอก ID", "Copiar ID", "ID kopyala", "Копировать ID"};
const XsollaWebShop::L XsollaWebShop::MSG_COPIED = {"ID가 복사되었습니다.", "ID copied.", "IDをコピーしました。", "已复制ID。",
    "已複製ID。", "ID kopiert.", "ID copié.", "ID copiado.", "ID disalin.", "Đã sao chép ID.", "คัดลอก ID แล้ว", "ID copiado.",
    "ID kopyalandı.", "ID скопирован."};
// The body of the success popup. ShowResultWhenReady may append a blank line and the user ID, so
// the text must not end in a line break.
const XsollaWebShop::L XsollaWebShop::D_OK = {
    "웹샵 연동이 되었습니다.\n웹상점 페이지를 통해서 게임 아이템을 구매 하세요.",
    "Web store linked.\nPurchase in-game items on the web store page.",
    "ウェブストアと連携しました。\nウェブストアページからゲームアイテムをご購入ください。",
    "网页商店已绑定。\n请通过网页商店页面购买游戏道具。",
    "網頁商店已綁定。\n請透過網頁商店頁面購買遊戲道具。",
    "Webshop verknüpft.\nKaufe Spielgegenstände auf der Webshop-Seite.",
    "Boutique web liée.\nAchetez des objets du jeu sur la page de la boutique web.",
    "Tienda web vinculada.\nCompra objetos del juego en la página de la tienda web.",
    "Toko web terhubung.\nBeli item game melalui halaman toko web.",
    "Đã liên kết cửa hàng web.\nHãy mua vật phẩm trong game tại trang cửa hàng web.",
    "เชื่อมต่อเว็บสโตร์แล้ว\nซื้อไอเทมในเกมได้ที่หน้าเว็บสโตร์",
    "Loja web vinculada.\nCompre itens do jogo na página da loja web.",
    "Web mağazası bağlandı.\nOyun eşyalarını web mağazası sayfasından satın alın.",
    "Веб-магазин подключён.\nПокупайте игровые предметы на странице веб-магазина."};
const XsollaWebShop::L XsollaWebShop::D_NG = {
    "웹상점 연결에 실패했습니다. 잠시 후 다시 시도해 주세요.",
    "Failed to link the web store. Please try again later.",
    "ウェブストアの連携に失敗しました。しばらくしてから再度お試しください。",
    "网页商店连接失败，请稍后再试。",
    "網頁商店連接失敗，請稍後再試。",
    "Verknüpfung mit dem Webshop fehlgeschlagen. Bitte später erneut versuchen.",
    "Échec de la liaison à la boutique web. Réessayez plus tard.",
    "No se pudo vincular la tienda web. Inténtalo de nuevo más tarde.",
    "Gagal menghubungkan toko web. Silakan coba lagi nanti.",
    "Liên kết cửa hàng web thất bại. Vui lòng thử lại sau.",
    "เชื่อมต่อเว็บสโตร์ไม่สำเร็จ กรุณาลองใหม่ภายหลัง",
    "Falha ao vincular a loja web. Tente novamente mais tarde.",
    "Web mağazasına bağlanılamadı. Lütfen daha sonra tekrar deneyin.",
    "Не удалось подключить веб-магазин. Попробуйте позже."};
// clang-format on

void XsollaWebShop::Ensure() {
    Instance();
}

std::string XsollaWebShop::ShopUrl() {
    return AppSettings::Current().webShopUrl;
}

void XsollaWebShop::OnCreate() {
    SingletonGameObject::OnCreate();
    // The base call can leave this object destroyed; such an instance must not subscribe, or it
    // would handle links as well.
    if (IsDestroyed()) return;
    deepLinks = Application::DeepLinkActivated().Add(Ref<XsollaWebShop>(this),
                                                     [this](const std::string& url) { OnDeepLink(url); });
    // A link that was there before the subscription does not reach the handler, so it is read here
    // once. The test is just a coarse filter: OnDeepLink checks the full prefix itself.
    const std::string launch = Application::DeepLink();
    if (launch.starts_with("vorlane://")) OnDeepLink(launch);
}

void XsollaWebShop::OnDestroy() {
    // The handle is set to 0 as it is handed over, so a second call removes nothing.
    if (deepLinks) Application::DeepLinkActivated().Remove(std::exchange(deepLinks, 0));
}

// Ignores links with another prefix, and does nothing while the shop is blocked. A missing or
// empty payload ends here without a popup, as the link may have been meant for something else.
void XsollaWebShop::OnDeepLink(const std::string& url) {
    if (url.empty() || !url.starts_with(SCHEME_PREFIX) || S2Guard::BlockWebShop()) return;
    const std::optional<std::string> payload = ExtractQueryRaw(url, "operationPayload");
    if (payload && !payload->empty()) Start(GetTokenAndReopen(*payload));
}

void XsollaWebShop::OpenWebShop() {
    if (S2Guard::BlockWebShop()) return;
    Application::OpenUrl(ShopUrl());
}

// Finds the first query parameter whose decoded name equals the key, and returns its value still
// encoded, hence "Raw". Parts without '=' or with an empty name are skipped. The split is at the
// first '=', so "k=a=b" gives "a=b" for "k". Absent gives nullopt, while "k=" gives an empty
// string.
std::optional<std::string> XsollaWebShop::ExtractQueryRaw(const std::string& url, const std::string& key) {
    const std::size_t question = url.find('?');
    if (question == std::string::npos) return std::nullopt;
    for (const std::string_view part : SplitViews(std::string_view(url).substr(question + 1), '&')) {
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        if (UrlDecode(part.substr(0, equals)) == key) return std::string(part.substr(equals + 1));
    }
    return std::nullopt;
}

// Joins with '&' when the address already has a query, otherwise with '?': "shop?a=1" and token
// "abc" give "shop?a=1&token=abc". The token is encoded here, so callers must pass it plain.
std::string XsollaWebShop::WithToken(const std::string& shopUrl, const std::string& token) {
    return shopUrl + (shopUrl.find('?') != std::string::npos ? "&" : "?") + "token=" + UrlEncode(token);
}

// Looks a member up by name and returns it as text, so a value that is not a string is still
// usable. Nullopt means no such member, which callers turn into an empty string.
std::optional<std::string> XsollaWebShop::ReadField(const Json& raw, const std::string& key) {
    for (const auto& [name, value] : raw.Members()) {
        if (name == key) return value.ToText();
    }
    return std::nullopt;
}

// The payload is taken by value because the routine runs on after OnDeepLink has returned and its
// local string is gone.
Routine XsollaWebShop::GetTokenAndReopen(std::string operationPayload) {
    for (int i = 0; i < kSignInWaits && !AuthHelper::IsLoggedIn(); ++i) co_await Seconds(kStepSec);
    // Checked again because the loop also ends when the waits run out; then the failure popup is
    // shown and no request is sent.
    if (!AuthHelper::IsLoggedIn()) {
        ShowResultPopup(false, "");
        co_return;
    }
    // Read before the request, so the popup names the account that was signed in when the call was
    // made.
    const std::string uid = AuthHelper::CurrentUserId();
    // Shared between routine and callback, so the callback still has a valid place to write if the
    // routine has ended before the answer comes. The empty optional means "not answered yet".
    auto answer = std::make_shared<std::optional<CloudResult>>();
    Cloud::Functions().Call(FUNCTION, Json::Object({{"operationPayload", operationPayload}, {"country", "KR"}}),
                            [answer](const CloudResult& result) { *answer = result; });
    while (!answer->has_value()) co_await NextFrame();

    const CloudResult& result = **answer;
    // A failed call, a missing field and an empty value all become an empty token, which leaves
    // one failure path below.
    const std::string token = result.Ok() ? ReadField(result.value, "token").value_or("") : "";
    if (token.empty()) {
        ShowResultPopup(false, "");
        co_return;
    }
    // Starts a routine of its own, so waiting for a screen does not hold back the opening of the
    // shop.
    ShowResultPopup(true, uid);
    // The address in the answer takes precedence; the one from the settings is used if the answer
    // has none.
    std::string shopUrl = ReadField(result.value, "shopUrl").value_or("");
    if (shopUrl.empty()) shopUrl = ShopUrl();
    Application::OpenUrl(WithToken(shopUrl, token));
}

void XsollaWebShop::ShowResultPopup(bool ok, const std::string& uid) {
    Instance()->Start(Instance()->ShowResultWhenReady(ok, uid));
}

bool XsollaWebShop::InGameUiReady() {
    return UISystem::Instance && UiManager::Instance;
}

// The popup is tested along with the scene because the one-button case calls it directly.
bool XsollaWebShop::TitleUiReady() {
    return TitleManager::Instance && TitleManager::Instance->choicePopup;
}

// Waits for a screen, then builds the popup. If neither screen is ready when the waits run out,
// both branches below are passed over and nothing is shown.
Routine XsollaWebShop::ShowResultWhenReady(bool ok, std::string uid) {
    for (int i = 0; i < kPopupWaits && !InGameUiReady() && !TitleUiReady(); ++i) co_await Seconds(kStepSec);
    const std::string title = Pick(ok ? T_OK : T_NG);
    std::string message = Pick(ok ? D_OK : D_NG);
    if (ok && !uid.empty()) message += "\n\nID : " + uid;
    // The copy button appears under the same condition as the ID line above, so there is never a
    // button without an ID to copy.
    const bool withCopy = ok && !uid.empty();

    try {
        // The in-game screen wins when both are ready.
        if (InGameUiReady()) {
            if (withCopy) {
                // The null handler belongs to OK, which then just closes the popup; the second
                // handler copies the ID.
                UISystem::Instance->OpenChoicePopup(
                    title, message, nullptr, [uid] { CopyId(uid); }, Pick(BTN_OK), Pick(BTN_COPY));
            } else {
                UISystem::Instance->OpenInformationPopup("", message);
                // The popup is opened with an empty title, so the title is written to its label
                // afterwards; the other way round, opening would overwrite it.
                UISystem::Instance->InformationPopupTitleTxt->SetText(title);
            }
        } else if (TitleUiReady()) {
            const Ref<TitleManager> titleScene = TitleManager::Instance;
            if (withCopy) {
                titleScene->OpenSystemChoicePopup(
                    title, message, nullptr, [uid] { CopyId(uid); }, Pick(BTN_OK), Pick(BTN_COPY));
            } else {
                // The title screen's popup has two buttons, so both get the OK text and the next
                // call reduces it to one.
                titleScene->OpenSystemChoicePopup(title, message, nullptr, nullptr, Pick(BTN_OK), Pick(BTN_OK));
                titleScene->choicePopup->SetOneButton(true);
            }
        }
    } catch (const std::exception& error) {
        // An error while building the popup is logged and goes no further; the link itself does
        // not depend on it.
        Debug::LogWarning("[WebShop] result: {0}", error.what());
    }
}

// The clipboard is set first, so if that throws, no "copied" message appears. With neither screen
// present, the ID is copied without a message.
void XsollaWebShop::CopyId(const std::string& uid) {
    try {
        Device::SetClipboard(uid);
        if (InGameUiReady()) {
            UISystem::Instance->SetMsg(Pick(MSG_COPIED), kToastSec);
        } else if (TitleManager::Instance) {
            TitleManager::Instance->PopSystemMsg(Pick(MSG_COPIED));
        }
    } catch (const std::exception&) {
    }
}

// Returns the text for the notice language, asking Utility for the code when none is stored yet.
// Codes must match exactly: "zh-cht" gives the traditional Chinese text, while "en" and codes not
// in the table reach the English one at the end.
std::string XsollaWebShop::Pick(const L& texts) {
    const std::string code = Utility::langForNotice.empty() ? Utility::GetLangForNotice() : Utility::langForNotice;
    const std::pair<const char*, const char * L::*> fields[] = {
        {"ko", &L::ko}, {"ja", &L::ja}, {"zh-chs", &L::zh}, {"zh-cht", &L::zht}, {"de", &L::de},
        {"fr", &L::fr}, {"es", &L::es}, {"id", &L::id},     {"vi", &L::vi},      {"th", &L::th},
        {"pt", &L::pt}, {"tr", &L::tr}, {"ru", &L::ru}};
    for (const auto& [name, field] : fields) {
        if (code == name) return texts.*field;
    }
    return texts.en;
}

}  // namespace vorlane
