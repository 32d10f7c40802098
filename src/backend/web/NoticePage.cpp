/*
 * Orders notices by date and gives either the newest one's id and date or a page with them all.
 * LatestNotice and NoticePage both sort through NewestFirst, so the id reported is that of the
 * page's first notice.
 */
#include <algorithm>
#include <vector>

#include "backend/web/Pages.h"
#include "base/DateTime.h"
#include "base/Format.h"

namespace vorlane::backend {
namespace {

std::vector<JsonMember> NewestFirst(const Json& notices) {
    std::vector<JsonMember> sorted = notices.Children();
    // Stable, so notices of equal date keep the order Children gave them.
    std::ranges::stable_sort(sorted, std::greater(),
                             [](const JsonMember& notice) { return notice.value["date"].AsInt64(); });
    return sorted;
}

std::string Localised(const Json& texts, std::string_view language) {
    // Falls back from the language to English, then to the node itself, for a text stored without
    // a language map.
    return EscapeHtml(texts[language].AsText(texts["en"].AsText(texts.AsText())));
}

}  // namespace

Json LatestNotice(const Json& notices) {
    const std::vector<JsonMember> sorted = NewestFirst(notices);
    const JsonMember newest = sorted.empty() ? JsonMember() : sorted.front();
    return Json::Object({{"id", newest.key}, {"date", newest.value["date"].AsInt64()}});
}

std::string NoticePage(const Json& notices, std::string_view language) {
    std::string body;
    for (const auto& [id, notice] : NewestFirst(notices)) {
        body += Format("<h2>{0}</h2>\n<p>{1:yyyy-MM-dd}</p>\n<p>{2}</p>\n", Localised(notice["title"], language),
                       DateTime::FromUnixMs(notice["date"].AsInt64()), Localised(notice["body"], language));
    }
    return HtmlPage(language == "ko" ? "공지사항" : "Notices", body);
}

}  // namespace vorlane::backend
