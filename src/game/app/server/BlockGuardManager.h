#pragma once

#include <string>
#include <string_view>

#include "game/foundation/util/Singleton.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

/// Watches "blocked/<uid>", where operators restrict an account, and stops the title or the battle when they do.
class BlockGuardManager : public SingletonGameObject<BlockGuardManager> {
public:
    /// A built-in text, so that it can be shown before any table is loaded.
    struct LangText {
        std::string_view ko;
        std::string_view en;
        std::string_view ja;
        std::string_view zh;
    };

    /// Replaces the watch, unless it is on that user already.
    void StartWatch(const std::string& uid);
    void StopWatch() { _handler.Detach(); }

    /// Acts on a restriction as the present scene allows. The loading scene cannot.
    void Evaluate();
    /// Evaluates as soon as the battle can show the notice.
    void ReevaluateWhenInGame();
    void ShowTitleBlockPopup();
    void OpenSupportMail();

    /// "ko", "en", "ja" or "zh".
    static std::string Lang();
    static std::string Pick(const LangText& text, std::string_view lang);
    std::string MsgWithUid(std::string_view lang) const;

    bool IsBlocked = false;
    std::string BlockedAtText;

private:
    void OnValueChanged(const CloudResult& change);
    Routine EvaluateOnceInGame();
    void KickFromGame();

    std::string _uid;
    CloudListener _handler;
    bool _kickHandled = false;
    RoutineHandle _reevalCo;
};

}  // namespace vorlane
