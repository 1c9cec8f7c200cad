// The section merge on real projects and editing managers: the merged section simulates as one,
// boundaries are renumbered or reused, couples, labels, elements groups, textures and segment
// materials come along, adiabatic outlines go, and a failure leaves the target as it was.

#include "MergeTestSupport.h"

#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>

namespace
{

using namespace merge_test;
using section_fixtures::material;
using Termivo::Merger;

/// The 1.0 x 0.3 m slab (λ 1, inside air 20 °C with Rsi 0.13 below, outside air 0 °C with Rse
/// 0.04 above, adiabatic sides) drawn in two halves: the target holds x 0 to 0.5, the merged
/// file x 0.5 to 1.0 with a material of its own of the same conductivity.
class SlabMerge : public ::testing::Test
{
protected:
    // Calls the virtual sourceParts() here and not in a constructor, so a derived fixture's own
    // parts are drawn into the source. The failure test also calls this again to redraw the target
    // after replacing it.
    void SetUp() override
    {
        // One list serves both projects, so each source boundary has an equal one in the target
        // and a merge should reuse ids 0, 1 and 2 instead of adding nodes.
        const std::vector<parameter_map_t> boundaries{
            air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04),
            air_boundaries::airBoundary(2, 10.0, 0.1, L"Sides")};
        draw(*target.project, strip(0.0, 0.3, {{0.5, material(L"Left", 1.0)}}),
             bottomTop(0.3, 0, 1, 2), boundaries, 1);
        draw(*source, strip(0.5, 0.3, sourceParts()), bottomTop(0.3, 0, 1, 2), boundaries, 1);
        // Comes after the target is drawn and before a test calls makeMerger(), which hands
        // target.lines and target.areas to the merger.
        target.makeManagers();
    }

    // The source's parts from left to right, each as the x of its right edge and its material. The
    // first part starts at x 0.5, so {0.9, A}, {1.0, B} gives A from 0.5 to 0.9 and B from 0.9 to
    // 1.0.
    virtual std::vector<std::pair<double, Material>> sourceParts()
    {
        return {{1.0, material(L"Right", 1.0)}};
    }

    // The message callback captures this fixture and keeps the key alone, without the wide text.
    // The tests hold the merger in a local variable, so it goes before the messages it writes to.
    // Settings on services, such as throwOnLabel, are made before this call.
    boost::shared_ptr<Merger> makeMerger(bool removeAdiabaticOutlines = false)
    {
        return boost::make_shared<Merger>(
            target.project, source, nullptr, target.lines, target.areas, removeAdiabaticOutlines,
            [this](const std::wstring&, const std::string& key) { messages.push_back(key); },
            services.make());
    }

    // All eight indices are 0, which matches the zeros with which the tests fetch the graphs and
    // dictionaries they check afterwards.
    bool merge(Merger& merger) { return merger.mergeSection(0, 0, 0, 0, 0, 0, 0, 0); }

    Target target;
    project_ptr source = makeProject();
    Services services;
    // Keys of the messages in the order they came. An empty list proves that no warning was given.
    std::vector<std::string> messages;
};

// Checks the merge from geometry to physics: both areas keep their names, the boundary nodes stay
// three, and the simulated heat flow equals that of a plane wall of the full width.
TEST_F(SlabMerge, TheMergedHalvesConductAsTheWholeSlab)
{
    auto merger = makeMerger();
    ASSERT_TRUE(merger->insertConstructionLines(0, 0));
    ASSERT_TRUE(merge(*merger)) << merger->failureReason();
    EXPECT_TRUE(merger->failureReason().empty());
    // The inserted lines were not moved, so the merge has no displacement to pass on to the
    // transformation service.
    EXPECT_TRUE(services.transformations.empty());

    // One point in the middle of each half, (0.25, 0.15) and (0.75, 0.15), tells whether both
    // areas exist and which material each one has.
    const auto areas = target.areasGraph();
    ASSERT_NE(nullptr, areaAt(*areas, vec2(0.25, 0.15)));
    ASSERT_NE(nullptr, areaAt(*areas, vec2(0.75, 0.15)));
    EXPECT_EQ(L"Left", areaAt(*areas, vec2(0.25, 0.15))->name);
    EXPECT_EQ(L"Right", areaAt(*areas, vec2(0.75, 0.15))->name);
    // Equal boundaries are reused: no new node.
    EXPECT_EQ(3u, target.project->getValidatorGraph()
                      ->getDictionaryValidator(0, 0, 0)
                      ->getGroup("boundaries")
                      .size());

    auto graph = target.project->getValidatorGraph();
    // The merged section has to validate before the simulator gets its graph; a failure here is
    // one of the merge and not of the simulation.
    ASSERT_TRUE(graph->getIncreasedResistanceBoundaryValidator(0, 0, 0)->validate());
    vgs_test::Simulator simulator{std::vector<ky::heat_conduction_2d::ClimaticData>()};
    simulator.setValidatorGraph(graph);
    // The sides are adiabatic: no flow through id 2.
    const std::vector<parameter_map_t> boundaries{
        sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04), sim_test::adiabatic(2)};
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(simulator.simulate(0, 0, 0, {}, boundaries, parameter_map_t(), results,
                                   descriptors, {}))
        << simulator.errorCode();
    const auto analysis = boost::any_cast<boost::shared_ptr<ky::heat_conduction_2d::SimulationAnalysis>>(
        results.at("simulation_analysis"));
    // Plane wall: U = 1 / (Rsi + d / λ + Rse), 1 m wide.
    const double u = 1.0 / (0.13 + 0.3 + 0.04);
    // Flow through the inside face divided by the 20 K between the two airs. The whole metre gives
    // 1 / 0.47 = 2.12766; if one half were missing, 0.5 m would give about 1.06383 and miss the
    // tolerance by far.
    const double l2d = std::fabs(analysis->boundary_analysis.at(0).q) / 20.0;
    EXPECT_NEAR(u, l2d, 0.001 * u);
    // The same value as a literal, so that a slip in the formula for u can't hide an equal slip in
    // the result.
    EXPECT_NEAR(2.12766, l2d, 0.001 * 2.12766);
}


/// A label node registered in the source's "labels" group under `name`.
boost::shared_ptr<ky::AlgorithmValidator> addLabel(Termivo::ProjectData& project,
                                                   const std::string& name)
{
    auto label = boost::make_shared<ky::ParameterMapAlgorithmValidator>("label", ParameterVector());
    project.getValidatorGraph()->getDictionaryValidator(0, 0, 0)->add(label, "labels", name);
    return label;
}

// The target has no labels, so the free names start at "label 0", whatever the labels were called
// in the source. Comparing the node pointers shows that the nodes themselves move and are not
// copied, and the source's group is empty afterwards.
TEST_F(SlabMerge, LabelsMoveIntoTheTargetUnderFreeNames)
{
    const auto a = addLabel(*source, "first");
    const auto b = addLabel(*source, "second");
    auto merger = makeMerger();
    ASSERT_TRUE(merge(*merger)) << merger->failureReason();
    EXPECT_EQ((std::vector<std::wstring>{L"label 0", L"label 1"}), services.adopted);
    const auto& labels =
        target.project->getValidatorGraph()->getDictionaryValidator(0, 0, 0)->getGroup("labels");
    ASSERT_EQ(2u, labels.size());
    EXPECT_EQ(a, labels.at("label 0").lock());
    EXPECT_EQ(b, labels.at("label 1").lock());
    EXPECT_TRUE(
        source->getValidatorGraph()->getDictionaryValidator(0, 0, 0)->getGroup("labels").empty());
}

// Of the four couples (0, 1), (1, 0), (0, 1) and (0, 7) two arrive: the third repeats the first,
// and the last has an id without a source boundary to map. Since all boundaries are reused under
// their own ids, the numbers stay as they were.
TEST_F(SlabMerge, CouplesOfMappedBoundariesAreAddedOnce)
{
    auto couple = [](int i, int x)
    {
        parameter_map_t c;
        c["internal_id"] = i;
        c["external_id"] = x;
        return c;
    };
    // Swapped ids are another couple; id 7 names no source boundary.
    parameter_map_t map = coupling(*source)->getParameterMap();
    map["couples"] = ParameterVector{couple(0, 1), couple(1, 0), couple(0, 1), couple(0, 7)};
    // The map edited above is a copy, so the couples reach the source's node through this call.
    coupling(*source)->setParameterMap(map, false);
    auto merger = makeMerger();
    ASSERT_TRUE(merge(*merger)) << merger->failureReason();
    ParameterVector couples;
    ASSERT_TRUE(getParameter("couples", coupling(*target.project)->getParameterMap(), couples));
    ASSERT_EQ(2u, couples.size());
    EXPECT_EQ(0, boost::any_cast<int>(couples[0].at("internal_id")));
    EXPECT_EQ(1, boost::any_cast<int>(couples[0].at("external_id")));
    EXPECT_EQ(1, boost::any_cast<int>(couples[1].at("internal_id")));
    EXPECT_EQ(0, boost::any_cast<int>(couples[1].at("external_id")));
}

// Follows one placement through its stages: insertion starts the tracking, drags add up, a foreign
// change of the selection ends it with one message, and the merge then uses the displacement
// reached until then.
TEST_F(SlabMerge, PlacementTracksDragsUntilTheSelectionChanges)
{
    auto merger = makeMerger();
    ASSERT_TRUE(merger->insertConstructionLines(0, 0));
    EXPECT_TRUE(messages.empty()) << "the insertion's own selection change warns";
    EXPECT_TRUE(merger->isTracking());
    ASSERT_TRUE(target.lines->translateSelection(vec2(0.1, 0)));
    ASSERT_TRUE(target.lines->translateSelection(vec2(0.05, 0)));
    // The two drags add up to 0.1 + 0.05, which in doubles is not exactly 0.15, hence the
    // tolerance.
    EXPECT_NEAR(0.15, merger->getTranslation().x, 1e-15);

    target.lines->reset(); // empties the selection
    // The second reset finds the tracking already ended, so the message must not come twice.
    target.lines->reset();
    EXPECT_EQ(std::vector<std::string>{"merge_selection_changed"}, messages);
    EXPECT_FALSE(merger->isTracking());
    // A move reported after the tracking has ended must not count; otherwise the translation would
    // become 1.15.
    merger->onSelectionMoved(vec2(1.0, 0));
    EXPECT_NEAR(0.15, merger->getTranslation().x, 1e-15);

    // A second insertion inserts nothing.
    const auto linesBefore = target.lines->graph->arches.size();
    // Still answers true, because the lines are already there. The count of arches shows that no
    // second copy was added.
    EXPECT_TRUE(merger->insertConstructionLines(0, 0));
    EXPECT_EQ(linesBefore, target.lines->graph->arches.size());

    merge(*merger);
    // One displacement gives one call, however many drags led to it.
    ASSERT_EQ(1u, services.transformations.size());
    const auto& call = services.transformations[0];
    EXPECT_EQ(0, call.group);
    EXPECT_EQ(0u, call.referencePoints);
    const auto& form = boost::any_cast<const parameter_map_t&>(call.transformation.at("transformation"));
    EXPECT_EQ("__traslation__", boost::any_cast<std::string>(form.at("__descriptor_name__")));
    const auto t = boost::any_cast<ky::math::vec2<float>>(form.at("traslation"));
    // The service gets floats. The small rounding error of the double sum vanishes in the
    // narrowing, so an exact comparison holds here.
    EXPECT_EQ(0.15f, t.x);
    EXPECT_EQ(0.0f, t.y);
}

// A displacement of 1e-17 lies below the double epsilon of about 2.2e-16 and counts as none, just
// like 0. The moves are reported straight to the merger, without inserting lines first.
TEST_F(SlabMerge, NoTransformationForADisplacementWithinTheMachineEpsilon)
{
    for (double dx : {0.0, 1e-17})
    {
        // Each pass gets a fresh source, since a merge can take nodes out of the one it reads. The
        // target is kept from one pass to the next.
        source = makeProject();
        draw(*source, strip(0.5, 0.3, sourceParts()), bottomTop(0.3, 0, 1, 2), {}, 0);
        auto merger = makeMerger();
        merger->onSelectionMoved(vec2(dx, 0));
        merge(*merger);
        EXPECT_TRUE(services.transformations.empty()) << dx;
    }
}

// The lines manager outlives the merger that was listening to it. Moving and then emptying the
// selection would warn while a merger is tracking, as the placement test shows; after the merger's
// end both must run without reaching it.
TEST_F(SlabMerge, ADestroyedMergerIsNeverCalledBack)
{
    auto merger = makeMerger();
    merger->insertConstructionLines(0, 0);
    merger.reset();
    EXPECT_TRUE(target.lines->translateSelection(vec2(0.1, 0)));
    target.lines->reset();
    EXPECT_TRUE(messages.empty());
}

// Covers three cases at once: group 0 exists on both sides and is joined, further source groups
// are created in the target, and a "section_elements" key missing on either side counts as an
// empty list.
TEST_F(SlabMerge, ElementsGroupsAndTheirSectionElementsComeAlong)
{
    using ky::heat_conduction_2d::section_element_vector_t;
    draw(*source, strip(0.5, 0.3, sourceParts()), bottomTop(0.3, 0, 1, 2), {}, 2);
    auto sourceGraph = source->getValidatorGraph();
    auto from0 = graphOf<ElementsGraph>(sourceGraph->getElementsGroupValidator(0, 0));
    // One rectangle from (0.6, 0.1) to (0.7, 0.2) in group 0; after the merge it must show as
    // exactly one more cycle in the target's group 0.
    ASSERT_TRUE(from0->addPolygon(section_fixtures::rectangle(0.6, 0.1, 0.7, 0.2), nullptr));
    const section_element_vector_t elements{boost::make_shared<ky::heat_conduction_2d::SectionElement>(),
                                            boost::make_shared<ky::heat_conduction_2d::SectionElement>()};
    (*from0->parameterMap)["section_elements"] = elements;
    graphOf<ElementsGraph>(sourceGraph->getElementsGroupValidator(0, 1))->parameterMap->erase("section_elements");

    auto targetGraph = target.project->getValidatorGraph();
    auto into0 = graphOf<ElementsGraph>(targetGraph->getElementsGroupValidator(0, 0));
    // Without the key in the target's group 0, the merge has to create the list before it can add
    // the source's two elements.
    into0->parameterMap->erase("section_elements");
    // The count from before the merge, so the check doesn't depend on what the drawing already put
    // into the group.
    const std::size_t cycles = into0->cycles.size();

    const int before = targetGraph->getElementsGroupCount(0);
    // Makes sure the target starts with fewer groups than the source. With equal counts the
    // comparison after the merge would prove nothing.
    ASSERT_LT(before, sourceGraph->getElementsGroupCount(0));

    auto merger = makeMerger();
    ASSERT_TRUE(merge(*merger)) << merger->failureReason();
    ASSERT_EQ(sourceGraph->getElementsGroupCount(0), targetGraph->getElementsGroupCount(0));
    // Fetched again, so that the checks read the graph the node holds after the merge.
    into0 = graphOf<ElementsGraph>(targetGraph->getElementsGroupValidator(0, 0));
    EXPECT_EQ(cycles + 1, into0->cycles.size());
    const auto& merged = boost::any_cast<const section_element_vector_t&>(
        into0->parameterMap->at("section_elements"));
    // Comparing vectors of shared pointers compares addresses, so equal copies of the elements
    // would fail here.
    EXPECT_EQ(elements, merged) << "the same shared objects, in order";
    // A source group without the key adds none, but the target group has the key.
    const auto into1 = graphOf<ElementsGraph>(targetGraph->getElementsGroupValidator(0, 1));
    EXPECT_TRUE(boost::any_cast<const section_element_vector_t&>(
                    into1->parameterMap->at("section_elements"))
                    .empty());
}

// The source's id 0 equals the target's wall with id 1 in everything but the id, and its id 1 is
// unknown to the target. The expected mapping is therefore 0 to 1 and 1 to the next free id 2, so
// both numbers change on the way.
TEST(MergerBoundaries, EqualBoundariesAreReusedOthersNumberedOn)
{
    Target target;
    draw(*target.project, strip(0.0, 0.3, {{0.5, material(L"Left", 1.0)}}), bottomTop(0.3, 0, 1, 0),
         {}, 0);
    target.project->buildDefaultBoundaries(12, true);
    const auto wall = boundaryNamed(*target.project, L"External Wall");
    ASSERT_TRUE(wall);
    // The test needs the wall at an id other than the source's 0; with equal ids a merge that
    // forgot to renumber would pass as well.
    ASSERT_EQ(1, boost::any_cast<int>(wall->getParameterMap().at("id")));
    target.makeManagers();

    auto source = makeProject();
    parameter_map_t external = wall->getParameterMap();
    // Only the id differs from the target's boundary, so finding it equal means that the
    // comparison leaves the id out.
    external["id"] = 0;
    draw(*source, strip(0.5, 0.3, {{1.0, material(L"Right", 1.0)}}), bottomTop(0.3, 0, 1, 0),
         {external, air_boundaries::airBoundary(1, -5.0, 0.04, L"Cold")}, 0);
    Services services;
    Merger merger(target.project, source, nullptr, target.lines, target.areas, false, {},
                  services.make());
    ASSERT_TRUE(merger.mergeSection(0, 0, 0, 0, 0, 0, 0, 0)) << merger.failureReason();

    const auto& group =
        target.project->getValidatorGraph()->getDictionaryValidator(0, 0, 0)->getGroup("boundaries");
    // Two default boundaries and the new "Cold" one; the reused wall adds no node.
    ASSERT_EQ(3u, group.size());
    const auto cold = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        group.at("boundary2").lock());
    ASSERT_TRUE(cold);
    EXPECT_EQ(2, boost::any_cast<int>(cold->getParameterMap().at("id")));
    EXPECT_EQ(L"Cold", getParameterWString("name", cold->getParameterMap()));
    // The source's bottom edge was drawn with id 0 and its top edge with id 1. Reading 1 and 2
    // here shows that the arches were renumbered along with the nodes.
    EXPECT_EQ(1, boundaryIdAt(*target.boundaryGraph(), vec2(0.75, 0.0)));
    EXPECT_EQ(2, boundaryIdAt(*target.boundaryGraph(), vec2(0.75, 0.3)));
}

/// A boundary node whose "flows" refers to `base` (none when -2).
boost::shared_ptr<ky::ParameterMapAlgorithmValidator> boundaryNode(int id, double temperature,
                                                                   int base)
{
    // findParameterMap gives a pointer into b, so the assignment below changes b itself, and this
    // must happen before b is handed to the node. A base of -2 leaves "flows" as airBoundary made
    // it.
    parameter_map_t b = air_boundaries::airBoundary(id, temperature, 0.1, L"b");
    if (base != -2)
        (*ky::findParameterMap("flows", b))["base_boundary_id"] = base;
    auto node = boost::make_shared<ky::ParameterMapAlgorithmValidator>(
        "boundary", ky::heat_conduction_2d::boundaryDescriptor());
    node->setParameterMap(b, false);
    return node;
}

// The stored "base_boundary_id" of the named boundary, or -100 when the key is absent. The value
// -1 can't stand for absence, because a reference to a missing boundary is stored as -1.
int flowsBase(const ky::DictionaryAlgorithmValidator& d, const std::string& name)
{
    const auto node =
        boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(d.get("boundaries", name).lock());
    const parameter_map_t* flows = ky::findParameterMap("flows", node->getParameterMap());
    int base = -100;
    return flows && getParameterInt("base_boundary_id", *flows, base) ? base : -100;
}

// Calls remapBoundaries directly for each source node, with a cycle, a self-reference and a
// dangling reference among them. The temperatures all differ, also from the 100.0 already in the
// target, so no node can be taken for an equal one.
TEST(MergerBoundaries, BaseReferencesAreRenumberedAndEndInCycles)
{
    // Source ids 2 and 3 refer to each other, 4 to itself, 5 to a boundary the source lacks.
    const auto into = boost::make_shared<ky::DictionaryAlgorithmValidator>("dictionary");
    into->add(boundaryNode(0, 100.0, -2), "boundaries", "boundary0");
    ky::DictionaryAlgorithmValidator::Group from;
    // This vector owns the nodes while the group is used; the group's entries have to be locked to
    // reach them.
    std::vector<boost::shared_ptr<ky::ParameterMapAlgorithmValidator>> nodes{
        boundaryNode(2, 2.0, 3), boundaryNode(3, 3.0, 2), boundaryNode(4, 4.0, 4),
        boundaryNode(5, 5.0, 9)};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        from["b" + std::to_string(i)] = nodes[i];

    // Projects, managers and services are all left empty, since remapBoundaries gets what it works
    // on through its arguments.
    Merger merger(nullptr, nullptr, nullptr, nullptr, nullptr, false, {}, {});
    Merger::id_map_t idMap;
    for (const auto& e : from)
        merger.remapBoundaries(e.second.lock(), {}, idMap, into, &from);

    // The walk along 2 -> 3 -> 2 ended; every source id has a target id.
    ASSERT_EQ(4u, idMap.size());
    // Target name of a source id, by way of the id map: if source 4 became 3, this is "boundary3".
    auto nameOf = [&](int sourceId) { return "boundary" + std::to_string(idMap.at(sourceId)); };
    EXPECT_EQ(-100, flowsBase(*into, nameOf(4))) << "a reference to itself is dropped";
    EXPECT_EQ(-1, flowsBase(*into, nameOf(5))) << "a missing boundary names no target one";
    EXPECT_LE(0, flowsBase(*into, nameOf(2))) << "2 refers to the renumbered 3";
    // New ids follow on without gaps, each under its own name.
    int expected = 0;
    // The entries are used just to count. With n of them, the names boundary0 to boundary(n-1)
    // must all exist and hold the matching id, so a gap or a name that disagrees with its id
    // fails.
    for (const auto& e : into->getGroup("boundaries"))
    {
        (void)e;
        const auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
            into->get("boundaries", "boundary" + std::to_string(expected)).lock());
        ASSERT_TRUE(node) << expected;
        EXPECT_EQ(expected, boost::any_cast<int>(node->getParameterMap().at("id")));
        ++expected;
    }
}

/// The source's right part is adiabatic.
class AdiabaticMerge : public SlabMerge
{
protected:
    // The right part runs from 0.5 to 0.9 and the adiabatic one from 0.9 to 1.0. The midpoints
    // used in the tests follow from this: (0.95, 0.0) and (0.95, 0.3) for its long edges, (1.0,
    // 0.15) for its outer end.
    std::vector<std::pair<double, Material>> sourceParts() override
    {
        return {{0.9, material(L"Right", 1.0)},
                {1.0, material(L"Adiabatic", 0.0, Material::adiabatic)}};
    }
};

/// Whether the construction lines hold a line whose midpoint is m.
bool hasLineAt(const LinesGraph& lines, const vec2& m)
{
    // Compares midpoints, so it finds a line as one whole piece; if the line were split at a new
    // node, its halves would have other midpoints and the answer would be false.
    for (const auto* a : lines.arches)
        if (((a->startNode->position + a->endNode->position) * 0.5 - m).length() < 1e-9)
            return true;
    return false;
}

// Three of the four edges of the adiabatic part belong to it alone and go. The fourth, at x 0.9,
// also bounds the area "Right" and must stay, or that area would lose its outline. No lines are
// inserted beforehand, so the merge itself brings them in.
TEST_F(AdiabaticMerge, RemovingAdiabaticOutlinesDropsTheAreaAndItsOuterLines)
{
    auto merger = makeMerger(true);
    ASSERT_TRUE(merge(*merger)) << merger->failureReason();
    const LinesGraph& lines = *target.lines->graph;
    EXPECT_FALSE(hasLineAt(lines, vec2(0.95, 0.0)));
    EXPECT_FALSE(hasLineAt(lines, vec2(0.95, 0.3)));
    EXPECT_FALSE(hasLineAt(lines, vec2(1.0, 0.15)));
    EXPECT_TRUE(hasLineAt(lines, vec2(0.9, 0.15))) << "shared with another source area";
    EXPECT_EQ(nullptr, areaAt(*target.areasGraph(), vec2(0.95, 0.15)));
    ASSERT_NE(nullptr, areaAt(*target.areasGraph(), vec2(0.7, 0.15)));
    EXPECT_EQ(L"Right", areaAt(*target.areasGraph(), vec2(0.7, 0.15))->name);
}

// The counterpart of the test above: the same source with the flag off keeps the adiabatic area
// and its material.
TEST_F(AdiabaticMerge, WithoutRemovalTheAdiabaticAreaIsFilled)
{
    auto merger = makeMerger(false);
    ASSERT_TRUE(merge(*merger)) << merger->failureReason();
    ASSERT_NE(nullptr, areaAt(*target.areasGraph(), vec2(0.95, 0.15)));
    EXPECT_EQ(L"Adiabatic", areaAt(*target.areasGraph(), vec2(0.95, 0.15))->name);
}

/// A failure after the target changed leaves it byte for byte as before, with its lines
/// manager's selection and history still usable.
TEST_F(AdiabaticMerge, AFailedMergePutsTheTargetBack)
{
    struct Case
    {
        const char* name;
        bool failingNode;
    };
    // Two points of failure: one while labels are being adopted, the other when a node of the
    // target's graph validates. Both throw, and mergeSection has to turn that into false with a
    // reason.
    for (const Case& c : {Case{"label service throws", false}, Case{"node throws", true}})
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a new target, drawn again by SetUp(), so nothing left by the first
        // failure, nor its callback, can affect the second.
        target = Target();
        SetUp();
        addLabel(*source, "a");
        addLabel(*source, "b");
        services = Services();
        services.throwOnLabel = 1;
        if (c.failingNode)
        {
            // Keeps the label service from throwing, so that the node's exception is the one that
            // ends the merge.
            services.throwOnLabel = -1;
            target.project->getValidatorGraph()->getPslgBoundaryValidator(0, 0, 0)->addValidateCallback(
                [] { throw std::runtime_error("boundary step failed"); });
        }
        auto merger = makeMerger(true);
        ASSERT_TRUE(merger->insertConstructionLines(0, 0));
        // Taken after the insertion of the construction lines. The target must return to its state
        // just before the merge, with the placed lines still in it, and not to the state before
        // the insertion.
        const std::string before = storedForm(*target.project);
        // Copies of the containers. The arches are held as pointers, so the later comparison asks
        // for the very same objects and not for equal new ones, on which the manager's selection
        // and history could not rely.
        const auto nodes = target.lines->graph->nodes;
        const auto arches = target.lines->graph->arches;
        EXPECT_FALSE(merge(*merger));
        EXPECT_FALSE(merger->failureReason().empty());
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both stored projects in full
        // on a difference.
        EXPECT_TRUE(before == storedForm(*target.project));
        EXPECT_EQ(nodes, target.lines->graph->nodes);
        EXPECT_EQ(arches, target.lines->graph->arches);
        EXPECT_TRUE(target.project->getValidatorGraph()
                        ->getDictionaryValidator(0, 0, 0)
                        ->getGroup("labels")
                        .empty());
        // Undoing after the failure walks the managers' histories over the restored graphs. No
        // result is checked; the calls must simply run through.
        target.lines->undo();
        target.areas->undo();
    }
}

/// Both source areas use one texture; one of their arches has a segment material.
class TexturedMerge : public SlabMerge
{
protected:
    std::vector<std::pair<double, Material>> sourceParts() override
    {
        // Both materials point to image 0 of the source's library, one for x 0.5 to 0.75 and one
        // for 0.75 to 1.0. Copying an image per area instead of per texture would give the target
        // two.
        Material a = material(L"Brick A", 1.0), b = material(L"Brick B", 1.0);
        a.textureID = b.textureID = 0;
        return {{0.75, a}, {1.0, b}};
    }
};

TEST_F(TexturedMerge, OneImageForOneTextureAndSegmentMaterialsOnTheMatchingArch)
{
    ky::image::ImageID brick;
    brick.name = "brick";
    // The index returned must be 0, since that is the textureID the two materials were given.
    ASSERT_EQ(0, source->getImageLibrary()->addImage(ky::image::bmp_image(), brick, true));
    ASSERT_EQ(0, target.project->getImageLibrary()->size());
    // The seal sits on the right area's left edge, which the target's area also runs along;
    // the target's area there is transparent.
    auto sourceAreas = graphOf<AreasGraph>(source->getValidatorGraph()->getAreasValidator(0, 0));
    // Picks the arch with both ends at x 0.5, which is the left edge of "Brick A", and gives it
    // the segment material.
    for (auto* a : areaAt(*sourceAreas, vec2(0.6, 0.15))->archList)
        if (std::fabs(a->v1.x - 0.5) < 1e-12 && std::fabs(a->v2.x - 0.5) < 1e-12)
            a->material = boost::make_shared<Material>(material(L"Seal", 0.3));
    auto* left = areaAt(*target.areasGraph(), vec2(0.25, 0.15));
    ASSERT_NE(nullptr, left);
    // Set before the merge, so that the arch on the target's side of x 0.5 belongs to a
    // transparent area and must stay without a segment material.
    left->type = Material::transparent;

    auto merger = makeMerger();
    ASSERT_TRUE(merge(*merger)) << merger->failureReason();
    EXPECT_EQ(1, target.project->getImageLibrary()->size());
    const auto areas = target.areasGraph();
    EXPECT_EQ(0, areaAt(*areas, vec2(0.6, 0.15))->textureID);
    EXPECT_EQ(0, areaAt(*areas, vec2(0.9, 0.15))->textureID);

    // Counts the arches on x 0.5 that carry the seal. Both areas have an arch there, so the owner
    // of each arch decides what is expected, and exactly one, on the opaque side, may have it.
    int sealed = 0;
    for (const auto* a : areas->arches)
    {
        if (std::fabs(a->v1.x - 0.5) > 1e-12 || std::fabs(a->v2.x - 0.5) > 1e-12)
            continue;
        const auto* owner = ky::geometry::findArchCycle(*areas, a, true);
        ASSERT_NE(nullptr, owner);
        if (owner->type == Material::transparent)
            EXPECT_FALSE(a->material) << "a transparent area's arch";
        else if (a->material && a->material->name == L"Seal")
            ++sealed;
    }
    EXPECT_EQ(1, sealed);
}

/// A one-layer wall, 992 x 320 mm of lambda 1, inside air (20 degC, Rsi 0.13) below and outside
/// air (0 degC, Rse 0.04) above, heat flowing across it: its side strips are the automatic
/// adiabatic areas of its own project, not drawn.
class AutoAdiabaticWall : public ::testing::TestWithParam<bool>
{
protected:
    static constexpr double kWidth = 0.992, kHeight = 0.32;

    /// The wall from x0, drawn, its automatic strips made, its long faces assigned.
    static void drawWall(Termivo::ProjectData& project, double x0)
    {
        // The order matters: draw, validate once so that the side strips come into being, assign
        // the ids on the outline that now includes them, then validate again.
        const double x1 = x0 + kWidth;
        draw(project, strip(x0, kHeight, {{x1, material(L"Concrete", 1.0)}}),
             bottomTop(kHeight, 0, 1, -1),
             {air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04)});
        auto graph = project.getValidatorGraph();
        auto global = graph->getGlobalParametersValidator(0);
        global->setParameter("adiabatic_areas_autogeneration", true);
        global->setParameter("flow_direction_hint", 0);
        auto last = graph->getIncreasedResistanceBoundaryValidator(0, 0, 0);
        ASSERT_TRUE(last->validate());
        const auto areas = graphOf<AreasGraph>(graph->getAreasValidator(0, 0));
        // A point 10 mm left of the wall lies outside what was drawn, so an adiabatic area there
        // can only be the automatic strip.
        const auto* side = areaAt(*areas, vec2(x0 - 0.01, kHeight / 2));
        ASSERT_TRUE(side && side->type == Material::adiabatic) << "the automatic strip";
        auto boundaryNode = graph->getBoundaryValidator(0, 0, 0);
        auto boundary = graphOf<BoundaryGraph>(boundaryNode);
        for (auto* arch : boundary->arches)
        {
            // Arches with another number of adjacency pairs than one keep the id they have.
            if (boundary->adjacencyOf(arch)->pairs.size() != 1)
                continue;
            // The midpoint decides. For a wall from x 0, (0.496, 0) gets id 0 and (0.496, 0.32)
            // gets id 1; an arch of a side strip has its midpoint left of 0 or right of 0.992 and
            // gets -1.
            const vec2 m = (arch->v1 + arch->v2) * 0.5;
            const bool face = m.x > x0 && m.x < x1;
            arch->boundaryID = !face ? -1 : std::fabs(m.y) < 1e-12 ? 0
                               : std::fabs(m.y - kHeight) < 1e-12 ? 1 : -1;
        }
        // The ids were written straight into the graph, past the node. Invalidating it makes the
        // next validation take them up in the steps that follow.
        boundaryNode->invalidate();
        ASSERT_TRUE(last->validate());
    }

    /// L2D of the project's section: the flow through the inside face per kelvin.
    static double l2d(Termivo::ProjectData& project)
    {
        // Uses EXPECT and not ASSERT, because ASSERT can't return from a function that has a value
        // to give back.
        auto graph = project.getValidatorGraph();
        EXPECT_TRUE(graph->getIncreasedResistanceBoundaryValidator(0, 0, 0)->validate());
        vgs_test::Simulator simulator{std::vector<ky::heat_conduction_2d::ClimaticData>()};
        simulator.setValidatorGraph(graph);
        parameter_map_t results;
        ParameterVector descriptors;
        EXPECT_TRUE(simulator.simulate(0, 0, 0, {},
                                       {sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)},
                                       parameter_map_t(), results, descriptors, {}))
            << simulator.errorCode();
        // Without a result the answer is 0.0, which fails the caller's comparison instead of
        // throwing at the lookup below.
        if (!results.count("simulation_analysis"))
            return 0.0;
        const auto analysis =
            boost::any_cast<boost::shared_ptr<ky::heat_conduction_2d::SimulationAnalysis>>(
                results.at("simulation_analysis"));
        return std::fabs(analysis->boundary_analysis.at(0).q) / 20.0;
    }
};

// The copy lies beside the wall as one wall twice as long: the copy's own strip on the side it
// shares lies inside the first wall, and neither its area nor its outline may reach the
// target. With and without the adiabatic-outline flag.
TEST_P(AutoAdiabaticWall, ACopyMergedBesideItGivesTheWallTwiceAsLong)
{
    // 0.992 / (0.13 + 0.32 + 0.04) = 0.992 / 0.49, about 2.0245; the wall twice as long must then
    // give about 4.0490.
    const double single = kWidth / (0.13 + kHeight / 1.0 + 0.04);
    Target target;
    drawWall(*target.project, 0.0);
    // Checks the single wall first, so that a wrong value after the merge can be put down to the
    // merge.
    EXPECT_NEAR(single, l2d(*target.project), 0.001 * single);
    target.makeManagers();

    const project_ptr copy = makeProject();
    // The copy runs from x 0.992 to 1.984, so its left strip falls on x values below 0.992, where
    // the first wall already is.
    drawWall(*copy, kWidth);
    Services services;
    Merger merger(target.project, copy, nullptr, target.lines, target.areas, GetParam(),
                  [](const std::wstring&, const std::string&) {}, services.make());
    ASSERT_TRUE(merger.mergeSection(0, 0, 0, 0, 0, 0, 0, 0)) << merger.failureReason();

    const auto areas = target.areasGraph();
    // Points along both walls, among them 0.942 and 1.042 close to either side of the joint. A
    // strip carried over would show there as an area of another name.
    for (const double x : {0.05, 0.5, kWidth - 0.05, kWidth + 0.05, 1.5 * kWidth})
    {
        const auto* area = areaAt(*areas, vec2(x, kHeight / 2));
        ASSERT_TRUE(area) << x;
        EXPECT_EQ(L"Concrete", area->name) << x;
    }
    // The middles of the four long faces. Each face must still be one line from end to end; a
    // corner of a strip's outline left on it would split it and move the midpoint.
    for (const double x : {0.5 * kWidth, 1.5 * kWidth})
        for (const double y : {0.0, kHeight})
            EXPECT_TRUE(hasLineAt(*target.lines->graph, vec2(x, y))) << x << ", " << y;
    // An adiabatic strip remaining inside the wall would block part of the flow, so twice the
    // single value also proves that no such area is left.
    EXPECT_NEAR(2 * single, l2d(*target.project), 0.001 * single);
}

// Runs the test with removeAdiabaticOutlines false and true; the outcome must be the same.
INSTANTIATE_TEST_SUITE_P(Merge, AutoAdiabaticWall, ::testing::Bool());

} // namespace
