/*
 * Keeps a moving object's recent positions in a ring buffer addressed by _first and _count, so
 * expiring the oldest point moves an index instead of shifting data. LateUpdate drops expired
 * points, then pushes the current position if it is far enough from the newest one. Width and
 * colour are blended separately, from a fraction the caller supplies.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/scene/Time.h"
#include "platform/services/Assert.h"

namespace Engine {

void TrailRenderer::Clear() {
    _first = 0;
    _count = 0;
}

const TrailPoint& TrailRenderer::GetPoint(int index) const {
    RAMPART_ASSERT(index >= 0 && index < _count, "TrailRenderer::GetPoint: index out of range");
    return _ring[static_cast<std::size_t>((_first + index) % static_cast<int>(_ring.size()))];
}

float TrailRenderer::GetWidthAt(float fraction) const {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    return std::max(0.0f, StartWidth + (EndWidth - StartWidth) * t);
}

glm::vec4 TrailRenderer::GetColorAt(float fraction) const {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    return (StartColor + (EndColor - StartColor) * t) * GetColor();
}

Bounds TrailRenderer::GetBounds() const {
    Bounds bounds{GetTransform().GetPosition(), glm::vec3(0.0f)};
    for (int i = 0; i < _count; ++i) bounds.Encapsulate(GetPoint(i).Position);
    bounds.Extents += glm::vec3(std::max(std::max(StartWidth, EndWidth), 0.0f) * 0.5f);
    return bounds;
}

void TrailRenderer::OnEnable() {
    Clear();
}

void TrailRenderer::OnDisable() {
    Clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Engine::Time::TimeAsDouble();
    // Expiry runs before the Emitting check, so a trail that stopped emitting still shrinks.
    DropExpired(now);
    if (!Emitting) return;
    const glm::vec3 position = GetTransform().GetPosition();
    if (_count > 0) {
        const glm::vec3 last = GetPoint(_count - 1).Position;
        if (glm::distance(last, position) < MinVertexDistance) return;
    }
    Push({position, now});
}

void TrailRenderer::DropExpired(double now) {
    const auto size = static_cast<int>(_ring.size());
    // Points are stored in time order, so the loop can stop at the first one still young enough. A
    // non-zero _count also means the ring has slots, which keeps the modulo by size valid.
    while (_count > 0 && now - _ring[static_cast<std::size_t>(_first)].Time >= static_cast<double>(Time)) {
        _first = (_first + 1) % size;
        --_count;
    }
}

void TrailRenderer::Push(const TrailPoint& point) {
    const auto size = static_cast<int>(_ring.size());
    // An empty ring counts as full, so the first push allocates 16 slots; the next growth goes
    // from 16 to 32.
    if (_count == size) {
        // Unroll into a bigger ring, oldest first.
        std::vector<TrailPoint> grown(static_cast<std::size_t>(std::max(16, size * 2)));
        for (int i = 0; i < _count; ++i) grown[static_cast<std::size_t>(i)] = GetPoint(i);
        _ring.swap(grown);
        _first = 0;
    }
    // With 16 slots, _first 14 and _count 3, the point lands in slot (14 + 3) % 16 = 1.
    _ring[static_cast<std::size_t>((_first + _count) % static_cast<int>(_ring.size()))] = point;
    ++_count;
}

} // namespace Engine
