// Stored form of the merge, auto-adiabatic, PSLG and PSLG fill nodes: each loads as its own class
// with its links and the PSLG's tolerances; a newer class version fails with "Obsolete software".

#include "geometry/algorithms/GeometryValidatorSerialization.h"

#include "core/Archive.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/vector.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace
{

using ky::AlgorithmValidatorPtr;
namespace geo = ky::geometry;
// The position in the vector matters: roundTrip finds each node by its index in the order that
// sample() lists them.
typedef std::vector<AlgorithmValidatorPtr> Nodes;

template <class OArchive> std::string save(const Nodes& nodes)
{
    return ky::test::saveToBytes<OArchive>(nodes);
}

template <class IArchive> Nodes load(const std::string& bytes)
{
    Nodes nodes;
    ky::test::loadFromBytes<IArchive>(bytes, nodes);
    return nodes;
}

// Builds the chain merge, strips, pslg, fill. Every node is both listed in the vector and
// reachable through links, so an archive meets the same object more than once.
Nodes sample()
{
    auto merge = boost::make_shared<geo::graph2D_merge_validator_t>("merge");
    auto strips = boost::make_shared<geo::graph2D_auto_adiabatic_validator_t>("auto_adiabatic");
    auto pslg = boost::make_shared<geo::pslg_validator_t>("pslg");
    pslg->threshold = 0.125;
    // One third has no exact binary form, so the exact comparison after loading also requires the
    // text archive to write enough digits.
    pslg->angularThreshold = 1.0 / 3.0;
    ky::bindValidators(merge, strips, "graph", "auto_adiabatic");
    ky::linkValidators(strips, pslg);
    auto fill = boost::make_shared<geo::pslg_fill_validator_t>("pslg_fill");
    // A value other than 0, so that the 0 expected after loading shows the count was not stored.
    fill->setThreadCount(3);
    ky::linkValidators(pslg, fill);
    return Nodes{merge, strips, pslg, fill};
}

template <class OArchive, class IArchive> void roundTrip()
{
    // The original nodes are gone once this statement ends; what is checked below was rebuilt from
    // the bytes.
    const Nodes loaded = load<IArchive>(save<OArchive>(sample()));
    ASSERT_EQ(loaded.size(), 4u);
    // The vector holds base class pointers, so each cast succeeds only if the archive recorded and
    // restored the node's own class.
    auto merge = boost::dynamic_pointer_cast<geo::graph2D_merge_validator_t>(loaded[0]);
    auto strips = boost::dynamic_pointer_cast<geo::graph2D_auto_adiabatic_validator_t>(loaded[1]);
    auto pslg = boost::dynamic_pointer_cast<geo::pslg_validator_t>(loaded[2]);
    auto fill = boost::dynamic_pointer_cast<geo::pslg_fill_validator_t>(loaded[3]);
    ASSERT_TRUE(merge && strips && pslg && fill);
    EXPECT_EQ(merge->getName(), "merge");
    EXPECT_EQ(pslg->getName(), "pslg");
    EXPECT_EQ(pslg->threshold, 0.125);
    EXPECT_EQ(pslg->angularThreshold, 1.0 / 3.0);
    ASSERT_EQ(merge->getOutValidators().size(), 1u);
    // Compares pointers: the link must lead to the very object listed in the vector, not to a
    // second copy of it.
    EXPECT_EQ(merge->getOutValidators()[0], strips);
    EXPECT_EQ(strips->getInput("graph").lock(), merge);
    ASSERT_EQ(strips->getOutValidators().size(), 1u);
    EXPECT_EQ(strips->getOutValidators()[0], pslg);
    // Restoring the tolerances must not count as a change to them.
    EXPECT_FALSE(pslg->isChanged());
    // The thread count and the hooks are the running program's, not the file's.
    EXPECT_EQ(fill->getName(), "pslg_fill");
    EXPECT_EQ(fill->getThreadCount(), 0u);
    EXPECT_TRUE(fill->containedPointsHook.empty());
    ASSERT_EQ(pslg->getOutValidators().size(), 1u);
    EXPECT_EQ(pslg->getOutValidators()[0], fill);
}

TEST(GeometryValidatorSerialization, RoundTripInTextAndBinary)
{
    roundTrip<ky::TextOArchive, ky::TextIArchive>();
    roundTrip<ky::BinaryOArchive, ky::BinaryIArchive>();
}

TEST(GeometryValidatorSerialization, StoredVersionTwoIsObsoleteSoftware)
{
    // The text form is used because the class key and version can be found and edited as
    // characters.
    const std::string text = save<ky::TextOArchive>(sample());
    for (const std::string key : {"graph2D_merge_validator_t", "graph2D_auto_adiabatic_validator_t",
                                  "pslg_validator_t", "pslg_fill_validator_t"})
    {
        // The class key is followed by its tracking flag and class version.
        const std::size_t at = text.find(key + " 1 1");
        ASSERT_NE(at, std::string::npos) << key;
        // A fresh copy for each key, so only one class at a time carries the newer version.
        std::string damaged = text;
        // The version digit follows the key, a space, the flag and another space: for
        // pslg_validator_t, 16 characters long, it sits at offset 16 + 3 = 19 from the match.
        damaged[at + key.size() + 3] = '2';
        try
        {
            load<ky::TextIArchive>(damaged);
            ADD_FAILURE() << key << ": no error";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Obsolete software") << key;
        }
    }
}

TEST(GeometryValidatorSerialization, ExportKeysAndTheirOldLayoutTwinsAreRegistered)
{
    // Both spellings of each of the four classes are looked up, since find() returns null for a
    // key that was never registered.
    for (const char* key :
         {"graph2D_merge_validator_t", "graph2D_auto_adiabatic_validator_t", "pslg_validator_t",
          "__shared_ptr_graph2D_merge_validator_t", "pslg_fill_validator_t",
          "__shared_ptr_graph2D_auto_adiabatic_validator_t", "__shared_ptr_pslg_validator_t",
          "__shared_ptr_pslg_fill_validator_t"})
        EXPECT_NE(boost::serialization::extended_type_info::find(key), nullptr) << key;
}

} // namespace
