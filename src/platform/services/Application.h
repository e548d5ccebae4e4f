#pragma once
// Process-wide application settings the game may change: frame pacing and the device's plain
// vibration. The window backend reads the pacing values; headless runs only record them.
// Also the record of content that failed to load while running (a scene, a level): the game keeps
// running as it can, and a headless run ends with a non-zero exit code.
#include <string>

namespace Engine::Application {

// Frames per second the frame limiter aims at (-1: unlimited).
int TargetFrameRate();
void SetTargetFrameRate(int fps);
// Vertical synchronisation: 0 off, 1 every refresh.
int VSyncCount();
void SetVSyncCount(int count);
// A request from the game (its pause button) to pause play; the window runner takes it once per frame
// and pauses. Headless runs never take it, so they keep running.
void RequestPause();
// True once after RequestPause; clears the request.
bool TakePauseRequest();

// Records that something the game needed could not be loaded (already logged by the caller).
void ReportLoadFailure(const std::string& what);
// Number of load failures recorded, and the first one ("" when none).
int LoadFailureCount();
const std::string& FirstLoadFailure();
// Forgets the recorded load failures (a new run in the same process).
void ClearLoadFailures();

} // namespace Engine::Application

namespace Engine::Handheld {

// Makes the device vibrate once (a controller rumble on desktop, when a backend is installed).
void Vibrate();
// Number of Vibrate calls so far (headless runs and tests read it).
int VibrateCount();
// Installs the function that performs the vibration (nullptr: record only).
void SetVibrateBackend(void (*backend)());

} // namespace Engine::Handheld
