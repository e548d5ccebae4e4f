#pragma once
// The asset loader: loads object templates by address on a worker thread. Reading, parsing and
// checking happen on the worker; the main-thread part (making the configuration assets the template
// refers to) happens in Update, which the game runs once per frame. A handle reports the status
// (None while loading, then Succeeded or Failed), done, percent complete and the result; Release
// frees it.
//
//     _handle = loader.LoadTemplateAsync("templates/enemy_simple");
//     ... each frame: if (_handle.IsDone() && _handle.GetStatus() == AsyncStatus::Succeeded)
//                         Instantiate(manager, *_handle.GetResult(), position, rotation);
//
// Timing: handles change only in Update. With LoadTiming::Deterministic (headless runs) Update waits
// for every load requested before it, so a load always completes in the same frame; with Background
// (window runs) Update publishes whatever the worker has finished and never waits.
// Limitations: one worker; loads run in request order. The loader must be destroyed before the Loop
// it is attached to. Released or dropped handles do not cancel a load already running.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/content/AsyncStatus.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/ObjectTemplate.h"

namespace Engine {

class Loop;

namespace Detail {
struct AssetOperation;
}

enum class LoadTiming {
    Deterministic, // Update waits for pending loads (headless, tests)
    Background,    // Update never waits (window mode)
};

class AssetHandle {
public:
    AssetHandle() = default;

    // False for a default handle and after Release.
    bool IsValid() const;
    // None until done (and after Release), then Succeeded or Failed.
    AsyncStatus GetStatus() const;
    // True once Succeeded or Failed (false after Release).
    bool IsDone() const;
    // 0 while queued, 0.5 while the worker reads (Background timing only), 1 once done.
    float GetPercentComplete() const;
    // The loaded template once Succeeded; nullptr otherwise.
    std::shared_ptr<const ObjectTemplate> GetResult() const;
    // Why the load failed.
    const ContentErrors& GetErrors() const;
    // The address asked for.
    const std::string& GetAddress() const;

private:
    friend class AssetLoader;
    explicit AssetHandle(std::shared_ptr<Detail::AssetOperation> operation)
        : _operation(std::move(operation)) {}
    std::shared_ptr<Detail::AssetOperation> _operation;
};

class AssetLoader {
public:
    explicit AssetLoader(ContentDatabase& content, LoadTiming timing = LoadTiming::Deterministic);
    // Stops the worker after the load it is running (queued loads are dropped).
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // Starts loading the template at `address` on the worker.
    AssetHandle LoadTemplateAsync(std::string_view address);
    // Main thread, once per frame: finishes the loads the worker is done with and updates their handles.
    void Update();
    // Frees the handle's result; the handle (and its copies) become invalid.
    void Release(AssetHandle& handle);
    // Runs Update in the loop's Update phase from now on.
    void Attach(Loop& loop);
    // Loads whose handles are not done yet.
    int GetPendingCount() const { return static_cast<int>(_pending.size()); }

private:
    void RunWorker();

    std::shared_ptr<Detail::ContentState> _content;
    LoadTiming _timing;
    std::vector<std::shared_ptr<Detail::AssetOperation>> _pending; // main thread
    std::mutex _queueMutex;
    std::condition_variable _queueSignal;
    std::deque<std::shared_ptr<Detail::AssetOperation>> _queue;
    bool _stopping = false;
    std::thread _worker;
    Loop* _loop = nullptr;
    int _hookId = -1;
};

} // namespace Engine
