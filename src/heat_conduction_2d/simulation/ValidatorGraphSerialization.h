#pragma once
// Stored form of the project's validator graph, class version 2: "globalParametersValidators",
// "constructionLinesValidators", "elementsGroupsValidators", "dictionaryValidators",
// "startSize", "SimulatorValidator". Tasks, simulation context and image library are not
// stored: the graph keeps those it was constructed with.
//
// Loading resets the graph without a group, reads the fields, checks that every group has its
// nodes (a damaged file throws std::runtime_error) and then runs
// applyDefaultAlgorithmParameters with the stored version, which converts the boundaries of
// versions 0 and 1. A newer stored version throws std::runtime_error "Obsolete software".
//
// The graph is stored as an object (not through a pointer). Include before saving or loading
// it; the archives are in "core/Archive.h".

#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include <boost/serialization/split_free.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

// Instantiated for the four archive kinds in ValidatorGraphSerialization.cpp.
template <class Archive>
void saveValidatorGraph(Archive& ar, const ValidatorGraph<double>& graph, unsigned int version);
template <class Archive>
void loadValidatorGraph(Archive& ar, ValidatorGraph<double>& graph, unsigned int version);

} // namespace heat_conduction_2d
} // namespace ky

namespace boost
{
namespace serialization
{

template <class Archive>
void save(Archive& ar, const ky::heat_conduction_2d::ValidatorGraph<double>& graph,
          const unsigned int version)
{
    ky::heat_conduction_2d::saveValidatorGraph(ar, graph, version);
}

template <class Archive>
void load(Archive& ar, ky::heat_conduction_2d::ValidatorGraph<double>& graph,
          const unsigned int version)
{
    ky::heat_conduction_2d::loadValidatorGraph(ar, graph, version);
}

template <class Archive>
void serialize(Archive& ar, ky::heat_conduction_2d::ValidatorGraph<double>& graph,
               const unsigned int version)
{
    split_free(ar, graph, version);
}

} // namespace serialization
} // namespace boost

BOOST_CLASS_VERSION(ky::heat_conduction_2d::ValidatorGraph<double>, 2)
