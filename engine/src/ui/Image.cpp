/*
 * Builds the mesh for a sprite, or for the white texture when there is none, in simple, sliced or
 * filled form. OnPopulateMesh reads the rectangle and picks one of the three builders, which turn
 * it into quads or a triangle fan with matching texture coordinates. Current gathers the settings
 * that affect the mesh, so that SettingsChanged can compare them with the copy CaptureSettings
 * took at the last build. Simple and filled images can first be shrunk to the sprite's
 * proportions.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Sprite.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Image)

Texture* Image::mainTexture() const {
    return sprite && sprite->texture ? sprite->texture.get() : WhiteTexture();
}

Image::Settings Image::Current() const {
    // The fill amount is clamped as it is when drawn, so a change from 1.2 to 1.5 compares equal
    // and causes no rebuild.
    return {sprite.get(),  type,       fillMethod,    fillOrigin, std::clamp(fillAmount, 0.0f, 1.0f),
            fillClockwise, fillCenter, preserveAspect};
}

bool Image::SettingsChanged() const {
    return !(Current() == built);
}
void Image::CaptureSettings() {
    built = Current();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // A sprite with 50 pixels per unit gives a factor of 2, so 64 pixels become 128 units.
    const float unitsPerPixel = 100.0f / sprite->pixelsPerUnit;
    // Bringing the anchors together keeps the parent's size out of the result, leaving sizeDelta
    // as the full size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = glm::vec2(sprite->rect.z, sprite->rect.w) * unitsPerPixel;
    SetVerticesDirty();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    glm::vec2 mn = rt->RectMin();
    glm::vec2 mx = mn + rt->RectSize();
    const Color32 c = ToColor32(color);
    // PopulateSliced dereferences the sprite, so a sliced image without one is drawn as simple.
    // The filled builder handles a null sprite itself.
    switch (sprite ? type : (type == Type::Sliced ? Type::Simple : type)) {
        case Type::Simple:
            PopulateSimple(vh, mn, mx, c);
            break;
        case Type::Sliced:
            PopulateSliced(vh, mn, mx, c);
            break;
        case Type::Filled:
            PopulateFilled(vh, mn, mx, c);
            break;
    }
}

void Image::FitAspect(glm::vec2& mn, glm::vec2& mx) const {
    // The size checks here and below keep the two aspect divisions away from zero.
    if (!preserveAspect || !sprite || sprite->rect.z <= 0 || sprite->rect.w <= 0) return;
    const glm::vec2 size = mx - mn;
    if (size.x <= 0 || size.y <= 0) return;
    const float spriteAspect = sprite->rect.z / sprite->rect.w;
    glm::vec2 fitted = size;
    if (size.x / size.y > spriteAspect)
        fitted.x = size.y * spriteAspect;
    else
        fitted.y = size.x / spriteAspect;
    // Shrink towards the pivot, as a rectangle resized around its pivot would.
    const glm::vec2 pivot = rectTransform()->pivot;
    // The pivot decides how the spare space is split. A square sprite in a 200 by 100 rectangle
    // becomes 100 by 100, and a pivot of 0.5 moves its left edge in by 50.
    mn += (size - fitted) * pivot;
    mx = mn + fitted;
}

void Image::PopulateSimple(VertexHelper& vh, glm::vec2 mn, glm::vec2 mx, Color32 c) const {
    FitAspect(mn, mx);
    const glm::vec2 uv0 = sprite ? sprite->uvMin() : glm::vec2(0, 0);
    const glm::vec2 uv1 = sprite ? sprite->uvMax() : glm::vec2(1, 1);
    AddQuad(vh, mn, mx, c, uv0, uv1);
}

void Image::PopulateSliced(VertexHelper& vh, glm::vec2 mn, glm::vec2 mx, Color32 c) const {
    const Texture* tex = sprite->texture.get();
    if (!tex || tex->width <= 0 || tex->height <= 0) return PopulateSimple(vh, mn, mx, c);
    float referencePpu = 100.0f;
    if (Canvas* cv = canvas())
        if (auto* scaler = cv->GetComponent<CanvasScaler>()) referencePpu = scaler->referencePixelsPerUnit;
    const float unitsPerPixel = referencePpu / sprite->pixelsPerUnit;
    // border: left, bottom, right, top (pixels)
    glm::vec4 b = sprite->border * unitsPerPixel;
    const glm::vec2 size = mx - mn;
    // Borders wider than the rectangle shrink in proportion instead of overlapping.
    if (b.x + b.z > size.x && b.x + b.z > 0) {
        // Two borders of 30 in a width of 40 give k = 2/3, so each becomes 20. The middle column
        // then has no width left and is skipped in the loop below.
        const float k = size.x / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > size.y && b.y + b.w > 0) {
        const float k = size.y / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const glm::vec2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
    const float W = float(tex->width), H = float(tex->height);
    const float xs[4] = {mn.x, mn.x + b.x, mx.x - b.z, mx.x};
    const float ys[4] = {mn.y, mn.y + b.y, mx.y - b.w, mx.y};
    // Texture coordinates use the unscaled border in texture pixels. Scaling or shrinking the
    // borders changes the drawn size of the corners, not the part of the image they sample.
    const float us[4] = {uv0.x, uv0.x + sprite->border.x / W, uv1.x - sprite->border.z / W, uv1.x};
    // v runs from the top of the image, so the bottom row of the rectangle samples uv1.y.
    const float vs[4] = {uv1.y, uv1.y - sprite->border.y / H, uv0.y + sprite->border.w / H, uv0.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            // v falls as y rises, so the cell's upper edge vs[y + 1] is passed as the minimum v.
            AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, c, {us[x], vs[y + 1]}, {us[x + 1], vs[y]});
        }
}

void Image::PopulateFilled(VertexHelper& vh, glm::vec2 mn, glm::vec2 mx, Color32 c) const {
    FitAspect(mn, mx);
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    glm::vec2 uv0 = sprite ? sprite->uvMin() : glm::vec2(0, 0);
    glm::vec2 uv1 = sprite ? sprite->uvMax() : glm::vec2(1, 1);
    if (fillMethod == FillMethod::Horizontal) {
        // Position and texture range are cut by the same fraction, which crops the image instead
        // of squeezing it. An amount of 0.25 on a width of 200 draws 50 units with a quarter of
        // the u range.
        const float w = (mx.x - mn.x) * amount, du = (uv1.x - uv0.x) * amount;
        if (fillOrigin == OriginRight) {
            mn.x = mx.x - w;
            uv0.x = uv1.x - du;
        } else {
            mx.x = mn.x + w;
            uv1.x = uv0.x + du;
        }
        AddQuad(vh, mn, mx, c, uv0, uv1);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = (mx.y - mn.y) * amount, dv = (uv1.y - uv0.y) * amount;
        if (fillOrigin == OriginTop) {
            mn.y = mx.y - h;
            uv1.y = uv0.y + dv;  // the top of the image is uv0.y
        } else {
            mx.y = mn.y + h;
            uv0.y = uv1.y - dv;
        }
        AddQuad(vh, mn, mx, c, uv0, uv1);
        return;
    }
    // Radial360: a fan from the centre sweeping amount * 360 degrees from the origin side.
    const glm::vec2 centre = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
    // An empty rectangle stops here because vert divides by its size.
    if (half.x <= 0 || half.y <= 0) return;
    const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = glm::radians(startAngles[std::clamp(fillOrigin, 0, 3)]);
    // Angles grow counter-clockwise with y up, so a clockwise fill has a negative sweep.
    const float sweep = glm::radians(360.0f * amount) * (fillClockwise ? -1.0f : 1.0f);
    // Finds where the ray from the centre at angle a leaves the rectangle, by taking the nearer of
    // its vertical and horizontal sides. A ray almost parallel to a side gets a huge distance, so
    // the other side decides.
    auto boundary = [&](float a) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    auto vert = [&](const glm::vec2& p) {
        const glm::vec2 t = (p - mn) / (mx - mn);
        // y up in the rectangle, v down in the texture
        const glm::vec2 uv(uv0.x + (uv1.x - uv0.x) * t.x, uv1.y - (uv1.y - uv0.y) * t.y);
        vh.AddVert({p, 0.0f}, c, uv);
    };
    // Triangle indices count from the vertices already in the helper. The centre is base and the
    // first boundary point base + 1.
    const uint32_t base = uint32_t(vh.currentVertCount());
    vert(centre);
    // Break the sweep at the rectangle's corners so every fan edge lies on the boundary.
    const float cornerAngle = std::atan2(half.y, half.x);
    const float corners[4] = {cornerAngle, glm::pi<float>() - cornerAngle, glm::pi<float>() + cornerAngle,
                              2 * glm::pi<float>() - cornerAngle};
    vert(boundary(start));
    uint32_t last = base + 1;
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    const float total = std::abs(sweep);
    // Corner crossings in sweep order, as distances from the start along the sweep direction.
    float crossings[4];
    for (int i = 0; i < 4; ++i) {
        // Distances are wrapped into one turn. In a square, a clockwise fill from the bottom (-90
        // degrees) meets the corner at 225 degrees after -315 + 360 = 45 degrees.
        float d = (corners[i] - start) * dir;
        d = std::fmod(d, 2 * glm::pi<float>());
        if (d < 0) d += 2 * glm::pi<float>();
        crossings[i] = d;
    }
    std::sort(crossings, crossings + 4);
    for (float d : crossings) {
        // A corner at the start would give an empty triangle, and those at or beyond the end are
        // left to the closing vertex.
        if (d <= 0.0f || d >= total) continue;
        vert(boundary(start + dir * d));
        vh.AddTriangle(base, last, last + 1);
        ++last;
    }
    // Closes the fan at the exact end angle. Half a square filled from the bottom passes two
    // corners, at 45 and 135 degrees, and so takes three triangles.
    vert(boundary(start + sweep));
    vh.AddTriangle(base, last, last + 1);
}

}  // namespace eng
