/*
 * Loads object templates on one worker thread and passes the results to the main thread through
 * shared operation records. LoadTemplateAsync puts an operation in _queue for the worker and in
 * _pending for Update. The worker fills the Worker fields under the operation's mutex; Update
 * moves them into the fields the handles read and has the configuration assets made. A load
 * therefore finishes for its handle only when Update runs, called directly or through the hook
 * from Attach.
 */
#include "platform/content/AssetLoader.h"

#include <atomic>

#include "platform/content/ContentState.h"
#include "platform/scene/Loop.h"
#include "platform/services/Log.h"

namespace Engine {

namespace Detail {

struct AssetOperation {
    std::string Address;

    // What the handle shows; main thread only.
    AsyncStatus Status = AsyncStatus::None;
    bool Done = false;
    bool Released = false;
    float Percent = 0.0f;
    std::shared_ptr<const ObjectTemplate> Result;
    ContentErrors Errors;

    // Shared with the worker.
    std::mutex Mutex;
    std::condition_variable Finished;
    bool WorkerStarted = false;
    bool WorkerDone = false;
    std::shared_ptr<const ObjectTemplate> WorkerResult;
    ContentErrors WorkerErrors;
    std::atomic<bool> Cancelled{false};
};

} // namespace Detail

namespace {
const ContentErrors kNoErrors;
const std::string kNoAddress;
} // namespace

bool AssetHandle::IsValid() const {
    return _operation && !_operation->Released;
}

AsyncStatus AssetHandle::GetStatus() const {
    return IsValid() ? _operation->Status : AsyncStatus::None;
}

bool AssetHandle::IsDone() const {
    return IsValid() && _operation->Done;
}

float AssetHandle::GetPercentComplete() const {
    return IsValid() ? _operation->Percent : 0.0f;
}

std::shared_ptr<const ObjectTemplate> AssetHandle::GetResult() const {
    return IsValid() ? _operation->Result : nullptr;
}

const ContentErrors& AssetHandle::GetErrors() const {
    return IsValid() ? _operation->Errors : kNoErrors;
}

const std::string& AssetHandle::GetAddress() const {
    return _operation ? _operation->Address : kNoAddress;
}

// The thread starts inside the initializer list, so the members RunWorker uses must be declared
// before _worker in the class.
AssetLoader::AssetLoader(ContentDatabase& content, LoadTiming timing)
    : _content(content.GetState()), _timing(timing), _worker([this] { RunWorker(); }) {}

AssetLoader::~AssetLoader() {
    if (_loop) _loop->RemoveHook(_hookId);
    {
        std::lock_guard lock(_queueMutex);
        // Set under the queue mutex so the worker can't miss the signal between testing its
        // condition and going to sleep.
        _stopping = true;
    }
    _queueSignal.notify_all();
    _worker.join();
}

void AssetLoader::RunWorker() {
    for (;;) {
        std::shared_ptr<Detail::AssetOperation> operation;
        {
            std::unique_lock lock(_queueMutex);
            _queueSignal.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Stopping wins over queued work: loads still in the queue are dropped, while one
            // already running finishes before the destructor's join returns.
            if (_stopping) return;
            operation = std::move(_queue.front());
            _queue.pop_front();
        }
        std::shared_ptr<const ObjectTemplate> result;
        ContentErrors errors;
        if (!operation->Cancelled) {
            {
                std::lock_guard lock(operation->Mutex);
                operation->WorkerStarted = true;
            }
            // The content state is thread-safe for loading; nothing here touches scene objects.
            result = _content->LoadTemplate(operation->Address, errors);
        }
        {
            std::lock_guard lock(operation->Mutex);
            operation->WorkerResult = std::move(result);
            operation->WorkerErrors = std::move(errors);
            // Set under the same lock as the results, so whoever sees it true also sees them
            // complete.
            operation->WorkerDone = true;
        }
        operation->Finished.notify_all();
    }
}

AssetHandle AssetLoader::LoadTemplateAsync(std::string_view address) {
    auto operation = std::make_shared<Detail::AssetOperation>();
    // Copied because the worker may read the address after the caller's string is gone.
    operation->Address = std::string(address);
    _pending.push_back(operation);
    {
        std::lock_guard lock(_queueMutex);
        _queue.push_back(operation);
    }
    _queueSignal.notify_one();
    return AssetHandle(operation);
}

void AssetLoader::Update() {
    // Finished operations are erased from _pending inside the loop, so the loop walks a copy.
    const std::vector<std::shared_ptr<Detail::AssetOperation>> pending = _pending;
    for (const std::shared_ptr<Detail::AssetOperation>& operation : pending) {
        std::shared_ptr<const ObjectTemplate> result;
        ContentErrors errors;
        {
            std::unique_lock lock(operation->Mutex);
            // Deterministic timing blocks until the worker is done, so loads still pending at this
            // call complete in it, in request order, whatever the worker's speed.
            if (_timing == LoadTiming::Deterministic)
                operation->Finished.wait(lock, [&] { return operation->WorkerDone; });
            if (!operation->WorkerDone) {
                // The progress has just three values: 0 while queued, 0.5 once the worker has
                // started and 1 when Update has taken the result.
                operation->Percent = operation->WorkerStarted ? 0.5f : 0.0f;
                continue;
            }
            result = std::move(operation->WorkerResult);
            errors = std::move(operation->WorkerErrors);
        }
        // The main-thread part: the configuration assets the template refers to are objects.
        if (result) _content->MakeAssetsOf(result->GetTree(), errors);
        if (!result) {
            errors.Log();
            Log::Error("AssetLoader: template \"" + operation->Address + "\" cannot be loaded");
        }
        operation->Result = std::move(result);
        operation->Errors = std::move(errors);
        operation->Status = operation->Result ? AsyncStatus::Succeeded : AsyncStatus::Failed;
        operation->Done = true;
        operation->Percent = 1.0f;
        std::erase(_pending, operation);
    }
}

void AssetLoader::Release(AssetHandle& handle) {
    if (!handle._operation) return;
    Detail::AssetOperation& operation = *handle._operation;
    operation.Cancelled = true;
    operation.Released = true;
    operation.Result.reset();
    operation.Status = AsyncStatus::None;
    operation.Done = false;
    operation.Percent = 0.0f;
    // Update no longer sees the operation after this, so a deterministic update doesn't wait for a
    // released load.
    std::erase(_pending, handle._operation);
    // Comes last, as this handle may be the final owner of the object that the operation reference
    // points to.
    handle._operation.reset();
}

void AssetLoader::Attach(Loop& loop) {
    RAMPART_ASSERT(_loop == nullptr, "AssetLoader::Attach: already attached to a loop");
    _loop = &loop;
    // The hook captures this and the destructor removes it through _loop, so the loader has to be
    // destroyed before the loop.
    _hookId = loop.AddHook(LoopPhase::Update, "AssetLoader", [this] { Update(); });
}

} // namespace Engine
