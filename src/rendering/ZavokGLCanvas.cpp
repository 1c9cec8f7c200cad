/*
 * Repaints an OpenGL window and can draw the same scene off screen into a wxImage. Size events
 * store the client size and set a flag; a paint makes the context current, runs initGL if that has
 * not happened yet, calls the virtual render and swaps buffers. renderToImage reuses render by
 * temporarily replacing the stored width and height, so it depends on an earlier paint having
 * initialised GL. The free functions at the end turn an antialiasing setting into an attribute
 * list, which must exist before a canvas is constructed.
 */
#include "rendering/ZavokGLCanvas.h"

#include <wx/dcclient.h>

#include <cstring>
#include <new>
#include <vector>

// The entries name private forwarders that call the virtual OnSize, OnPaint and OnEraseBackground,
// so a subclass changes the behaviour by overriding those, without an event table of its own.
wxBEGIN_EVENT_TABLE(ZavokGLCanvas, wxGLCanvas)
    EVT_SIZE(ZavokGLCanvas::onSizeEvent)
    EVT_PAINT(ZavokGLCanvas::onPaintEvent)
    EVT_ERASE_BACKGROUND(ZavokGLCanvas::onEraseEvent)
wxEND_EVENT_TABLE()

ZavokGLCanvas::ZavokGLCanvas(wxWindow* parent, wxWindowID id, const int* attribList,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : wxGLCanvas(parent, id, attribList, pos, size, style, name),
      capabilities(new GLCapabilities)
{
    context = new wxGLContext(this);
}

ZavokGLCanvas::~ZavokGLCanvas()
{
    delete context;
}

bool ZavokGLCanvas::makeCurrent()
{
    // Asking for it earlier makes the toolkit assert ("window must be shown").
    return context && context->IsOK() && isOnScreen() && SetCurrent(*context);
}

bool ZavokGLCanvas::isOnScreen() const
{
    // A window can count as shown before its X window exists, so both conditions are needed.
    return IsShownOnScreen() && GetXWindow() != 0;
}

void ZavokGLCanvas::render()
{
    // Uses the stored size, not the client size, because renderToImage puts the picture's size
    // there. Overrides that need the aspect ratio must read the same members.
    glViewport(0, 0, width, height);
}

void ZavokGLCanvas::initGL()
{
    const wxColour bg = GetBackgroundColour();
    glClearColor(bg.Red() / 255.0f, bg.Green() / 255.0f, bg.Blue() / 255.0f, 1.0f);
    GLCapabilities::query(*capabilities);
}

void ZavokGLCanvas::setSize(int w, int h)
{
    width = w;
    height = h;
    resized = true;
}

void ZavokGLCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this); // validates the damaged area whatever follows
    if (!makeCurrent())
        return;
    if (!initialised)
    {
        initGL();
        // Set only after a successful makeCurrent, so a paint that comes too early leaves the
        // setup to a later one.
        initialised = true;
    }
    render();
    glFinish();
    SwapBuffers();
    if (resized)
    {
        // A resized window shows the clear colour once, then repaints normally.
        GLfloat clear[4] = {0, 0, 0, 1};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        const wxColour colour(static_cast<unsigned char>(clear[0] * 255.0f),
                              static_cast<unsigned char>(clear[1] * 255.0f),
                              static_cast<unsigned char>(clear[2] * 255.0f), 255);
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, width, height);
        // Queues the normal repaint. The flag is cleared right after, so that second paint skips
        // this block; otherwise every paint would request another.
        Refresh(true);
        resized = false;
    }
}

void ZavokGLCanvas::OnSize(wxSizeEvent& event)
{
    // The client area: with a border the event's size is larger than what GL draws into.
    const wxSize client = GetClientSize();
    setSize(client.GetWidth(), client.GetHeight());
    // Skipping lets the base class's own size handling run as well.
    event.Skip();
}

void ZavokGLCanvas::OnEraseBackground(wxEraseEvent&)
{
    // Nothing: GL paints the whole window.
}

void ZavokGLCanvas::getMaxImageSize(int& maxWidth, int& maxHeight) const
{
    if (capabilities->hasFramebufferObject)
        maxWidth = maxHeight = capabilities->maxTextureSize;
    else
    {
        maxWidth = width;
        maxHeight = height;
    }
}

namespace
{
// The off-screen target of one picture, released on every path.
struct OffscreenTarget
{
    GLuint framebuffer = 0, colour = 0, depth = 0;

    // Leaves the framebuffer bound, so the next render draws into it. On failure the names made so
    // far stay in the members and the destructor frees them.
    bool create(int w, int h)
    {
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        // The texture has no mipmaps, and the default minifying filter would need them for it to
        // be complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);

        glGenFramebuffersEXT(1, &framebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  colour, 0);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                  depth, 0);
        return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    }

    ~OffscreenTarget()
    {
        // The names are still zero when create was never called. The extension functions are then
        // not touched, which matters on a system without framebuffer objects.
        if (framebuffer)
        {
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            glDeleteFramebuffersEXT(1, &framebuffer);
        }
        if (colour)
            glDeleteTextures(1, &colour);
        if (depth)
            glDeleteTextures(1, &depth);
    }
};

// Restores the drawing size whatever way the picture ends.
struct SizeGuard
{
    int& w;
    int& h;
    const int oldW, oldH;
    // Holds references to the canvas's members and copies their values, so it must be built before
    // they are overwritten.
    SizeGuard(int& w_, int& h_) : w(w_), h(h_), oldW(w_), oldH(h_) {}
    ~SizeGuard()
    {
        w = oldW;
        h = oldH;
    }
};
} // namespace

bool ZavokGLCanvas::renderToImage(wxImage& image, int w, int h)
{
    if (!initialised || w <= 0 || h <= 0)
        return false;
    int maxW = 0, maxH = 0;
    getMaxImageSize(maxW, maxH);
    if (w > maxW || h > maxH)
        return false;

    SizeGuard guard(width, height);
    width = w;
    height = h;
    // Drops errors left by earlier GL calls, so that the check after glReadPixels concerns this
    // picture alone. The limit of 16 prevents an endless loop if glGetError keeps reporting an
    // error.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
    {
    }

    std::vector<unsigned char> pixels;
    try
    {
        // The casts come before the multiplication: 30000 x 30000 x 4 is 3.6 billion, too large
        // for a 32-bit int.
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    }
    catch (const std::bad_alloc&)
    {
        return false; // a picture larger than the memory left
    }
    GLint oldPack = 4, oldRead = GL_BACK;
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldPack);
    glGetIntegerv(GL_READ_BUFFER, &oldRead);
    bool ok = true;
    {
        // With framebuffer objects the picture goes to a texture of its own size; without
        // them it fits the window (see getMaxImageSize) and is read from the back buffer
        // before anything is swapped.
        OffscreenTarget target;
        if (capabilities->hasFramebufferObject && !target.create(w, h))
            return false;
        render();
        glFinish();
        glReadBuffer(capabilities->hasFramebufferObject ? GL_COLOR_ATTACHMENT0_EXT : GL_BACK);
        // Rows must be packed without gaps to fit the buffer. An alignment of 8 would stretch a
        // 3-pixel row from 12 to 16 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        ok = glGetError() == GL_NO_ERROR;
        glPixelStorei(GL_PACK_ALIGNMENT, oldPack);
    } // the framebuffer object is unbound and deleted here
    // The read buffer belongs to the bound framebuffer, so it is put back only after the target's
    // destructor has bound the window's own again.
    glReadBuffer(static_cast<GLenum>(oldRead));
    glGetError(); // a read buffer the default framebuffer lacks is no failure of the picture
    if (!ok)
        return false;

    wxImage picture(w, h, false);
    if (!picture.IsOk())
        return false;
    unsigned char* out = picture.GetData();
    for (int row = 0; row < h; ++row)
    {
        const unsigned char* src = pixels.data() + static_cast<std::size_t>(row) * w * 4;
        // GL delivers the bottom row first and wxImage stores the top row first: with h = 3, row 0
        // goes to row 2. Alpha is dropped, from 4 bytes to 3 per pixel.
        unsigned char* dst = out + static_cast<std::size_t>(h - 1 - row) * w * 3;
        for (int x = 0; x < w; ++x)
        {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
    // Assigned last, so each earlier return leaves the caller's image as it was.
    image = picture;
    return true;
}

std::unique_ptr<int[]> makeGLAttributes(unsigned flags, int depthBits, int samples)
{
    // The longest list has 8 entries and the terminating zero, 9 of the 10 places. Flags 3, depth
    // 24 and 4 samples give RGBA, DOUBLEBUFFER, DEPTH_SIZE, 24, SAMPLE_BUFFERS, 1, SAMPLES, 4, 0.
    std::unique_ptr<int[]> a(new int[10]);
    int n = 0;
    a[n++] = WX_GL_RGBA;
    if (flags & GL_ATTR_DOUBLEBUFFER)
        a[n++] = WX_GL_DOUBLEBUFFER;
    a[n++] = WX_GL_DEPTH_SIZE;
    a[n++] = depthBits;
    if (flags & GL_ATTR_MULTISAMPLE)
    {
        a[n++] = WX_GL_SAMPLE_BUFFERS;
        a[n++] = 1;
        a[n++] = WX_GL_SAMPLES;
        a[n++] = samples;
    }
    a[n] = 0;
    return a;
}

void fsaaAttributes(const std::string& fsaa, unsigned& flags, int& samples)
{
    // The comparison is exact, so "None" or an empty setting ends in the last branch with 4
    // samples.
    if (fsaa == "none")
    {
        flags = GL_ATTR_DOUBLEBUFFER;
        samples = 0;
        return;
    }
    flags = GL_ATTR_DOUBLEBUFFER | GL_ATTR_MULTISAMPLE;
    if (fsaa == "low")
        samples = 2;
    else if (fsaa == "medium")
        samples = 8;
    else if (fsaa == "high")
        samples = 16;
    else
        samples = 4;
}

std::unique_ptr<int[]> supportedGLAttributes(unsigned flags, int depthBits, int samples)
{
    if (flags & GL_ATTR_MULTISAMPLE)
    {
        // Halves the request until the display accepts it: 16 tries 16, 8, 4 and 2. A count below
        // 2 skips the loop.
        for (int s = samples; s >= 2; s /= 2)
        {
            std::unique_ptr<int[]> a = makeGLAttributes(flags, depthBits, s);
            if (wxGLCanvas::IsDisplaySupported(a.get()))
                return a;
        }
        // Without clearing the bit, the fallback list would still ask for a sample buffer, with 0
        // samples. That fallback is returned without asking the display.
        flags &= ~GL_ATTR_MULTISAMPLE;
    }
    return makeGLAttributes(flags, depthBits, 0);
}
