/*
 * Loads a bitmap font, then measures, lays out and draws text with it. loadFont has readFont parse
 * and check the stream into a FontData, uploads the texels as a texture and passes the rest to
 * install, which builds the table from character code to glyph index. setFontData takes the same
 * path without file or texture. Layout and measuring both find glyphs through glyphOf, and
 * drawText only turns the quads of layoutText into vertices.
 */
#include "rendering/OGLText.h"

#include "core/Text.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <istream>
#include <utility>

namespace ky
{
namespace rendering
{

namespace
{
// Reads little-endian values and counts what is left of the file, so no claim of the file
// allocates more than the file can hold.
class Reader
{
public:
    Reader(std::istream& in, std::uint64_t size) : in(in), left(size) {}

    // Compares with the remaining count before reading, so an oversized request fails without
    // touching the stream. The count drops only after a complete read.
    bool bytes(void* out, std::uint64_t n)
    {
        if (n > left)
            return false;
        if (!in.read(static_cast<char*>(out), static_cast<std::streamsize>(n)))
            return false;
        left -= n;
        return true;
    }
    bool int32(std::int32_t& v)
    {
        unsigned char b[4];
        if (!bytes(b, 4))
            return false;
        // Assembled byte by byte in unsigned arithmetic, so the result does not depend on the
        // machine's byte order: 01 02 00 00 gives 513.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) |
                                      (static_cast<std::uint32_t>(b[1]) << 8) |
                                      (static_cast<std::uint32_t>(b[2]) << 16) |
                                      (static_cast<std::uint32_t>(b[3]) << 24));
        return true;
    }
    bool float32(float& v)
    {
        std::int32_t i;
        if (!int32(i))
            return false;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&v, &i, 4);
        return true;
    }
    bool wideString(std::wstring& out)
    {
        // The record's own bounds (1e6 characters, size 1 or 2) apply; its bytes must also be
        // in the file.
        const std::streampos start = in.tellg();
        if (!readWideString(out, in))
            return false;
        // readWideString reads the stream directly, so the bytes it took are worked out from the
        // stream position. If the stream has failed, tellg gives -1, used turns negative and the
        // string is refused.
        const std::streamoff used = in.tellg() - start;
        if (used < 0 || static_cast<std::uint64_t>(used) > left)
            return false;
        left -= static_cast<std::uint64_t>(used);
        return true;
    }
    std::uint64_t remaining() const { return left; }

private:
    std::istream& in;
    std::uint64_t left;
};

// Version and code take 4 bytes each and the eight floats 32, together 40.
const std::uint64_t kGlyphRecordBytes = 40;
} // namespace

OGLText<wchar_t>::OGLText() = default;

void OGLText<wchar_t>::reset()
{
    font = FontData();
    firstCode = lastCode = 0;
    codeTable.clear();
}

int OGLText<wchar_t>::readFont(std::istream& in, std::uint64_t size, int maxTextureSize,
                               FontData& out)
{
    Reader r(in, size);
    std::int32_t fileVersion, fontVersion, headerVersion;
    if (!r.int32(fileVersion))
        return StatusInvalid;
    // Tested before anything else is read, so a newer file reports its version and not a parsing
    // error that its different layout might cause.
    if (fileVersion > 1)
        return StatusUnsupportedVersion;
    if (fileVersion < 0 || !r.int32(fontVersion) || fontVersion < 0 || fontVersion > 1 ||
        !r.int32(headerVersion) || headerVersion < 0 || headerVersion > 1)
        return StatusInvalid;

    // Filled locally and moved to out at the very end, so a failure leaves the caller's object
    // untouched.
    FontData f;
    std::int32_t v;
    if (!r.int32(v))
        return StatusInvalid;
    f.lineHeight = v;
    for (int& value : f.headerValues)
    {
        if (!r.int32(v))
            return StatusInvalid;
        value = v;
    }
    if (!r.bytes(&f.headerFlag, 1) || !r.wideString(f.headerText))
        return StatusInvalid;

    std::int32_t count;
    // The size test precedes the resize: a count of 1000 needs 40000 bytes left in the file, or
    // nothing is allocated. A font without glyphs is refused here, though install accepts one.
    if (!r.int32(count) || count < 1 || count > kMaxGlyphs ||
        static_cast<std::uint64_t>(count) * kGlyphRecordBytes > r.remaining())
        return StatusInvalid;
    f.glyphs.resize(static_cast<std::size_t>(count));
    for (GlyphRecord& g : f.glyphs)
    {
        std::int32_t version, code;
        // The code range bounds the table that install allocates, at most 65536 entries.
        if (!r.int32(version) || version < 0 || version > 1 || !r.int32(code) || code < 0 ||
            code > 0xFFFF)
            return StatusInvalid;
        g.code = code;
        float* fields[8] = {&g.extra[0], &g.extra[1], &g.width, &g.height,
                            &g.u0,       &g.v0,       &g.u1,    &g.v1};
        for (float* field : fields)
            if (!r.float32(*field))
                return StatusInvalid;
    }

    std::int32_t w, h;
    if (!r.int32(w) || !r.int32(h) || w <= 0 || h <= 0 || w > maxTextureSize ||
        h > maxTextureSize)
        return StatusInvalid;
    // Two bytes per texel, multiplied in 64 bits so that the product cannot wrap: 256 x 128 gives
    // 65536 bytes. Bytes after the block are ignored.
    const std::uint64_t texelBytes = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 2;
    if (texelBytes > r.remaining())
        return StatusInvalid; // a short texel block
    f.textureWidth = w;
    f.textureHeight = h;
    f.texels.resize(static_cast<std::size_t>(texelBytes));
    if (!r.bytes(f.texels.data(), texelBytes))
        return StatusInvalid;
    out = std::move(f);
    return StatusOk;
}

int OGLText<wchar_t>::loadFont(const std::wstring& path, unsigned flags)
{
    // The old font goes before the new one is tried, so each failure below leaves the object
    // empty. The context must be current even for a path that cannot be opened, if a texture is
    // held.
    if (texture)
    {
        GLuint name = texture;
        glDeleteTextures(1, &name);
        texture = 0;
    }
    reset();

    std::string narrow;
    toNarrow(path, narrow);
    std::ifstream in(narrow, std::ios::binary);
    if (!in)
        return StatusCannotOpen;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in)
        return StatusCannotOpen;

    // The limit is passed in so that readFont itself needs no GL. Were it left at 0, readFont
    // would refuse every texture size.
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    FontData f;
    const int status = readFont(in, static_cast<std::uint64_t>(size), maxTexture, f);
    if (status != StatusOk)
        return status;

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint filter = (flags & LinearFiltering) ? GL_LINEAR : GL_NEAREST;
    // Clamping stops filtering at the texture's border from picking up texels of the opposite
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Multiplies the texels by the current colour, so the caller sets the text colour with
    // glColor.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GLint oldUnpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldUnpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows of 2 x W bytes
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, f.textureWidth, f.textureHeight, 0,
                 GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, f.texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldUnpack);
    texture = name;
    // Must follow the upload, since install discards the texels.
    install(std::move(f));
    return StatusOk;
}

void OGLText<wchar_t>::setFontData(FontData data)
{
    reset();
    install(std::move(data));
}

void OGLText<wchar_t>::install(FontData&& f)
{
    // With no glyphs the table and code range stay as reset left them, which is why both callers
    // reset first.
    if (!f.glyphs.empty())
    {
        int first = INT_MAX, last = 0;
        for (const GlyphRecord& g : f.glyphs)
        {
            first = std::min(first, g.code);
            last = std::max(last, g.code);
        }
        firstCode = first;
        lastCode = last;
        // One entry for each code from first to last: codes 32 to 126 give 95 entries, and gaps
        // keep -1. If a code occurs twice, the later record wins.
        codeTable.assign(static_cast<std::size_t>(last - first + 1), -1);
        for (std::size_t j = 0; j < f.glyphs.size(); ++j)
            codeTable[static_cast<std::size_t>(f.glyphs[j].code - first)] =
                static_cast<std::int32_t>(j);
    }
    f.texels.clear();
    f.texels.shrink_to_fit(); // the texture holds them, when there is one
    font = std::move(f);
}

const GlyphRecord* OGLText<wchar_t>::glyphOf(wchar_t c) const
{
    const long code = static_cast<long>(c);
    // The empty test is needed because an empty font has the range 0 to 0, which would let
    // character 0 index an empty table.
    if (codeTable.empty() || code < firstCode || code > lastCode)
        return nullptr;
    const std::int32_t j = codeTable[static_cast<std::size_t>(code - firstCode)];
    return j < 0 ? nullptr : &font.glyphs[static_cast<std::size_t>(j)];
}

void OGLText<wchar_t>::layoutText(const std::wstring& text, float x, float y, float size,
                                  std::vector<GlyphQuad>& quads) const
{
    quads.clear();
    float px = x, py = y;
    for (wchar_t c : text)
    {
        if (c == L'\n')
        {
            px = x;
            // Lines are 1.5 line heights apart, and y grows upwards: line height 10 at size 2
            // moves the pen down by 30.
            py -= size * font.lineHeight * 1.5f;
            continue;
        }
        const GlyphRecord* g = glyphOf(c);
        // A character without a glyph is skipped and takes no space; getTextExtent does the same,
        // so the two agree.
        if (!g)
            continue;
        const float w = size * g->width, h = size * g->height;
        // The pen is the quad's top left corner: from (10, 100) at size 2, an 8 x 12 glyph spans x
        // 10 to 26 and y 100 down to 76, and the next one starts at 26.
        quads.push_back(GlyphQuad{px, py, px + w, py - h, g->u0, g->v0, g->u1, g->v1});
        px += w;
    }
}

int OGLText<wchar_t>::drawText(const std::wstring& text, float x, float y, float size) const
{
    std::vector<GlyphQuad> quads;
    layoutText(text, x, y, size, quads);
    for (const GlyphQuad& q : quads)
    {
        // The corners run top left, bottom left, bottom right, top right, which is
        // counter-clockwise with y upwards.
        glTexCoord2f(q.u0, q.v0);
        glVertex2f(q.left, q.top);
        glTexCoord2f(q.u0, q.v1);
        glVertex2f(q.left, q.bottom);
        glTexCoord2f(q.u1, q.v1);
        glVertex2f(q.right, q.bottom);
        glTexCoord2f(q.u1, q.v0);
        glVertex2f(q.right, q.top);
    }
    return 1;
}

int OGLText<wchar_t>::getTextExtent(const std::wstring& text, float& width, float& height) const
{
    const float line = 1.5f * font.lineHeight;
    // Starts at one line, so empty text still has a height. Each newline adds another, even at the
    // end: with line height 10, two lines measure 30.
    height = line;
    width = 0.0f;
    float running = 0.0f;
    for (wchar_t c : text)
    {
        if (c == L'\n')
        {
            height += line;
            running = 0.0f;
            continue;
        }
        if (const GlyphRecord* g = glyphOf(c))
        {
            running += g->width;
            // Keeps the widest line, as running restarts at each newline.
            width = std::max(width, running);
        }
    }
    return 1;
}

} // namespace rendering
} // namespace ky
