#include "heat_conduction_2d/simulation/SectionElement.h"

#include "core/Descriptor.h"
#include "core/Translate.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef math::vec2<double> point_t;

ParamDescriptor printSizeEntry()
{
    ParamDescriptor d =
        makeDescriptor("print_size", "Print size", "vec2", math::vec2<float>(500.f, 250.f));
    d["unit"] = std::wstring(L"px");
    d["format"] = std::wstring(L"%.0f");
    return d;
}

ParamDescriptor nestedEntry(const char* bind, const char* label, const char* descriptorName,
                            const ParameterVector& subList)
{
    ParamDescriptor d = makeDescriptor(bind, label, "parameter_map", boost::any());
    d["__descriptor_name__"] = std::string(descriptorName);
    d["parameter_map"] = subList;
    return d;
}

ParameterVector buildGlaserAnalysisDescriptor()
{
    ParameterVector list;
    list.push_back(makeChoiceDescriptor("type", "Type", "none",
                                        {{"none", "None"},
                                         {"montly_13788", "Montly - EN ISO 13788"},
                                         {"simulation", "On simulation"}}));
    list.push_back(makeChoiceDescriptor("print_month", "Print month", "worst",
                                        {{"worst", "Worst"},
                                         {"every_month", "Every month"},
                                         {"january", "January"},
                                         {"february", "February"},
                                         {"march", "March"},
                                         {"april", "April"},
                                         {"may", "May"},
                                         {"june", "June"},
                                         {"july", "July"},
                                         {"august", "August"},
                                         {"september", "September"},
                                         {"october", "October"},
                                         {"november", "November"},
                                         {"december", "December"}}));
    list.push_back(
        makeChoiceDescriptor("width_type", "Width type", "default",
                             {{"default", "Default"}, {"even", "Even width"}, {"real", "Real"}}));
    list.push_back(makeChoiceDescriptor("label_type", "Label type", "accumulated_gc",
                                        {{"accumulated_gc", "Accumulated Ma"},
                                         {"total_gc", "Total Ma"},
                                         {"max_gc", "Max GC"},
                                         {"temperature", "Temperature"},
                                         {"pressure", "Pressure"},
                                         {"saturation_pressure", "Saturation pressure"}}));
    list.push_back(makeChoiceDescriptor("condensation_unit", "Condensation unit", "g_m2",
                                        {{"g_m2", "g/m\xC2\xB2"}, {"kg_m2", "kg/m\xC2\xB2"}}));
    list.push_back(printSizeEntry());
    return list;
}

ParameterVector buildProfileAnalysisDescriptor()
{
    return {makeDescriptor("active", "Active", "bool", false), printSizeEntry()};
}

ParameterVector buildSectionElementDescriptor()
{
    ParameterVector list;
    ParamDescriptor name =
        makeDescriptor("name", "Name", "string", std::wstring(translate("Section element")));
    name["size"] = math::vec2<int>(150, -1);
    list.push_back(name);
    list.push_back(makeDescriptor("affect_heat_flow", "Affect heat flow", "bool", true));
    list.push_back(makeDescriptor("auto_u", "Automatic U detection", "bool", true));

    ParamDescriptor u = makeDescriptor("u", "U", "double", 0.0);
    u["unit"] = std::wstring(translate("W/m\xC2\xB2K"));
    u["format"] = std::wstring(L"%.3f");
    u["min"] = -1000.0;
    u["max"] = 1000.0;
    list.push_back(u);

    ParamDescriptor psi = makeDescriptor("psi", "\xCF\x88", "double", 0.0);
    psi["unit"] = std::wstring(L"W/mK");
    psi["format"] = std::wstring(L"%.3f");
    psi["min"] = -1000.0;
    psi["max"] = 1000.0;
    list.push_back(psi);

    list.push_back(nestedEntry("glaser_analysis", "Glaser analysis", "__glaser_analysis__",
                               buildGlaserAnalysisDescriptor()));
    list.push_back(nestedEntry("temperature_analysis", "Temperature analysis",
                               "__temperature_analysis__", buildProfileAnalysisDescriptor()));
    list.push_back(nestedEntry("flow_analysis", "Flow analysis", "__flow_analysis__",
                               buildProfileAnalysisDescriptor()));
    return list;
}

ParamDescriptor elementKindEntry(const char* descriptorName, const char* typeName)
{
    ParamDescriptor d =
        nestedEntry("element", "Element properties", descriptorName, ParameterVector());
    d["type_name"] = std::wstring(translate(typeName));
    return d;
}

ParameterVector buildSectionElementsDescriptor()
{
    ParameterVector list;
    list.push_back(elementKindEntry("__bridge_section_elements__", "Bridge section elements"));
    list.push_back(elementKindEntry("__bridge_areas__", "Bridge areas"));
    list.push_back(elementKindEntry("__10077-2_insulation_panel__", "10077-2 insulation panel"));
    ParamDescriptor elements;
    elements["bind"] = std::string("section_elements");
    elements["type"] = std::string("none");
    elements["visible"] = false;
    list.push_back(elements);
    return list;
}

double dot(const point_t& a, const point_t& b)
{
    return a.x * b.x + a.y * b.y;
}

} // namespace

// The lists are function-local statics: their first build is serialised by the language, so a
// first call from the GUI and the simulation thread at once is safe.
const ParameterVector& sectionElementDescriptor()
{
    static const ParameterVector list = buildSectionElementDescriptor();
    return list;
}

const ParameterVector& sectionElementsDescriptor()
{
    static const ParameterVector list = buildSectionElementsDescriptor();
    return list;
}

std::string elementsGroupKind(const parameter_map_t& groupParameters)
{
    if (const parameter_map_t* element = findParameterMap("element", groupParameters))
        return getParameterString("__descriptor_name__", *element);
    ParameterVector descriptors = sectionElementsDescriptor();
    parameter_map_t defaults;
    applyDescriptorDefaults(defaults, DescriptorList(descriptors), false, true);
    const parameter_map_t* element = findParameterMap("element", defaults);
    return element ? getParameterString("__descriptor_name__", *element) : std::string();
}

const section_element_vector_t* findSectionElements(const parameter_map_t& groupParameters)
{
    auto it = groupParameters.find("section_elements");
    if (it == groupParameters.end())
        return nullptr;
    return boost::any_cast<section_element_vector_t>(&it->second);
}

SectionElement::SectionElement()
{
    ParameterVector descriptors = sectionElementDescriptor();
    applyDescriptorDefaults(parameter_map, DescriptorList(descriptors), true, true);
}

SectionElement::~SectionElement() = default;

double SectionElement::length() const
{
    return (v2 - v1).length();
}

double SectionElement::direction(point_t& d, point_t& n) const
{
    const double l = length();
    if (!(l > 0.0))
    {
        d = point_t();
        n = point_t();
        return 0.0;
    }
    d = (v2 - v1) / l;
    n = point_t(-d.y, d.x);
    return l;
}

point_t SectionElement::center() const
{
    point_t d, n;
    direction(d, n);
    return (v1 + v2) * 0.5 + d * length_offset;
}

point_t SectionElement::startHandle() const
{
    return (v1 + center()) * 0.5;
}

point_t SectionElement::labelAnchor() const
{
    return (outerEdgeCenter() + center()) * 0.5;
}

point_t SectionElement::outerEdgeCenter() const
{
    point_t d, n;
    direction(d, n);
    return center() + n * (width_offset + width / 2.0);
}

point_t SectionElement::innerEdgeCenter() const
{
    point_t d, n;
    direction(d, n);
    return center() + n * (width_offset - width / 2.0);
}

bool SectionElement::affectsHeatFlow() const
{
    bool value = true;
    if (!getBoolParameter("affect_heat_flow", parameter_map, value))
        return true;
    return value;
}

void SectionElement::clampLengthOffset()
{
    const double half = length() / 2.0;
    if (length_offset > half)
        length_offset = half;
    if (length_offset < -half)
        length_offset = -half;
}

void SectionElement::moveStart(const point_t& delta)
{
    v1 += delta;
    clampLengthOffset();
}

void SectionElement::moveEnd(const point_t& delta)
{
    v2 += delta;
    clampLengthOffset();
}

void SectionElement::slideAlongBase(const point_t& delta)
{
    point_t d, n;
    direction(d, n);
    length_offset += dot(delta, d);
    clampLengthOffset();
}

// The inner edge moves by c along n while the outer edge stays; it stops on the base line.
void SectionElement::resizeInner(double c)
{
    if ((width - c) / 2.0 < c / 2.0 + width_offset)
        c = width / 2.0 - width_offset;
    width -= c;
    width_offset += c / 2.0;
}

// The outer edge moves by b along n while the inner edge stays; it stops on the base line.
void SectionElement::resizeOuter(double b)
{
    if (b / 2.0 + width_offset < -(b + width) / 2.0)
        b = -(width + 2.0 * width_offset) / 2.0;
    width += b;
    width_offset += b / 2.0;
}

void SectionElement::moveAcross(const point_t& delta)
{
    point_t d, n;
    direction(d, n);
    const double c = dot(delta, n);
    const point_t outer = outerEdgeCenter();
    resizeOuter(-c);
    const point_t movedOuter = outerEdgeCenter();
    const point_t inner = innerEdgeCenter();
    resizeInner(dot(movedOuter - outer, n));
    const point_t shift = innerEdgeCenter() - inner;
    v1 -= shift;
    v2 -= shift;
}

void SectionElement::dragInnerEdge(const point_t& delta, bool resizeOnly)
{
    if (resizeOnly)
    {
        point_t d, n;
        direction(d, n);
        resizeInner(dot(delta, n));
        return;
    }
    const point_t mid = (v1 + v2) * 0.5;
    const point_t outer = outerEdgeCenter();
    const point_t inner = innerEdgeCenter();
    const double f = (mid - outer).length();
    const double a = (v1 - mid).length();
    const double e = (v2 - mid).length();

    const point_t dragged = inner + delta;
    point_t n = outer - dragged;
    const double l = n.length();
    if (l > 0.0)
        n = n / l;
    const point_t d(n.y, -n.x);
    const point_t newMid = outer - n * f;
    v1 = newMid - d * a;
    v2 = newMid + d * e;
    resizeInner(dot(dragged - (outer - n * width), n));
}

void SectionElement::dragOuterEdge(const point_t& delta, bool resizeOnly)
{
    if (resizeOnly)
    {
        point_t d, n;
        direction(d, n);
        resizeOuter(dot(delta, n));
        return;
    }
    const point_t mid = (v1 + v2) * 0.5;
    const point_t outer = outerEdgeCenter();
    const point_t inner = innerEdgeCenter();
    const double f = (mid - inner).length();
    const double a = (v1 - mid).length();
    const double e = (v2 - mid).length();

    const point_t dragged = outer + delta;
    point_t n = dragged - inner;
    const double l = n.length();
    if (l > 0.0)
        n = n / l;
    const point_t d(n.y, -n.x);
    const point_t newMid = inner + n * f;
    v1 = newMid - d * a;
    v2 = newMid + d * e;
    resizeOuter(dot(dragged - (inner + n * width), n));
}

SectionElementFault checkSectionElement(const SectionElement& element)
{
    typedef SectionElementFault F;
    F fault;
    const double numbers[] = {element.v1.x,        element.v1.y,          element.v2.x,
                              element.v2.y,        element.length_offset, element.width,
                              element.width_offset};
    for (int i = 0; i < 7 && fault.kind == F::none; ++i)
        if (!std::isfinite(numbers[i]))
            fault = F{F::notFinite, i};
    for (int i : {F::x1, F::y1, F::x2, F::y2, F::widthArgument})
        if (fault.kind == F::none && !(std::fabs(numbers[i]) <= sectionElementReach))
            fault = F{F::outOfReach, i};
    if (fault.kind != F::none)
        return fault;
    const double length = element.length();
    if (!(length > 0.0))
        return F{F::sameEnds, F::x2};
    if (!(length <= sectionElementReach))
        return F{F::outOfReach, F::x2};
    if (!(std::fabs(element.length_offset) <= length / 2.0))
        return F{F::lengthOffset, F::lengthOffsetArgument};
    // The tools stop an edge on the base line; their arithmetic may leave it a rounding beyond.
    if (!(element.width > 0.0) ||
        !(std::fabs(element.width_offset) <= element.width / 2.0 * (1.0 + 1e-9)))
        return F{F::widthOffset, F::widthOffsetArgument};
    return fault;
}

SectionElementFault placeSectionElement(const point_t& v1, const point_t& v2, double lengthOffset,
                                        double width, double widthOffset, SectionElement& element)
{
    SectionElement placed = element;
    placed.v1 = v1;
    placed.v2 = v2;
    placed.length_offset = lengthOffset;
    placed.width_offset = widthOffset;
    // NaN and infinities stay, for the check to name them.
    placed.width = width > DBL_EPSILON || !std::isfinite(width) ? width : placed.length() / 2.0;
    const SectionElementFault fault = checkSectionElement(placed);
    if (fault.kind == SectionElementFault::none)
        element = placed;
    return fault;
}

} // namespace heat_conduction_2d
} // namespace ky
