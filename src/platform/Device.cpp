/*
 * Answers questions about the machine from the system, the environment and SDL, and holds the
 * little state the game sets itself. Several answers, such as memory, language and reachability,
 * look first at a shared set of overrides and ask the system only where none is set. The clipboard
 * and the screen saver go through SDL only while its video part is running; without it, text is
 * kept in memory and the screen saver is left alone.
 */
#include "platform/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/Encoding.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "base/Strings.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Url.h"

namespace vorlane {
namespace {

constexpr const char* kIdFile = "device.id";
constexpr std::size_t kIdBytes = 16;
/// New enough for notification permissions and the small window.
constexpr int kApiLevel = 34;
constexpr std::int64_t kBytesPerMb = 1 << 20;

struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

constexpr LanguageCode kLanguageCodes[] = {
    {"de", SystemLanguage::German},     {"es", SystemLanguage::Spanish},    {"fr", SystemLanguage::French},
    {"hi", SystemLanguage::Hindi},      {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian},    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"vi", SystemLanguage::Vietnamese}, {"zh", SystemLanguage::Chinese},
};

struct DeviceState {
    Device::Overrides overrides;
    std::string idPath;
    std::string id;
    /// Serves when there is no desktop to hold the text.
    std::string clipboard;
    int vibrationCount = 0;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

DeviceState& State() {
    static DeviceState state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state.overrides);
    return state;
}

bool HasDesktop() {
    // Asked afresh on each call, so the answer follows SDL's video part as it starts and stops.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

std::string LoadOrCreateId() {
    std::string id = Trim(Files::Read(kIdFile).value_or(""));
    // A kept id is accepted only if it decodes to 16 bytes, that is 32 hex digits. A missing, cut
    // short or damaged file gives a new id.
    if (HexDecode(id).value_or("").size() == kIdBytes) return id;

    id = SecureRandom::Hex(kIdBytes);
    // A failed write is only logged: the new id still serves this process, but a later one will
    // not find it.
    if (const FileStatus status = Files::WriteAtomic(kIdFile, id); !status) {
        Log::Warning("[Device] the id could not be kept: {0}", status.message);
    }
    return id;
}

utsname SystemNames() {
    utsname names{};
    uname(&names);
    return names;
}

int PagesToMb(std::int64_t pages) {
    // Multiplied in 64 bits before dividing: 4194304 pages of 4096 bytes give 16384 MB. A result
    // too large for int is clamped rather than wrapped.
    return SaturatingCast<int>(pages * sysconf(_SC_PAGESIZE) / kBytesPerMb);
}

SystemLanguage ChineseOf(std::string_view region) {
    // The region arrives in lower case. "tw" gives Traditional and "cn" Simplified, as does any
    // other region not listed below; with no region the script stays open.
    if (region.empty()) return SystemLanguage::Chinese;
    const bool traditional = region == "tw" || region == "hk" || region == "mo" || region == "hant";
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
}

bool HasNetworkInterface() {
    ifaddrs* first = nullptr;
    // When the system will not say, trying is better than refusing to.
    if (getifaddrs(&first) != 0) return true;
    const ScopeGuard release([&] { freeifaddrs(first); });

    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // An entry may have no address at all, so the pointer is checked before its family is
        // read. Entries of other families, such as link-layer ones, do not count as a connection.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        const bool connected = (entry->ifa_flags & IFF_RUNNING) && !(entry->ifa_flags & IFF_LOOPBACK);
        if (connected && (family == AF_INET || family == AF_INET6)) return true;
    }
    return false;
}

}  // namespace

Device::Overrides& Device::Override() {
    return State().overrides;
}

std::string Device::Id() {
    DeviceState& state = State();
    // The id is cached together with the path it came from, so the file is read again only when
    // the name resolves to another place.
    if (const std::string path = Files::Resolve(kIdFile); path != state.idPath) {
        state.id = LoadOrCreateId();
        state.idPath = path;
    }
    return state.id;
}

std::string Device::Model() {
    const utsname names = SystemNames();
    return Format("{0} PC ({1})", names.sysname, names.machine);
}

std::string Device::OperatingSystem() {
    // Shaped as a phone's is: the first hyphen is followed by the level.
    const utsname names = SystemNames();
    return Format("{0} / API-{1} ({2})", names.sysname, ApiLevel(), names.release);
}

int Device::ApiLevel() {
    return Override().apiLevel.value_or(kApiLevel);
}

int Device::MemoryMb() {
    return Override().memoryMb.value_or(PagesToMb(sysconf(_SC_PHYS_PAGES)));
}

float Device::BatteryLevel() {
    if (Override().batteryLevel) return *Override().batteryLevel;
    // SDL leaves -1 here when it cannot tell the charge, and that is passed on as -1. Otherwise 57
    // percent becomes 0.57.
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    return percent < 0 ? -1.0f : static_cast<float>(percent) / 100;
}

SystemLanguage Device::Language() {
    if (Override().language) return *Override().language;
    // The first variable that is set and not empty decides, in the order POSIX gives them; the
    // rest are not looked at, even if its language is unknown and falls back to English.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(variable);
        if (locale && *locale) return LanguageOfLocale(locale);
    }
    return SystemLanguage::English;
}

SystemLanguage Device::LanguageOfLocale(std::string_view locale) {
    // Encoding and modifier are cut off first: "zh_TW.UTF-8" becomes "zh_tw", then "zh" and "tw",
    // which gives Traditional Chinese. "C" matches no code and gives English.
    const std::string name = ToLower(locale.substr(0, locale.find_first_of(".@")));
    std::vector<std::string> parts = Split(ReplaceAll(name, "-", "_"), '_');
    // Guarantees a second part, empty for a bare "ja", so that parts[1] can be read below.
    parts.resize(2);

    const auto* found = std::ranges::find(kLanguageCodes, parts[0], &LanguageCode::code);
    if (found == std::end(kLanguageCodes)) return SystemLanguage::English;
    return found->language == SystemLanguage::Chinese ? ChineseOf(parts[1]) : found->language;
}

NetworkReachability Device::Reachability() {
    if (Override().reachability) return *Override().reachability;
    const std::optional<Url> server = Url::Parse(Application::Options().serverUrl);
    // The interfaces are searched only for a remote server. One on this machine needs no network,
    // and a server address that does not parse counts as reachable.
    const bool reachable = !server || server->IsLoopback() || HasNetworkInterface();
    return reachable ? NetworkReachability::ViaLocalNetwork : NetworkReachability::NotReachable;
}

std::string Device::Clipboard() {
    if (!HasDesktop()) return State().clipboard;
    // SDL allocates this text, so it must go back through SDL_free; the pointer does that after
    // the return value has been made.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Device::SetClipboard(std::string_view text) {
    // Copied before it goes to SDL, which needs a terminated string, something a view does not
    // promise. The copy also answers Clipboard whenever there is no desktop.
    State().clipboard = text;
    if (HasDesktop()) SDL_SetClipboardText(State().clipboard.c_str());
}

void Device::SetKeepAwake(bool keepAwake) {
    if (!HasDesktop()) return;
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void Device::Vibrate() {
    // Nothing shakes here; the request is only counted, for VibrationCount to report.
    ++State().vibrationCount;
}

int Device::VibrationCount() {
    return State().vibrationCount;
}

float Device::AccelerationY() {
    return Override().accelerationY.value_or(0);
}

ScreenOrientation Device::Orientation() {
    return State().orientation;
}

void Device::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
}

}  // namespace vorlane
