#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/CharacterInfo.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace eng {

class Font;

/// A text label: one quad per visible glyph (whitespace makes none), in reading order, laid out in
/// its rectangle with wrapping, alignment and optional best-fit sizing. Glyphs are rasterised at the
/// font size times the canvas scale factor, so they stay sharp on screen.
class Text : public Graphic {
    DALGONA_COMPONENT(Text, Graphic)
  public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    std::shared_ptr<Font> font;
    /// UTF-8; '\n' breaks lines.
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    static void Describe(Fields<Text>& f) {
        f.Field("font", &Text::font)
            .Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("fontStyle", &Text::fontStyle)
            .Field("alignment", &Text::alignment)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
            .Field("resizeTextMinSize", &Text::resizeTextMinSize)
            .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow);
    }

    Texture* mainTexture() const override;
    /// The size the last build used (differs from fontSize with best fit).
    int resolvedFontSize() const { return usedSize; }
    /// Number of lines of the last build.
    int lineCount() const { return lines; }
    /// Width of the text's longest line without wrapping, in canvas units.
    float preferredWidth();
    /// Puts the glyphs of the text, and of `extra` (characters it will show later: the digits of a
    /// counter), into the font's atlas at the size the label draws at now, shown or not. A screen
    /// prepared so before play does not grow the atlas (a long frame) when it first appears.
    void PrepareGlyphs(std::string_view extra = {});

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool SettingsChanged() const override;
    void CaptureSettings() override;

  private:
    struct Line {
        size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
        float width = 0.0f;
    };
    /// Shapes every paragraph of codePoints and gives each code point its share of the advances.
    void MeasureCodePoints(int pixelSize);
    /// Breaks codePoints into lines at a pixel size; returns the widest line's width in pixels.
    float LayoutLines(int pixelSize, float maxWidthPixels, bool wrap);
    bool Fits(int pixelSize, float ppu, const glm::vec2& size);
    /// The font size the label draws codePoints at in a rectangle: fontSize, or the best fit.
    int ResolveSize(float ppu, const glm::vec2& size);
    float PixelsPerUnit() const;
    void OnFontRebuilt();
    void Subscribe();
    void Unsubscribe();

    std::vector<char32_t> codePoints;
    std::vector<float> advances;      // per code point, pixels
    std::vector<ShapedGlyph> shaped;  // the glyphs of the text, or of the shown lines one after another
    std::vector<size_t> lineGlyphs;   // where each shown line's glyphs start in shaped, and the end
    std::vector<Line> lineScratch;
    std::shared_ptr<Font> subscribedFont;
    int fontToken = 0;
    int usedSize = 0;
    int lines = 0;

    struct Settings {
        const Font* font = nullptr;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0.0f;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        float ppu = 0.0f;
        bool operator==(const Settings&) const = default;
    };
    Settings Current() const;
    Settings built;
    std::string builtText;
};

}  // namespace eng
