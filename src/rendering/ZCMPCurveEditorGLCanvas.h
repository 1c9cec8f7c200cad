#pragma once
// The material-curve canvas: the key editor canvas over a plain numeric grid on both axes
// (temperature across, conductivity up), labelled in font1.

#include "rendering/CurveEditorGLCanvas.h"

namespace ZavokInteractiveWidgets
{

class ZCMPCurveEditorGLCanvas : public SpEditorGLCanvas
{
public:
    ZCMPCurveEditorGLCanvas(wxWindow* parent, SpEditorHost* host, int samples);
    ~ZCMPCurveEditorGLCanvas() override;

    void setVisibleWidthCallback(std::function<bool(float)> callback)
    {
        m_visibleWidth = std::move(callback);
    }
    void setFontFolder(const std::wstring& folder) { m_text.setFontFolder(folder); }

    void drawBackground() override;
    void beginText(float r, float g, float b);
    void drawText(int px, int dy, const std::wstring& text);

    /// The grid positions drawn: the selected key's first, then the three quarter lines.
    std::vector<double> gridXs();
    std::vector<double> gridYs();

private:
    CurveCanvasText m_text;
    std::function<bool(float)> m_visibleWidth;
};

} // namespace ZavokInteractiveWidgets
