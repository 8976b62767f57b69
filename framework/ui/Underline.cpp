/*
 * Adds one coloured quad to a label's mesh while that mesh is being rebuilt. Awake finds the label
 * and asks its font for the "*" glyph; ModifyMesh takes the text's outer corners from the vertex
 * helper and appends the quad, whose four corners share the single texture coordinate from
 * GlyphCenter. SettingsChanged compares the fields with the values CaptureSettings last kept.
 */
#include "framework/ui/Underline.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(Underline)

std::vector<eng::UIVertex> Underline::verts;
std::array<eng::UIVertex, 4> Underline::data;

void Underline::Describe(eng::Fields<Underline>& f) {
    f.Field("UnderlineColor", &Underline::UnderlineColor)
        .Field("LineOffset", &Underline::LineOffset)
        .Field("LineThickness", &Underline::LineThickness);
}

void Underline::Awake() {
    text = GetComponent<eng::Text>();
    eng::Text* t = text.Get();
    if (!t || !t->font) {
        eng::Log::Warning("Text.font is null");
        // The token is still 0 on this path, so OnDestroy has nothing to unregister.
        eng::Destroy(this);
        return;
    }
    // A rebuilt font atlas drops every glyph: ask for "*" again each time the label hears of one.
    materialToken = t->RegisterDirtyMaterialCallback([this] { RequestGlyph(); }, this);
    RequestGlyph();
}

void Underline::OnDestroy() {
    if (eng::Text* t = text.Get(); t && materialToken) t->UnregisterDirtyMaterialCallback(materialToken);
    materialToken = 0;
}

void Underline::RequestGlyph() const {
    if (eng::Text* t = text.Get(); t && t->font)
        t->font->RequestCharactersInTexture("*", t->fontSize, t->fontStyle);
}

glm::vec2 Underline::GlyphCenter() const {
    eng::Text* t = text.Get();
    eng::CharacterInfo info;
    // The mean of the four corners is the glyph's middle whichever way it is turned in the atlas.
    // Size and style must match those in RequestGlyph, or the lookup asks for a different glyph.
    if (t && t->font && t->font->GetCharacterInfo(U'*', info, t->fontSize, t->fontStyle))
        return (info.uvBottomLeft + info.uvBottomRight + info.uvTopLeft + info.uvTopRight) * 0.25f;
    eng::Log::Warning("GetCharacterInfo failed");
    return {0.0f, 0.0f};
}

void Underline::ModifyMesh(eng::VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() <= 2) return;
    vh.GetUIVertexStream(verts);
    verts.reserve(verts.size() + 6);
    // Quads are stored top-left, top-right, bottom-right, bottom-left: vertex 3 is the first glyph's
    // bottom-left corner, and two before the end the last glyph's bottom-right one.
    eng::UIVertex first = eng::UIVertex::simpleVert, last = eng::UIVertex::simpleVert;
    vh.PopulateUIVertex(first, 3);
    // The stream has six vertices per quad, the helper four. Three glyphs give 18, and 18 * 2 / 3
    // - 2 = 10, the third corner of the quad at 8 to 11.
    vh.PopulateUIVertex(last, int(verts.size()) * 2 / 3 - 2);
    const float x1 = first.position.x, y1 = first.position.y;
    const float x2 = last.position.x, y2 = last.position.y;
    // Y grows upwards: with both corners at -10, an offset of 1 and a thickness of 2, the line
    // spans -11 to -13.
    const float top = (y1 + y2) * 0.5f - LineOffset;
    const float bottom = top - LineThickness;
    const eng::Color32 color = eng::ToColor32(UnderlineColor);
    const glm::vec2 uv = GlyphCenter();
    const glm::vec2 corners[4] = {{x1, top}, {x2, top}, {x2, bottom}, {x1, bottom}};
    for (int i = 0; i < 4; ++i) {
        data[size_t(i)] = eng::UIVertex::simpleVert;
        data[size_t(i)].position = {corners[i], 0.0f};
        data[size_t(i)].color = color;
        data[size_t(i)].uv = uv;
    }
    vh.AddUIVertexQuad(data.data());
}

bool Underline::SettingsChanged() const {
    // The used values start at -1, unlike the fields' defaults, so a comparison made before the
    // first capture reports a change.
    return UnderlineColor != usedColor || LineOffset != usedOffset || LineThickness != usedThickness;
}

void Underline::CaptureSettings() {
    usedColor = UnderlineColor;
    usedOffset = LineOffset;
    usedThickness = LineThickness;
}

}  // namespace fw
