#pragma once
// Text drawn with a pre-rendered bitmap font: one luminance-alpha texture holds every glyph,
// each glyph is a textured quad. Fonts are ".ogf" files (little-endian): versions, the header
// (line height first), the glyph records, the texture size and its texels.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace ky
{
namespace rendering
{

struct GlyphRecord
{
    int code = 0;
    float extra[2] = {0.0f, 0.0f}; ///< kept, not used for drawing
    float width = 0.0f;            ///< also the advance
    float height = 0.0f;
    float u0 = 0.0f, v0 = 0.0f; ///< texture coordinates of the top left corner
    float u1 = 0.0f, v1 = 0.0f; ///< and of the bottom right one
};

/// The contents of a font file.
struct FontData
{
    int lineHeight = 10;
    int headerValues[4] = {0, 0, 0, 0}; ///< kept, not used for drawing
    unsigned char headerFlag = 0;
    std::wstring headerText = L"Arial";
    std::vector<GlyphRecord> glyphs;
    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<unsigned char> texels; ///< W x H luminance-alpha pairs, texture row 0 first
};

/// One glyph quad of a laid-out text: GL pixel coordinates, y upwards.
struct GlyphQuad
{
    float left, top, right, bottom;
    float u0, v0, u1, v1;
};

template <class CharT> class OGLText;

template <> class OGLText<wchar_t>
{
public:
    enum Status
    {
        StatusOk = 1,
        StatusCannotOpen = 13,
        StatusInvalid = 175,
        StatusUnsupportedVersion = 176
    };
    enum Flags
    {
        LinearFiltering = 1u
    };
    /// Limits of what a font file may claim.
    static const int kMaxGlyphs = 65536;

    OGLText();
    virtual ~OGLText() = default;

    /// Loads a font file and makes its texture (the GL context must be current). Status:
    /// 1 loaded, 13 cannot open, 176 file version above 1, 175 anything else invalid; on
    /// failure the object holds no font and no texture.
    virtual int loadFont(const std::wstring& path, unsigned flags);

    /// Reads a font from `in`, which holds `size` bytes; the texture may be at most
    /// maxTextureSize on a side. Status as loadFont; `out` is complete only on 1.
    static int readFont(std::istream& in, std::uint64_t size, int maxTextureSize, FontData& out);

    /// Takes the glyphs and metrics of `data` without making a texture (no GL context needed):
    /// measuring and layout work as after loadFont; `texture` stays 0. A font without glyphs
    /// measures every text as empty. Glyph codes must lie in 0..0xFFFF, as readFont ensures.
    void setFontData(FontData data);

    /// Emits four textured vertices per glyph inside the caller's glBegin(GL_QUADS) / glEnd,
    /// with the texture bound and blending on. (x, y): GL pixel position of the top left of
    /// the first line. Gives 1.
    int drawText(const std::wstring& text, float x, float y, float size) const;
    /// The quads drawText would emit.
    void layoutText(const std::wstring& text, float x, float y, float size,
                    std::vector<GlyphQuad>& quads) const;
    /// Width and height of the text at size 1. Gives 1.
    int getTextExtent(const std::wstring& text, float& width, float& height) const;

    const FontData& getFont() const { return font; }
    int getLineHeight() const { return font.lineHeight; }
    int getFirstCode() const { return firstCode; }
    int getLastCode() const { return lastCode; }

    /// The GL texture of the font, 0 when none. The owner deletes it while its context exists.
    unsigned int texture = 0;

private:
    /// The glyph of a character, or null when the font has none of its own.
    const GlyphRecord* glyphOf(wchar_t c) const;
    void reset();
    /// Builds the code table of `f` and keeps it, without its texels.
    void install(FontData&& f);

    FontData font;
    int firstCode = 0;
    int lastCode = 0;
    std::vector<std::int32_t> codeTable; ///< glyph index by code - firstCode; -1: no glyph
};

} // namespace rendering
} // namespace ky
