/*
 * Saves and loads the project graph field by field and brings a loaded graph into a usable state.
 * Both directions name the same six members in the same order, so a change to one has to be made
 * in the other. Loading goes on after the last field: the structure is checked first, then the
 * nodes get what is not stored, and finally results that share a section with a live node are
 * separated from it. The later steps walk the graph through its queries and rely on the check
 * having passed.
 */
#include "heat_conduction_2d/simulation/ValidatorGraphSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/DescriptorWalk.h"
#include "core/ValidatorSerialization.h"
#include "core/VecSerialization.h"
#include "geometry/LinesGraphSerialization.h"
#include "geometry/algorithms/BoundaryIncreasedResistanceValidatorSerialization.h"
#include "geometry/algorithms/GeometryValidatorSerialization.h"
#include "geometry/algorithms/PSLGBoundaryValidatorSerialization.h"
#include "geometry/algorithms/UsedListValidatorsSerialization.h"
#include "heat_conduction_2d/DrawingGraphsSerialization.h"
#include "heat_conduction_2d/simulation/RenderingSettingsValidatorSerialization.h"
#include "heat_conduction_2d/simulation/SimulationSettingsValidatorSerialization.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/SimulatorValidatorSerialization.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/set.hpp>
#include <boost/serialization/vector.hpp>

#include <map>
#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Has to be raised together with the BOOST_CLASS_VERSION in the header: that one is written to the
// files, this one is the newest that loading accepts. If only the header were raised, files just
// saved would be refused.
constexpr unsigned int kValidatorGraphVersion = 2;

/// Every group must have its roots and exactly one dictionary table entry, or the queries and
/// the post-load step would walk into nothing.
void checkLoadedGraph(const ValidatorGraph<double>& graph)
{
    // Only the outer sizes are compared; a group whose fill or variant list is empty passes.
    const std::size_t groups = graph.constructionLinesValidators.size();
    bool sound = graph.SimulatorValidator && graph.globalParametersValidators.size() == groups &&
                 graph.dictionaryValidators.size() == groups;
    // Once `sound` is false the && chain stops, so a null node is never dereferenced for its
    // graph.
    for (const auto& node : graph.constructionLinesValidators)
        sound = sound && node && node->graph;
    for (const auto& node : graph.globalParametersValidators)
        sound = sound && node;
    for (const auto& node : graph.elementsGroupsValidators)
        sound = sound && node && node->graph;
    for (const auto& fills : graph.dictionaryValidators)
        for (const auto& variants : fills)
            for (const auto& dictionary : variants)
                sound = sound && dictionary;
    if (!sound)
        throw std::runtime_error("Damaged project graph");
}

/// Files written before a run copied its section hold the results' section as the very graph
/// of an "increased_resistance_boundary" node, which every later validation rebuilds in place:
/// such results get a copy of their own (one per shared graph).
void detachKeptSections(ValidatorGraph<double>& graph)
{
    // The map first collects every section still held by a node, with an empty copy. The walk over
    // the simulator's parameters then fills in a copy the first time a section is met, so results
    // that shared one section go on sharing one copy, and sections no result holds are not copied.
    typedef boost::shared_ptr<boundary_graph_t> section_ptr_t;
    std::map<section_ptr_t, section_ptr_t> copies;
    for (int g = 0; g < graph.getGroupCount(); ++g)
        for (int f = 0; f < graph.getPslgFillCount(g); ++f)
            for (int v = 0; v < graph.getBoundaryVariantCount(g, f); ++v)
                if (const auto node = graph.getIncreasedResistanceBoundaryValidator(g, f, v))
                    if (auto section = boost::dynamic_pointer_cast<boundary_graph_t>(node->graph))
                        copies.emplace(section, section_ptr_t());
    if (copies.empty() || !graph.SimulatorValidator)
        return;
    boost::any top;
    visitParameterMap(top, graph.SimulatorValidator->getParameterMap(),
                      [&copies](boost::any&, boost::any& value)
                      {
                          // any_cast on a pointer gives null for a value of another type, so other
                          // parameters pass through untouched.
                          section_ptr_t* held = boost::any_cast<section_ptr_t>(&value);
                          const auto it = held ? copies.find(*held) : copies.end();
                          if (it == copies.end())
                              return;
                          if (!it->second)
                              it->second = boost::make_shared<boundary_graph_t>(*it->first);
                          *held = it->second;
                      });
}

} // namespace

template <class Archive>
void saveValidatorGraph(Archive& ar, const ValidatorGraph<double>& graph, unsigned int)
{
    using boost::serialization::make_nvp;
    ar << make_nvp("globalParametersValidators", graph.globalParametersValidators);
    ar << make_nvp("constructionLinesValidators", graph.constructionLinesValidators);
    ar << make_nvp("elementsGroupsValidators", graph.elementsGroupsValidators);
    ar << make_nvp("dictionaryValidators", graph.dictionaryValidators);
    ar << make_nvp("startSize", graph.startSize);
    ar << make_nvp("SimulatorValidator", graph.SimulatorValidator);
}

template <class Archive>
void loadValidatorGraph(Archive& ar, ValidatorGraph<double>& graph, unsigned int version)
{
    using boost::serialization::make_nvp;
    // The version is tested before the reset, so a file that is too new leaves the current graph
    // as it was.
    checkClassVersion(version, kValidatorGraphVersion);
    graph.reset(false);
    ar >> make_nvp("globalParametersValidators", graph.globalParametersValidators);
    ar >> make_nvp("constructionLinesValidators", graph.constructionLinesValidators);
    ar >> make_nvp("elementsGroupsValidators", graph.elementsGroupsValidators);
    ar >> make_nvp("dictionaryValidators", graph.dictionaryValidators);
    ar >> make_nvp("startSize", graph.startSize);
    ar >> make_nvp("SimulatorValidator", graph.SimulatorValidator);
    // Has to come before the next two steps, which reach nodes by group, fill and variant.
    checkLoadedGraph(graph);
    graph.applyDefaultAlgorithmParameters(version);
    detachKeptSections(graph);
}

// The template bodies exist only in this file, so an archive type that is not instantiated here
// compiles against the header but fails to link.
#define KY_INSTANTIATE_VALIDATOR_GRAPH_FORM(OArchive, IArchive)                                    \
    template void saveValidatorGraph(OArchive&, const ValidatorGraph<double>&, unsigned int);      \
    template void loadValidatorGraph(IArchive&, ValidatorGraph<double>&, unsigned int);

KY_INSTANTIATE_VALIDATOR_GRAPH_FORM(BinaryOArchive, BinaryIArchive)
KY_INSTANTIATE_VALIDATOR_GRAPH_FORM(TextOArchive, TextIArchive)

#undef KY_INSTANTIATE_VALIDATOR_GRAPH_FORM

} // namespace heat_conduction_2d
} // namespace ky
