#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/Json.h"
#include "game/app/server/ServerContext.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class AccountManager;
class Button;
class CharProfileSlot;
class Grid;
class Label;
class ProgressBar;
class GuildEmblem;
class ScrollView;
struct CloudResult;
struct RankerInfo;
class TextInput;
class TabStrip;

/// The guild popup: the find and create pages for a player without a guild, the guild's own pages for a member.
class UIGuild : public UIPopup {
public:
    static inline Ref<UIGuild> Instance;

    // Member tabs.
    static constexpr int TAB_HOME = 0, TAB_MEMBERS = 1, TAB_BOSS = 2, TAB_SHOP = 3, TAB_CHAT = 4, TAB_REQUESTS = 5;
    // Tabs without a guild.
    static constexpr int TAB_FIND = 0, TAB_CREATE = 1, TAB_INTRO = 2;
    static constexpr int kTabSlots = 6;

    /// Whether the popup exists and is shown.
    static bool IsShown();
    /// Closes the popup before a guild battle, when it is open.
    static void CloseForBattle();
    static void OpenGuild() { OpenGuild(false); }
    /// Opens the popup, on the tab it last showed when coming back from a guild battle.
    static void OpenGuild(bool fromBattleReturn);

    void PopupOpen() override;
    /// Its pages reach their widgets only while it is open; the daily badges of its tabs are applied when it opens.
    bool BuildsWhenOpened() const override { return true; }
    void PopupClose() override;
    void OnTouchBack() override;
    void Close();

    void ShowTab(int tab);
    /// A guild row's join, apply or cancel-request button.
    void OnClickJoin(const std::string& gid);
    /// An action's message, shown after the page it changed has started to load again: the load's processing cover
    /// puts away a toast raised before it.
    static void ToastOverReload(const std::string& msg);
    /// An answer of the guild's server is awaited.
    bool Busy() const { return _busy; }
    void Redraw();
    void ShowText(const std::string& title, const std::string& body, float spacing);
    void Ask(const std::string& message, std::function<void()> action);
    /// The confirm dialog with a text field, which starts with `initial`; OK hands the typed text to `action`.
    void AskInput(const std::string& message, const std::string& initial,
                  std::function<void(const std::string&)> action, int limit);

    static void Set(Ref<Label> label, const std::string& text);
    static void Gray(Ref<Node> button, bool off);
    static std::string T(std::string_view key, std::string_view korean, std::string_view english);
    static GuildManager* GM();

    int CurrentTab() const { return _tab; }
    bool ShownForMember() const { return _shownMember; }

    // Frame (UIGuildLayout.cpp).
    Ref<Label> titleTxt;
    /// Its tabs; each one's lit picture is its `Mark` and its caption its label.
    Ref<TabStrip> tabBtns;
    Ref<Node> pageFind, pageCreate, pageHome, pageList;
    // Find page (UIGuildFind.cpp).
    Ref<TextInput> searchInput;
    Ref<Label> findInfoTxt;
    static constexpr int LIST_SORT_COUNT = 5;
    static constexpr double kRefreshSpacing = 2;
    /// The find page's order: newest, oldest, level, members, open guilds only by members.
    static inline int s_listSort = 0;
    static std::string ListSortName(int sort);
    /// Sorts the guilds after the first `from`, which stay pinned, by the mode; mode 4 drops approval guilds.
    static void SortGuildDocs(std::vector<Json>& docs, size_t from, int mode);
    Ref<Node> searchBtn, refreshBtn, listSortBtn, backBtn, browseBtn;
    /// A member's tab to the other guilds; its child "On" is lit while he browses them.
    Ref<Node> browseTabBtn;
    /// Shows the browse tab to a member only, in the slot right after his last visible tab, and unlit.
    void PlaceBrowseTab(bool member, int count);
    /// Lights the browse tab, and then no other tab; or puts its light out.
    void SetBrowseOn(bool on);
    /// The newest guilds that the plain list shows.
    static constexpr int kListLimit = 90;
    // The row list that the find, members and requests pages share (UIGuildRows.cpp).
    Ref<ScrollView> listScroll;
    Ref<Grid> listGrid;
    Ref<Node> rowTemplate;
    Ref<Label> listHeadTxt, emptyTxt;
    /// A row of the list and what its buttons and a tap on it do.
    struct Row {
        Ref<Node> obj;
        std::array<std::function<void()>, 3> acts;
        std::function<void()> tap;
    };
    std::vector<Row> _rows;

    Row& AddRow();
    void ClearRows();
    static void SetRow(Row& row, std::string_view child, const std::string& text);
    static void RowIcon(Row& row, std::string_view child, bool on);
    /// Shows the day cell "D" + index and sets its text.
    static void SetCell(Row& row, int index, const std::string& text);
    static void RowBtn(Row& row, int index, const std::string& text, bool visible, std::function<void()> act);
    /// Shows the row's portrait cell with the default picture; none when the row has no cell.
    static Ref<CharProfileSlot> RowProfile(Row& row);
    void Reposition();
    /// How long ago a member was last seen: "Online" within the hour, then hours, then days.
    static std::string LastSeen(std::int64_t ms, std::int64_t nowMs);

    // Members and requests (UIGuildMembers.cpp).
    void LoadMembers();
    void DrawMembers(std::vector<Json> members);
    void LoadRequests();
    /// Reads one of the guild's lists, `members` or `requests`, for the tab that shows it, and gives it to `draw`
    /// with the rows cleared; an answer that comes for another tab, an older load or a guild left meanwhile is
    /// dropped, and a failure says so in the list's place.
    void LoadGuildList(const std::string& list, int tab, std::function<void(UIGuild&, const CloudResult&)> draw);
    void OpenMemberInfo(const std::string& uid, std::int64_t power);
    static void ShowRanker(const std::shared_ptr<RankerInfo>& info);
    /// The week of the guild's contributions: Monday to Sunday in UTC+9.
    static std::int64_t WeekKey(std::int64_t day);
    static std::int64_t DayRec(const Json& member, std::int64_t day, std::string_view field);
    static bool CheckedIn(const Json& member, std::int64_t day);
    static std::int64_t BossCount(const Json& member, std::int64_t day);
    static double BossWeekDmg(const Json& member, std::int64_t week);
    static std::int64_t WeekContribOf(const Json& member, std::int64_t week);
    static std::string ActLine(const Json& member, std::int64_t day, int bossPerDay);
    /// The members in the order of the page: master, sub-masters, members, each by this week's contribution.
    static void SortMembers(std::vector<Json>& members, std::int64_t week);
    /// Which of kick, promote or demote, and transfer or info a member's row offers the player.
    struct MemberActions {
        bool kick = false, role = false, transfer = false, info = false;
        bool operator==(const MemberActions&) const = default;
    };
    static MemberActions ActionsFor(bool mine, const std::string& myRole, const std::string& rowRole);
    /// The name and level a member's row shows. A record holds what the member sent with his last call, so the
    /// player's own row (`self` set) shows him as he is now; the starting name reads in the player's language.
    static std::string MemberNick(const Json& member, const AccountManager* self);
    static std::int64_t MemberLevel(const Json& member, const AccountManager* self);
    std::vector<Json> _actMembers;

    // The activity board of the members page (UIGuildActivity.cpp).
    static constexpr int ACT_DAYS = 7;
    Ref<Node> pageActivity, activityBtn, actBackBtn, actSortBtn, actFilterBtn;
    bool _actView = false;
    int _actSort = 0;
    bool _actOnlyInactive = false;
    void DrawActivity();
    void SetActBar();
    /// One member's last seven days, today the last.
    struct Activity {
        int checkIns = 0;
        std::int64_t bossTries = 0;
        double weekDmg = 0;
    };
    static Activity ActivityOf(const Json& member, std::int64_t today);
    /// Whether a member did not both check in and fight the boss today.
    static bool InactiveToday(const Json& member, std::int64_t today);
    /// The members of the board in its order: by check-ins, boss tries or this week's damage; with `onlyInactive`,
    /// only those who did not take part fully today.
    static std::vector<Json> ActivityRows(const std::vector<Json>& members, std::int64_t today, int sort,
                                          bool onlyInactive);
    /// A day of the board as month/day in UTC+9.
    static std::string DayLabel(std::int64_t day);
    /// A member's cell of one day: the check-in mark and, sorted by the boss, the day's tries.
    static std::string DayCell(const Json& member, std::int64_t day, int sort);
    static std::string ActSortName(int sort);
    void OnClickActivity();
    void OnClickActBack();
    void OnClickActSort();
    void OnClickActFilter();

    // Boss (UIGuildBoss.cpp).
    Ref<Node> pageBoss, pageRank;
    Ref<Label> bossStageTxt, bossHpTxt, bossInfoTxt, bossRankTxt, bossRewardTxt, bossEnterTxt, bossSweepTxt;
    Ref<Label> bossRuleTxt, bossRewardTitleTxt, bossCoinRuleTxt;
    Ref<ScrollView> bossInfoView;
    void FlowBossInfo();  // UIGuildLayout.cpp
    Ref<ProgressBar> bossHpFill;
    Ref<Node> bossEnterBtn, bossSweepBtn, bossRankBtn, rankBackBtn;
    void RedrawBoss();
    void LoadBossRank();
    void ShowBossRankList();
    void DrawBossRankList();
    void DoBossSweep();
    void BossSweepNow();
    void DoBossEnter();
    void BossEnterNow();
    /// The weekly reward tiers, one line each, with their diamonds as paid: times the multiplier, truncated.
    static std::string BossRewardLines(const std::vector<std::array<std::int64_t, 2>>& tiers, double mul);
    /// The diamonds that a rank of the week earns, as paid; 0 past the last tier.
    static std::int64_t RankReward(const std::vector<std::array<std::int64_t, 2>>& tiers, double mul, int rank);
    /// This week's guilds that dealt damage, by stage and then damage; each map gains its id as "_id".
    static std::vector<Json> RankGuilds(const Json& docs, std::int64_t week);
    /// The top ten, the own guild's line highlighted, and the own rank when it is lower or missing.
    static std::string BossRankText(const std::vector<Json>& ranked, const std::string& gid);
    std::vector<Json> _bossRankList;

    // Emblems (UIGuildEmblem.cpp).
    Ref<GuildEmblem> homeEmblem, createEmblem, emblemPreview;
    Ref<Node> emblemObj, emblemEditBtn, emblemPickBtn, emblemOkBtn, emblemCancelBtn;
    std::vector<Ref<Node>> emblemPrevBtns, emblemNextBtns;
    std::vector<Ref<Label>> emblemRowTxts;
    /// Shows the row's emblem, or hides it without one.
    static void SetEmblem(Row& row, const std::optional<std::array<int, 4>>& emblem);
    /// One part of an emblem stepped to its next or previous choice, round at both ends.
    static std::array<int, 4> StepEmblem(std::array<int, 4> emblem, int part, int direction);
    void OpenEmblem(const std::array<int, 4>& initial, std::function<void(const std::array<int, 4>&)> action);
    void RedrawEmblem();
    void OnClickEmblemStep(int step);
    void OnClickEmblemOk();
    void OnClickEmblemCancel();
    void OnClickEmblemPick();
    void AskEmblem();
    std::array<int, 4> _editEmblem{0, 0, 0, 1};
    std::function<void(const std::array<int, 4>&)> _emblemAct;

    // Help and the buff table (UIGuildHelp.cpp).
    Ref<Node> helpBtn, buffTableBtn;
    void ShowHelp();
    void ShowBuffTable();
    /// A rate as a percentage with one decimal, half to even, in its shortest form.
    static std::string PercentText(double rate);
    static std::string HelpBody(const GuildManager& gm);
    /// The buff and member cap at the levels worth knowing, the current one marked: the table as one text.
    static std::string BuffTableBody(const GuildManager& gm, int currentLv);
    /// What the table's notes say: which buffs stop rising, and that the figures may change.
    static std::string BuffTableNotes(const GuildManager& gm);
    /// 1, the guild's own level, the level of the largest member cap, the highest level and every fifth, once each.
    static std::vector<int> BuffTableLevels(const GuildManager& gm, int currentLv);
    static constexpr int kBuffTableColumns = 6;
    /// The table as six columns (level, ATK, gold, purified stone, EXP, members), each headed, a line a level, the
    /// guild's own level highlighted.
    static std::array<std::string, kBuffTableColumns> BuffTableColumns(const GuildManager& gm, int currentLv);
    /// The six columns under the text panel's notes (UIGuildLayout.cpp).
    Ref<Node> buffTableObj;
    std::vector<Ref<Label>> buffTableCols;
    Ref<ScrollView> buffTableScroll;
    /// The text panel's body over all its room, or, with the table, as its notes over the columns, which take the
    /// widths their texts need.
    void FitTextPanel(bool table);

    // Chat (UIGuildChat.cpp).
    Ref<Node> pageChat;
    Ref<Label> chatTxt;
    Ref<ScrollView> chatScroll;
    Ref<TextInput> chatInput;
    Ref<Node> chatSendBtn;
    struct ChatMsg {
        std::int64_t ts = 0;
        std::string key, line;
    };
    static constexpr size_t kChatKeep = 50;
    static constexpr size_t kChatLength = 80;
    static constexpr double kChatSpacing = 2;
    void StartChat();
    void StopChat();
    void OnChatAdded(const std::string& key, const Json& value);
    void ScrollChatToEnd();
    void SendChat();
    /// A chat line as the page shows it: the gift's notice, or the sender's name in brackets and the message.
    static std::string ChatLineOf(const std::string& nick, const std::string& msg, const std::string& sys);
    /// Keeps a line once by its key, in the order of time and then key, the newest fifty.
    static void KeepChatMsg(std::vector<ChatMsg>& msgs, ChatMsg msg);
    std::vector<ChatMsg> _chatMsgs;
    std::vector<std::string> _chatLines;
    std::unique_ptr<ChatFeed> _chatFeed;
    double _nextSend = 0;
    bool _chatSending = false;

    // Shop (UIGuildShop.cpp).
    Ref<Node> shopHead;
    Ref<Label> shopCoinTxt, shopContribTxt;
    void DrawShop();
    void BuyShopItem(const std::string& id);
    /// The name of an item of the goods, materials, use items or tickets; "#" and the key for any other.
    static std::string ItemName(int key);
    static void SetIcon(Row& row, int key);
    /// A weekly limit and what is left of it this week; empty without a limit.
    static std::string ShopLimitText(int weekly, int bought);
    // Create page (UIGuildCreate.cpp).
    Ref<TextInput> nameInput, noticeInput, minLevelInput;
    Ref<Node> joinFreeBtn, joinApproveBtn, joinFreeOn, joinApproveOn, createBtn;
    Ref<Label> createCostTxt, createInfoTxt;
    // Home page (UIGuildHome.cpp).
    Ref<Label> guildNameTxt, guildLvTxt, guildExpTxt, membersTxt, masterTxt, noticeTxt, buffTxt, coinTxt, contribTxt;
    Ref<ProgressBar> expFill, checkInGaugeFill;
    Ref<Node> leaveBtn, noticeEditBtn, renameBtn, settingBtn, packageBtn, checkInBtn;
    Ref<Node> donateGoldBtn, donateStoneBtn, donateDiaBtn;
    Ref<Label> checkInTxt, checkInInfoTxt, checkInCoinTxt, checkInTierTxt, checkInGaugeTxt, checkInTierNoteTxt;
    Ref<Label> donateGoldTxt, donateStoneTxt, donateDiaTxt;
    Ref<Node> checkInGaugeLeft;
    float checkInGaugeWidth = 380;
    std::vector<Ref<Node>> checkInTierObjs, checkInTierDoneObjs;
    std::vector<Ref<Label>> checkInTierNTxts, checkInTierDiaTxts, checkInTierStoneTxts;
    /// A check-in tier's colour: gold once reached, grey while the guild has fewer members than it needs.
    static std::string TierColour(std::int64_t count, int members, std::int64_t need);
    // Text panel and confirm dialog.
    Ref<Node> textPanelObj, confirmObj, confirmOkBtn, confirmCancelBtn;
    Ref<Label> textPanelTitle, textPanelTxt, confirmTxt;
    Ref<TextInput> confirmInput;
    // Join-type dialog (UIGuildSettings.cpp).
    Ref<Node> joinTypeObj, joinTypeFreeBtn, joinTypeApproveBtn, joinTypeFreeOn, joinTypeApproveOn;
    Ref<Node> joinTypeOkBtn, joinTypeCancelBtn;
    Ref<TextInput> joinTypeMinLvInput;

private:
    void BuildLayout() override;  // UIGuildLayout.cpp

    void SetPage(Ref<Node> page);
    /// Moves a tab to x along the strip and fits its face, light and caption to a width.
    void PlaceTab(Ref<Node> tab, float x, float width);
    /// Lays the tabs out along the strip, each as wide as its caption needs, with one caption size for all.
    void FitTabs(const std::vector<Ref<Node>>& tabs);
    void OnClickTab(int index);
    void OnClickConfirmOk();
    void OnClickConfirmCancel();
    void OnClickTextClose();
    void OnClickClose();

    // Find page (UIGuildFind.cpp).
    void DrawFind();
    void OnClickSearch();
    void LoadGuildList(const std::string& query);
    void DrawGuildList(const std::vector<Json>& docs);
    void RefreshGuildList();
    void NextListSort();
    void SetFindBar(bool memberView);
    void BackToGuildList();
    void ShowGuildMembers(const std::string& gid, const std::string& name);
    void DrawGuildMembers(const std::string& name, std::vector<Json> members);
    void BrowseGuilds();
    bool FindView() const;
    struct ListFetch;
    /// The last plain-list fetch that was drawn, which a change of the sort draws again without reading anew.
    std::shared_ptr<ListFetch> _listTask;
    bool _listReuse = false;
    bool _browse = false;
    double _nextRefresh = 0;
    int _listLoad = 0;
    // Row list (UIGuildRows.cpp).
    void OnClickRowBtn(Ref<Node> source);
    void OnClickRow(Ref<Node> source);
    int RowIndexOf(Ref<Node> source) const;
    std::map<std::string, Vec2> _listPos;
    std::optional<std::string> _listPosKey;
    std::string _viewGid, _findQuery;
    bool _rankView = false;
    std::map<std::string, std::shared_ptr<RankerInfo>> _memberInfo;
    int _pageLoad = 0;
    int _rankLoad = 0;
    void OnClickRankBack();
    // Create page (UIGuildCreate.cpp).
    void RedrawCreate();
    void OnClickJoinFree();
    void OnClickJoinApprove();
    void DoCreate();
    // Home page (UIGuildHome.cpp).
    void RedrawHome();
    void RedrawCheckInGauge(const GuildManager::GuildInfo& info);
    void SetDonate(Ref<Node> button, Ref<Label> label, const std::string& kind, bool donated);
    void DoCheckIn();
    void CheckInNow();
    void DoDonate(const std::string& kind);
    void OnClickPackage();
    void AskLeave();
    // Settings (UIGuildSettings.cpp).
    void AskRename();
    void AskNotice();
    void AskJoinType();
    void RedrawJoinType();
    void OnClickJoinTypeFree();
    void OnClickJoinTypeApprove();
    void OnClickJoinTypeCancel();
    void ApplyJoinType();
    std::string _joinTypeSel = "free";

    std::string IntroText() const;

    int _tab = 0;
    bool _shownMember = false;
    bool _approve = false;
    /// Set while an action of the window waits for the server's answer. An answer that belongs to a server context
    /// that is gone (a sign-out, another server or character) is dropped and never clears it, so it counts as set only
    /// while the context it was set in is still the current one.
    class BusyFlag {
    public:
        BusyFlag& operator=(bool busy) {
            setIn = busy ? std::optional(ServerContext::Capture()) : std::nullopt;
            return *this;
        }
        operator bool() const { return setIn && setIn->StillCurrent(); }

    private:
        std::optional<ServerContext::Snapshot> setIn;
    };
    BusyFlag _busy;
    bool _keepTabOnce = false;
    std::function<void()> _confirmAct;
    std::function<void(const std::string&)> _confirmInputAct;
    std::array<int, 4> _createEmblem{0, 0, 0, 1};
    HandlerId _changed = 0;
    bool _open = false;
};

}  // namespace vorlane
