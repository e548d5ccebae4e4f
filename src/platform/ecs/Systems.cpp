/*
 * Takes a tree of system groups through set-up, runs and tear-down. Init walks the tree three
 * times, injecting, initialising and then marking, so an Init method can rely on systems scheduled
 * later being injected already. Normal runs use _runners; profiled runs walk _members, where the
 * times are kept.
 */
#include "platform/ecs/Systems.h"

#include <chrono>

namespace Ecs {

Systems::Systems(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

Systems::~Systems() = default;

void* Systems::FindShared(std::type_index type) const {
    // Searches outwards, so a nested group's object hides one of the same type from an enclosing
    // group.
    for (const Systems* g = this; g; g = g->_parent)
        if (auto it = g->_shared.find(type); it != g->_shared.end()) return it->second;
    return nullptr;
}

void Systems::Init() {
    if (_initialized) return;
    InjectTree();
    InitTree();
    MarkInitialized();
}

void Systems::InjectTree() {
    for (Member& m : _members) {
        if (m.Group) {
            m.Group->InjectTree();
        } else if (m.InjectFn) {
            Injector in(*this, m.Name);
            m.InjectFn(m.Object, in);
        }
    }
}

void Systems::InitTree() {
    for (Member& m : _members) {
        if (m.Group) m.Group->InitTree();
        else if (m.InitPart) m.InitPart->Init(*this);
    }
}

void Systems::MarkInitialized() {
    // Nested groups are marked too, so their own Init then does nothing and Add asserts.
    _initialized = true;
    for (Member& m : _members)
        if (m.Group) m.Group->MarkInitialized();
}

void Systems::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    for (Member& m : _members) {
        if (m.Group) m.Group->Destroy();
        else if (m.DestroyPart) m.DestroyPart->Destroy(*this);
    }
    // Later runs find no runners and do nothing; the members stay owned until the group is
    // destructed.
    _runners.clear();
}

std::vector<std::string> Systems::Describe() const {
    std::vector<std::string> out;
    out.reserve(_members.size());
    for (const Member& m : _members) out.push_back(m.Name);
    return out;
}

const Systems* Systems::FindGroup(std::string_view name) const {
    for (const Member& m : _members)
        if (m.Group && m.Group->_name == name) return m.Group;
    return nullptr;
}

void Systems::SetProfiling(bool on) {
    Profiling = on;
}

void Systems::RunProfiled() {
    if (_runners.empty()) return; // destroyed
    for (Member& m : _members) {
        if (!m.RunPart) continue;
        const auto start = std::chrono::steady_clock::now();
        m.RunPart->Run(*this);
        m.Nanoseconds +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    }
}

void Systems::CollectProfile(std::vector<std::pair<std::string, double>>& out, const std::string& prefix) const {
    const std::string here = prefix.empty() ? _name : prefix + "/" + _name;
    for (const Member& m : _members) {
        if (m.Group) {
            // A group's own total already contains its members' times, so only the members are
            // listed. Member Move of group Core inside Root, at 1500000 ns, becomes Root/Core/Move
            // with 0.0015.
            m.Group->CollectProfile(out, here);
        } else if (m.RunPart) {
            out.emplace_back(here + "/" + m.Name, static_cast<double>(m.Nanoseconds) * 1e-9);
        }
    }
}

void Systems::ResetProfile() {
    for (Member& m : _members) {
        m.Nanoseconds = 0;
        if (m.Group) m.Group->ResetProfile();
    }
}

} // namespace Ecs
