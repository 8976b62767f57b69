#include "framework/scene/CameraShake.h"

#include <cmath>

#include "engine/Time.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(CameraShake)

void CameraShake::Describe(eng::Fields<CameraShake>& f) {
    f.Field("amplitude", &CameraShake::amplitude)
        .Field("duration", &CameraShake::duration)
        .Field("frequency", &CameraShake::frequency);
}

eng::Vec3 CameraShake::OffsetAt(float t) const {
    if (t < 0 || t >= duration || duration <= 0) return eng::Vec3(0);
    // Two wobbles at unrelated rates across the view give a jolt rather than a swing; the square of
    // the remaining time lets it die out quickly and meet rest smoothly.
    const float left = 1 - t / duration, strength = amplitude * left * left;
    const float w = 6.2831853f * frequency * t;
    return {strength * std::sin(w), strength * 0.8f * std::sin(w * 1.37f + 1.1f), 0};
}

void CameraShake::Apply(const eng::Vec3& offset) {
    eng::Transform* t = transform();
    if (t->localPosition() != applied) rest = t->localPosition();
    applied = rest + offset;
    t->SetLocalPosition(applied);
}

void CameraShake::Shake() {
    if (!Shaking()) applied = rest = transform()->localPosition();
    elapsed = 0;
    Apply(OffsetAt(0));
}

void CameraShake::Stop() {
    if (!Shaking()) return;
    elapsed = -1;
    Apply(eng::Vec3(0));
}

void CameraShake::Update() {
    if (!Shaking()) return;
    elapsed += eng::Time::deltaTime();
    if (elapsed >= duration) {
        Stop();
        return;
    }
    Apply(OffsetAt(elapsed));
}

void CameraShake::OnDisable() {
    Stop();
}

}  // namespace fw
