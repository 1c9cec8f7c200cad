/*
 * Judges a material's numbers against ranges kept in one descriptor list, in two ways. A parameter
 * map is only checked: texts and colours go to their own checks, numbers to the list, and the walk
 * ends at the first refusal. A material object is corrected instead: its fields are found by key,
 * all tested for being finite, then clamped in place with a record of each change. Both ways read
 * the same list, so a range altered there acts on both.
 */
#include "heat_conduction_2d/MaterialValueCheck.h"

#include "core/DescriptorNumber.h"
#include "core/Text.h"
#include "core/Vec.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/VapourFactor.h"
#include "heat_conduction_2d/ZeroConductivity.h"

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Builds a descriptor for a number that Material::materialDescriptor does not supply. An infinite
// `max` is left out of the map, so a missing "max" means unbounded.
ParamDescriptor range(const char* bind, double min, double max)
{
    ParamDescriptor d;
    d["bind"] = std::string(bind);
    d["type"] = std::string("double");
    d["min"] = min;
    if (std::isfinite(max))
        d["max"] = max;
    return d;
}

ParameterVector buildValueDescriptor()
{
    // Descriptors that are not numeric, such as those offering choices of text, stay out;
    // checkText looks them up in the material's own list.
    ParameterVector list;
    for (const ParamDescriptor& d : Material::materialDescriptor())
        if (isNumericDescriptor(d))
            list.push_back(d);
    // Masses, capacities, viscosities and sizes are not negative; a gas conducts as little
    // as a solid can at most.
    list.push_back(range("volumetric_mass", 0.0, HUGE_VAL));
    list.push_back(range("specific_heat", 0.0, HUGE_VAL));
    list.push_back(range("dynamic_viscosity", 0.0, HUGE_VAL));
    list.push_back(range("gas_conductivity", 0.0, largestConductivity));
    list.push_back(range("thickness", 0.0, HUGE_VAL));
    list.push_back(range("layer_thickness", 0.0, HUGE_VAL));
    return list;
}

// Turns a descriptor's "bind" into a pointer to the member of `m`, through which
// holdMaterialValues writes the clamped number. A key without a branch gives null and is skipped
// there, so a number added to the list is held only once it has a branch here too.
double* fieldOf(Material& m, const std::string& key)
{
    if (key == "conductivity_x")
        return &m.conductivity.x;
    if (key == "conductivity_y")
        return &m.conductivity.y;
    if (key == "emissivity")
        return &m.emissivity;
    if (key == "vapour_diffusion")
        return &m.vapourDiffusion;
    if (key == "volumetric_mass")
        return &m.volumetricMass;
    if (key == "specific_heat")
        return &m.specificThermalCapacity;
    if (key == "dynamic_viscosity")
        return &m.dynamicViscosity;
    if (key == "gas_conductivity")
        return &m.gasConductivity;
    if (key == "thickness")
        return &m.thickness;
    if (key == "layer_thickness")
        return &m.layer_thickness;
    return nullptr;
}

typedef std::vector<std::pair<std::wstring, std::string>> choices_t;

// Leaves `given`, `min` and `max` at 0; the outOfRange cases fill them in afterwards.
MaterialValueRefusal refusal(MaterialValueRefusal::Kind kind, const std::string& key)
{
    MaterialValueRefusal r;
    r.kind = kind;
    r.key = key;
    return r;
}

// Accepts a value holding exactly a std::string or a std::wstring, the wide one converted so that
// one comparison serves both. A key with no descriptor or no "choices" passes with whatever text
// it has.
MaterialValueRefusal checkText(const std::string& key, const boost::any& value)
{
    std::string text;
    if (const auto* narrow = boost::any_cast<std::string>(&value))
        text = *narrow;
    else if (const auto* wide = boost::any_cast<std::wstring>(&value))
        toNarrow(*wide, text);
    else
        return refusal(MaterialValueRefusal::wrongType, key);
    const ParamDescriptor* d = findBoundDescriptor(Material::materialDescriptor(), key);
    // The empty iterator only gives the conditional its second operand; the next line tests `d`
    // first, so it is never compared.
    const auto found = d ? d->find("choices") : ParamDescriptor::const_iterator();
    if (!d || found == d->end())
        return MaterialValueRefusal();
    const auto* choices = boost::any_cast<choices_t>(&found->second);
    // The map of a material that is no cavity holds an empty "cavity_type".
    if (!choices || (key == "cavity_type" && text.empty()))
        return MaterialValueRefusal();
    // The match is exact and on the narrow second string of each pair, not on the wide first one.
    for (const auto& choice : *choices)
        if (choice.second == text)
            return MaterialValueRefusal();
    return refusal(MaterialValueRefusal::notAChoice, key);
}

// A colour: red, green, blue (and alpha), each a fraction.
MaterialValueRefusal checkColor(const boost::any& value)
{
    // A value of neither form below leaves this empty, and the count test then refuses it as a
    // wrong type.
    std::vector<boost::any> parts;
    if (const auto* c = boost::any_cast<math::vec4<float>>(&value))
        parts = {double(c->x), double(c->y), double(c->z), double(c->w)};
    else if (const auto* list = boost::any_cast<std::vector<boost::any>>(&value))
        parts = *list;
    if (parts.size() != 3 && parts.size() != 4)
        return refusal(MaterialValueRefusal::wrongType, "color");
    ParamDescriptor fraction = range("color", 0.0, 1.0);
    for (const boost::any& part : parts)
    {
        double number = 0;
        switch (checkDescriptorNumber(fraction, part, number))
        {
        case DescriptorNumber::wrongType:
            return refusal(MaterialValueRefusal::wrongType, "color");
        case DescriptorNumber::notFinite:
            return refusal(MaterialValueRefusal::notFinite, "color");
        case DescriptorNumber::clamped:
        {
            // `min` keeps its default 0, which is the lower end of a fraction. A part of 1.5 is
            // thus reported with given 1.5 and the range 0 to 1.
            MaterialValueRefusal r = refusal(MaterialValueRefusal::outOfRange, "color");
            anyToDouble(part, r.given);
            r.max = 1.0;
            return r;
        }
        case DescriptorNumber::inRange:
            break;
        }
    }
    return MaterialValueRefusal();
}

} // namespace

const ParameterVector& materialValueDescriptor()
{
    // Never altered once built, so references to the list stay valid until the program ends.
    static const ParameterVector list = buildValueDescriptor();
    return list;
}

const ParamDescriptor* materialValueDescriptorOf(const std::string& key)
{
    return findBoundDescriptor(materialValueDescriptor(), key);
}

MaterialValueRefusal checkMaterialValues(const parameter_map_t& given)
{
    for (const auto& entry : given)
    {
        const std::string& key = entry.first;
        if (key == "name" || key == "type" || key == "cavity_type" || key == "flow_direction")
        {
            const MaterialValueRefusal r = checkText(key, entry.second);
            if (r.kind != MaterialValueRefusal::none)
                return r;
            continue;
        }
        if (key == "color")
        {
            const MaterialValueRefusal r = checkColor(entry.second);
            if (r.kind != MaterialValueRefusal::none)
                return r;
            continue;
        }
        // Looked up in the combined list, so fields such as "thickness" are checked here as well
        // as those the material describes itself.
        const ParamDescriptor* d = materialValueDescriptorOf(key);
        if (!d)
            continue;
        double number = 0;
        const DescriptorNumber read = checkDescriptorNumber(*d, entry.second, number);
        if (read == DescriptorNumber::wrongType)
            return refusal(MaterialValueRefusal::wrongType, key);
        if (read == DescriptorNumber::notFinite)
            return refusal(MaterialValueRefusal::notFinite, key);
        // Read anew from the entry, so that the tests below and the refusal see the number as it
        // was given and not what checkDescriptorNumber left in `number`.
        double given = number;
        anyToDouble(entry.second, given);
        // A 0 would read as "not given": a script gives a factor, at least air's.
        if (key == "vapour_diffusion" && !vapourDiffusionPossible(given))
            return refusal(MaterialValueRefusal::belowAir, key);
        if ((key == "conductivity_x" || key == "conductivity_y") &&
            checkConductivity(given) == ConductivityCheck::zero)
            return refusal(MaterialValueRefusal::zero, key);
        // Tested last so that the more specific kinds win: a μ of 0.5 has already been returned as
        // belowAir, whatever its range says.
        if (read == DescriptorNumber::clamped)
        {
            MaterialValueRefusal r = refusal(MaterialValueRefusal::outOfRange, key);
            r.given = given;
            // Stands when the descriptor has no "max". A thickness of -1 is reported with given
            // -1, min 0 and an infinite max.
            r.max = HUGE_VAL;
            getDoubleParameter("min", *d, r.min);
            getDoubleParameter("max", *d, r.max);
            return r;
        }
    }
    return MaterialValueRefusal();
}

std::wstring heldValueLine(const std::wstring& owner, const std::string& key, double stored,
                           double now)
{
    std::wstring wideKey;
    toWide(key, wideKey);
    // The stream keeps its default precision, so two numbers that differ only beyond the sixth
    // significant digit print alike.
    std::wostringstream out;
    out << L"\"" << owner << L"\", " << wideKey << L": " << stored << L" \u2192 " << now;
    return out.str();
}

bool holdMaterialValues(Material& material, std::vector<HeldMaterialValue>& held,
                        std::string& notFiniteKey)
{
    const ParameterVector& list = materialValueDescriptor();
    // A full pass of tests before the first write: were both done in one loop, a NaN in a later
    // field would leave earlier ones already clamped when false is returned.
    for (const ParamDescriptor& d : list)
    {
        const std::string key = getParameterString("bind", d);
        const double* field = fieldOf(material, key);
        if (field && !std::isfinite(*field))
        {
            notFiniteKey = key;
            return false;
        }
    }
    for (const ParamDescriptor& d : list)
    {
        const std::string key = getParameterString("bind", d);
        double* field = fieldOf(material, key);
        if (!field)
            continue;
        const double now = clampToDescriptor(d, *field);
        // A number that clamping leaves alone is not recorded, so `held` gains entries for real
        // changes only.
        if (now == *field)
            continue;
        // Recorded before the assignment, while the field still has its stored number. A
        // layer_thickness of -0.02 adds the key with -0.02 and 0, then the field becomes 0.
        held.push_back({key, *field, now});
        *field = now;
    }
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
