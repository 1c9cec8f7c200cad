/*
 * Draws the grid behind a curve, vertical lines at calendar ticks and horizontal lines at values,
 * with a label for each tick and for the values that have room. Lines are drawn in curve
 * coordinates, while labels need the pixel projection that holds only between beginText and
 * endText, so the two never share a block. The font is loaded at the first beginText, when a
 * context is in use, and its texture belongs to that context until the canvas is destroyed.
 */
#include "rendering/CurveEditorGLCanvas.h"

#include "heat_conduction_2d/InterpolationCurve.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "rendering/OGLText.h"

#include <cmath>
#include <cstdio>

namespace ZavokInteractiveWidgets
{

CurveEditorGLCanvas::CurveEditorGLCanvas(wxWindow* parent, SpEditorHost* host, int samples)
    : SpEditorGLCanvas(parent, host, samples)
{
    ky::heat_conduction_2d::monthBoundaryTimes(m_monthStarts);
    ky::heat_conduction_2d::monthNames(m_monthNames);
}

// The texture test comes first, so a canvas that never loaded a font leaves the context alone;
// deleting needs the context current.
CurveEditorGLCanvas::~CurveEditorGLCanvas()
{
    if (m_text.hasTexture() && makeCurrent())
        m_text.release();
}

void CurveEditorGLCanvas::beginText(float r, float g, float b)
{
    m_text.begin(view().width, view().height, r, g, b);
}

void CurveEditorGLCanvas::drawText(int px, int dy, const std::wstring& text)
{
    m_text.draw(view().height, px, dy, text);
}

void CurveCanvasText::begin(int width, int height, float r, float g, float b)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel with y growing upwards from the bottom edge, which is why draw turns a
    // distance from the top into height − dy.
    glOrtho(0, width - 1, 0, height - 1, -1, 1);
    glColor3f(r, g, b);
    if (!m_font)
    {
        m_font = std::make_shared<ky::rendering::OGLText<wchar_t>>();
        m_font->loadFont(m_fontFolder + L"/font1.ogf", 0);
    }
    // The generated fonts keep the glyph coverage in alpha.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void CurveCanvasText::draw(int height, int px, int dy, const std::wstring& text)
{
    if (!m_font || !m_font->texture)
        return;
    glBindTexture(GL_TEXTURE_2D, m_font->texture);
    glBegin(GL_QUADS);
    m_font->drawText(text, static_cast<float>(px), static_cast<float>(height - dy), 1);
    glEnd();
}

void CurveCanvasText::end()
{
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    // Projection is popped first so that GL_MODELVIEW is the matrix mode left behind.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

int CurveCanvasText::measure(const std::wstring& text) const
{
    float w = 0, h = 0;
    if (!m_font)
        return 0;
    m_font->getTextExtent(text, w, h);
    return static_cast<int>(std::ceil(w));
}

bool CurveCanvasText::hasTexture() const
{
    return m_font && m_font->texture;
}

void CurveCanvasText::release()
{
    if (m_font && m_font->texture)
    {
        GLuint name = m_font->texture;
        glDeleteTextures(1, &name);
        m_font->texture = 0;
    }
}

void CurveEditorGLCanvas::drawBackground()
{
    const CurveView& v = view();
    const float left = v.left(), right = v.right(), bottom = v.bottom(), top = v.top();
    const float width = right - left;
    if (m_visibleWidth && m_visibleWidth(width))
        updateKeyFields();

    const std::vector<CurveTimeTick> ticks =
        curveTimeTicks(left, right, m_monthStarts, m_monthNames);
    if (!ticks.empty())
    {
        glColor3f(0.3f, 0.3f, 0.3f);
        glBegin(GL_LINES);
        for (const CurveTimeTick& t : ticks)
        {
            glVertex2d(t.time, bottom);
            glVertex2d(t.time, top);
        }
        glEnd();
        beginText(1, 1, 1);
        for (const CurveTimeTick& t : ticks)
        {
            int px, py;
            // Only px is used; the value 0 is a placeholder.
            curveToScreen(t.time, 0, px, py);
            // With a height of 400, a lower label gets dy = 384 and so hangs from 16 pixels above
            // the bottom edge.
            drawText(px, t.top ? 0 : v.height - 16, t.label);
        }
        endText();
    }

    // The selected key's value, if there is one, precedes the three quarter lines; for a range of
    // 0 to 20 those are 5, 10 and 15.
    std::vector<double> values;
    CurveKey key;
    if (m_state.selectedKey(key))
        values.push_back(getCurvePointY(m_state.selected()));
    for (int k = 1; k <= 3; ++k)
        values.push_back(bottom + k * (static_cast<double>(top) - bottom) / 4);
    glColor3f(0.3f, 0.3f, 0.3f);
    glBegin(GL_LINES);
    for (double value : values)
    {
        glVertex2d(left, value);
        glVertex2d(right, value);
    }
    glEnd();
    // Label selection works on pixel rows, and rows, values and shown share one index.
    std::vector<int> rows;
    for (double value : values)
    {
        int px, py;
        curveToScreen(0, value, px, py);
        rows.push_back(py);
    }
    const std::vector<bool> shown = curveValueLabelsShown(rows);
    beginText(1, 1, 1);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (!shown[i])
            continue;
        wchar_t text[64];
        std::swprintf(text, 64, L"%.2f", values[i]);
        drawText(0, rows[i], text);
    }
    endText();
}

} // namespace ZavokInteractiveWidgets
