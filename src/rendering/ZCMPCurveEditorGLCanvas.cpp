/*
 * Adds a labelled grid behind the curve. The base class's render calls drawBackground, which takes
 * the line positions from gridXs and gridYs, draws them in curve coordinates and then places the
 * labels in pixels through m_text. render updates the view size first, so both use the current
 * window.
 */
#include "rendering/ZCMPCurveEditorGLCanvas.h"

#include "heat_conduction_2d/InterpolationCurve.h"

#include <cwchar>

namespace ZavokInteractiveWidgets
{

namespace
{

std::wstring zcmpLabel(double value)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", value);
    return text;
}

} // namespace

ZCMPCurveEditorGLCanvas::ZCMPCurveEditorGLCanvas(wxWindow* parent, SpEditorHost* host, int samples)
    : SpEditorGLCanvas(parent, host, samples)
{
}

ZCMPCurveEditorGLCanvas::~ZCMPCurveEditorGLCanvas()
{
    // Deleting the texture needs the context, so the release is skipped when it cannot be made
    // current.
    if (m_text.hasTexture() && makeCurrent())
        m_text.release();
}

void ZCMPCurveEditorGLCanvas::beginText(float r, float g, float b)
{
    m_text.begin(view().width, view().height, r, g, b);
}

void ZCMPCurveEditorGLCanvas::drawText(int px, int dy, const std::wstring& text)
{
    m_text.draw(view().height, px, dy, text);
}

std::vector<double> ZCMPCurveEditorGLCanvas::gridXs()
{
    const CurveView& v = view();
    std::vector<double> xs;
    CurveKey key;
    // key only serves the test for a selection; the position comes from the built curve.
    if (m_state.selectedKey(key))
        xs.push_back(getCurvePointX(m_state.selected()));
    const double left = v.left(), width = static_cast<double>(v.right()) - v.left();
    // Lines at the quarters of the view, without its edges: a view from 0 to 8 gives 2, 4 and 6. A
    // selected point comes before them, so the list has three or four entries.
    for (int k = 1; k <= 3; ++k)
        xs.push_back(left + k * width / 4);
    return xs;
}

std::vector<double> ZCMPCurveEditorGLCanvas::gridYs()
{
    const CurveView& v = view();
    std::vector<double> ys;
    CurveKey key;
    if (m_state.selectedKey(key))
        ys.push_back(getCurvePointY(m_state.selected()));
    const double bottom = v.bottom(), height = static_cast<double>(v.top()) - v.bottom();
    for (int k = 1; k <= 3; ++k)
        ys.push_back(bottom + k * height / 4);
    return ys;
}

void ZCMPCurveEditorGLCanvas::drawBackground()
{
    const CurveView& v = view();
    const float left = v.left(), right = v.right(), bottom = v.bottom(), top = v.top();
    // The temperature axis keeps one unit: the callback never asks for new key fields.
    if (m_visibleWidth && m_visibleWidth(right - left))
        updateKeyFields();

    const std::vector<double> xs = gridXs();
    const std::vector<double> ys = gridYs();
    glColor3f(0.3f, 0.3f, 0.3f);
    glBegin(GL_LINES);
    for (double x : xs)
    {
        glVertex2d(x, bottom);
        glVertex2d(x, top);
    }
    for (double y : ys)
    {
        glVertex2d(left, y);
        glVertex2d(right, y);
    }
    glEnd();

    beginText(1, 1, 1);
    std::vector<std::wstring> labels;
    std::vector<int> columns, widths;
    for (double x : xs)
    {
        int px, py;
        // Only the column is used, so the 0 for y is arbitrary.
        curveToScreen(x, 0, px, py);
        labels.push_back(zcmpLabel(x));
        columns.push_back(px);
        widths.push_back(m_text.measure(labels.back()));
    }
    // All columns and widths are gathered first because the choice of visible labels is made for
    // the whole row. The lists share one index with xs, so they must stay in step.
    const std::vector<bool> xShown = curveXLabelsShown(columns, widths);
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (xShown[i])
            drawText(columns[i], 0, labels[i]);
    m_text.end();

    std::vector<int> rows;
    for (double y : ys)
    {
        int px, py;
        curveToScreen(0, y, px, py);
        rows.push_back(py);
    }
    // Value labels all start at column 0, so their rows alone decide which are shown.
    const std::vector<bool> yShown = curveValueLabelsShown(rows);
    beginText(1, 1, 1);
    for (std::size_t i = 0; i < ys.size(); ++i)
        if (yShown[i])
            drawText(0, rows[i], zcmpLabel(ys[i]));
    m_text.end();
}

} // namespace ZavokInteractiveWidgets
