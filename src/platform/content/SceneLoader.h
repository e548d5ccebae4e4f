#pragma once
// Scenes from content: loads the scenes of the build list (`build`) by build index or by name,
// replacing the loaded scenes (DontDestroyOnLoad objects stay) or adding to them, at once, at the
// start of the next frame, or asynchronously, and unloads additive scenes. The SceneManager keeps the
// scene bookkeeping; this module reads, checks and builds the scene documents.
// - LoadScene: reads and checks the scene now, then queues it; it is built at the start of the next
//   frame. A refused scene changes nothing (its errors are logged).
// - LoadSceneAsync: spreads reading over the following frames, one step per Update (the build list
//   and scene document, then each template the scene instantiates, then the scene itself), then
//   queues the build like LoadScene. All on the main thread, so headless runs stay deterministic:
//   the same content always takes the same number of frames.
// Limitations: Update must run once per frame (Attach does it); an operation's scene is built in one
// frame. The loader must be destroyed before the Loop it is attached to.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/AsyncStatus.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/ContentErrors.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace Engine {

class Loop;

namespace Detail {
struct SceneDefinition;
}

class SceneLoadOperation {
public:
    // From 0 at the request to 1 once done (whether the load succeeded or failed); never decreases.
    float GetProgress() const { return _progress; }
    // True once the scene is built (Succeeded) or the load was refused (Failed).
    bool IsDone() const { return _status != AsyncStatus::None; }
    // None while loading, then Succeeded or Failed.
    AsyncStatus GetStatus() const { return _status; }
    // The scene built, while it is loaded; nullptr before, on failure and after it was unloaded.
    Scene* GetScene() const { return _scene.Get(); }
    // The scene's name in the build list (empty until the request was resolved).
    const std::string& GetSceneName() const { return _name; }
    // Why the load failed.
    const ContentErrors& GetErrors() const { return _errors; }

private:
    friend class SceneLoader;
    enum class Stage { Resolve, Templates, Read, Building, Done };

    std::optional<int> _requestedIndex;
    std::string _requestedName;
    LoadSceneMode _mode = LoadSceneMode::Single;
    Stage _stage = Stage::Resolve;
    std::string _name;
    std::string _address;
    int _buildIndex = -1;
    std::vector<std::string> _templates;
    std::size_t _nextTemplate = 0;
    int _stepsDone = 0;
    int _stepsTotal = 1;
    float _progress = 0.0f;
    AsyncStatus _status = AsyncStatus::None;
    Ref<Scene> _scene;
    ContentErrors _errors;
};

class SceneLoader {
public:
    SceneLoader(ContentDatabase& content, SceneManager& scenes);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Checks the scene and queues its load for the start of the next frame; false (logged) when the
    // scene is unknown or refused.
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (start-up, tools, tests); nullptr (logged) when the scene is unknown or refused.
    Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Starts a load spread over the next frames; poll the operation once per frame.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(int buildIndex,
                                                             LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode = LoadSceneMode::Single);
    // Queues the unloading of a loaded scene (at the start of the next frame).
    void UnloadScene(Scene& scene);
    // The same by name; false (logged) when no loaded scene has that name.
    bool UnloadScene(std::string_view name);

    // Advances every asynchronous load by one step; call once per frame.
    void Update();
    // Runs Update in the loop's Update phase from now on.
    void Attach(Loop& loop);
    // Asynchronous loads still reading.
    int GetPendingCount() const { return static_cast<int>(_operations.size()); }

private:
    const BuildScene* Find(const std::optional<int>& index, std::string_view name, ContentErrors& errors);
    std::shared_ptr<const Detail::SceneDefinition> Read(const BuildScene& entry, ContentErrors& errors);
    SceneManager::SceneBuilder Builder(std::shared_ptr<const Detail::SceneDefinition> scene,
                                       std::shared_ptr<SceneLoadOperation> operation);
    bool Queue(const std::optional<int>& index, std::string_view name, LoadSceneMode mode);
    Scene* Now(const std::optional<int>& index, std::string_view name, LoadSceneMode mode);
    std::shared_ptr<const SceneLoadOperation> Async(std::optional<int> index, std::string_view name,
                                                    LoadSceneMode mode);
    void Step(const std::shared_ptr<SceneLoadOperation>& operation);
    void Fail(SceneLoadOperation& operation);

    std::shared_ptr<Detail::ContentState> _content;
    SceneManager& _scenes;
    std::vector<std::shared_ptr<SceneLoadOperation>> _operations;
    Loop* _loop = nullptr;
    int _hookId = -1;
};

} // namespace Engine
