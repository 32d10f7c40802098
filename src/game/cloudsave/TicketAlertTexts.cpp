/*
 * Keeps the wording of the ticket alert in a constant table with one row per language, and picks
 * the row to show. TicketAlertLang turns the game's notice language into a code that the table
 * has, and Pick turns a code into its row; both search through Find. Strings are assigned by
 * position, so a new row must keep the order of the others. Each message names the restore button
 * in square brackets, so a changed button label has to be changed in both messages of its row too.
 * The comma between the two messages matters: without it the compiler would join them into one
 * string.
 */
#include "game/cloudsave/TicketAlertTexts.h"

#include <algorithm>

#include "game/foundation/util/Utility.h"

namespace vorlane {

namespace {

// clang-format off
constexpr TicketAlertTexts kTexts[] = {
    {"ko", "입장권 확인 안내", "서버 데이터로 복원", "디스코드 이동",
     "입장권·소환권 수량에 이상이 감지되어\n"
     "서버 저장을 일시 중단했습니다.\n\n"
     "[서버 데이터로 복원]을 누르면\n"
     "서버에 저장된 마지막 정상 데이터로 되돌리고\n"
     "게임을 다시 시작합니다.\n"
     "(이후 진행한 내용은 사라질 수 있습니다)",
     "저장 파일 손상이 감지되어\n"
     "입장권 정보를 읽지 못했습니다.\n\n"
     "[서버 데이터로 복원]을 누르면\n"
     "서버에 저장된 마지막 정상 데이터로 되돌리고\n"
     "게임을 다시 시작합니다.\n"
     "(이후 진행한 내용은 사라질 수 있습니다)"},
    {"en", "Ticket Data Notice", "Restore from Server", "Open Discord",
     "An issue was detected with your ticket counts,\n"
     "so syncing was paused to protect your data.\n\n"
     "Tap [Restore from Server] to roll back to your\n"
     "last known-good data and restart the game.\n"
     "(Progress made since then may be lost.)",
     "A corrupted save file was detected and\n"
     "your ticket data could not be loaded.\n\n"
     "Tap [Restore from Server] to roll back to your\n"
     "last known-good data and restart the game.\n"
     "(Progress made since then may be lost.)"},
    {"ja", "チケット確認のお知らせ", "サーバーから復元", "Discordへ移動",
     "チケットの数量に異常が検出されたため\n"
     "サーバー保存を一時停止しました。\n\n"
     "[サーバーから復元]を押すと、サーバーに保存された\n"
     "最後の正常データに戻してゲームを再起動します。\n"
     "(以降の進行内容は失われる場合があります)",
     "保存ファイルの破損が検出され\n"
     "チケット情報を読み込めませんでした。\n\n"
     "[サーバーから復元]を押すと、サーバーに保存された\n"
     "最後の正常データに戻してゲームを再起動します。\n"
     "(以降の進行内容は失われる場合があります)"},
    {"zh", "入场券确认通知", "从服务器恢复", "前往Discord",
     "检测到入场券·召唤券数量异常，\n"
     "已暂停服务器保存。\n\n"
     "点击[从服务器恢复]将回滚到服务器上\n"
     "最后的正常数据并重启游戏。\n"
     "(之后的进度可能会丢失)",
     "检测到存档文件损坏，\n"
     "无法读取入场券信息。\n\n"
     "点击[从服务器恢复]将回滚到服务器上\n"
     "最后的正常数据并重启游戏。\n"
     "(之后的进度可能会丢失)"},
    {"zht", "入場券確認通知", "從伺服器復原", "前往Discord",
     "偵測到入場券·召喚券數量異常，\n"
     "已暫停伺服器儲存。\n\n"
     "點擊[從伺服器復原]將回復到伺服器上\n"
     "最後的正常資料並重新啟動遊戲。\n"
     "(之後的進度可能會遺失)",
     "偵測到存檔檔案損毀，\n"
     "無法讀取入場券資訊。\n\n"
     "點擊[從伺服器復原]將回復到伺服器上\n"
     "最後的正常資料並重新啟動遊戲。\n"
     "(之後的進度可能會遺失)"},
    {"de", "Ticket-Hinweis", "Vom Server wiederherstellen", "Discord öffnen",
     "Bei deinen Tickets wurde eine Abweichung erkannt.\n"
     "Die Cloud-Speicherung wurde pausiert.\n\n"
     "Mit [Vom Server wiederherstellen] wird der letzte\n"
     "intakte Stand geladen und das Spiel neu gestartet.\n"
     "(Seitdem erzielter Fortschritt kann verloren gehen.)",
     "Eine beschädigte Speicherdatei wurde erkannt.\n"
     "Deine Ticketdaten konnten nicht geladen werden.\n\n"
     "Mit [Vom Server wiederherstellen] wird der letzte\n"
     "intakte Stand geladen und das Spiel neu gestartet.\n"
     "(Seitdem erzielter Fortschritt kann verloren gehen.)"},
    {"fr", "Avis sur les tickets", "Restaurer depuis le serveur", "Ouvrir Discord",
     "Une anomalie a été détectée sur vos tickets.\n"
     "La sauvegarde en ligne a été suspendue.\n\n"
     "[Restaurer depuis le serveur] rétablit la dernière\n"
     "sauvegarde valide et redémarre le jeu.\n"
     "(La progression depuis lors peut être perdue.)",
     "Un fichier de sauvegarde endommagé a été détecté.\n"
     "Vos tickets n'ont pas pu être chargés.\n\n"
     "[Restaurer depuis le serveur] rétablit la dernière\n"
     "sauvegarde valide et redémarre le jeu.\n"
     "(La progression depuis lors peut être perdue.)"},
    {"es", "Aviso sobre los tickets", "Restaurar del servidor", "Abrir Discord",
     "Se detectó una anomalía en tus tickets,\n"
     "por lo que se pausó el guardado en la nube.\n\n"
     "[Restaurar del servidor] recupera tu último\n"
     "estado correcto y reinicia el juego.\n"
     "(El progreso posterior puede perderse.)",
     "Se detectó un archivo de guardado dañado\n"
     "y no se pudieron cargar tus tickets.\n\n"
     "[Restaurar del servidor] recupera tu último\n"
     "estado correcto y reinicia el juego.\n"
     "(El progreso posterior puede perderse.)"},
    {"id", "Pemberitahuan Tiket", "Pulihkan dari Server", "Buka Discord",
     "Terdeteksi masalah pada jumlah tiketmu,\n"
     "sinkronisasi dijeda untuk melindungi data.\n\n"
     "[Pulihkan dari Server] mengembalikan data normal\n"
     "terakhir dan memulai ulang game.\n"
     "(Progres setelahnya bisa hilang.)",
     "Terdeteksi file simpanan rusak dan\n"
     "data tiketmu tidak dapat dimuat.\n\n"
     "[Pulihkan dari Server] mengembalikan data normal\n"
     "terakhir dan memulai ulang game.\n"
     "(Progres setelahnya bisa hilang.)"},
    {"vi", "Thông báo về vé", "Khôi phục từ máy chủ", "Mở Discord",
     "Phát hiện bất thường ở số lượng vé,\n"
     "việc lưu lên máy chủ đã tạm dừng.\n\n"
     "[Khôi phục từ máy chủ] sẽ quay lại dữ liệu\n"
     "bình thường gần nhất và khởi động lại game.\n"
     "(Tiến trình sau đó có thể mất.)",
     "Phát hiện tệp lưu bị lỗi,\n"
     "không thể tải dữ liệu vé.\n\n"
     "[Khôi phục từ máy chủ] sẽ quay lại dữ liệu\n"
     "bình thường gần nhất và khởi động lại game.\n"
     "(Tiến trình sau đó có thể mất.)"},
    {"th", "ประกาศเกี่ยวกับตั๋ว", "กู้คืนจากเซิร์ฟเวอร์", "ไปที่ Discord",
     "ตรวจพบความผิดปกติของจำนวนตั๋ว\n"
     "จึงหยุดการบันทึกบนเซิร์ฟเวอร์ชั่วคราว\n\n"
     "กด [กู้คืนจากเซิร์ฟเวอร์] เพื่อย้อนกลับไปยัง\n"
     "ข้อมูลปกติล่าสุดและรีสตาร์ทเกม\n"
     "(ความคืบหน้าหลังจากนั้นอาจหายไป)",
     "ตรวจพบไฟล์บันทึกเสียหาย\n"
     "ไม่สามารถโหลดข้อมูลตั๋วได้\n\n"
     "กด [กู้คืนจากเซิร์ฟเวอร์] เพื่อย้อนกลับไปยัง\n"
     "ข้อมูลปกติล่าสุดและรีสตาร์ทเกม\n"
     "(ความคืบหน้าหลังจากนั้นอาจหายไป)"},
    {"pt", "Aviso sobre bilhetes", "Restaurar do servidor", "Abrir Discord",
     "Detectamos uma anomalia nos seus bilhetes,\n"
     "e o salvamento na nuvem foi pausado.\n\n"
     "[Restaurar do servidor] volta ao último estado\n"
     "normal e reinicia o jogo.\n"
     "(O progresso posterior pode ser perdido.)",
     "Detectamos um arquivo de save corrompido\n"
     "e seus bilhetes não puderam ser carregados.\n\n"
     "[Restaurar do servidor] volta ao último estado\n"
     "normal e reinicia o jogo.\n"
     "(O progresso posterior pode ser perdido.)"},
    {"tr", "Bilet Bildirimi", "Sunucudan Geri Yükle", "Discord'u Aç",
     "Biletlerinde bir sorun tespit edildi,\n"
     "bu yüzden bulut kaydı duraklatıldı.\n\n"
     "[Sunucudan Geri Yükle] son sağlam veriye döner\n"
     "ve oyunu yeniden başlatır.\n"
     "(Sonraki ilerleme kaybolabilir.)",
     "Bozuk bir kayıt dosyası tespit edildi ve\n"
     "bilet verilerin yüklenemedi.\n\n"
     "[Sunucudan Geri Yükle] son sağlam veriye döner\n"
     "ve oyunu yeniden başlatır.\n"
     "(Sonraki ilerleme kaybolabilir.)"},
    {"ru", "Уведомление о билетах", "Восстановить с сервера", "Открыть Discord",
     "Обнаружено расхождение в количестве билетов,\n"
     "сохранение в облако приостановлено.\n\n"
     "[Восстановить с сервера] вернёт последние\n"
     "корректные данные и перезапустит игру.\n"
     "(Прогресс после этого может быть потерян.)",
     "Обнаружен повреждённый файл сохранения,\n"
     "данные билетов не удалось загрузить.\n\n"
     "[Восстановить с сервера] вернёт последние\n"
     "корректные данные и перезапустит игру.\n"
     "(Прогресс после этого может быть потерян.)"},
};
// clang-format on

const TicketAlertTexts* Find(std::string_view lang) {
    // Compares the whole code by its characters, case included: "zh" does not match the "zht" row,
    // and "EN" matches nothing. The table is an array, so the iterator is a plain pointer to the
    // row, and the end pointer stands for no match. It is turned into null here, so that callers
    // can test the result without knowing the table. A row that is found stays valid for the whole
    // run, as the table is static.
    const auto found = std::ranges::find(kTexts, lang, &TicketAlertTexts::lang);
    return found == std::end(kTexts) ? nullptr : found;
}

}  // namespace

// Gives a code that has a row in the table, so Pick finds it without falling back. The special
// cases must come before the search, because an empty code and the two long Chinese codes have no
// row and would all end as "en". For example, "zh-cht" becomes "zht", "fr" is found and stays
// "fr", and "it" has no row and becomes "en".
std::string TicketAlertTexts::TicketAlertLang() {
    // A language that is already set in langForNotice wins; the function is asked only when that
    // is empty.
    const std::string lang = Utility::langForNotice.empty() ? Utility::GetLangForNotice() : Utility::langForNotice;
    // No known language means Korean, whereas a known language without a row means English below.
    if (lang.empty()) return "ko";
    // The table uses shorter codes for the two Chinese scripts: "zh" for simplified and "zht" for
    // traditional. Renaming either row means changing the code returned here as well.
    if (lang == "zh-chs") return "zh";
    if (lang == "zh-cht") return "zht";
    // A language added to the table is accepted here without further change, as long as its row
    // uses the same code that Utility gives.
    return Find(lang) ? lang : "en";
}

// Accepts any code, including one that did not come from TicketAlertLang, and answers an unknown
// one with the English row. The result refers to the static table and not to the argument, so a
// caller may pass a temporary string and keep the reference, and the text pointers in it, for
// callbacks that run later.
const TicketAlertTexts& TicketAlertTexts::Pick(std::string_view lang) {
    const TicketAlertTexts* texts = Find(lang);
    // The "en" row must stay in the table: it is the last resort, and its pointer is used without
    // a test for null. The "ko" row could go without such harm, since Pick would then show English
    // for it.
    return texts ? *texts : *Find("en");
}

}  // namespace vorlane
