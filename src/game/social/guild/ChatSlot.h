#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "game/foundation/records/SocialRecords.h"

namespace vorlane {

class Label;

/// One row of the chat: a name header and the lines of up to four messages of one sender, whose tap opens the
/// sender's profile.
class ChatSlot : public Component {
public:
    Ref<Label> RankAndNameTxt;
    Ref<Label> ChatContentTxt;
    std::string targetId;
    std::string targetFuid;
    std::shared_ptr<ChatInfo> HeaderInfo;
    std::vector<std::shared_ptr<ChatInfo>> infos;

    /// True shows every message as written; false shows a translation where there is one.
    static inline bool ShowOriginal = false;
    static inline const bool kKept = RunState::Keep(ShowOriginal);

    void SetSenderInfo(const ChatInfo* info);
    void ResetForReuse();
    void SetTranslateInfo(const std::shared_ptr<ChatInfo>& info);
    void AppendTranslateInfo(const std::shared_ptr<ChatInfo>& info);
    bool HasMessage(const std::string& id) const;
    void RefreshText();
    int HeaderRank() const;
    void OnClickSlot();
    void OpenByPid();
};

}  // namespace vorlane
