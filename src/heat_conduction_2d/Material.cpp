/*
 * Resolves a material's conductivity from its type, its flags and a temperature, and supplies its
 * ordering, its type keys and one shared instance. The builders are the source data and curve_x
 * and curve_y are derived from them: the setters replace a builder and raise curves_changed, and
 * the next evaluation rebuilds before it reads. The directional conductivities go through
 * conductivityAt, so the rules for special types and isotropy live in one place.
 */
#include "heat_conduction_2d/Material.h"

#include "core/Translate.h"

#include <tuple>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// One tuple of references for both == and <, so that the two can never disagree on which
// fields take part or in which order.
auto orderedFields(const Material& m)
{
    return std::tie(m.type, m.cavity_type, m.cavity_heat_transmission, m.flow_direction, m.name,
                    m.conductivity.x, m.conductivity.y, m.dy_conductivity_x, m.dy_conductivity_y,
                    m.isotropic, m.constant_conductivity, m.emissivity, m.vapourDiffusion,
                    m.volumetricMass, m.dynamicViscosity, m.gasConductivity,
                    m.specificThermalCapacity, m.color.x, m.color.y, m.color.z, m.color.w,
                    m.textureLibraryID, m.textureID, m.textureSize, m.thickness, m.layer_thickness,
                    m.notes);
}

Material::curve_builder_t defaultConductivityCurve()
{
    Material::curve_builder_t builder;
    builder.addPoint(0.0, 1.0);
    builder.addPoint(10.0, 1.0);
    return builder;
}

} // namespace

const char* materialTypeKey(std::int32_t type)
{
    // Indexed by the Type value, so the order must follow the enum: insulation_10077 is 4 and
    // finds "10077_insulation".
    static const char* const keys[] = {
        "standard",         "standard_segment", "adiabatic", "fixed_temperature",
        "10077_insulation", "cavity",           "gas",       "transparent",
        "13947_screw",      "10077_rsb_segment"};
    // The CSV reader casts an integer to Type without a range check, so values such as -1 or 10
    // can arrive here.
    if (type < 0 || type >= static_cast<std::int32_t>(sizeof keys / sizeof keys[0]))
        return "";
    return keys[type];
}

Material::Material()
    : dy_conductivity_x(defaultConductivityCurve()), dy_conductivity_y(defaultConductivityCurve())
{
    // A new material is named in the interface language; a loaded one keeps its stored name.
    name = translate("Material");
}

// Leaves curves_changed as it is, so while the flag is set a builder edited in place is picked up
// too.
void Material::rebuildCurves()
{
    numeric::build(dy_conductivity_x, curve_x);
    numeric::build(dy_conductivity_y, curve_y);
}

Material::curve_t& Material::conductivityXCurve()
{
    if (curves_changed)
        rebuildCurves();
    return curve_x;
}

Material::curve_t& Material::conductivityYCurve()
{
    if (curves_changed)
        rebuildCurves();
    return curve_y;
}

void Material::setConductivityXCurve(const curve_builder_t& builder)
{
    dy_conductivity_x = builder;
    curves_changed = true;
}

void Material::setConductivityYCurve(const curve_builder_t& builder)
{
    dy_conductivity_y = builder;
    curves_changed = true;
}

math::vec2<double> Material::conductivityAt(double T)
{
    // The type is tested before the flags, so stored constants and curves have no effect for these
    // two types.
    if (type == adiabatic)
        return {0.0, 0.0};
    if (type == insulation_10077)
        return {0.035, 0.035};
    if (isotropic)
    {
        // The stored ky is ignored here: constants (0.5, 2.0) give (0.5, 0.5).
        const double kx = constant_conductivity ? conductivity.x : conductivityXCurve().evaluate(T);
        return {kx, kx};
    }
    if (constant_conductivity)
        return conductivity;
    // One rebuild serves both curves.
    if (curves_changed)
        rebuildCurves();
    const double kx = curve_x.evaluate(T);
    return {kx, curve_y.evaluate(T)};
}

math::vec2<double> Material::conductivityTensorAlong(const math::vec2<double>& d, double T)
{
    const math::vec2<double> k = conductivityAt(T);
    const double dx2 = d.x * d.x;
    const double dy2 = d.y * d.y;
    // With k = (2, 1) and d = (0.6, 0.8) this gives 2·0.36 + 1·0.64 = 1.36 along d and 1.64 across
    // it. The sum stays kx + ky for a unit d; a d of length 2 scales both results by 4.
    return {k.x * dx2 + k.y * dy2, k.x * dy2 + k.y * dx2};
}

bool Material::operator==(const Material& o) const
{
    return orderedFields(*this) == orderedFields(o);
}

bool Material::operator<(const Material& o) const
{
    return orderedFields(*this) < orderedFields(o);
}

Material& sharedPanelMaterial()
{
    // Constructed on the first call, so the constructor's translate() runs then and not during
    // static initialisation.
    static Material material;
    return material;
}

} // namespace heat_conduction_2d
} // namespace ky
