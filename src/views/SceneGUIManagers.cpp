#include "views/SceneGUIManagers.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/Translate.h"
#include "editing/BoxDimensionGUIManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "geometry/algorithms/PSLGFillAlgorithmValidator.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "results/SimulationResultGUIManager.h"
#include "views/LabelGUIManager.h"

#include <boost/make_shared.hpp>

namespace Termivo
{

using ky::geometry::lines_graph_t;
using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::elements_graph_t;
typedef ky::heat_conduction_2d::SimulationResultGUIManager scene_results_manager_t;

namespace
{

const int kHistoryCapacity = 40;
const int kCircleSegments = 120;

template <class G>
boost::shared_ptr<G> graphOf(const boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator>& node)
{
    return node ? boost::dynamic_pointer_cast<G>(node->graph) : boost::shared_ptr<G>();
}

/// A listener that invalidates `node` while it lives.
boost::function<void()> invalidator(const boost::shared_ptr<ky::AlgorithmValidator>& node)
{
    boost::weak_ptr<ky::AlgorithmValidator> weak = node;
    return [weak]
    {
        if (const auto n = weak.lock())
            n->invalidate();
    };
}

/// A listener that marks the project as differing from its file while the project lives.
/// Managers may announce changes on a merge's worker thread: the flag is atomic.
boost::function<void()> editMarker(const boost::shared_ptr<ProjectData>& project)
{
    boost::weak_ptr<ProjectData> weak = project;
    return [weak]
    {
        if (const auto p = weak.lock())
            p->setModified();
    };
}

/// A listener for the edits of what the simulation reads (lines, elements, areas, boundaries):
/// the project differs from its file and its results are out of date.
boost::function<void()> resultsEditMarker(const boost::shared_ptr<ProjectData>& project)
{
    boost::weak_ptr<ProjectData> weak = project;
    return [weak]
    {
        if (const auto p = weak.lock())
        {
            p->setModified();
            p->markResultsOutOfDate(ResultsState::Cause::ProjectChanged);
        }
    };
}

/// Every edit of a drawing manager invalidates `node`, the stage that owns the edited graph,
/// and reaches the project's flags: the recorded steps (done, undone, redone) through the
/// history, whoever made them and whether or not they announced themselves, the unrecorded
/// ones through the change listeners. The manager's listeners are emptied first.
template <class M>
void wireEdits(M& manager, const boost::shared_ptr<ky::AlgorithmValidator>& node,
               const boost::function<void()>& marker)
{
    const boost::function<void()> stage = invalidator(node);
    manager.history.setEditListener(
        [stage, marker]
        {
            stage();
            marker();
        });
    manager.addChangeListener(stage);
    manager.addChangeListener(marker);
}

/// The action that calls `member` of the manager while it lives.
template <class M>
boost::function<void()> managerCall(const boost::shared_ptr<M>& manager, void (M::*member)())
{
    boost::weak_ptr<M> weak = manager;
    return [weak, member]
    {
        if (const auto m = weak.lock())
            ((*m).*member)();
    };
}

template <class Row> const Row& rowOr(const std::vector<Row>& table, int index, const Row& empty)
{
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : empty;
}

boost::shared_ptr<scene_elements_manager_t>
getElementsManager(const boost::shared_ptr<ky::UnitsManager>& units,
                   const std::vector<boost::shared_ptr<scene_elements_manager_t>>& cache,
                   const boost::shared_ptr<lines_graph_t>& lines,
                   const boost::shared_ptr<elements_graph_t>& graph)
{
    for (const auto& m : cache)
        if (m && m->cyclicGraph == graph)
            return m;
    return boost::make_shared<scene_elements_manager_t>(units, lines, graph, kHistoryCapacity);
}

boost::shared_ptr<scene_areas_manager_t>
getAreasManager(const boost::shared_ptr<ky::UnitsManager>& units,
                const std::vector<boost::shared_ptr<scene_areas_manager_t>>& cache,
                const boost::shared_ptr<lines_graph_t>& lines,
                const boost::shared_ptr<areas_graph_t>& graph, bool& created)
{
    created = false;
    for (const auto& m : cache)
        if (m && m->cyclicGraph == graph)
            return m;
    created = true;
    return boost::make_shared<scene_areas_manager_t>(units, lines, graph, kHistoryCapacity);
}

boost::shared_ptr<scene_boundary_manager_t>
getBoundaryManager(const boost::shared_ptr<ky::UnitsManager>& units,
                   const std::vector<boost::shared_ptr<scene_boundary_manager_t>>& cache,
                   const boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator>& node,
                   const boost::shared_ptr<ky::DictionaryAlgorithmValidator>& dictionary)
{
    const boost::shared_ptr<boundary_graph_t> graph = graphOf<boundary_graph_t>(node);
    for (const auto& m : cache)
        if (m && m->getGraph() == graph)
            return m;
    parameter_map_t defaults;
    ky::heat_conduction_2d::initDefaultBoundary(defaults);
    return boost::make_shared<scene_boundary_manager_t>(
        units, node, dictionary, defaults, ky::heat_conduction_2d::boundaryDescriptor(),
        kHistoryCapacity);
}

} // namespace

SceneUpdates::pending_ptr_t SceneUpdates::add(boost::function<void()> action)
{
    auto p = boost::make_shared<Pending>();
    p->action = std::move(action);
    pending.push_back(p);
    return p;
}

bool SceneUpdates::run()
{
    bool any = false;
    for (const auto& p : pending)
        if (p->raised.exchange(false))
        {
            any = true;
            if (p->action)
                p->action();
        }
    return any;
}

boost::shared_ptr<scene_lines_manager_t>
getConstructionGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager,
                          const std::vector<boost::shared_ptr<scene_lines_manager_t>>& cache,
                          const boost::shared_ptr<lines_graph_t>& graph)
{
    for (const auto& m : cache)
        if (m && m->graph == graph)
            return m;
    return boost::make_shared<scene_lines_manager_t>(std::move(unitsManager), graph,
                                                     kHistoryCapacity, kCircleSegments);
}

boost::shared_ptr<SceneUpdates> buildSceneGUIManagers(
    const boost::shared_ptr<ProjectData>& project, const boost::shared_ptr<ky::UnitsManager>& units,
    const boost::shared_ptr<ReportTagFactory>& reportTagFactory,
    construction_managers_t& constructionManagers, elements_managers_t& elementsManagers,
    areas_managers_t& areasManagers, boundary_managers_t& boundaryManagers,
    results_managers_t& resultsManagers, label_managers_t& labelManagers,
    box_managers_t& boxDimensionManagers, bool startAfresh)
{
    auto updates = boost::make_shared<SceneUpdates>();
    if (startAfresh)
    {
        constructionManagers.clear();
        elementsManagers.clear();
        areasManagers.clear();
        boundaryManagers.clear();
        resultsManagers.clear();
        labelManagers.clear();
        boxDimensionManagers.clear();
    }
    construction_managers_t newConstruction;
    elements_managers_t newElements;
    areas_managers_t newAreas;
    boundary_managers_t newBoundary;
    results_managers_t newResults;
    label_managers_t newLabels;
    box_managers_t newBoxes;

    const auto graph = project ? project->getValidatorGraph() : nullptr;
    const boost::weak_ptr<ReportTagFactory> tags = reportTagFactory;
    const boost::function<void()> edited = editMarker(project);
    const boost::function<void()> reshaped = resultsEditMarker(project);
    // One refresh per results and label manager of every variant: the "simulation" node is
    // shared by the whole graph.
    std::vector<SceneUpdates::pending_ptr_t> simulationRefreshes;

    const int groups = graph ? graph->getGroupCount() : 0;
    for (int g = 0; g < groups; ++g)
    {
        const auto linesNode = graph->getConstructionLinesValidator(g);
        const auto linesGraph = graphOf<lines_graph_t>(linesNode);
        const auto C = getConstructionGUIManager(units, constructionManagers, linesGraph);
        C->changeListeners.clear();
        wireEdits(*C, linesNode, reshaped);
        newConstruction.push_back(C);

        newElements.emplace_back();
        std::vector<SceneUpdates::pending_ptr_t> linesRefreshes;
        static const std::vector<boost::shared_ptr<scene_elements_manager_t>> noElements;
        for (int e = 0; e < graph->getElementsGroupCount(g); ++e)
        {
            const auto elementsNode = graph->getElementsGroupValidator(g, e);
            const auto E = getElementsManager(units, rowOr(elementsManagers, g, noElements),
                                              linesGraph, graphOf<elements_graph_t>(elementsNode));
            E->changeListeners.clear();
            wireEdits(*E, elementsNode, reshaped);
            // Edits of the lines happen on the GUI thread: refresh at once.
            C->addChangeListener(managerCall<scene_elements_manager_t>(
                E, &scene_elements_manager_t::invalidateRenderingData));
            linesRefreshes.push_back(updates->add(managerCall<scene_elements_manager_t>(
                E, &scene_elements_manager_t::invalidateRenderingData)));
            newElements.back().push_back(E);
        }
        // One callback for every elements manager of the group.
        if (linesNode)
            linesNode->setValidateCallback(
                [linesRefreshes]
                {
                    for (const auto& p : linesRefreshes)
                        SceneUpdates::raise(p);
                });

        const auto pslgLines = graphOf<lines_graph_t>(graph->getPslgConstructionLinesValidator(g));
        const auto residual = graphOf<lines_graph_t>(graph->getPslgResidualValidator(g));

        newAreas.emplace_back();
        newBoundary.emplace_back();
        newResults.emplace_back();
        newLabels.emplace_back();
        newBoxes.emplace_back();
        static const std::vector<boost::shared_ptr<scene_areas_manager_t>> noAreas;
        for (int f = 0; f < graph->getPslgFillCount(g); ++f)
        {
            bool created = false;
            const auto A =
                getAreasManager(units, rowOr(areasManagers, g, noAreas), pslgLines,
                                graphOf<areas_graph_t>(graph->getAreasValidator(g, f)), created);
            // A reused manager keeps the material the user chose.
            if (created)
            {
                ky::heat_conduction_2d::Material material;
                material.name = ky::translate("Material");
                material.color = ky::math::vec4<float>(1.f, 1.f, 0.f, 1.f);
                material.thickness = 0.3;
                A->setMaterial(material, false);
            }
            if (A->getLinkedGraphs().empty() && residual)
                A->addLinkedGraph(residual);
            newAreas.back().push_back(A);

            const auto fill = graph->getPslgFillValidator(g, f);
            const auto replaced = updates->add(
                managerCall<scene_areas_manager_t>(A, &scene_areas_manager_t::graphReplaced));
            if (fill)
            {
                fill->setValidateCallback([replaced] { SceneUpdates::raise(replaced); });
                // A changed cycle is rebuilt with the whole fill cache on the GUI thread.
                fill->cycleAddedHook = [replaced](areas_graph_t::Cycle*)
                { SceneUpdates::raise(replaced); };
            }
            A->changeListeners.clear();
            wireEdits(*A, fill, reshaped);
            // An area's colour or texture is saved with the project but enters no run.
            A->history.setLooksListener(edited);

            newBoundary.back().emplace_back();
            newResults.back().emplace_back();
            newLabels.back().emplace_back();
            newBoxes.back().emplace_back();
            static const std::vector<std::vector<boost::shared_ptr<scene_boundary_manager_t>>>
                noBoundaryRows;
            static const std::vector<boost::shared_ptr<scene_boundary_manager_t>> noBoundary;
            const auto& boundaryCache =
                rowOr(rowOr(boundaryManagers, g, noBoundaryRows), f, noBoundary);
            for (int v = 0; v < graph->getBoundaryVariantCount(g, f); ++v)
            {
                const auto boundaryNode = graph->getBoundaryValidator(g, f, v);
                const auto dictionary = graph->getDictionaryValidator(g, f, v);
                const auto B = getBoundaryManager(units, boundaryCache, boundaryNode, dictionary);
                if (const auto pslgBoundary = graph->getPslgBoundaryValidator(g, f, v))
                {
                    const auto p = updates->add(managerCall<scene_boundary_manager_t>(
                        B, &scene_boundary_manager_t::graphReplaced));
                    pslgBoundary->setValidateCallback([p] { SceneUpdates::raise(p); });
                }
                B->clearChangeListeners();
                wireEdits(*B, boundaryNode, reshaped);

                const auto R = boost::make_shared<scene_results_manager_t>(
                    units, graph->getSimulatorValidator(), dictionary);
                simulationRefreshes.push_back(updates->add(managerCall<scene_results_manager_t>(
                    R, &scene_results_manager_t::invalidateRenderingData)));
                const auto L = boost::make_shared<LabelGUIManager>(units, tags, R);
                L->setEditCallback(edited);
                simulationRefreshes.push_back(updates->add(
                    managerCall<LabelGUIManager>(L, &LabelGUIManager::invalidateAllLabels)));
                const boost::weak_ptr<scene_results_manager_t> weakResults = R;
                const auto D = boost::make_shared<BoxDimensionGUIManager>(
                    units,
                    [weakResults]
                    {
                        const auto r = weakResults.lock();
                        return r ? r->getBoundaryGraph() : boost::shared_ptr<boundary_graph_t>();
                    },
                    project);
                newBoundary.back().back().push_back(B);
                newResults.back().back().push_back(R);
                newLabels.back().back().push_back(L);
                newBoxes.back().back().push_back(D);
            }
        }
    }
    if (graph && graph->getSimulatorValidator())
        graph->getSimulatorValidator()->setValidateCallback(
            [simulationRefreshes]
            {
                for (const auto& p : simulationRefreshes)
                    SceneUpdates::raise(p);
            });

    constructionManagers.swap(newConstruction);
    elementsManagers.swap(newElements);
    areasManagers.swap(newAreas);
    boundaryManagers.swap(newBoundary);
    resultsManagers.swap(newResults);
    labelManagers.swap(newLabels);
    boxDimensionManagers.swap(newBoxes);
    return updates;
}

} // namespace Termivo
