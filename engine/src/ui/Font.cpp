#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "engine/SceneLoader.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {
constexpr int initialAtlasSize = 256;
constexpr int maxAtlasSize = 4096;
constexpr int glyphPadding = 1;

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return FT_Library(nullptr);
        return l;
    }();
    return lib;
}

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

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
}

Font::~Font() {
    if (face) FT_Done_Face(Face(face));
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
    if (!FT_IS_SCALABLE(f)) {
        FT_Done_Face(f);
        error = "Font: " + path + ": not a scalable (outline) font";
        return nullptr;
    }
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    auto font = std::make_shared<Font>();
    font->face = f;
    font->family = f->family_name ? f->family_name : "";
    font->style = f->style_name ? f->style_name : "";
    font->file = path;
    return font;
}

void Font::PrepareSystemFonts() { SystemFonts(); }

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
                if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) == FcResultMatch) path = (const char*)file;
            }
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
                for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
                    if (SameName(reinterpret_cast<const char*>(fam), name)) same = true;
                FcChar8* file = nullptr;
                if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = (const char*)file;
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
    if (!font) error = "Font: \"" + name + "\" is neither a font file under " + fullPath + " nor an installed font";
    return font;
}

void Font::DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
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
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

bool Font::SetSize(int size) {
    if (!face || size <= 0) return false;
    if (size == currentSize) return true;
    if (FT_Set_Pixel_Sizes(Face(face), 0, FT_UInt(size)) != 0) return false;
    currentSize = size;
    return true;
}

float Font::LineHeight(int size) { return SetSize(size) ? float(Face(face)->size->metrics.height) / 64.0f : 0.0f; }
float Font::Ascent(int size) { return SetSize(size) ? float(Face(face)->size->metrics.ascender) / 64.0f : 0.0f; }
float Font::Descent(int size) { return SetSize(size) ? float(Face(face)->size->metrics.descender) / 64.0f : 0.0f; }

bool Font::LoadGlyph(char32_t ch, int size, FontStyle s, bool render) {
    if (!SetSize(size)) return false;
    FT_Face f = Face(face);
    const FT_UInt index = FT_Get_Char_Index(f, FT_ULong(ch));  // 0 draws the face's missing-glyph box
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (s == FontStyle::Italic || s == FontStyle::BoldAndItalic) FT_GlyphSlot_Oblique(f->glyph);
    if (s == FontStyle::Bold || s == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(f->glyph);
    if (render && FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    return true;
}

Font::Glyph* Font::Measure(char32_t ch, int size, FontStyle s) {
    const uint64_t key = Key(ch, size, s);
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    if (!LoadGlyph(ch, size, s, false)) return nullptr;
    const FT_GlyphSlot slot = Face(face)->glyph;
    Glyph g;
    g.info.index = int(ch);
    g.info.size = size;
    g.info.style = s;
    g.info.advance = int((slot->advance.x + 32) >> 6);
    const auto& m = slot->metrics;
    g.info.minX = int(std::floor(float(m.horiBearingX) / 64.0f));
    g.info.maxX = int(std::ceil(float(m.horiBearingX + m.width) / 64.0f));
    g.info.maxY = int(std::ceil(float(m.horiBearingY) / 64.0f));
    g.info.minY = int(std::floor(float(m.horiBearingY - m.height) / 64.0f));
    return &glyphs.emplace(key, g).first->second;
}

bool Font::GetGlyphMetrics(char32_t ch, CharacterInfo& info, int size, FontStyle s) {
    Glyph* g = Measure(ch, size, s);
    if (!g) return false;
    info = g->info;
    return true;
}

void Font::UpdateUvs(Glyph& g) const {
    const float W = float(texture->width), H = float(texture->height);
    const float x0 = float(g.x) / W, x1 = float(g.x + g.w) / W;
    const float y0 = float(g.y) / H, y1 = float(g.y + g.h) / H;
    g.info.uvTopLeft = {x0, y0};
    g.info.uvTopRight = {x1, y0};
    g.info.uvBottomLeft = {x0, y1};
    g.info.uvBottomRight = {x1, y1};
}

// Copies the glyph just rendered into the slot into the atlas; false when the atlas is full.
bool Font::Place(Glyph& g, char32_t) {
    const FT_GlyphSlot slot = Face(face)->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = int(bm.width), h = int(bm.rows);
    g.info.advance = int((slot->advance.x + 32) >> 6);
    g.info.minX = slot->bitmap_left;
    g.info.maxX = slot->bitmap_left + w;
    g.info.maxY = slot->bitmap_top;
    g.info.minY = slot->bitmap_top - h;
    g.w = w;
    g.h = h;
    if (w == 0 || h == 0) {
        g.x = g.y = 0;
        UpdateUvs(g);
        g.inAtlas = true;
        return true;
    }
    const int W = texture->width, H = texture->height;
    if (penX + w + glyphPadding > W) {
        penX = glyphPadding;
        penY += rowHeight + glyphPadding;
        rowHeight = 0;
    }
    if (w + 2 * glyphPadding > W || penY + h + glyphPadding > H) return false;
    g.x = penX;
    g.y = penY;
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
        uint8_t* dst = texture->pixels.data() + (size_t(g.y + row) * size_t(W) + size_t(g.x)) * 4;
        for (int col = 0; col < w; ++col) dst[size_t(col) * 4 + 3] = src[col];
    }
    penX += w + glyphPadding;
    rowHeight = std::max(rowHeight, h);
    UpdateUvs(g);
    g.inAtlas = true;
    return true;
}

void Font::Rebuild(bool grow) {
    ++rebuildCount;
    const int size = grow ? std::min(texture->width * 2, maxAtlasSize) : texture->width;
    texture->Resize(size, size);
    ClearAtlas(*texture);
    penX = penY = glyphPadding;
    rowHeight = 0;
    if (!grow) {
        for (auto& [key, g] : glyphs) g.inAtlas = false;
        return;
    }
    // Repack everything that was in the smaller atlas, tallest first so rows stay dense.
    std::vector<Glyph*> keep;
    for (auto& [key, g] : glyphs)
        if (g.inAtlas) keep.push_back(&g);
    std::sort(keep.begin(), keep.end(), [](const Glyph* a, const Glyph* b) {
        return a->h != b->h ? a->h > b->h : a->info.index < b->info.index;
    });
    for (Glyph* g : keep) {
        g->inAtlas = false;
        if (LoadGlyph(char32_t(g->info.index), g->info.size, g->info.style, true)) Place(*g, char32_t(g->info.index));
    }
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle s) {
    DecodeUtf8(text, scratch);
    RequestCharactersInTexture(scratch, size, s);
}

void Font::RequestCharactersInTexture(const std::vector<char32_t>& codePoints, int size, FontStyle s) {
    if (!face || size <= 0) return;
    bool added = false, rebuilt = false, restarted = false;
    for (size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t ch = codePoints[i];
        if (ch == U'\n' || ch == U'\r') continue;
        Glyph* g = Measure(ch, size, s);
        if (!g || g->inAtlas) continue;
        if (!LoadGlyph(ch, size, s, true)) continue;
        if (Place(*g, ch)) {
            added = true;
            continue;
        }
        rebuilt = true;
        if (texture->width < maxAtlasSize) {
            Rebuild(true);
        } else if (!restarted) {
            // The largest atlas is full: start over with only this request's glyphs.
            restarted = true;
            Rebuild(false);
            i = size_t(-1);
            continue;
        } else {
            continue;  // a single request larger than the largest atlas: the rest stays out
        }
        if (LoadGlyph(ch, size, s, true)) Place(*g, ch);
        added = true;
    }
    if (added) ++texture->version;
    if (rebuilt) textureRebuiltAction.Invoke();
}

bool Font::GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle s) const {
    auto it = glyphs.find(Key(ch, size, s));
    if (it == glyphs.end() || !it->second.inAtlas) return false;
    info = it->second.info;
    return true;
}

}  // namespace eng
