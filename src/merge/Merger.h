#pragma once
// Carries the drawn section of another project (the source, a scratch project read from a file)
// into the open project (the target), in two phases:
//
// 1. Placement, on the GUI thread: insertConstructionLines puts the source's construction lines
//    into the target's current group through the lines manager, as one undoable edit and as the
//    current selection. While the user drags them the merger adds up the displacement; the first
//    change of the selection ends the tracking and warns once.
// 2. Merge, on the merge task's worker thread: mergeSection moves the source by that
//    displacement and carries over elements groups with their section elements, areas with
//    materials and textures, segment materials, boundary conditions (renumbered, equal ones
//    reused), boundary couplings and labels.
//
// mergeSection first checks both placements and changes nothing when they are unusable. Once it
// has begun changing the target, any failure (a throwing node or service) puts back what the
// merge touched from a snapshot taken before its first change, so the target is either merged
// or as it was; the reason is kept in failureReason(). The source is consumed either way.
//
// Only the insertion of the lines goes into the lines manager's history. After a merge (and
// after a failed one) the owner refreshes the editing managers of the group on the GUI thread:
// the area, boundary and element graphs may have been rebuilt.
//
// The selection callbacks registered with the lines manager reach the merger through a weak
// token: once the merger is gone they do nothing, and the destructor replaces them by empty ones.

#include "core/Vec.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "merge/MergeServices.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ky
{
class AlgorithmValidator;
class DictionaryAlgorithmValidator;
namespace geometry
{
class Graph2DGUIManager;
template <class LinesGraph, class CyclicGraph> class Graph2DCyclicGUIManager;
} // namespace geometry
} // namespace ky

namespace Termivo
{

class ProjectData;
class ReportTagFactory;

class Merger
{
public:
    typedef ky::geometry::Graph2DGUIManager lines_manager_t;
    typedef ky::geometry::Graph2DCyclicGUIManager<ky::geometry::lines_graph_t,
                                                  ky::heat_conduction_2d::areas_graph_t>
        areas_manager_t;
    /// (text, key of the suppressible warning in the settings group "warnings").
    typedef boost::function<void(const std::wstring&, const std::string&)> message_callback_t;
    typedef boost::function<void(int steps, const std::wstring& message)> progress_callback_t;
    typedef std::set<boost::shared_ptr<ky::AlgorithmValidator>> visited_set_t;
    typedef std::map<int, int> id_map_t;
    typedef std::map<std::string, boost::weak_ptr<ky::AlgorithmValidator>> boundary_group_t;

    /// Registers the two selection callbacks with `linesManager` (GUI thread). The managers are
    /// those of the target's current group and (group, fill); `reportTags` may be null.
    Merger(boost::shared_ptr<ProjectData> target, boost::shared_ptr<ProjectData> source,
           boost::shared_ptr<ReportTagFactory> reportTags,
           boost::shared_ptr<lines_manager_t> linesManager,
           boost::shared_ptr<areas_manager_t> areasManager, bool removeAdiabaticOutlines,
           message_callback_t messageCallback, MergeServices services);
    Merger(const Merger&) = delete;
    Merger& operator=(const Merger&) = delete;
    /// Leaves empty selection callbacks in the lines manager.
    ~Merger();

    /// Inserts the construction lines of the source's group as the lines manager's selection
    /// (GUI thread). Once inserted, does nothing. Always true.
    bool insertConstructionLines(int targetGroup, int sourceGroup);
    /// While tracking, adds the displacement of the selection to the translation.
    void onSelectionMoved(const ky::math::vec2<double>& delta);
    /// Ends the tracking; the first call while tracking sends the warning
    /// "merge_selection_changed".
    void onSelectionChanged();
    /// Handed to the target's PSLG-boundary node for the merge.
    void setProgressCallback(progress_callback_t callback);

    /// The merge itself (worker thread). False, with the target as it was and the reason in
    /// failureReason(), when a placement is unusable or a step failed.
    bool mergeSection(int targetGroup, int targetElementsGroup, int targetFill, int targetVariant,
                      int sourceGroup, int sourceElementsGroup, int sourceFill, int sourceVariant);

    /// Brings one source boundary (and, first, the boundaries it refers to) into the target
    /// dictionary: an equal target boundary is reused, any other becomes a new one with the next
    /// id. `idMap` receives source id -> target id.
    void remapBoundaries(const boost::shared_ptr<ky::AlgorithmValidator>& boundary,
                         visited_set_t visited, id_map_t& idMap,
                         const boost::shared_ptr<ky::DictionaryAlgorithmValidator>& targetDictionary,
                         const boundary_group_t* sourceBoundaries);

    const ky::math::vec2<double>& getTranslation() const { return translation; }
    bool isTracking() const { return tracking; }
    bool isInserted() const { return inserted; }
    /// Empty after a successful merge.
    const std::string& failureReason() const { return failure; }

private:
    struct Sections;
    /// Whether both placements name complete sections whose data the merge can use; `why`
    /// tells what is missing.
    bool findSections(int tg, int tf, int tv, int sg, int sf, int sv, Sections& s,
                      std::string& why) const;
    void mergeSteps(Sections& s);
    /// Where the source's own automatic stage fills its adiabatic strips, once the source's
    /// areas are rebuilt for its lines as they lie now; throws when they cannot be.
    std::vector<ky::math::vec2<double>> automaticAreaPositions(const Sections& s) const;

    boost::shared_ptr<ProjectData> target;
    boost::shared_ptr<ProjectData> source;
    boost::shared_ptr<ReportTagFactory> reportTags;
    boost::shared_ptr<lines_manager_t> linesManager;
    boost::shared_ptr<areas_manager_t> areasManager;
    bool removeAdiabaticOutlines;
    message_callback_t messageCallback;
    progress_callback_t progressCallback;
    ky::math::vec2<double> translation{0.0, 0.0};
    bool tracking = true;
    bool inserted = false;
    MergeServices services;
    std::string failure;
    /// Shared with the callbacks in the lines manager, which hold it weakly.
    boost::shared_ptr<Merger*> self;
};

} // namespace Termivo
