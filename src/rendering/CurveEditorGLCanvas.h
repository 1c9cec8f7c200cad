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
    void setFontFolder(const std::wstring& folder) { m_fontFolder = folder; }

    void drawBackground() override;
    void beginText(float r, float g, float b);
    void drawText(int px, int dy, const std::wstring& text);

private:
    void endText();

    std::shared_ptr<ky::rendering::OGLText<wchar_t>> m_font;
    std::vector<double> m_monthStarts;
    std::vector<std::wstring> m_monthNames;
    std::wstring m_fontFolder;
    std::function<bool(float)> m_visibleWidth;
};

} // namespace ZavokInteractiveWidgets
