#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Json.h"

/// The pages that players read.
namespace vorlane::backend {

/// `notices` is the node "web_notices": by id, {"date", "title", "body"}, each text being a map by language code.
/// Answers {"id", "date"} of the newest, with an empty id when there is none.
Json LatestNotice(const Json& notices);
/// All of them, newest first, in `language` where they have it and else in English.
std::string NoticePage(const Json& notices, std::string_view language);

/// The language that the rates page is written in for a language code: Korean for "ko", else English.
std::string SummonRatesLanguage(std::string_view language);
/// The chance of each grade for every kind and level of summon, from the game's own table, in one language.
std::string SummonRatesPage(const std::filesystem::path& resources, std::string_view language);

/// Makes text safe to stand in a page.
std::string EscapeHtml(std::string_view text);
std::string HtmlPage(std::string_view title, std::string_view body);

}  // namespace vorlane::backend
