/*
 * Each named shortcut ends in LoadAndPlay, which checks both sound switches, then the clip, and
 * then walks the source pool at most twice: once to find an idle source or count the busy ones,
 * once to reach the randomly picked one. DeclareMethods publishes the shortcuts by name. Awake has
 * to run before Instance can return this controller.
 */
#include "feedback/SoundController.h"

#include "feedback/SoundSettings.h"
#include "platform/scene/Random.h"
#include "platform/services/Log.h"

namespace Modules::RP {

void SoundController::LoadAndPlay(const std::shared_ptr<Engine::AudioClip>& clip) {
    // Muted calls leave before the clip check, so an unset clip is not reported while sound is
    // off.
    if (!SoundEnabled || !SoundSettings::SoundOn()) return;
    if (!clip) {
        if (!_reportedMissingClip)
            Engine::Log::Warning("SoundController on '" + GetSceneObject().GetName() +
                                 "': asked to play a clip that is not set; nothing plays (reported once)");
        _reportedMissingClip = true;
        return;
    }
    // Two passes instead of a list of the busy sources, so that playing a sound allocates nothing.
    int busy = 0;
    for (const auto& ref : _audioSource) {
        Engine::AudioSource* source = ref.Get();
        if (!source) continue;
        if (!source->IsPlaying()) {
            source->Clip = clip;
            source->Play();
            return;
        }
        ++busy;
    }
    // No source is alive, so there is nothing to draw from and the range below would be empty.
    if (busy == 0) return;
    int pick = Engine::Random::Cosmetic().Range(0, busy);
    for (const auto& ref : _audioSource) {
        Engine::AudioSource* source = ref.Get();
        // The pick counts live sources only. With A, a destroyed source and B, busy is 2; a pick
        // of 1 passes A, skips the gap without counting down and lands on B.
        if (!source || pick-- > 0) continue;
        source->Stop();
        source->Clip = clip;
        source->Play();
        return;
    }
}

void SoundController::Awake() {
    _instance = this;
    SoundSettings::Load();
}

void SoundController::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    // UI and animation events refer to these strings, so they must stay as they are even if a C++
    // method is renamed.
    table.Add("OnClick", &SoundController::OnClick);
    table.Add("OnShoot", &SoundController::OnShoot);
    table.Add("OnEnemyHit", &SoundController::OnEnemyHit);
    table.Add("OnPlayerHit", &SoundController::OnPlayerHit);
    table.Add("OnInteractiveObjectActivate", &SoundController::OnInteractiveObjectActivate);
    table.Add("OnLevelWin", &SoundController::OnLevelWin);
    table.Add("OnLevelFail", &SoundController::OnLevelFail);
    table.Add("OnCoinPickup", &SoundController::OnCoinPickup);
    table.Add("OnLadderFall", &SoundController::OnLadderFall);
    table.Add("OnKill", &SoundController::OnKill);
    table.Add("OnArmorBreak", &SoundController::OnArmorBreak);
    table.Add("OnLadderPlanted", &SoundController::OnLadderPlanted);
    table.Add("OnBarrelRoll", &SoundController::OnBarrelRoll);
    table.Add("OnScreenSwitch", &SoundController::OnScreenSwitch);
}

} // namespace Modules::RP
