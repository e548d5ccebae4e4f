#pragma once
// A ribbon behind a moving object (an arrow's flight): the trail remembers where its object has been
// for the last `Time` seconds and the renderer draws a camera-facing strip through those points and
// the object's current position, StartWidth / StartColor at the object, EndWidth / EndColor at the
// oldest end (so by default it narrows and fades out), tinted by the material.
// Points are recorded in LateUpdate (after everything has moved), by engine time, so a headless run
// records exactly what a window run does; the renderer only reads them.
// Switching the trail off forgets its points, so a pooled object that is moved and switched on again
// starts a fresh trail instead of a streak from its old place.
// Limitations: no corner or cap vertices; a point is added only once the object has moved
// MinVertexDistance from the last one.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderable.h"

namespace Engine {

struct TrailPoint {
    glm::vec3 Position{0.0f};
    double Time = 0.0; // engine time when it was recorded
};

class TrailRenderer : public Renderable {
public:
    float Time = 0.5f;          // seconds a point stays
    float StartWidth = 0.2f;    // metres, at the object
    float EndWidth = 0.0f;      // metres, at the oldest point
    glm::vec4 StartColor{1.0f}; // at the object
    glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    float MinVertexDistance = 0.1f; // metres between recorded points
    bool Emitting = true;           // false: records nothing new; the old points still fade away

    // Forgets every recorded point.
    void Clear();
    // Recorded points, oldest first (the object's current position is not among them).
    int GetPointCount() const { return _count; }
    const TrailPoint& GetPoint(int index) const;
    // Width and colour at an age of `fraction` of Time (0: new, 1: oldest), colour including the material.
    float GetWidthAt(float fraction) const;
    glm::vec4 GetColorAt(float fraction) const;
    // The box around the points and the object, grown by the widest half-width.
    Bounds GetBounds() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void DropExpired(double now);
    void Push(const TrailPoint& point);

    // A ring of points; grows (rarely) when full, never shrinks.
    std::vector<TrailPoint> _ring;
    int _first = 0;
    int _count = 0;
};

} // namespace Engine
