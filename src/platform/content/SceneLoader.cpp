/*
 * Turns a request for a scene, by build index or by name, into a built scene. A load looks the
 * entry up in the build list, reads the scene's definition and hands the SceneManager a closure
 * that fills the new scene when it runs. Blocking loads do this in one call; an asynchronous load
 * becomes an operation in a list, which Update moves on one stage at a time until its build is
 * queued. The operation is shared with the caller and with the closure, which marks it done.
 * Reading comes before the request to the SceneManager, so a scene that cannot be read leaves the
 * loaded ones alone.
 */
#include "platform/content/SceneLoader.h"

#include <algorithm>

#include "platform/content/ContentState.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/Loop.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {

// The addresses of the templates a scene document instantiates (its own nesting is loaded with each).
void CollectTemplates(const nlohmann::json& objects, std::vector<std::string>& out) {
    // Wrong shapes are skipped without an error: this pass only plans the loading steps, and the
    // later full read of the scene judges the document.
    if (!objects.is_array()) return;
    for (const nlohmann::json& object : objects) {
        if (!object.is_object()) continue;
        const auto address = object.find("template");
        if (address != object.end() && address->is_string()) {
            const std::string text = address->get<std::string>();
            // A template used many times is listed once, in order of first use, so the number of
            // steps depends on the document alone: arrow, bow, arrow gives two entries.
            if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
        }
        const auto children = object.find("children");
        if (children != object.end()) CollectTemplates(*children, out);
    }
}

std::string Describe(const std::optional<int>& index, std::string_view name) {
    return index ? "scene " + std::to_string(*index) : "scene \"" + std::string(name) + "\"";
}

} // namespace

SceneLoader::SceneLoader(ContentDatabase& content, SceneManager& scenes)
    : _content(content.GetState()), _scenes(scenes) {}

SceneLoader::~SceneLoader() {
    // The hook calls Update through a captured this, so it must be gone before the loader is.
    if (_loop) _loop->RemoveHook(_hookId);
}

// The index decides when it is set, and the name is looked at only without one. A null result
// comes with at least one entry in errors.
const BuildScene* SceneLoader::Find(const std::optional<int>& index, std::string_view name,
                                    ContentErrors& errors) {
    const std::shared_ptr<const BuildSettings> build = _content->LoadBuild(errors);
    const std::string file = AddressFileName(BuildSettings::Address);
    if (!build) {
        errors.Add(file, "", "the build list cannot be loaded, so no scene can be");
        return nullptr;
    }
    const BuildScene* entry = index ? build->FindByIndex(*index) : build->FindByName(name);
    if (!entry) {
        if (index)
            errors.Add(file, "/scenes",
                       "no build scene with index " + std::to_string(*index) + " (the build lists " +
                           std::to_string(build->GetScenes().size()) + " scenes)");
        else
            errors.Add(file, "", "no scene or level named \"" + std::string(name) + "\" in the build list");
    }
    // Entries live as long as the build list, which the state caches for good.
    return entry;
}

std::shared_ptr<const Detail::SceneDefinition> SceneLoader::Read(const BuildScene& entry,
                                                                 ContentErrors& errors) {
    return _content->LoadScene(entry.Address, errors);
}

SceneManager::SceneBuilder SceneLoader::Builder(std::shared_ptr<const Detail::SceneDefinition> scene,
                                                std::shared_ptr<SceneLoadOperation> operation) {
    // The closure may run in a later frame, so it shares ownership of the content state, the
    // definition and the operation instead of referring to the loader. Blocking loads pass a null
    // operation and skip the bookkeeping.
    return [content = _content, scene = std::move(scene), operation = std::move(operation)](Scene& target) {
        Detail::BuildTree(scene->Tree, *content, target.GetManager(), &target, nullptr);
        if (operation) {
            operation->_scene = Ref<Scene>(target);
            operation->_status = AsyncStatus::Succeeded;
            operation->_stage = SceneLoadOperation::Stage::Done;
            operation->_stepsDone = operation->_stepsTotal;
            operation->_progress = 1.0f;
        }
    };
}

bool SceneLoader::Queue(const std::optional<int>& index, std::string_view name, LoadSceneMode mode) {
    ContentErrors errors;
    const BuildScene* entry = Find(index, name, errors);
    const std::shared_ptr<const Detail::SceneDefinition> scene = entry ? Read(*entry, errors) : nullptr;
    if (!scene) {
        errors.Log();
        Log::Error("LoadScene: " + Describe(index, name) + " cannot be loaded; the loaded scenes stay");
        Application::ReportLoadFailure(Describe(index, name) + " cannot be loaded");
        return false;
    }
    // A scene was read, so entry is not null here.
    _scenes.RequestLoad(entry->Name, entry->BuildIndex, mode, Builder(scene, nullptr));
    return true;
}

Scene* SceneLoader::Now(const std::optional<int>& index, std::string_view name, LoadSceneMode mode) {
    ContentErrors errors;
    const BuildScene* entry = Find(index, name, errors);
    const std::shared_ptr<const Detail::SceneDefinition> scene = entry ? Read(*entry, errors) : nullptr;
    if (!scene) {
        errors.Log();
        Log::Error("LoadSceneNow: " + Describe(index, name) + " cannot be loaded; the loaded scenes stay");
        Application::ReportLoadFailure(Describe(index, name) + " cannot be loaded");
        return nullptr;
    }
    return &_scenes.LoadSceneNow(entry->Name, entry->BuildIndex, mode, Builder(scene, nullptr));
}

bool SceneLoader::LoadScene(int buildIndex, LoadSceneMode mode) {
    return Queue(buildIndex, {}, mode);
}

bool SceneLoader::LoadScene(std::string_view name, LoadSceneMode mode) {
    return Queue(std::nullopt, name, mode);
}

Scene* SceneLoader::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    return Now(buildIndex, {}, mode);
}

Scene* SceneLoader::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    return Now(std::nullopt, name, mode);
}

std::shared_ptr<const SceneLoadOperation> SceneLoader::Async(std::optional<int> index, std::string_view name,
                                                             LoadSceneMode mode) {
    // Nothing is looked up yet: an unknown scene still gives the caller an operation, which turns
    // Failed at its first Step.
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->_requestedIndex = index;
    operation->_requestedName = std::string(name);
    operation->_mode = mode;
    _operations.push_back(operation);
    return operation;
}

std::shared_ptr<const SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Async(buildIndex, {}, mode);
}

std::shared_ptr<const SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name,
                                                                      LoadSceneMode mode) {
    return Async(std::nullopt, name, mode);
}

void SceneLoader::UnloadScene(Scene& scene) {
    _scenes.RequestUnload(scene);
}

bool SceneLoader::UnloadScene(std::string_view name) {
    Scene* scene = _scenes.GetSceneByName(name);
    if (!scene) {
        Log::Warning("UnloadScene: no loaded scene is named \"" + std::string(name) +
                     "\"; nothing is unloaded");
        return false;
    }
    _scenes.RequestUnload(*scene);
    return true;
}

// Ends an operation whose scene was refused. Stage Done makes Update drop it from the list, and
// progress goes to 1 so that a caller waiting on it sees the end.
void SceneLoader::Fail(SceneLoadOperation& operation) {
    operation._status = AsyncStatus::Failed;
    operation._stage = SceneLoadOperation::Stage::Done;
    operation._progress = 1.0f;
    operation._errors.Log();
    Log::Error("LoadSceneAsync: " + Describe(operation._requestedIndex, operation._requestedName) +
               " cannot be loaded; the loaded scenes stay");
    Application::ReportLoadFailure(Describe(operation._requestedIndex, operation._requestedName) +
                                   " cannot be loaded");
}

void SceneLoader::Step(const std::shared_ptr<SceneLoadOperation>& operation) {
    SceneLoadOperation& op = *operation;
    using Stage = SceneLoadOperation::Stage;
    // One call does one stage's work. With two templates the total is 5, and progress runs 0.2
    // after Resolve, 0.4 and 0.6 after the templates, 0.8 after Read, then 1 when the scene is
    // built.
    switch (op._stage) {
    case Stage::Resolve: {
        const BuildScene* entry = Find(op._requestedIndex, op._requestedName, op._errors);
        if (!entry) return Fail(op);
        op._name = entry->Name;
        op._address = entry->Address;
        op._buildIndex = entry->BuildIndex;
        const std::shared_ptr<const ContentDocument> document =
            _content->GetLibrary().Load(op._address, op._errors);
        if (!document) return Fail(op);
        const auto objects = document->Root.find("objects");
        // The document is read here only to learn which templates it names, so that they can be
        // loaded one per step before the scene itself.
        if (objects != document->Root.end()) CollectTemplates(*objects, op._templates);
        // Steps: this one, one per template, reading the scene, building it.
        op._stepsTotal = 3 + static_cast<int>(op._templates.size());
        op._stage = op._templates.empty() ? Stage::Read : Stage::Templates;
        break;
    }
    case Stage::Templates: {
        // Errors are not kept here: reading the scene reports them where the scene uses the template.
        ContentErrors ignored;
        // The index moves on whether or not the template loaded, so one bad template cannot hold
        // the operation in this stage.
        _content->LoadTemplate(op._templates[op._nextTemplate++], ignored);
        if (op._nextTemplate == op._templates.size()) op._stage = Stage::Read;
        break;
    }
    case Stage::Read: {
        std::shared_ptr<const Detail::SceneDefinition> scene = _content->LoadScene(op._address, op._errors);
        if (!scene) return Fail(op);
        // The stage changes before the build is requested, so the Done that the closure sets later
        // is not overwritten.
        op._stage = Stage::Building;
        _scenes.RequestLoad(op._name, op._buildIndex, op._mode, Builder(std::move(scene), operation));
        break;
    }
    // The last step belongs to the closure from Builder, so these stages count nothing here.
    case Stage::Building:
    case Stage::Done:
        return;
    }
    ++op._stepsDone;
    op._progress = std::min(static_cast<float>(op._stepsDone) / static_cast<float>(op._stepsTotal), 1.0f);
}

void SceneLoader::Update() {
    // Operations started during this Update take their first step next frame.
    const std::vector<std::shared_ptr<SceneLoadOperation>> current = _operations;
    for (const std::shared_ptr<SceneLoadOperation>& operation : current) Step(operation);
    // A Building operation leaves the list too: its queued closure holds it and finishes it
    // without further calls to Step.
    std::erase_if(_operations, [](const std::shared_ptr<SceneLoadOperation>& operation) {
        return operation->_stage == SceneLoadOperation::Stage::Building ||
               operation->_stage == SceneLoadOperation::Stage::Done;
    });
}

void SceneLoader::Attach(Loop& loop) {
    RAMPART_ASSERT(_loop == nullptr, "SceneLoader::Attach: already attached to a loop");
    _loop = &loop;
    // The id is kept for the destructor, which removes the hook with it.
    _hookId = loop.AddHook(LoopPhase::Update, "SceneLoader", [this] { Update(); });
}

} // namespace Engine
