#pragma once
// The autoplay bot: plays the running game through the same input a player has. Every frame (as a
// feeder of the input, like a script) it reads the field from the game's world, lets the policy
// (BotPolicy.h) choose where to run and drags a thumb on the joystick there; on the screens it taps
// the buttons a player would (start, bonus, shops, next, restart). It also keeps a record of every
// round it played for the balance report.
// Deterministic: it draws no random numbers and reads only game state, so a seeded run plays the same.
// Limitations: one bot per runtime; it reads the first game world found (as the state dump does).
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/lib/BotPolicy.h"
#include "platform/input/Input.h"

namespace App {

class Runtime;

// What happened in one round the bot played.
struct RoundRecord {
    int Level = 0;           // 1-based level number
    bool Won = false;
    double Seconds = 0.0;    // from the start of play to the won or lost state
    float HPLeft = 0.0f;
    float MaxHP = 0.0f;
    int CoinsEarned = 0;     // the purse after the result screen less the purse at the start of play
    int ReachedTop = 0;      // enemies that got onto the wall
    int LaddersDown = 0;     // ladders knocked over
    int BarrelsUsed = 0;
    int BonusesPicked = 0;
    std::string LostTo;      // "strike" (health ran out), "touch" (killed at once), "" when won
};

struct BotSettings {
    bool Moves = true;       // false: a player who never touches the joystick (still taps the screens)
    bool BuysUpgrades = true;
    Autoplay::PolicySettings Policy;
};

// Whether the barrel shop is offered on entering this level (0-based) from the one before, by the
// configuration the booted game loaded.
bool BarrelShopBefore(Runtime& runtime, int level);

class Bot {
public:
    explicit Bot(Runtime& runtime, BotSettings settings = {});
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Plays from the runtime's input every frame.
    void Attach();
    void Detach();
    // One step at engine time `now`: read the game, push input, tap screens.
    void Update(double now, Engine::Input& input);

    const std::vector<RoundRecord>& GetRounds() const { return _rounds; }

private:
    struct Round {
        bool Active = false;
        bool Ended = false;
        RoundRecord Record;
        double StartTime = 0.0;
        int StartPurse = 0;
        float LastHP = 0.0f;
        bool SawPlayer = false;
        float StrikeThreat = 0.0f; // the hardest strike an enemy on the wall could deal at the last look
        std::set<unsigned long long> OnWall;   // enemies seen on the wall
        std::set<unsigned long long> Ladders;  // ladders standing at the last look
        std::set<unsigned long long> UsedBarrels;
        double ResultSeenAt = -1.0;
    };

    void Steer(double now, Engine::Input& input);
    void Release(Engine::Input& input);
    bool HandleScreens(double now, Engine::Input& input);
    bool Due(const std::string& screen, double now);
    void TrackRound(double now);
    void FinishRecord();

    Runtime& _runtime;
    BotSettings _settings;
    int _feederId = 0;
    Engine::Input::Token _input;
    bool _holding = false;
    float _heldOffset = 0.0f;
    std::string _screen;       // the screen being answered
    double _screenSince = 0.0; // when it was first seen
    double _lastTap = -1.0;
    int _upgradeClicks = 0;    // purchases tried on the current start screen
    bool _barrelTried = false;
    std::vector<Autoplay::ShopOffer> _upgradeOffers; // the upgrade shop's offers at the last look
    int _bonusesPicked = 0;    // bonus taps since the last round record
    Round _round;
    std::vector<RoundRecord> _rounds;
};

} // namespace App
