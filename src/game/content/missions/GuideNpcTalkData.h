#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"
#include "game/content/missions/GuideNpcTalk.h"

namespace vorlane::GuideNpcData {

/// The talk of a guide step, by guide quest key.
const OrderedMap<int, std::vector<GuideNpcTalk::Line>>& LINES();
const std::vector<GuideNpcTalk::Line>& INTRO();
/// The greeting once the player has a name.
const std::vector<GuideNpcTalk::Line>& NAMED();
/// A content's opening, by content key.
const OrderedMap<std::string, std::vector<GuideNpcTalk::Line>>& UNLOCK();
/// Contents whose opening talk waits for that guide quest when they open earlier, in this order.
const std::vector<std::pair<std::string, int>>& DEFER_TO_GUIDE();
const OrderedMap<std::string, GuideNpcTalk::Screen>& SCREENS();
/// The four lines that every debt briefing begins with.
const GuideNpcTalk::Line& BRIEF_1();
const GuideNpcTalk::Line& BRIEF_2();
const GuideNpcTalk::Line& BRIEF_3();
const GuideNpcTalk::Line& BRIEF_4();
const std::vector<GuideNpcTalk::Line>& DEBT_BRIEF();
const std::vector<GuideNpcTalk::Line>& DEBT_BRIEF_PCT();
const std::vector<GuideNpcTalk::Line>& DEBT_BRIEF_NORW();
const std::vector<GuideNpcTalk::Line>& DEBT_DONE();
const std::vector<GuideNpcTalk::Line>& DEBT_DONE_ONLY();
/// Guide steps whose talk stays queued after their quest is complete, while it is still current.
const std::vector<int>& EXPLAIN();

}  // namespace vorlane::GuideNpcData
