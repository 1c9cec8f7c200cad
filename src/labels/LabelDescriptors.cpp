// The editor descriptors of a label node: five "parameter_map" alternatives bound to "label",
// one per kind, told apart by "__descriptor_name__".

#include "labels/LabelValidator.h"

#include "core/Descriptor.h"
#include "core/Translate.h"

namespace Termivo
{

namespace
{

using ky::makeChoiceDescriptor;
using ky::makeDescriptor;
typedef ky::math::vec2<float> vec2f;
typedef ky::math::vec3<float> vec3f;
typedef ky::math::vec4<float> vec4f;

// Runs when the table is built, so a descriptor holds the finished wide text and not a key to be
// looked up later.
std::wstring tr(const char* text)
{
    return ky::translate(text);
}

// Takes the descriptor by value, so it can wrap a makeDescriptor call and hand back the amended
// copy. The printf-style format keeps three decimals: 1.23456 m reads as 1.235.
ParamDescriptor withMetres(ParamDescriptor d)
{
    d["format"] = std::wstring(L"%.3f");
    d["unit"] = std::wstring(L"m");
    return d;
}

/// The property descriptors every kind draws from, by their place in the shared table.
struct Properties
{
    // Some members describe the same parameter and must not meet in one kind: backgroundOff and
    // backgroundOn, screenPosition and worldPosition, pointPosition and firstPoint.
    ParamDescriptor text, textNotCondition, name, font, foreground, backgroundOff, backgroundOn,
        backgroundColor, border, borderColor, layer, screenPosition, worldPosition, pointPosition,
        firstPoint, secondPoint, decimalFigures, showOnInterpolation, sampleType, autoHeight,
        dimension, unit, orthogonalDistance;

    Properties()
    {
        text = makeDescriptor("text", "Text", "string", tr("Empty label"));
        text["size"] = ky::math::vec2<int>(200, 80);
        // beginDraw skips a label whose text equals this value, so with the untranslated default a
        // label reading "-" is not drawn.
        textNotCondition =
            makeDescriptor("text_not_condition", "Show only if text is not", "string", tr("-"));
        name = makeDescriptor("name", "Name", "string", std::wstring());
        // In each pair the stored value comes first and the caption second: a label holds
        // "regular" while the user reads "Small". Captions can change freely, the values can't
        // without touching stored labels.
        font = makeChoiceDescriptor("font", "Font", "regular",
                                    {{"regular", "Small"}, {"medium", "Medium"}, {"large", "Large"}});
        foreground =
            makeDescriptor("foreground_color", "Foreground color", "color", vec4f(0, 0, 0, 1));
        // Two defaults for one key. Drawing takes a missing key as false, so the dimension kind
        // gets its background only once the default is in the map.
        backgroundOff = makeDescriptor("background_active", "Background", "bool", false);
        backgroundOn = makeDescriptor("background_active", "Background", "bool", true);
        backgroundColor =
            makeDescriptor("background_color", "Background color", "color", vec4f(1, 1, 1, 1));
        border = makeDescriptor("border_active", "Border", "bool", true);
        borderColor = makeDescriptor("border_color", "Border color", "color", vec4f(0, 0, 0, 1));
        layer = makeDescriptor("layer", "Layer", "int", 0);
        layer["min"] = 0;
        layer["max"] = 32;
        // The key "position" holds two floats here and three in worldPosition, so its type depends
        // on the kind of the label.
        screenPosition = makeDescriptor("position", "Screen position", "vec2", vec2f(0.5f, 0.5f));
        worldPosition =
            withMetres(makeDescriptor("position", "World position", "vec3", vec3f(0, 0, 0)));
        pointPosition =
            withMetres(makeDescriptor("point_position_0", "Point position", "vec3", vec3f(0, 0, 0)));
        firstPoint = withMetres(
            makeDescriptor("point_position_0", "First point position", "vec3", vec3f(0, 0, 0)));
        secondPoint = withMetres(
            makeDescriptor("point_position_1", "Second point position", "vec3", vec3f(0, 0, 0)));
        decimalFigures = makeDescriptor("decimal_figures", "Decimal figures", "int", 2);
        // Agrees with beginDraw, which also takes a missing key as true.
        showOnInterpolation = makeDescriptor("show_view_interpolation",
                                             "Show on view interpolation", "bool", true);
        sampleType = makeChoiceDescriptor(
            "sample_type", "Sample type", "temperature",
            {{"temperature", "Temperature"}, {"flow", "Flow"}, {"material", "Material"}});
        autoHeight = makeDescriptor("auto_height", "Auto height", "bool", true);
        // Takes part in the defaults like the others, but is flagged as not visible.
        dimension = makeDescriptor("dimension", "Dimension", "string", std::wstring());
        dimension["visible"] = false;
        // Unit symbols are not translated.
        unit = makeDescriptor("unit", "Unit", "choice", std::string("m"));
        // Here the shown wide text comes first and the stored narrow value second, the reverse of
        // the makeChoiceDescriptor lists above.
        unit["choices"] = std::vector<std::pair<std::wstring, std::string>>{
            {L"mm", "mm"}, {L"dm", "dm"}, {L"m", "m"}};
        // Not passed through withMetres, so it carries no unit entry. Two decimals are the fewest
        // that show the default 0.05 unrounded.
        orthogonalDistance =
            makeDescriptor("orthogonal_distance", "Orthogonal distance", "float", 0.05f);
        orthogonalDistance["format"] = std::wstring(L"%.2f");
    }
};

// Only typeName is translated. The id stays a fixed narrow string, because it has to compare equal
// in whatever language the editor runs.
ParamDescriptor kind(const char* id, const char* typeName, ParameterVector properties)
{
    ParamDescriptor d;
    d["name"] = tr("Properties");
    d["type_name"] = tr(typeName);
    d["bind"] = std::string("label");
    d["__descriptor_name__"] = std::string(id);
    d["type"] = std::string("parameter_map");
    d["parameter_map_style"] = std::string("tabbed");
    d["parameter_map"] = std::move(properties);
    return d;
}

} // namespace

// Builds the whole list locally and then replaces the member, so a second call doesn't pile up
// alternatives.
void LabelValidator::buildDescriptors()
{
    // The kinds copy their entries out of p. Moving from it would leave later kinds with emptied
    // descriptors, since most entries are used several times.
    const Properties p;
    ParameterVector list;
    list.push_back(kind("__screen__", "Fixed label",
                        {p.text, p.textNotCondition, p.name, p.font, p.foreground, p.backgroundOff,
                         p.backgroundColor, p.border, p.borderColor, p.layer, p.screenPosition,
                         p.showOnInterpolation}));
    list.push_back(kind("__world__", "Label",
                        {p.text, p.textNotCondition, p.name, p.font, p.foreground, p.backgroundOff,
                         p.backgroundColor, p.border, p.borderColor, p.layer, p.worldPosition,
                         p.showOnInterpolation}));
    list.push_back(kind("__world_directed__", "Directed label",
                        {p.text, p.textNotCondition, p.name, p.font, p.foreground, p.backgroundOff,
                         p.backgroundColor, p.border, p.borderColor, p.layer, p.worldPosition,
                         p.pointPosition, p.showOnInterpolation}));
    // Has no text or condition entry, and two measured points take the place of "position".
    list.push_back(kind("__world_dimension__", "Dimension label",
                        {p.name, p.font, p.foreground, p.backgroundOn, p.backgroundColor, p.border,
                         p.borderColor, p.layer, p.firstPoint, p.secondPoint,
                         p.orthogonalDistance, p.decimalFigures, p.unit, p.dimension,
                         p.showOnInterpolation}));
    list.push_back(kind("__world_sample__", "Sample label",
                        {p.text, p.name, p.font, p.foreground, p.backgroundOff, p.backgroundColor,
                         p.border, p.borderColor, p.layer, p.worldPosition, p.pointPosition,
                         p.autoHeight, p.sampleType, p.decimalFigures, p.showOnInterpolation}));
    // Must come before the defaults are applied, as that call reads the member and list is spent
    // after the move.
    descriptors = std::move(list);
    ky::applyDescriptorDefaults(parameter_map, ky::DescriptorList(descriptors), true, true);
}

} // namespace Termivo
