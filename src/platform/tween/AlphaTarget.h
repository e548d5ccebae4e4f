#pragma once
// What a fade tween needs from its target: a float alpha it can read and write. UI images and texts
// implement it; a fade target must also be an Engine::Object (usually a component), so the tween can
// tell when it was destroyed.
// Limitations: alpha is not clamped here; implementers decide what values outside [0, 1] mean.
namespace Engine {

class IAlphaTarget {
public:
    // The current alpha.
    virtual float GetAlpha() const = 0;
    // Sets the alpha.
    virtual void SetAlpha(float alpha) = 0;

protected:
    ~IAlphaTarget() = default;
};

} // namespace Engine
