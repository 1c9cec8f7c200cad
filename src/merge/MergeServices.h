#pragma once
// What the section merge needs from the folders above it. The main frame fills both callables
// at start-up; the merge calls them on the merge task's worker thread while the interface is
// disabled, so neither may touch a window.

#include "core/ParameterMap.h"
#include "core/Vec.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace ky
{
class AlgorithmValidator;
class DictionaryAlgorithmValidator;
} // namespace ky

namespace Termivo
{

class ProjectData;
class ReportTagFactory;

struct MergeServices
{
    /// Moves, turns, scales or mirrors one group of a project: its lines, elements, areas,
    /// boundary graphs and labels. Arguments: project, group, a map holding "transformation"
    /// (the descriptor map), reference points. Throws on failure.
    typedef boost::function<void(const boost::shared_ptr<ProjectData>&, int,
                                 const parameter_map_t&,
                                 const std::vector<ky::math::vec2<double>>&)>
        apply_transformation_t;
    /// Makes a label node ready for the target: attaches the report-tag factory (which may be
    /// null) and returns the first free label name of the target dictionary's "labels" group.
    /// The merge registers the node under that name itself. Throws on failure.
    typedef boost::function<std::wstring(const boost::shared_ptr<ky::AlgorithmValidator>&,
                                         const boost::shared_ptr<ky::DictionaryAlgorithmValidator>&,
                                         const boost::shared_ptr<ReportTagFactory>&)>
        adopt_label_t;

    apply_transformation_t applyTransformation;
    adopt_label_t adoptLabel;
};

} // namespace Termivo
