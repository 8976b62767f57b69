/*
 * Checks text from font loading up to finished label meshes. The font tests find faces by name or
 * path, then request characters into the atlas texture and read back their CharacterInfo. The
 * label tests set fields on a Text, call UpdateGeometry and compare the vertices with positions
 * worked out from those same glyph metrics. A glyph has to be requested, directly or by building a
 * label, before its info can be read. Fonts from DejaVu() are shared, so tests that need an atlas
 * of their own load one with Font::FromName.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestSupport.h"
#include "engine/Asset.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "support/Fonts.h"

using namespace eng;

namespace {

using testsupport::DejaVu;

/// A 400x100 label (local x -200..200, y -50..50) on a canvas at scale 1.
struct TextScene : uitest::UiWorld {
    // These three initialisers run in order of declaration, after the UiWorld base has set the
    // screen size. Each one uses the one before it, so they can't be reordered.
    Canvas* canvas = MakeCanvas();
    GameObject* object = MakeRect("Label", canvas->gameObject(), {0, 0}, {400, 100});
    Text* label = object->AddComponent<Text>();
    TextScene() {
        label->font = DejaVu();
        label->fontSize = 24;
    }
    // Only looks a glyph up and never requests it, so call it after UpdateGeometry has put the
    // character in the atlas. It uses EXPECT because gtest's ASSERT macros need a function that
    // returns void.
    CharacterInfo Info(char32_t c, int size = 24) {
        CharacterInfo info;
        EXPECT_TRUE(label->font->GetCharacterInfo(c, info, size, label->fontStyle)) << char(c);
        return info;
    }
};

TEST(FontLoading, FindsInstalledFacesByName) {
    const testsupport::ContentRootScope content(testsupport::DataPath(""));
    std::string error;
    auto regular = Font::FromName("DejaVu Sans", error);
    ASSERT_TRUE(regular) << error;
    EXPECT_EQ(regular->familyName(), "DejaVu Sans");
    EXPECT_EQ(regular->styleName(), "Book");
    auto bold = Font::FromName("DejaVu Sans Bold", error);
    ASSERT_TRUE(bold) << error;
    EXPECT_EQ(bold->styleName(), "Bold");
    auto fromJson = Assets::Load<Font>(testsupport::DataPath("ui/font_family.json"), &error);
    ASSERT_TRUE(fromJson) << error;
    // The family named in the JSON must lead to the same file as the lookup by name, not just to a
    // similar face.
    EXPECT_EQ(fromJson->filePath(), regular->filePath());
}

struct BadFontCase {
    const char* name;
    std::string path;
    const char* expectedError;
};

class BadFontTest : public ::testing::TestWithParam<BadFontCase> {};

TEST_P(BadFontTest, GivesAClearError) {
    const testsupport::ContentRootScope content(testsupport::DataPath(""));
    std::string error;
    auto font = Assets::Load<Font>(GetParam().path, &error);
    EXPECT_FALSE(font);
    EXPECT_NE(error.find(GetParam().expectedError), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BadFontTest,
    ::testing::Values(BadFontCase{"NotAFontFile", testsupport::DataPath("ui/notafont.ttf"),
                                  "not a font file"},
                      BadFontCase{"UnknownFamilyInJson", testsupport::DataPath("ui/font_missing.json"),
                                  "no installed font is named \"No Such Family Anywhere\""},
                      BadFontCase{"UnknownInstalledName", "fonts/Nonexistent Fancy Sans",
                                  "\"Nonexistent Fancy Sans\" is neither a font file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontAtlas, AsteriskInfoAfterRequest) {
    auto font = DejaVu();
    CharacterInfo info;
    // Looking up does not rasterise. This holds only while nothing else has asked this font for an
    // asterisk at size 37, so keep that size out of other tests that use the same font.
    EXPECT_FALSE(font->GetCharacterInfo('*', info, 37));
    font->RequestCharactersInTexture("*", 37);
    ASSERT_TRUE(font->GetCharacterInfo('*', info, 37));
    EXPECT_EQ(info.index, 42);
    EXPECT_EQ(info.size, 37);
    EXPECT_GT(info.advance, 0);
    EXPECT_GT(info.maxX, info.minX);
    EXPECT_GT(info.maxY, info.minY);
    EXPECT_GT(info.minY, 0);  // the asterisk floats above the baseline
    EXPECT_EQ(info.uvTopLeft.x, info.uvBottomLeft.x);
    EXPECT_EQ(info.uvTopLeft.y, info.uvTopRight.y);
    // In the atlas v grows downwards, so the glyph's bottom edge has the larger v.
    EXPECT_GT(info.uvBottomLeft.y, info.uvTopLeft.y);
    // The glyph's centre is solid coverage (white with alpha) in the atlas.
    const glm::vec2 centre =
        (info.uvBottomLeft + info.uvBottomRight + info.uvTopLeft + info.uvTopRight) * 0.25f;
    const Texture& t = *font->texture;
    // Turns the centre's UV into a texel: row times width plus column, at four bytes a texel.
    // Offset 0 is then red and offset 3 is alpha, where the coverage is kept.
    const size_t px =
        (size_t(centre.y * float(t.height)) * size_t(t.width) + size_t(centre.x * float(t.width))) * 4;
    EXPECT_EQ(t.pixels[px], 255);
    EXPECT_GT(t.pixels[px + 3], 200);
    // Bold is a different glyph entry, wider than the regular one.
    font->RequestCharactersInTexture("*", 37, FontStyle::Bold);
    // Style is part of the lookup along with character and size, so the bold entry does not
    // replace the regular one read above.
    CharacterInfo bold;
    ASSERT_TRUE(font->GetCharacterInfo('*', bold, 37, FontStyle::Bold));
    EXPECT_GT(bold.maxX - bold.minX, info.maxX - info.minX);
}

TEST(FontAtlas, GrowingTheAtlasKeepsGlyphsAndAnnouncesTheRebuild) {
    std::string error;
    auto font = Font::FromName("DejaVu Sans", error);  // a private atlas
    ASSERT_TRUE(font) << error;
    int rebuilt = 0;
    font->textureRebuiltAction += [&] { ++rebuilt; };
    font->RequestCharactersInTexture("A", 20);
    CharacterInfo before;
    ASSERT_TRUE(font->GetCharacterInfo('A', before, 20));
    const int width = font->texture->width;
    // 62 characters at size 90 are meant to outgrow the texture that was enough for one letter at
    // size 20.
    font->RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 90);
    EXPECT_GE(rebuilt, 1);
    EXPECT_GT(font->texture->width, width);
    CharacterInfo after;
    ASSERT_TRUE(font->GetCharacterInfo('A', after, 20));
    EXPECT_EQ(after.maxX - after.minX, before.maxX - before.minX);
    // The glyph keeps its size in pixels while the texture gets wider, so its share of the width
    // shrinks: 16 texels are 1/16 of a 256-wide texture but 1/32 of a 512-wide one. UVs read
    // before a rebuild are therefore stale.
    EXPECT_LT(after.uvTopRight.x - after.uvTopLeft.x, before.uvTopRight.x - before.uvTopLeft.x);
    ASSERT_TRUE(font->GetCharacterInfo('z', after, 90));
}

TEST(TextMesh, OneQuadPerVisibleGlyphOnTheBaseline) {
    TextScene s;
    s.label->text = "AV A";
    s.label->UpdateGeometry();
    const VertexHelper& vh = s.label->mesh();
    // Three visible letters at four vertices each.
    ASSERT_EQ(vh.currentVertCount(), 12);  // the space makes no quad
    const CharacterInfo a = s.Info('A'), v = s.Info('V'), space = s.Info(' ');
    // The label's top edge is at y = 50 and the first baseline lies one ascent below it.
    const float baseline = 50.0f - s.label->font->Ascent(24);
    // Vertex 3 is the first quad's bottom-left, vertex 1 its top-right.
    EXPECT_FLOAT_EQ(vh.Vertices()[3].position.x, -200.0f + float(a.minX));
    EXPECT_FLOAT_EQ(vh.Vertices()[3].position.y, baseline + float(a.minY));
    EXPECT_FLOAT_EQ(vh.Vertices()[1].position.y, baseline + float(a.maxY));
    EXPECT_EQ(vh.Vertices()[0].uv, a.uvTopLeft);
    EXPECT_EQ(vh.Vertices()[2].uv, a.uvBottomRight);
    // The pen moves by the shaped advances: V tucks under A's arm by the face's kerning.
    std::vector<char32_t> codePoints;
    Font::DecodeUtf8(s.label->text, codePoints);
    std::vector<ShapedGlyph> shaped;
    s.label->font->Shape(codePoints, 0, codePoints.size(), 24, FontStyle::Normal, shaped);
    ASSERT_EQ(shaped.size(), 4u);
    EXPECT_LT(shaped[0].advance, float(a.advance));
    // Quad n starts at vertex 4n and its bottom-left is the fourth, so 4 + 3 belongs to the V. The
    // pen is rounded to a whole pixel before the glyph's own minX is added.
    EXPECT_FLOAT_EQ(vh.Vertices()[4 + 3].position.x, -200.0f + std::round(shaped[0].advance) + float(v.minX));
    // The space adds its advance though it has no quad, so the third quad is the second A. The sum
    // is rounded once at the end; rounding each advance first could put the letter a pixel off.
    const float third = shaped[0].advance + shaped[1].advance + shaped[2].advance;
    EXPECT_FLOAT_EQ(vh.Vertices()[8 + 3].position.x, -200.0f + std::round(third) + float(a.minX));
    EXPECT_FLOAT_EQ(shaped[2].advance, float(space.advance));
    EXPECT_EQ(s.label->mainTexture(), s.label->font->texture.get());
}

class TextAlignmentTest : public ::testing::TestWithParam<TextAnchor> {};

TEST_P(TextAlignmentTest, LineSitsAtTheAnchor) {
    TextScene s;
    s.label->text = "Hi";
    s.label->alignment = GetParam();
    s.label->UpdateGeometry();
    const CharacterInfo h = s.Info('H'), i = s.Info('i');
    Font& f = *s.label->font;
    // Adds the unshaped advances, so the expected width is right only for a pair that the face
    // does not kern. Choose any other text with that in mind.
    const float lineWidth = float(h.advance + i.advance);
    const float blockHeight = f.Ascent(24) - f.Descent(24);
    const float penX = -200.0f + (400.0f - lineWidth) * AnchorX(GetParam());
    // The same sharing for the height, measured down from the top edge; one ascent more leads from
    // the block's top to its baseline.
    const float baseline = 50.0f - (100.0f - blockHeight) * AnchorYFromTop(GetParam()) - f.Ascent(24);
    const auto& v = s.label->mesh().Vertices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[3].position.x, penX + float(h.minX), 1e-3f);
    EXPECT_NEAR(v[3].position.y, baseline + float(h.minY), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(NineAnchors, TextAlignmentTest,
                         ::testing::Values(TextAnchor::UpperLeft, TextAnchor::UpperCenter,
                                           TextAnchor::UpperRight, TextAnchor::MiddleLeft,
                                           TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                           TextAnchor::LowerLeft, TextAnchor::LowerCenter,
                                           TextAnchor::LowerRight));

TEST(TextMesh, WrapsAtSpacesAndTruncatesLinesThatDoNotFit) {
    TextScene s;
    s.object->rectTransform()->sizeDelta = {150, 100};
    s.label->text = "alpha beta gamma delta epsilon";
    s.label->UpdateGeometry();
    EXPECT_GE(s.label->lineCount(), 2);
    float maxX = -1e9f;
    for (auto& v : s.label->mesh().Vertices()) maxX = std::max(maxX, v.position.x);
    // Half of the 150-wide label is 75. The 2 units of slack allow for ink that reaches past a
    // glyph's advance.
    EXPECT_LE(maxX, 75.0f + 2.0f);
    // Only as many 24-pixel lines as fit in 100 units remain.
    const float lineHeight = s.label->font->LineHeight(24);
    // Height of n lines: n - 1 line steps, plus the ascent of the first and the descent of the
    // last. Descent is subtracted because it is negative below the baseline.
    EXPECT_LE(
        float(s.label->lineCount() - 1) * lineHeight + s.label->font->Ascent(24) - s.label->font->Descent(24),
        100.5f);
    // Without wrapping, the same text has no reason to break, so all of it stays on one line.
    s.label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    s.label->UpdateGeometry();
    EXPECT_EQ(s.label->lineCount(), 1);
}

TEST(TextMesh, BestFitShrinksLongTextOnly) {
    TextScene s;
    s.label->resizeTextForBestFit = true;
    s.label->resizeTextMinSize = 10;
    s.label->resizeTextMaxSize = 40;
    s.label->text = "Hi";
    s.label->UpdateGeometry();
    // Best fit goes up to the maximum for short text, past the scene's fontSize of 24.
    EXPECT_EQ(s.label->resolvedFontSize(), 40);
    s.label->text = "The quick brown fox jumps over the lazy dog, twice over, and once more for luck";
    s.label->UpdateGeometry();
    const int size = s.label->resolvedFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 10);
    for (auto& v : s.label->mesh().Vertices()) {
        EXPECT_GE(v.position.y, -50.5f);
        EXPECT_LE(v.position.y, 50.5f);
        EXPECT_LE(v.position.x, 200.5f);
    }
    CharacterInfo info;
    // At canvas scale 1 the fitted size is also the raster size, so a letter of the text must be
    // in the atlas at exactly that size.
    EXPECT_TRUE(s.label->font->GetCharacterInfo('q', info, size));
}

TEST(TextMesh, RebuildsOnlyOnChangeAndAfterAtlasRebuild) {
    TextScene s;
    s.label->text = "Score";
    int materialCallbacks = 0;
    s.label->RegisterDirtyMaterialCallback([&] { ++materialCallbacks; });
    EXPECT_TRUE(s.label->UpdateGeometry());
    // Kept to show later that the vertex storage is reused and not allocated again.
    const UIVertex* data = s.label->mesh().Vertices().data();
    const int count = s.label->rebuildCount();
    s.Frames(2);
    // Assigning an equal string must not count as a change, so the comparison has to go by
    // content.
    s.label->text = std::string("Sco") + "re";  // equal text, new string
    EXPECT_FALSE(s.label->UpdateGeometry());
    EXPECT_EQ(s.label->rebuildCount(), count);
    EXPECT_EQ(s.label->mesh().Vertices().data(), data);

    s.label->text = "Scare";
    EXPECT_TRUE(s.label->UpdateGeometry());
    // "Scare" has as many letters as "Score" and needs the same 20 vertices, so the rebuild fits
    // in the storage it already has.
    EXPECT_EQ(s.label->mesh().Vertices().data(), data);

    // Another user filling the shared atlas forces this label to rebuild and notifies its effects.
    const int rebuildsBefore = s.label->font->atlasRebuildCount();
    // Asks for the alphabet at sizes 60, 70 and so on until the atlas rebuilds. The cap of 200
    // keeps the loop finite, and the ASSERT below fails if no rebuild came.
    for (int size = 60; s.label->font->atlasRebuildCount() == rebuildsBefore && size < 200; size += 10)
        s.label->font->RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZ", size);
    ASSERT_GT(s.label->font->atlasRebuildCount(), rebuildsBefore);
    EXPECT_GE(materialCallbacks, 1);
    // The text is unchanged, but its glyphs' UVs belong to the old atlas layout, so the mesh has
    // to be built again.
    EXPECT_TRUE(s.label->UpdateGeometry());
}

TEST(TextMesh, MissingFontDrawsNothingAndSaysSo) {
    TextScene s;
    s.label->font.reset();
    s.label->text = "hello";
    // Must exist before UpdateGeometry so that it catches the warning.
    LogCapture log;
    s.label->UpdateGeometry();
    EXPECT_EQ(s.label->mesh().currentVertCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text: no font"));
}

TEST(TextMesh, GlyphsRasteriseAtTheCanvasScale) {
    // MakeCanvas matches by width, so the scale is 540 / 1080 = 0.5.
    uitest::UiWorld w(540, 960);  // half the reference: scale 0.5
    Canvas* canvas = w.MakeCanvas();
    GameObject* o = w.MakeRect("Label", canvas->gameObject(), {0, 0}, {400, 100});
    auto* label = o->AddComponent<Text>();
    label->font = DejaVu();
    label->fontSize = 48;
    label->text = "W";
    label->UpdateGeometry();
    CharacterInfo info;
    // Font size 48 at scale 0.5 is rasterised at 24 pixels.
    ASSERT_TRUE(label->font->GetCharacterInfo('W', info, 24));
    const auto& v = label->mesh().Vertices();
    ASSERT_EQ(v.size(), 4u);
    // Canvas units are twice the rasterised pixels.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, float(info.maxX - info.minX) * 2.0f, 1e-3f);
}

// A hidden label prepared before it is first shown has its glyphs, and the digits it will count
// through, in the atlas at the size it draws at: through the canvas scale and, with best fit, at the
// fitted size (a twin label on a font of its own draws it to tell that size).
struct PrepareCase {
    const char* name;
    bool bestFit;
};

class TextPrepareGlyphs : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(TextPrepareGlyphs, PutsTheShownAndTheExtraCharactersInTheAtlasAtTheDrawnSize) {
    uitest::UiWorld w(540, 960);  // scale 0.5
    Canvas* canvas = w.MakeCanvas();
    std::string error;
    auto label = [&](const char* name) {
        GameObject* o = w.MakeRect(name, canvas->gameObject(), {0, 0}, {300, 120});
        auto* t = o->AddComponent<Text>();
        // Each label loads its own font. With a shared one, the twin's drawing could put the
        // glyphs in the atlas and hide a PrepareGlyphs that did nothing.
        t->font = Font::FromName("DejaVu Sans", error);
        t->text = "Go!";
        t->fontSize = 150;
        t->resizeTextForBestFit = GetParam().bestFit;
        t->resizeTextMinSize = 20;
        t->resizeTextMaxSize = 150;
        return t;
    };
    Text* twin = label("Twin");
    Text* hidden = label("Hidden");
    ASSERT_TRUE(twin->font && hidden->font) << error;
    // Switched off before PrepareGlyphs, so the glyphs must come from that call and not from
    // drawing the label.
    hidden->gameObject()->SetActive(false);
    hidden->PrepareGlyphs("0123456789");
    twin->UpdateGeometry();
    // From canvas units to raster pixels at scale 0.5, rounded to the nearest: the fixed size of
    // 150 gives 75.
    const int px = int(std::lround(float(twin->resolvedFontSize()) * 0.5f));
    // If best fit settled on 150, this case would repeat the fixed-size one and prove nothing
    // about fitting.
    if (GetParam().bestFit) EXPECT_LT(twin->resolvedFontSize(), 150) << "the case does not fit";
    for (char32_t c : std::u32string(U"Go!0123456789")) {
        CharacterInfo info;
        EXPECT_TRUE(hidden->font->GetCharacterInfo(c, info, px)) << char(c) << " at " << px << " px";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextPrepareGlyphs,
                         ::testing::Values(PrepareCase{"FixedSize", false}, PrepareCase{"BestFit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
