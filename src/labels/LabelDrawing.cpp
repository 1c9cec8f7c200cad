// Every GL call of the labels: the pixel overlay set-up, the box, the text, the leader line of
// the directed kinds and the dimension lines. Layout and hit tests live in the other files.

#include "labels/LabelValidator.h"
#include "labels/WorldDimensionLabelValidator.h"
#include "labels/WorldDirectedLabelValidator.h"

#include "core/ParameterMap.h"
#include "rendering/OGLText.h"
#include "reports/ReportTagFactory.h"

#include <GL/glew.h>

#include <cmath>

namespace Termivo
{

namespace
{

// With opaque set, the stored alpha is ignored. Lines use that form, while backgrounds and text
// keep their own alpha.
void color(const LabelValidator::vec4f& c, bool opaque)
{
    glColor4f(c.x, c.y, c.z, opaque ? 1.0f : c.w);
}

// `o` is the lower left corner, as y grows upwards in the overlay. Origin (10, 20) and size (100,
// 30) give the corners (10, 20), (110, 20), (110, 50) and (10, 50). The polygon mode in force
// decides whether this fills or outlines.
void quad(const LabelValidator::vec2f& o, const LabelValidator::vec2f& s)
{
    glBegin(GL_QUADS);
    glVertex2f(o.x, o.y);
    glVertex2f(o.x + s.x, o.y);
    glVertex2f(o.x + s.x, o.y + s.y);
    glVertex2f(o.x, o.y + s.y);
    glEnd();
}

// The fallback is put in first, so it survives only if the lookup leaves value alone when the key
// is absent.
bool flag(const parameter_map_t& label, const char* key, bool missing)
{
    bool value = missing;
    ky::getBoolParameter(key, label, value);
    return value;
}

/// Whole pixels towards zero; places far outside any viewport are held at a bound an int can
/// take.
int wholePixels(float v)
{
    // Below the int limit of 2147483647, because casting a float that doesn't fit is undefined. So
    // 5e12 becomes 1000000000, while -3.9 becomes -3.
    const float bound = 1e9f;
    // NaN fails both comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(v < -bound ? -bound : v > bound ? bound : v);
}

/// `d` turned by `degrees` and scaled to unit length (a zero vector stays zero).
LabelValidator::vec2f turned(const LabelValidator::vec2f& d, double degrees)
{
    // acos(-1) is pi. Positive angles turn counterclockwise with y upwards: (1, 0) by 45 degrees
    // gives about (0.707, 0.707).
    const double a = degrees * std::acos(-1.0) / 180.0;
    LabelValidator::vec2f r(static_cast<float>(d.x * std::cos(a) - d.y * std::sin(a)),
                            static_cast<float>(d.x * std::sin(a) + d.y * std::cos(a)));
    r.normalize();
    return r;
}

} // namespace

// Each refusal comes before the first GL change. After true the caller must call endDraw once, and
// after false not at all, or the attribute and matrix stacks go out of balance.
bool LabelValidator::beginDraw(const parameter_map_t& label, int width, int height,
                               bool interpolating, bool selected, const vec4f& highlight)
{
    // A viewport without area has nothing to draw into (and no orthographic projection).
    if (width < 2 || height < 2)
        return false;
    if (interpolating && !flag(label, "show_view_interpolation", true))
        return false;

    std::wstring condition;
    ky::getWStringParameter("text_not_condition", label, condition);
    std::wstring tag;
    // A label that is just one tag is judged by the text the tag stands for. If the factory is
    // gone or has no text for it, nothing is compared and the label is drawn.
    if (isSingleTag(label, tag))
    {
        const boost::shared_ptr<ReportTagFactory> factory = reportTagFactory.lock();
        std::wstring text;
        if (factory && factory->getTagText(tag, text) && text == condition)
            return false;
    }
    else if (getText(label) == condition)
        return false;

    // The layout calls that follow take no size argument, so the size goes into members, and only
    // once the label is sure to be drawn.
    viewportWidth = width;
    viewportHeight = height;

    // What the overlay changes besides the matrices and the colour comes back in endDraw.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_POINT_BIT);
    // Without this, scene geometry nearer to the viewer could hide the label.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel step, counted from the lower left: 800 by 600 spans 0 to 799 and 0 to
    // 599. A width of 1 would make both sides 0, which GL rejects.
    glOrtho(0.0, width - 1.0, 0.0, height - 1.0, -1.0, 1.0);

    // This style holds until drawFrame resets it, so it reaches only lines drawn before the frame.
    if (selected)
    {
        glLineWidth(3.0f);
        glEnable(GL_LINE_STIPPLE);
        color(highlight, true);
    }
    else
        color(colorOf(label, "border_color"), true);
    return true;
}

// Pass the same selected value as to beginDraw. The matrix stacks are independent, so modelview
// comes last only to leave it as the current mode, which the attribute pop doesn't restore.
void LabelValidator::endDraw(bool selected)
{
    if (selected)
    {
        glDisable(GL_LINE_STIPPLE);
        glLineWidth(1.0f);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Paints from back to front: filled background, border, then highlight, so that none is covered by
// an earlier one.
void LabelValidator::drawFrame(const parameter_map_t& label, bool selected,
                               const vec4f& highlight, const vec2f& boxOrigin,
                               const vec2f& boxSize)
{
    if (flag(label, "background_active", false))
    {
        color(colorOf(label, "background_color"), false);
        quad(boxOrigin, boxSize);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    color(colorOf(label, "border_color"), true);
    if (flag(label, "border_active", false))
        quad(boxOrigin, boxSize);
    // Doesn't depend on border_active, so a label without a border still shows that it is
    // selected.
    if (selected)
    {
        glLineWidth(3.0f);
        glEnable(GL_LINE_STIPPLE);
        color(highlight, true);
        quad(boxOrigin, boxSize);
        glDisable(GL_LINE_STIPPLE);
        glLineWidth(1.0f);
    }
    // The glyphs are quads too, and would come out as outlines if line mode stayed on.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// withFrame is false when the caller has already drawn the frame. Empty text or a null font still
// leaves the frame visible.
void LabelValidator::drawTextBox(const parameter_map_t& label, const Font& font, bool selected,
                                 const vec4f& highlight, const std::wstring& text,
                                 const vec2f& textOrigin, const vec2f& textSize,
                                 const vec2f& boxOrigin, const vec2f& boxSize, bool withFrame,
                                 double scale)
{
    if (withFrame)
        drawFrame(label, selected, highlight, boxOrigin, boxSize);
    if (text.empty() || !font)
        return;
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // Must precede glBegin, since GL allows no texture binding between glBegin and glEnd.
    glBindTexture(GL_TEXTURE_2D, font->texture);
    glBegin(GL_QUADS);
    color(colorOf(label, "foreground_color"), false);
    // drawText gets the upper edge of the text: an origin at y 40 with height 12 passes 52.
    font->drawText(text, textOrigin.x, textOrigin.y + textSize.y, static_cast<float>(scale));
    glEnd();
    glDisable(GL_BLEND);
    // Leader lines and points may follow, and they must not be textured.
    glDisable(GL_TEXTURE_2D);
}

// Returns false, with nothing drawn, if there is no layout. On true, boxOrigin and boxSize hold
// the box, which the directed kind needs for its leader.
bool LabelValidator::drawContent(const parameter_map_t& label, const Fonts& fonts,
                                 const Matrix& cameraView, bool selected, const vec4f& highlight,
                                 vec2f& boxOrigin, vec2f& boxSize, double scale)
{
    const Font font = selectFont(fonts, label);
    vec2f anchor, content;
    if (!computeLayout(label, font, cameraView, anchor, content, boxOrigin, boxSize, scale))
        return false;
    drawFrame(label, selected, highlight, boxOrigin, boxSize);
    std::wstring tag;
    if (isSingleTag(label, tag))
    {
        // If the factory is gone or can't draw the tag, control falls through and the label's text
        // is drawn instead.
        if (const boost::shared_ptr<ReportTagFactory> factory = reportTagFactory.lock())
        {
            color(colorOf(label, "foreground_color"), false);
            if (factory->drawTagInLabel(tag, wholePixels(anchor.x), wholePixels(anchor.y), font,
                                        scale))
                return true;
        }
    }
    drawTextBox(label, font, selected, highlight, getText(label), anchor, content, boxOrigin,
                boxSize, false, scale);
    return true;
}

void LabelValidator::draw(const Fonts& fonts, const Matrix& cameraView, bool selected,
                          const vec4f& highlight, int width, int height, bool interpolating,
                          double scale)
{
    const parameter_map_t* label = getLabelMap();
    if (!label || fonts.empty())
        return;
    if (!beginDraw(*label, width, height, interpolating, selected, highlight))
        return;
    vec2f origin, size;
    // The result is not needed, as nothing is attached to the box here. endDraw has to run either
    // way.
    drawContent(*label, fonts, cameraView, selected, highlight, origin, size, scale);
    endDraw(selected);
}

void WorldDirectedLabelValidator::draw(const Fonts& fonts, const Matrix& cameraView,
                                       bool selected, const vec4f& highlight, int width,
                                       int height, bool interpolating, double scale)
{
    const parameter_map_t* label = getLabelMap();
    if (!label || fonts.empty() || !anchorsVisible(*label, cameraView))
        return;
    if (!beginDraw(*label, width, height, interpolating, selected, highlight))
        return;
    vec2f origin, size;
    // Without a layout there is no valid box for the leader to start from.
    if (drawContent(*label, fonts, cameraView, selected, highlight, origin, size, scale))
    {
        vec2f p;
        anchorScreenPosition(*label, 0, cameraView, p);
        const vec2f q = leaderStart(origin, size, p);
        // drawContent leaves the text colour or another one current, so the leader sets its own.
        color(colorOf(*label, "border_color"), true);
        glBegin(GL_LINES);
        glVertex2f(q.x, q.y);
        glVertex2f(p.x, p.y);
        glEnd();
        glPointSize(selected ? 6.0f : 4.0f);
        glBegin(GL_POINTS);
        glVertex2f(p.x, p.y);
        glEnd();
        glPointSize(1.0f);
    }
    endDraw(selected);
}

void WorldDimensionLabelValidator::draw(const Fonts& fonts, const Matrix& cameraView,
                                        bool selected, const vec4f& highlight, int width,
                                        int height, bool interpolating, double scale)
{
    const parameter_map_t* label = getLabelMap();
    if (!label || fonts.empty() || !anchorsVisible(*label, cameraView))
        return;
    if (!beginDraw(*label, width, height, interpolating, selected, highlight))
        return;
    Geometry g;
    const Font font = selectFont(fonts, *label);
    vec2f anchor, content, origin, size;
    // Both must succeed before anything is drawn, so lines never appear without their text box.
    if (computeGeometry(*label, cameraView, g) &&
        computeLayout(*label, font, cameraView, anchor, content, origin, size, scale))
    {
        // Drawn ahead of drawTextBox, while the line style and colour from beginDraw still hold.
        // The strip runs p0, a0, a1, p1, which makes three joined segments.
        glBegin(GL_LINE_STRIP);
        for (const vec2f& v : {g.p0, g.a0, g.a1, g.p1})
            glVertex2f(v.x, v.y);
        glEnd();
        // One strip through the tip gives two arms of 6 pixels each.
        const auto arrow = [](const vec2f& tip, const vec2f& a, const vec2f& b)
        {
            glBegin(GL_LINE_STRIP);
            glVertex2f(tip.x + 6 * a.x, tip.y + 6 * a.y);
            glVertex2f(tip.x, tip.y);
            glVertex2f(tip.x + 6 * b.x, tip.y + 6 * b.y);
            glEnd();
        };
        // For d = (1, 0) and a0 = (100, 50) the arms end near (104.2, 54.2) and (104.2, 45.8). At
        // a1 they point the other way, so the heads mirror each other. A zero d shrinks both to
        // their tips.
        arrow(g.a0, turned(g.d, 45), turned(g.d, -45));
        arrow(g.a1, turned(g.d, 135), turned(g.d, -135));
        glPointSize(selected ? 6.0f : 4.0f);
        glBegin(GL_POINTS);
        glVertex2f(g.p0.x, g.p0.y);
        glVertex2f(g.p1.x, g.p1.y);
        glEnd();
        glPointSize(1.0f);
        // This kind doesn't go through drawContent, so the frame is asked for here.
        drawTextBox(*label, font, selected, highlight, getText(*label), anchor, content, origin,
                    size, true, scale);
    }
    endDraw(selected);
}

} // namespace Termivo
