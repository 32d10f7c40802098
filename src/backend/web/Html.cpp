/*
 * Builds the frame shared by the web pages and turns plain text into HTML. HtmlPage escapes its
 * title through EscapeHtml but takes its body as finished markup, so callers escape the body's
 * texts themselves.
 */
#include "backend/web/Pages.h"
#include "base/Format.h"

namespace vorlane::backend {
namespace {

constexpr char kStyle[] =
    "body{background:#1b1712;color:#e8dcc0;font:16px/1.5 sans-serif;max-width:52em;margin:2em auto;padding:0 1em}"
    "h1,h2,th{color:#f6cc5a}table{border-collapse:collapse;width:100%}"
    "td,th{border-bottom:1px solid #3c3325;padding:.2em .6em;text-align:right}";

}  // namespace

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    // One pass over the input, so an ampersand just written is not escaped again: R&D becomes
    // R&amp;D.
    for (const char character : text) {
        switch (character) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\n': escaped += "<br>"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

std::string HtmlPage(std::string_view title, std::string_view body) {
    // The style sheet is an argument, not part of the format, because its braces would read as
    // placeholders.
    return Format(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
        "<title>{0}</title><style>{1}</style></head>\n<body><h1>{0}</h1>\n{2}</body></html>\n",
        EscapeHtml(title), kStyle, body);
}

}  // namespace vorlane::backend
