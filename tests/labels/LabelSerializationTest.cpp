// Stored form of the labels: every kind survives text and binary archives through a pointer to
// the base, with its kind, points, texts and sample text; version 1 sample labels are read and
// written again as version 2; newer versions and damaged streams are refused.

#define TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR
#include "support/ArchiveFuzz.h"

#include "LabelTestSupport.h"

#include "core/Archive.h"
#include "core/Text.h"
#include "labels/LabelSerialization.h"
#include "support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace
{

using namespace labels_test;
using namespace Termivo;
typedef boost::shared_ptr<LabelValidator> Ptr;

template <class OArchive> std::string save(const Ptr& label)
{
    return ky::test::saveToBytes<OArchive>(label);
}

template <class IArchive> Ptr load(const std::string& bytes)
{
    Ptr label;
    ky::test::loadFromBytes<IArchive>(bytes, label);
    return label;
}

/// A label of each kind with its own points, a text outside ASCII and a name.
std::vector<Ptr> everyKind()
{
    auto screen = boost::make_shared<ScreenLabelValidator>(L"screen");
    auto world = boost::make_shared<WorldLabelValidator>(L"world");
    auto directed = boost::make_shared<WorldDirectedLabelValidator>(L"directed");
    auto dimension = boost::make_shared<WorldDimensionLabelValidator>(L"dimension");
    auto sample = boost::make_shared<WorldSampleLabelValidator>(L"sample");
    const std::vector<Ptr> labels{screen, world, directed, dimension, sample};
    const char* kinds[] = {"__screen__", "__world__", "__world_directed__",
                           "__world_dimension__", "__world_sample__"};
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        parameter_map_t& map = labelMap(*labels[i]);
        map["__descriptor_name__"] = std::string(kinds[i]);
        map["text"] = std::wstring(L"T = 20 \u00b0C <temp>");
        map["name"] = std::wstring(L"N\u00e4me ") + std::to_wstring(i);
        map["layer"] = int(i + 1);
        labels[i]->buildDescriptors();
    }
    labelMap(*screen)["position"] = vec2f(0.25f, 0.75f);
    for (std::size_t i = 1; i < labels.size(); ++i)
        labels[i]->setPoint(0, vec3f(1.5f, -2.25f, 0.125f));
    directed->setPoint(1, vec3f(3, 4, 5));
    dimension->setPoint(2, vec3f(6, 7, 8));
    dimension->validate();
    return labels;
}

/// The kind-independent checks of a label read back against the one written.
void expectSameLabel(const LabelValidator& written, const Ptr& read)
{
    ASSERT_TRUE(read);
    EXPECT_EQ(typeid(*read), typeid(written));
    EXPECT_EQ(read->getName(), written.getName());
    EXPECT_EQ(read->getAnchorCount(), written.getAnchorCount());
    EXPECT_EQ(read->getViewportHeight(), 1);
    EXPECT_EQ(read->getDescriptors().size(), 5u);
    const parameter_map_t& a = *written.getLabelMap();
    const parameter_map_t* b = read->getLabelMap();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->size(), a.size());
    for (const char* key : {"text", "name", "dimension"})
        EXPECT_EQ(getParameterWString(key, *b), getParameterWString(key, a)) << key;
    EXPECT_EQ(getParameterString("__descriptor_name__", *b),
              getParameterString("__descriptor_name__", a));
    EXPECT_EQ(read->getLayer(), written.getLayer());
    for (int i = 0; i < written.getPointCount(); ++i)
    {
        vec3f p, q;
        ASSERT_EQ(read->getPoint(i, q), written.getPoint(i, p)) << i;
        EXPECT_EQ(q, p) << i;
    }
    vec2f p, q;
    EXPECT_EQ(getParameter("position", *b, q), getParameter("position", a, p));
    EXPECT_EQ(q, p);
}

template <class OArchive, class IArchive> void roundTripEveryKind()
{
    for (const Ptr& label : everyKind())
    {
        SCOPED_TRACE(label->getName());
        // Stored descriptors never override the program's.
        label->setDescriptors(ParameterVector(2));
        const Ptr read = load<IArchive>(save<OArchive>(label));
        expectSameLabel(*label, read);
    }
}

TEST(LabelStoredForm, EveryKindRoundTripsInTextAndBinary)
{
    roundTripEveryKind<ky::TextOArchive, ky::TextIArchive>();
    roundTripEveryKind<ky::BinaryOArchive, ky::BinaryIArchive>();
}

// Projects hold their labels as nodes of the validator graph.
TEST(LabelStoredForm, LabelsLoadThroughPointersToTheNodeBase)
{
    for (const Ptr& label : everyKind())
    {
        const ky::AlgorithmValidatorPtr node = label;
        ky::AlgorithmValidatorPtr read;
        ky::test::loadFromBytes<ky::BinaryIArchive>(ky::test::saveToBytes<ky::BinaryOArchive>(node),
                                                    read);
        expectSameLabel(*label, boost::dynamic_pointer_cast<LabelValidator>(read));
    }
}

// The empty test node is known by its key: it goes through a pointer to the node base and comes
// back as itself, in both archive kinds, with nothing stored but its key.
TEST(LabelStoredForm, TestNodeRoundTripsByItsKey)
{
    const ky::AlgorithmValidatorPtr node = boost::make_shared<Termivo::Test>();
    const std::string text = ky::test::saveToBytes<ky::TextOArchive>(node);
    EXPECT_NE(text.find("termivo_test_validator"), std::string::npos);
    ky::AlgorithmValidatorPtr fromText, fromBinary;
    ky::test::loadFromBytes<ky::TextIArchive>(text, fromText);
    ky::test::loadFromBytes<ky::BinaryIArchive>(ky::test::saveToBytes<ky::BinaryOArchive>(node),
                                                fromBinary);
    for (const ky::AlgorithmValidatorPtr& read : {fromText, fromBinary})
    {
        ASSERT_TRUE(read);
        EXPECT_EQ(typeid(*read), typeid(Termivo::Test));
    }
}

TEST(LabelStoredForm, SampleTextSurvivesBothArchivesAsUtf8)
{
    auto sample = boost::make_shared<WorldSampleLabelValidator>(L"s");
    // The sample text is written by sampling; an archive is the other way to set it.
    const std::string text = save<ky::TextOArchive>(sample);
    const std::string utf8 = "21.5 \xc2\xb0" "C";
    const std::string withText =
        text.substr(0, text.rfind("0 ")) + std::to_string(utf8.size()) + " " + utf8 + "\n";
    const Ptr read = load<ky::TextIArchive>(withText);
    auto s = boost::dynamic_pointer_cast<WorldSampleLabelValidator>(read);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getSampleText(), L"21.5 \u00b0C");
    EXPECT_EQ(s->getText(*s->getLabelMap()), L"Empty label21.5 \u00b0C");
    for (int binary = 0; binary < 2; ++binary)
    {
        const Ptr again = binary ? load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(read))
                                 : load<ky::TextIArchive>(save<ky::TextOArchive>(read));
        auto t = boost::dynamic_pointer_cast<WorldSampleLabelValidator>(again);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getSampleText(), L"21.5 \u00b0C");
    }
    // The text archive holds the UTF-8 bytes, not 32-bit characters.
    EXPECT_NE(save<ky::TextOArchive>(read).find(utf8), std::string::npos);
}

/// A text archive of a sample label with sample text `sample`, rewritten as the class version
/// `version` would store it (version 1: the text wide under "sample").
std::string sampleArchiveOfVersion(const std::wstring& sample, int version)
{
    const auto stringToken = [](const auto& s)
    {
        std::ostringstream os;
        {
            ky::TextOArchive ar(os, boost::archive::no_header);
            ar << s;
        }
        std::string t = os.str();
        while (!t.empty() && (t.front() == ' ' || t.front() == '\n'))
            t.erase(0, 1);
        return t;
    };
    auto label = boost::make_shared<WorldSampleLabelValidator>(L"old");
    std::string text = save<ky::TextOArchive>(label);
    const std::string key = "termivo_world_sample_label_validator 1 2";
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, key.size(),
                 "termivo_world_sample_label_validator 1 " + std::to_string(version));
    const std::size_t tail = text.rfind("0 ");
    std::string stored;
    if (version < 2)
        stored = stringToken(sample);
    else
    {
        std::string utf8;
        ky::toNarrow(sample, utf8);
        stored = stringToken(utf8);
    }
    return text.substr(0, tail) + stored;
}

TEST(LabelStoredForm, VersionOneSampleTextIsReadAndWrittenAgainAsVersionTwo)
{
    const Ptr read = load<ky::TextIArchive>(sampleArchiveOfVersion(L"Brick \u00b0", 1));
    auto sample = boost::dynamic_pointer_cast<WorldSampleLabelValidator>(read);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->getSampleText(), L"Brick \u00b0");
    const std::string again = save<ky::TextOArchive>(read);
    EXPECT_NE(again.find("termivo_world_sample_label_validator 1 2"), std::string::npos);
    const std::size_t tail = again.rfind("8 Brick \xc2\xb0");
    ASSERT_NE(tail, std::string::npos);
    EXPECT_EQ(again.find_first_not_of(" \n", tail + 10), std::string::npos);
}

TEST(LabelStoredForm, NewerVersionsAreObsoleteSoftware)
{
    try
    {
        load<ky::TextIArchive>(sampleArchiveOfVersion(L"x", 3));
        FAIL() << "a version 3 sample label was read";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
    // Also for a base class of the chain: the world label part of a directed label.
    auto directed = boost::make_shared<WorldDirectedLabelValidator>(L"d");
    std::string text = save<ky::TextOArchive>(directed);
    const std::string key = "termivo_world_directed_label_validator 1 1";
    ASSERT_NE(text.find(key), std::string::npos);
    // The pointer header is followed by the object id and the class records of the bases,
    // each "<tracking> <version>"; the first is the world label's.
    const std::size_t bases = text.find('\n', text.find(key)) + 1;
    ASSERT_EQ(text.substr(bases, 6), "0 1 1\n");
    text.replace(bases, 6, "0 1 2\n");
    try
    {
        load<ky::TextIArchive>(text);
        FAIL() << "a version 2 world label part was read";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}

TEST(LabelStoredForm, OlderLabelsGainMissingPropertiesAndKeepStoredValues)
{
    auto world = boost::make_shared<WorldLabelValidator>(L"w");
    parameter_map_t& map = labelMap(*world);
    map["__descriptor_name__"] = std::string("__world__");
    world->buildDescriptors();
    map.erase("show_view_interpolation");
    map["position"] = std::string("kept as it is");
    map["border_active"] = false;
    const Ptr read = load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(world));
    ASSERT_TRUE(read);
    const parameter_map_t& loaded = *read->getLabelMap();
    EXPECT_TRUE(ky::boolParameter("show_view_interpolation", loaded));
    EXPECT_EQ(getParameterString("position", loaded), "kept as it is");
    EXPECT_FALSE(ky::boolParameter("border_active", loaded));
}

// The sample label's archive holds the whole chain (base, world, directed, sample) and both
// string kinds.
TEST(LabelStoredForm, DamagedArchivesThrowAndNeverCrash)
{
    const Ptr sample = everyKind()[4];
    ky::test::FuzzOptions options;
    options.iterations = 800;
    const auto text = ky::test::fuzzArchive(
        save<ky::TextOArchive>(sample), [](const std::string& bytes)
        { load<ky::TextIArchive>(bytes); }, options);
    EXPECT_EQ(text.failures, 0u) << text.firstFailure;
    EXPECT_GT(text.rejected, 0u);
    const auto binary = ky::test::fuzzArchive(
        save<ky::BinaryOArchive>(sample), [](const std::string& bytes)
        { load<ky::BinaryIArchive>(bytes); }, options);
    EXPECT_EQ(binary.failures, 0u) << binary.firstFailure;
    EXPECT_GT(binary.rejected, 0u);

    // Every cut through the stored label is an archive error, also one inside the sample text
    // at the very end.
    for (int binaryArchive = 0; binaryArchive < 2; ++binaryArchive)
    {
        const std::string bytes = binaryArchive ? save<ky::BinaryOArchive>(sample)
                                                : save<ky::TextOArchive>(sample);
        std::vector<std::size_t> cuts;
        for (std::size_t n = 0; n + 2 < bytes.size(); n += 29)
            cuts.push_back(n);
        cuts.push_back(bytes.size() - 3);
        for (std::size_t n : cuts)
        {
            const std::string cut = bytes.substr(0, n);
            EXPECT_THROW(binaryArchive ? load<ky::BinaryIArchive>(cut) : load<ky::TextIArchive>(cut),
                         std::exception)
                << (binaryArchive ? "binary" : "text") << " cut at " << n << " of " << bytes.size();
        }
    }
}

} // namespace
