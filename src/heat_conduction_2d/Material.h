#pragma once
// The construction material: what every area of a section is made of. A plain value type,
// copied freely (graphs keep heap copies, ordered sets use operator<).
//
// Conductivities in W/(m·K), temperatures in °C. Materials are not synchronised: evaluating
// a conductivity rebuilds the built curves and moves their caches, so a material is used by
// one thread at a time.

#include "core/InterpolationCurveBuilder.h"
#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "heat_conduction_2d/InterpolationCurve.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace ky
{
namespace image
{
class ImageLibrary;
}

namespace heat_conduction_2d
{

class Material
{
public:
    typedef numeric::InterpolationCurveBuilder<double> curve_builder_t;
    typedef numeric::InterpolationCurve<double> curve_t;

    /// Kind of material; the key of each value is written into parameter maps.
    enum Type : std::int32_t
    {
        standard = 0,
        standard_segment = 1,
        adiabatic = 2,
        fixed_temperature = 3,
        insulation_10077 = 4, ///< conductivity fixed at 0.035
        cavity = 5,
        gas = 6,
        transparent = 7,
        screw_13947 = 8,
        rsb_segment_10077 = 9
    };

    /// Values of cavity_type: classification of an air cavity.
    enum CavityType : std::int32_t
    {
        cavity_6946_unventilated = 0,
        cavity_6946_slightly_ventilated = 1,
        cavity_6946_well_ventilated = 2,
        cavity_10077_unventilated = 3,
        cavity_10077_slightly_ventilated = 4,
        cavity_10077_well_ventilated = 5,
        cavity_unclassified = 6,
        cavity_10077_2012_unventilated = 7,
        cavity_10077_2012_slightly_ventilated = 8,
        cavity_10077_rsb_unventilated = 9,
        cavity_10077_rsb_slightly_ventilated = 10
    };

    /// Values of flow_direction: heat-flow direction through a cavity.
    enum FlowDirection : std::int32_t
    {
        flow_default = 0, ///< the project's default
        flow_horizontal = 1,
        flow_upwards = 2,
        flow_downwards = 3
    };

    Type type = standard;
    std::int32_t cavity_type = cavity_10077_unventilated;
    /// Heat-transmission code of a cavity of this material: 2 convection and radiation,
    /// 3 isotropic convection and radiation, 4 radiation, 5 convection, 6 isotropic convection.
    std::int32_t cavity_heat_transmission = 1;
    std::int32_t flow_direction = flow_default;
    std::wstring name; ///< a new material: "Material" in the interface language
    math::vec2<double> conductivity{0.5, 0.5}; ///< constant (kx, ky)
    bool isotropic = true;                     ///< ky is taken equal to kx
    bool constant_conductivity = true;         ///< constants instead of the temperature curves
    double emissivity = 0.9;
    double vapourDiffusion = 5.0; ///< water-vapour diffusion resistance factor μ
    double volumetricMass = 1.0;
    double dynamicViscosity = 0.0;
    double gasConductivity = 0.0;
    double specificThermalCapacity = 1000.0;
    math::vec4<float> color{1.f, 1.f, 1.f, 1.f}; ///< RGBA in 0..1; tint of a texture
    std::int32_t textureLibraryID = -1;
    std::int32_t textureID = -1; ///< -1: untextured
    double textureSize = 1.0;
    double thickness = 0.0;
    double layer_thickness = 0.001;
    std::wstring notes;
    curve_builder_t dy_conductivity_x; ///< kx over temperature
    curve_builder_t dy_conductivity_y; ///< ky over temperature
    curve_t curve_x;                   ///< built from dy_conductivity_x
    curve_t curve_y;                   ///< built from dy_conductivity_y
    bool curves_changed = true;        ///< the built curves must be rebuilt

    /// Defaults: a standard material of constant conductivity 0.5; its curves hold the keys
    /// (0, 1) and (10, 1), so it gives 1.0 once switched to them.
    Material();
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    virtual ~Material() = default;

    /// (kx, ky) at temperature T: (0, 0) for adiabatic, (0.035, 0.035) for 10077 insulation,
    /// otherwise the constants or the curves; kx twice when isotropic.
    math::vec2<double> conductivityAt(double T);

    /// Diagonal of R·diag(kx, ky)·Rᵀ, R with rows d and d turned left: the conductivities
    /// along d and across it. d is not normalised.
    math::vec2<double> conductivityTensorAlong(const math::vec2<double>& d, double T);

    /// The built curves, rebuilt from the builders first while curves_changed is set (which
    /// the accessors leave set, so they always reflect the builders).
    curve_t& conductivityXCurve();
    curve_t& conductivityYCurve();

    /// Replace a builder by a copy and ask for a rebuild.
    void setConductivityXCurve(const curve_builder_t& builder);
    void setConductivityYCurve(const curve_builder_t& builder);

    /// Every field except the built curves and curves_changed.
    bool operator==(const Material& o) const;
    bool operator!=(const Material& o) const { return !(*this == o); }
    /// Lexicographic over the fields in declaration order (builders before the flags); a
    /// total order that agrees with ==.
    bool operator<(const Material& o) const;

    /// Clears `map` and writes the material's public form: "name", "type", "cavity_type",
    /// "flow_direction" (cavities only; `defaultFlowDirection` stands in for flow_default),
    /// "conductivity_x"/"conductivity_y" at 10 °C, "emissivity", "vapour_diffusion",
    /// "specific_heat", "volumetric_mass" and "color" (the texture's mean colour tinted by
    /// `color` when `library` holds the texture). `library` may be null.
    void toParameterMap(parameter_map_t& map, const image::ImageLibrary* library,
                        int defaultFlowDirection);

    /// Reads "name", the conductivities, "emissivity", "vapour_diffusion", "specific_heat" and
    /// "volumetric_mass" where present; the rest stays. True when "volumetric_mass" was read.
    bool setFromParameterMap(const parameter_map_t& map);

    /// The editor descriptors of a material map; built on the first call.
    static const ParameterVector& materialDescriptor();

    /// One CSV record of the material library (RFC 4180: text fields quoted when they need
    /// it), without a line end. Always true.
    bool writeCsvRow(std::ostream& out) const;

    /// Reads one CSV record, quoted or in the old unquoted form. Fields present update their
    /// members (an empty name leaves the name; a field that holds no number reads as 0);
    /// thickness becomes 0.05. False at the end of the stream, for an empty name, when none of
    /// kx, ky, emissivity and vapour diffusion read is positive, and, with nothing changed, for
    /// a record longer than maxCsvRecordLength and for a number that is not finite ("nan",
    /// "inf", beyond the type's range; `error` then names the column, counted from 1). Every
    /// row writeCsvRow writes for a non-empty name reads back with that name and notes, NUL
    /// characters included.
    bool readCsvRow(std::istream& in, std::string* error = nullptr);

    static constexpr std::size_t maxCsvRecordLength = 1 << 20;

    template <class Archive> friend void serializeMaterial(Archive&, Material&, unsigned int);

private:
    void rebuildCurves();
};

/// Key of a material type ("standard", ...); empty for a value outside the table.
const char* materialTypeKey(std::int32_t type);

/// The one material object that the material panel's getter copies its current material into
/// and returns, so every caller sees the same object, overwritten by the next call. Default
/// material until then. GUI thread only.
Material& sharedPanelMaterial();

} // namespace heat_conduction_2d
} // namespace ky
