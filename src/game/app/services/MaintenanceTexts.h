/*
 * Fixed wordings in fourteen languages for the maintenance and update popups and their buttons. A
 * text is found by its place in the list, and each list keeps the same order: Korean, English,
 * Japanese, Traditional Chinese, Simplified Chinese, German, Spanish, French, Indonesian,
 * Vietnamese, Thai, Portuguese, Turkish, Russian. Some lists stop early, but none leaves a gap,
 * since a gap would shift the languages after it. The constants are inline, so including the
 * header in several sources still gives one object each.
 */
#pragma once

#include "game/app/services/LangText.h"

namespace vorlane {

/// What the maintenance gate says when the operators give no text.
namespace MaintenanceTexts {

// Traditional Chinese (維護公告) stands before Simplified (维护公告). Swapping the two compiles and shows
// each reader the other script.
inline constexpr BuiltInText MAINT_TITLE = {{"점검 안내", "Under Maintenance", "メンテナンスのお知らせ", "維護公告",
                                             "维护公告", "Wartungsarbeiten", "En mantenimiento", "Maintenance en cours",
                                             "Sedang Pemeliharaan", "Đang bảo trì", "ปิดปรับปรุงระบบ", "Em manutenção",
                                             "Bakım Çalışması", "Технические работы"}};

// Each entry is two lines parted by one "\n". None holds "{end}", so this text has no place where
// an end time could appear.
inline constexpr BuiltInText MAINT_MSG = {
    {"현재 게임 점검 중입니다.\n잠시 후 다시 접속해 주세요.", "The game is under maintenance.\nPlease try again later.",
     "現在メンテナンス中です。\nしばらくしてからもう一度お試しください。", "遊戲正在維護中。\n請稍後再試。",
     "游戏正在维护中。\n请稍后再试。", "Das Spiel wird gerade gewartet.\nBitte versuche es später erneut.",
     "El juego está en mantenimiento.\nInténtalo de nuevo más tarde.",
     "Le jeu est en maintenance.\nVeuillez réessayer plus tard.",
     "Game sedang dalam pemeliharaan.\nSilakan coba lagi nanti.", "Trò chơi đang bảo trì.\nVui lòng thử lại sau.",
     "เกมกำลังปิดปรับปรุง\nโปรดลองอีกครั้งภายหลัง", "O jogo está em manutenção.\nTente novamente mais tarde.",
     "Oyun şu anda bakımda.\nLütfen daha sonra tekrar dene.",
     "В игре идут технические работы.\nПовторите попытку позже."}};

// 更新通知 is written twice because both Chinese scripts spell it alike. Dropping one as a duplicate
// would move German into the fifth place and each later language up by one.
inline constexpr BuiltInText UPDATE_TITLE = {{"업데이트 안내", "Update Required", "アップデートのお知らせ", "更新通知",
                                              "更新通知", "Update erforderlich", "Actualización necesaria",
                                              "Mise à jour requise", "Perlu Pembaruan", "Cần cập nhật", "ต้องอัปเดต",
                                              "Atualização necessária", "Güncelleme Gerekli", "Требуется обновление"}};

inline constexpr BuiltInText UPDATE_MSG = {
    {"새로운 버전이 출시되었습니다.\n업데이트 후 이용해 주세요.",
     "A new version is available.\nPlease update to continue.",
     "新しいバージョンがあります。\nアップデートしてからご利用ください。", "已推出新版本。\n請更新後繼續遊戲。",
     "已推出新版本。\n请更新后继续游戏。", "Eine neue Version ist verfügbar.\nBitte aktualisiere das Spiel.",
     "Hay una nueva versión.\nActualiza para continuar.",
     "Une nouvelle version est disponible.\nMettez le jeu à jour pour continuer.",
     "Versi baru telah tersedia.\nPerbarui untuk melanjutkan.", "Đã có phiên bản mới.\nVui lòng cập nhật để tiếp tục.",
     "มีเวอร์ชันใหม่แล้ว\nโปรดอัปเดตเพื่อเล่นต่อ", "Há uma nova versão.\nAtualize para continuar.",
     "Yeni bir sürüm mevcut.\nDevam etmek için güncelle.", "Доступна новая версия.\nОбновите игру, чтобы продолжить."}};

// Only the first two places, Korean and English, are filled.
inline constexpr BuiltInText BTN_DISCORD = {{"디스코드", "Discord"}};

inline constexpr BuiltInText BTN_COMMUNITY = {{"커뮤니티", "Community", "コミュニティ", "社群", "社区", "Community",
                                               "Comunidad", "Communauté", "Komunitas", "Cộng đồng", "คอมมูนิตี้",
                                               "Comunidade", "Topluluk", "Сообщество"}};

// 更新 fills the fourth and the fifth place, and both are needed to keep German sixth.
inline constexpr BuiltInText BTN_UPDATE = {{"업데이트", "Update", "アップデート", "更新", "更新", "Aktualisieren",
                                            "Actualizar", "Mettre à jour", "Perbarui", "Cập nhật", "อัปเดต", "Atualizar",
                                            "Güncelle", "Обновить"}};

inline constexpr BuiltInText BTN_QUIT = {{"종료", "Quit", "終了", "結束", "退出", "Beenden", "Salir", "Quitter",
                                          "Keluar", "Thoát", "ออก", "Sair", "Çık", "Выйти"}};

/// The pattern of the end time, and what stands in its place while there is none.
inline constexpr BuiltInText END_PATTERN = {
    {"M월 d일 HH:mm", "MMM d, HH:mm", "M月d日 HH:mm", "M月d日 HH:mm", "M月d日 HH:mm"}};
// Covers the same five languages as the pattern above, so a language that has one has the other.
inline constexpr BuiltInText END_UNKNOWN = {{"미정", "TBD", "未定", "未定", "未定"}};

}  // namespace MaintenanceTexts

}  // namespace vorlane
