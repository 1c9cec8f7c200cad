#pragma once
// The program's OpenGL window: owns its context and capability record, initialises GL on the
// first paint, repaints through a few virtual operations and renders off screen into an image.
// The only rendering header that includes GL and wx: include it from .cpp files.

#include <GL/glew.h> // before wx/glcanvas.h

#include "rendering/GLCapabilities.h"

#include <wx/glcanvas.h>
#include <wx/image.h>

#include <memory>
#include <string>

class ZavokGLCanvas : public wxGLCanvas
{
public:
    ZavokGLCanvas(wxWindow* parent, wxWindowID id, const int* attribList,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = 0, const wxString& name = wxT("Zavok GL Canvas"));
    ~ZavokGLCanvas() override;

    /// Makes the own context current. False, and nothing done, while the window is not
    /// realised and shown: the toolkit has no drawable for it yet.
    bool makeCurrent();
    /// Whether the window is realised and shown on screen, so GL may draw into it.
    bool isOnScreen() const;

    /// Sets the viewport to the drawing size; subclasses draw the scene after calling it.
    virtual void render();
    /// Once, on the first paint: clear colour from the background colour, capabilities.
    virtual void initGL();
    /// Stores the drawing size and marks the canvas resized.
    virtual void setSize(int width, int height);

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnEraseBackground(wxEraseEvent& event);

    /// Renders the scene once at w x h into `image` (RGB, upright). False, image untouched,
    /// before the first paint, for a size <= 0 or above getMaxImageSize, or when the
    /// off-screen target cannot be made. The caller makes the context current first. The
    /// drawing size is restored on every path.
    bool renderToImage(wxImage& image, int w, int h);
    /// Largest off-screen picture: the maximum texture size with framebuffer objects, else
    /// the current drawing size.
    void getMaxImageSize(int& maxWidth, int& maxHeight) const;

    bool isInitialised() const { return initialised; }
    const GLCapabilities& getCapabilities() const { return *capabilities; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

protected:
    int width = 0;
    int height = 0;
    wxGLContext* context = nullptr;
    bool initialised = false;
    bool resized = false;
    std::unique_ptr<GLCapabilities> capabilities;

private:
    void onPaintEvent(wxPaintEvent& e) { OnPaint(e); }
    void onSizeEvent(wxSizeEvent& e) { OnSize(e); }
    void onEraseEvent(wxEraseEvent& e) { OnEraseBackground(e); }
    wxDECLARE_EVENT_TABLE();
};

/// Flag bit 0 of makeGLAttributes: double buffer; bit 1: multisampling.
enum GLAttributeFlags : unsigned
{
    GL_ATTR_DOUBLEBUFFER = 1u,
    GL_ATTR_MULTISAMPLE = 2u
};

/// A zero-terminated wx GL attribute list: RGBA, double buffer (bit 0), the depth bits, sample
/// buffers with `samples` (bit 1).
std::unique_ptr<int[]> makeGLAttributes(unsigned flags, int depthBits, int samples);

/// The flags and sample count of the "fsaa" setting: "none" 1 and no samples; otherwise 3 with
/// 2 samples for "low", 8 for "medium", 16 for "high", 4 for anything else.
void fsaaAttributes(const std::string& fsaa, unsigned& flags, int& samples);

/// The attribute list the display accepts: the requested one, else fewer samples, else no
/// sample buffers (X servers without multisample visuals, like Xvfb).
std::unique_ptr<int[]> supportedGLAttributes(unsigned flags, int depthBits, int samples);

/// Creates a canvas of class Canvas with the best supported attributes for the request.
template <class Canvas>
Canvas* createGLCanvas(wxWindow* parent, wxWindowID id, unsigned flags, int depthBits, int samples,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxSIMPLE_BORDER | wxWANTS_CHARS,
                       const wxString& name = wxT("Zavok GL Canvas"))
{
    const std::unique_ptr<int[]> attributes = supportedGLAttributes(flags, depthBits, samples);
    return new Canvas(parent, id, attributes.get(), pos, size, style, name);
}
