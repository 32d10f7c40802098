#pragma once

#include <string>
#include <string_view>

#include "backend/console/Console.h"

/// What the console's pages share: texts, escaping and the parts of a page.
namespace vorlane::backend::console_html {

/// The text of `key` in the visit's language, English where it has none.
std::string_view Text(const Console::Visit& visit, std::string_view key);
/// The languages that the console speaks, as (code, own name).
std::span<const std::pair<std::string_view, std::string_view>> Languages();

std::string Escape(std::string_view text);
/// A link's target, with its query's values encoded.
std::string Href(std::string_view path, std::initializer_list<std::pair<std::string_view, std::string>> query = {});
/// The page that a visit shows, as the target of a form's `back`.
std::string Here(const Console::Visit& visit);

/// The bytes of a form's one-time mark, drawn anew each time the form is drawn.
inline constexpr size_t kOnceBytes = 16;

/// A form that writes: its session token, the page to come back to, a one-time mark (which the writes that grant or
/// move the clock take once), `fields`, and a button.
std::string WriteForm(const Console::Visit& visit, std::string_view action, std::string_view fields,
                      std::string_view button, std::string_view id = {});
/// A labelled input.
std::string Input(std::string_view label, std::string_view name, std::string_view value = {},
                  std::string_view type = "text");
/// A labelled text of several lines; the script marks one that holds JSON as it is typed, where it does not parse.
std::string TextArea(std::string_view label, std::string_view name, std::string_view value, int rows = 8,
                     bool json = true);
std::string Select(std::string_view label, std::string_view name,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> choices,
                   std::string_view selected = {});

/// The whole page around `body`, with the menu and the operator's name.
std::string Frame(const Console::Visit& visit, std::string_view titleKey, std::string_view body);

/// A time in UTC, as "2026-03-04 10:00".
std::string TimeText(int64_t unixMs);
/// The lines of two values' indented forms, each marked as kept, taken away or added.
std::string DiffHtml(const Json& before, const Json& after);

inline constexpr char kStyle[] = "/console/console.css";
inline constexpr char kScript[] = "/console/console.js";
std::string_view StyleSheet();
std::string_view Icon();
std::string_view Script();

}  // namespace vorlane::backend::console_html
