#include <gtest/gtest.h>

#include <numeric>

#include "UiTestSupport.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "support/Fonts.h"

using namespace eng;

namespace {

using testsupport::DejaVu;

std::vector<ShapedGlyph> Shaped(Font& font, const std::string& utf8, int size = 48) {
    std::vector<char32_t> text;
    Font::DecodeUtf8(utf8, text);
    std::vector<ShapedGlyph> out;
    font.Shape(text, 0, text.size(), size, FontStyle::Normal, out);
    return out;
}

float Width(const std::vector<ShapedGlyph>& glyphs) {
    return std::accumulate(glyphs.begin(), glyphs.end(), 0.0f,
                           [](float w, const ShapedGlyph& g) { return w + g.advance; });
}

class KernedPair : public ::testing::TestWithParam<const char*> {};

// The pair set together is narrower than its letters set one by one: the face's kerning applies.
TEST_P(KernedPair, IsNarrowerThanItsLettersApart) {
    Font& font = *DejaVu();
    const std::string pair = GetParam();
    const float apart = Width(Shaped(font, pair.substr(0, 1))) + Width(Shaped(font, pair.substr(1, 1)));
    const auto together = Shaped(font, pair);
    ASSERT_EQ(together.size(), 2u);
    EXPECT_LT(Width(together), apart - 1.0f) << pair;
    // The label lays the pair out as shaped: its width is the kerned one.
    uitest::UiWorld w;
    GameObject* o = w.MakeRect("Label", w.MakeCanvas()->gameObject(), {0, 0}, {400, 100});
    auto* label = o->AddComponent<Text>();
    label->font = DejaVu();
    label->fontSize = 48;
    label->text = pair;
    EXPECT_NEAR(label->preferredWidth(), Width(together), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Latin, KernedPair, ::testing::Values("AV", "To", "Ta"));

TEST(TextShaping, ACharacterTheFaceLacksComesFromAFallbackFace) {
    std::string error;
    auto font = Font::FromName("DejaVu Sans", error);  // a private chain
    ASSERT_TRUE(font) << error;
    // Thai ko kai: DejaVu Sans has no Thai; the fallback font package of the setup has.
    const auto glyphs = Shaped(*font, "Ann \u0E01");
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[0].face, 0);
    const ShapedGlyph thai = glyphs[4];
    ASSERT_GT(thai.face, 0) << "no installed font has U+0E01";
    EXPECT_NE(thai.glyph, 0u) << "drawn as the missing-glyph box";
    EXPECT_NE(font->FaceFile(thai.face), font->FaceFile(0));
    EXPECT_GT(thai.advance, 0.0f);
    font->RequestGlyphsInTexture(glyphs, 48, FontStyle::Normal);
    CharacterInfo info;
    ASSERT_TRUE(font->GetGlyphInfo(thai, info, 48, FontStyle::Normal));
    EXPECT_GT(info.maxX, info.minX);
    EXPECT_GT(info.maxY, info.minY);
    // Per-character requests (the underline's) find the same face.
    font->RequestCharactersInTexture("\u0E01", 48);
    CharacterInfo byChar;
    ASSERT_TRUE(font->GetCharacterInfo(U'\u0E01', byChar, 48));
    EXPECT_EQ(byChar.maxX - byChar.minX, info.maxX - info.minX);
    EXPECT_EQ(byChar.index, 0x0E01);
}

TEST(TextShaping, RightToLeftTextComesOutMirroredAndJoined) {
    Font& font = *DejaVu();
    // Hebrew: the first letter is drawn rightmost.
    const auto hebrew = Shaped(font, "\u05E9\u05DC\u05D5\u05DD");
    ASSERT_EQ(hebrew.size(), 4u);
    for (size_t i = 0; i < hebrew.size(); ++i) EXPECT_EQ(hebrew[i].cluster, 3 - i);
    // Arabic: seen, lam, alef, meem joined; the seen takes its initial form, not the one it has alone.
    const auto arabic = Shaped(font, "\u0633\u0644\u0627\u0645");
    ASSERT_FALSE(arabic.empty());
    EXPECT_EQ(arabic.back().cluster, 0u);
    const auto alone = Shaped(font, "\u0633");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NE(arabic.back().glyph, alone[0].glyph);
}

TEST(TextShaping, ACombiningMarkSitsOnItsBase) {
    Font& font = *DejaVu();
    // With a precomposed letter in the face, e and a combining acute become that letter.
    EXPECT_NEAR(Width(Shaped(font, "e\u0301")), Width(Shaped(font, "\u00E9")), 0.5f);
    // q has no precomposed form: the accent is a glyph of its own that does not move the pen.
    const auto marked = Shaped(font, "q\u0301");
    ASSERT_EQ(marked.size(), 2u);
    for (const ShapedGlyph& g : marked) EXPECT_EQ(g.cluster, 0u);
    EXPECT_EQ(marked[1].advance, 0.0f);
    EXPECT_NEAR(Width(marked), Width(Shaped(font, "q")), 0.5f);
}

// A label draws the shaped glyphs: the accent's quad over its base's, the fallback's letter after them.
TEST(TextShaping, LabelsDrawMarksOverTheirBaseAndFallbackGlyphs) {
    uitest::UiWorld w;
    GameObject* o = w.MakeRect("Label", w.MakeCanvas()->gameObject(), {0, 0}, {400, 100});
    auto* label = o->AddComponent<Text>();
    label->font = DejaVu();
    label->fontSize = 48;
    label->text = "q\u0301\u0E01";
    label->UpdateGeometry();
    const auto& v = label->mesh().Vertices();
    ASSERT_EQ(v.size(), 12u);
    // Quads run top-left, top-right, bottom-right, bottom-left.
    const float qLeft = v[0].position.x, qRight = v[1].position.x, qTop = v[0].position.y;
    EXPECT_GE(v[4].position.x, qLeft - 2.0f);
    EXPECT_LE(v[5].position.x, qRight + 2.0f);
    EXPECT_GT(v[4].position.y, qTop) << "the accent stands above the letter";
    EXPECT_GE(v[8].position.x, qRight - 2.0f);
    EXPECT_GT(v[9].position.x, v[8].position.x) << "the Thai letter has a quad";
}

}  // namespace
