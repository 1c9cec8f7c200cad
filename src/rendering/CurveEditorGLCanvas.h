#pragma once
// The boundary-curve canvas: the key editor canvas over a calendar time grid (months, days,
// hours, minutes, seconds by the visible width) and a value grid, labelled in font1.

#include "rendering/SpEditorGLCanvas.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ky
{
namespace rendering
{
template <class CharT> class OGLText;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

/// The grid labels of the curve canvases: font1 of a font folder, loaded at the first label,
/// drawn in a pixel projection.
class CurveCanvasText
{
public:
    void setFontFolder(const std::wstring& folder) { m_fontFolder = folder; }
    /// Pixel projection of a `width` × `height` client area, colour, blending and texturing.
    void begin(int width, int height, float r, float g, float b);
    /// The text hanging down from (px, height − dy).
    void draw(int height, int px, int dy, const std::wstring& text);
    /// Restores what begin changed.
    void end();
    /// Width of the text in pixels; 0 without a font.
    int measure(const std::wstring& text) const;
    /// Whether a font texture was made (and must be released in the canvas's context).
    bool hasTexture() const;
    /// Deletes the font's texture; the canvas's context must be current.
    void release();

private:
    std::shared_ptr<ky::rendering::OGLText<wchar_t>> m_font;
    std::wstring m_fontFolder;
};

class CurveEditorGLCanvas : public SpEditorGLCanvas
{
public:
    CurveEditorGLCanvas(wxWindow* parent, SpEditorHost* host, int samples);
    ~CurveEditorGLCanvas() override;

    /// Called at every drawing with the visible width in seconds; true asks for the key
    /// fields to be shown again (the time unit changed).
    void setVisibleWidthCallback(std::function<bool(float)> callback)
    {
        m_visibleWidth = std::move(callback);
    }
    void setFontFolder(const std::wstring& folder) { m_text.setFontFolder(folder); }

    void drawBackground() override;
    void beginText(float r, float g, float b);
    void drawText(int px, int dy, const std::wstring& text);

private:
    void endText() { m_text.end(); }

    CurveCanvasText m_text;
    std::vector<double> m_monthStarts;
    std::vector<std::wstring> m_monthNames;
    std::function<bool(float)> m_visibleWidth;
};

} // namespace ZavokInteractiveWidgets
