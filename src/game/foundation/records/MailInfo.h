#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/JsonFields.h"

namespace vorlane {

/// One mail of the mailbox.
struct MailInfo {
    /// The mail's texts.
    struct MailContent {
        struct MailContentInfo {
            std::string key;
            std::string lang;  ///< "ALL" serves every language.
            std::string title;
            std::string content;

            VORLANE_JSON_FIELDS(key, lang, title, content);
        };

        std::vector<MailContentInfo> list;

        VORLANE_JSON_FIELDS(list);
    };

    /// Attached things.
    struct MailItem {
        struct MailItemInfo {
            std::string key;  ///< The item key in decimal.
            std::int64_t count = 0;

            VORLANE_JSON_FIELDS(key, count);
        };

        std::vector<MailItemInfo> list;

        VORLANE_JSON_FIELDS(list);
    };

    std::string _id;
    std::string type;  ///< "reward" for a local reward mail.
    bool read = false;
    bool deleted = false;
    int status = 0;  ///< 0 until its rewards are taken.
    std::string title;
    MailContent content;
    MailItem items;
    MailItem rewards;
    DateTime createdAt;
    DateTime expireAt;
    std::vector<std::string> entitlements;  ///< Shop product keys in decimal, owned once the rewards are taken.

    VORLANE_JSON_FIELDS(_id, type, read, deleted, status, title, content, items, rewards, createdAt, expireAt,
                        entitlements);
};

}  // namespace vorlane
