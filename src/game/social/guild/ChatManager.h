#pragma once

#include "engine/Component.h"

namespace vorlane {

/// The chat component of the battle HUD: the global channel, the panel of rows and its collapsed preview.
/// Its once-a-second tick also drives the chat channels and a few other features' timers, which therefore run only
/// while the battle HUD lives.
class ChatManager : public Component {
public:
    static inline Ref<ChatManager> Instance;
    static constexpr double kTickSeconds = 1;

    Ref<Node> ChatBGObj;

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    void CheckConnectChatServer();

private:
    /// Once a second of unscaled time.
    void TickOnce();

    double _chTick = 0;
};

}  // namespace vorlane
