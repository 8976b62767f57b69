/*
 * Builds text labels with an underline effect and inspects the vertices they produce. Label sets
 * up the text and adds the effect, and its Mesh rebuilds the geometry and returns the vertices,
 * four per glyph with the underline as the last quad. ExpectLineUnder works out where that quad
 * should lie from the first and last glyphs and compares position, colour and texture coordinates.
 * The remaining tests cover empty text, a label without a font, changed settings and the glyph the
 * line borrows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "framework/ui/Underline.h"
#include "support/Fonts.h"

using namespace fw;

namespace {

using testsupport::DejaVu;

/// A 600x200 DejaVu Sans label on a canvas at scale 1; the underline added when the test asks.
struct Label : uitest::UiWorld {
    eng::Canvas* canvas = MakeCanvas();
    eng::GameObject* object = MakeRect("Label", canvas->gameObject(), {0, 0}, {600, 200});
    eng::Text* text = object->AddComponent<eng::Text>();
    Underline* underline = nullptr;
    explicit Label(const std::string& s, bool withFont = true) {
        // The font has to be set before the effect is added below, because an underline added to a
        // label without one does not stay on the object.
        if (withFont) text->font = DejaVu();
        text->fontSize = 32;
        text->text = s;
        underline = object->AddComponent<Underline>();
    }
    const std::vector<eng::UIVertex>& Mesh() {
        // Rebuilds on each call, so changes made to the label or the underline since the last call
        // show up in the result.
        text->UpdateGeometry();
        return text->mesh().Vertices();
    }
};

/// Extent of glyph quad q (vertices 4q..4q+3): left, right, bottom.
struct QuadEdges {
    float left, right, bottom;
};
QuadEdges Edges(const std::vector<eng::UIVertex>& v, size_t q) {
    // Starts from values far outside a label's range so that the first vertex replaces them. Quad
    // 2, for example, covers vertices 8 to 11.
    QuadEdges e{1e9f, -1e9f, 1e9f};
    for (size_t i = 4 * q; i < 4 * q + 4; ++i) {
        e.left = std::min(e.left, v[i].position.x);
        e.right = std::max(e.right, v[i].position.x);
        e.bottom = std::min(e.bottom, v[i].position.y);
    }
    return e;
}

void ExpectLineUnder(const std::vector<eng::UIVertex>& v, size_t firstGlyph, size_t lastGlyph,
                     eng::Font& font) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(v.size() % 4, 0u);
    const QuadEdges a = Edges(v, firstGlyph), b = Edges(v, lastGlyph);
    const size_t n = v.size();
    // The upper edge sits one unit below the mean of the two glyph bottoms, and the line is two
    // units thick. Bottoms at -10 and -12 give an upper edge at -12 and a lower one at -14.
    const float top = (a.bottom + b.bottom) * 0.5f - 1.0f;
    // Top-left, top-right, bottom-right, bottom-left, like every glyph quad.
    const glm::vec2 expected[4] = {{a.left, top}, {b.right, top}, {b.right, top - 2}, {a.left, top - 2}};
    eng::CharacterInfo star;
    ASSERT_TRUE(font.GetCharacterInfo(U'*', star, 32));
    // All four corners share the middle of the '*' glyph's area, so the whole line samples a
    // single point of the font texture.
    const glm::vec2 uv = (star.uvBottomLeft + star.uvBottomRight + star.uvTopLeft + star.uvTopRight) * 0.25f;
    for (int i = 0; i < 4; ++i) {
        const eng::UIVertex& c = v[n - 4 + size_t(i)];
        EXPECT_FLOAT_EQ(c.position.x, expected[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(c.position.y, expected[i].y) << "corner " << i;
        EXPECT_EQ(c.color, eng::Color32(0, 0, 0, 255));
        EXPECT_EQ(c.uv, uv);
    }
}

TEST(Underline, OneLineRunsFromTheFirstGlyphToTheLast) {
    Label l("Honey");
    const auto& v = l.Mesh();
    ASSERT_EQ(v.size(), 6u * 4u);  // five glyphs and the line
    ExpectLineUnder(v, 0, 4, *l.text->font);
}

TEST(Underline, TwoLinesGetOneLineAtTheirAverageBottom) {
    Label l("Sweet\ncandy");
    const auto& v = l.Mesh();
    // Ten letters and the line; the line break adds no quad, so the last letter is quad 9.
    ASSERT_EQ(v.size(), 11u * 4u);
    ExpectLineUnder(v, 0, 9, *l.text->font);
    EXPECT_GT(Edges(v, 0).bottom, Edges(v, 9).bottom + 20.0f);  // really two lines
}

TEST(Underline, EmptyLabelGetsNoLine) {
    Label l("");
    EXPECT_TRUE(l.Mesh().empty());
}

TEST(Underline, LabelWithoutFontLosesTheEffect) {
    // Created before the label, whose constructor already triggers the message.
    eng::LogCapture log;
    Label l("Honey", false);
    EXPECT_TRUE(log.Contains("Text.font is null"));
    EXPECT_EQ(l.object->GetComponent<Underline>(), nullptr);
}

TEST(Underline, ColourAndThicknessChangesRebuildTheLine) {
    Label l("Honey");
    l.Mesh();
    l.underline->UnderlineColor = {1, 0, 0, 1};
    l.underline->LineThickness = 5;
    const auto& v = l.Mesh();
    EXPECT_EQ(v.back().color, eng::Color32(255, 0, 0, 255));
    // Fourth from the end is the line's top left corner and the last is its bottom left, so their
    // difference in y is the thickness.
    EXPECT_FLOAT_EQ(v[v.size() - 4].position.y - v.back().position.y, 5.0f);
}

TEST(Underline, MaterialChangeRequestsTheGlyphAgainAtTheCurrentSizeAndStyle) {
    Label l("Honey");
    eng::CharacterInfo info;
    // A size and style nothing else in this process draws.
    ASSERT_FALSE(l.text->font->GetCharacterInfo(U'*', info, 53, eng::FontStyle::Italic));
    l.text->fontSize = 53;
    l.text->fontStyle = eng::FontStyle::Italic;
    l.text->SetMaterialDirty();
    EXPECT_TRUE(l.text->font->GetCharacterInfo(U'*', info, 53, eng::FontStyle::Italic));
}

}  // namespace
