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
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || c == U'\r'; }
}  // namespace

Texture* Text::mainTexture() const { return font ? font->texture.get() : WhiteTexture(); }

float Text::PixelsPerUnit() const {
    const Canvas* c = canvas();
    return c && c->scaleFactor > 0.0f ? c->scaleFactor : 1.0f;
}

Text::Settings Text::Current() const {
    return {font.get(), fontSize, fontStyle, alignment, lineSpacing, resizeTextForBestFit, resizeTextMinSize,
            resizeTextMaxSize, horizontalOverflow, verticalOverflow, PixelsPerUnit()};
}

bool Text::SettingsChanged() const { return text != builtText || !(Current() == built); }

void Text::CaptureSettings() {
    built = Current();
    builtText = text;
    if (font != subscribedFont && isActiveAndEnabled()) Subscribe();
}

void Text::Subscribe() {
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

void Text::OnDisable() { Unsubscribe(); }

void Text::OnFontRebuilt() {
    // Character info fetched before the rebuild is stale: rebuild, and let mesh effects that sample
    // the atlas (an underline) request their glyphs again.
    SetMaterialDirty();
}

float Text::LayoutLines(int pixelSize, float maxWidth, bool wrap) {
    lineScratch.clear();
    float widest = 0.0f;
    CharacterInfo info;
    auto advance = [&](char32_t c) { return font->GetGlyphMetrics(c, info, pixelSize, fontStyle) ? float(info.advance) : 0.0f; };
    auto push = [&](size_t begin, size_t end, float width) {
        while (end > begin && IsSpace(codePoints[end - 1])) width -= advance(codePoints[--end]);
        lineScratch.push_back({begin, end, width});
        widest = std::max(widest, width);
    };
    size_t lineStart = 0;
    float width = 0.0f;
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
        const float adv = advance(c);
        if (wrap && !IsSpace(c) && width + adv > maxWidth && i > lineStart) {
            if (lastSpace != size_t(-1)) {
                push(lineStart, lastSpace, widthBeforeSpace);
                lineStart = lastSpace + 1;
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
    push(lineStart, codePoints.size(), width);
    return widest;
}

bool Text::Fits(int pixelSize, float ppu, const glm::vec2& size) {
    const float maxWidth = size.x * ppu;
    const float widest = LayoutLines(pixelSize, maxWidth, horizontalOverflow == HorizontalWrapMode::Wrap);
    const float lh = font->LineHeight(pixelSize) * lineSpacing;
    const float blockHeight = float(lineScratch.size() - 1) * lh + font->Ascent(pixelSize) - font->Descent(pixelSize);
    return widest <= maxWidth + 0.5f && blockHeight <= size.y * ppu + 0.5f;
}

float Text::preferredWidth() {
    if (!font) return 0.0f;
    Font::DecodeUtf8(text, codePoints);
    const float ppu = PixelsPerUnit();
    const int px = std::max(1, int(std::lround(float(fontSize) * ppu)));
    return LayoutLines(px, 0.0f, false) / ppu;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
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
    auto pixels = [&](int s) { return std::max(1, int(std::lround(float(s) * ppu))); };

    if (resizeTextForBestFit) {
        const int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
        const int hi = std::max(lo, resizeTextMaxSize);
        usedSize = lo;
        // Fitting is monotonic in the size, so the largest fitting size is found by bisection.
        int a = lo, b = hi;
        while (a <= b) {
            const int mid = (a + b) / 2;
            if (Fits(pixels(mid), ppu, size)) {
                usedSize = mid;
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
    }
    const int px = pixels(usedSize);
    font->RequestCharactersInTexture(codePoints, px, fontStyle);
    LayoutLines(px, size.x * ppu, horizontalOverflow == HorizontalWrapMode::Wrap);

    const float ascent = font->Ascent(px) / ppu, descent = font->Descent(px) / ppu;
    const float lineHeight = font->LineHeight(px) * lineSpacing / ppu;
    size_t shown = lineScratch.size();
    if (verticalOverflow == VerticalWrapMode::Truncate)
        while (shown > 0 && float(shown - 1) * lineHeight + ascent - descent > size.y + 0.5f / ppu) --shown;
    lines = int(shown);
    if (shown == 0) return;
    const float blockHeight = float(shown - 1) * lineHeight + ascent - descent;
    const float top = mn.y + size.y - (size.y - blockHeight) * AnchorYFromTop(alignment);
    const float ax = AnchorX(alignment);
    const Color32 c = ToColor32(color);
    CharacterInfo info;
    for (size_t l = 0; l < shown; ++l) {
        const Line& line = lineScratch[l];
        const float baseline = top - ascent - float(l) * lineHeight;
        float pen = mn.x + (size.x - line.width / ppu) * ax;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t ch = codePoints[i];
            if (!font->GetCharacterInfo(ch, info, px, fontStyle)) continue;
            if (!IsSpace(ch) && info.maxX > info.minX && info.maxY > info.minY) {
                const float x0 = pen + float(info.minX) / ppu, x1 = pen + float(info.maxX) / ppu;
                const float y0 = baseline + float(info.minY) / ppu, y1 = baseline + float(info.maxY) / ppu;
                const UIVertex q[4] = {{{x0, y1, 0}, c, info.uvTopLeft},
                                       {{x1, y1, 0}, c, info.uvTopRight},
                                       {{x1, y0, 0}, c, info.uvBottomRight},
                                       {{x0, y0, 0}, c, info.uvBottomLeft}};
                vh.AddUIVertexQuad(q);
            }
            pen += float(info.advance) / ppu;
        }
    }
}

}  // namespace eng
