/*
 * Fetches event announcements from the cloud database and shows those that are due one after
 * another, as image overlays or text popups. FetchAndShow waits out the newbie quiet period and
 * retries the read until one answers; the answer is parsed, filtered, sorted and put in _queue.
 * ShowNext takes one entry at a time, and the closing callback of that entry marks it as shown and
 * calls ShowNext again. Every path that drops or finishes an entry must therefore lead back to
 * ShowNext, or the rest of the queue stays unseen. What was shown is remembered in the local
 * preferences under the entry's id.
 */
#include "game/content/events/EventPopupManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "base/Clock.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/render/Texture.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/HttpClient.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kBannerWidth = 900;
constexpr float kBannerY = 40;
constexpr double kDownloadTimeout = 10;
constexpr Color kDim{0, 0, 0, 0.85f};
constexpr Color kTitleColor{1, 0.9f, 0.55f, 1};
constexpr Color kHintColor{0.9f, 0.9f, 0.9f, 1};

// The day comes from the server clock's local time, so the once-a-day rule turns over at that
// midnight.
std::string Today() {
    return ServerClock::LocalNow().ToString("yyyyMMdd");
}

std::string SeenKey(const std::string& id) {
    return "EP_seen_" + id;
}

std::string DateKey(const std::string& id) {
    return "EP_date_" + id;
}

// Returns nothing when the node is not an object. A language that is missing from it becomes an
// empty string, which Pick treats as untranslated.
std::optional<EventPopupManager::LangMap> ReadLang(const Json& node) {
    if (!node.IsObject()) return std::nullopt;
    EventPopupManager::LangMap map;
    const auto text = [&node](const char* key) { return node[key].IsNull() ? std::string() : node[key].ToText(); };
    // The texts go in by position, so their order has to match the fields of LangMap.
    map = {text("ko"), text("en"), text("ja"), text("zh_chs"), text("zh_cht"), text("de"), text("fr"),
           text("es"), text("id"), text("vi"), text("th"),     text("pt"),     text("tr"), text("ru")};
    return map;
}

}  // namespace

// Created on first use and kept across scene changes, so that waiting routines and the queue
// survive a scene load.
Ref<EventPopupManager> EventPopupManager::Instance() {
    if (!_instance) _instance = Scene::AddPersistent<EventPopupManager>("EventPopupManager");
    return _instance;
}

// Fails only if the value is no object or its text cannot be parsed. Missing fields get defaults
// instead: inactive, empty texts, no time limits and order 0.
std::optional<EventPopupManager::EventPopupData> EventPopupManager::Parse(const Json& raw) {
    Json value = raw;
    // An entry may also be stored as a string holding JSON, which is unpacked first.
    if (raw.IsText()) {
        std::optional<Json> parsed = Json::Parse(raw.AsText());
        if (!parsed) return std::nullopt;
        value = std::move(*parsed);
    }
    if (!value.IsObject()) return std::nullopt;
    EventPopupData d;
    d.active = value["active"].AsBool(false);
    d.id = value["id"].IsNull() ? "" : value["id"].ToText();
    d.mode = value["mode"].IsNull() ? "" : value["mode"].ToText();
    d.imageRes = value["imageRes"].IsNull() ? "" : value["imageRes"].ToText();
    d.imageUrl = value["imageUrl"].IsNull() ? "" : value["imageUrl"].ToText();
    d.imageUrlLang = ReadLang(value["imageUrlLang"]);
    d.show = value["show"].IsNull() ? "" : value["show"].ToText();
    d.startAt = value["startAt"].AsInt64(0);
    d.endAt = value["endAt"].AsInt64(0);
    d.order = static_cast<int>(value["order"].AsInt64(0));
    d.title = ReadLang(value["title"]);
    d.body = ReadLang(value["body"]);
    return d;
}

bool EventPopupManager::Eligible(const EventPopupData* d) {
    // An id is required because the preference keys are built from it; entries without one would
    // share a single shown mark.
    if (!d || !d->active || d->id.empty()) return false;
    const std::int64_t now = Clock::UnixMs();
    // Times are Unix milliseconds and both ends are inclusive. A value below 1 means no limit on
    // that side.
    if (d->startAt >= 1 && now < d->startAt) return false;
    if (d->endAt >= 1 && now > d->endAt) return false;
    return ShouldShow(*d);
}

bool EventPopupManager::ShouldShow(const EventPopupData& d) {
    if (d.show == "always") return true;
    if (d.show == "once") return Preferences::GetInt(SeenKey(d.id), 0) == 0;
    // Any value other than "always" or "once", an empty one included, means once a day.
    return Preferences::GetString(DateKey(d.id)) != Today();
}

// Both marks are written whatever the show rule is, so an entry later switched from daily to
// "once" already counts as seen.
void EventPopupManager::MarkShown(const EventPopupData& d) {
    Preferences::SetInt(SeenKey(d.id), 1);
    Preferences::SetString(DateKey(d.id), Today());
    Preferences::Flush();
}

// Picks the text for the player's language, then falls back to English, then to Korean. With code
// "de", an empty German text and English "Sale", the result is "Sale". The result is empty if none
// of these has text.
std::string EventPopupManager::Pick(const std::optional<LangMap>& m) {
    if (!m) return {};
    const std::string& code = Utility::langForNotice;
    // English is the starting choice, so the code "en" and unknown codes need no entry in the
    // table below.
    const std::string* chosen = &m->en;
    // The language codes write Chinese with a hyphen, while the JSON keys read by ReadLang use an
    // underscore.
    const std::pair<const char*, const std::string*> fields[] = {
        {"ko", &m->ko}, {"ja", &m->ja}, {"zh-chs", &m->zh_chs}, {"zh-cht", &m->zh_cht}, {"de", &m->de},
        {"fr", &m->fr}, {"es", &m->es}, {"id", &m->id},         {"vi", &m->vi},         {"th", &m->th},
        {"pt", &m->pt}, {"tr", &m->tr}, {"ru", &m->ru}};
    for (const auto& [name, field] : fields) {
        if (code == name) chosen = field;
    }
    if (!chosen->empty()) return *chosen;
    if (!m->en.empty()) return m->en;
    return m->ko;
}

// Entry point. Force skips both the check for popups already shown and the wait for the quiet
// period.
void EventPopupManager::FetchAndShow(bool force) {
    const Ref<EventPopupManager> manager = Instance();
    if (manager->_shown && !force) return;
    if (force || !NewbieQuiet::Active()) {
        manager->Start(manager->FetchAndShowCo(force));
        return;
    }
    // A registration with the quiet period is dropped when a scene loads; the manager outlives scenes and waits itself.
    manager->Start(manager->AfterNewbieQuiet());
}

Routine EventPopupManager::AfterNewbieQuiet() {
    co_await Until([] { return !NewbieQuiet::Active(); });
    // Goes through the entry point again, so popups shown during the wait still stop this fetch.
    FetchAndShow(false);
}

// Sends up to MAX_READS reads, RETRY_SEC apart. A failed or late answer leaves _fetched unset,
// which is what lets the next round run.
Routine EventPopupManager::FetchAndShowCo(bool force) {
    for (int read = 0; read < MAX_READS; ++read) {
        if (_fetched || (_shown && !force)) co_return;
        FetchInternal();
        co_await RealSeconds(RETRY_SEC);
        if (_fetched) co_return;
    }
}

void EventPopupManager::FetchInternal() {
    Cloud::Database().Read(LIST_PATH, Bind([this](const CloudResult& answer) {
                               if (!answer.Ok()) return;
                               // Reads of earlier retries may answer after one has: only the first answer is taken.
                               if (_fetched) return;
                               // Set as soon as a read succeeds, even when no entry is due,
                               // because an empty result is a valid answer and needs no retry.
                               _fetched = true;
                               std::vector<EventPopupData> due;
                               for (const JsonMember& child : answer.value.Children()) {
                                   std::optional<EventPopupData> d = Parse(child.value);
                                   if (d && Eligible(&*d)) due.push_back(std::move(*d));
                               }
                               // The single legacy entry is consulted only when the list has
                               // nothing to show.
                               if (due.empty()) {
                                   FetchSingleLegacy();
                                   return;
                               }
                               // Lower order comes first; the stable sort keeps entries of equal
                               // order in the sequence of the list.
                               std::ranges::stable_sort(due, {}, &EventPopupData::order);
                               _shown = true;
                               _queue.assign(due.begin(), due.end());
                               ShowNext();
                           }));
}

// Treats one entry by the same rules as the list and queues it alone. The retry loop has already
// ended by now, so this read is made once.
void EventPopupManager::FetchSingleLegacy() {
    Cloud::Database().Read(LEGACY_PATH, Bind([this](const CloudResult& answer) {
                               if (!answer.Ok()) return;
                               std::optional<EventPopupData> d = Parse(answer.value);
                               if (!d || !Eligible(&*d)) return;
                               _shown = true;
                               _queue = {std::move(*d)};
                               ShowNext();
                           }));
}

void EventPopupManager::ShowNext() {
    if (_queue.empty()) return;
    // While the guide talk is open the entry stays in the queue, and _waitNpc keeps several calls
    // from starting several waiting routines.
    if (GuideNpcTalk::IsOpen()) {
        if (!_waitNpc) Start(ShowNextAfterNpc());
        return;
    }
    EventPopupData d = std::move(_queue.front());
    _queue.pop_front();
    const std::string title = Pick(d.title), body = Pick(d.body);
    // The image routine gets a callback holding its own copy of the entry, since the local one is
    // gone by the time the player closes the picture.
    if (d.mode == "image") {
        Start(CoShowImagePopup(d, title, body, Bind([this, d] {
                                   MarkShown(d);
                                   ShowNext();
                               })));
        return;
    }
    const Ref<UISystemPopup> popup = UISystemPopup::Instance;
    // A text entry without a body, or without a popup to show it in, is marked as shown and
    // skipped so that the queue moves on.
    if (body.empty() || !popup) {
        MarkShown(d);
        ShowNext();
        return;
    }
    // The confirmation runs before the popup closes: the next entry waits until it has, or it would only refill it.
    popup->SetPopupLargeBody(title, body, Bind([this, d] {
                                 MarkShown(d);
                                 Start(ShowNextWhenPopupClosed());
                             }));
}

Routine EventPopupManager::ShowNextAfterNpc() {
    _waitNpc = true;
    while (GuideNpcTalk::IsOpen()) co_await RealSeconds(NPC_POLL_SEC);
    // Cleared before ShowNext, which may find the talk open again and must then be able to start a
    // new wait.
    _waitNpc = false;
    ShowNext();
}

// Waits until the system popup has left the list and the UI is ready to open another. Without a
// UiManager there is nothing to wait for.
Routine EventPopupManager::ShowNextWhenPopupClosed() {
    co_await Until([] {
        const Ref<UiManager> hud = UiManager::Instance;
        if (!hud) return true;
        const bool listed =
            std::ranges::find(hud->PopupList, Ref<UIPopup>(UISystemPopup::Instance)) != hud->PopupList.end();
        return !listed && hud->isReadyOpenPopup;
    });
    ShowNext();
}

// Tries the picture for the player's language, then the general URL, then the bundled resource,
// and falls back to a plain text popup. If nothing can be shown, onClosed is called directly so
// that the queue goes on.
Routine EventPopupManager::CoShowImagePopup(EventPopupData data, std::string title, std::string body,
                                            std::function<void()> onClosed) {
    std::string url = data.imageUrlLang ? Pick(data.imageUrlLang) : std::string();
    if (url.empty()) url = data.imageUrl;
    std::shared_ptr<Texture> picture;
    if (!url.empty()) {
        // The answer is shared between this routine and the HTTP callback; the wait below ends
        // once the callback has stored a response, successful or not.
        const auto answer = std::make_shared<std::optional<HttpResponse>>();
        Cloud::Http().Get(url, kDownloadTimeout, [answer](const HttpResponse& response) { *answer = response; });
        co_await Until([answer] { return answer->has_value(); });
        if ((*answer)->Ok()) {
            try {
                const std::string& png = (*answer)->body;
                picture = Texture::DecodePng({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
            } catch (const std::exception&) {
                // A download that does not decode counts as no picture, which lets the bundled
                // resource take over.
                picture = nullptr;
            }
        }
    }
    if (!picture && !data.imageRes.empty()) {
        if (const auto file = Resources::Locate(data.imageRes)) {
            try {
                picture = Texture::LoadPng(*file);
            } catch (const std::exception&) {
                picture = nullptr;
            }
        }
    }
    if (!picture) {
        const Ref<UISystemPopup> popup = UISystemPopup::Instance;
        if (body.empty() || !popup) {
            onClosed();
        } else {
            popup->SetPopup(title, body, onClosed);
        }
        co_return;
    }
    // The overlay is attached next to this object, so without it there is no place to build.
    if (!UISystem::Instance || !UISystem::Instance->SysmsgBGObj) {
        onClosed();
        co_return;
    }
    BuildOverlay(picture, title, body, std::move(onClosed));
}

// Scales the picture to the banner width and places the texts around it. A 1200 by 600 picture
// gives height 450 and half 225, so the title sits at 335, the body at -265 and the close mark at
// 430, 299. The offsets do not use kBannerY, so moving the banner means adjusting them too.
EventPopupManager::OverlayPlaces EventPopupManager::PlacesFor(int pictureWidth, int pictureHeight) {
    const float h = static_cast<float>(
        RoundHalfEven(static_cast<double>(pictureHeight) * kBannerWidth / std::max(1, pictureWidth)));
    const float half = std::trunc(h / 2);
    return {h, half + 110, -half - 40, 430, half + 74};
}

void EventPopupManager::BuildOverlay(const std::shared_ptr<Texture>& picture, const std::string& title,
                                     const std::string& body, std::function<void()> onClosed) {
    // An overlay still standing is removed first, so two never lie on top of each other.
    if (_overlay) _overlay->Destroy();
    const Ref<Node> anchor = UISystem::Instance->SysmsgBGObj;
    const auto overlay = Theme::Group(anchor->Parent(), "EventPopupOverlay");
    _overlay = overlay;
    const OverlayPlaces places = PlacesFor(picture->Width(), picture->Height());
    // Added before the banner and texts and larger than them, so the whole area around the picture
    // takes the click as well.
    const auto dim = Theme::Solid(overlay, "Dim", kDim, {0, 0, 3000, 1600});
    Theme::Clickable(dim, CLICK(OnClickOverlay));
    const auto banner = Theme::Picture(overlay, "Banner", {0, kBannerY, kBannerWidth, places.bannerHeight});
    banner->SetTexture(picture);
    if (!title.empty()) {
        Theme::Heading(overlay, "Title", "", {0, places.titleY, kBannerWidth, 60})
            .Font(46)
            .Tint(kTitleColor)
            ->SetText(title);
    }
    if (!body.empty()) Theme::Paragraph(overlay, "Body", "", {0, places.bodyY, 880, 120}).Font(32)->SetText(body);
    Theme::Body(overlay, "CloseHint", "", {places.closeX, places.closeY, 48, 48})
        .Font(40)
        .Tint(kHintColor)
        ->SetText("✕");
    // Set only after everything is built, so ImagePopupOpen does not report a half-made overlay.
    _overlayLive = overlay;
    _overlayOnClosed = std::move(onClosed);
}

bool EventPopupManager::ImagePopupOpen() {
    return static_cast<bool>(_overlayLive);
}

// Closes the overlay and runs its callback once; a second call finds no live overlay and returns.
void EventPopupManager::CloseImagePopup() {
    if (!_overlayLive) return;
    _overlayLive->Destroy();
    _overlayLive = nullptr;
    // The callback is moved out before it runs, because it reaches ShowNext, which may set up
    // another overlay with its own callback. Clearing the member afterwards could wipe that new
    // one.
    std::function<void()> closed = std::exchange(_overlayOnClosed, nullptr);
    if (closed) closed();
}

}  // namespace vorlane
