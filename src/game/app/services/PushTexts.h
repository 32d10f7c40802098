/*
 * Supplies reminder texts as compile-time constants, each with its wording in fourteen languages.
 * A language is known only by its position: Korean, English, Japanese, Traditional Chinese,
 * Simplified Chinese, German, Spanish, French, Indonesian, Vietnamese, Thai, Portuguese, Turkish,
 * Russian. Leaving out or swapping one string therefore shows players the wrong language without
 * any sign in the code. Titles and bodies are separate constants, and several bodies make full
 * sense only under their own title. Where a text contains {0}, the caller has to fill it in before
 * display.
 */
#pragma once

#include "game/app/services/LangText.h"

namespace vorlane {

/// The wording of the reminders.
namespace PushTexts {

// Names no single feature, so it suits every reminder below. The strings hold their letters
// directly, not as escapes, so this header must be saved and compiled in an encoding that has all
// of them, such as UTF-8.
inline constexpr BuiltInText CH_NAME = {{"게임 알림", "Game Notifications", "ゲーム通知", "遊戲通知", "游戏通知",
                                         "Spielmitteilungen", "Notificaciones del juego", "Notifications du jeu",
                                         "Notifikasi Game", "Thông báo trò chơi", "การแจ้งเตือนเกม",
                                         "Notificações do jogo", "Oyun Bildirimleri", "Уведомления игры"}};

// The Korean and Japanese wordings leave the list open, while the English one names just
// attendance and seasons. A new kind of reminder may therefore call for a change here in some
// languages and not in others.
inline constexpr BuiltInText CH_DESC = {
    {"출석·시즌 등 게임 소식", "Attendance and season news", "ログインボーナスやシーズンのお知らせ", "簽到與賽季消息",
     "签到与赛季消息", "Neues zu Login-Belohnungen und Saisons", "Noticias de asistencia y temporadas",
     "Infos de connexion et de saison", "Kabar absensi dan musim", "Tin điểm danh và mùa giải", "ข่าวการเช็กอินและซีซัน",
     "Novidades de presença e temporadas", "Giriş ödülü ve sezon haberleri", "Награды за вход и новости сезона"}};

// Says that the rewards are full, not that they are growing, so it is true only once the limit is
// reached. RETURN2H_TITLE is the wording for the time before that. The space before the French
// exclamation mark and the opening mark in Spanish are correct spelling and should survive edits.
inline constexpr BuiltInText REST_TITLE = {
    {"휴식 보상이 가득 찼습니다!", "Rest rewards are full!", "休息報酬が満タンです！", "休息獎勵已滿！",
     "休息奖励已满！", "Die Ruhebelohnungen sind voll!", "¡Recompensas de descanso al máximo!",
     "Récompenses de repos au maximum !", "Hadiah istirahat penuh!", "Thưởng nghỉ ngơi đã đầy!", "รางวัลพักผ่อนเต็มแล้ว!",
     "Recompensas de descanso no máximo!", "Dinlenme ödülleri doldu!", "Награды за отдых накоплены!"}};

// Gives neither an amount nor a number of hours, so a change to the limit needs no new
// translation. It does state that the maximum has been reached, and a reminder planned ahead must
// be timed to match.
inline constexpr BuiltInText REST_BODY = {
    {"휴식 보상이 최고치에 도달했습니다. 지금 접속해서 확인해 주세요!",
     "Your rest rewards have reached the maximum. Log in now to claim them!",
     "休息報酬が上限に達しました。今すぐ受け取りましょう！", "休息獎勵已達上限，快上線領取吧！",
     "休息奖励已达上限，快上线领取吧！", "Deine Ruhebelohnungen sind am Maximum. Hol sie dir jetzt!",
     "Tus recompensas de descanso están al máximo. ¡Entra y recógelas!",
     "Vos récompenses de repos sont au maximum. Venez les récupérer !",
     "Hadiah istirahatmu sudah maksimal. Masuk dan ambil sekarang!", "Thưởng nghỉ ngơi đã đạt tối đa. Vào nhận ngay!",
     "รางวัลพักผ่อนถึงขีดสูงสุดแล้ว เข้าเกมมารับเลย!", "Suas recompensas de descanso chegaram ao limite. Entre e resgate!",
     "Dinlenme ödüllerin sınıra ulaştı. Hemen gir ve al!",
     "Награды за отдых достигли предела. Зайдите и заберите их!"}};

// Spanish, French, Vietnamese, Portuguese and Russian shorten the raid's name to "the Rift", while
// the others keep the word for "World". A search for the full name will therefore not find every
// place to change if the raid is renamed.
inline constexpr BuiltInText RAIDOPEN_TITLE = {
    {"세계의 균열 레이드가 열렸어요!", "The World Rift raid is open!", "世界のリフトレイドが開幕！",
     "世界裂隙團戰開啟！", "世界裂隙团战开启！", "Der Weltenriss-Raid ist offen!",
     "¡La incursión de la Grieta está abierta!", "Le raid de la Faille est ouvert !", "Raid Celah Dunia dibuka!",
     "Đột kích Khe Nứt đã mở!", "เรดรอยแยกโลกเปิดแล้ว!", "A incursão da Fenda está aberta!",
     "Dünya Yarığı baskını açıldı!", "Рейд в Разлом открыт!"}};

// Uses the short name of the Rift in every language and speaks of the boss as present now. It
// gives no closing time, so shown after the raid has ended it would send the player to something
// no longer there.
inline constexpr BuiltInText RAIDOPEN_BODY = {
    {"균열 보스가 나타났습니다. 지금 입장해 보스를 공격하고 순위 보상을 노려 보세요!",
     "The Rift Boss has appeared. Jump in now, strike the boss and aim for ranking rewards!",
     "リフトのボスが出現。今すぐ挑んでランキング報酬を狙おう！", "裂隙首領出現了。立即挑戰，爭取排名獎勵！",
     "裂隙首领出现了。立即挑战，争取排名奖励！", "Der Rissboss ist da. Greif an und sichere dir Rangbelohnungen!",
     "Ha aparecido el jefe de la Grieta. ¡Atácalo y gana premios de clasificación!",
     "Le boss de la Faille est là. Attaquez-le et visez le classement !",
     "Bos Celah muncul. Serang sekarang dan raih hadiah peringkat!",
     "Trùm Khe Nứt đã xuất hiện. Tấn công ngay để giành thưởng xếp hạng!", "บอสรอยแยกปรากฏแล้ว เข้าโจมตีเพื่อชิงรางวัลอันดับ!",
     "O chefe da Fenda apareceu. Ataque e dispute os prêmios do ranking!",
     "Yarık Canavarı ortaya çıktı. Saldır ve sıralama ödüllerini kazan!",
     "Появился босс Разлома. Атакуйте его и боритесь за награды рейтинга!"}};

// The number of days is part of the wording and not a placeholder. Another lead time needs new
// strings, because the word for "day" and the words around it change with the number in several
// languages: Russian has "2 дня" but would need "5 дней".
inline constexpr BuiltInText SEASON2_TITLE = {
    {"투기장 시즌 종료 2일 전", "2 days left in the Arena season", "闘技場シーズン終了まであと2日", "競技場賽季剩餘2天",
     "竞技场赛季剩余2天", "Noch 2 Tage in der Arena-Saison", "Quedan 2 días de temporada de Arena",
     "Plus que 2 jours de saison d'Arène", "Musim Arena tinggal 2 hari", "Mùa Đấu Trường còn 2 ngày",
     "ซีซันอารีน่าเหลืออีก 2 วัน", "Faltam 2 dias na temporada da Arena", "Arena sezonunun bitmesine 2 gün",
     "До конца сезона Арены 2 дня"}};

// Only Korean and English mention the Arena here. The other languages just say that the season
// ends in two days, so the title has to appear with this body for the player to know which season
// is meant. The two days are fixed here as well and must change together with the title.
inline constexpr BuiltInText SEASON2_BODY = {
    {"이번 투기장 시즌이 이틀 뒤 종료됩니다. 순위를 올릴 시간이 아직 남아있어요.",
     "This Arena season ends in two days. There's still time to climb the ranks.",
     "今シーズンは2日後に終了します。順位を上げるチャンスはまだあります。", "本賽季將於兩天後結束，還有時間提升排名。",
     "本赛季将于两天后结束，还有时间提升排名。", "Die Saison endet in zwei Tagen. Noch kannst du aufsteigen.",
     "La temporada acaba en dos días. Aún puedes subir de puesto.",
     "La saison finit dans deux jours. Il est encore temps de grimper.",
     "Musim ini berakhir dua hari lagi. Masih sempat naik peringkat.",
     "Mùa này kết thúc sau hai ngày. Vẫn còn thời gian leo hạng.", "ซีซันนี้จะจบในอีกสองวัน ยังมีเวลาไต่อันดับ",
     "A temporada termina em dois dias. Ainda dá tempo de subir.",
     "Sezon iki gün sonra bitiyor. Yükselmek için hâlâ vaktin var.",
     "Сезон закончится через два дня. Ещё есть время подняться выше."}};

// Speaks of the last day, while its body says that one day is left. Both hold together only when
// the reminder appears about a day before the season ends, and not in its final minutes.
inline constexpr BuiltInText SEASON1_TITLE = {
    {"투기장 시즌 마지막 날", "Final day of the Arena season", "闘技場シーズン最終日", "競技場賽季最後一天",
     "竞技场赛季最后一天", "Letzter Tag der Arena-Saison", "Último día de la temporada de Arena",
     "Dernier jour de la saison d'Arène", "Hari terakhir musim Arena", "Ngày cuối mùa Đấu Trường", "วันสุดท้ายของซีซันอารีน่า",
     "Último dia da temporada da Arena", "Arena sezonunun son günü", "Последний день сезона Арены"}};

// Depends on its title even more than the two-day text: the Portuguese wording says only that one
// day remains until the end, without naming the season. Pairing it with another title would change
// its meaning.
inline constexpr BuiltInText SEASON1_BODY = {
    {"투기장 시즌 종료가 하루 남았어요. 마지막으로 순위를 확인해보세요.",
     "One day left before the Arena season ends. Check your rank one last time.",
     "シーズン終了まであと1日。最後に順位を確認しましょう。", "賽季只剩一天，最後確認一下排名吧。",
     "赛季只剩一天，最后确认一下排名吧。", "Noch ein Tag bis Saisonende. Prüfe ein letztes Mal deinen Rang.",
     "Queda un día de temporada. Revisa tu puesto por última vez.",
     "Plus qu'un jour de saison. Vérifiez votre rang une dernière fois.",
     "Musim tinggal sehari. Cek peringkatmu sekali lagi.", "Mùa giải chỉ còn một ngày. Hãy xem lại thứ hạng lần cuối.",
     "เหลืออีกวันเดียวก่อนจบซีซัน ตรวจอันดับเป็นครั้งสุดท้าย", "Falta um dia para o fim. Confira sua posição pela última vez.",
     "Sezonun bitmesine bir gün kaldı. Sıranı son kez kontrol et.",
     "До конца сезона один день. Проверьте своё место напоследок."}};

// Announces a season that has already begun, so it must not appear in a gap between two seasons.
// It carries no season number, which lets the same strings serve each new season.
inline constexpr BuiltInText SEASONNEW_TITLE = {
    {"새 투기장 시즌 시작", "New Arena season has begun", "闘技場の新シーズン開幕", "競技場新賽季開始",
     "竞技场新赛季开始", "Die neue Arena-Saison hat begonnen", "Empieza una nueva temporada de Arena",
     "Nouvelle saison d'Arène", "Musim Arena baru dimulai", "Mùa Đấu Trường mới bắt đầu", "ซีซันอารีน่าใหม่เริ่มแล้ว",
     "Começou uma nova temporada da Arena", "Yeni Arena sezonu başladı", "Начался новый сезон Арены"}};

// From German onwards the text says only that the rankings were reset and leaves the new season to
// the title. The first five languages mention both. If a season ever started without a reset, all
// fourteen strings would be wrong.
inline constexpr BuiltInText SEASONNEW_BODY = {
    {"새로운 투기장 시즌이 열렸습니다. 순위표가 초기화됐어요. 다시 도전해보세요!",
     "A new Arena season is here. The rankings have been reset. Time for a fresh challenge!",
     "新シーズンが始まり、順位がリセットされました。再び挑戦しよう！", "新賽季開啟，排名已重置。再次挑戰吧！",
     "新赛季开启，排名已重置。再次挑战吧！", "Die Rangliste wurde zurückgesetzt. Zeit für einen neuen Anlauf!",
     "La clasificación se ha reiniciado. ¡Hora de un nuevo reto!",
     "Le classement est remis à zéro. Relevez un nouveau défi !", "Peringkat telah direset. Saatnya tantangan baru!",
     "Bảng xếp hạng đã được đặt lại. Thử sức lần nữa nào!", "อันดับถูกรีเซ็ตแล้ว มาท้าทายกันใหม่!",
     "O ranking foi reiniciado. Hora de um novo desafio!", "Sıralama sıfırlandı. Yeni bir mücadele zamanı!",
     "Рейтинг обнулён. Время для нового вызова!"}};

// Speaks of rewards that are waiting, without a day number or a reward name, so it can be repeated
// on any day. The second day has its own wording in DAY2_TITLE and DAY2PM_TITLE.
inline constexpr BuiltInText DAILY_TITLE = {
    {"출석 보상이 기다려요", "Your daily rewards await", "ログインボーナスが待っています", "簽到獎勵等你來領",
     "签到奖励等你来领", "Deine Tagesbelohnungen warten", "Tus recompensas diarias te esperan",
     "Vos récompenses du jour vous attendent", "Hadiah harian menantimu", "Quà điểm danh đang chờ bạn",
     "รางวัลรายวันรอคุณอยู่", "Suas recompensas diárias esperam por você", "Günlük ödüllerin seni bekliyor",
     "Вас ждут ежедневные награды"}};

// Tells the player that today's rewards are still unclaimed, which is false for someone who has
// already collected them. A reminder planned ahead therefore has to be dropped or moved once they
// are claimed. Spanish, French, Portuguese and Russian speak only of today's rewards, while the
// others name attendance and events separately.
inline constexpr BuiltInText DAILY_BODY = {
    {"오늘의 출석·이벤트 보상을 아직 받지 않으셨어요. 잊지 말고 챙겨가세요!",
     "You haven't claimed today's attendance and event rewards yet. Don't miss out!",
     "今日のログイン・イベント報酬が未受取です。お忘れなく！", "今天的簽到與活動獎勵還沒領取，別錯過了！",
     "今天的签到与活动奖励还没领取，别错过了！",
     "Du hast die heutigen Login- und Eventbelohnungen noch nicht abgeholt!",
     "Aún no has recogido los premios de hoy. ¡No te los pierdas!",
     "Vous n'avez pas pris vos récompenses du jour. Ne les manquez pas !",
     "Hadiah absensi dan event hari ini belum diambil. Jangan lewatkan!",
     "Bạn chưa nhận quà điểm danh và sự kiện hôm nay. Đừng bỏ lỡ!", "คุณยังไม่ได้รับรางวัลเช็กอินและกิจกรรมวันนี้ อย่าพลาด!",
     "Você ainda não resgatou os prêmios de hoje. Não perca!", "Bugünkü giriş ve etkinlik ödüllerini almadın. Kaçırma!",
     "Вы ещё не забрали сегодняшние награды. Не упустите их!"}};

// The day number is written into each string, in some languages as an ordinal such as "2." in
// Turkish or "2-й" in Russian. Using it for another day means new translations and not just
// another digit.
inline constexpr BuiltInText DAY2_TITLE = {
    {"2일차 출석 보상이 도착했어요!", "Your Day 2 check-in reward has arrived!",
     "2日目のログインボーナスが届きました！", "第2天簽到獎勵已送達！", "第2天签到奖励已送达！",
     "Deine Belohnung für Tag 2 ist da!", "¡Ha llegado tu premio del día 2!",
     "Votre récompense du jour 2 est arrivée !", "Hadiah absensi Hari 2 telah tiba!", "Quà điểm danh Ngày 2 đã đến!",
     "รางวัลเช็กอินวันที่ 2 มาแล้ว!", "Seu prêmio do dia 2 chegou!", "2. gün giriş ödülün geldi!",
     "Награда за 2-й день уже здесь!"}};

// {0} takes the name of the reward. It follows a colon at the end of the first line, so the name
// needs no case ending or article to fit the sentence, and a long one does not push into the call
// to log in. Each translation must keep exactly one {0} and the line break. With a reward called
// "Gem", the English text reads "Today's reward: Gem" above the second line.
inline constexpr BuiltInText DAY2_BODY = {
    {"오늘의 출석 보상: {0}\n지금 접속해서 받아 가세요!", "Today's reward: {0}\nLog in now to claim it!",
     "今日の報酬：{0}\n今すぐ受け取りましょう！", "今日獎勵：{0}\n快上線領取吧！", "今日奖励：{0}\n快上线领取吧！",
     "Heutige Belohnung: {0}\nHol sie dir jetzt!", "Premio de hoy: {0}\n¡Entra y recógelo!",
     "Récompense du jour : {0}\nVenez la récupérer !", "Hadiah hari ini: {0}\nMasuk dan ambil sekarang!",
     "Quà hôm nay: {0}\nVào nhận ngay!", "รางวัลวันนี้: {0}\nเข้าเกมมารับเลย!", "Prêmio de hoje: {0}\nEntre e resgate!",
     "Bugünün ödülü: {0}\nHemen gir ve al!", "Награда дня: {0}\nЗайдите и заберите её!"}};

// States that the chest can be opened now, so it belongs to the moment its waiting time is over.
// Before that, RETURN2H_BODY_CHEST is the text that speaks of it as opening soon.
inline constexpr BuiltInText CHEST_TITLE = {
    {"보물 상자가 열렸어요!", "Your treasure chest is ready!", "宝箱を開けられます！", "寶箱可以開啟了！",
     "宝箱可以开启了！", "Deine Schatztruhe ist bereit!", "¡Tu cofre está listo!", "Votre coffre est prêt !",
     "Peti hartamu sudah siap!", "Rương báu đã sẵn sàng!", "หีบสมบัติพร้อมเปิดแล้ว!", "Seu baú está pronto!",
     "Hazine sandığın hazır!", "Ваш сундук готов!"}};

// The contents, diamonds and summon tickets, are written out in all fourteen languages and not
// filled in. If the chest's contents change, each string must change too, or the reminder promises
// something that the chest does not hold.
inline constexpr BuiltInText CHEST_BODY = {
    {"신규 모험가 선물 상자를 지금 열어 보세요. 다이아와 소환권이 들어 있어요!",
     "Open your Rookie Adventurer chest now. Diamonds and summon tickets inside!",
     "新人冒険者の宝箱を開けよう。ダイヤと召喚券入り！", "快開啟新手冒險家寶箱，內有鑽石與召喚券！",
     "快开启新手冒险家宝箱，内有钻石与召唤券！",
     "Öffne deine Einsteigertruhe: Diamanten und Beschwörungstickets warten!",
     "Abre tu cofre de novato. ¡Contiene diamantes y vales de invocación!",
     "Ouvrez votre coffre de novice : diamants et tickets d'invocation !",
     "Buka peti Petualang Baru. Isinya berlian dan tiket summon!",
     "Mở rương Tân Thủ ngay. Có kim cương và vé triệu hồi!", "เปิดหีบนักผจญภัยมือใหม่เลย มีเพชรและตั๋วอัญเชิญ!",
     "Abra seu baú de novato. Há diamantes e bilhetes de invocação!",
     "Çaylak sandığını aç. İçinde elmas ve çağırma biletleri var!",
     "Откройте сундук новичка. Внутри алмазы и билеты призыва!"}};

// Says that rewards are still growing and gives no number of hours, in spite of the constant's
// name. The delay can therefore change without touching the translations, as long as the reminder
// comes before the rewards are full.
inline constexpr BuiltInText RETURN2H_TITLE = {
    {"휴식 보상이 쌓이고 있어요", "Rest rewards are piling up", "休息報酬がたまっています", "休息獎勵持續累積中",
     "休息奖励持续累积中", "Ruhebelohnungen sammeln sich an", "Se acumulan recompensas de descanso",
     "Les récompenses de repos s'accumulent", "Hadiah istirahat menumpuk", "Thưởng nghỉ ngơi đang tích lũy",
     "รางวัลพักผ่อนกำลังสะสม", "As recompensas de descanso estão acumulando", "Dinlenme ödülleri birikiyor",
     "Награды за отдых копятся"}};

// The name Vorlane stays in Latin letters in every language, but the grammar around it is fitted
// to it. The Korean particle "가" follows a vowel sound, and "Ваш" in Russian is masculine, so
// replacing the name means checking the sentences and not only swapping the word.
inline constexpr BuiltInText RETURN2H_BODY = {
    {"Vorlane가 당신 없이도 사냥 중! 돌아와서 쌓인 보상을 받아가세요.",
     "Your Vorlane keeps hunting without you! Come back and claim what piled up.",
     "Vorlaneは留守中も狩りの最中！戻って報酬を受け取ろう。", "Vorlane仍在狩獵！回來領取累積的獎勵吧。",
     "Vorlane仍在狩猎！回来领取累积的奖励吧。", "Dein Vorlane jagt auch ohne dich! Komm zurück und hol dir die Beute.",
     "¡Tu Vorlane sigue cazando sin ti! Vuelve a por el botín.",
     "Votre Vorlane chasse sans vous ! Revenez chercher le butin.",
     "Vorlane terus berburu tanpamu! Kembali dan ambil hasilnya.", "Vorlane vẫn đang đi săn! Quay lại nhận thưởng nhé.",
     "Vorlane ยังออกล่าอยู่! กลับมารับรางวัลที่สะสมไว้", "Seu Vorlane continua caçando! Volte e pegue o que acumulou.",
     "Vorlane sensiz de avlanıyor! Dön ve birikenleri al.", "Ваш Vorlane охотится и без вас! Вернитесь за добычей."}};

// An alternative to RETURN2H_BODY for a player whose chest is still closed; once it can be opened,
// "soon" is no longer true. {0} stands in brackets after the chest, so the inserted text needs no
// grammatical ending. Japanese and both Chinese texts use full-width brackets around it, but the
// braces themselves are ASCII everywhere and must stay so to be recognized as the same
// placeholder.
inline constexpr BuiltInText RETURN2H_BODY_CHEST = {
    {"Vorlane가 당신 없이도 사냥 중! 보물 상자({0})도 곧 열려요.",
     "Your Vorlane keeps hunting! The treasure chest ({0}) opens soon too.",
     "Vorlaneは狩りの最中！宝箱（{0}）もまもなく開きます。", "Vorlane仍在狩獵！寶箱（{0}）也即將開啟。",
     "Vorlane仍在狩猎！宝箱（{0}）也即将开启。", "Dein Vorlane jagt weiter! Auch die Truhe ({0}) öffnet sich bald.",
     "¡Tu Vorlane sigue cazando! El cofre ({0}) se abrirá pronto.",
     "Votre Vorlane chasse toujours ! Le coffre ({0}) s'ouvre bientôt.",
     "Vorlane terus berburu! Peti harta ({0}) juga segera terbuka.",
     "Vorlane vẫn đang đi săn! Rương báu ({0}) cũng sắp mở.", "Vorlane ยังออกล่าอยู่! หีบสมบัติ ({0}) ก็ใกล้เปิดแล้ว",
     "Seu Vorlane continua caçando! O baú ({0}) abre em breve.",
     "Vorlane avlanmaya devam ediyor! Sandık ({0}) da yakında açılıyor.",
     "Ваш Vorlane на охоте! Скоро откроется и сундук ({0})."}};

// Says that the reward is waiting, where DAY2_TITLE says that it has arrived, so the two can reach
// the same player without repeating each other. It mentions no time of day, and the hour of
// sending can change without new wording.
inline constexpr BuiltInText DAY2PM_TITLE = {
    {"2일차 출석 보상이 기다려요", "Your Day 2 reward is waiting", "2日目の報酬が待っています", "第2天獎勵等你來領",
     "第2天奖励等你来领", "Deine Belohnung für Tag 2 wartet", "Tu premio del día 2 te espera",
     "Votre récompense du jour 2 vous attend", "Hadiah Hari 2 menantimu", "Quà Ngày 2 đang chờ bạn",
     "รางวัลวันที่ 2 รอคุณอยู่", "Seu prêmio do dia 2 está esperando", "2. gün ödülün seni bekliyor",
     "Вас ждёт награда за 2-й день"}};

// Unlike DAY2_BODY it has no placeholder and does not name the reward, so it can be shown as it
// stands. It also promises rest rewards, and the Korean text says that they piled up yesterday.
// That ties it to the player's second day, after a night away, and makes it unsuitable for a later
// day.
inline constexpr BuiltInText DAY2PM_BODY = {
    {"오늘 접속만 해도 2일차 출석 보상을 받을 수 있어요. 어제 쌓인 휴식 보상도 함께!",
     "Just log in today to claim your Day 2 check-in reward, plus the rest rewards that piled up.",
     "今日ログインするだけで2日目の報酬がもらえます。休息報酬も一緒に！",
     "今天登入即可領取第2天簽到獎勵，還有累積的休息獎勵！", "今天登录即可领取第2天签到奖励，还有累积的休息奖励！",
     "Logge dich heute ein und erhalte die Belohnung für Tag 2 samt Ruhebelohnungen.",
     "Entra hoy para recibir el premio del día 2 y las recompensas de descanso.",
     "Connectez-vous pour la récompense du jour 2 et celles du repos.",
     "Masuk hari ini untuk hadiah Hari 2 dan hadiah istirahat yang menumpuk.",
     "Đăng nhập hôm nay để nhận quà Ngày 2 cùng thưởng nghỉ ngơi.", "เข้าเกมวันนี้เพื่อรับรางวัลวันที่ 2 พร้อมรางวัลพักผ่อนที่สะสมไว้",
     "Entre hoje para receber o prêmio do dia 2 e as recompensas de descanso.",
     "Bugün gir, 2. gün ödülünü ve biriken dinlenme ödüllerini al.",
     "Зайдите сегодня и получите награду за 2-й день и награды за отдых."}};

}  // namespace PushTexts

}  // namespace vorlane
