// The guide character's talks: each line's Korean and English text, used when the text table has none.
#include "game/content/missions/GuideNpcTalkData.h"

namespace vorlane::GuideNpcData {
// Guide quest keys here have gaps: 8, 10 to 12 and 16, for example, have no talk, and the last key
// is 46, so a lookup has to allow for a missing key. A line is a pair with the Korean text first;
// both halves are plain strings, so a swapped pair still compiles and puts the texts in the wrong
// languages. The outer braces of an entry hold its list and the inner ones a single line, so a
// step gets a second line through a second inner pair, as in INTRO.
const OrderedMap<int, std::vector<GuideNpcTalk::Line>>& LINES() {
    // Built at the first call and kept until the program ends, so a caller may hold the reference,
    // and start-up code elsewhere cannot meet the map unbuilt. The compiler joins adjacent
    // literals with nothing between them: without the space after "claim your " step 1 would read
    // "claim yourreward!". Numbers in the texts, such as 30 summons in step 17 or 5 pieces of gear
    // in step 18, are tied to no game rule, so a change of the rule has to be made here too, in
    // both languages.
    static const OrderedMap<int, std::vector<GuideNpcTalk::Line>> lines = {
        {1,
         {{"처음이라 막막하죠? 오른쪽 위 가이드 미션만 따라오면 돼요. 미션을 마치면 그 칸을 눌러 보상을 받으세요!",
           "Feeling lost? Just follow the Guide Mission at the top right. When it's done, tap it to claim your "
           "reward!"}}},
        {2,
         {{"몬스터가 무기를 떨어뜨렸어요! 아래 '장비' 버튼에서 무기를 장착하면 훨씬 강해져요.",
           "A monster dropped a weapon! Equip it with the Equipment button below to get much stronger."}}},
        {3,
         {{"좋아요! 몬스터를 처치할수록 골드와 경험치가 쌓여요. 진행도는 오른쪽 위 가이드 미션 칸에서 볼 수 있어요.",
           "Great! Defeating monsters earns gold and EXP. You can see your progress in the Guide Mission at the top "
           "right."}}},
        {4,
         {{"위쪽 스테이지 이름 옆 자동 도전 버튼을 누르면 다음 스테이지에 알아서 도전해요.",
           "Tap the Auto Challenge button next to the stage name at the top to take on the next stages "
           "automatically."}}},
        {5,
         {{"스테이지 보스를 쓰러뜨리면 다음 지역으로 나아가요. 자동 도전을 켜 두면 알아서 계속 앞으로 간답니다.",
           "Defeat the stage boss to move on to the next area. Keep Auto Challenge on and you'll keep advancing on "
           "your own."}}},
        {6,
         {{"스킬이 열렸어요! 아래 '스킬' 버튼에서 스킬을 1번 슬롯에 놓아야 전투에서 쓸 수 있어요.",
           "Skills are unlocked! Open Skills below and place a skill in slot 1 to use it in battle."}}},
        {7,
         {{"아, 아직 이름을 못 들었네요! 왼쪽 위 초상화를 눌러 Vorlane님만의 닉네임을 정해 주세요.",
           "Oh, I haven't heard your name yet! Tap your portrait at the top left and choose your own nickname."}}},
        {9,
         {{"모은 골드는 아래 '성장' 버튼에서 쓰세요. 공격력을 올리면 사냥이 훨씬 빨라져요.",
           "Spend your gold with the Growth button below. Raising Attack makes hunting much faster."}}},
        {13,
         {{"위쪽 지도 아이콘으로 월드맵을 열 수 있어요. 보물 스테이지에서는 다양한 재화를 얻을 수 있으니 틈틈이 들러 "
           "보세요!",
           "You can open the World Map with the map icon at the top. Treasure stages give all kinds of resources, so "
           "drop by often!"}}},
        {14,
         {{"던전이 열렸어요! 오른쪽 위 '메뉴'의 던전에서 고대 왕국의 수련장에 들어가 봐요. 성장 재료를 얻을 수 있어요.",
           "Dungeons are open! Go to Dungeon in the Menu at the top right and enter the Ancient Kingdom Training "
           "Ground for growth materials."}}},
        {15,
         {{"장비가 많아지면 Vorlane 창의 '자동 장착' 버튼 하나로 가장 좋은 걸 입을 수 있어요.",
           "When gear piles up, the Auto Equip button in the Vorlane window puts on your best items in one tap."}}},
        {17,
         {{"소환이 열렸어요! 아래 '소환' 버튼에서 무기 소환 30회에 도전해 봐요. 더 좋은 무기를 얻을 수 있어요.",
           "Summon is unlocked! Use the Summon button below and try 30 weapon summons to get better weapons."}}},
        {18,
         {{"같은 장비가 5개 이상 모이면 장비 화면의 '일괄 합성'으로 한 단계 높은 장비를 만들 수 있어요.",
           "Collect 5 or more of the same gear and use Combine All in the Equipment screen to make higher-grade "
           "gear."}}},
        {19,
         {{"쓰지 않는 장비는 장비 화면에서 팔아 골드로 바꾸세요. 정리도 되고 일석이조예요.",
           "Sell unused gear in the Equipment screen for gold. It keeps things tidy, too."}}},
        {22,
         {{"위쪽 '상점' 버튼을 눌러 제 상점에 들러 주세요! 모험에 도움 되는 물건을 잔뜩 준비해 뒀답니다.",
           "Tap Shop at the top and visit my store! I've stocked plenty of items to help your adventure."}}},
        {23,
         {{"위쪽 '이벤트' 버튼을 눌러 보세요. 매일 받을 수 있는 보상을 놓치지 마세요.",
           "Tap Event at the top. Don't miss the rewards you can claim every day."}}},
        {24,
         {{"싸우다 보면 폭주 게이지가 차요. 100%가 되면 폭주 상태가 되고, 그때 잡은 몬스터는 정화석을 줘요!",
           "Fighting fills the Rampage gauge. At 100% you go Rampage, and monsters you defeat then drop Purification "
           "Stones!"}}},
        {31,
         {{"아래 '가방' 버튼에서 상자를 열어 보세요. 뭐가 들었을지 두근두근!",
           "Open a chest from the Bag button below. I wonder what's inside!"}}},
        {33,
         {{"자주 쓰는 스킬은 스킬 화면에서 레벨을 올리면 위력이 커져요. 스킬북은 던전에서 얻을 수 있어요.",
           "Level up the skills you use often in the Skills screen. Skill books come from dungeons."}}},
        {35,
         {{"소환 확률이 궁금하면 소환 화면에서 확률 정보를 확인할 수 있어요. 투명하게 공개하고 있답니다.",
           "Curious about summon rates? Check the rate info in the Summon screen. They're fully disclosed."}}},
        {41,
         {{"오른쪽 위 '메뉴'의 장비 강화에서 무기를 강화하면 공격력이 크게 올라요.",
           "Enhance your weapon via Enhance in the Menu at the top right to greatly boost Attack."}}},
        {46,
         {{"왼쪽 위 레벨 아래 버프 아이콘을 눌러 축복 버프를 켜 보세요. 세 가지 모두 켜면 한동안 능력치가 올라요!",
           "Tap the buff icons under your level at the top left to turn on Blessings. Turn on all three for a stat "
           "boost!"}}},
    };
    return lines;
}

// Only the first line has the {name} token, which stands for the way the player is addressed and
// is not text to show. The order matters, because the guide gives her own name in the first line
// and offers her help in the last.
const std::vector<GuideNpcTalk::Line>& INTRO() {
    static const std::vector<GuideNpcTalk::Line> lines = {
        {"어서 와요, {name}님! 저는 마을 어귀에서 작은 상점을 하는 리아예요.",
         "Welcome, {name}! I'm Ria, and I run a little shop at the edge of town."},
        {"어둠의 힘을 다루는 Vorlane라니… 소문으로만 듣던 분을 직접 뵙게 되다니 영광이에요!",
         "A Vorlane who wields the power of darkness... It's an honor to meet the hero I've only heard rumors about!"},
        {"끝없이 몰려오는 마물 때문에 마을이 위태로워요. 제가 곁에서 성장을 도와드릴게요!",
         "Endless monsters are threatening the town. I'll stay by your side and help you grow stronger!"},
    };
    return lines;
}

// Each text has {name} twice, so a replacement that stopped at the first match would leave a raw
// token on screen.
const std::vector<GuideNpcTalk::Line>& NAMED() {
    // In Korean the token is followed by the honorific 님, and the particle 이라고 agrees with that
    // syllable, not with the nickname. The sentence therefore stays correct whether the name ends
    // in a vowel or a consonant; dropping 님 would lose that.
    static const std::vector<GuideNpcTalk::Line> lines = {
        {"{name}님, 멋진 이름이네요! 앞으로 {name}님이라고 부를게요.",
         "{name}, what a wonderful name! I'll call you {name} from now on."},
    };
    return lines;
}

// The keys are content keys, and some differ from what the player reads: OpenEqEnchant2 announces
// enchanting while OpenEqEnchant1 announces runes and gems, OpenDiscovery_1 is the mercenary
// dispatch, and OpenCrystal is the Rift. Go by the text when looking for an entry, and keep the
// key's exact spelling, since it is matched as a string.
const OrderedMap<std::string, std::vector<GuideNpcTalk::Line>>& UNLOCK() {
    static const OrderedMap<std::string, std::vector<GuideNpcTalk::Line>> lines = {
        {"OpenInventory",
         {{"가방이 열렸어요! 얻은 장비와 아이템은 모두 여기에 모여요.",
           "Your bag is open! All the gear and items you collect gather here."}}},
        {"OpenArena",
         {{"투기장이 열렸어요! 다른 Vorlane들과 실력을 겨뤄 보세요.",
           "The Arena is open! Test your strength against other Vorlanes."}}},
        {"OpenEqReinforce",
         {{"장비 강화가 열렸어요! 대장간에서 장비를 더 강하게 만들 수 있어요.",
           "Gear Enhancement is unlocked! Make your gear stronger at the Smithy."}}},
        {"OpenMission",
         {{"임무가 열렸어요! 매일·매주 임무를 깨면 보상이 쏟아져요.",
           "Missions are unlocked! Clear daily and weekly missions for lots of rewards."}}},
        {"OpenParty_Mercenary",
         {{"이제 용병과 함께 싸울 수 있어요! 든든한 동료를 데려가세요.",
           "You can now fight alongside mercenaries! Bring a reliable ally."}}},
        {"OpenCollection",
         {{"컬렉션이 열렸어요! 모아서 등록한 만큼 능력치가 영구히 올라요.",
           "Collection is unlocked! Register items to raise your stats permanently."}}},
        {"OpenEqEnchant2",
         {{"마법 부여가 열렸어요! 장비에 특별한 힘을 더할 수 있어요.",
           "Enchanting is unlocked! Add special power to your gear."}}},
        {"OpenDiscovery_1",
         {{"용병 파견이 열렸어요! 용병을 보내 두면 시간이 지난 뒤 보상을 가져와요.",
           "Mercenary Dispatch is unlocked! Send them out and they will return with rewards."}}},
        {"OpenEqSocket",
         {{"보석이 열렸어요! 장비 홈에 보석을 끼워 능력치를 올려 보세요.",
           "Jewels are unlocked! Socket jewels into your gear to boost your stats."}}},
        {"OpenManufacturing",
         {{"제작소가 열렸어요! 재료를 모아 마력석과 보석을 만들어 보세요.",
           "The Workshop is open! Gather materials to craft mana stones and jewels."}}},
        {"OpenParty_Pet",
         {{"이제 펫이 함께할 수 있어요! 귀여운 펫이 전투를 도와줘요.",
           "Pets can now join you! Your cute pet will help in battle."}}},
        {"OpenHallows",
         {{"성물이 열렸어요! 성물은 가지고만 있어도 효과가 생기는 신비한 물건이에요.",
           "Relics are unlocked! Relics grant effects just by owning them."}}},
        {"OpenChallengeBoss",
         {{"도전 보스가 열렸어요! 강한 보스에게 도전해 귀한 보상을 받아 보세요.",
           "Challenge Bosses are open! Take on mighty bosses for precious rewards."}}},
        {"OpenEqEnchant1",
         {{"룬과 젬 부여가 열렸어요! 장비를 한층 더 강하게 만들 수 있어요.",
           "Rune and Gem infusion are unlocked! Make your gear even stronger."}}},
        {"OpenGuild",
         {{"길드가 열렸어요! 동료들과 힘을 모아 함께 성장해 보세요.",
           "Guilds are unlocked! Join forces with allies and grow together."}}},
        {"OpenCrystal",
         {{"균열이 열렸어요! 모두가 함께 거대한 보스에 맞서는 곳이에요.",
           "The Rift is open! Everyone joins forces against a colossal boss."}}},
        {"OpenEqAwaken",
         {{"장비 각성이 열렸어요! 최고 등급 장비를 한 단계 더 깨울 수 있어요.",
           "Gear Awakening is unlocked! Awaken your top-grade gear one step further."}}},
    };
    return lines;
}

// Each content named here also has its talk in UNLOCK under the same key; this list holds only the
// quest to wait for. If the bag opens during guide quest 20, its talk is held until quest 31. A
// misspelt key would still compile, but it would match no content, and that talk would not be
// deferred.
const std::vector<std::pair<std::string, int>>& DEFER_TO_GUIDE() {
    // Quest 31 has a talk of its own in LINES, also about the bag, so the two subjects meet at
    // that step. The other quests, 98, 212, 213 and 228, lie beyond the last key of LINES, 46, and
    // bring no step talk from there. A vector keeps the rows in the order written, and unlike a
    // map it would accept the same content twice.
    static const std::vector<std::pair<std::string, int>> waits = {
        {"OpenInventory", 31}, {"OpenParty_Mercenary", 98}, {"OpenChallengeBoss", 212},
        {"OpenHallows", 213},  {"OpenEqEnchant1", 228},
    };
    return waits;
}

// These keys name screens, not contents, so one feature can talk twice: the guild has OpenGuild in
// UNLOCK for its opening and UIGuild here for the first stay on its screen.
const OrderedMap<std::string, GuideNpcTalk::Screen>& SCREENS() {
    // Five entries set isNew and so reach veterans as well: UISkill, UIGuild, UICrystal,
    // UIMiniGameHub and UIAiModeOptions. The designated initializers have to follow the order of
    // the fields in Screen, lines before isNew, or the code does not compile.
    static const OrderedMap<std::string, GuideNpcTalk::Screen> screens = {
        {"UIInventory",
         {.lines = {{"이 화면에서 장비를 장착하고 합성·판매할 수 있어요.",
                     "Here you can equip, combine and sell gear."}},
          .isNew = false}},
        {"UISkill",
         {.lines = {{"스킬은 1·2·3번 세트로 나눠 저장할 수 있어요. 세트마다 용병·펫 구성도 따로 기억해요.",
                     "Skills can be saved in sets 1, 2 and 3. Each set remembers its own mercenary and pet."}},
          .isNew = true}},
        {"UISummonRenewal",
         {.lines = {{"소환을 많이 할수록 소환 레벨이 올라 더 좋은 등급이 나와요. 확률은 언제든 확인할 수 있어요.",
                     "The more you summon, the higher your summon level and the better the grades. Rates are always "
                     "viewable."}},
          .isNew = false}},
        {"UIEnhancement",
         {.lines = {{"대장간에서는 강화·마법 부여·보석·룬·젬을 한곳에서 다룰 수 있어요. 위쪽 탭으로 바꿔 보세요.",
                     "The Smithy handles enhancing, enchanting, jewels, runes and gems. Switch with the tabs on top."}},
          .isNew = false}},
        {"UIDungeon",
         {.lines = {{"던전마다 주는 재료가 달라요. 한 번 깬 단계는 소탕으로 빠르게 보상을 받을 수 있어요.",
                     "Each dungeon gives different materials. Cleared stages can be swept for quick rewards."}},
          .isNew = false}},
        {"UIArena",
         {.lines =
              {{"투기장은 내 팀이 상대 팀과 자동으로 싸워요. 순위가 높을수록 시즌 보상이 커져요.",
                "In the Arena your team fights automatically. The higher your rank, the bigger the season rewards."}},
          .isNew = false}},
        {"UIBoss",
         {.lines = {{"도전 보스는 정해진 시간 동안 최대한 많은 피해를 주는 콘텐츠예요.",
                     "Challenge Bosses are about dealing as much damage as you can in the time limit."}},
          .isNew = false}},
        {"UIDispatch",
         {.lines = {{"파견은 보내 두기만 하면 접속하지 않아도 진행돼요. 시간이 지나면 보상을 받아 가세요.",
                     "Dispatches continue even while you are offline. Collect the rewards when time is up."}},
          .isNew = false}},
        {"UICollection",
         {.lines = {{"컬렉션에 아이템을 등록하면 능력치가 영구히 올라요. 틈틈이 확인해 보세요.",
                     "Registering items in the Collection raises your stats permanently. Check it often."}},
          .isNew = false}},
        {"UIManufacturingJewel",
         {.lines = {{"제작은 확률로 성공해요. 실패하면 재도전 기회가 생기니 놓치지 마세요!",
                     "Crafting succeeds by chance. If it fails you get a retry chance, so do not miss it!"}},
          .isNew = false}},
        {"UIRelicManufacturing",
         {.lines = {{"성물은 가지고만 있어도 효과가 적용돼요. 높은 등급일수록 효과가 커요.",
                     "Relics apply their effects just by owning them. Higher grades mean bigger effects."}},
          .isNew = false}},
        {"UIMission",
         {.lines = {{"일일·주간 임무를 완료하고 보상을 꼭 받아 가세요.",
                     "Complete daily and weekly missions and be sure to claim your rewards."}},
          .isNew = false}},
        {"UIPayShop",
         {.lines = {{"제 상점에 오신 걸 환영해요! 한정 패키지가 자주 바뀌니 종종 들러 주세요.",
                     "Welcome to my shop! Limited packages change often, so drop by regularly."}},
          .isNew = false}},
        {"UIRanking",
         {.lines = {{"랭킹에서 내 순위를 확인할 수 있어요. 순위에 따라 매일 보상이 우편으로 와요.",
                     "Check your ranking here. Rewards arrive by mail every day based on your rank."}},
          .isNew = false}},
        {"UIGuild",
         {.lines = {{"길드에 가입하면 동료들과 함께 길드 보스에 도전하며 성장할 수 있어요.",
                     "Join a guild to challenge guild bosses and grow together with allies."}},
          .isNew = true}},
        {"UICrystal",
         {.lines = {{"균열 보스는 모든 유저가 함께 체력을 깎아요. 내가 준 피해만큼 순위 보상을 받아요.",
                     "Everyone chips away at the Rift boss together. Rewards depend on the damage you deal."}},
          .isNew = true}},
        {"UIMiniGameHub",
         {.lines = {{"미니게임은 하루 입장권으로 즐길 수 있어요. 점수에 따라 교환소 재화를 받아요.",
                     "Mini-games use daily tickets. Earn exchange-shop currency based on your score."}},
          .isNew = true}},
        {"UIAiModeOptions",
         {.lines = {{"AI 모드를 켜 두면 일일 콘텐츠를 알아서 진행해 줘요. 원하는 항목만 골라 보세요.",
                     "With AI Mode on, daily content runs automatically. Pick only the items you want."}},
          .isNew = true}},
    };
    return screens;
}

// Shared by the three briefing lists, so an edit here changes each of them. It is the only one of
// the four shared lines that addresses the player through {name}.
const GuideNpcTalk::Line& BRIEF_1() {
    static const GuideNpcTalk::Line line = {
        "{name}님, 먼저 진심으로 사과드려요. 이번 결제 상품이 중복으로 잘못 지급되면서, 미처 회수하지 못한 재화를 "
        "회수하게 되었어요.",
        "{name}, we sincerely apologize. Some purchased items were mistakenly granted twice, so we now need to recover "
        "the resources that couldn't be recovered at the time."};
    return line;
}

const GuideNpcTalk::Line& BRIEF_2() {
    static const GuideNpcTalk::Line line = {
        "불편을 드려 다시 한번 깊이 양해의 말씀 드려요. 모든 분이 공정하게 게임을 즐기실 수 있도록 내린 결정이니, "
        "너그러이 이해해 주시면 감사하겠어요.",
        "We apologize once more for the inconvenience. This decision was made so everyone can enjoy a fair game, and "
        "we'd be grateful for your understanding."};
    return line;
}

// The only line with {debts}, so a briefing without it would not tell the amounts. With "Gold
// 1,000" filled in, the English reads "Here's what will be recovered: Gold 1,000".
const GuideNpcTalk::Line& BRIEF_3() {
    // The token stands last in both texts, after a finished Korean sentence, so no particle has to
    // agree with it and a list of several resources can simply run on.
    static const GuideNpcTalk::Line line = {"회수할 재화는 이만큼이에요. {debts}",
                                            "Here's what will be recovered: {debts}"};
    return line;
}

// Gives the path to the remaining amount by the labels on screen. DEBT_BRIEF and DEBT_DONE name
// the same Overpayment Event tab in their last lines, so a renamed tab means a change in all three
// places.
const GuideNpcTalk::Line& BRIEF_4() {
    static const GuideNpcTalk::Line line = {
        "앞으로 게임에서 얻는 재화로 자동으로 먼저 채워져요. 남은 양은 위쪽 '이벤트' 버튼 → '오지급 이벤트' 탭에서 "
        "확인하실 수 있어요.",
        "Resources you earn will be applied to it automatically first. You can check what's left under Event → "
        "Overpayment Event at the top."};
    return line;
}

// For a debt that ends in a reward whose share is not stated: the fifth line promises a completion
// reward and says where to claim it, but gives no figure.
const std::vector<GuideNpcTalk::Line>& DEBT_BRIEF() {
    // The calls build the shared lines first if they do not exist yet, so the order in which these
    // functions are first used does not matter. The vector then holds copies of them.
    static const std::vector<GuideNpcTalk::Line> lines = {
        BRIEF_1(),
        BRIEF_2(),
        BRIEF_3(),
        BRIEF_4(),
        {"회수가 모두 끝나면 '오지급 이벤트' 탭에서 회수 완료 보상을 받으실 수 있어요. 끝까지 함께해 주셔서 정말 "
         "고마워요!",
         "Once the recovery is complete, you can claim a completion reward in the Overpayment Event tab. Thank you so "
         "much for bearing with us!"}};
    return lines;
}

// Differs from DEBT_BRIEF only in the fifth line, which names the share to be returned. A {pct}
// left empty would leave a hole in that sentence, so this list needs a known share.
const std::vector<GuideNpcTalk::Line>& DEBT_BRIEF_PCT() {
    // The text has no percent sign of its own, so the value has to bring it: "50%" gives "we'll
    // return 50% of the recovered amount", while "50" would read as a count. The Korean particle 를
    // also relies on this, as it suits the vowel that ends the spoken word for percent.
    static const std::vector<GuideNpcTalk::Line> lines = {
        BRIEF_1(),
        BRIEF_2(),
        BRIEF_3(),
        BRIEF_4(),
        {"회수가 모두 끝나면 회수된 수량의 {pct}를 보상으로 돌려드려요. 끝까지 함께해 주셔서 정말 고마워요!",
         "Once the recovery is complete, we'll return {pct} of the recovered amount as a reward. Thank you so much for "
         "bearing with us!"}};
    return lines;
}

// Stops after the four shared lines, because the fifth line of the other two lists promises
// something back, which would be untrue for a debt without a reward.
const std::vector<GuideNpcTalk::Line>& DEBT_BRIEF_NORW() {
    static const std::vector<GuideNpcTalk::Line> lines = {BRIEF_1(), BRIEF_2(), BRIEF_3(), BRIEF_4()};
    return lines;
}

// Sends the player to claim a reward, so it suits only a cleared debt whose reward is ready. The
// steps in the second line repeat the route given in BRIEF_4.
const std::vector<GuideNpcTalk::Line>& DEBT_DONE() {
    static const std::vector<GuideNpcTalk::Line> lines = {
        {"회수가 모두 끝났어요! 그동안 불편을 드려 정말 죄송했고, 끝까지 이해해 주셔서 진심으로 고마워요.",
         "The recovery is complete! We're truly sorry for the inconvenience, and thank you sincerely for your "
         "understanding."},
        {"위쪽 '이벤트' 버튼을 누르고 '오지급 이벤트' 탭에서 회수 완료 보상을 받으세요. 잊지 말고 꼭 챙기세요!",
         "Tap Event at the top and open the Overpayment Event tab to claim your reward. Don't forget to collect it!"},
    };
    return lines;
}

// The counterpart of DEBT_DONE for a cleared debt with nothing to claim: it mentions neither a
// reward nor the tab, and says instead that earnings are kept in full again.
const std::vector<GuideNpcTalk::Line>& DEBT_DONE_ONLY() {
    static const std::vector<GuideNpcTalk::Line> lines = {
        {"회수가 모두 끝났어요! 이제부터 얻는 재화는 전부 그대로 쌓여요. 끝까지 이해해 주셔서 진심으로 고마워요.",
         "The recovery is complete! Everything you earn from now on is all yours. Thank you sincerely for your "
         "understanding."},
    };
    return lines;
}

// Each key here also has an entry in LINES, and a new one needs that too, as this list carries no
// text. The talk of step 1 shows why a step may belong here: it explains how to claim the reward,
// which still helps once the quest is complete. The talk of step 2, which is not listed, asks for
// a weapon to be equipped and is stale once that is done.
const std::vector<int>& EXPLAIN() {
    static const std::vector<int> keys = {1, 3, 5, 13, 24};
    return keys;
}

}  // namespace vorlane::GuideNpcData
