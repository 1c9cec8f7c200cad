// The list of used materials: one entry per distinct material of the top-level areas (cavity
// areas left out), then of the arches that carry a material (cavities included), in the order
// first met; rebuilt on every validate.

#include "core/Archive.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/GraphQueries.h"
#include "geometry/algorithms/UsedListValidatorsSerialization.h"
#include "geometry/algorithms/UsedMaterialsAlgorithmValidator.h"
#include "heat_conduction_2d/DrawingGraphsSerialization.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/vector.hpp>

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace
{

typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::areas_graph_t areas_graph_t;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::heat_conduction_2d::used_materials_validator_t UsedMaterials;
typedef ky::geometry::Graph2DAlgorithmValidator GraphNode;
typedef ky::ParameterMapAlgorithmValidator ParamNode;

// Everything but name and type keeps its default, so two calls with the same arguments give equal
// materials.
Material named(const wchar_t* name, Material::Type type = Material::standard)
{
    Material m;
    m.name = name;
    m.type = type;
    return m;
}

// The corners run counter-clockwise from (x0, y0) with y pointing up. A hole needs the opposite
// order, so its test reverses the list.
std::list<vec2> square(double x0, double y0, double size)
{
    return {vec2(x0, y0), vec2(x0 + size, y0), vec2(x0 + size, y0 + size), vec2(x0, y0 + size)};
}

/// The areas node, the global parameters and the list node, wired as the project wires them.
struct Lister
{
    // The list node reads two inputs: the areas node supplies the graph, and the global parameters
    // supply the default flow direction for cavities. Both are linked before a test can ask for
    // the list.
    Lister()
    {
        graph = boost::make_shared<areas_graph_t>(vec2(1, 1), true);
        areas = boost::make_shared<GraphNode>("areas", graph);
        global = boost::make_shared<ParamNode>("global_parameters", ParameterVector());
        node = boost::make_shared<UsedMaterials>("used_materials");
        ky::bindValidators(areas, node, "areas", "used_materials");
        ky::bindValidators(global, node, "global_parameters", "used_materials");
    }

    // Adds the outline as a cycle and gives it the material. If the graph refuses the outline, the
    // check fails and null comes back, so a caller that uses the cycle must test it first.
    areas_graph_t::Cycle* area(const std::list<vec2>& outline, const Material& m)
    {
        areas_graph_t::Cycle* c = graph->addPolygon(outline, nullptr);
        EXPECT_TRUE(c);
        if (c)
            graph->setCycleMaterial(c, m);
        return c;
    }

    // Validates before reading, so each call shows the graph as it is at that moment. The result
    // is a copy, which a later validate cannot change under the caller.
    ParameterVector list()
    {
        EXPECT_TRUE(node->validate());
        ParameterVector* materials = nullptr;
        EXPECT_TRUE(ky::getParameterVectorPointer("materials", node->getParameterMap(), materials));
        return materials ? *materials : ParameterVector();
    }

    // The same graph object is handed to the areas node, so edits made through this pointer are
    // what the list node sees.
    boost::shared_ptr<areas_graph_t> graph;
    boost::shared_ptr<GraphNode> areas;
    boost::shared_ptr<ParamNode> global;
    boost::shared_ptr<UsedMaterials> node;
};

// An entry without a name gives empty text instead of being skipped, so positions here match
// positions in the list.
std::vector<std::wstring> names(const ParameterVector& list)
{
    std::vector<std::wstring> out;
    for (const auto& m : list)
    {
        std::wstring name;
        ky::getWStringParameter("name", m, name);
        out.push_back(name);
    }
    return out;
}

TEST(UsedMaterials, EqualMaterialsGiveOneEntryAndColourAloneMakesTwo)
{
    Lister same;
    same.area(square(0, 0, 1), named(L"Brick"));
    same.area(square(1, 0, 1), named(L"Brick"));
    // The two bricks are separate objects, so a single entry shows that materials are compared by
    // value.
    EXPECT_EQ(same.list().size(), 1u);

    Lister coloured;
    Material red = named(L"Brick");
    red.color = ky::math::vec4<float>(1, 0, 0, 1);
    coloured.area(square(0, 0, 1), named(L"Brick"));
    coloured.area(square(1, 0, 1), red);
    const ParameterVector list = coloured.list();
    ASSERT_EQ(list.size(), 2u);
    ky::math::vec4<float> colour;
    // The plain brick was added first, so the red one is expected at index 1.
    ASSERT_TRUE(ky::getColorParameter("color", list[1], colour));
    EXPECT_EQ(colour, red.color);
    EXPECT_EQ(coloured.node->getCollectedMaterials().size(), 2u);
}

TEST(UsedMaterials, CavityAreasAreLeftOutButCavitiesOnArchesAreListed)
{
    Lister lister;
    const Material air = named(L"Air", Material::cavity);
    lister.area(square(0, 0, 1), named(L"Brick"));
    lister.area(square(1, 0, 1), air);
    // The cavity area adds no entry, although its material differs from the brick.
    EXPECT_EQ(names(lister.list()), std::vector<std::wstring>{L"Brick"});

    // The very same cavity now sits on an arch as well, which is enough to bring it into the list.
    ky::geometry::addMaterialCopy(*lister.graph->arches[0], air);
    const ParameterVector list = lister.list();
    ASSERT_EQ(names(list), (std::vector<std::wstring>{L"Brick", L"Air"}));
    std::string flow;
    // No default flow direction has been set on the project here, and the entry shows
    // "horizontal".
    ASSERT_TRUE(ky::getStringParameter("flow_direction", list[1], flow));
    EXPECT_EQ(flow, "horizontal");
}

TEST(UsedMaterials, CavitiesTakeTheProjectsDefaultFlowDirection)
{
    // The code is the project setting and own is the direction of the cavity itself. With
    // flow_default the project decides: 0 is horizontal, 1 upwards, 2 downwards, and an unknown
    // code such as 7 falls back to horizontal. In the last case the cavity's own downwards wins
    // over the project's upwards.
    const struct
    {
        int code;
        std::int32_t own;
        const char* expected;
    } cases[] = {{0, Material::flow_default, "horizontal"},
                 {1, Material::flow_default, "upwards"},
                 {2, Material::flow_default, "downwards"},
                 {7, Material::flow_default, "horizontal"},
                 {1, Material::flow_downwards, "downwards"}};
    for (const auto& c : cases)
    {
        // A new set of nodes for each case, so neither the setting nor the material on the arch
        // carries over.
        Lister lister;
        lister.area(square(0, 0, 1), named(L"Brick"));
        Material air = named(L"Air", Material::cavity);
        air.flow_direction = c.own;
        ky::geometry::addMaterialCopy(*lister.graph->arches[0], air);
        lister.global->setParameter("cavities_default_flow_direction", c.code);
        const ParameterVector list = lister.list();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(getParameterString("flow_direction", list[1]), c.expected) << c.code;
    }
}

TEST(UsedMaterials, HolesAreNotListed)
{
    Lister lister;
    areas_graph_t::Cycle* outer = lister.area(square(0, 0, 3), named(L"Brick"));
    std::list<vec2> inner = square(1, 1, 1);
    // Reversing makes the outline clockwise. The square from (1, 1) to (2, 2) lies fully inside
    // the outer one, which reaches from (0, 0) to (3, 3).
    inner.reverse();
    areas_graph_t::Cycle* hole = lister.area(inner, named(L"Hole"));
    ASSERT_TRUE(outer && hole);
    // The inner cycle has a material of its own, so its absence from the list comes from its being
    // a hole and not from missing data.
    lister.graph->setContainedCycles(outer, {hole});
    EXPECT_EQ(names(lister.list()), std::vector<std::wstring>{L"Brick"});
}

TEST(UsedMaterials, EveryValidateRebuildsTheList)
{
    Lister lister;
    lister.area(square(0, 0, 1), named(L"Brick"));
    const ParameterVector first = lister.list();
    EXPECT_EQ(names(lister.list()), names(first));
    EXPECT_EQ(lister.node->progressWeight(), 1);
    // An edit that nobody reported still shows, since the list is rebuilt.
    ky::geometry::addMaterialCopy(*lister.graph->arches[2], named(L"Steel"));
    // The node still counts as valid because nothing told it about the new material. Steel can
    // appear only if validate rebuilds the list without trusting that state; returning early for a
    // valid node would break this.
    EXPECT_TRUE(lister.node->isValid());
    EXPECT_EQ(names(lister.list()), (std::vector<std::wstring>{L"Brick", L"Steel"}));
}

/// An input that always fails.
class FailingListNode : public ky::AlgorithmValidator
{
public:
    FailingListNode() : AlgorithmValidator("failing") {}
    bool validate() override { return false; }
    int progressWeight() override { return 0; }
};

TEST(UsedMaterials, AFailingInputKeepsThePreviousList)
{
    Lister lister;
    lister.area(square(0, 0, 1), named(L"Brick"));
    ASSERT_EQ(lister.list().size(), 1u);
    auto failing = boost::make_shared<FailingListNode>();
    // Linked only after one successful validate, so there is a list to keep when the failure
    // comes.
    ky::linkValidators(failing, lister.node);
    // This edit would add Stone on a rebuild, so its absence below shows that the failing input
    // stopped the node before it replaced its list.
    lister.area(square(1, 0, 1), named(L"Stone"));
    EXPECT_FALSE(lister.node->validate());
    ParameterVector* materials = nullptr;
    // Read directly from the node, since list() would validate again and expect success.
    ASSERT_TRUE(
        ky::getParameterVectorPointer("materials", lister.node->getParameterMap(), materials));
    EXPECT_EQ(names(*materials), std::vector<std::wstring>{L"Brick"});
}

TEST(UsedMaterials, DescriptorIsAGridOfMaterialColumns)
{
    Lister lister;
    const ParameterVector& list = lister.node->getDescriptors();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(getParameterString("bind", list[0]), "materials");
    EXPECT_EQ(getParameterString("type", list[0]), "grid");
    const auto& cols = boost::any_cast<const ParameterVector&>(list[0].at("grid_cols"));
    // The grid takes its columns from the material descriptor, so the two counts have to stay
    // equal when a material parameter is added.
    EXPECT_EQ(cols.size(), Material::materialDescriptor().size());
}

TEST(UsedMaterials, StoredFormKeepsTheList)
{
    Lister lister;
    lister.area(square(0, 0, 1), named(L"Brick"));
    lister.list();
    // The node is stored through a vector of base pointers, so loading has to bring back the
    // derived type; the dynamic cast below checks that.
    typedef std::vector<ky::AlgorithmValidatorPtr> Nodes;
    std::ostringstream os;
    {
        // The inner scope destroys the archive before the text is read, because a Boost archive
        // may complete its output only on destruction.
        ky::TextOArchive ar(os);
        const Nodes nodes{lister.node};
        ar << nodes;
    }
    std::istringstream is(os.str());
    ky::TextIArchive ar(is);
    Nodes loaded;
    ar >> loaded;
    ASSERT_EQ(loaded.size(), 1u);
    auto back = boost::dynamic_pointer_cast<UsedMaterials>(loaded[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getName(), "used_materials");
    ParameterVector* materials = nullptr;
    // Nothing has validated the loaded node, so these rows come from the stored text and not from
    // a rebuild.
    ASSERT_TRUE(ky::getParameterVectorPointer("materials", back->getParameterMap(), materials));
    EXPECT_EQ(names(*materials), std::vector<std::wstring>{L"Brick"});
    EXPECT_EQ(back->getDescriptors().size(), 1u);
}

} // namespace
