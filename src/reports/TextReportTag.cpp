/*
 * Turns one stored value into the text that a report or a view label shows. Both outputs go
 * through getText, which runs the virtual formatValue on the tag's own value and falls back to "-"
 * when that fails or leaves nothing. The descriptor's "type" decides how the boost::any is read,
 * and numbers reach the shared formatter with a private descriptor copy whose format was checked
 * for their kind. Reports get the text through a rich-text insertion, labels as textured quads in
 * the current OpenGL context.
 */
#include "reports/TextReportTag.h"

#include "core/DescriptorWalk.h"
#include "core/Text.h"
#include "core/UnitsManager.h"
#include "rendering/OGLText.h"
#include "reports/RichTextInsertion.h"
#include "reports_core/PrintfFormat.h"
#include "widgets/NumericFormat.h"

#include <GL/glew.h>

#include <wx/richtext/richtextctrl.h>

#include <cfloat>
#include <climits>
#include <cmath>

namespace Termivo
{
namespace
{

// The descriptor copy the number formatter gets: the "f" decimals (floating kinds only;
// an int has no decimals, and a "%.nf" format would be printf undefined behaviour) and a
// "format" from the document only when it is safe for the kind.
parameter_map_t numericDescriptor(const parameter_map_t& descriptor,
                                  const ReportTagArguments& arguments, PrintfFormat::Kind kind)
{
    // Both changes below go into this copy, so an "f" given for one insertion does not stick to
    // the tag's descriptor.
    parameter_map_t copy = descriptor;
    if (kind == PrintfFormat::Floating)
    {
        // Only the first "f" counts. The loop ends there even when its text is no usable number,
        // and the descriptor's own format then stays in force.
        for (const auto& argument : arguments)
        {
            if (argument.first != L"f")
                continue;
            if (const std::optional<int> decimals = parseDecimalInt(argument.second))
                copy["format"] = PrintfFormat::fixed(*decimals);
            break;
        }
    }
    // Runs after the "f" step, so the check sees the format that will really be used. With no
    // "format" at all none is added here.
    std::wstring format;
    if (ky::getWStringParameter("format", copy, format))
        copy["format"] = PrintfFormat::orDefault(format, kind);
    return copy;
}

void appendUnit(const parameter_map_t& descriptor, const boost::shared_ptr<ky::UnitsManager>& units,
                std::wstring& text)
{
    std::wstring unit;
    if (!ky::getWStringParameter("unit", descriptor, unit))
        return;
    // Without a units manager the descriptor's unit key is printed as it stands.
    text += L" ";
    text += units ? units->getUnitName(unit) : unit;
}

} // namespace

TextReportTag::TextReportTag(const std::wstring& parentPath,
                             const boost::shared_ptr<ky::UnitsManager>& units,
                             const boost::any& value_, const parameter_map_t& descriptor)
    : ReportTag(parentPath, units, descriptor), value(value_)
{
    std::wstring key;
    ky::getWStringParameter("__tag__", descriptor, key);
    appendKey(key);
}

void TextReportTag::getName(std::wstring& name) const
{
    ky::getWStringParameter("name", descriptor, name);
}

bool TextReportTag::formatValue(const boost::any& value_, const parameter_map_t& descriptor_,
                                const ReportTagArguments& arguments, std::wstring& text,
                                bool withUnit) const
{
    using namespace ZavokInteractiveWidgets;
    const std::string type = ::getParameterString("type", descriptor_);
    int unused = 0;
    if (type == "float")
    {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
        // value that disagrees with "type" ends in a false return.
        const float* v = boost::any_cast<float>(&value_);
        if (!v)
            return false;
        // NaN compares unequal to everything and needs its own test; fabs lets one comparison
        // cover both FLT_MAX and -FLT_MAX.
        if (std::isnan(*v) || std::fabs(*v) == FLT_MAX)
        {
            text = L"-";
            return true;
        }
        formatFloatValue(numericDescriptor(descriptor_, arguments, PrintfFormat::Floating), *v,
                         text, unused, unitsManager);
    }
    else if (type == "double")
    {
        const double* v = boost::any_cast<double>(&value_);
        if (!v)
            return false;
        if (std::isnan(*v) || std::fabs(*v) == DBL_MAX)
        {
            text = L"-";
            return true;
        }
        formatDoubleValue(numericDescriptor(descriptor_, arguments, PrintfFormat::Floating), *v,
                          text, unused, unitsManager);
    }
    else if (type == "int")
    {
        const int* v = boost::any_cast<int>(&value_);
        if (!v)
            return false;
        // Both signs are compared directly, because taking the absolute value of INT_MIN would
        // overflow. INT_MIN itself is formatted as a number.
        if (*v == INT_MAX || *v == -INT_MAX)
        {
            text = L"-";
            return true;
        }
        formatIntValue(numericDescriptor(descriptor_, arguments, PrintfFormat::Integer), *v, text,
                       unused, unitsManager);
    }
    else if (type == "string")
    {
        if (const std::wstring* w = boost::any_cast<std::wstring>(&value_))
            text = *w;
        else if (const std::string* s = boost::any_cast<std::string>(&value_))
            ky::toWide(*s, text);
        else
            return false;
        // The month a run took is the program's words; other texts are the user's.
        if (::getParameterString("bind", descriptor_) == "simulation_time_readable")
            text = programLabel(text);
        // Strings and choices return before the unit step, so they get no unit even when withUnit
        // is set.
        return true;
    }
    else if (type == "choice")
    {
        const std::string* key = boost::any_cast<std::string>(&value_);
        if (!key)
            return false;
        std::vector<std::pair<std::wstring, std::string>> choices;
        ky::getDescriptorChoices(descriptor_, choices);
        // A key that matches no choice still counts as formatted and shows "-". If two choices
        // share a key, the first label wins.
        text = L"-";
        for (const auto& choice : choices)
            if (choice.second == *key)
            {
                text = programLabel(choice.first);
                break;
            }
        return true;
    }
    else
        return false;

    // The missing values above have already returned; this test also keeps a unit off a "-" coming
    // from the formatter.
    if (withUnit && text != L"-")
        appendUnit(descriptor_, unitsManager, text);
    return true;
}

void TextReportTag::getText(std::wstring& text, const ReportTagArguments& arguments) const
{
    // Cleared first, so that a formatValue that succeeds without writing is seen as empty and not
    // as the caller's old text.
    text.clear();
    if (!formatValue(value, descriptor, arguments, text, true) || text.empty())
        text = L"-";
}

void TextReportTag::insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments)
{
    std::wstring text;
    getText(text, arguments);
    RichTextInsertion insertion(ctrl, false, true);
    insertion.writeStyled(text);
}

void TextReportTag::getLabelSize(const ReportTagArguments& arguments, const LabelFont& font,
                                 int& width, int& height)
{
    // The size is that of the unscaled text, cut to whole pixels; drawInLabel applies its scale
    // itself.
    width = 0;
    height = 0;
    if (!font)
        return;
    std::wstring text;
    getText(text, arguments);
    float w = 0.0f, h = 0.0f;
    font->getTextExtent(text, w, h);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

void TextReportTag::drawInLabel(const ReportTagArguments& arguments, double currentTime, int x,
                                int y, const LabelFont& font, double scale)
{
    if (!font || !font->texture)
        return;
    std::wstring text;
    getText(text, arguments);
    int width = 0, height = 0;
    getLabelSize(arguments, font, width, height);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font->texture);
    // The texture has to be bound before glBegin, since OpenGL rejects a bind inside the pair;
    // drawText may only emit vertex data here. Its y lies one scaled text height beyond the given
    // one: y 10, height 12 and scale 2 give 34.
    glBegin(GL_QUADS);
    font->drawText(text, static_cast<float>(x), static_cast<float>(y + scale * height),
                   static_cast<float>(scale));
    glEnd();
    // Both switches end up off, whatever they were before the call. No blend function is set here,
    // so the one in force applies.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

} // namespace Termivo
