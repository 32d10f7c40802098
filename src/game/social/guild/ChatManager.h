#pragma once

#include "engine/Component.h"

namespace vorlane {

/// The chat channels and their panel on the HUD.
class ChatManager : public Component {
public:
    static inline Ref<ChatManager> Instance;

    Ref<Node> ChatBGObj;
    void CheckConnectChatServer();
};

}  // namespace vorlane
