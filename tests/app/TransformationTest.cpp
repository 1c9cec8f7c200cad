// Transformations of a small project: construction lines, one elements group with a triangle
// cycle and a section element, the fill's areas with a square cycle, a boundary node and a face
// hidden beside it, a world label registered twice and a screen label. Expected positions are
// worked out by hand.

#include "app/Transformation.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "labels/ScreenLabelValidator.h"
#include "labels/WorldLabelValidator.h"
#include "project/ProjectData.h"
#include "project/Settings.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace transformation_test
{

using ky::geometry::lines_graph_t;
using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::elements_graph_t;
using ky::heat_conduction_2d::SectionElement;
// The graphs hold double positions, so expected points are written in double too.
typedef ky::math::vec2<double> P;
typedef ky::math::vec2<float> V2f;
// Label points and the vectors passed in a transformation are float, so a value read back from a
// label carries float precision.
typedef Termivo::LabelValidator::vec3f V3f;

// Returns the bare step map that readTransformation takes. The map from values() differs: it nests
// such a step under "transformation" for applyTransformation.
parameter_map_t translation(float x, float y)
{
    parameter_map_t t;
    // The kind and the key are both spelled "traslation". They are lookup strings that the
    // descriptors' test below expects in the same spelling, so changing one side alone would leave
    // the step unrecognised.
    setParameter("__descriptor_name__", t, "__traslation__");
    setParameter("traslation", t, V2f(x, y));
    return t;
}

// Builds the settings applyTransformation reads: a step map with its kind and up to two
// parameters, nested under "transformation". A null key leaves its parameter out, so
// values("__scale__", "scale", s) has no "center" and the default centre is what gets tested.
parameter_map_t values(const std::string& kind, const char* key1 = nullptr,
                       const boost::any& v1 = boost::any(), const char* key2 = nullptr,
                       const boost::any& v2 = boost::any())
{
    parameter_map_t t;
    setParameter("__descriptor_name__", t, kind);
    // The value is stored with the type the caller gave it. Callers therefore write 90.0f or
    // V2f(1, 0), because a value of another type may not be read: a P given as a centre is passed
    // over in the step test at the end.
    if (key1)
        t[key1] = v1;
    if (key2)
        t[key2] = v2;
    parameter_map_t out;
    setParameter("transformation", out, t);
    return out;
}

// Copies the positions in node order. Copies are needed because the tests compare them with the
// same nodes after the graph has moved in place.
template <class G> std::vector<P> positions(const G& g)
{
    std::vector<P> out;
    for (const auto* n : g.nodes)
        out.push_back(n->position);
    return out;
}

/// For every cycle: its contained points, then the start of each of its arches in loop order.
template <class G> std::vector<P> cycleTrace(const G& g)
{
    std::vector<P> out;
    for (const auto* c : g.cycles)
    {
        // Contained points come before the arches, so a cycle whose loop has been reversed yields
        // the same leading points but its arch starts in another order. That is how a comparison
        // notices a wrong direction and not just a wrong place.
        out.insert(out.end(), c->contained_points.begin(), c->contained_points.end());
        for (const auto* a : c->archList)
            out.push_back(a->startNode->position);
    }
    return out;
}

// Compares two lists point by point, in order. A tolerance of 0.0 demands exact equality, which
// the tests use wherever nothing may have moved.
void expectPoints(const std::vector<P>& actual, const std::vector<P>& expected, double tol,
                  const char* what)
{
    // A different size ends this function before the loop can index past the shorter list. It does
    // not end the calling test, which goes on to its next check.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, tol) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tol) << what << " point " << i;
    }
}

// The expected result of a pure translation: (3, 2) shifted by (-1.5, -1.5) becomes (1.5, 0.5).
std::vector<P> shifted(const std::vector<P>& in, double dx, double dy)
{
    std::vector<P> out;
    for (const P& p : in)
        out.push_back(P(p.x + dx, p.y + dy));
    return out;
}

// A project with one group whose graphs are reached through raw pointers. They own nothing and
// come from the validators' graphs, so a test must not replace those graphs while it uses the
// pointers.
class TransformationFixture : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the bodies can use the pointers
    // without checking them again.
    void SetUp() override
    {
        project = boost::make_shared<Termivo::ProjectData>(
            std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(), P(2.0, 2.0));
        project->reset(true);
        auto& vg = *project->getValidatorGraph();
        ASSERT_EQ(vg.getGroupCount(), 1);
        linesNode = vg.getConstructionLinesValidator(0);
        // The validator holds its graph by a base type. The cast gives null for any other kind of
        // graph, and the next line catches that.
        lines = dynamic_cast<lines_graph_t*>(linesNode->graph.get());
        ASSERT_TRUE(lines);
        // Node indexes in the tests count from an empty graph: nodes[3] is (1, 1) and nodes[4] is
        // (3, 2) just because fill() adds them fourth and fifth. EmptyDrawingDoesNotMove needs the
        // emptiness itself.
        lines->clear();
        // A group is added only when the reset project has none, so index 0 exists either way.
        if (vg.getElementsGroupCount(0) == 0)
            vg.addElementsGroup(0);
        ASSERT_GE(vg.getElementsGroupCount(0), 1);
        elementsNode = vg.getElementsGroupValidator(0, 0);
        elements = dynamic_cast<elements_graph_t*>(elementsNode->graph.get());
        ASSERT_TRUE(elements);
        ASSERT_GE(vg.getPslgFillCount(0), 1);
        areas = dynamic_cast<areas_graph_t*>(vg.getAreasValidator(0, 0)->graph.get());
        ASSERT_TRUE(areas);
        ASSERT_GE(vg.getBoundaryVariantCount(0, 0), 1);
        boundary = dynamic_cast<boundary_graph_t*>(vg.getBoundaryValidator(0, 0, 0)->graph.get());
        ASSERT_TRUE(boundary);
        dictionary = vg.getDictionaryValidator(0, 0, 0);
        ASSERT_TRUE(dictionary);
    }

    /// The drawing every geometric test starts from.
    void fill()
    {
        // The order of these five calls fixes the indexes the tests use: 0 is (0, 0), 1 is (2, 0),
        // 2 is (1, 3), 3 is (1, 1) and 4 is (3, 2).
        auto* a = lines->addNode(P(0, 0), false, 0);
        auto* b = lines->addNode(P(2, 0), false, 0);
        auto* c = lines->addNode(P(1, 3), false, 0);
        lines->addNode(P(1, 1), false, 0);
        // This node lies on no arch but stretches the box of the lines to x = 3. Together with y =
        // 3 from (1, 3) it gives the box centre (1.5, 1.5).
        lines->addNode(P(3, 2), false, 0);
        ASSERT_TRUE(lines->addArch(a, b) && lines->addArch(b, c));

        auto* ea = elements->addNode(P(0, 0), false, 0);
        auto* eb = elements->addNode(P(2, 0), false, 0);
        auto* ec = elements->addNode(P(1, 3), false, 0);
        // The corners run counter-clockwise, so a reflection that did not reverse the loop would
        // leave it clockwise.
        auto* triangle = elements->addCycle({ea, eb, ec}, nullptr);
        ASSERT_TRUE(triangle);
        triangle->contained_points.push_back(P(1, 1));
        // The element lies along the triangle's base. The test keeps a pointer to the same object
        // that goes into the map, so it sees a transformation that edits the element in place.
        element = boost::make_shared<SectionElement>();
        element->v1 = P(0, 0);
        element->v2 = P(2, 0);
        element->width = 0.2;
        element->length_offset = 0.1;
        element->width_offset = 0.05;
        setParameter("section_elements", *elements->parameterMap,
                     ky::heat_conduction_2d::section_element_vector_t{element});

        auto* s0 = areas->addNode(P(0, 0), false, 0);
        auto* s1 = areas->addNode(P(2, 0), false, 0);
        auto* s2 = areas->addNode(P(2, 2), false, 0);
        auto* s3 = areas->addNode(P(0, 2), false, 0);
        auto* square = areas->addCycle({s0, s1, s2, s3}, nullptr);
        ASSERT_TRUE(square);
        square->contained_points.push_back(P(1, 1));

        // At the same place as lines->nodes[4], so the rotation test can expect one result for
        // both graphs.
        ASSERT_TRUE(boundary->addNode(P(3, 2), false, 0));
        // A face hidden for now keeps its id beside the graph: it moves with the drawing.
        ky::heat_conduction_2d::boundary_segment_t hidden;
        hidden.setPoints(P(3, 2), P(3, 3));
        hidden.boundaryID = 0;
        // The graph stores a copy. Tests must read the positions back from hiddenAssignments, as
        // the local variable never moves.
        boundary->hiddenAssignments.push_back(hidden);

        worldLabel = boost::make_shared<Termivo::WorldLabelValidator>(L"world");
        // The z of 0.5 is there to show that a transformation of the drawing plane leaves height
        // alone.
        worldLabel->setPoint(0, V3f(3.0f, 2.0f, 0.5f));
        screenLabel = boost::make_shared<Termivo::ScreenLabelValidator>(L"screen");
        // Registered twice: it must still move once.
        dictionary->add(worldLabel, "labels", "world");
        // One object under two keys: code that moved a label per dictionary entry would shift it
        // twice, for instance from (3, 2) to (1, 0) instead of (2, 1) under a step of (-1, -1).
        dictionary->add(worldLabel, "labels", "world again");
        dictionary->add(screenLabel, "labels", "screen");
    }

    // Uses EXPECT and not ASSERT because a function that returns a value cannot contain a fatal
    // assertion.
    V3f labelPoint() const
    {
        V3f p;
        EXPECT_TRUE(worldLabel->getPoint(0, p));
        return p;
    }

    /// Every moved position of the fixture, in a fixed order.
    std::vector<P> everything() const
    {
        std::vector<P> all = positions(*lines);
        // The order matters only in that it is the same on each call: a snapshot taken before a
        // transformation is compared index by index with one taken after it. Positions added to
        // the fixture belong in this list, or the "nothing moved" tests will not cover them.
        for (const auto& v : {positions(*elements), cycleTrace(*elements), positions(*areas),
                              cycleTrace(*areas), positions(*boundary)})
            all.insert(all.end(), v.begin(), v.end());
        all.push_back(element->v1);
        all.push_back(element->v2);
        for (const auto& hidden : boundary->hiddenAssignments)
        {
            all.push_back(hidden.v1);
            all.push_back(hidden.v2);
        }
        const V3f l = labelPoint();
        all.push_back(P(l.x, l.y));
        return all;
    }

    // Applies the settings to group 0. By default there is no selection and no place for the
    // reason of a refusal.
    bool apply(const parameter_map_t& v, const std::vector<P>& selected = {},
               std::wstring* why = nullptr)
    {
        return Termivo::applyTransformation(project, 0, v, selected, why);
    }

    boost::shared_ptr<Termivo::ProjectData> project;
    // Kept beside the graphs because the tests call reset() on them and then ask isValid() to see
    // whether a transformation marked them stale.
    boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator> linesNode, elementsNode;
    lines_graph_t* lines = nullptr;
    elements_graph_t* elements = nullptr;
    areas_graph_t* areas = nullptr;
    boundary_graph_t* boundary = nullptr;
    boost::shared_ptr<ky::DictionaryAlgorithmValidator> dictionary;
    boost::shared_ptr<SectionElement> element;
    boost::shared_ptr<Termivo::WorldLabelValidator> worldLabel;
    boost::shared_ptr<Termivo::ScreenLabelValidator> screenLabel;
};

TEST_F(TransformationFixture, CentreToSelectedNodesMovesEveryObjectOnce)
{
    fill();
    const std::vector<P> before = everything();
    // Taken before the step, so that a key added to the screen label by the transformation would
    // show up as a larger map.
    const std::size_t screenKeys = screenLabel->getLabelMap()->size();
    ASSERT_TRUE(apply(values("__center_to_selected_nodes__"), {P(0, 0), P(2, 0), P(1, 3)}));
    // Mean of the selection (1, 1): everything moves by (-1, -1), the label once only.
    expectPoints(everything(), shifted(before, -1, -1), 1e-12, "centre to selection");
    EXPECT_FLOAT_EQ(labelPoint().z, 0.5f);
    EXPECT_EQ(screenLabel->getPointCount(), 0);
    EXPECT_EQ(screenLabel->getLabelMap()->size(), screenKeys) << "a screen label stays";
}

TEST_F(TransformationFixture, CentreOfASelectionIsKeptInDouble)
{
    fill();
    // Mean (1/3, 1): not a float; (1, 0) goes to (2/3, -1) to double precision.
    ASSERT_TRUE(apply(values("__center_to_selected_nodes__"), {P(0, 0), P(1, 0), P(0, 3)}));
    // nodes[1] starts at (2, 0) and lands at (1.666..., -1). A centre rounded to float would be
    // off by about 1e-8, far more than the 1e-15 allowed. The selection holds points that are not
    // nodes of the drawing, so the mean is taken of the positions passed in.
    EXPECT_NEAR(lines->nodes[1]->position.x, 2.0 - 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(lines->nodes[1]->position.y, -1.0, 1e-15);
}

TEST_F(TransformationFixture, CentreWithoutSelectionCentresTheLinesBox)
{
    fill();
    const std::vector<P> before = everything();
    // With no selection the centre is that of the box and not the mean of the nodes. The five
    // nodes average to (1.4, 1.2), so the two rules give different results here.
    ASSERT_TRUE(apply(values("__center_to_selected_nodes__")));
    // Lines span x 0..3, y 0..3: the box centre (1.5, 1.5) goes to the origin.
    expectPoints(everything(), shifted(before, -1.5, -1.5), 1e-12, "centre of the box");
}

TEST_F(TransformationFixture, EmptyDrawingDoesNotMove)
{
    // With neither nodes nor a selection there is no box to centre, yet the call still succeeds.
    ASSERT_TRUE(apply(values("__center_to_selected_nodes__")));
    EXPECT_TRUE(lines->nodes.empty());
    // A later node still lands where it is put: the centre was (0, 0).
    fill();
    const std::vector<P> before = everything();
    // The kind is known but its vector is missing, which counts as a zero shift. Tolerance 0.0
    // below makes sure that not even rounding touches the positions.
    ASSERT_TRUE(apply(values("__traslation__")));
    expectPoints(everything(), before, 0.0, "no translation vector");
}

TEST_F(TransformationFixture, RotationTurnsCounterClockwiseAboutItsCentre)
{
    fill();
    // The angle is in degrees. A quarter turn maps (x, y) to (cx - (y - cy), cy + (x - cx)), so
    // (3, 2) about (1, 0) gives 1 - 2 = -1 and 0 + 2 = 2. The checks allow 1e-6, as the cosine of
    // 90 degrees does not come out as an exact zero.
    ASSERT_TRUE(apply(values("__rotation__", "rotation", 90.0f, "center", V2f(1, 0))));
    // (2,0) about (1,0) by 90 degrees: (1,1); (0,0) -> (1,-1); (3,2) -> (-1,2).
    expectPoints({lines->nodes[0]->position, lines->nodes[1]->position, lines->nodes[4]->position,
                  boundary->nodes[0]->position},
                 {P(1, -1), P(1, 1), P(-1, 2), P(-1, 2)}, 1e-6, "rotated");
    expectPoints({element->v1, element->v2}, {P(1, -1), P(1, 1)}, 1e-6, "element ends");
    EXPECT_NEAR(labelPoint().x, -1.0f, 1e-6);
    EXPECT_NEAR(labelPoint().y, 2.0f, 1e-6);
    // Only the ends of the element turn. Its width is a length and must not change.
    EXPECT_DOUBLE_EQ(element->width, 0.2) << "a rotation keeps the band";
}

TEST_F(TransformationFixture, ScaleUsesTheMeanFactorForSectionElements)
{
    fill();
    // Nodes and contained points take the factor of their own axis: (1, 1) becomes (2, 0.5).
    ASSERT_TRUE(apply(values("__scale__", "scale", V2f(2.0f, 0.5f), "center", V2f(0, 0))));
    EXPECT_NEAR(lines->nodes[3]->position.x, 2.0, 1e-12);
    EXPECT_NEAR(lines->nodes[3]->position.y, 0.5, 1e-12);
    EXPECT_NEAR(areas->cycles[0]->contained_points.front().x, 2.0, 1e-12);
    EXPECT_NEAR(areas->cycles[0]->contained_points.front().y, 0.5, 1e-12);
    // k = (2 + 0.5) / 2 = 1.25 for both axes of the element.
    expectPoints({element->v1, element->v2}, {P(0, 0), P(2.5, 0)}, 1e-12, "element ends");
    // The lengths of the element take the same factor 1.25 as its ends: 0.2 becomes 0.25, 0.1
    // becomes 0.125 and 0.05 becomes 0.0625.
    EXPECT_NEAR(element->width, 0.25, 1e-12);
    EXPECT_NEAR(element->length_offset, 0.125, 1e-12);
    EXPECT_NEAR(element->width_offset, 0.0625, 1e-12);
}

TEST_F(TransformationFixture, DegenerateScalesAreRefusedAndChangeNothing)
{
    fill();
    const std::vector<P> before = everything();
    // Two separate rules are covered. A factor of zero or nearly zero on one axis is refused
    // although the mean is about 0.5. The last two have usable factors but a mean that is not
    // positive: (1 - 1) / 2 = 0 and (-2 + 1) / 2 = -0.5, which would give the section element no
    // width or a negative one.
    const V2f refused[] = {V2f(0.0f, 1.0f), V2f(1.0f, 0.0f), V2f(1e-10f, 1.0f), V2f(1.0f, -1.0f),
                           V2f(-2.0f, 1.0f)};
    for (const V2f& s : refused)
    {
        // Brings both stages to the valid state first. Otherwise the check at the end of the loop
        // could not tell whether a refusal leaves them valid.
        linesNode->reset();
        elementsNode->reset();
        std::wstring why;
        EXPECT_FALSE(apply(values("__scale__", "scale", s), {}, &why)) << s.x << "," << s.y;
        EXPECT_FALSE(why.empty());
        expectPoints(everything(), before, 0.0, "refused scale");
        EXPECT_DOUBLE_EQ(element->width, 0.2);
        // A refusal must not even mark the stages stale, unlike an accepted call that finds
        // nothing to apply.
        EXPECT_TRUE(linesNode->isValid() && elementsNode->isValid());
    }
}

// A wall 990 x 320 mm with 10 mm render on both faces: scaled by 1e-4 it is 99 x 32 um and by
// 1e-3 its render is 10 um thick, both below the 50 um within which the drawing's cleaning welds
// lines. The scale says so and moves nothing, rather than a run later finding no area, or
// areas no solve can balance; a scale that keeps every line above it is taken.
TEST_F(TransformationFixture, AScaleBelowTheDrawingsToleranceIsRefusedWithItsSize)
{
    const double w = 0.99, h = 0.32, render = 0.01;
    // The assertion sits in a lambda returning void, so a failure leaves the lambda and not the
    // test.
    const auto line = [this](P a, P b)
    { ASSERT_TRUE(lines->addArch(lines->addNode(a, true, 0), lines->addNode(b, true, 0))); };
    // Four horizontal lines at y = 0, 0.01, 0.31 and 0.32.
    for (const double y : {0.0, render, h - render, h})
        line(P(0, y), P(w, y));
    // At both ends the side is cut into three pieces, 0 to 0.01, 0.01 to 0.31 and 0.31 to 0.32, so
    // the lines meet end to end. The render pieces, 0.01 long, are the shortest lines of the
    // drawing.
    for (const double x : {0.0, w})
        for (const double y : {0.0, render, h - render})
            line(P(x, y), P(x, y == 0.0 ? render : y == render ? h - render : h));
    const double tolerance = project->getValidatorGraph()->getPslgValidator(0)->threshold;
    // Checked first because the numbers below depend on it: 0.01 scaled by 1e-4 is 1e-6 and by
    // 1e-3 is 1e-5, both under 5e-5, while 0.1 leaves 1e-3.
    ASSERT_EQ(tolerance, 5e-5);
    const struct
    {
        // The accepted factor must stay last. It really shrinks the drawing, so a case after it
        // would start from a shortest line of 1e-3 and report another length.
        float scale;
        const wchar_t* shortest; ///< the shortest line after the scale, or null when taken
    } cases[] = {{1e-4f, L"1e-06 m"}, {1e-3f, L"1e-05 m"}, {0.1f, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        const std::vector<P> before = positions(*lines);
        std::wstring why;
        const bool taken = apply(values("__scale__", "scale", V2f(c.scale, c.scale)), {}, &why);
        EXPECT_EQ(taken, c.shortest == nullptr);
        if (!c.shortest)
            continue;
        // The reason has to carry three things: what is wrong, the shortest line after the scale
        // and the limit it falls below.
        EXPECT_NE(why.find(L"too small to mesh"), std::wstring::npos) << why;
        EXPECT_NE(why.find(c.shortest), std::wstring::npos) << why;
        EXPECT_NE(why.find(L"5e-05 m"), std::wstring::npos) << why;
        expectPoints(positions(*lines), before, 0.0, "refused scale");
    }
}

TEST_F(TransformationFixture, ScaleWithOppositeSignsReversesCycles)
{
    fill();
    const auto* firstArch = elements->cycles[0]->archList.front();
    // Copied before the call, since the arch keeps its identity while its nodes move and swap.
    const P start = firstArch->startNode->position, end = firstArch->endNode->position;
    ASSERT_TRUE(apply(values("__scale__", "scale", V2f(2.0f, -1.0f))));
    // k = 0.5 > 0 is accepted; the reflected loop runs the other way round.
    EXPECT_NEAR(firstArch->startNode->position.x, 2 * end.x, 1e-12);
    // The old end, scaled by (2, -1), must now be the start of the same arch. A reflection turns a
    // counter-clockwise loop clockwise, and swapping the ends of the arches turns it back.
    EXPECT_NEAR(firstArch->startNode->position.y, -end.y, 1e-12);
    EXPECT_NEAR(firstArch->endNode->position.x, 2 * start.x, 1e-12);
    // The mean factor (2 - 1) / 2 = 0.5 halves the width from 0.2 to 0.1.
    EXPECT_NEAR(element->width, 0.1, 1e-12);
}

TEST_F(TransformationFixture, MirrorsReflectInTheAxesAndUndoThemselves)
{
    fill();
    const std::vector<P> before = everything();
    for (const char* kind : {"__h_mirror__", "__v_mirror__"})
    {
        // The horizontal mirror negates x and keeps y, so (3, 2) becomes (-3, 2). The vertical one
        // gives (3, -2).
        const bool horizontal = std::string(kind) == "__h_mirror__";
        ASSERT_TRUE(apply(values(kind)));
        const P moved = lines->nodes[4]->position;
        // Exact comparison is right here, as changing a sign does not round.
        EXPECT_EQ(moved.x, horizontal ? -3.0 : 3.0) << kind;
        EXPECT_EQ(moved.y, horizontal ? 2.0 : -2.0) << kind;
        EXPECT_EQ(labelPoint().x, horizontal ? -3.0f : 3.0f) << kind;
        ASSERT_TRUE(apply(values(kind)));
        // Nodes, contained points, arch starts in loop order (so directions), ends and labels.
        expectPoints(everything(), before, 0.0, kind);
    }
}

TEST_F(TransformationFixture, MissingOrUnknownTransformationOnlyMarksStagesStale)
{
    fill();
    const std::vector<P> before = everything();
    // An empty map has no "transformation" at all, and "__shear__" names a kind that does not
    // exist. Both succeed and move nothing.
    for (const parameter_map_t& v : {parameter_map_t(), values("__shear__")})
    {
        linesNode->reset();
        elementsNode->reset();
        ASSERT_TRUE(apply(v));
        expectPoints(everything(), before, 0.0, "nothing to apply");
        // Since reset() left the stages valid, the call itself must have made them stale.
        EXPECT_FALSE(linesNode->isValid());
        EXPECT_FALSE(elementsNode->isValid());
    }
    // The project has one group, so index 5 names none and the call returns false.
    EXPECT_FALSE(Termivo::applyTransformation(project, 5, values("__h_mirror__"), {}))
        << "no such group";
}

TEST(TransformationDescriptors, SixAlternativesOfOneValue)
{
    const ParameterVector& list = Termivo::transformationDescriptors();
    // The same list comes back on each call, so the reference may be kept.
    EXPECT_EQ(&list, &Termivo::transformationDescriptors());
    const char* kinds[] = {"__traslation__", "__rotation__", "__scale__",
                           "__h_mirror__",   "__v_mirror__", "__center_to_selected_nodes__"};
    // Number of parameters in the order of `kinds`: one vector for the translation, two values
    // each for rotation and scale, none for the mirrors and the centring.
    const std::size_t sizes[] = {1, 2, 2, 0, 0, 0};
    ASSERT_EQ(list.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        // The six entries bind to one key, which makes them alternatives for a single value. It is
        // the key under which values() nests its step.
        EXPECT_EQ(getParameterString("bind", list[i]), "transformation");
        EXPECT_EQ(getParameterString("__descriptor_name__", list[i]), kinds[i]);
        EXPECT_EQ(getParameterString("type", list[i]), "parameter_map");
        ParameterVector nested;
        ASSERT_TRUE(getParameter("parameter_map", list[i], nested));
        EXPECT_EQ(nested.size(), sizes[i]);
    }
    EXPECT_EQ(getParameterWString("type_name", list[0]), L"Translation");
    ParameterVector scale;
    getParameter("parameter_map", list[2], scale);
    V2f def;
    ASSERT_TRUE(getParameter("default", scale[0], def));
    // A default factor of 1 leaves the drawing at its size until the user changes it.
    EXPECT_EQ(def.x, 1.0f);
    EXPECT_EQ(getParameterString("bind", scale[1]), "center");
}

TEST(TransformationStepMath, OneTableOfKinds)
{
    using Termivo::readTransformation;
    struct Case
    {
        parameter_map_t map;
        P in, out;
    };
    parameter_map_t rotation;
    setParameter("__descriptor_name__", rotation, "__rotation__");
    setParameter("rotation", rotation, 180); // an int angle is a number too
    setParameter("center", rotation, V2f(1, 1));
    parameter_map_t badCentre = rotation;
    setParameter("center", badCentre, P(1, 1)); // not a vec2<float>: the origin
    parameter_map_t scale;
    setParameter("__descriptor_name__", scale, "__scale__");
    setParameter("scale", scale, V2f(3, 2));
    setParameter("center", scale, V2f(1, 1));
    // By hand: a half turn of (2, 1) about (1, 1) gives (0, 1), and about the origin (-2, -1). The
    // scale gives 1 + (2 - 1) * 3 = 4 and 1 + (3 - 1) * 2 = 5.
    const Case cases[] = {
        {translation(0.5f, -2.0f), P(1, 1), P(1.5, -1)},
        {rotation, P(2, 1), P(0, 1)},
        {badCentre, P(2, 1), P(-2, -1)},
        {scale, P(2, 3), P(4, 5)},
    };
    for (const Case& c : cases)
    {
        const P out = readTransformation(c.map).apply(c.in);
        // The tolerance rules out an angle computed in float: the sine of a float pi is about 1e-7
        // away from zero, which would already fail here.
        EXPECT_NEAR(out.x, c.out.x, 1e-12);
        EXPECT_NEAR(out.y, c.out.y, 1e-12);
    }
}

} // namespace transformation_test
