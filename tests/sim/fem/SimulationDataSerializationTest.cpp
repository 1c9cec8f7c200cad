// Stored form of the simulation mesh: round trips in both archive kinds keep every record and
// the point location; records of version 1 load with the defaults of what they lack; segment
// materials load as shared objects, owned together with the other shared pointers of the same
// archive; newer versions and damaged archives are refused cleanly.

#include "core/SharedPtrSerialization.h"

#include "MeshTestGraphs.h"

#include "sim/fem/SimulationDataSerialization.h"

#include "core/Archive.h"
#include "core/VecSerialization.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/BoundarySolverSerialization.h"
#include "heat_conduction_2d/MaterialSerialization.h"
#include "support/ArchiveFuzz.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace old_forms
{
using namespace ky::heat_conduction_2d;

/// A triangle as version 1 wrote it: no area.
struct TriangleV1
{
    // These defaults fit the other records of MeshV1: corners 0, 1, 2 are its three positions, and
    // -1 on each side means no neighbour, as there is just one triangle.
    std::uint32_t corners[3] = {0, 1, 2};
    std::int32_t neighbours[3] = {-1, -1, -1};
    std::uint32_t id = 0, cycle = 0;
    template <class A> void serialize(A& ar, unsigned)
    {
        // The order is the stored layout: three corners, three neighbours, id, cycle. A
        // non-polymorphic class leaves no type name in the archive, so the current triangle can
        // read these bytes only as long as the order agrees.
        ar& corners[0] & corners[1] & corners[2] & neighbours[0] & neighbours[1] & neighbours[2] &
            id& cycle;
    }
};

/// A segment as version 1 wrote it: no radiative flow, no arch ids.
struct SegmentV1
{
    std::uint32_t index0 = 0, index1 = 1;
    // Left empty, so the old mesh stores a segment without materials and no Material object is
    // written through a pointer.
    std::vector<Material*> materials;
    std::int32_t boundary = 3;
    std::vector<unsigned> triangles{0};
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& index0& index1& materials& boundary& triangles;
    }
};

// The material is stored by value here, unlike the pointers in a segment. Both lists name index 0,
// the only triangle and the only segment of the mesh.
struct CycleV1
{
    Material material;
    std::vector<unsigned> triangles{0}, segments{0};
    template <class A> void serialize(A& ar, unsigned) { ar& material& triangles& segments; }
};

struct NodeV1
{
    std::vector<unsigned> segments, triangles;
    template <class A> void serialize(A& ar, unsigned) { ar& segments& triangles; }
};

/// A one-triangle mesh with records of version 1.
struct MeshV1
{
    // A right triangle of area 0.5 that contains (0.25, 0.25), the point looked up after loading.
    std::vector<ky::math::vec2<double>> positions{{0, 0}, {1, 0}, {0, 1}};
    std::vector<CycleV1> cycles{CycleV1()};
    std::vector<TriangleV1> triangles{TriangleV1()};
    std::vector<SegmentV1> segments{SegmentV1()};
    // The number 3 does not convert to a NodeV1, so the braces choose the count constructor: three
    // nodes with empty lists, one for each position.
    std::vector<NodeV1> nodes{3};
    boost::shared_ptr<BoundarySolver> solver;
    template <class A> void serialize(A& ar, unsigned)
    {
        // Must follow the order in which SimulationData reads its members, because an old mesh is
        // saved through this type and loaded through that one. The solver stays null and is
        // written as a null pointer.
        ar& positions& cycles& triangles& segments& nodes& solver;
    }
};
} // namespace old_forms

// Boost stores version 0 unless told otherwise, so these lines are what puts a 1 into the archive
// for the loader to branch on. The macro specialises a Boost template and therefore has to stand
// at global scope, outside old_forms.
BOOST_CLASS_VERSION(old_forms::CycleV1, 1)
BOOST_CLASS_VERSION(old_forms::NodeV1, 1)
BOOST_CLASS_VERSION(old_forms::TriangleV1, 1)
BOOST_CLASS_VERSION(old_forms::SegmentV1, 1)
BOOST_CLASS_VERSION(old_forms::MeshV1, 1)

namespace
{

using namespace mesh_test;
using ky::heat_conduction_2d::BoundarySolver;
using ky::heat_conduction_2d::SimulationData;

// The archive type is named by the caller and the item types are deduced. Items must later be
// loaded in the same order, since the bytes are read back in sequence.
template <class OArchive, class... T> std::string save(const T&... items)
{
    return ky::test::saveToBytes<OArchive>(items...);
}

template <class IArchive, class... T> void load(const std::string& bytes, T&... items)
{
    ky::test::loadFromBytes<IArchive>(bytes, items...);
}

SimulationData sampleMesh(const boundary_graph_t& g)
{
    // Each call creates its own solver, so a loaded sample mesh must come back with a non-null
    // one.
    return SimulationData(g, boost::make_shared<BoundarySolver>(), 1, 2, false);
}

// Compares records by value and floating point numbers exactly, so the text form has to keep every
// digit too. The size checks are ASSERTs because the loops index both meshes; a failed one leaves
// only this function and the calling test goes on. The solver and the index flag are not compared.
void expectSameMesh(const SimulationData& a, const SimulationData& b)
{
    EXPECT_EQ(a.positions(), b.positions());
    ASSERT_EQ(a.triangles().size(), b.triangles().size());
    for (std::size_t i = 0; i < a.triangles().size(); ++i)
    {
        const auto& s = a.triangles()[i];
        const auto& t = b.triangles()[i];
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_EQ(s.corner(j), t.corner(j));
            EXPECT_EQ(s.neighbour(j), t.neighbour(j));
        }
        EXPECT_EQ(s.id, t.id);
        EXPECT_EQ(s.cycle_id, t.cycle_id);
        EXPECT_EQ(s.area, t.area);
    }
    ASSERT_EQ(a.nodes().size(), b.nodes().size());
    for (std::size_t i = 0; i < a.nodes().size(); ++i)
    {
        EXPECT_EQ(a.nodes()[i].segment_indices, b.nodes()[i].segment_indices);
        EXPECT_EQ(a.nodes()[i].triangle_indices, b.nodes()[i].triangle_indices);
    }
    ASSERT_EQ(a.segments().size(), b.segments().size());
    for (std::size_t i = 0; i < a.segments().size(); ++i)
    {
        const auto& s = a.segments()[i];
        const auto& t = b.segments()[i];
        EXPECT_EQ(s.index0, t.index0);
        EXPECT_EQ(s.index1, t.index1);
        EXPECT_EQ(s.boundary_id, t.boundary_id);
        EXPECT_EQ(s.triangles, t.triangles);
        EXPECT_EQ(s.rad_flow, t.rad_flow);
        EXPECT_EQ(s.arch_ids, t.arch_ids);
        ASSERT_EQ(s.materials.size(), t.materials.size());
        for (std::size_t k = 0; k < s.materials.size(); ++k)
        {
            // Null slots must match before either side is dereferenced. Materials are compared by
            // content, since the two meshes may hold different objects; which slots share an
            // object is the business of materialSharing.
            ASSERT_EQ(s.materials[k] == nullptr, t.materials[k] == nullptr);
            if (s.materials[k])
            {
                EXPECT_EQ(*s.materials[k], *t.materials[k]);
            }
        }
    }
    ASSERT_EQ(a.cycles().size(), b.cycles().size());
    for (std::size_t i = 0; i < a.cycles().size(); ++i)
    {
        EXPECT_EQ(a.cycles()[i].material, b.cycles()[i].material);
        EXPECT_EQ(a.cycles()[i].triangle_indices, b.cycles()[i].triangle_indices);
        EXPECT_EQ(a.cycles()[i].segment_indices, b.cycles()[i].segment_indices);
    }
}

/// Which segment materials are one object, as pairs of (segment, slot) per object.
std::vector<std::vector<std::pair<std::size_t, std::size_t>>>
materialSharing(const SimulationData& m)
{
    // Keyed by address, so slots pointing to one object fall into one group. If slot 0 of segment
    // 0 and slot 1 of segment 2 share a material, its group is {(0,0), (2,1)}.
    std::map<const Material*, std::vector<std::pair<std::size_t, std::size_t>>> groups;
    for (std::size_t s = 0; s < m.segments().size(); ++s)
        for (std::size_t k = 0; k < m.segments()[s].materials.size(); ++k)
            groups[m.segments()[s].materials[k]].emplace_back(s, k);
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> out;
    for (auto& g : groups)
        out.push_back(g.second);
    // The map runs in address order, which differs between a saved and a loaded mesh. Sorting the
    // groups by their slots makes two results comparable.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SimulationDataSerialization, RoundTripsInBothArchiveKinds)
{
    const auto g = boundaryGraph(windowFrame(), 2);
    // Arches of one area share one material object, as the fill algorithm leaves them.
    for (auto* cycle : g->cycles)
    {
        const auto shared = boost::make_shared<Material>(*cycle->archList.front()->material);
        for (auto* arch : cycle->archList)
            arch->material = shared;
    }
    // Built only after the arches have been changed: segments take the raw material pointers of
    // the arches, so a later change would not show in the mesh.
    const SimulationData saved = sampleMesh(*g);
    // Guards against a tiny mesh, with which the loops below would prove little.
    ASSERT_GT(saved.triangles().size(), 20u);

    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "text" : "binary");
        // Created with true while the saved mesh was given false, so the flag check below can tell
        // the mesh's own setting from one taken out of the archive.
        SimulationData loaded(true);
        if (kind == 0)
            load<ky::TextIArchive>(save<ky::TextOArchive>(saved), loaded);
        else
            load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(saved), loaded);
        expectSameMesh(saved, loaded);
        expectConsistent(loaded);
        EXPECT_TRUE(loaded.getBoundarySolver());
        EXPECT_TRUE(loaded.keepsIndex()) << "the loading mesh keeps its own flag";
        EXPECT_EQ(materialSharing(loaded), materialSharing(saved));
        for (const auto& t : saved.triangles())
        {
            // The mean of the corners lies strictly inside its triangle, so a search with zero
            // tolerance has one right answer. Corners (0,0), (1,0), (0,1) give (1/3, 1/3).
            const vec2 c = (saved.positions()[t.index_0] + saved.positions()[t.index_1] +
                            saved.positions()[t.index_2]) /
                           3.0;
            EXPECT_EQ(loaded.findTriangle(c, 0.0), static_cast<int>(t.id));
        }
        // A copy outlives the loaded mesh with its materials.
        SimulationData copy(loaded);
        // Segments hold plain pointers, so the name read next is valid only if the copy has its
        // own share in the loaded materials.
        loaded.clear();
        EXPECT_EQ(copy.segments()[0].materials[0]->name, saved.segments()[0].materials[0]->name);
    }
}

TEST(SimulationDataSerialization, EmptyMeshAndNoSolver)
{
    const SimulationData empty;
    for (int kind = 0; kind < 2; ++kind)
    {
        SimulationData loaded;
        if (kind == 0)
            load<ky::TextIArchive>(save<ky::TextOArchive>(empty), loaded);
        else
            load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(empty), loaded);
        EXPECT_TRUE(loaded.positions().empty());
        EXPECT_FALSE(loaded.getBoundarySolver());
        // Even with a tolerance of 1.0 there is nothing to find, and the answer is -1.
        EXPECT_EQ(loaded.findTriangle(vec2(0, 0), 1.0), -1);
    }
}

// In a project archive the boundary graph holds the materials by shared pointer; whichever is
// read first, mesh and graph end up sharing one owner per material.
TEST(SimulationDataSerialization, MaterialsAreSharedWithTheArchivesSharedPointers)
{
    const auto g = boundaryGraph(en10211Case2());
    const SimulationData saved = sampleMesh(*g);
    const boost::shared_ptr<Material> first = g->cycles[0]->archList.front()->material;
    // Precondition of the test: the mesh and the shared pointer refer to the same object before
    // saving. Otherwise the archive would hold two materials and sharing could not be expected
    // after loading.
    ASSERT_EQ(saved.segments()[0].materials[0], first.get());

    for (int order = 0; order < 2; ++order)
    {
        SCOPED_TRACE(order == 0 ? "mesh first" : "graph material first");
        boost::shared_ptr<Material> material;
        // Held by pointer so that the mesh can be destroyed before the material in the second
        // pass.
        std::unique_ptr<SimulationData> mesh(new SimulationData);
        if (order == 0)
            load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(saved, first), *mesh, material);
        else
            load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(first, saved), material, *mesh);
        ASSERT_TRUE(material);
        EXPECT_EQ(mesh->segments()[0].materials[0], material.get());
        EXPECT_EQ(material.use_count(), 2) << "held by the pointer and by the mesh";
        // Either may go first (the sanitizer build checks the memory).
        if (order == 0)
            material.reset();
        else
            mesh.reset();
        // Just one of the two is left: the mesh in the first pass, the material in the second.
        // Reading the name through the survivor shows that it still keeps the object alive.
        if (mesh)
        {
            EXPECT_EQ(mesh->segments()[0].materials[0]->name, L"Concrete");
        }
        if (material)
        {
            EXPECT_EQ(material->name, L"Concrete");
        }
    }
}

/// The text archive of `m` with its tokens; `find` locates a run of tokens.
struct Tokens
{
    std::vector<std::string> items;
    explicit Tokens(const std::string& text)
    {
        std::istringstream is(text);
        items.assign(std::istream_iterator<std::string>(is), std::istream_iterator<std::string>());
    }
    // Gives the index of the first token of the first match, or npos when the run does not occur.
    std::size_t find(const std::vector<std::string>& run) const
    {
        auto at = std::search(items.begin(), items.end(), run.begin(), run.end());
        return at == items.end() ? std::string::npos : std::size_t(at - items.begin());
    }
    // Joins the tokens with single blanks. Strings in a text archive are stored with their length,
    // so this restores a readable archive only if no string holds several blanks in a row.
    std::string text() const
    {
        std::string out;
        for (const auto& t : items)
            out += t + ' ';
        return out;
    }
};

TEST(SimulationDataSerialization, NewerVersionIsObsoleteSoftware)
{
    const SimulationData empty;
    Tokens tokens(save<ky::TextOArchive>(empty));
    // Header "22 serialization::archive <library>", then the mesh's tracking flag and version.
    ASSERT_GE(tokens.items.size(), 5u);
    // Makes sure that token 4 really is the version before it is overwritten; a changed layout
    // fails here and not in a puzzling way further down.
    ASSERT_EQ(tokens.items[4], "1");
    tokens.items[4] = "2";
    SimulationData loaded;
    try
    {
        load<ky::TextIArchive>(tokens.text(), loaded);
        // Reached only when no exception came. The try block is used in place of EXPECT_THROW
        // because the message is checked as well. A Boost archive_exception is not a
        // runtime_error, so it would pass the catch below and also fail the test.
        ADD_FAILURE() << "a newer mesh was loaded";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(std::string(e.what()), "Obsolete software");
    }
}

TEST(SimulationDataSerialization, VersionOneRecordsLoadWithTheDefaultsOfWhatTheyLack)
{
    const old_forms::MeshV1 v1;
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "text" : "binary");
        SimulationData loaded;
        if (kind == 0)
            load<ky::TextIArchive>(save<ky::TextOArchive>(v1), loaded);
        else
            load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(v1), loaded);
        ASSERT_EQ(loaded.triangles().size(), 1u);
        const auto& t = loaded.triangles()[0];
        EXPECT_EQ(t.index_1, 1u);
        EXPECT_EQ(t.index_2, 2u);
        EXPECT_EQ(t.neighbour_1, -1);
        // The triangle covers 0.5, but its old record has no area and loading leaves the default
        // of 0 instead of working it out.
        EXPECT_EQ(t.area, 0.0);
        ASSERT_EQ(loaded.segments().size(), 1u);
        const auto& s = loaded.segments()[0];
        EXPECT_EQ(s.index1, 1u);
        EXPECT_EQ(s.boundary_id, 3);
        EXPECT_EQ(s.triangles, std::vector<unsigned>{0});
        EXPECT_EQ(s.rad_flow, 0.0);
        EXPECT_TRUE(s.arch_ids.empty());
        // Point location works for old records too, although the stored area is 0.
        EXPECT_EQ(loaded.findTriangle(vec2(0.25, 0.25), 0.0), 0);
    }
}

TEST(SimulationDataSerialization, BrokenCrossReferencesAreRefused)
{
    const auto g = boundaryGraph(
        sectionOf({{"t", material(L"T", 1), {vec2(0, 0), vec2(1, 0), vec2(0, 1)}, {}}}));
    const SimulationData saved(*g, nullptr, 1, 2, false);
    ASSERT_EQ(saved.triangles().size(), 1u);
    const auto& t = saved.triangles()[0];
    // The triangle's record as consecutive text tokens: corners at offsets 0 to 2, neighbours at 3
    // to 5, id at 6 and cycle at 7. The offsets in the cases below count from here.
    const std::vector<std::string> triangle{std::to_string(t.index_0),
                                            std::to_string(t.index_1),
                                            std::to_string(t.index_2),
                                            "-1",
                                            "-1",
                                            "-1",
                                            "0",
                                            "0"};
    const Tokens original(save<ky::TextOArchive>(saved));
    const std::size_t at = original.find(triangle);
    ASSERT_NE(at, std::string::npos);

    const struct
    {
        const char* name;
        std::size_t offset;
        // Each value is a well-formed number that breaks one reference: corner 3 with nodes 0 to
        // 2, neighbour 1 with triangle 0 alone, id 5 at index 0, cycle 1 with cycle 0 alone. The
        // text still parses, so the refusal has to come from checking the references.
        const char* value;
    } cases[] = {{"corner", 0, "3"}, {"neighbour", 4, "1"}, {"id", 6, "5"}, {"cycle", 7, "1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that exactly one token is wrong at a time.
        Tokens damaged = original;
        damaged.items[at + c.offset] = c.value;
        // Filled with the same mesh beforehand, so a load that fails halfway and has already
        // replaced some records shows up in the comparison below.
        SimulationData loaded(*g, nullptr, 1, 2, false);
        EXPECT_THROW(load<ky::TextIArchive>(damaged.text(), loaded),
                     boost::archive::archive_exception);
        // Left as it was.
        expectSameMesh(saved, loaded);
    }
}

TEST(SimulationDataSerialization, DamagedArchivesFailCleanly)
{
    // Two squares with a common edge at x = 1, so the archive also contains neighbours and a
    // segment with two materials.
    const auto g = boundaryGraph(sectionOf({{"a", material(L"A", 1), rectangle(0, 0, 1, 1), {}},
                                            {"b", material(L"B", 2), rectangle(1, 0, 2, 1), {}}}));
    const SimulationData saved = sampleMesh(*g);
    ky::test::FuzzOptions options;
    options.iterations = 1500;
    const ky::test::FuzzReport binary = ky::test::fuzzArchive(
        save<ky::BinaryOArchive>(saved),
        [](const std::string& b)
        {
            // A new mesh for every call, so nothing left from one damaged load can affect the
            // next.
            SimulationData m;
            load<ky::BinaryIArchive>(b, m);
        },
        options);
    EXPECT_EQ(binary.failures, 0u) << binary.firstFailure;
    // The same mesh and options again for the text form, whose parsing differs from the binary
    // one.
    const ky::test::FuzzReport text = ky::test::fuzzArchive(
        save<ky::TextOArchive>(saved),
        [](const std::string& b)
        {
            SimulationData m;
            load<ky::TextIArchive>(b, m);
        },
        options);
    EXPECT_EQ(text.failures, 0u) << text.firstFailure;
}

} // namespace
