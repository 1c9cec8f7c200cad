/*
 * Resolves the text of a label, lays out its box in viewport pixels and tests points against that
 * box, reading the properties from the "label" sub-map. Both hitTest and hitPoint choose a font
 * and go through computeLayout. That method asks the kind for the anchor through
 * getScreenPosition, then sizes the box by a report tag's picture or by the resolved text. getText
 * works in the member textBuffer, so isSingleTag and computeLayout overwrite an earlier result as
 * well.
 */
#include "labels/LabelValidator.h"

#include "core/ParameterMap.h"
#include "core/Text.h"
#include "rendering/OGLText.h"
#include "reports/ReportTagFactory.h"
#include "reports/TextReportTag.h"

namespace Termivo
{

namespace
{
// Below this w a projected point lies at or behind the eye: its division would be meaningless.
const double kMinimumW = 2.220446049250313e-16;
} // namespace

LabelValidator::LabelValidator()
{
    buildDescriptors();
}

LabelValidator::LabelValidator(const std::wstring& name_)
{
    ky::toNarrow(name_, name);
    buildDescriptors();
}

// The base is default-constructed and the assignment then does all the copying. A member added to
// the class therefore has to be copied in operator=, or copies and clones lose it.
LabelValidator::LabelValidator(const LabelValidator& other) : ky::ParameterMapAlgorithmValidator()
{
    *this = other;
}

LabelValidator& LabelValidator::operator=(const LabelValidator& other)
{
    if (this == &other)
        return *this;
    ky::ParameterMapAlgorithmValidator::operator=(other);
    viewportWidth = other.viewportWidth;
    viewportHeight = other.viewportHeight;
    unitsManager = other.unitsManager;
    reportTagFactory = other.reportTagFactory;
    anchorCount = other.anchorCount;
    textBuffer = other.textBuffer;
    return *this;
}

LabelValidator::~LabelValidator() = default;

void LabelValidator::setNodeName(const std::wstring& name_)
{
    ky::toNarrow(name_, name);
}

parameter_map_t* LabelValidator::getLabelMap()
{
    return ky::findParameterMap("label", parameter_map);
}

const parameter_map_t* LabelValidator::getLabelMap() const
{
    return ky::findParameterMap("label", parameter_map);
}

// Replaces each resolvable tag in place, from left to right. For "A <x> B" with x giving "12",
// open is 2 and close is 4; three characters are replaced, the buffer becomes "A 12 B" and the
// scan goes on at 4, just after the value.
const std::wstring& LabelValidator::getText(const parameter_map_t& label)
{
    textBuffer.clear();
    ky::getWStringParameter("text", label, textBuffer);
    // Without a factory (none attached, or the view has gone) the tags stay as typed.
    const boost::shared_ptr<ReportTagFactory> factory = reportTagFactory.lock();
    if (!factory)
        return textBuffer;

    std::size_t pos = 0;
    for (;;)
    {
        const std::size_t open = textBuffer.find(L'<', pos);
        if (open == std::wstring::npos)
            break;
        // An opening bracket without a closing one after it ends the scan, and the rest stays as
        // typed.
        const std::size_t close = textBuffer.find(L'>', open);
        if (close == std::wstring::npos)
            break;
        ReportTagArguments arguments;
        const ReportTagPtr tag =
            factory->findTag(textBuffer.substr(open + 1, close - open - 1), arguments);
        // The cast gives null both for a tag that was not found and for one that is no text tag.
        // Either stays in the text with its brackets, which is how isSingleTag can still recognise
        // a picture tag afterwards.
        const TextReportTag* textTag = dynamic_cast<const TextReportTag*>(tag.get());
        if (!textTag)
        {
            // Moving on to the closing bracket keeps the loop from finding the same tag again
            // without end.
            pos = close;
            continue;
        }
        std::wstring value;
        textTag->getText(value, arguments);
        textBuffer.replace(open, close - open + 1, value);
        // The inserted value is never scanned again.
        pos = open + value.size();
    }
    return textBuffer;
}

bool LabelValidator::isSingleTag(const parameter_map_t& label, std::wstring& tag)
{
    // Works on the resolved text, so a text tag already replaced by its value no longer counts
    // unless the value itself has brackets. "<x>" gives "x", and "<>" gives an empty tag.
    const std::wstring& text = getText(label);
    if (text.size() < 2 || text.front() != L'<' || text.back() != L'>')
        return false;
    tag = text.substr(1, text.size() - 2);
    return true;
}

void LabelValidator::getDisplayName(std::wstring& out) const
{
    if (const parameter_map_t* label = getLabelMap())
    {
        std::wstring text;
        if (ky::getWStringParameter("name", *label, text) && !text.empty())
        {
            out = text;
            return;
        }
        // Reads the typed text directly, with its tags unresolved: getText is not const and would
        // change the buffer. A text of 15 characters is shown whole; one of 16 becomes 15 plus the
        // three dots.
        if (ky::getWStringParameter("text", *label, text))
        {
            out = text.size() <= 15 ? text : text.substr(0, 15) + L"...";
            return;
        }
    }
    ky::toWide(name, out);
}

void LabelValidator::setName(const std::wstring& value)
{
    if (parameter_map_t* label = getLabelMap())
        (*label)["name"] = value;
}

int LabelValidator::getLayer() const
{
    int layer = 0;
    if (const parameter_map_t* label = getLabelMap())
        getParameterInt("layer", *label, layer);
    return layer;
}

void LabelValidator::setUnitsManager(const boost::shared_ptr<ky::UnitsManager>& units)
{
    unitsManager = units;
}

void LabelValidator::setReportTagFactory(const boost::weak_ptr<ReportTagFactory>& factory)
{
    // Held weakly, so the label does not keep the factory alive; getText and computeLayout lock it
    // for the length of a call.
    reportTagFactory = factory;
}

// ---- layout and hit tests --------------------------------------------------------------------

LabelValidator::Font LabelValidator::selectFont(const Fonts& fonts, const parameter_map_t& label)
{
    // The null font makes computeLayout fail, so the hit tests report nothing.
    if (fonts.empty())
        return Font();
    std::string font;
    ky::getStringParameter("font", label, font);
    std::size_t index = 0;
    if (font == "large")
        index = 1;
    else if (font == "medium")
        index = 2;
    return index < fonts.size() ? fonts[index] : fonts.front();
}

LabelValidator::vec4f LabelValidator::colorOf(const parameter_map_t& label, const char* key)
{
    vec4f color;
    if (ky::getColorParameter(key, label, color))
        return color;
    // The defaults the descriptors write.
    if (std::string(key) == "background_color")
        return vec4f(1, 1, 1, 1);
    return vec4f(0, 0, 0, 1);
}

bool LabelValidator::projectToScreen(const ky::math::vec3<double>& p, ky::math::vec2<double>& out,
                                     const Matrix& m, int width, int height)
{
    // In a column-major matrix the fourth row, which yields w, lies at indices 3, 7, 11 and 15.
    const double w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    // Written as a negated comparison so that a NaN is rejected too.
    if (!(w > kMinimumW))
        return false;
    const ky::math::vec3<double> v = ky::math::transformPoint(m, p);
    // Maps the range -1 to 1 onto 0 to the viewport size: 0 in a viewport 800 wide gives 400.
    out.x = (v.x * 0.5 + 0.5) * width;
    out.y = (v.y * 0.5 + 0.5) * height;
    return true;
}

void LabelValidator::computeTextBox(const Font& font, const vec2f& anchor, const std::wstring& text,
                                    vec2f& textSize, vec2f& boxOrigin, vec2f& boxSize, double scale)
{
    float w = 0.0f, h = 0.0f;
    if (font)
        font->getTextExtent(text, w, h);
    const float s = static_cast<float>(scale);
    textSize = vec2f(w * s, h * s);
    // Leaves a margin of 2 scaled pixels on every side. A text of 50 x 12 at (100, 100) gets a box
    // of 54 x 16 at (98, 98) with scale 1, and of 108 x 32 at (96, 96) with scale 2.
    boxOrigin = anchor - vec2f(2 * s, 2 * s);
    boxSize = textSize + vec2f(4 * s, 4 * s);
}

bool LabelValidator::computeLayout(const parameter_map_t& label, const Font& font,
                                   const Matrix& cameraView, vec2f& anchor, vec2f& contentSize,
                                   vec2f& boxOrigin, vec2f& boxSize, double scale)
{
    if (!font || !getScreenPosition(label, cameraView, anchor))
        return false;
    std::wstring tag;
    if (isSingleTag(label, tag))
    {
        if (const boost::shared_ptr<ReportTagFactory> factory = reportTagFactory.lock())
        {
            int w = 0, h = 0;
            // When the factory gives no size for the tag, control falls through and the tag is
            // measured as ordinary text.
            if (factory->getTagLabelSize(tag, font, w, h))
            {
                const float s = static_cast<float>(scale);
                contentSize = vec2f(w * s, h * s);
                boxOrigin = anchor - vec2f(2 * s, 2 * s);
                boxSize = contentSize + vec2f(4 * s, 4 * s);
                return true;
            }
        }
    }
    computeTextBox(font, anchor, getText(label), contentSize, boxOrigin, boxSize, scale);
    return true;
}

bool LabelValidator::hitTest(const ky::math::vec2<double>& point, double, const Fonts& fonts,
                             const Matrix& cameraView, int& handle, vec2f& hitPoint)
{
    // Set before the first return, so the handle is -1 on a miss as well.
    handle = -1;
    const parameter_map_t* found = getLabelMap();
    if (!found)
        return false;
    const parameter_map_t& label = *found;
    vec2f anchor, content, origin, size;
    if (!computeLayout(label, selectFont(fonts, label), cameraView, anchor, content, origin, size,
                       1.0))
        return false;
    // The box has y upwards and the point y downwards: with a height of 600, a point at 10 is
    // tested at 590. The reported hit point keeps the window coordinates.
    const double y = viewportHeight - point.y;
    if (point.x < origin.x || point.x > origin.x + size.x || y < origin.y || y > origin.y + size.y)
        return false;
    hitPoint = vec2f(static_cast<float>(point.x), static_cast<float>(point.y));
    return true;
}

bool LabelValidator::hitPoint(const Fonts& fonts, const Matrix& cameraView, vec2f& anchor,
                              vec2f& contentSize, vec2f& boxOrigin, vec2f& boxSize,
                              bool windowCoordinates, int index, double scale)
{
    if (index != -1)
        return false;
    const parameter_map_t* found = getLabelMap();
    if (!found)
        return false;
    const parameter_map_t& label = *found;
    if (!computeLayout(label, selectFont(fonts, label), cameraView, anchor, contentSize, boxOrigin,
                       boxSize, scale))
        return false;
    if (windowCoordinates)
    {
        // Subtracting the height as well turns a lower edge into a top edge. With a viewport
        // height of 600, content 12 high at 100 gives 488, and its box, 16 high at 98, gives 486.
        anchor.y = viewportHeight - anchor.y - contentSize.y;
        boxOrigin.y = viewportHeight - boxOrigin.y - boxSize.y;
    }
    return true;
}

} // namespace Termivo
