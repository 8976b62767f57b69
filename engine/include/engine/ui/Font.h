#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"
#include "engine/Asset.h"
#include "engine/ui/CharacterInfo.h"
#include "engine/ui/ShapedGlyph.h"

namespace eng {

class Texture;

/// A font face with a dynamic glyph atlas. Text is shaped with HarfBuzz (kerning, ligatures, marks,
/// joining forms, right-to-left runs); code points the face lacks are drawn by fallback faces that
/// fontconfig suggests, which share the atlas. Glyphs are rasterised on request (FreeType) into
/// `texture` as white pixels whose alpha is the coverage, keyed by face and glyph id. When the atlas is
/// full it grows and is repacked (or, at its largest, restarted with only the newest request); every
/// user must then fetch its glyph info again, which `textureRebuiltAction` announces.
///
/// Content paths: a font file ("fonts/Foo.ttf"), a JSON file {"family": "DejaVu Sans"} or
/// {"file": "Foo.ttf"} (relative to the JSON's folder), or "fonts/<installed name>" when no such file
/// exists, e.g. "fonts/DejaVu Sans" or "fonts/DejaVu Sans Bold", found through fontconfig.
class Font : public Asset {
  public:
    Font();
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph atlas.
    std::shared_ptr<Texture> texture;
    /// Raised after the atlas was rebuilt; character info fetched before is stale.
    Action<> textureRebuiltAction;

    /// Family and style names of the face.
    const std::string& familyName() const { return family; }
    const std::string& styleName() const { return style; }
    /// The font file in use.
    const std::string& filePath() const { return file; }

    /// Shapes text[begin, end), one line without breaks, at a pixel size and appends its glyphs to out
    /// in visual order; clusters index into text. A right-to-left line comes out mirrored, its first
    /// code point rightmost.
    void Shape(const std::vector<char32_t>& text, size_t begin, size_t end, int size, FontStyle fontStyle,
               std::vector<ShapedGlyph>& out);
    /// Puts shaped glyphs into the atlas (they must come from Shape at the same size and style).
    void RequestGlyphsInTexture(const std::vector<ShapedGlyph>& shaped, int size, FontStyle fontStyle);
    /// Placement and atlas position of a shaped glyph already in the atlas; false when it was not requested
    /// (or was dropped by a rebuild since). The info's index is the glyph id.
    bool GetGlyphInfo(const ShapedGlyph& glyph, CharacterInfo& info, int size, FontStyle fontStyle) const;
    /// How many faces the chain has now: this font's own and the fallbacks found so far.
    int faceCount() const { return int(faces.size()); }
    /// The font file of a face of the chain.
    const std::string& FaceFile(int face) const;

    /// Puts every character of a UTF-8 string into the atlas at a pixel size and style.
    void RequestCharactersInTexture(std::string_view text, int size, FontStyle fontStyle = FontStyle::Normal);
    /// Puts code points into the atlas.
    void RequestCharactersInTexture(const std::vector<char32_t>& codePoints, int size, FontStyle fontStyle);
    /// Character info of a glyph already in the atlas; false when it was not requested (or was dropped
    /// by a rebuild since).
    bool GetCharacterInfo(char32_t ch, CharacterInfo& info, int size,
                          FontStyle fontStyle = FontStyle::Normal) const;
    /// Metrics of a glyph without putting it in the atlas (uvs left zero); false when the face has no
    /// outline for it and no fallback glyph.
    bool GetGlyphMetrics(char32_t ch, CharacterInfo& info, int size, FontStyle fontStyle = FontStyle::Normal);

    /// Baseline-to-baseline distance at a pixel size.
    float LineHeight(int size);
    /// Distance from the baseline up to the face's top at a pixel size.
    float Ascent(int size);
    /// Distance from the baseline down to the face's bottom (negative) at a pixel size.
    float Descent(int size);
    /// How many times the atlas was rebuilt.
    int atlasRebuildCount() const { return rebuildCount; }

    /// Opens a font file; null with a reason on failure.
    static std::shared_ptr<Font> FromFile(const std::string& path, std::string& error);
    /// Finds an installed font by family or full name ("DejaVu Sans", "DejaVu Sans Bold"); null with a
    /// reason when nothing installed has that name.
    static std::shared_ptr<Font> FromName(const std::string& name, std::string& error);
    /// Reads the list of installed fonts, which the first FromName would otherwise do. Safe on any
    /// thread: start-up runs it on one of its own while the window opens, and a FromName that comes
    /// sooner waits for it.
    static void PrepareSystemFonts();
    static std::shared_ptr<Font> LoadAsset(const std::string& fullPath, std::string& error);
    /// Decodes UTF-8 into code points (invalid bytes become U+FFFD), reusing out's storage.
    static void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

  private:
    /// One FreeType face of the chain with its HarfBuzz font.
    struct Face {
        void* ft = nullptr;  // FT_Face
        void* hb = nullptr;  // hb_font_t
        int currentSize = -1;
        std::string file;
    };
    struct Glyph {
        CharacterInfo info;
        uint32_t id = 0;
        uint16_t face = 0;
        bool inAtlas = false;
        int x = 0, y = 0, w = 0, h = 0;  // atlas pixels
    };
    static uint64_t Key(int face, uint32_t glyph, int size, FontStyle s) {
        return (uint64_t(face & 0xFF) << 56) | (uint64_t(glyph & 0xFFFFFFu) << 24) |
               (uint64_t(size & 0xFFFFF) << 4) | uint64_t(s);
    }
    bool AddFace(void* ftFace, const std::string& path);
    bool SetSize(int face, int size);
    /// The face of the chain that draws a code point, looking for a fallback the first time; 0 (the
    /// face's missing-glyph box) when nothing installed has it.
    int FaceFor(char32_t ch);
    int FindFallback(char32_t ch);
    /// The face and glyph id a code point draws with, without shaping (single characters).
    bool Lookup(char32_t ch, int& face, uint32_t& glyph) const;
    bool LoadGlyph(int face, uint32_t glyph, int size, FontStyle s, bool render);
    Glyph* Measure(int face, uint32_t glyph, int size, FontStyle s);
    bool Place(Glyph& g);
    void Rebuild(bool grow);
    void UpdateUvs(Glyph& g) const;
    void RequestGlyphs(const std::vector<ShapedGlyph>& shaped, int size, FontStyle s);
    void ShapeRun(const std::vector<char32_t>& text, size_t begin, size_t end, size_t runBegin, size_t runEnd,
                  int face, int size, FontStyle s, std::vector<ShapedGlyph>& out);

    struct Run {
        size_t begin, end;
        int face;
    };

    std::vector<Face> faces;
    std::vector<Run> runScratch;
    std::unordered_map<char32_t, int> faceOfChar;
    std::vector<std::string> refusedFallbacks;  // files fontconfig offered that FreeType could not use
    void* buffer = nullptr;                     // hb_buffer_t, reused by every shaping
    std::string family, style, file;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::vector<char32_t> scratch;
    std::vector<ShapedGlyph> shapedScratch;
    int penX = 1, penY = 1, rowHeight = 0;
    int rebuildCount = 0;
};

}  // namespace eng
