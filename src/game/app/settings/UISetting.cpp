/*
 * Keeps the player's settings. Each Apply method marks a value on its row, writes it to
 * Preferences and hands it to the part of the game that uses it; LoadSetting runs them with the
 * stored values, and a click runs them with the clicked button's sibling index. Sound differs: a
 * slider changes the volume at once, but its level is stored only by SaveSoundSetting, on closing
 * or quitting. The ultra-low quality level also turns effects and damage numbers off, and leaving
 * it brings the remembered choices back.
 */
#include "game/app/settings/UISetting.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/app/settings/ChoiceRow.h"
#include "game/app/settings/UiWithDrawalPopup.h"
#include "game/app/settings/UmpManager.h"
#include "game/app/settings/VoiceSettingUi.h"
#include "game/app/title/LoginKeys.h"
#include "game/app/title/TouchManager.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Device.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

// These strings name values already stored on players' devices, so changing one sends that setting
// back to its default.
constexpr const char* kQualityKey = "ResolutionIdex";
constexpr const char* kEffectKey = "EffectIndex";
constexpr const char* kDamageTextKey = "DamageTxtIndex";
constexpr const char* kCameraShakeKey = "CameraShakeIndex";
constexpr const char* kVibrationKey = "VibrationIndex";
/// The choices to go back to when the ultra-low level is left.
constexpr const char* kEffectBeforeUltraKey = "UltraLow_PrevEffect";
constexpr const char* kDamageTextBeforeUltraKey = "UltraLow_PrevDmg";
// In the order of soundSliders: music first, then effects.
constexpr std::array kVolumeKeys = {SoundManager::kMusicVolumeKey, SoundManager::kEffectVolumeKey};

/// The quality button after the three frame rates.
constexpr int kUltraLow = 3;
constexpr int kLanguageTab = 2;
constexpr float kUltraLowToastSeconds = 2.5f;

/// Marks the value on its row, once the popup's widgets are made, and stores it. Gives whether that is "on".
bool Take(Ref<ChoiceRow> row, const char* key, int value) {
    if (row) row->Show(value);
    Preferences::SetInt(key, value);
    return value == 1;
}

/// The value of an on/off row that a preference names.
int StoredSwitch(const char* key, int fallback) {
    // Any stored value other than 1 counts as off, so a 2 gives 0.
    return Preferences::GetInt(key, fallback) == 1 ? 1 : 0;
}

int StoredQuality() {
    // The ultra-low level has a preference of its own and leaves 0 under kQualityKey, so it must
    // be checked first or the row would show the lowest choice. A stored 7 is read as 2.
    return LowSpecMode::UltraOn() ? kUltraLow : std::clamp(Preferences::GetInt(kQualityKey, 1), 0, kUltraLow - 1);
}

}  // namespace

void UISetting::OnCreate() {
    LoadSetting();
    SetLoginInfo();
}

void UISetting::PopupOpen() {
    SetActiveChildObj(true);
    OnClickTopTab(0);
    withdrawalPopup->Hide();
    // The session may have lowered the stored frame rate since it was loaded.
    ShowStored();
    SetAccountInfo();
    SetLoginInfo();
    VoiceSettingUi::Ensure(this);
    // Before the arrangement, which breaks the shown links into lines.
    privacyOptionsBtn->SetActive(UmpManager::Instance && UmpManager::Instance->isEU);
    ArrangeForScreen(true);
}

void UISetting::PopupClose() {
    // The levels live only in the sliders until now, so they must be put into Preferences before
    // the flush.
    SaveSoundSetting();
    Preferences::Flush();
    SetActiveChildObj(false);
    withdrawalPopup->Hide();
}

// Once the account is deleted nothing is written, so quitting does not put levels back into the
// preferences.
void UISetting::OnAppQuit() {
    // Quitting with the popup open closes it as far as the levels are concerned.
    if (!IsOpen() || accountDeleted) return;
    SaveSoundSetting();
    Preferences::Flush();
}

void UISetting::OnTouchBack() {
    // The first back answers the withdrawal popup with no; only the next one reaches this popup.
    if (withdrawalPopup->IsShown()) {
        withdrawalPopup->OnClickNo();
    } else {
        UIPopup::OnTouchBack();
    }
}

void UISetting::OnClickTopTab(int tab) {
    // Keeps the sample sound quiet until SettingSound runs again.
    IsTestSound = false;
    tabs->Select(tab);
    for (int index = 0; index < std::ssize(tabRoots); ++index) tabRoots.at(index)->SetActive(index == tab);
    if (tab == kLanguageTab) RefreshLanguageScroll();
    FitWindowToTab();
}

void UISetting::LoadSetting() {
    LanguageValue = static_cast<int>(Utility::Language());
    ApplyQuality(StoredQuality(), false);
    ApplyCameraShake(StoredSwitch(kCameraShakeKey, 1));
    ApplyEffect(StoredSwitch(kEffectKey, 1));
    ApplyDamageText(StoredSwitch(kDamageTextKey, 1));
    ApplyVibration(StoredSwitch(kVibrationKey, 0));
    ApplyTags(StoredSwitch(CharacterInfoTag::kShowTagsKey, 1));
    // Read as it is, since StoredSwitch would turn a choice above 1 into 0.
    ApplyAutoSleep(Preferences::GetInt(TouchManager::kAutoSleepKey, 1));
    ApplyPush(StoredSwitch(LoginKeys::kPushAllowed, 0) == 1);

    SoundManager::Instance()->SetOriginalVolumeBgm(Preferences::GetFloat(kVolumeKeys.at(0), 1));
    SoundManager::Instance()->SetOriginalVolumeEffect(Preferences::GetFloat(kVolumeKeys.at(1), 1));
    SettingLanguage();
}

// Only fills in the widgets. Calling LoadSetting here instead would apply everything again, and
// ApplyVibration would give its sample on each opening.
void UISetting::ShowStored() {
    qualityRow->Show(StoredQuality());
    cameraShakeRow->Show(StoredSwitch(kCameraShakeKey, 1));
    effectRow->Show(StoredSwitch(kEffectKey, 1));
    damageTextRow->Show(StoredSwitch(kDamageTextKey, 1));
    vibrationRow->Show(StoredSwitch(kVibrationKey, 0));
    tagRow->Show(StoredSwitch(CharacterInfoTag::kShowTagsKey, 1));
    sleepRow->Show(Preferences::GetInt(TouchManager::kAutoSleepKey, 1));
    pushRow->Show(StoredSwitch(LoginKeys::kPushAllowed, 0));
    for (std::size_t index = 0; index < soundSliders.size(); ++index) {
        const Ref<Slider>& slider = soundSliders.at(index);
        // Set quietly so that filling the slider in does not pass for a move by the player.
        slider->SetValueQuietly(Preferences::GetFloat(kVolumeKeys.at(index), 1));
        slider->label->SetText(ToText(TruncToInt(slider->Value() * 100)));
    }
    MarkLanguage();
}

// ---- Graphics and play ----

void UISetting::ApplyResolution(Ref<Node> row, bool userAction) {
    ApplyQuality(row->SiblingIndex(), userAction);
}

void UISetting::ApplyQuality(int index, bool userAction) {
    const bool isUltra = index == kUltraLow;
    // Must be read before the preference is written below, or the change of level could go
    // unnoticed.
    const bool wasUltra = LowSpecMode::UltraOn();
    if (qualityRow) qualityRow->Show(index);
    // Picking ultra-low stores 0 here and 1 under LowSpecMode::PREF; picking the third button
    // stores 2 and 0.
    Preferences::SetInt(kQualityKey, isUltra ? 0 : index);
    Preferences::SetInt(LowSpecMode::PREF, isUltra ? 1 : 0);
    // Clicking ultra-low a second time must not count as a change, or the switched-off effects
    // would be remembered as the choices to go back to.
    if (userAction && isUltra != wasUltra) SwitchUltraLow(isUltra);

    // A session that is still to be made does this when it starts.
    if (GameManager::Instance) GameManager::Instance->SetFrameRate();
}

void UISetting::SwitchUltraLow(bool on) {
    // The remembered choices replace whatever was picked during ultra-low; if none were stored,
    // both come back on.
    if (!on) {
        ApplyEffect(StoredSwitch(kEffectBeforeUltraKey, 1));
        ApplyDamageText(StoredSwitch(kDamageTextBeforeUltraKey, 1));
        return;
    }

    // Remembered before the two calls below set both to off. With effects on and damage numbers
    // off this stores 1 and 0, and leaving the level applies just those.
    Preferences::SetInt(kEffectBeforeUltraKey, canPlayEffect ? 1 : 0);
    Preferences::SetInt(kDamageTextBeforeUltraKey, IsDamageTxt ? 1 : 0);
    ApplyEffect(0);
    ApplyDamageText(0);
    const std::string message =
        UiText::Get("UI_Setting_UltraLow_On", "그래픽을 가장 가볍게 낮췄어요. 이펙트·데미지 숫자도 꺼졌어요",
                    "Graphics set to the lightest level. Effects and damage numbers are off");
    UISystem::Instance->SetMsg(message, kUltraLowToastSeconds);
}

void UISetting::SettingEffect(Ref<Node> row) {
    ApplyEffect(row->SiblingIndex());
}

void UISetting::SettingDamageText(Ref<Node> row) {
    ApplyDamageText(row->SiblingIndex());
}

void UISetting::SettingCameraShake(Ref<Node> row) {
    ApplyCameraShake(row->SiblingIndex());
}

void UISetting::SettingVibration(Ref<Node> row) {
    ApplyVibration(row->SiblingIndex());
}

void UISetting::SettingInGameHPGaugeOrNickName(Ref<Node> row) {
    ApplyTags(row->SiblingIndex());
}

void UISetting::SettingAutoSleepMode(Ref<Node> row) {
    ApplyAutoSleep(row->SiblingIndex());
}

void UISetting::ApplyEffect(int value) {
    canPlayEffect = Take(effectRow, kEffectKey, value);
}

void UISetting::ApplyDamageText(int value) {
    IsDamageTxt = Take(damageTextRow, kDamageTextKey, value);
}

void UISetting::ApplyCameraShake(int value) {
    IsCameraShake = Take(cameraShakeRow, kCameraShakeKey, value);
}

void UISetting::ApplyVibration(int value) {
    isVibration = Take(vibrationRow, kVibrationKey, value);
    // A sample, but not when the stored choice is loaded.
    if (std::exchange(isLoadedVibration, true) && isVibration) Device::Vibrate();
}

void UISetting::ApplyTags(int value) {
    // SetActiveTags is given no value, so the choice has to be stored before it is called.
    Take(tagRow, CharacterInfoTag::kShowTagsKey, value);
    if (CharacterInfoTagManager::Instance) CharacterInfoTagManager::Instance->SetActiveTags();
}

void UISetting::ApplyAutoSleep(int value) {
    // The same order as in ApplyTags: the new time is set with no argument, after the choice is
    // stored.
    Take(sleepRow, TouchManager::kAutoSleepKey, value);
    TouchManager::Instance()->SetEnterSleepModeTime();
}

// ---- Sound ----

void UISetting::SettingSound(Ref<Slider> slider) {
    // From here on OnValueChangeSoundSlide plays its sample, until a tab is picked.
    IsTestSound = true;
    const float level = slider->Value();
    // Cut, not rounded: a level of 0.756 reads as 75.
    slider->label->SetText(ToText(TruncToInt(level * 100)));
    if (slider == soundSliders.front()) {
        SoundManager::Instance()->SetOriginalVolumeBgm(level);
    } else {
        SoundManager::Instance()->SetOriginalVolumeEffect(level);
    }
}

void UISetting::OnValueChangeSoundSlide(Ref<Slider> slider) const {
    // The sample is an effect played at this slider's own level, so the music slider is heard
    // through it too.
    if (IsTestSound) SoundManager::Instance()->PlayEffectWithVolume(SOUND_EFFECT::NO_41, slider->Value());
}

void UISetting::OnClickMaxSound(Ref<Slider> slider) {
    // The quiet set is followed by an explicit call, so the label, the volume and the test flag
    // are still brought up to date.
    slider->SetValueQuietly(1);
    SettingSound(slider);
}

void UISetting::OnClickMinSound(Ref<Slider> slider) {
    slider->SetValueQuietly(0);
    SettingSound(slider);
}

// Stores what the sliders show, so ShowStored must have filled them first. Slider and key are
// paired by index, and a slider without a key would make at() throw.
void UISetting::SaveSoundSetting() const {
    for (std::size_t index = 0; index < soundSliders.size(); ++index) {
        Preferences::SetFloat(kVolumeKeys.at(index), soundSliders.at(index)->Value());
    }
}

}  // namespace vorlane
