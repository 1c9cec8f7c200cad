#pragma once
// The boundary detection wired as the project wires it: "areas" and "pslg_boundary_parameters"
// -> "pslg_boundary" -> "boundary", and "pslg_boundary" -> "increased_resistance", whose input
// "global_parameters" carries the flow hint. Also sections built straight into the areas graph
// and queries over the resulting cavities. Lengths in metres.

#include "core/Descriptor.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/algorithms/BoundaryIncreasedResistanceValidator.h"
#include "geometry/algorithms/BoundaryPaths.h"
#include "geometry/algorithms/CavityDetectionParameters.h"
#include "geometry/algorithms/PSLGBoundaryAlgorithmValidator.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace boundary_test
{

typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::heat_conduction_2d::areas_graph_t areas_graph_t;
typedef ky::heat_conduction_2d::boundary_graph_t boundary_graph_t;
typedef boundary_graph_t::Cycle Cycle;
typedef ky::geometry::Graph2DAlgorithmValidator GraphNode;
typedef ky::ParameterMapAlgorithmValidator ParamNode;
typedef ky::geometry::pslg_boundary_validator_t BoundaryValidator;
typedef ky::geometry::BoundaryIncreasedResistanceValidator IncreasedResistance;
using section_fixtures::rectangle;

/// The parameters of one alternative of the cavity-detection list, with its defaults.
inline ky::parameter_map_t standardParameters(const std::string& name)
{
    ParameterVector list = ky::geometry::cavityDetectionDescriptor();
    ParameterVector chosen;
    for (const auto& d : list)
        if (::getParameterString("__descriptor_name__", d) == name)
            chosen.push_back(d);
    ky::parameter_map_t map;
    ky::applyDescriptorDefaults(map, ky::DescriptorList(chosen), false, true);
    return map;
}

/// A map that names a standard the descriptor list does not offer (stored projects do).
inline ky::parameter_map_t namedStandard(const std::string& name)
{
    ky::parameter_map_t nested;
    nested["__descriptor_name__"] = name;
    ky::parameter_map_t map;
    map["cavity_detection"] = nested;
    return map;
}

struct Rig
{
    boost::shared_ptr<areas_graph_t> areas = boost::make_shared<areas_graph_t>(vec2(1, 1), true);
    boost::shared_ptr<boundary_graph_t> boundary =
        boost::make_shared<boundary_graph_t>(vec2(1, 1), true);
    boost::shared_ptr<GraphNode> areasNode = boost::make_shared<GraphNode>("areas", areas);
    boost::shared_ptr<ParamNode> parameters = boost::make_shared<ParamNode>(
        "pslg_boundary_parameters", ky::geometry::cavityDetectionDescriptor());
    boost::shared_ptr<ParamNode> globals =
        boost::make_shared<ParamNode>("global_parameters", ParameterVector());
    boost::shared_ptr<BoundaryValidator> validator =
        boost::make_shared<BoundaryValidator>("pslg_boundary");
    boost::shared_ptr<GraphNode> boundaryNode = boost::make_shared<GraphNode>("boundary", boundary);
    boost::shared_ptr<IncreasedResistance> increased =
        boost::make_shared<IncreasedResistance>("increased_resistance");

    /// `withParameters` false leaves the validator without its "parameters" input.
    explicit Rig(const std::string& standard = "en_iso_6946", bool withParameters = true)
    {
        ky::bindValidators(areasNode, validator, "areas", "pslg_boundary");
        if (withParameters)
        {
            ky::bindValidators(parameters, validator, "parameters", "pslg_boundary");
            parameters->getParameterMap() = standardParameters(standard);
        }
        ky::linkValidators(validator, boundaryNode);
        ky::bindValidators(validator, increased, "pslg_boundary", "increased_resistance");
        ky::bindValidators(globals, increased, "global_parameters", "increased_resistance");
        ky::bindValidators(boundaryNode, increased, "boundary", "increased_resistance");
    }

    section_fixtures::BuiltSection build(const section_fixtures::Section& s)
    {
        return section_fixtures::buildAreas(*areas, s);
    }

    /// Marks the areas edited, as an editor does.
    void touch() { areasNode->invalidate(); }

    /// Top-level cavity cycles (type 5) of the result.
    std::vector<Cycle*> cavities() const
    {
        std::vector<Cycle*> out;
        for (Cycle* c : boundary->cycles)
            if (!c->parent && c->type == Material::cavity)
                out.push_back(c);
        return out;
    }
};

inline Material solid(const wchar_t* name = L"PVC")
{
    return section_fixtures::material(name, 0.17);
}

/// A section of one solid region with rectangular voids (given as corner pairs).
inline section_fixtures::Section blockWithVoids(double w, double h,
                                                const std::vector<std::list<vec2>>& voids)
{
    section_fixtures::Section s;
    s.name = "block";
    s.regions.push_back({"block", solid(), rectangle(0, 0, w, h), voids});
    return s;
}

/// The area of the cavity less its holes.
inline double cavityArea(const Cycle* c)
{
    return ky::geometry::cycleTreeArea(c);
}

/// The bounding box centre of a cycle's loop.
inline vec2 centreOf(const Cycle* c)
{
    vec2 lo(1e300, 1e300), hi(-1e300, -1e300);
    for (const auto* a : c->archList)
    {
        lo.x = std::min(lo.x, a->v1.x);
        lo.y = std::min(lo.y, a->v1.y);
        hi.x = std::max(hi.x, a->v1.x);
        hi.y = std::max(hi.y, a->v1.y);
    }
    return vec2((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
}

} // namespace boundary_test
