// Writes the program's bitmap fonts (".ogf") from a TrueType face: font1, font2 and font3
// with line heights of 12, 16 and 24 pixels, glyphs U+0020-U+007E and U+00A0-U+00FF.
//
//   ogfgen <font.ttf> <output folder>...
//
// Each glyph cell is one line height tall and one advance wide, the baseline at the same row
// in every cell. Texels are luminance-alpha pairs (white, coverage), texture row 0 first,
// which holds the top rows of the cells.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

struct Glyph
{
    int code;
    int left, top; // bearings, kept in the file's two further values
    int advance;
    int cellX, cellY;
};

void put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putInt(std::string& out, std::int32_t v)
{
    put32(out, static_cast<std::uint32_t>(v));
}
void putFloat(std::string& out, float f)
{
    std::uint32_t v;
    static_assert(sizeof v == sizeof f, "float32");
    std::memcpy(&v, &f, 4);
    put32(out, v);
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// The largest pixel size whose ascender-to-descender span fits the line height.
int fitPixelSize(FT_Face face, int lineHeight, int& ascender)
{
    int best = 4;
    for (int px = 4; px <= 2 * lineHeight; ++px)
    {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)))
            continue;
        const long asc = (face->size->metrics.ascender + 63) >> 6;
        const long desc = (-face->size->metrics.descender + 63) >> 6;
        if (asc + desc <= lineHeight)
            best = px;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(best));
    const long asc = (face->size->metrics.ascender + 63) >> 6;
    const long desc = (-face->size->metrics.descender + 63) >> 6;
    // Centre the span in the cell.
    ascender = static_cast<int>(asc + (lineHeight - asc - desc) / 2);
    return best;
}

bool buildFont(FT_Face face, int lineHeight, std::string& file)
{
    int baseline = 0;
    const int pixelSize = fitPixelSize(face, lineHeight, baseline);
    const int textureWidth = lineHeight <= 16 ? 256 : 512;

    std::vector<int> codes;
    for (int c = 0x20; c <= 0x7E; ++c)
        codes.push_back(c);
    for (int c = 0xA0; c <= 0xFF; ++c)
        codes.push_back(c);

    // First pass: metrics and placement.
    std::vector<Glyph> glyphs;
    int x = 0, y = 0;
    for (int code : codes)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_DEFAULT))
            return false;
        Glyph g{code, 0, 0, static_cast<int>((face->glyph->advance.x + 32) >> 6), 0, 0};
        if (g.advance < 1)
            g.advance = 1;
        if (x + g.advance > textureWidth)
        {
            x = 0;
            y += lineHeight + 1;
        }
        g.cellX = x;
        g.cellY = y;
        x += g.advance + 1;
        glyphs.push_back(g);
    }
    int textureHeight = 1;
    while (textureHeight < y + lineHeight)
        textureHeight *= 2;

    // Second pass: the coverage of each glyph, clipped to its cell.
    std::vector<unsigned char> texels(static_cast<std::size_t>(textureWidth) * textureHeight * 2, 0);
    for (std::size_t i = 0; i < texels.size(); i += 2)
        texels[i] = 255;
    for (Glyph& g : glyphs)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(g.code), FT_LOAD_RENDER))
            return false;
        const FT_Bitmap& bm = face->glyph->bitmap;
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c)
            {
                const int cx = g.left + static_cast<int>(c);
                const int cy = baseline - g.top + static_cast<int>(r);
                if (cx < 0 || cx >= g.advance || cy < 0 || cy >= lineHeight)
                    continue;
                const unsigned char a = bm.buffer[static_cast<long>(r) * bm.pitch + c];
                const std::size_t at =
                    (static_cast<std::size_t>(g.cellY + cy) * textureWidth + g.cellX + cx) * 2;
                texels[at + 1] = a;
            }
    }

    file.clear();
    putInt(file, 1); // file version
    putInt(file, 1); // font record version
    putInt(file, 1); // header version
    putInt(file, lineHeight);
    putInt(file, pixelSize);
    putInt(file, baseline);
    putInt(file, 0);
    putInt(file, 0);
    file.push_back(0); // header flag
    const std::u16string name = u"DejaVu Sans";
    putInt(file, static_cast<std::int32_t>(name.size() + 1));
    putInt(file, 2);
    for (char16_t u : name)
    {
        file.push_back(static_cast<char>(u & 0xFF));
        file.push_back(static_cast<char>(u >> 8));
    }
    file.push_back(0);
    file.push_back(0);
    putInt(file, static_cast<std::int32_t>(glyphs.size()));
    for (const Glyph& g : glyphs)
    {
        putInt(file, 1);
        putInt(file, g.code);
        putFloat(file, static_cast<float>(g.left));
        putFloat(file, static_cast<float>(g.top));
        putFloat(file, static_cast<float>(g.advance));
        putFloat(file, static_cast<float>(lineHeight));
        putFloat(file, static_cast<float>(g.cellX) / textureWidth);
        putFloat(file, static_cast<float>(g.cellY) / textureHeight);
        putFloat(file, static_cast<float>(g.cellX + g.advance) / textureWidth);
        putFloat(file, static_cast<float>(g.cellY + lineHeight) / textureHeight);
    }
    putInt(file, textureWidth);
    putInt(file, textureHeight);
    file.append(reinterpret_cast<const char*>(texels.data()), texels.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: ogfgen <font.ttf> <output folder>...\n");
        return 2;
    }
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft))
    {
        std::fprintf(stderr, "ogfgen: FreeType does not start\n");
        return 1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(ft, argv[1], 0, &face))
    {
        std::fprintf(stderr, "ogfgen: cannot read %s\n", argv[1]);
        FT_Done_FreeType(ft);
        return 1;
    }
    int status = 0;
    const int heights[3] = {12, 16, 24};
    for (int i = 0; i < 3 && status == 0; ++i)
    {
        std::string bytes;
        if (!buildFont(face, heights[i], bytes))
        {
            std::fprintf(stderr, "ogfgen: a glyph of %s cannot be rendered\n", argv[1]);
            status = 1;
            break;
        }
        for (int d = 2; d < argc; ++d)
        {
            const std::string path = std::string(argv[d]) + "/font" + std::to_string(i + 1) + ".ogf";
            if (!writeFile(path, bytes))
            {
                std::fprintf(stderr, "ogfgen: cannot write %s\n", path.c_str());
                status = 1;
                break;
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    return status;
}
