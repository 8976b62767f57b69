/*
 * Loads fonts through FreeType and fontconfig, shapes text with HarfBuzz and packs rendered glyphs
 * into one square atlas texture. Each character is assigned a face, the font's own or an installed
 * fallback, and that choice is remembered. Glyphs are first measured, then rendered into the atlas
 * when requested; the const lookups only find what such a request has put there. Shape gives
 * positioned glyphs, which go to RequestGlyphsInTexture before GetGlyphInfo can return their atlas
 * coordinates. Faces carry one current pixel size and one glyph slot, so each load replaces the
 * glyph before it.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "engine/FrameProfile.h"
#include "engine/SceneLoader.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {
constexpr int initialAtlasSize = 256;
constexpr int maxAtlasSize = 4096;
constexpr int glyphPadding = 1;

FT_Library Library() {
    // Started once, on first use; a failed start is kept as null and not tried again.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return FT_Library(nullptr);
        return l;
    }();
    return lib;
}

FT_Face FtFace(void* f) {
    return static_cast<FT_Face>(f);
}
hb_font_t* HbFont(void* f) {
    return static_cast<hb_font_t*>(f);
}
hb_buffer_t* HbBuffer(void* b) {
    return static_cast<hb_buffer_t*>(b);
}

// Glyphs load unhinted-bitmap-free, the same way for measuring, shaping and rasterising.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
// Enough for the scripts of a name list; a label mixing more scripts than this draws boxes.
constexpr size_t kMaxFaces = 24;

// Marks, joiners and variation selectors stay in the face of the character they belong to, so
// HarfBuzz can place them on it.
bool Attaches(char32_t ch) {
    const hb_unicode_general_category_t c = hb_unicode_general_category(hb_unicode_funcs_get_default(), ch);
    // The joiners U+200C and U+200D are format characters rather than marks, so the category tests
    // alone would miss them.
    return c == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           c == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           ch == 0x200C || ch == 0x200D || (ch >= 0xFE00 && ch <= 0xFE0F);
}

// fontconfig's configuration and the list of installed fonts: several milliseconds of reading and
// parsing the first time, which PrepareSystemFonts lets happen on another thread.
FcConfig* SystemFonts() {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Font names compare as fontconfig does: ignoring case and blanks.
bool SameName(std::string_view a, std::string_view b) {
    // Returns the next non-blank character in lower case, or '\0' at the end, so "DejaVu Sans"
    // equals "dejavusans" and trailing blanks do not matter.
    auto next = [](std::string_view s, size_t& i) {
        while (i < s.size() && s[i] == ' ') ++i;
        return i < s.size() ? char(std::tolower((unsigned char)s[i++])) : '\0';
    };
    size_t i = 0, j = 0;
    for (;;) {
        const char x = next(a, i), y = next(b, j);
        if (x != y) return false;
        if (x == '\0') return true;
    }
}

// Pixels start white and fully transparent. Place writes only alpha, so the colour must already be
// white here, which also keeps filtered glyph edges from turning dark.
void ClearAtlas(Texture& t) {
    for (size_t i = 0; i < t.pixels.size(); i += 4) {
        t.pixels[i] = t.pixels[i + 1] = t.pixels[i + 2] = 255;
        t.pixels[i + 3] = 0;
    }
}
}  // namespace

Font::Font() : texture(std::make_shared<Texture>()) {
    texture->Resize(initialAtlasSize, initialAtlasSize);
    ClearAtlas(*texture);
    texture->path = "<font atlas>";
    // A new glyph refreshes its own rectangle of the atlas, not the whole atlas.
    texture->changesInParts = true;
}

Font::~Font() {
    for (Face& f : faces) hb_font_destroy(HbFont(f.hb));  // releases the FreeType face too
    if (buffer) hb_buffer_destroy(HbBuffer(buffer));
}

// Takes over the caller's FreeType reference on success. On false the caller still owns the face
// and must release it, as both callers do.
bool Font::AddFace(void* ftFace, const std::string& path) {
    FT_Face f = FtFace(ftFace);
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    hb_font_t* hb = hb_ft_font_create_referenced(f);
    if (!hb) return false;
    hb_ft_font_set_load_flags(hb, kLoadFlags);
    FT_Done_Face(f);  // the HarfBuzz font holds its own reference
    // The size of -1 matches no real size, so the first SetSize on this face cannot be skipped.
    faces.push_back({ftFace, hb, -1, path});
    return true;
}

const std::string& Font::FaceFile(int face) const {
    static const std::string none;
    return face >= 0 && size_t(face) < faces.size() ? faces[size_t(face)].file : none;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, std::string& error) {
    FT_Library lib = Library();
    if (!lib) {
        error = "Font: FreeType could not start";
        return nullptr;
    }
    FT_Face f = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &f) != 0 || !f) {
        error = "Font: " + path + ": not a font file FreeType can read";
        return nullptr;
    }
    // Bitmap-only fonts are refused because glyphs are loaded as outlines, with FT_LOAD_NO_BITMAP,
    // at whatever size is asked for.
    if (!FT_IS_SCALABLE(f)) {
        FT_Done_Face(f);
        error = "Font: " + path + ": not a scalable (outline) font";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    if (!font->AddFace(f, path)) {
        FT_Done_Face(f);
        error = "Font: " + path + ": HarfBuzz cannot use the face";
        return nullptr;
    }
    font->family = f->family_name ? f->family_name : "";
    font->style = f->style_name ? f->style_name : "";
    font->file = path;
    return font;
}

void Font::PrepareSystemFonts() {
    SystemFonts();
}

std::shared_ptr<Font> Font::FromName(const std::string& name, std::string& error) {
    FcConfig* config = SystemFonts();
    if (!config) {
        error = "Font: fontconfig could not start";
        return nullptr;
    }
    std::string path;
    // A full name ("DejaVu Sans Bold") picks one face exactly.
    if (FcPattern* pat = FcPatternCreate()) {
        FcPatternAddString(pat, FC_FULLNAME, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
        if (FcFontSet* fs = FcFontList(config, pat, os)) {
            for (int i = 0; i < fs->nfont && path.empty(); ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    path = (const char*)file;
            }
            // The file string belongs to the font set, so it is copied into path before the set is
            // destroyed.
            FcFontSetDestroy(fs);
        }
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
    }
    // Otherwise a family name, taking its regular face. fontconfig always answers with something, so
    // the answer must really carry the family asked for.
    if (path.empty())
        if (FcPattern* pat = FcPatternCreate()) {
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
            FcConfigSubstitute(config, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result;
            if (FcPattern* match = FcFontMatch(config, pat, &result)) {
                FcChar8* fam = nullptr;
                bool same = false;
                // One font may carry several family names, for example in different languages, and
                // a match on one of them is enough.
                for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
                    if (SameName(reinterpret_cast<const char*>(fam), name)) same = true;
                FcChar8* file = nullptr;
                if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                    path = (const char*)file;
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
    if (path.empty()) {
        error = "Font: no installed font is named \"" + name + "\"";
        return nullptr;
    }
    return FromFile(path, error);
}

// Accepts three forms: a font file, a .json description naming an installed family or a file, and
// a path where no file exists, whose last part is then taken as an installed font's name. In a
// description, "family" wins over "file".
std::shared_ptr<Font> Font::LoadAsset(const std::string& fullPath, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(fullPath, ec)) {
        if (!EndsWith(fullPath, ".json")) return FromFile(fullPath, error);
        Json j;
        std::string why;
        if (!SceneLoader::ReadJsonFile(fullPath, j, why)) {
            error = "Font: " + why;
            return nullptr;
        }
        if (j.is_object() && j.contains("family") && j["family"].is_string())
            return FromName(j["family"].get<std::string>(), error);
        if (j.is_object() && j.contains("file") && j["file"].is_string()) {
            const std::string rel = j["file"].get<std::string>();
            bool safe = !rel.empty() && rel[0] != '/';
            // Absolute paths and paths with a ".." part are refused: "../a.ttf" fails, while
            // "fonts/a.ttf" is looked up beside the description.
            for (const auto& part : std::filesystem::path(rel)) safe = safe && part != "..";
            if (!safe) {
                error = "Font: " + fullPath + ": \"file\" must be a path inside the description's folder";
                return nullptr;
            }
            return FromFile((std::filesystem::path(fullPath).parent_path() / rel).string(), error);
        }
        error = "Font: " + fullPath + ": expected {\"family\": NAME} or {\"file\": PATH}";
        return nullptr;
    }
    const std::string name = std::filesystem::path(fullPath).filename().string();
    auto font = FromName(name, error);
    if (!font)
        error = "Font: \"" + name + "\" is neither a font file under " + fullPath + " nor an installed font";
    return font;
}

void Font::DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        // The lead byte's high bits give the number of continuation bytes. For E2 82 AC, E2 means
        // two more, and the payload bits build up as 0x2, 0x82 and finally 0x20AC, the euro sign.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A stray continuation byte, or a sequence cut off by the end of the text, gives U+FFFD
        // and moves on by one byte.
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = (unsigned char)s[i + size_t(k)];
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is skipped, so a valid character right after it survives: C3 41
        // decodes to U+FFFD and then "A".
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

// Every use of a face at a given size goes through here first, since the face holds just one size
// at a time. False means a bad index, a size of zero or less, or a size FreeType refuses.
bool Font::SetSize(int face, int size) {
    if (face < 0 || size_t(face) >= faces.size() || size <= 0) return false;
    Face& f = faces[size_t(face)];
    if (size == f.currentSize) return true;
    if (FT_Set_Pixel_Sizes(FtFace(f.ft), 0, FT_UInt(size)) != 0) return false;
    // HarfBuzz keeps scale values derived from the face and must be told that they changed, or
    // shaping would go on with the old size.
    hb_ft_font_changed(HbFont(f.hb));
    f.currentSize = size;
    return true;
}

float Font::LineHeight(int size) {
    // Line metrics come from face 0 alone, so fallback characters do not change the line spacing.
    // FreeType reports them in 1/64 pixel.
    return SetSize(0, size) ? float(FtFace(faces[0].ft)->size->metrics.height) / 64.0f : 0.0f;
}
float Font::Ascent(int size) {
    return SetSize(0, size) ? float(FtFace(faces[0].ft)->size->metrics.ascender) / 64.0f : 0.0f;
}
float Font::Descent(int size) {
    return SetSize(0, size) ? float(FtFace(faces[0].ft)->size->metrics.descender) / 64.0f : 0.0f;
}

// Finds a face for a character that no loaded face has, loading one from the installed fonts if
// needed. Returns its index in faces, or -1 when nothing fits or kMaxFaces is reached.
int Font::FindFallback(char32_t ch) {
    if (faces.size() >= kMaxFaces) return -1;
    FcConfig* config = SystemFonts();
    FcPattern* pat = config ? FcPatternCreate() : nullptr;
    if (!pat) return -1;
    // Ask for this font's family with the character: fontconfig ranks coverage above the family, so the
    // answer is the closest installed face that has it.
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, FcChar32(ch));
    FcPatternAddCharSet(pat, FC_CHARSET, wanted);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    int found = -1;
    // The list runs from the closest match to the farthest, so the loop stops at the first font
    // that has the character and can be used.
    if (FcFontSet* set = FcFontSort(config, pat, FcFalse, nullptr, &result)) {
        for (int i = 0; i < set->nfont && found < 0; ++i) {
            FcCharSet* has = nullptr;
            FcChar8* path = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, ch) ||
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            const std::string file = reinterpret_cast<const char*>(path);
            // A file that is already loaded is reused, which saves a place under kMaxFaces.
            for (size_t k = 0; k < faces.size() && found < 0; ++k)
                if (faces[k].file == file && FT_Get_Char_Index(FtFace(faces[k].ft), FT_ULong(ch)) != 0)
                    found = int(k);
            if (found >= 0 ||
                std::find(refusedFallbacks.begin(), refusedFallbacks.end(), file) != refusedFallbacks.end())
                continue;
            FT_Face f = nullptr;
            if (FT_New_Face(Library(), file.c_str(), FT_Long(index), &f) == 0 && f && FT_IS_SCALABLE(f) &&
                FT_Get_Char_Index(f, FT_ULong(ch)) != 0 && AddFace(f, file)) {
                found = int(faces.size() - 1);
            } else {
                if (f) FT_Done_Face(f);
                // Remembered so that later characters do not open the same file again in vain.
                refusedFallbacks.push_back(file);
            }
        }
        FcFontSetDestroy(set);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pat);
    return found;
}

// Picks the face for a character: the first loaded one that has it, in load order, then a system
// fallback, and failing both face 0, which draws its missing-glyph box. The answer is cached even
// when nothing was found, so fontconfig is searched at most once per character.
int Font::FaceFor(char32_t ch) {
    if (auto it = faceOfChar.find(ch); it != faceOfChar.end()) return it->second;
    int face = -1;
    for (size_t i = 0; i < faces.size() && face < 0; ++i)
        if (FT_Get_Char_Index(FtFace(faces[i].ft), FT_ULong(ch)) != 0) face = int(i);
    // Control characters and the like are nobody's: no point asking fontconfig for them.
    if (face < 0 && ch >= 0x20 && ch != 0x7F && ch != 0xFFFD) face = FindFallback(ch);
    if (face < 0) face = 0;
    faceOfChar.emplace(ch, face);
    return face;
}

// Reads the cache only and loads nothing, so it fails for a character that FaceFor has not seen
// yet.
bool Font::Lookup(char32_t ch, int& face, uint32_t& glyph) const {
    auto it = faceOfChar.find(ch);
    if (it == faceOfChar.end()) return false;
    face = it->second;
    glyph = FT_Get_Char_Index(FtFace(faces[size_t(face)].ft), FT_ULong(ch));  // 0 is the missing-glyph box
    return true;
}

// Leaves the glyph in the face's single slot, where Measure or Place must read it before the next
// load on that face.
bool Font::LoadGlyph(int face, uint32_t glyph, int size, FontStyle s, bool render) {
    if (!SetSize(face, size)) return false;
    FT_Face f = FtFace(faces[size_t(face)].ft);
    if (FT_Load_Glyph(f, glyph, kLoadFlags) != 0) return false;
    // Slant and weight are applied to the outline, so they must come after loading and before
    // rendering.
    if (s == FontStyle::Italic || s == FontStyle::BoldAndItalic) FT_GlyphSlot_Oblique(f->glyph);
    if (s == FontStyle::Bold || s == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(f->glyph);
    if (render && FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    return true;
}

// Returns the cached entry for a glyph, creating it from outline metrics without touching the
// atlas. Null means the glyph could not be loaded; such a failure is not cached.
Font::Glyph* Font::Measure(int face, uint32_t glyph, int size, FontStyle s) {
    const uint64_t key = Key(face, glyph, size, s);
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    if (!LoadGlyph(face, glyph, size, s, false)) return nullptr;
    const FT_GlyphSlot slot = FtFace(faces[size_t(face)].ft)->glyph;
    Glyph g;
    g.id = glyph;
    g.face = uint16_t(face);
    g.info.index = int(glyph);
    g.info.size = size;
    g.info.style = s;
    // Rounds 1/64 pixels to the nearest whole pixel: 620 is 9.69 pixels, and (620 + 32) >> 6 gives
    // 10.
    g.info.advance = int((slot->advance.x + 32) >> 6);
    const auto& m = slot->metrics;
    // Minimums round down and maximums round up, so the box covers the whole outline. A left
    // bearing of 40 and a width of 500 give minX 0 and maxX 9.
    g.info.minX = int(std::floor(float(m.horiBearingX) / 64.0f));
    g.info.maxX = int(std::ceil(float(m.horiBearingX + m.width) / 64.0f));
    g.info.maxY = int(std::ceil(float(m.horiBearingY) / 64.0f));
    g.info.minY = int(std::floor(float(m.horiBearingY - m.height) / 64.0f));
    return &glyphs.emplace(key, g).first->second;
}

// Works without a prior atlas request, so text can be measured before it is drawn.
bool Font::GetGlyphMetrics(char32_t ch, CharacterInfo& info, int size, FontStyle s) {
    if (faces.empty()) return false;
    const int face = FaceFor(ch);
    Glyph* g = Measure(face, FT_Get_Char_Index(FtFace(faces[size_t(face)].ft), FT_ULong(ch)), size, s);
    if (!g) return false;
    info = g->info;
    // The cached entry is keyed by glyph and stores the glyph id; callers asking by character get
    // the character back instead.
    info.index = int(ch);
    return true;
}

// Depends on the atlas size as well as the glyph's place, so it must run again after each resize.
void Font::UpdateUvs(Glyph& g) const {
    const float W = float(texture->width), H = float(texture->height);
    const float x0 = float(g.x) / W, x1 = float(g.x + g.w) / W;
    const float y0 = float(g.y) / H, y1 = float(g.y + g.h) / H;
    g.info.uvTopLeft = {x0, y0};
    g.info.uvTopRight = {x1, y0};
    g.info.uvBottomLeft = {x0, y1};
    g.info.uvBottomRight = {x1, y1};
}

// Copies the glyph just rendered into its face's slot into the atlas; false when the atlas is full.
bool Font::Place(Glyph& g) {
    const FT_GlyphSlot slot = FtFace(faces[g.face].ft)->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = int(bm.width), h = int(bm.rows);
    g.info.advance = int((slot->advance.x + 32) >> 6);
    // The rendered bitmap's exact box replaces the one estimated from the outline, so that quad
    // and pixels agree.
    g.info.minX = slot->bitmap_left;
    g.info.maxX = slot->bitmap_left + w;
    g.info.maxY = slot->bitmap_top;
    g.info.minY = slot->bitmap_top - h;
    g.w = w;
    g.h = h;
    // A space has no pixels but still counts as placed; otherwise each request would render it
    // again and lookups would fail.
    if (w == 0 || h == 0) {
        g.x = g.y = 0;
        UpdateUvs(g);
        g.inAtlas = true;
        return true;
    }
    const int W = texture->width, H = texture->height;
    // Starts a new row when the glyph and its padding would pass the right edge. In a 256-wide
    // atlas with the pen at 240, a width of 15 just fits and a width of 16 wraps.
    if (penX + w + glyphPadding > W) {
        penX = glyphPadding;
        penY += rowHeight + glyphPadding;
        rowHeight = 0;
    }
    if (w + 2 * glyphPadding > W || penY + h + glyphPadding > H) return false;
    g.x = penX;
    g.y = penY;
    for (int row = 0; row < h; ++row) {
        // Rows are stepped by pitch, not by width, because FreeType may pad them.
        const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
        uint8_t* dst = texture->pixels.data() + (size_t(g.y + row) * size_t(W) + size_t(g.x)) * 4;
        for (int col = 0; col < w; ++col) dst[size_t(col) * 4 + 3] = src[col];
    }
    texture->MarkChanged({g.x, g.y, g.x + w, g.y + h});
    penX += w + glyphPadding;
    rowHeight = std::max(rowHeight, h);
    UpdateUvs(g);
    g.inAtlas = true;
    return true;
}

// Empties the atlas and either doubles it and repacks what it held, or keeps its size and drops
// everything. Coordinates handed out earlier are void afterwards.
void Font::Rebuild(bool grow) {
    ++rebuildCount;
    const int size = grow ? std::min(texture->width * 2, maxAtlasSize) : texture->width;
    texture->Resize(size, size);
    ClearAtlas(*texture);
    penX = penY = glyphPadding;
    rowHeight = 0;
    if (!grow) {
        // Entries stay in the map with their metrics; only their place in the atlas is lost, and
        // the next request renders them again.
        for (auto& [key, g] : glyphs) g.inAtlas = false;
        return;
    }
    // Repack everything that was in the smaller atlas, tallest first so rows stay dense.
    std::vector<Glyph*> keep;
    for (auto& [key, g] : glyphs)
        if (g.inAtlas) keep.push_back(&g);
    std::sort(keep.begin(), keep.end(), [](const Glyph* a, const Glyph* b) {
        if (a->h != b->h) return a->h > b->h;
        return a->face != b->face ? a->face < b->face : a->id < b->id;
    });
    for (Glyph* g : keep) {
        // Only the atlas held the pixels, so each glyph has to be rendered again before it can be
        // placed.
        g->inAtlas = false;
        if (LoadGlyph(g->face, g->id, g->info.size, g->info.style, true)) Place(*g);
    }
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle s) {
    DecodeUtf8(text, scratch);
    RequestCharactersInTexture(scratch, size, s);
}

void Font::RequestCharactersInTexture(const std::vector<char32_t>& codePoints, int size, FontStyle s) {
    if (faces.empty() || size <= 0) return;
    shapedScratch.clear();
    for (char32_t ch : codePoints) {
        // Line breaks draw nothing, so they need neither a face nor a glyph.
        if (ch == U'\n' || ch == U'\r') continue;
        const int face = FaceFor(ch);
        shapedScratch.push_back(
            {FT_Get_Char_Index(FtFace(faces[size_t(face)].ft), FT_ULong(ch)), uint16_t(face)});
    }
    RequestGlyphs(shapedScratch, size, s);
}

void Font::RequestGlyphsInTexture(const std::vector<ShapedGlyph>& shaped, int size, FontStyle s) {
    if (faces.empty() || size <= 0) return;
    RequestGlyphs(shaped, size, s);
}

// Makes sure the listed glyphs are in the atlas, enlarging or restarting it when one does not fit.
// Glyphs that cannot be loaded are skipped.
void Font::RequestGlyphs(const std::vector<ShapedGlyph>& shaped, int size, FontStyle s) {
    bool rebuilt = false, restarted = false;
    for (size_t i = 0; i < shaped.size(); ++i) {
        const int face = shaped[i].face;
        const uint32_t id = shaped[i].glyph;
        if (size_t(face) >= faces.size()) continue;
        Glyph* g = Measure(face, id, size, s);
        if (!g || g->inAtlas) continue;
        if (!LoadGlyph(face, id, size, s, true)) continue;
        if (Place(*g)) continue;
        rebuilt = true;
        if (texture->width < maxAtlasSize) {
            Rebuild(true);
        } else if (!restarted) {
            // The largest atlas is full: start over with only this request's glyphs.
            restarted = true;
            Rebuild(false);
            // The loop's ++i wraps this to 0. Everything must be visited again, since the restart
            // also dropped glyphs placed earlier in this request.
            i = size_t(-1);
            continue;
        } else {
            continue;  // a single request larger than the largest atlas: the rest stays out
        }
        // Repacking reused the faces' slots, so the glyph must be rendered again. The pointer g
        // still holds, because Rebuild adds and removes no map entries.
        if (LoadGlyph(face, id, size, s, true)) Place(*g);
    }
    // Raised once, after the last placement, so listeners that fetch coordinates again see the
    // final atlas.
    if (rebuilt) textureRebuiltAction.Invoke();
}

// Fails until the character has been requested at this same size and style, and again once an
// atlas restart has dropped it.
bool Font::GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle s) const {
    int face = 0;
    uint32_t id = 0;
    if (!Lookup(ch, face, id)) return false;
    auto it = glyphs.find(Key(face, id, size, s));
    if (it == glyphs.end() || !it->second.inAtlas) return false;
    info = it->second.info;
    info.index = int(ch);
    return true;
}

bool Font::GetGlyphInfo(const ShapedGlyph& glyph, CharacterInfo& info, int size, FontStyle s) const {
    auto it = glyphs.find(Key(glyph.face, glyph.glyph, size, s));
    if (it == glyphs.end() || !it->second.inAtlas) return false;
    // Here index stays the glyph id, unlike in GetCharacterInfo, which puts the character there.
    info = it->second.info;
    return true;
}

// Shapes one single-face run and appends its glyphs to out; if the size cannot be set it adds
// nothing.
void Font::ShapeRun(const std::vector<char32_t>& text, size_t begin, size_t end, size_t runBegin,
                    size_t runEnd, int face, int size, FontStyle s, std::vector<ShapedGlyph>& out) {
    if (!SetSize(face, size)) return;
    if (!buffer) buffer = hb_buffer_create();
    hb_buffer_t* buf = HbBuffer(buffer);
    hb_buffer_clear_contents(buf);
    // The whole line goes in as context, so joining and kerning see across the run's ends.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data() + begin), int(end - begin),
                        unsigned(runBegin - begin), int(runEnd - runBegin));
    // Clearing the buffer also reset its script, direction and language, so they are worked out
    // anew from each run's text.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(HbFont(faces[size_t(face)].hb), buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    // Synthetic bold widens every glyph that moves the pen, as FreeType's emboldening does.
    FT_Face f = FtFace(faces[size_t(face)].ft);
    // FreeType's extra width is 1/24 of the em: a 48-pixel em is 3072 units of 1/64 pixel, and
    // 3072 / 24 is 128, or 2 pixels.
    const float bold = (s == FontStyle::Bold || s == FontStyle::BoldAndItalic)
                           ? float(FT_MulFix(f->units_per_EM, f->size->metrics.y_scale) / 24) / 64.0f
                           : 0.0f;
    for (unsigned i = 0; i < n; ++i) {
        ShapedGlyph g;
        g.glyph = infos[i].codepoint;
        g.face = uint16_t(face);
        // HarfBuzz counts clusters from the start of the line it was given. With begin at 10, its
        // cluster 3 is text index 13.
        g.cluster = uint32_t(begin + infos[i].cluster);
        g.advance = float(pos[i].x_advance) / 64.0f;
        // Marks with no advance sit on their base character, and widening them would push the
        // following text away.
        if (g.advance != 0.0f) g.advance += bold;
        g.offsetX = float(pos[i].x_offset) / 64.0f;
        g.offsetY = float(pos[i].y_offset) / 64.0f;
        out.push_back(g);
    }
}

// Splits the range into runs of one face, orders them for the line's direction and shapes them in
// turn. Results are appended to out, which is not cleared; an empty range adds nothing.
void Font::Shape(const std::vector<char32_t>& text, size_t begin, size_t end, int size, FontStyle s,
                 std::vector<ShapedGlyph>& out) {
    FrameProfile::Count(FrameEvent::TextShapes);
    end = std::min(end, text.size());
    if (faces.empty() || size <= 0 || begin >= end) return;
    // Runs of one face each; marks and joiners stay with the character before them.
    std::vector<Run>& runs = runScratch;
    runs.clear();
    for (size_t i = begin; i < end; ++i) {
        int face = FaceFor(text[i]);
        // A mark stays with the previous face only if that face has a glyph for it; otherwise it
        // keeps the face FaceFor chose and may start a run of its own.
        if (!runs.empty() && Attaches(text[i]) &&
            FT_Get_Char_Index(FtFace(faces[size_t(runs.back().face)].ft), FT_ULong(text[i])) != 0)
            face = runs.back().face;
        if (!runs.empty() && runs.back().face == face)
            runs.back().end = i + 1;
        else
            runs.push_back({i, i + 1, face});
    }
    // A line whose first strong script runs right to left lays its runs out from the right.
    bool rtl = false;
    for (size_t i = begin; i < end; ++i) {
        const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), text[i]);
        // Digits, blanks and punctuation belong to no particular script, so a line such as "123"
        // followed by Hebrew still counts as right to left.
        if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN)
            continue;
        rtl = hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL;
        break;
    }
    // Only the order of the runs is turned round; HarfBuzz already returns the glyphs inside a
    // right-to-left run in left-to-right visual order.
    if (rtl) std::reverse(runs.begin(), runs.end());
    for (const Run& r : runs) ShapeRun(text, begin, end, r.begin, r.end, r.face, size, s, out);
}

}  // namespace eng
