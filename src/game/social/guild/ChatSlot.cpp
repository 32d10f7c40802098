/*
 * Fills one chat row from message records and, on a tap, finds the sender's profile and opens it.
 * The texts are drawn from the kept records, so a row can be redrawn after they change, and the
 * ids stored with the sender drive the tap. The lookup goes by fuid first and falls back to
 * targetId, and each answer ends in OpenProfile.
 */
#include "game/social/guild/ChatSlot.h"

#include <algorithm>

#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/ChatManager.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr char kPowerBoard[] = "world_POWER";

void OpenProfile(const std::shared_ptr<RankerInfo>& ranker) {
    // An empty answer (nobody found) opens nothing.
    if (!ranker || (ranker->uid.empty() && ranker->pid.empty()) || !UIRankerInfo::Instance || !UiManager::Instance)
        return;
    UIRankerInfo::Instance->SetRankerInfo(ranker);
    UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
}

}  // namespace

// HeaderInfo is not set here, so HeaderRank stays at -1 until the caller assigns it too.
void ChatSlot::SetSenderInfo(const ChatInfo* info) {
    targetId = info ? info->senderId : "";
    targetFuid = info && info->senderInfo ? info->senderInfo->fuid : "";
}

// Clearing targetId also makes a tap on the emptied row do nothing.
void ChatSlot::ResetForReuse() {
    infos.clear();
    HeaderInfo.reset();
    targetId.clear();
    targetFuid.clear();
    if (RankAndNameTxt) RankAndNameTxt->SetText("");
    if (ChatContentTxt) ChatContentTxt->SetText("");
}

void ChatSlot::SetTranslateInfo(const std::shared_ptr<ChatInfo>& info) {
    infos.clear();
    if (info) infos.push_back(info);
}

void ChatSlot::AppendTranslateInfo(const std::shared_ptr<ChatInfo>& info) {
    if (info) infos.push_back(info);
}

// An empty id matches nothing, so messages without one are not taken for duplicates of each other.
bool ChatSlot::HasMessage(const std::string& id) const {
    return !id.empty() && std::ranges::any_of(infos, [&](const auto& info) { return info->_id == id; });
}

// With no records the label keeps its old text; ResetForReuse is what blanks it.
void ChatSlot::RefreshText() {
    if (!ChatContentTxt || infos.empty()) return;
    std::vector<std::string> lines;
    for (const auto& info : infos) {
        lines.push_back(GuildChatChannel::Tint(info.get(), ChatManager::PickChatText(info.get())));
    }
    ChatContentTxt->SetText(Join(lines, "\n"));
}

int ChatSlot::HeaderRank() const {
    return HeaderInfo && HeaderInfo->senderInfo ? HeaderInfo->senderInfo->rank : -1;
}

void ChatSlot::OnClickSlot() {
    if (targetId.empty() || targetId == "_sys") return;
    const Ref<RankingManager> rankings = RankingManager::Instance;
    if (!rankings) {
        // Without a RankingManager the lookup goes by targetId through an already existing
        // NetworkManager.
        if (const Ref<NetworkManager> network = NetworkManager::Existing())
            network->GetRanker("world", "POWER", targetId, OpenProfile);
        return;
    }
    if (targetFuid.empty()) return OpenByPid();
    const Ref<ChatSlot> self(this);
    rankings->FetchRankerDetail(targetFuid, HeaderRank(), 0, nullptr, [self](std::shared_ptr<RankerInfo> ranker) {
        if (!self) return;
        // A null answer or one without a uid is tried once more by targetId.
        if (!ranker || ranker->uid.empty()) return self->OpenByPid();
        OpenProfile(ranker);
    });
}

void ChatSlot::OpenByPid() {
    const Ref<RankingManager> rankings = RankingManager::Instance;
    if (!rankings || targetId.empty()) return;
    rankings->FetchRankerByPid(kPowerBoard, targetId, OpenProfile);
}

}  // namespace vorlane
