#pragma once

#include <optional>
#include <string>
#include "game/app/services/LangText.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

class UiManager;
struct CloudResult;

/// The operators' "notice" node.
struct NoticeData {
    static std::optional<NoticeData> Parse(const Json& node);

    bool active = false;
    LangText text;
    std::int64_t startAt = 0;
    std::int64_t endAt = 0;
    std::string linkUrl;
};

/// Rolls the operators' announcement across the HUD for as long as its window is open.
class NoticeManager : public SingletonGameObject<NoticeManager> {
public:
    static constexpr float WINDOW_CHECK_SEC = 60;

    /// Reads the node and follows it from then on. A HUD that starts later gets the notice too.
    /// @param force asks although a notice has been shown before.
    static void FetchAndShow(bool force);
    /// The link of the notice now shown, or empty.
    static std::string CurrentLinkUrl();

private:
    void OnFrame() override;

    Routine FetchAndShowCo(bool force);
    void OnFetched(const CloudResult& result);
    static void OnNoticeChanged(const Json& node);
    void Apply();
    void Withdraw(UiManager& hud);

    std::optional<NoticeData> _data;
    std::string _appliedMsg;
    Ref<UiManager> _appliedTo;
    std::string _linkUrl;
    bool _shown = false;
    bool _fetched = false;
    double _nextWindowCheck = 0;
};

}  // namespace vorlane
