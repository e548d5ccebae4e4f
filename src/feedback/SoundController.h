#pragma once
// The one way the game plays sound effects: a scene component with a small pool of audio sources and
// the game's clips. LoadAndPlay puts a clip on the first source that is not playing; when every source
// plays, a randomly chosen one is cut off and reused (drawn from the engine's cosmetic stream, so sounds
// never shift play), so a new sound never waits and at most as many sounds overlap as there are sources.
// Instance is the controller whose object was created last (one per game scene).
// Limitations: sources that were destroyed are skipped; an unset clip plays nothing (reported once).
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Modules::RP {

class SoundController : public Engine::Component {
public:
    // The controller every caller plays through, or nullptr before one exists.
    static SoundController* Instance() { return _instance.Get(); }

    // Sounds play only while true (and while the player's sound setting is on, SoundSettings).
    bool SoundEnabled = true;
    // The channels, tried in this order.
    std::vector<Engine::Ref<Engine::AudioSource>> _audioSource;
    std::shared_ptr<Engine::AudioClip> _click;        // button press
    std::shared_ptr<Engine::AudioClip> _shoot;        // the archer's shot
    std::shared_ptr<Engine::AudioClip> _hit;          // an enemy was hit
    std::shared_ptr<Engine::AudioClip> _playerHit;    // the archer was hit
    std::shared_ptr<Engine::AudioClip> _activeObject; // a ladder or barrel was activated
    std::shared_ptr<Engine::AudioClip> _levelWin;     // round won
    std::shared_ptr<Engine::AudioClip> _levelFail;    // round lost
    std::shared_ptr<Engine::AudioClip> _coin;         // coin pickup
    std::shared_ptr<Engine::AudioClip> _onLadderFall; // a knocked-over ladder landed
    std::shared_ptr<Engine::AudioClip> _kill;          // an enemy died
    std::shared_ptr<Engine::AudioClip> _armorBreak;    // a piece of armour came off
    std::shared_ptr<Engine::AudioClip> _ladderPlanted; // a carrier set its ladder against the wall
    std::shared_ptr<Engine::AudioClip> _barrelRoll;    // a released barrel rolls down the wall
    std::shared_ptr<Engine::AudioClip> _screenSwitch;  // another screen came up

    // Plays `clip` on a free source, or on a random busy one when none is free.
    void LoadAndPlay(const std::shared_ptr<Engine::AudioClip>& clip);
    // LoadAndPlay of the matching clip.
    void OnClick() { LoadAndPlay(_click); }
    void OnShoot() { LoadAndPlay(_shoot); }
    void OnEnemyHit() { LoadAndPlay(_hit); }
    void OnPlayerHit() { LoadAndPlay(_playerHit); }
    void OnInteractiveObjectActivate() { LoadAndPlay(_activeObject); }
    void OnLevelWin() { LoadAndPlay(_levelWin); }
    void OnLevelFail() { LoadAndPlay(_levelFail); }
    void OnCoinPickup() { LoadAndPlay(_coin); }
    void OnLadderFall() { LoadAndPlay(_onLadderFall); }
    void OnKill() { LoadAndPlay(_kill); }
    void OnArmorBreak() { LoadAndPlay(_armorBreak); }
    void OnLadderPlanted() { LoadAndPlay(_ladderPlanted); }
    void OnBarrelRoll() { LoadAndPlay(_barrelRoll); }
    void OnScreenSwitch() { LoadAndPlay(_screenSwitch); }

protected:
    // Becomes the instance and reads the player's sound setting.
    void Awake() override;
    // The shortcuts are callable by name (UI events and animation events connect to them).
    void DeclareMethods(Engine::MethodTable& table) override;

private:
    static inline Engine::Ref<SoundController> _instance;
    bool _reportedMissingClip = false;
};

} // namespace Modules::RP
