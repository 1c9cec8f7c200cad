/*
 * Copies a section of a source project into a target project: lines, elements, areas, segment
 * materials, boundaries, couples and labels. The lines go in first, and selection callbacks add up
 * how far they are then dragged. mergeSection() checks both placements, moves the source by that
 * sum, records the target in a snapshot and runs mergeSteps(), where each stage is validated
 * before later steps read its graph. Steps fail by throwing; mergeSection() turns that into a
 * restored target and a failure text. The source is altered on the way, so it serves for one
 * merge.
 */
#include "merge/Merger.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "merge/MergeSnapshot.h"
#include "project/ProjectData.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <list>
#include <stdexcept>
#include <vector>

namespace Termivo
{

namespace
{

using ky::AlgorithmValidator;
using ky::DictionaryAlgorithmValidator;
using ky::ParameterMapAlgorithmValidator;
using ky::geometry::Graph2DAlgorithmValidator;
using ky::geometry::lines_graph_t;
using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::elements_graph_t;
using ky::heat_conduction_2d::Material;
typedef ky::math::vec2<double> vec2;
typedef boost::shared_ptr<Graph2DAlgorithmValidator> graph_node_t;

// Null both for a missing node and for a graph of another type, so callers need a single test for
// the two cases.
template <class G> boost::shared_ptr<G> graphOf(const graph_node_t& node)
{
    return node ? boost::dynamic_pointer_cast<G>(node->graph) : boost::shared_ptr<G>();
}

// The dictionary hands out weak references: the result is null when the entry has expired or is no
// parameter map node. findSections() rules that out for both sections before mergeSteps()
// dereferences it.
boost::shared_ptr<ParameterMapAlgorithmValidator> couplingNode(const DictionaryAlgorithmValidator& d)
{
    return boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        d.get("algorithm_parameters", "boundary_coupling").lock());
}

int intOr(const parameter_map_t& map, const char* key, int fallback)
{
    // The fallback is returned explicitly on failure, so it does not matter what a failed lookup
    // leaves in `value`.
    int value = fallback;
    return getParameterInt(key, map, value) ? value : fallback;
}

/// The id map's entry, or -1 (unassigned) for a source id it does not know.
int mappedId(const Merger::id_map_t& idMap, int id)
{
    const auto found = idMap.find(id);
    return found == idMap.end() ? -1 : found->second;
}

} // namespace

/// The nodes of both placements that the merge works on.
struct Merger::Sections
{
    int tg = 0, tf = 0, tv = 0, sg = 0, sf = 0, sv = 0;
    graph_node_t targetLines;
    boost::shared_ptr<ky::geometry::pslg_fill_validator_t> targetFill;
    // Both the node and its graph are kept: the merge writes materials into the graph and must
    // then invalidate the node.
    graph_node_t targetAreasNode;
    boost::shared_ptr<areas_graph_t> targetAreas;
    boost::shared_ptr<boundary_graph_t> targetBoundary;
    boost::shared_ptr<ky::geometry::pslg_boundary_validator_t> targetPslgBoundary;
    boost::shared_ptr<DictionaryAlgorithmValidator> targetDictionary;
    boost::shared_ptr<lines_graph_t> sourceLines;
    boost::shared_ptr<areas_graph_t> sourceAreas;
    boost::shared_ptr<boundary_graph_t> sourceBoundary;
    boost::shared_ptr<DictionaryAlgorithmValidator> sourceDictionary;
    // The target PSLG's threshold. It is passed negated to the first area test and doubled to the
    // copying of boundary assignments.
    double tol = 0.0;
};

// `self` does not own the merger; it is a small heap cell holding the raw pointer. Its lifetime is
// what the weak token in the callbacks tests, so it must not be shared with anything that outlives
// the merger.
Merger::Merger(boost::shared_ptr<ProjectData> target_, boost::shared_ptr<ProjectData> source_,
               boost::shared_ptr<ReportTagFactory> reportTags_,
               boost::shared_ptr<lines_manager_t> linesManager_,
               boost::shared_ptr<areas_manager_t> areasManager_, bool removeAdiabaticOutlines_,
               message_callback_t messageCallback_, MergeServices services_)
    : target(std::move(target_)), source(std::move(source_)), reportTags(std::move(reportTags_)),
      linesManager(std::move(linesManager_)), areasManager(std::move(areasManager_)),
      removeAdiabaticOutlines(removeAdiabaticOutlines_),
      messageCallback(std::move(messageCallback_)), services(std::move(services_)),
      self(boost::make_shared<Merger*>(this))
{
    if (!linesManager)
        return;
    // The lines manager outlives a merger that its owner drops: the callbacks must find out
    // whether the merger is still there.
    const boost::weak_ptr<Merger*> token = self;
    linesManager->setSelectionCallbacks(
        [token](const vec2& delta)
        {
            if (const auto merger = token.lock())
                (*merger)->onSelectionMoved(delta);
        },
        [token]
        {
            if (const auto merger = token.lock())
                (*merger)->onSelectionChanged();
        });
}

Merger::~Merger()
{
    // The token expires first, so a callback still held by the lines manager does nothing even
    // before it is replaced by an empty one.
    self.reset();
    if (linesManager)
        linesManager->setSelectionCallbacks(lines_manager_t::moved_callback_t(),
                                            boost::function<void()>());
}

// Flattens the source graph into positions and index pairs: arches from node 0 to 2 and from 2 to
// 1 become 0, 2, 2, 1. This relies on each node's index being its place in `nodes`. Later calls
// return at once, so mergeSection() can call it again without inserting the lines twice.
bool Merger::insertConstructionLines(int /*targetGroup*/, int sourceGroup)
{
    if (inserted)
        return true;
    const auto lines = graphOf<lines_graph_t>(
        source->getValidatorGraph()->getConstructionLinesValidator(sourceGroup));
    std::vector<vec2> points;
    std::vector<int> pairs;
    if (lines)
    {
        points.reserve(lines->nodes.size());
        for (const auto* node : lines->nodes)
            points.push_back(node->position);
        pairs.reserve(2 * lines->arches.size());
        for (const auto* arch : lines->arches)
        {
            pairs.push_back(static_cast<int>(arch->startNode->index));
            pairs.push_back(static_cast<int>(arch->endNode->index));
        }
    }
    // The selection change the insertion causes is ours: it neither warns nor ends tracking.
    tracking = false;
    if (linesManager && !points.empty())
        linesManager->addArch(points, pairs, true);
    // From here on, moves of the selection count as moves of the inserted lines, until the
    // selection changes or the merge starts.
    tracking = true;
    inserted = true;
    return true;
}

// Sums the steps of a drag: moves by (1, 0) and then (0, 2) leave a translation of (1, 2), which
// mergeSection() applies to the whole source section.
void Merger::onSelectionMoved(const vec2& delta)
{
    if (tracking)
        translation = translation + delta;
}

// Only the first change warns, because it ends tracking. The translation gathered so far is kept
// and still applied by the merge.
void Merger::onSelectionChanged()
{
    if (tracking && messageCallback)
        messageCallback(ky::translate("You have changed nodes selection; future movements of "
                                      "inserted geometry will not affect areas and boundary."),
                        "merge_selection_changed");
    tracking = false;
}

void Merger::setProgressCallback(progress_callback_t callback)
{
    progressCallback = std::move(callback);
}

// Collects the nodes of both placements in `s` and rejects what can be foreseen to fail, with the
// reason in `why`. It edits neither project, so a false result needs no restore. mergeSteps()
// relies on these checks and does not repeat them.
bool Merger::findSections(int tg, int tf, int tv, int sg, int sf, int sv, Sections& s,
                          std::string& why) const
{
    s.tg = tg;
    s.tf = tf;
    s.tv = tv;
    s.sg = sg;
    s.sf = sf;
    s.sv = sv;
    if (!target || !source || !linesManager || !areasManager)
    {
        why = "the merge lacks a project or an editing manager";
        return false;
    }
    const auto& t = *target->getValidatorGraph();
    const auto& src = *source->getValidatorGraph();
    // The order of the tests matters: the fill count is asked only for a group that exists, and
    // the variant count only for a fill that exists.
    if (tg < 0 || tg >= t.getGroupCount() || tf < 0 || tf >= t.getPslgFillCount(tg) || tv < 0 ||
        tv >= t.getBoundaryVariantCount(tg, tf))
    {
        why = "the target placement names no section";
        return false;
    }
    if (sg < 0 || sg >= src.getGroupCount() || sf < 0 || sf >= src.getPslgFillCount(sg) ||
        sv < 0 || sv >= src.getBoundaryVariantCount(sg, sf))
    {
        why = "the merged file has no section at its placement";
        return false;
    }
    s.targetLines = t.getConstructionLinesValidator(tg);
    s.targetFill = t.getPslgFillValidator(tg, tf);
    s.targetAreasNode = t.getAreasValidator(tg, tf);
    s.targetAreas = graphOf<areas_graph_t>(s.targetAreasNode);
    s.targetBoundary = graphOf<boundary_graph_t>(t.getBoundaryValidator(tg, tf, tv));
    s.targetPslgBoundary = t.getPslgBoundaryValidator(tg, tf, tv);
    s.targetDictionary = t.getDictionaryValidator(tg, tf, tv);
    const auto pslg = t.getPslgValidator(tg);
    if (!s.targetLines || !s.targetFill || !s.targetAreas || !s.targetBoundary ||
        !s.targetPslgBoundary || !s.targetDictionary || !pslg)
    {
        why = "the target section is incomplete";
        return false;
    }
    s.tol = pslg->threshold;
    s.sourceLines = graphOf<lines_graph_t>(src.getConstructionLinesValidator(sg));
    s.sourceAreas = graphOf<areas_graph_t>(src.getAreasValidator(sg, sf));
    s.sourceBoundary = graphOf<boundary_graph_t>(src.getBoundaryValidator(sg, sf, sv));
    s.sourceDictionary = src.getDictionaryValidator(sg, sf, sv);
    if (!s.sourceLines || !s.sourceAreas || !s.sourceBoundary || !s.sourceDictionary)
    {
        why = "the merged section is incomplete";
        return false;
    }
    if (!couplingNode(*s.targetDictionary) || !couplingNode(*s.sourceDictionary))
    {
        why = "a section has no boundary coupling";
        return false;
    }
    // New boundaries take the next id: the target's ids must leave no gap.
    std::vector<int> ids;
    for (const auto& entry : s.targetDictionary->getGroup("boundaries"))
    {
        const auto node = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
            entry.second.lock());
        if (!node)
        {
            why = "a target boundary is missing";
            return false;
        }
        ids.push_back(intOr(node->getParameterMap(), "id", -1));
    }
    // Sorted, the ids must equal their positions: 2, 0, 1 passes, while 0, 2 fails at position 1
    // and so does the duplicate in 0, 0. A boundary without an id was read as -1 and fails at
    // position 0. A target without boundaries passes.
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] != static_cast<int>(i))
        {
            why = "the target's boundary ids are not numbered 0 to n - 1";
            return false;
        }
    // remapBoundaries() passes over an entry that is no parameter map node, and its arches would
    // end up unassigned; such a section is refused here instead.
    for (const auto& entry : s.sourceDictionary->getGroup("boundaries"))
        if (!boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(entry.second.lock()))
        {
            why = "a merged boundary is missing";
            return false;
        }
    // Labels come last in mergeSteps(), which calls the service without testing it. Refusing here
    // spares a full merge that would have to be put back.
    if (!s.sourceDictionary->getGroup("labels").empty() && !services.adoptLabel)
    {
        why = "labels cannot be moved without the label service";
        return false;
    }
    return true;
}

// Returns false with the reason in `failure`. The elements group numbers are ignored, since
// mergeSteps() takes over all groups of the source section.
bool Merger::mergeSection(int tg, int /*te*/, int tf, int tv, int sg, int /*se*/, int sf, int sv)
{
    failure.clear();
    Sections s;
    if (!findSections(tg, tf, tv, sg, sf, sv, s, failure))
        return false;

    // The placement ends here. The unrecorded line removals below clear the lines manager's
    // selection on this worker thread; that must not reach the message callback.
    tracking = false;

    // Only the source moves here: a failure leaves the target as it is.
    if (translation.length() > std::numeric_limits<double>::epsilon())
    {
        // The inserted lines have been dragged away from the source drawing. Unless the source
        // follows, its areas, elements and boundaries would be placed where the lines used to be.
        if (!services.applyTransformation)
        {
            failure = "the inserted lines were moved, but no transformation is available";
            return false;
        }
        parameter_map_t form;
        form["__descriptor_name__"] = std::string("__traslation__");
        form["traslation"] = ky::math::vec2<float>(static_cast<float>(translation.x),
                                                   static_cast<float>(translation.y));
        parameter_map_t transformation;
        transformation["transformation"] = form;
        try
        {
            services.applyTransformation(source, sg, transformation, std::vector<vec2>());
        }
        catch (const std::exception& e)
        {
            failure = std::string("moving the merged section failed: ") + e.what();
            return false;
        }
        catch (...)
        {
            failure = "moving the merged section failed";
            return false;
        }
    }
    // The placement's own edit, recorded in the lines manager's history like any insertion.
    insertConstructionLines(tg, sg);

    std::unique_ptr<MergeSnapshot> snapshot;
    try
    {
        // Taken after the insertion, so a restore leads back to the drawing with the inserted
        // lines in it, not to the one before them. Nothing has been changed by mergeSteps() yet,
        // so a failure to record can simply return.
        snapshot.reset(
            new MergeSnapshot(*target->getValidatorGraph(), tg, target->getImageLibrary().get()));
    }
    catch (const std::exception& e)
    {
        failure = std::string("the open project could not be recorded: ") + e.what();
        return false;
    }
    try
    {
        s.targetPslgBoundary->setProgressCallback(progressCallback);
        mergeSteps(s);
        // The callback belongs to this task: later validations must not report through it.
        s.targetPslgBoundary->setProgressCallback(AlgorithmValidator::ProgressCallback());
        return true;
    }
    catch (const std::exception& e)
    {
        failure = e.what();
    }
    catch (const AlgorithmValidator::Error&)
    {
        failure = "a node of the target section could not be computed";
    }
    catch (...)
    {
        failure = "unknown error";
    }
    // An exception skips the reset inside the try block, so it is repeated for the failure path.
    s.targetPslgBoundary->setProgressCallback(AlgorithmValidator::ProgressCallback());
    // An exception may carry an empty text, but a false result has to come with a reason.
    if (failure.empty())
        failure = "the merge failed";
    try
    {
        // A failing restore must not hide why the merge failed, so its message is appended to the
        // first one.
        snapshot->restore();
    }
    catch (const std::exception& e)
    {
        failure += std::string("; the open project could not be put back: ") + e.what();
    }
    // Told only after restore(), which may have exchanged the graphs that the managers work on.
    if (areasManager)
        areasManager->graphReplaced();
    if (linesManager)
        linesManager->graphReplaced();
    return false;
}

// Although const, this recomputes the source project, so it must run after the source has received
// its final position. It returns the points at which the source's own stage filled areas by
// itself.
std::vector<vec2> Merger::automaticAreaPositions(const Sections& s) const
{
    // The source's areas are brought up to date with its lines as they lie now (moved and
    // placed), which also puts its strips where its own stage makes them for that drawing.
    auto& src = *source->getValidatorGraph();
    const auto fill = src.getPslgFillValidator(s.sg, s.sf);
    if (!fill)
        throw std::runtime_error("the merged section has no areas stage");
    // Marks the drawing as changed, so that the validation below does not settle for areas
    // computed earlier.
    if (const auto lines = src.getConstructionLinesValidator(s.sg))
        lines->invalidate();
    if (!fill->validate())
        throw std::runtime_error("the areas of the merged section could not be built");
    std::vector<vec2> positions;
    // Without a result node or a "fill_positions" entry the list stays empty, and mergeSteps()
    // then treats no area as automatic.
    if (const auto results = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
            fill->getInput("additional_fill_parameters").lock()))
        getParameter("fill_positions", results->getParameterMap(), positions);
    return positions;
}

// Throws on failure and may leave the target half changed, so the caller must hold a snapshot. The
// order is fixed: faces must exist before they are filled, areas before segment materials, and
// mapped boundary ids before couples and assignments.
void Merger::mergeSteps(Sections& s)
{
    auto& t = *target->getValidatorGraph();
    auto& src = *source->getValidatorGraph();

    s.targetLines->invalidate();
    if (!s.targetLines->validate())
        throw std::runtime_error("the construction lines could not be validated");

    // Elements groups: every source group goes into the target group of the same number.
    const int sourceGroups = src.getElementsGroupCount(s.sg);
    for (int i = 0; i < sourceGroups; ++i)
    {
        // The count is asked anew after each addition. With one target group and three source
        // groups, i = 0 adds nothing, and i = 1 and i = 2 add one group each.
        while (t.getElementsGroupCount(s.tg) <= i)
            if (!t.addElementsGroup(s.tg))
                throw std::runtime_error("an elements group could not be added");
        const auto sourceNode = src.getElementsGroupValidator(s.sg, i);
        const auto targetNode = t.getElementsGroupValidator(s.tg, i);
        const auto from = graphOf<elements_graph_t>(sourceNode);
        const auto into = graphOf<elements_graph_t>(targetNode);
        if (!from || !into)
            throw std::runtime_error("an elements group has no graph");
        // A cycle is rebuilt from the start points of its arches, so a square gives four points
        // and the first is not repeated at the end.
        for (const auto* cycle : from->cycles)
        {
            std::list<vec2> polygon;
            for (const auto* arch : cycle->archList)
                polygon.push_back(arch->startNode->position);
            into->addPolygon(polygon, nullptr);
        }
        typedef ky::heat_conduction_2d::section_element_vector_t elements_t;
        parameter_map_t& intoMap = *into->parameterMap;
        // The entry is created before its address is taken, so `added` points into the target's
        // own map and the insertion below needs no writing back.
        if (!intoMap.count("section_elements"))
            intoMap["section_elements"] = elements_t();
        elements_t* added = nullptr;
        const auto found = from->parameterMap->find("section_elements");
        if (found != from->parameterMap->end())
        {
            // The pointer form of any_cast yields null instead of throwing, so a source entry of
            // another type adds nothing. A target entry of another type is an error, as there is
            // nothing to append to.
            const elements_t* more = boost::any_cast<elements_t>(&found->second);
            if (!findParameter("section_elements", intoMap, added) || !added)
                throw std::runtime_error("the target's section elements are of another type");
            if (more)
                added->insert(added->end(), more->begin(), more->end());
        }
        targetNode->invalidate();
    }

    // fillFaceUnrecorded() below needs the faces that the inserted lines enclose, so the areas are
    // built once before anything is filled.
    s.targetFill->invalidate();
    if (!s.targetFill->validate())
        throw std::runtime_error("the areas of the merged lines could not be built");

    // Areas: each top-level source area is filled at one of its inner points, but for the
    // strips the source's own automatic stage made: no user drew them, and beside the source
    // they lie where the target has its own drawing. The target's stage makes its strips
    // for the merged drawing.
    const std::vector<vec2> automatic = automaticAreaPositions(s);
    // One automatic position inside the area is enough to count it as made by the source's stage.
    const auto isAutomatic = [&automatic](const areas_graph_t::Cycle& cycle)
    {
        return std::any_of(automatic.begin(), automatic.end(), [&cycle](const vec2& p)
                           { return ky::geometry::containsPoint(cycle, p, 0.0, true, true); });
    };
    auto sourceImages = source->getImageLibrary();
    auto targetImages = target->getImageLibrary();
    for (auto* cycle : s.sourceAreas->cycles)
    {
        // Areas with a parent are left out because only top-level ones are filled, and an area
        // without inner points offers no place to fill.
        if (cycle->parent || cycle->contained_points.empty() || isAutomatic(*cycle))
            continue;
        if (static_cast<std::int32_t>(cycle->type) == Material::adiabatic &&
            removeAdiabaticOutlines)
        {
            // Instead of being filled, the area loses its outline. An arch with a single adjacency
            // pair borders this area alone and is removed at its midpoint, (1, 0) for a segment
            // from (0, 0) to (2, 0). Arches shared with another area stay, since that area still
            // needs them.
            for (const auto* arch : cycle->archList)
            {
                const auto* adjacency = s.sourceAreas->adjacencyOf(arch);
                if (adjacency && adjacency->pairs.size() == 1)
                    linesManager->removeArchAt((arch->v1 + arch->v2) * 0.5, 0.00001, false);
            }
            continue;
        }
        // A copy of just the material part of the cycle, so changing the texture below leaves the
        // source area as it is.
        Material material = static_cast<const Material&>(*cycle);
        if (material.textureID != -1 && sourceImages && targetImages)
        {
            // Texture ids count within one library. The image is added to the target's library,
            // and the id returned there replaces the source's; -1 means no texture.
            const auto& entry = sourceImages->getImage(material.textureID);
            material.textureID = targetImages->addImage(entry.image, entry.identity, false);
        }
        bool done = false;
        // The first pass tries only points that pass the test with the negated tolerance, which
        // keeps it away from points close to the outline, where a small deviation could hit the
        // neighbouring face.
        for (const vec2& p : cycle->contained_points)
            if (ky::geometry::containsPoint(*cycle, p, -s.tol, true, true) &&
                areasManager->fillFaceUnrecorded(p, material))
            {
                done = true;
                break;
            }
        // A narrow area may have no point that passes the stricter test, so now every point is
        // tried. If none can be filled, the area stays unfilled and the merge goes on.
        if (!done)
            for (const vec2& p : cycle->contained_points)
                if (areasManager->fillFaceUnrecorded(p, material))
                    break;
    }

    // Segment materials go to the target arch on the same segment.
    for (const auto* cycle : s.sourceAreas->cycles)
        for (const auto* a : cycle->archList)
        {
            if (!a->material)
                continue;
            // The tolerance follows the segment: 0.0002 for a length of 2. It also widens the
            // search box, which would otherwise have no height for a horizontal segment.
            const double tol = 0.0001 * a->length;
            const vec2 min(std::min(a->v1.x, a->v2.x) - tol, std::min(a->v1.y, a->v2.y) - tol);
            const vec2 max(std::max(a->v1.x, a->v2.x) + tol, std::max(a->v1.y, a->v2.y) + tol);
            std::list<areas_graph_t::Arch*> found;
            s.targetAreas->queryArches(min, max, found, true);
            for (auto* b : found)
            {
                // Arches whose owner is missing, nested in another area or transparent do not take
                // the material; the search goes on with the next arch found.
                const auto* owner = ky::geometry::findArchCycle(*s.targetAreas, b, true);
                if (!owner || owner->parent ||
                    static_cast<std::int32_t>(owner->type) == Material::transparent)
                    continue;
                // The two graphs may store a segment in opposite directions, so (0, 0) to (2, 0)
                // also matches (2, 0) to (0, 0).
                const bool same = (a->v1 - b->v1).length() < tol && (a->v2 - b->v2).length() < tol;
                const bool reversed =
                    (a->v2 - b->v1).length() < tol && (a->v1 - b->v2).length() < tol;
                if (same || reversed)
                {
                    // The target gets its own Material object, so the two projects do not share
                    // one.
                    b->material = boost::make_shared<Material>(*a->material);
                    break;
                }
            }
        }

    // The fills and segment materials are new input to this stage, so the areas are built a second
    // time before boundaries are laid on them.
    s.targetFill->invalidate();
    if (!s.targetFill->validate())
        throw std::runtime_error("the merged areas could not be built");
    s.targetAreasNode->invalidate();

    // Boundaries: renumbered into the target, equal ones reused.
    id_map_t idMap;
    const boundary_group_t& sourceBoundaries = s.sourceDictionary->getGroup("boundaries");
    // `idMap` gathers the results of all calls, while each call starts with an empty visited set,
    // because that set only describes one chain of references.
    for (const auto& entry : sourceBoundaries)
        if (const auto node = entry.second.lock())
            remapBoundaries(node, visited_set_t(), idMap, s.targetDictionary, &sourceBoundaries);
    s.targetPslgBoundary->invalidate();
    if (!s.targetPslgBoundary->validate())
        throw std::runtime_error("the boundaries of the merged section could not be built");

    // Puts the source arches into the target's numbering, so that their ids can be copied as they
    // stand further down. With a map of 0 to 3, an arch of boundary 0 gets 3, and one with an
    // unknown id gets -1. This must happen once only, as a second pass would map ids already
    // mapped.
    for (auto* arch : s.sourceBoundary->arches)
        if (arch->boundaryID != -1)
            arch->boundaryID = mappedId(idMap, arch->boundaryID);

    // Couples of mapped boundaries, each pair once.
    const auto intoCoupling = couplingNode(*s.targetDictionary);
    const auto fromCoupling = couplingNode(*s.sourceDictionary);
    parameter_map_t couplingMap = intoCoupling->getParameterMap();
    ParameterVector couples;
    getParameter("couples", couplingMap, couples);
    ParameterVector sourceCouples;
    getParameter("couples", fromCoupling->getParameterMap(), sourceCouples);
    for (const auto& couple : sourceCouples)
    {
        // A couple without an internal id is passed over, whereas a missing external id counts as
        // boundary 0.
        int internalId = 0;
        if (!getParameterInt("internal_id", couple, internalId))
            continue;
        const int externalId = intOr(couple, "external_id", 0);
        const int i = mappedId(idMap, internalId);
        const int x = mappedId(idMap, externalId);
        if (i == -1 || x == -1)
            continue;
        // The pair is ordered: (1, 2) and (2, 1) are different couples. Pairs added by this loop
        // are compared too, so if source boundaries 0 and 1 both became 4, the couples (0, 2) and
        // (1, 2) yield one entry.
        const bool known = std::any_of(couples.begin(), couples.end(),
                                       [&](const parameter_map_t& c)
                                       {
                                           return intOr(c, "internal_id", -1) == i &&
                                                  intOr(c, "external_id", -1) == x;
                                       });
        if (known)
            continue;
        parameter_map_t added;
        added["internal_id"] = i;
        added["external_id"] = x;
        couples.push_back(added);
    }
    couplingMap["couples"] = couples;
    intoCoupling->setParameterMap(couplingMap, true);

    // Needs the target boundary graph rebuilt and the source ids mapped, both done above.
    ky::geometry::copyBoundaryAssignments(*s.sourceBoundary, *s.targetBoundary, 2.0 * s.tol, false);

    // Labels are moved: registered in the target, then taken out of the source.
    const DictionaryAlgorithmValidator::Group labels = s.sourceDictionary->getGroup("labels");
    // `labels` is a copy of the group, since the second loop removes entries from the dictionary
    // it came from.
    for (const auto& entry : labels)
    {
        const auto label = entry.second.lock();
        if (!label)
            continue;
        // The name returned by the service becomes the label's key in the target dictionary.
        const std::wstring name = services.adoptLabel(label, s.targetDictionary, reportTags);
        std::string narrow;
        ky::toNarrow(name, narrow);
        s.targetDictionary->add(label, "labels", narrow);
    }
    for (const auto& entry : labels)
        if (const auto label = entry.second.lock())
            s.sourceDictionary->removeValidator("labels", label);
}

// Finds or creates the target boundary for a source boundary and notes its id in `idMap`, handling
// the boundaries it refers to first. With target ids 0 and 1, and source boundary 0 based on
// source boundary 1, the recursion creates id 2 for the base; boundary 0 then refers to 2 and
// becomes 3 itself, if no equal ones exist. `visited` is passed by value, so two boundaries
// sharing a base are not mistaken for a cycle.
void Merger::remapBoundaries(const boost::shared_ptr<AlgorithmValidator>& boundary,
                             visited_set_t visited, id_map_t& idMap,
                             const boost::shared_ptr<DictionaryAlgorithmValidator>& targetDictionary,
                             const boundary_group_t* sourceBoundaries)
{
    const auto node = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(boundary);
    if (!node || visited.count(boundary))
        return;
    visited.insert(boundary);
    const boundary_group_t& targets = targetDictionary->getGroup("boundaries");
    parameter_map_t p = node->getParameterMap();
    const int own = intOr(p, "id", 0);

    for (const std::string& kind : ky::heat_conduction_2d::boundaryResultKinds())
    {
        parameter_map_t* nested = ky::findParameterMap(kind.c_str(), p);
        if (!nested)
            continue;
        const int base = intOr(*nested, "base_boundary_id", -1);
        // A boundary based on itself has no real base. The entry is dropped, because its own id
        // may change below and the old number could then mean another boundary.
        if (base == own)
        {
            nested->erase("base_boundary_id");
            continue;
        }
        if (base == -1)
            continue;
        boost::shared_ptr<AlgorithmValidator> referred;
        if (sourceBoundaries)
            for (const auto& entry : *sourceBoundaries)
            {
                const auto candidate =
                    boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(entry.second.lock());
                // A missing id is read as 0 here, just as for `own`, so both lookups agree on
                // which boundary is meant.
                if (candidate && intOr(candidate->getParameterMap(), "id", 0) == base)
                {
                    referred = candidate;
                    break;
                }
            }
        // A reference to a boundary the source lacks, or one closing a cycle of references,
        // must not name an unrelated target boundary.
        if (referred)
            remapBoundaries(referred, visited, idMap, targetDictionary, sourceBoundaries);
        (*nested)["base_boundary_id"] = mappedId(idMap, base);
    }

    // Compared only now, when the references in `p` already use target ids; before that, equal
    // base numbers could have meant different boundaries.
    for (const auto& entry : targets)
    {
        const auto existing =
            boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(entry.second.lock());
        if (existing &&
            ky::heat_conduction_2d::sameBoundaryParameters(p, existing->getParameterMap()))
        {
            idMap[own] = intOr(existing->getParameterMap(), "id", 0);
            return;
        }
    }

    // The target's ids run from 0 to n - 1, as findSections() has checked, so the group's size is
    // the next free one: three boundaries 0, 1, 2 give id 3 and the name "boundary3".
    const int newId = static_cast<int>(targets.size());
    idMap[own] = newId;
    p["id"] = newId;
    auto created = boost::make_shared<ParameterMapAlgorithmValidator>(
        "boundary", ky::heat_conduction_2d::boundaryDescriptor());
    created->setParameterMap(p, true);
    char name[32];
    std::snprintf(name, sizeof(name), "boundary%i", newId);
    targetDictionary->add(created, "boundaries", name);
}

} // namespace Termivo
