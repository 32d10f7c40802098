#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/JsonFields.h"
#include "base/OrderedMap.h"

namespace vorlane {

/// A player's profile card.
struct ProfileData {
    std::string uid;
    std::string fuid;  ///< The cloud user id used in chat; ends in "_s2" on server 2.
    std::string nickName;
    std::string profileImg;
    std::string profileSideImg;
    std::string profileCostumeImg;
    int rank = 0;

    VORLANE_JSON_FIELDS(uid, fuid, nickName, profileImg, profileSideImg, profileCostumeImg, rank);
};

/// One chat message.
struct ChatInfo {
    std::string _id;
    std::int64_t ts = 0;  ///< Epoch milliseconds.
    std::string type;
    std::string title;
    std::string category;
    std::string channelId;
    std::string senderId;
    std::shared_ptr<ProfileData> senderInfo;
    std::string content;
    std::string srcLang;
    std::string guildName;
    int srv = 0;                                        ///< The sender's server.
    OrderedMap<std::string, std::string> translations;  ///< By language.

    VORLANE_JSON_FIELDS(_id, ts, type, title, category, channelId, senderId, senderInfo, content, srcLang, guildName,
                        srv, translations);
};

/// The messages kept for one channel.
struct ChatHistory {
    std::string channelId;
    std::vector<std::shared_ptr<ChatInfo>> chats;

    VORLANE_JSON_FIELDS(channelId, chats);
};

/// A notice's text in one language.
struct RollingNoticeValue {
    std::string lang;
    std::string title;
    std::string content;

    VORLANE_JSON_FIELDS(lang, title, content);
};

struct RollingNoticeContent {
    std::vector<RollingNoticeValue> list;

    VORLANE_JSON_FIELDS(list);
};

/// One thing that a notice grants.
struct NoticeRewardInfo {
    int key = 0;
    int count = 0;

    VORLANE_JSON_FIELDS(key, count);
};

struct NoticeReward {
    std::vector<NoticeRewardInfo> list;

    VORLANE_JSON_FIELDS(list);
};

/// One system notice.
struct Notice {
    std::string _id;
    std::string type;
    std::string title;
    std::string img;
    std::string link;
    int priority = 0;
    std::shared_ptr<RollingNoticeContent> content;
    std::shared_ptr<NoticeReward> rewards;
    DateTime startDate;
    DateTime endDate;

    VORLANE_JSON_FIELDS(_id, type, title, img, link, priority, content, rewards, startDate, endDate);
};

}  // namespace vorlane
