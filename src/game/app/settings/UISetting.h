#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/RunState.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class ChoiceRow;
class Grid;
class Label;
class Slider;
class TabStrip;
class TextInput;
class UiWithDrawalPopup;

/// The settings popup, with the tabs graphics, sound, language and account. It applies the stored settings when its
/// scene is built.
class UISetting : public UIPopup {
public:
    static constexpr int kCouponLength = 24;

    static inline Ref<UISetting> Instance;

    // ---- What the battle reads while it plays ----

    static inline bool canPlayEffect = true;  ///< Whether the battle's purely visual effects are shown.
    static inline bool IsCameraShake = true;
    static inline bool IsDamageTxt = true;  ///< Whether numbers float over the actors.
    static inline const bool kKept = RunState::Keep(canPlayEffect, IsCameraShake, IsDamageTxt);
    bool isVibration = false;  ///< The device vibrates when a fever starts.
    int LanguageValue = 0;     ///< The stored language when the popup was made.
    bool IsAgreePush = false;

    // ---- The frame, graphics and sound (UISetting.cpp). A row's handler takes the clicked button. ----

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;
    void OnClickTopTab(int tab);

    /// Applies the stored settings; the popup's widgets need not be made.
    void LoadSetting();
    void SettingResloution(Ref<Node> row) { ApplyResolution(row, true); }
    /// @param userAction lets the ultra-low level switch the effects and numbers off, and back.
    void ApplyResolution(Ref<Node> row, bool userAction);
    void SettingEffect(Ref<Node> row);
    void SettingDamageText(Ref<Node> row);
    void SettingCameraShake(Ref<Node> row);
    void SettingVibration(Ref<Node> row);
    void SettingInGameHPGaugeOrNickName(Ref<Node> row);
    void SettingAutoSleepMode(Ref<Node> row);

    /// Applies the slider's level at once; closing the popup stores it.
    void SettingSound(Ref<Slider> slider);
    /// Plays a sample at the slider's level, if one has been set since the tab was chosen.
    void OnValueChangeSoundSlide(Ref<Slider> slider) const;
    void OnClickMaxSound(Ref<Slider> slider);
    void OnClickMinSound(Ref<Slider> slider);
    void SaveSoundSetting() const;

    // ---- Language and push notices (UISettingLanguage.cpp) ----

    /// Has Chinese characters drawn in the forms of the stored language.
    static void ApplyHanStyle();
    /// Marks and stores the language: at first the stored one, after a choice the chosen one, with a reload.
    void SettingLanguage();
    void OnClickCheckBox(const std::string& name);
    /// The change is confirmed: saves the stage to come back to, then restarts.
    void SetGameStage();
    void SettingRestartIngame();
    void RefreshLanguageScroll();
    /// Follows the device's notification permission.
    Routine CheckPush();

    // ---- Linking an account (UISettingLink.cpp) ----

    void SetLoginInfo();
    static bool IsLoginAccount();
    void OnClickGoogleLogin();
    void OnClickAppleLogin();
    /// After a sign-in, which has either linked the guest or landed on another user.
    Routine HandleInGameSocialLink(std::string prevUid, std::string platform);
    static std::string FmtAccount(std::string_view label, const std::string& nick, int level, std::int64_t power);
    static Routine SwitchKeepExisting();
    /// @param firstLink the other user had no save, which earns the link reward.
    static Routine SwitchOverwriteWithGuest(bool firstLink);

    // ---- Signing out, withdrawal, coupons and support (UISettingAccount.cpp) ----

    void SetAccountInfo();
    void OnClickCopyUuid();
    void OnClickSignOut();
    void OpenNoticeSignOut();
    void SignOut();
    /// Signs out only once the progress is safe in the cloud.
    Routine LogoutFlow();
    void OnClickAccountWithdrawal();
    void AccountWithdrawalFinish();
    void OnClickCouponRedeem();
    void OnClickCenter();
    void OnClickProvision();
    void OnClickPrivacy();
    void OnClickLounge();
    void OnClickEUGDPR();

    Ref<Node> SoundRoot;
    Ref<TextInput> couponInput;

private:
    // UISettingLayout.cpp
    void BuildLayout() override;
    void BuildGraphicsTab(Ref<Node> root);
    void BuildSoundTab(Ref<Node> root);
    void BuildLanguageTab(Ref<Node> root);
    void BuildAccountTab(Ref<Node> root);
    void BuildLinkRow(Ref<Node> rows);
    void BuildCouponUi(Ref<Node> rows);
    void BuildAccountButtons(Ref<Node> root);
    void EnsureUuidCopyButton();
    void AddLanguageRow(const std::string& name, const std::string& label);
    /// Lays the popup out for the screen's orientation, when that changed or `force`: upright, a narrower window
    /// whose rows put their title above their controls, so that the texts keep their size.
    void ArrangeForScreen(bool force);
    /// Ends the window below the rows of the tab that is shown, whose top and tabs stay in place as far as the
    /// screen's height allows.
    void FitWindowToTab();
    /// Moves a row between its wide shape and its upright one.
    void ShapeCard(Ref<Node> card, bool upright);
    void OnLateFrame() override {
        if (IsBuilt()) ArrangeForScreen(false);
    }
    /// What the battle reads is applied from the preferences when the scene is made; the rows show it once opened.
    bool BuildsWhenOpened() const override { return true; }

    void OnCreate() override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

    void SwitchUltraLow(bool on);
    // Each applies and stores a row's value, the index of its button, and marks it on the row once that is made.
    void ApplyQuality(int index, bool userAction);
    void ApplyEffect(int value);
    void ApplyDamageText(int value);
    void ApplyCameraShake(int value);
    void ApplyVibration(int value);
    void ApplyTags(int value);
    void ApplyAutoSleep(int value);
    void ApplyPush(bool agreed);
    /// Marks every row, slider and language as stored, for the opening.
    void ShowStored();
    void MarkLanguage();
    void AddLanguageRows();
    void OnClickPushAlarm(Ref<Node> row) { ApplyPush(row->SiblingIndex() == 1); }
    std::function<void(bool)> AfterSignIn(std::string platform);
    Routine FinishLink(std::string platform);
    Routine ChooseBetweenAccounts();

    static constinit inline bool _mismatchWarned = false;
    static inline const bool kWarnedKept = RunState::Keep(_mismatchWarned);

    bool IsTestSound = false;
    bool isLoadedVibration = false;
    bool couponBusy = false;
    bool accountDeleted = false;  ///< Every preference is gone, and none may come back on quitting.
    std::string SelectLanguage;   ///< The name of the row last chosen.

    Ref<TabStrip> tabs;
    std::vector<Ref<Node>> tabRoots;
    Ref<ChoiceRow> qualityRow, effectRow, damageTextRow, cameraShakeRow, vibrationRow, tagRow, sleepRow, pushRow;
    std::vector<Ref<Slider>> soundSliders;  ///< Music, then effects.
    Ref<Grid> languageGrid;
    std::vector<Ref<Grid>> rowLists;  ///< The rows of graphics, sound and account.
    bool arrangedUpright = false;
    float fittedHeight = 0;  ///< Of the screen, in units, when the window was last fitted to its tab.
    /// The rows now in their upright shape, each with its title's width in the wide one.
    std::vector<std::pair<Ref<Node>, float>> uprightCards;
    std::vector<Ref<Node>> CheckBoxObj;
    std::vector<Ref<Node>> CheckMarkObj;
    Ref<Label> nickNameTxt, userIdTxt;
    Ref<Node> _uuidCopyBtn;
    Ref<Node> googleLinkBtn, appleLinkBtn, googleLinkedMark, appleLinkedMark;
    Ref<Node> privacyOptionsBtn;
    Ref<UiWithDrawalPopup> withdrawalPopup;
};

}  // namespace vorlane
