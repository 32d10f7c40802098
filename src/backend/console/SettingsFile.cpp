/*
 * Reads a server's settings text line by line into options and operators. Each line is split into
 * words: an operator line goes to ReadOperator, and any other must be a known name with one value.
 * The helpers throw a bare message, and ParseSettingsFile adds the source and line number in one
 * place. The first mistake ends the reading, so no half-read settings come back.
 */
#include "backend/console/SettingsFile.h"

#include <fstream>
#include <sstream>

#include "base/Format.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

constexpr size_t kMostNameBytes = 32;
constexpr std::string_view kOperatorKey = "operator";

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// Any run of spaces or tabs parts two words, and there is no quoting, so a value cannot hold a
// space.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream reader{std::string(line)};
    for (std::string word; reader >> word;) words.push_back(std::move(word));
    return words;
}

OperatorAccount ReadOperator(const std::vector<std::string>& words) {
    // Four words, because the key "operator" itself is the first.
    if (words.size() != 4) throw std::invalid_argument("operator takes NAME ROLE HASH");
    OperatorAccount account{.name = words[1]};
    if (!IsOperatorName(account.name)) {
        throw std::invalid_argument("an operator's name is 1 to 32 letters, digits, '.', '_' or '-', and not 'token'");
    }
    const std::optional<Role> role = RoleNamed(words[2]);
    if (!role) throw std::invalid_argument("an operator's role is viewer, operator or admin");
    account.role = *role;
    if (!IsSecretHash(words[3])) {
        throw std::invalid_argument(
            "an operator's secret is given as its hash: make it with vorlane-server --hash-secret");
    }
    account.secretHash = words[3];
    return account;
}

}  // namespace

// The token's name is kept back so that a named operator cannot be mistaken in the records for the
// bearer of the token. The length is checked in bytes, which equal characters here as only ASCII
// passes.
bool IsOperatorName(std::string_view name) {
    return !name.empty() && name.size() <= kMostNameBytes && name != kTokenOperator &&
           std::ranges::all_of(name, IsNameCharacter);
}

SettingsFile ParseSettingsFile(std::string_view text, const std::set<std::string>& known, std::string_view source) {
    SettingsFile settings;
    int number = 0;
    for (const std::string_view line : SplitViews(text, '\n')) {
        // Counted before blank lines and comments are skipped, so that the number in a message is
        // the one an editor shows.
        ++number;
        const std::string_view content = TrimView(line);
        if (content.empty() || content.starts_with('#')) continue;
        try {
            const std::vector<std::string> words = Words(content);
            const std::string& key = words[0];
            if (key == kOperatorKey) {
                OperatorAccount account = ReadOperator(words);
                // Names are compared exactly: "Mina" and "mina" are two operators.
                if (FindOperator(settings.operators, account.name)) {
                    throw std::invalid_argument("the operator " + account.name + " is named twice");
                }
                settings.operators.push_back(std::move(account));
                // Operator lines are done here, so "operator" need not be among the known names
                // and may occur many times.
                continue;
            }
            if (!known.contains(key)) throw std::invalid_argument("unknown setting " + key);
            if (words.size() != 2) throw std::invalid_argument(key + " takes one value");
            // emplace keeps the first value and reports the second as not inserted.
            if (!settings.options.emplace(key, words[1]).second) throw std::invalid_argument(key + " is set twice");
        } catch (const std::invalid_argument& mistake) {
            // A third line "listen" with no value in a file "a.conf" gives "a.conf:3: listen takes
            // one value".
            throw std::invalid_argument(Format("{0}:{1}: {2}", source, number, mistake.what()));
        }
    }
    return settings;
}

SettingsFile ReadSettingsFile(const std::filesystem::path& file, const std::set<std::string>& known) {
    std::ifstream reader(file, std::ios::binary);
    if (!reader) throw std::invalid_argument("cannot read the settings file " + file.string());
    std::ostringstream text;
    // An empty file puts nothing into the stream, and the text is then empty: settings without
    // options or operators.
    text << reader.rdbuf();
    return ParseSettingsFile(text.str(), known, file.string());
}

}  // namespace vorlane::backend
