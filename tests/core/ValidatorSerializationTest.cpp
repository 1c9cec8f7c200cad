// Stored form of validator graphs: links, bind maps, parameter maps and dictionaries survive a
// save and load; shared nodes are stored once and stay shared; newer class versions and
// damaged archives are refused.

#include "core/ValidatorSerialization.h"

#include "core/Archive.h"
#include "support/ArchiveFuzz.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/vector.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace
{

using ky::AlgorithmValidator;
using ky::AlgorithmValidatorPtr;
using ky::DictionaryAlgorithmValidator;
using ky::ParameterMapAlgorithmValidator;
typedef std::vector<AlgorithmValidatorPtr> Nodes;

// Without descriptors, so the values in the archive come from setParameter alone and the loaded
// node can be checked for an empty descriptor list.
boost::shared_ptr<ParameterMapAlgorithmValidator> dataNode(const std::string& name)
{
    return boost::make_shared<ParameterMapAlgorithmValidator>(name, ParameterVector());
}

/// dict -> {a, c}; a -> b (bound "source"/"first"), a -> c ("source"/"second"), b -> c.
Nodes sampleGraph()
{
    auto dict = boost::make_shared<DictionaryAlgorithmValidator>("dict");
    auto a = dataNode("node_a");
    auto b = dataNode("node_b");
    auto c = dataNode("node_c");
    a->setParameter("x", 1.5);
    b->setParameter("label", std::string("b"));
    c->setParameter("nested", parameter_map_t{{"k", 2}});
    // The third argument becomes a key in the receiver's input map and the fourth a key in the
    // sender's output map. The mapped number is the position in the link list: b is a's output 0
    // and c its output 1, so a ends with first = 0 and second = 1.
    ky::bindValidators(a, b, "source", "first");
    ky::bindValidators(a, c, "source", "second");
    ky::linkValidators(b, c);
    // Filing a node also links it behind the dictionary. Since this comes after the other links,
    // the dictionary is the last of c's three inputs, and the checks rely on that order.
    dict->add(a, "data", "a");
    dict->add(c, "results", "c");
    // Leaves a valid and b stale, so that both states of the flag pass through the archive.
    a->validate();
    // Nodes own their outputs and refer weakly to their inputs. The dictionary therefore keeps a
    // alive and a keeps b, although neither is returned.
    return Nodes{dict, c};
}

template <class OArchive> std::string saveNodes(const Nodes& roots)
{
    std::ostringstream os(std::ios::binary);
    {
        // The inner block destroys the archive before the bytes are taken, since an archive may
        // still write to the stream while it closes.
        OArchive ar(os);
        ar << roots;
    }
    return os.str();
}

// Errors from the archive are not caught here; the tests on damaged input depend on seeing them.
// The returned roots own what was loaded, so nodes reached through weak inputs live only as long
// as the roots or their outputs hold them.
template <class IArchive> Nodes loadNodes(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    Nodes roots;
    ar >> roots;
    return roots;
}

// Gives null if the loaded object is of another class, so callers assert the result before using
// it.
template <class T> boost::shared_ptr<T> as(const AlgorithmValidatorPtr& p)
{
    return boost::dynamic_pointer_cast<T>(p);
}

void expectSampleGraph(const Nodes& roots)
{
    ASSERT_EQ(roots.size(), 2u);
    auto dict = as<DictionaryAlgorithmValidator>(roots[0]);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->getName(), "dict");
    auto a = as<ParameterMapAlgorithmValidator>(dict->get("data", "a").lock());
    auto c = as<ParameterMapAlgorithmValidator>(dict->get("results", "c").lock());
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->getName(), "node_a");
    // Shared nodes are one object: the root, the dictionary entry and the outputs.
    EXPECT_EQ(c, roots[1]);
    ASSERT_EQ(a->getOutValidators().size(), 2u);
    auto b = as<ParameterMapAlgorithmValidator>(a->getOutValidators()[0]);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getName(), "node_b");
    EXPECT_EQ(a->getOutValidators()[1], c);
    ASSERT_EQ(b->getOutValidators().size(), 1u);
    EXPECT_EQ(b->getOutValidators()[0], c);
    // Inputs come back in the order of linking: a, then b, then the dictionary, which was linked
    // when c was filed.
    ASSERT_EQ(c->getInValidators().size(), 3u);
    EXPECT_EQ(c->getInValidators()[0].lock(), a);
    EXPECT_EQ(c->getInValidators()[1].lock(), b);
    EXPECT_EQ(c->getInValidators()[2].lock(), dict);
    EXPECT_EQ(dict->getOutValidators(), (Nodes{a, c}));

    EXPECT_EQ(a->getOutBindMap(), (std::map<std::string, int>{{"first", 0}, {"second", 1}}));
    // Both receivers use the name source for position 0, as a is the first input of b and of c.
    EXPECT_EQ(b->getInBindMap(), (std::map<std::string, int>{{"source", 0}}));
    EXPECT_EQ(c->getInBindMap(), (std::map<std::string, int>{{"source", 0}}));

    double x = 0;
    EXPECT_TRUE(ky::getDoubleParameter("x", a->getParameterMap(), x));
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(getParameterString("label", b->getParameterMap()), "b");
    int k = 0;
    const parameter_map_t* nested = ky::findParameterMap("nested", c->getParameterMap());
    ASSERT_TRUE(nested);
    EXPECT_TRUE(getParameter<int>("k", *nested, k));
    EXPECT_EQ(k, 2);

    EXPECT_TRUE(a->isValid());
    EXPECT_FALSE(b->isValid());
    // Loading must not look like an edit: the four nodes come back unchanged.
    for (const AlgorithmValidatorPtr& n : Nodes{dict, a, b, c})
        EXPECT_FALSE(n->isChanged()) << n->getName();
    EXPECT_TRUE(b->getDescriptors().empty());
}

} // namespace

TEST(ValidatorSerialization, GraphWithLinksBindMapsAndDictionarySurvivesBothArchives)
{
    const Nodes graph = sampleGraph();
    expectSampleGraph(loadNodes<ky::BinaryIArchive>(saveNodes<ky::BinaryOArchive>(graph)));
    expectSampleGraph(loadNodes<ky::TextIArchive>(saveNodes<ky::TextOArchive>(graph)));

    // Each node and each class key is written once, however often the node is reached.
    const std::string text = saveNodes<ky::TextOArchive>(graph);
    auto count = [&](const std::string& s)
    {
        std::size_t n = 0;
        // Restarts one character after the last match, so a match that overlaps it would be
        // counted too.
        for (std::size_t p = text.find(s); p != std::string::npos; p = text.find(s, p + 1))
            ++n;
        return n;
    };
    // The text archive writes a string as its length and then its characters. Searching with the 6
    // in front finds the stored name and not some other text that contains it.
    EXPECT_EQ(count("6 node_c"), 1u);
    EXPECT_EQ(count("6 node_a"), 1u);
    EXPECT_EQ(count("36 ky_parameter_map_algorithm_validator"), 1u);
    EXPECT_EQ(count("33 ky_dictionary_algorithm_validator"), 1u);
}

TEST(ValidatorSerialization, SavingClearsTheChangedFlag)
{
    const Nodes graph = sampleGraph();
    // The dictionary is marked by hand, while c is already marked by the value set on it. Both
    // flags have to be cleared by the one save, which reaches the nodes through the roots.
    graph[0]->setChanged(true);
    ASSERT_TRUE(graph[1]->isChanged());
    saveNodes<ky::TextOArchive>(graph);
    EXPECT_FALSE(graph[0]->isChanged());
    EXPECT_FALSE(graph[1]->isChanged());
}

TEST(ValidatorSerialization, ExpiredInputLoadsAsAnEmptyReference)
{
    auto target = dataNode("target");
    {
        auto source = dataNode("source");
        // The target refers weakly to its input, so the source dies with this block and leaves an
        // expired slot in the list.
        ky::linkValidators(source, target);
    }
    ASSERT_EQ(target->getInValidators().size(), 1u);
    ASSERT_TRUE(target->getInValidators()[0].expired());
    const Nodes back = loadNodes<ky::BinaryIArchive>(saveNodes<ky::BinaryOArchive>(Nodes{target}));
    ASSERT_EQ(back.size(), 1u);
    // The empty slot is kept and not skipped, since bind maps store positions in these lists and
    // dropping one would shift the inputs behind it.
    ASSERT_EQ(back[0]->getInValidators().size(), 1u);
    EXPECT_TRUE(back[0]->getInValidators()[0].expired());
}

TEST(ValidatorSerialization, NewerClassVersionIsObsoleteSoftware)
{
    const Nodes one{dataNode("node_a")};
    // Catches runtime_error alone. Boost's archive_exception does not derive from it, so bytes
    // that merely fail to parse would not pass as a version refusal.
    auto expectObsolete = [](auto loadIt, const std::string& bytes, const char* what)
    {
        try
        {
            loadIt(bytes);
            ADD_FAILURE() << what << ": no error";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Obsolete software") << what;
        }
    };

    // Text: the node base's preamble (tracking 0, version 1) stands before the name; the
    // derived class's (tracking 1, version 1) after its key.
    const std::string text = saveNodes<ky::TextOArchive>(one);
    const std::size_t base = text.find(" 0 1 6 node_a");
    const std::size_t derived = text.find("ky_parameter_map_algorithm_validator 1 1");
    ASSERT_NE(base, std::string::npos);
    ASSERT_NE(derived, std::string::npos);
    std::string t1 = text, t2 = text;
    // The match begins with a space, so offset 1 is the tracking digit and offset 3 the version.
    t1[base + 3] = '2';
    // The key has 36 characters. The tracking digit follows at offset 37 and the version at 39. t1
    // and t2 differ from the good text in one digit each, so each refusal is traced to a single
    // class.
    t2[derived + 39] = '2';
    expectObsolete(loadNodes<ky::TextIArchive>, t1, "text, node base");
    expectObsolete(loadNodes<ky::TextIArchive>, t2, "text, parameter-map node");

    // Binary: the base's 32-bit class version just before the name's length.
    std::string binary = saveNodes<ky::BinaryOArchive>(one);
    // The explicit length of 10 covers the four bytes of the name's length and its six letters;
    // without it the search string would end at the first zero byte.
    const std::size_t name = binary.find(std::string("\x06\0\0\0node_a", 10));
    ASSERT_NE(name, std::string::npos);
    ASSERT_EQ(binary[name - 4], 1);
    // The lowest of the four version bytes comes first, so raising this one turns version 1 into
    // 2.
    binary[name - 4] = 2;
    expectObsolete(loadNodes<ky::BinaryIArchive>, binary, "binary, node base");
}

TEST(ValidatorSerialization, LinksThatFormACycleAreRefused)
{
    auto a = dataNode("a");
    auto b = dataNode("b");
    ky::linkValidators(a, b);
    std::ostringstream os;
    {
        // Leaves out the signature and library version that would open the archive. The reader
        // below has to be given the same flag, or it would look for them.
        ky::TextOArchive ar(os, boost::archive::no_header);
        ar << Nodes{a};
    }
    // b's output list, empty (count 0, item version 1), becomes one pointer of the node class
    // (class id 2) to the stored object 0, which is a.
    std::string text = os.str();
    const std::string bOutputs = "1 b 0 1 0 0 0 2 0 0 1 ";
    const std::size_t at = text.find(bOutputs);
    ASSERT_NE(at, std::string::npos) << text;
    // The list count goes from 0 to 1, and "2 0" is added behind the item version as the pointer:
    // class 2, object 0. The rest of b's record is the same.
    text.replace(at, bOutputs.size(), "1 b 0 1 0 0 0 2 0 1 1 2 0 ");

    std::istringstream is(text);
    ky::TextIArchive ar(is, boost::archive::no_header);
    Nodes back;
    try
    {
        // The chain now runs from a to b and back to a. Outputs own their nodes, so such a ring
        // would keep itself alive; loading has to end with an exception.
        ar >> back;
        ADD_FAILURE() << "a cyclic graph was loaded";
    }
    catch (const boost::archive::archive_exception& e)
    {
        EXPECT_NE(std::string(e.what()).find("cycle"), std::string::npos) << e.what();
    }
}

TEST(ValidatorSerialization, DamagedGraphArchivesFailCleanly)
{
    const Nodes graph = sampleGraph();
    // Starts from an intact archive, and the loader drops whatever it manages to build, so tearing
    // down the loaded nodes is part of each attempt.
    const ky::test::FuzzReport binary =
        ky::test::fuzzArchive(saveNodes<ky::BinaryOArchive>(graph),
                              [](const std::string& b) { loadNodes<ky::BinaryIArchive>(b); });
    EXPECT_EQ(binary.failures, 0u) << binary.firstFailure;
    const ky::test::FuzzReport text =
        ky::test::fuzzArchive(saveNodes<ky::TextOArchive>(graph),
                              [](const std::string& b) { loadNodes<ky::TextIArchive>(b); });
    EXPECT_EQ(text.failures, 0u) << text.firstFailure;
}

namespace
{
struct SerializedTestGraph : ky::geometry::Graph2DBase
{
    int payload = 0;
    // base_object also tells Boost how the two classes are related, which it needs because the
    // node holds the graph through a pointer to the base. Saving and loading share this function,
    // so the order of the two steps fixes the stored layout.
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<ky::geometry::Graph2DBase>(*this);
        ar& payload;
    }
};
} // namespace

// The key is stored with the object and leads back to this class when a base pointer is loaded.
// The macro opens Boost's own namespace, so it has to stand at global scope, outside the unnamed
// one.
BOOST_CLASS_EXPORT_GUID(SerializedTestGraph, "test_graph")

TEST(ValidatorSerialization, GraphNodesKeepTheirSharedGraphAndItsProperties)
{
    auto graph = boost::make_shared<SerializedTestGraph>();
    graph->payload = 42;
    (*graph->parameterMap)["scale"] = 2.5;
    auto lines = boost::make_shared<ky::geometry::Graph2DAlgorithmValidator>("lines", graph);
    auto copy = boost::make_shared<ky::geometry::Graph2DAlgorithmValidator>("copy", graph);
    // Only lines is saved as a root; the second node is reached through this link.
    ky::linkValidators(lines, copy);

    for (int kind = 0; kind < 2; ++kind)
    {
        const Nodes back =
            kind == 0 ? loadNodes<ky::BinaryIArchive>(saveNodes<ky::BinaryOArchive>(Nodes{lines}))
                      : loadNodes<ky::TextIArchive>(saveNodes<ky::TextOArchive>(Nodes{lines}));
        auto l = as<ky::geometry::Graph2DAlgorithmValidator>(back.at(0));
        ASSERT_TRUE(l);
        ASSERT_EQ(l->getOutValidators().size(), 1u);
        auto c = as<ky::geometry::Graph2DAlgorithmValidator>(l->getOutValidators()[0]);
        ASSERT_TRUE(c);
        // Checks that the object behind the base pointer came back as the derived class and not as
        // a bare base.
        auto g = boost::dynamic_pointer_cast<SerializedTestGraph>(l->graph);
        ASSERT_TRUE(g);
        // The graph was held by two nodes. Stored twice, it would come back as two objects with
        // equal contents, which the checks on the values alone would not notice.
        EXPECT_EQ(g, c->graph);
        EXPECT_EQ(g->payload, 42);
        double scale = 0;
        EXPECT_TRUE(ky::getDoubleParameter("scale", *g->parameterMap, scale));
        EXPECT_EQ(scale, 2.5);
    }
}

// Loading through a base pointer finds the class by its key, and find returns null for a key that
// is not registered. Archives contain these strings, so changing one here and in the code would
// make archives that hold the old one unreadable.
TEST(ValidatorSerialization, ExportKeysAndTheirOldLayoutTwinsAreRegistered)
{
    for (const char* key :
         {"ky_parameter_map_t", "ky_algorithm_validator", "ky_parameter_map_algorithm_validator",
          "ky_dictionary_algorithm_validator", "ky_graph2D_algorithm_validator",
          "__shared_ptr_ky_algorithm_validator",
          "__shared_ptr_ky_parameter_map_algorithm_validator",
          "__shared_ptr_ky_dictionary_algorithm_validator",
          "__shared_ptr_ky_graph2D_algorithm_validator", "__shared_ptr_ky_graph2D_base"})
        EXPECT_NE(boost::serialization::extended_type_info::find(key), nullptr) << key;
}
