#pragma once
// Fixtures of the GL tests: the toolkit with a display (started once per program), a frame
// with a canvas whose scene a test sets, shown and painted once without sleeping, and an
// in-memory writer of font files.

#include "rendering/ZavokGLCanvas.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace termivo_test
{

/// The program folder of the build (fonts, screenshots).
inline std::string programDir()
{
    return TERMIVO_PROGRAM_DIR;
}

class SceneCanvas : public ZavokGLCanvas
{
public:
    SceneCanvas(wxWindow* parent, wxWindowID id, const int* attributes, const wxPoint& pos,
                const wxSize& size, long style, const wxString& name)
        : ZavokGLCanvas(parent, id, attributes, pos, size, style, name)
    {
    }

    void render() override
    {
        ZavokGLCanvas::render();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++renders;
        if (scene)
            scene(*this);
    }

    std::function<void(SceneCanvas&)> scene;
    int renders = 0;
};

/// A frame of 400 x 300 with one canvas, painted once; the canvas's context is current.
class GLTest : public ::testing::Test
{
protected:
    void SetUp() override { open("none"); }
    void TearDown() override { close(); }

    void open(const std::string& fsaa, bool paint = true);
    void close();
    /// Shows the frame and processes events until the canvas has painted once.
    bool paintOnce();

    wxFrame* frame = nullptr;
    SceneCanvas* canvas = nullptr;
};

/// Bytes of a font file, field by field.
struct FontBytes
{
    std::string bytes;

    FontBytes& i32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    FontBytes& f32(float f)
    {
        std::int32_t v;
        std::memcpy(&v, &f, 4);
        return i32(v);
    }
    FontBytes& byte(unsigned char b)
    {
        bytes.push_back(static_cast<char>(b));
        return *this;
    }
    /// Versions, line height, four values, flag and a size-1 header text.
    FontBytes& header(int fileVersion = 1, int lineHeight = 10)
    {
        i32(fileVersion).i32(1).i32(1).i32(lineHeight).i32(0).i32(0).i32(0).i32(0).byte(0);
        return i32(3).i32(1).byte('a').byte('b').byte(0);
    }
    FontBytes& glyph(int code, float width, float height, int version = 1)
    {
        i32(version).i32(code).f32(0).f32(0).f32(width).f32(height);
        return f32(0).f32(0).f32(1).f32(1);
    }
    FontBytes& texels(int w, int h)
    {
        i32(w).i32(h);
        bytes.append(static_cast<std::size_t>(w) * h * 2, '\xff');
        return *this;
    }
};

} // namespace termivo_test
