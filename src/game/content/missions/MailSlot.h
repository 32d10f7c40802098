#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "engine/render/Color.h"

namespace vorlane {

class Button;
class Grid;
class ItemSlot;
class Label;
class ScrollView;
struct MailInfo;

/// One row of the mailbox: a mail's title, date and reward cells, and its claim button.
class MailSlot : public Component {
public:
    static Ref<MailSlot> Make(Ref<Node> list);  // UIMailLayout.cpp

    /// The largest count that one grant, and one cell, can carry.
    static constexpr std::int64_t kPiece = 2147483647;

    /// The code of the mail texts for the language chosen in the settings; empty for one without mail texts.
    static std::string MailLanguage();
    static std::string TitleOf(const MailInfo& mail, const std::string& language);
    /// "yyyy-MM-dd HH:mm" of its creation, else of its expiry, else empty.
    static std::string DateOf(const MailInfo& mail);
    /// Splits the positive totals into keys and counts of at most `kPiece` each.
    static void SplitPieces(int key, std::int64_t total, std::vector<int>& keys, std::vector<int>& counts);
    static int ClampShow(std::int64_t value);
    /// Grants the product keys that the mail lists, once, when the shop is there.
    static void GrantEntitlementsIfAny(const MailInfo& mail);

    void SetMail(const std::shared_ptr<MailInfo>& mail);
    void Clear();
    void OnClickReward();
    std::vector<int> BuildRewardKeys() const;
    std::vector<int> BuildRewardCounts() const;
    void FixCountLabel(Ref<ItemSlot> cell, std::int64_t count);

    Ref<Label> MailTitleTxt;
    Ref<Label> MailDateTxt;
    Ref<ScrollView> RewardItemSlotScrollView;
    Ref<Grid> RewardItemGrid;
    Ref<Node> MailNewObj;
    Ref<Button> ReceiveBtn;
    Ref<Label> ReceiveText;
    Ref<Node> GetRewardBG;
    Color originColor;
    OrderedMap<int, std::int64_t> RewardDic;
    std::shared_ptr<MailInfo> mMailInfo;
    bool isNetworking = false;
    std::vector<Ref<ItemSlot>> RewardItemSlot;

private:
    Ref<ItemSlot> CellAt(std::size_t index);  // UIMailLayout.cpp
    void ShowClaimed(bool claimed);
    void OnMailProcessed(const std::shared_ptr<MailInfo>& mail, bool isRewardBox);
};

}  // namespace vorlane
