#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace vorlane {

class Json;
class Texture;

/// Shows the popups that operators post in event_popups to announce live events: a picture over a dimmed screen or
/// the text popup, one after another in their order, each by its own rule (always, once, or once a day). They wait
/// for the new player's quiet minutes and for the guide character's talk.
class EventPopupManager : public Component {
public:
    static constexpr const char* LIST_PATH = "event_popups";
    static constexpr const char* LEGACY_PATH = "event_popup";
    static constexpr int MAX_READS = 12;
    static constexpr float RETRY_SEC = 5;
    static constexpr float NPC_POLL_SEC = 0.3f;

    struct LangMap {
        std::string ko, en, ja, zh_chs, zh_cht, de, fr, es, id, vi, th, pt, tr, ru;
    };
    struct EventPopupData {
        bool active = false;
        std::string id;
        std::string mode;
        std::string imageRes;
        std::string imageUrl;
        std::optional<LangMap> imageUrlLang;
        std::string show;
        std::int64_t startAt = 0;
        std::int64_t endAt = 0;
        int order = 0;
        std::optional<LangMap> title;
        std::optional<LangMap> body;
    };

    static void FetchAndShow(bool force);
    /// An event's picture is on screen.
    static bool ImagePopupOpen();
    /// Closes the picture as a tap on it would.
    static void CloseImagePopup();

    /// An entry of the list, or none when it is not an object, or text holding one.
    static std::optional<EventPopupData> Parse(const Json& value);
    static bool Eligible(const EventPopupData* d);
    static bool ShouldShow(const EventPopupData& d);
    static std::string Pick(const std::optional<LangMap>& m);
    static void MarkShown(const EventPopupData& d);

    static Ref<EventPopupManager> Instance();
    /// The entries still to show.
    const std::deque<EventPopupData>& Queue() const { return _queue; }

    /// The layout of a picture entry, for a picture of that size: the banner's height, and where the title, body and
    /// close mark go.
    struct OverlayPlaces {
        float bannerHeight;
        float titleY;
        float bodyY;
        float closeX, closeY;
    };
    static OverlayPlaces PlacesFor(int pictureWidth, int pictureHeight);

    /// A tap anywhere on the picture's overlay.
    void OnClickOverlay() { CloseImagePopup(); }

private:
    Routine FetchAndShowCo(bool force);
    Routine AfterNewbieQuiet();
    void FetchInternal();
    void FetchSingleLegacy();
    void ShowNext();
    Routine ShowNextAfterNpc();
    /// After a text entry's confirmation, waits for its popup to close before the next one.
    Routine ShowNextWhenPopupClosed();
    Routine CoShowImagePopup(EventPopupData data, std::string title, std::string body, std::function<void()> onClosed);
    void BuildOverlay(const std::shared_ptr<Texture>& picture, const std::string& title, const std::string& body,
                      std::function<void()> onClosed);

    std::deque<EventPopupData> _queue;
    bool _shown = false;
    bool _fetched = false;
    bool _waitNpc = false;
    bool _waitPopup = false;
    Ref<Node> _overlay;

    static inline Ref<EventPopupManager> _instance;
    static inline Ref<Node> _overlayLive;
    static inline std::function<void()> _overlayOnClosed;
    static inline const bool kKept = RunState::Keep(_instance, _overlayLive, _overlayOnClosed);
};

}  // namespace vorlane
