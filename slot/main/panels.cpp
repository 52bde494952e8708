// OlvarSlots' panels: the pay table, boosts, rate-us, quit and no-connection panels with their
// buttons, the store and privacy links (through the device service only), the back key, and the
// settings panel (sound, music, window mode) kept in the preference store.
#include "slot/main/panels.h"

#include <algorithm>
#include <string>

#include "core/audio.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "core/ui.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/volumes.h"
#include "slot/shared/controls.h"

namespace sundral {

using machine::Shown;

namespace {

// Show and Hide accept an empty reference, so a scene that lacks a panel turns the call into a
// no-op and callers need no test of their own.
void Hide(const Ref<GameObject>& panel) {
    if (panel) panel->SetActive(false);
}
void Show(const Ref<GameObject>& panel) {
    if (panel) panel->SetActive(true);
}

// Only a stored 1 means on. A stored 0 or 2 gives off even when byDefault is true; the default
// counts only while the key is absent.
bool StoredSwitch(const Prefs& prefs, std::string_view key, bool byDefault) {
    if (!prefs.HasKey(key)) return byDefault;
    return prefs.GetInt(key) == 1;
}

// A player counts as music if it is the spin background, sits on the bonus background object, or
// has "Music" in its object's name (case matters). Everything else follows the sound switch, so
// renaming an object can move it to the other switch.
bool IsMusic(const AudioSource& source, const OlvarSlots& slots) {
    if (slots.backgroundSpinAudio.Get() == &source) return true;
    if (&source.gameObject() == slots.bonusInfo.bonusBackground.Get()) return true;
    return source.gameObject().name.find("Music") != std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings kept for the run and between runs
// ---------------------------------------------------------------------------------------------

const ServiceSettings* LinkSettingsOf(Engine& engine) {
    // The services keep ownership of the settings; callers borrow the pointer and must test it for
    // nullptr before use.
    if (!engine.services.settings)
        engine.log.ErrorOnce("SLOT:no-service-settings", "SLOT: this run has no service settings; links are not opened");
    return engine.services.settings.get();
}

PlayerSettings LoadPlayerSettings(const Prefs& prefs) {
    return {.sound = StoredSwitch(prefs, prefkeys::kSettingsSound, true),
            .music = StoredSwitch(prefs, prefkeys::kSettingsMusic, true),
            .fullscreen = StoredSwitch(prefs, prefkeys::kSettingsFullscreen, false)};
}

// Writes 1 or 0, the form StoredSwitch reads back. After the first store all three keys exist, so
// the defaults no longer apply.
void StorePlayerSettings(Prefs& prefs, const PlayerSettings& settings) {
    prefs.SetInt(prefkeys::kSettingsSound, settings.sound ? 1 : 0);
    prefs.SetInt(prefkeys::kSettingsMusic, settings.music ? 1 : 0);
    prefs.SetInt(prefkeys::kSettingsFullscreen, settings.fullscreen ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Pay table and boosts
// ---------------------------------------------------------------------------------------------

void OlvarSlots::PayTable() { PaytableOpen(); }

void OlvarSlots::PaytableOpen() { Show(Paytable); }

void OlvarSlots::PaytableClose() { Hide(Paytable); }

void OlvarSlots::ClosePayTable() { PaytableClose(); }

void OlvarSlots::Boost() {
    if (userData) Show(boostPanel);
}

void OlvarSlots::quitboostpanel() { Hide(boostPanel); }

// ---------------------------------------------------------------------------------------------
// Rate us, no connection, quit, privacy
// ---------------------------------------------------------------------------------------------

void OlvarSlots::rateuson() {
    // Accepting moves the counter on by 10 (5 becomes 15) and puts it in the preferences before
    // the link is opened.
    if (userData) {
        userData->review = false;
        userData->counterrateUs += 10;
        userData->rateusactive = true;
        engine().services.prefs->SetInt(prefkeys::kRateUsCounter, userData->counterrateUs);
    }
    // Hidden before the links are looked up, so the panel closes even in a run without service
    // settings.
    Hide(RateUs);
    Device& device = *engine().services.device;
    if (const ServiceSettings* links = LinkSettingsOf(engine())) device.OpenUrl(links->StorePageUrl(device.Platform()));
}

// Declining clears only the review flag; the counter and rateusactive stay as they were.
void OlvarSlots::rateusoff() {
    if (userData) userData->review = false;
    Hide(RateUs);
}

void OlvarSlots::CloseInternetPanel() { Hide(NoInternetPanel); }

void OlvarSlots::No() { Hide(QuitPanel); }

void OlvarSlots::Yes() { engine().services.device->Quit(); }

void OlvarSlots::PrivacyPolicy() {
    if (const ServiceSettings* links = LinkSettingsOf(engine())) engine().services.device->OpenUrl(links->privacyPolicyUrl);
}

// ---------------------------------------------------------------------------------------------
// The back key
// ---------------------------------------------------------------------------------------------

void OlvarSlots::HandleBackKey() {
    // One key press deals with one panel: the first shown in the order below. With RateUs and
    // Paytable both up, the first press hides RateUs and the second the pay table.
    if (!input().GetKeyDown(Key::Escape)) return;
    if (Shown(DoubleWinPanel)) {
        Hide(DoubleWinPanel);
    } else if (Shown(RateUs)) {
        Hide(RateUs);
        // Leaves the same state as rateusoff, so the back key counts as declining.
        if (userData) userData->review = false;
    } else if (Shown(boostPanel)) {
        Hide(boostPanel);
    } else if (Shown(isOutofMoney)) {
        Hide(isOutofMoney);
    } else if (Shown(BonusSpinPanel)) {
        // This panel is not simply hidden; the key takes the BonusSpinWin path instead.
        BonusSpinWin();
    } else if (auto own = std::find_if(featurePanels.begin(), featurePanels.end(), Shown); own != featurePanels.end()) {
        // Only the first shown panel in list order closes; others wait for further presses.
        Hide(*own);
    } else if (Shown(settingsPanel)) {
        // the panels a player opens with a button close before the quit question comes up
        Hide(settingsPanel);
    } else if (Shown(Paytable)) {
        Hide(Paytable);
    } else if (QuitPanel) {
        // With nothing else open the key toggles the quit question, so a second press takes it
        // away again.
        QuitPanel->SetActive(!QuitPanel->IsActiveSelf());
    }
}

// ---------------------------------------------------------------------------------------------
// The settings panel
// ---------------------------------------------------------------------------------------------

void OlvarSlots::LoadSettingsOnce() {
    // Later calls must not read the store again, as the fields hold the current choice from here
    // on.
    if (settingsLoaded) return;
    settingsLoaded = true;
    const PlayerSettings stored = LoadPlayerSettings(*engine().services.prefs);
    settingsSound = stored.sound;
    settingsMusic = stored.music;
    settingsFullscreen = stored.fullscreen;
}

void OlvarSlots::SaveSettings() {
    // All three switches are written together, so LoadSettingsOnce must have run first; otherwise
    // fields not yet loaded would overwrite the stored choices.
    StorePlayerSettings(*engine().services.prefs,
                        {.sound = settingsSound, .music = settingsMusic, .fullscreen = settingsFullscreen});
    RefreshSettingsPanel();
}

void OlvarSlots::Settings() {
    LoadSettingsOnce();
    RefreshSettingsPanel();
    Show(settingsPanel);
}

void OlvarSlots::SettingsClose() { Hide(settingsPanel); }

void OlvarSlots::SettingsSound() {
    // The flip must start from the stored value: a stored off becomes on at the first press.
    LoadSettingsOnce();
    settingsSound = !settingsSound;
    SaveSettings();
    KeepAudioSettings();
}

void OlvarSlots::SettingsMusic() {
    LoadSettingsOnce();
    settingsMusic = !settingsMusic;
    SaveSettings();
    KeepAudioSettings();
}

void OlvarSlots::SettingsFullscreen() {
    LoadSettingsOnce();
    settingsFullscreen = !settingsFullscreen;
    SaveSettings();
    // The choice is already saved here, so it is kept whether or not a hook is set. An empty
    // std::function must not be called, hence the test.
    const WindowModeHook& hook = engine().runState.Get<WindowModeHook>();
    if (hook.setFullscreen)
        hook.setFullscreen(settingsFullscreen);
    else
        log().Info(std::string("SETTINGS: ") + (settingsFullscreen ? "full screen" : "window") +
                   " from the next start");
}

void OlvarSlots::KeepAudioSettings() {
    LoadSettingsOnce();
    // the switches are also the mutes of the volume settings, heard in every scene
    ApplyAudioMix(engine());
    // On the first frame and at each switch; the reels' players, made anew for each spin, take
    // the setting when they are made.
    for (AudioSource* source : engine().FindObjectsOfType<AudioSource>()) {
        // With music off and sound on, a music player gets mute = true and any other player false.
        const bool mute = IsMusic(*source, *this) ? !settingsMusic : !settingsSound;
        if (source->mute != mute) source->mute = mute;
    }
}

void OlvarSlots::RefreshSettingsPanel() {
    // Settings calls this before showing the panel, so the labels are right when it appears.
    if (!settingsPanel) return;
    for (UIText* text : settingsPanel->GetComponentsInChildren<UIText>(true)) {
        // Labels are matched by object name; one renamed in the scene would keep its old text.
        const std::string& name = text->gameObject().name;
        if (name == "SoundState") text->text = settingsSound ? "ON" : "OFF";
        else if (name == "MusicState") text->text = settingsMusic ? "ON" : "OFF";
        else if (name == "WindowState") text->text = settingsFullscreen ? "FULL SCREEN" : "WINDOW";
    }
}

}  // namespace sundral
