/*
 * Lays out a string in its rectangle and emits one textured quad per visible glyph. OnPopulateMesh
 * decodes the text, settles the font size, breaks lines, shapes them, requests the glyphs from the
 * font's atlas and then places the quads. Layout runs in pixels of the scaled font size, and
 * dividing by PixelsPerUnit brings results back to canvas units. The steps share scratch buffers:
 * codePoints must be decoded before measuring, and every layout overwrites lineScratch. While
 * enabled, the component listens for atlas rebuilds so that it can refresh stale texture
 * coordinates.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(Text)

namespace {
// Newline is not counted here, because LayoutLines handles it before it tests for spaces.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0xA0 || c == U'\r';
}
}  // namespace

Texture* Text::mainTexture() const {
    return font ? font->texture.get() : WhiteTexture();
}

// The result is above zero even without a canvas, so callers can divide by it.
float Text::PixelsPerUnit() const {
    const Canvas* c = canvas();
    return c && c->scaleFactor > 0.0f ? c->scaleFactor : 1.0f;
}

// The values are listed in the order of the Settings fields. The string itself is kept apart, in
// builtText.
Text::Settings Text::Current() const {
    return {font.get(),           fontSize,          fontStyle,         alignment,          lineSpacing,
            resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize, horizontalOverflow, verticalOverflow,
            PixelsPerUnit()};
}

bool Text::SettingsChanged() const {
    return text != builtText || !(Current() == built);
}

void Text::CaptureSettings() {
    built = Current();
    builtText = text;
    // A font swapped while enabled moves the subscription along; on an inactive component that is
    // left to OnEnable.
    if (font != subscribedFont && isActiveAndEnabled()) Subscribe();
}

void Text::Subscribe() {
    // Dropping the old subscription first keeps at most one. subscribedFont records which font the
    // token belongs to, so removal reaches that font even after the font field has changed.
    Unsubscribe();
    if (!font) return;
    subscribedFont = font;
    fontToken = font->textureRebuiltAction.Add([this] { OnFontRebuilt(); }, this);
}

void Text::Unsubscribe() {
    if (subscribedFont) subscribedFont->textureRebuiltAction.Remove(fontToken);
    subscribedFont.reset();
    fontToken = 0;
}

void Text::OnEnable() {
    Graphic::OnEnable();
    Subscribe();
}

void Text::OnDisable() {
    Unsubscribe();
}

void Text::OnFontRebuilt() {
    // Character info fetched before the rebuild is stale: rebuild, and let mesh effects that sample
    // the atlas (an underline) request their glyphs again.
    SetMaterialDirty();
}

void Text::MeasureCodePoints(int pixelSize) {
    // Each paragraph is shaped as a whole; a code point carries the advances of the glyphs of the cluster
    // it starts (kerning included), the others of its cluster none, so breaks never split a cluster's width.
    advances.assign(codePoints.size(), 0.0f);
    size_t start = 0;
    // Runs one step past the end so that the last paragraph, which has no newline after it, is
    // shaped too. For "a\nb" the ranges are [0, 1) and [2, 3).
    for (size_t i = 0; i <= codePoints.size(); ++i) {
        if (i < codePoints.size() && codePoints[i] != U'\n') continue;
        shaped.clear();
        font->Shape(codePoints, start, i, pixelSize, fontStyle, shaped);
        for (const ShapedGlyph& g : shaped) advances[g.cluster] += g.advance;
        start = i + 1;
    }
}

// Greedy line breaking: fills lineScratch with half-open code point ranges and their pixel widths,
// and returns the widest. With 10-pixel characters and a limit of 50, "aaa bbb" overflows at the
// second b (50 + 10), so it breaks at the space into two lines of 30.
float Text::LayoutLines(int pixelSize, float maxWidth, bool wrap) {
    lineScratch.clear();
    MeasureCodePoints(pixelSize);
    float widest = 0.0f;
    auto advance = [&](size_t i) { return advances[i]; };
    // Trailing spaces are cut from the range and its width, so they affect neither fitting nor
    // alignment.
    auto push = [&](size_t begin, size_t end, float width) {
        while (end > begin && IsSpace(codePoints[end - 1])) width -= advance(--end);
        lineScratch.push_back({begin, end, width});
        widest = std::max(widest, width);
    };
    size_t lineStart = 0;
    float width = 0.0f;
    // The value size_t(-1) means the current line has no space to break at yet.
    size_t lastSpace = size_t(-1);
    float widthBeforeSpace = 0.0f, widthAfterSpace = 0.0f;
    for (size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        if (c == U'\n') {
            push(lineStart, i, width);
            lineStart = i + 1;
            width = 0.0f;
            lastSpace = size_t(-1);
            continue;
        }
        const float adv = advance(i);
        // Spaces may run past the edge, as push trims them. A zero advance marks the inside of a
        // cluster, which must stay with its start. The lineStart test leaves at least one code
        // point on a line, even when maxWidth is 0.
        if (wrap && !IsSpace(c) && adv > 0.0f && width + adv > maxWidth && i > lineStart) {
            if (lastSpace != size_t(-1)) {
                push(lineStart, lastSpace, widthBeforeSpace);
                lineStart = lastSpace + 1;
                // What remains is the width of the word part already read after the space: 50 - 40
                // = 10 in the example above.
                width -= widthAfterSpace;
            } else {
                push(lineStart, i, width);  // a word longer than the line breaks where it must
                lineStart = i;
                width = 0.0f;
            }
            lastSpace = size_t(-1);
        }
        if (IsSpace(c)) {
            lastSpace = i;
            widthBeforeSpace = width;
            widthAfterSpace = width + adv;
        }
        width += adv;
    }
    // Pushed even when empty, so lineScratch has at least one entry and Fits can subtract one from
    // its size.
    push(lineStart, codePoints.size(), width);
    return widest;
}

// Needs a font and decoded codePoints. Height counts line steps between baselines plus one ascent
// and descent: three lines at step 20, ascent 15 and descent -5 take 40 + 20 = 60. Half a pixel of
// slack absorbs rounding.
bool Text::Fits(int pixelSize, float ppu, const glm::vec2& size) {
    const float maxWidth = size.x * ppu;
    const float widest = LayoutLines(pixelSize, maxWidth, horizontalOverflow == HorizontalWrapMode::Wrap);
    const float lh = font->LineHeight(pixelSize) * lineSpacing;
    const float blockHeight =
        float(lineScratch.size() - 1) * lh + font->Ascent(pixelSize) - font->Descent(pixelSize);
    return widest <= maxWidth + 0.5f && blockHeight <= size.y * ppu + 0.5f;
}

float Text::preferredWidth() {
    if (!font) return 0.0f;
    Font::DecodeUtf8(text, codePoints);
    const float ppu = PixelsPerUnit();
    const int px = std::max(1, int(std::lround(float(fontSize) * ppu)));
    // Without wrapping the limit of 0 is not looked at; only newlines end a line.
    return LayoutLines(px, 0.0f, false) / ppu;
}

// Returns a font size in canvas units, not pixels. For best fit, codePoints must already be
// decoded, and lineScratch is left holding the last size tried, not necessarily the chosen one.
int Text::ResolveSize(float ppu, const glm::vec2& size) {
    if (!resizeTextForBestFit) return fontSize;
    auto pixels = [&](int s) { return std::max(1, int(std::lround(float(s) * ppu))); };
    // Swapped or non-positive limits still give a valid range: a minimum of 40 with a maximum of
    // 10 searches just 10. If even lo does not fit, lo is returned.
    const int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
    const int hi = std::max(lo, resizeTextMaxSize);
    int best = lo;
    // Fitting is monotonic in the size, so the largest fitting size is found by bisection.
    int a = lo, b = hi;
    while (a <= b) {
        // From 10 to 40 with 22 the largest that fits, the sizes tried are 25, 17, 21, 23 and 22.
        const int mid = (a + b) / 2;
        if (Fits(pixels(mid), ppu, size)) {
            best = mid;
            a = mid + 1;
        } else {
            b = mid - 1;
        }
    }
    return best;
}

void Text::PrepareGlyphs(std::string_view extra) {
    const RectTransform* rt = rectTransform();
    if (!font || !rt) return;
    Font::DecodeUtf8(text, codePoints);
    const float ppu = PixelsPerUnit();
    // The same size and rounding as in OnPopulateMesh, so the glyphs requested are the ones the
    // mesh will use.
    const int px = std::max(1, int(std::lround(float(ResolveSize(ppu, rt->RectSize())) * ppu)));
    std::string all = text;
    all += extra;
    font->RequestCharactersInTexture(all, px, fontStyle);
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Reset before the early returns, so an undrawn text reports no lines and its plain font size.
    lines = 0;
    usedSize = fontSize;
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    if (!font) {
        if (!text.empty()) Log::Warning("Text: no font to draw with. (" + gameObject()->Path() + ")");
        return;
    }
    Font::DecodeUtf8(text, codePoints);
    if (codePoints.empty()) return;
    const float ppu = PixelsPerUnit();
    const glm::vec2 size = rt->RectSize();
    const glm::vec2 mn = rt->RectMin();
    usedSize = ResolveSize(ppu, size);
    const int px = std::max(1, int(std::lround(float(usedSize) * ppu)));
    // Laid out again because best fit may have stopped on a different size.
    LayoutLines(px, size.x * ppu, horizontalOverflow == HorizontalWrapMode::Wrap);

    const float ascent = font->Ascent(px) / ppu, descent = font->Descent(px) / ppu;
    const float lineHeight = font->LineHeight(px) * lineSpacing / ppu;
    size_t shown = lineScratch.size();
    if (verticalOverflow == VerticalWrapMode::Truncate)
        while (shown > 0 && float(shown - 1) * lineHeight + ascent - descent > size.y + 0.5f / ppu) --shown;
    lines = int(shown);
    if (shown == 0) return;
    // Every shown line is shaped on its own (nothing kerns or joins across a break), and all of their
    // glyphs go into the atlas in one request, so a rebuild cannot leave earlier lines with stale places.
    shaped.clear();
    lineGlyphs.clear();
    for (size_t l = 0; l < shown; ++l) {
        lineGlyphs.push_back(shaped.size());
        font->Shape(codePoints, lineScratch[l].begin, lineScratch[l].end, px, fontStyle, shaped);
    }
    // A closing entry, so that lineGlyphs[l + 1] also ends the last line.
    lineGlyphs.push_back(shaped.size());
    font->RequestGlyphsInTexture(shaped, px, fontStyle);

    const float blockHeight = float(shown - 1) * lineHeight + ascent - descent;
    // Y grows upwards. A factor of 0 puts the block against the top edge, 1 against the bottom.
    const float top = mn.y + size.y - (size.y - blockHeight) * AnchorYFromTop(alignment);
    const float ax = AnchorX(alignment);
    const Color32 c = ToColor32(color);
    CharacterInfo info;
    for (size_t l = 0; l < shown; ++l) {
        const float baseline = top - ascent - float(l) * lineHeight;
        float lineWidth = 0.0f;
        // Summed from the glyphs of this line's own shaping, whose advances can differ from those
        // measured over the whole paragraph.
        for (size_t g = lineGlyphs[l]; g < lineGlyphs[l + 1]; ++g) lineWidth += shaped[g].advance;
        const float left = mn.x + (size.x - lineWidth / ppu) * ax;
        // The pen moves in pixels of the rasterised size; each glyph sits on a whole pixel of it.
        float pen = 0.0f;
        for (size_t g = lineGlyphs[l]; g < lineGlyphs[l + 1]; ++g) {
            const ShapedGlyph& sg = shaped[g];
            // Spaces, glyphs without info and empty boxes get no quad, yet the pen still moves
            // past them below.
            if (font->GetGlyphInfo(sg, info, px, fontStyle) && !IsSpace(codePoints[sg.cluster]) &&
                info.maxX > info.minX && info.maxY > info.minY) {
                const float gx = left + std::round(pen + sg.offsetX) / ppu;
                const float gy = baseline + std::round(sg.offsetY) / ppu;
                const float x0 = gx + float(info.minX) / ppu, x1 = gx + float(info.maxX) / ppu;
                const float y0 = gy + float(info.minY) / ppu, y1 = gy + float(info.maxY) / ppu;
                // Corners go round from the top left, the order in which AddUIVertexQuad splits a
                // quad into two triangles.
                const UIVertex q[4] = {{{x0, y1, 0}, c, info.uvTopLeft},
                                       {{x1, y1, 0}, c, info.uvTopRight},
                                       {{x1, y0, 0}, c, info.uvBottomRight},
                                       {{x0, y0, 0}, c, info.uvBottomLeft}};
                vh.AddUIVertexQuad(q);
            }
            pen += sg.advance;
        }
    }
}

}  // namespace eng
