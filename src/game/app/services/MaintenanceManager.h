#pragma once

#include <optional>
#include <string>
#include "game/app/services/LangText.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The operators' "maintenance" node.
struct MaintenanceData {
    /// The record in force on this platform; nothing when the node is absent or no map.
    static std::optional<MaintenanceData> FromJson(const Json& node);

    bool active = false;
    bool kick = false;  ///< Also removes the players who are in the game.
    std::int64_t startAt = 0;
    std::int64_t endAt = 0;
    std::string minVersion;     ///< Older versions must update.
    std::string bypassVersion;  ///< This version and later ones are not held by the maintenance.
    std::string discordUrl;
    std::string cafeUrl;  ///< Preferred to `discordUrl`.
    LangText title;
    LangText message;  ///< "{end}" stands for the end time, here and in the title.
};

/// Keeps players out during maintenance, and outdated versions out after a release.
class MaintenanceManager : public SingletonGameObject<MaintenanceManager> {
public:
    /// Follows the node for the rest of the run. Only the first call counts.
    void StartListening();

    bool IsMaintenanceActive() const;
    bool NeedForceUpdate() const;
    bool IsEntryBlocked() const { return IsMaintenanceActive() || NeedForceUpdate(); }
    /// Whether this build is still in a store's review. Only iOS has such builds.
    bool IsClientAheadOfService() const { return false; }
    /// -1, 0 or 1. A part that is missing or no number counts as 0.
    static int CompareVersion(std::string_view a, std::string_view b);

    /// Tells the player at the title why he cannot start.
    void ShowTitleBlockPopup();
    /// For each entry into the game: applies the node once the battle scene is up.
    void ReevaluateWhenInGame();

    void OpenStore();
    void OpenCommunity();
    void QuitApp();

    std::optional<MaintenanceData> Current;

private:
    static void OnValueChanged(const Json& node);
    void Evaluate();
    void ForceKickFromGame();
    Routine CoReevaluateWhenInGame();

    std::string TitleStr() const;
    std::string MsgStr() const;
    std::string Compose(LangText MaintenanceData::* written, const BuiltInText& fallback) const;
    std::string ApplyEndTime(const std::string& text) const;
    std::string CommunityBtn() const;

    bool _inGameKickHandled = false;
    RoutineHandle _reevalCo;
};

}  // namespace vorlane
