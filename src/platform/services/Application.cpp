/*
 * Keeps process-wide settings, a pause flag, load failures and a vibration hook in plain
 * variables, without locking. The frame rate and vsync setters only store their value, unchecked.
 */
#include "platform/services/Application.h"

namespace Engine {
namespace {
int targetFrameRate = -1;
int vSyncCount = 1;
int vibrateCount = 0;
bool pauseRequested = false;
void (*vibrateBackend)() = nullptr;
int loadFailures = 0;
std::string firstLoadFailure;
} // namespace

int Application::TargetFrameRate() { return targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { targetFrameRate = fps; }
int Application::VSyncCount() { return vSyncCount; }
void Application::SetVSyncCount(int count) { vSyncCount = count; }
void Application::RequestPause() { pauseRequested = true; }
// Reading also clears the flag, so several requests made before one take count as a single pause.
bool Application::TakePauseRequest() {
    const bool requested = pauseRequested;
    pauseRequested = false;
    return requested;
}

void Application::ReportLoadFailure(const std::string& what) {
    // Only the first text is kept: after failures A and B the count is 2 and the text is A.
    if (loadFailures++ == 0) firstLoadFailure = what;
}
int Application::LoadFailureCount() {
    return loadFailures;
}
const std::string& Application::FirstLoadFailure() {
    return firstLoadFailure;
}
void Application::ClearLoadFailures() {
    loadFailures = 0;
    firstLoadFailure.clear();
}

void Handheld::Vibrate() {
    // Counted even when no backend is set.
    ++vibrateCount;
    if (vibrateBackend) vibrateBackend();
}
int Handheld::VibrateCount() { return vibrateCount; }
void Handheld::SetVibrateBackend(void (*backend)()) { vibrateBackend = backend; }

} // namespace Engine
