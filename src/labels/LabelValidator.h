#pragma once
// The base of the view labels: a box of text, or of a picture a report tag draws, laid over a
// GL view. All properties live in the "label" sub-map of the node's parameter map; the five
// kind descriptors (buildDescriptors) describe and default it. The kinds say where the box
// stands and how it moves; this class resolves the text, lays the box out, draws and hit-tests
// it.
//
// Coordinates are viewport pixels, origin at the lower-left corner, y upwards; the hit tests
// take window coordinates (y downwards) and turn them with the height of the last draw (1 until
// the first draw). GUI thread only: getText and draw change the object.
//
// Robustness: a node without a "label" sub-map, without fonts or whose anchor cannot be
// projected draws nothing and hits nothing; a colour that is missing or not a vec4<float> is
// read as its descriptor default; without a report-tag factory the tags stay as typed.

#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Vec.h"
#include "project/Matrix4.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>
#include <vector>

namespace ky
{
class UnitsManager;
namespace rendering
{
template <class CharT> class OGLText;
}
} // namespace ky

namespace Termivo
{

class ReportTagFactory;

class LabelValidator : public ky::ParameterMapAlgorithmValidator
{
public:
    typedef boost::shared_ptr<ky::rendering::OGLText<wchar_t>> Font;
    typedef std::vector<Font> Fonts;
    typedef ky::math::vec2<float> vec2f;
    typedef ky::math::vec3<float> vec3f;
    typedef ky::math::vec4<float> vec4f;
    /// The camera's view-projection matrix, column-major as GL loads it.
    typedef ky::math::mat4 Matrix;

    /// For the archive: descriptors built, the "label" map filled with the fixed label's defaults.
    LabelValidator();
    /// The node name is the UTF-8 form of `name`.
    explicit LabelValidator(const std::wstring& name);
    LabelValidator(const LabelValidator& other);
    /// Copies the node part, the viewport size, both references (shared with the copy),
    /// anchorCount and the text buffer.
    LabelValidator& operator=(const LabelValidator& other);
    ~LabelValidator() override;

    bool isStoppable() override { return false; }
    void stop() override {}
    int progressWeight() override { return 1; }

    /// A copy of the label, of the same kind.
    virtual boost::shared_ptr<LabelValidator> clone() const = 0;

    /// Draws the label as an overlay; the GL context is current. `scale` magnifies text and
    /// pictures (1 on screen). Hidden labels change nothing, not even the viewport size.
    virtual void draw(const Fonts& fonts, const Matrix& cameraView, bool selected,
                      const vec4f& highlight, int viewportWidth, int viewportHeight,
                      bool interpolating, double scale);
    /// `point` in window coordinates. The base tests the box (inclusive edges, scale 1), gives
    /// handle -1 and the point as hit point; kinds test their handles first within `tolerance`.
    virtual bool hitTest(const ky::math::vec2<double>& point, double tolerance,
                         const Fonts& fonts, const Matrix& cameraView, int& handle,
                         vec2f& hitPoint);
    /// Geometry of part `index` (-1 the box, kinds answer for their handles from 0). With
    /// `windowCoordinates` the y values are the top edges measured down from the top.
    virtual bool hitPoint(const Fonts& fonts, const Matrix& cameraView, vec2f& anchor,
                          vec2f& contentSize, vec2f& boxOrigin, vec2f& boxSize,
                          bool windowCoordinates, int index, double scale);

    /// Moves the label (handle -1) or one handle by a screen displacement (pixels, y upwards)
    /// or a world displacement; each kind uses the one that suits it.
    virtual void moveBy(const vec2f& screenDelta, const vec3f& worldDelta, int handle) = 0;
    virtual int getPointCount() const = 0;
    /// False, `out` untouched, when there is no such point.
    virtual bool getPoint(int index, vec3f& out) const = 0;
    /// Neither operation invalidates the label.
    virtual void setPoint(int index, const vec3f& point) = 0;
    /// The anchor of the box in viewport pixels (of the last draw). False when the place
    /// cannot be projected (behind the camera); `out` is then unspecified.
    virtual bool getScreenPosition(const parameter_map_t& label, const Matrix& cameraView,
                                   vec2f& out) = 0;
    /// The text with its text tags resolved; valid until the next call.
    virtual const std::wstring& getText(const parameter_map_t& label);

    /// The "label" sub-map, or null.
    parameter_map_t* getLabelMap();
    const parameter_map_t* getLabelMap() const;

    /// True when the resolved text is "<...>" (at least two characters); `tag` gets what lies
    /// between the first and the last character.
    bool isSingleTag(const parameter_map_t& label, std::wstring& tag);
    /// The name, else the typed text (15 characters and "..." when longer), else the node name.
    void getDisplayName(std::wstring& out) const;
    /// Stores "name" in the "label" map (nothing without one); does not invalidate.
    void setName(const std::wstring& name);
    /// The node name becomes the UTF-8 form of `name` (a clone registered under a new name).
    void setNodeName(const std::wstring& name);
    /// "layer" as an int; 0 when missing or not a number.
    int getLayer() const;

    void setUnitsManager(const boost::shared_ptr<ky::UnitsManager>& units);
    void setReportTagFactory(const boost::weak_ptr<ReportTagFactory>& factory);
    const boost::shared_ptr<ky::UnitsManager>& getUnitsManager() const { return unitsManager; }

    /// Installs the five kind descriptors (replacing the list) and fills missing defaults,
    /// keeping every existing value.
    void buildDescriptors();

    int getViewportWidth() const { return viewportWidth; }
    int getViewportHeight() const { return viewportHeight; }
    int getAnchorCount() const { return anchorCount; }

    // ---- building blocks of the kinds ---------------------------------------------------
    /// False when the label is hidden or the viewport is smaller than 2 x 2; else the viewport
    /// is stored and the GL state set up for pixel drawing (line colour, and width and stipple
    /// when selected). What it enables or sets besides matrices and colour, endDraw restores.
    bool beginDraw(const parameter_map_t& label, int width, int height, bool interpolating,
                   bool selected, const vec4f& highlight);
    void endDraw(bool selected);
    /// Box and content; false (nothing drawn) when there is no font or no place.
    bool drawContent(const parameter_map_t& label, const Fonts& fonts, const Matrix& cameraView,
                     bool selected, const vec4f& highlight, vec2f& boxOrigin, vec2f& boxSize,
                     double scale);
    /// False when there is no font or the anchor cannot be projected.
    bool computeLayout(const parameter_map_t& label, const Font& font, const Matrix& cameraView,
                       vec2f& anchor, vec2f& contentSize, vec2f& boxOrigin, vec2f& boxSize,
                       double scale);
    static void computeTextBox(const Font& font, const vec2f& anchor, const std::wstring& text,
                               vec2f& textSize, vec2f& boxOrigin, vec2f& boxSize, double scale);
    void drawFrame(const parameter_map_t& label, bool selected, const vec4f& highlight,
                   const vec2f& boxOrigin, const vec2f& boxSize);
    void drawTextBox(const parameter_map_t& label, const Font& font, bool selected,
                     const vec4f& highlight, const std::wstring& text, const vec2f& textOrigin,
                     const vec2f& textSize, const vec2f& boxOrigin, const vec2f& boxSize,
                     bool withFrame, double scale);
    /// "large" the second font, "medium" the third, else the first; the first when the list
    /// is shorter; null when it is empty.
    static Font selectFont(const Fonts& fonts, const parameter_map_t& label);
    /// A world point to viewport pixels through `matrix` (column-major, with the division by
    /// w). False, `out` untouched, when w <= 2.22e-16 (the point is behind the eye).
    static bool projectToScreen(const ky::math::vec3<double>& point, ky::math::vec2<double>& out,
                                const Matrix& matrix, int width, int height);
    /// The colour under `key`, or that key's descriptor default when missing or not a colour.
    static vec4f colorOf(const parameter_map_t& label, const char* key);

protected:
    int viewportWidth = 1;
    int viewportHeight = 1;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    boost::weak_ptr<ReportTagFactory> reportTagFactory;
    int anchorCount = 0;
    std::wstring textBuffer;

    template <class Archive>
    friend void serializeLabel(Archive& ar, LabelValidator& label, unsigned int version);
};

typedef boost::shared_ptr<LabelValidator> LabelValidatorPtr;

} // namespace Termivo
