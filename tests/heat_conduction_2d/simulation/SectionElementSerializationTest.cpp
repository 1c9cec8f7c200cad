// Stored forms of the section elements and their results: every member in both archive kinds,
// shared elements stay shared, a base pointer loads the derived record its export key names,
// the texts keep non-ASCII letters, older versions fill only what they hold (wide-string texts
// included), newer versions and out-of-range numbers are refused.

#include "core/SharedPtrSerialization.h"

#include "heat_conduction_2d/simulation/SectionElementResultsInputSerialization.h"
#include "heat_conduction_2d/simulation/SectionElementSerialization.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/VecSerialization.h"
#include "heat_conduction_2d/MaterialSerialization.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace old_forms
{
using namespace ky::heat_conduction_2d;

/// The base part as versions 1 (members 1 to 11) and 3 (and the result as a wide string) wrote
/// it.
struct BaseOld : SectionElementResultsInput
{
    // The version passed in while saving is the one registered for the type being saved, so this
    // one body writes both old layouts: BaseV1 arrives with 1 and stops after result_type, BaseV3
    // arrives with 3 and goes through all the branches.
    template <class A> void serialize(A& ar, unsigned version)
    {
        // The archives hold members by position, without names, so this order is the stored
        // format. Swapping two members here would feed the loader the wrong values.
        ar& start_boundary& end_boundary& start& end& thicknesses& extremities& resistances&
            vapour_diffusions& widths& materials& result_type;
        if (version >= 2)
            ar& print_size& materials_params;
        // result is a std::wstring in the struct and goes out as one here, which is the form
        // version 3 has to show.
        if (version >= 3)
            ar& result;
    }
};
// Adds no members. It exists because Boost keeps one class version per type, so each old version
// needs a type of its own.
struct BaseV1 : BaseOld
{
};
struct BaseV3 : BaseOld
{
};

/// A 13788 record of version 1 (members 1 to 15) over the current base part.
struct Glaser13788V1 : SectionElementResultsInput
{
    // Braces still mean "twelve copies of {1.5, 2.5}" here: 12 does not convert implicitly to a
    // std::vector<double>, so the count-and-value constructor is chosen.
    std::vector<std::vector<double>> monthly{12, std::vector<double>{1.5, 2.5}};
    // Parentheses are needed for plain doubles. Written as {12, 0.25} this would be a list of two
    // numbers instead of twelve times 0.25.
    std::vector<double> perMonth = std::vector<double>(12, 0.25);
    std::vector<double> lists{0.0, 0.5};
    double total = 0.125, maximum = 0.5;
    // This int start hides the point of the same name in the base. Both are stored: the point
    // through the base part, the int among the members below.
    int start = 10, evaporation = 3, worst = 1;
    template <class A> void serialize(A& ar, unsigned)
    {
        // The base goes first and as a class record of its own, so it carries the current base
        // version although the record around it is version 1.
        ar& boost::serialization::base_object<SectionElementResultsInput>(*this);
        // One sample stands in for several members of the same shape: five monthly lists, one
        // per-month list, three plain lists, two totals and three months. With the base part that
        // makes the 15 members of version 1.
        ar& monthly& monthly& monthly& monthly& monthly& perMonth& lists& lists& lists& total&
            maximum& start& evaporation& worst;
    }
};

/// A simulation-based Glaser record of version 1: its unit as a wide string.
struct GlaserSimulationV1 : SectionElementResultsInput
{
    std::vector<double> lists{1, 2, 3};
    double total = 0.5, maximum = 0.75;
    int first = 7, second = 9;
    std::wstring unit = L"kg/m\u00b2";
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& boost::serialization::base_object<SectionElementResultsInput>(*this);
        // The same list is written five times, once for each list member of the simulation record.
        // The wide unit closes the record.
        ar& lists& lists& lists& lists& lists& total& maximum& first& second& unit;
    }
};

// Writes no members, so a type derived from it leaves just its class information, version
// included, in the archive. That suffices for a loader that must refuse by version before reading
// members.
struct Empty
{
    template <class A> void serialize(A&, unsigned) {}
};
struct ElementV2 : Empty
{
};
struct BaseV5 : Empty
{
};
} // namespace old_forms

// These macros specialise a Boost template, so they stand at global scope, outside old_forms. They
// must also come before the first save of these types, or the saves would use the default version
// 0.
BOOST_CLASS_VERSION(old_forms::BaseV1, 1)
BOOST_CLASS_VERSION(old_forms::BaseV3, 3)
BOOST_CLASS_VERSION(old_forms::Glaser13788V1, 1)
BOOST_CLASS_VERSION(old_forms::GlaserSimulationV1, 1)
BOOST_CLASS_VERSION(old_forms::ElementV2, 2)
BOOST_CLASS_VERSION(old_forms::BaseV5, 5)

namespace
{

using namespace ky::heat_conduction_2d;
typedef ky::math::vec2<double> vec2;

// The archive type is named by the caller and the item types are deduced. Several items go into
// one archive in argument order, so the matching load must list its targets in the same order.
template <class OArchive, class... T> std::string saveElements(const T&... items)
{
    return ky::test::saveToBytes<OArchive>(items...);
}

template <class IArchive, class... T> void loadElements(const std::string& bytes, T&... items)
{
    ky::test::loadFromBytes<IArchive>(bytes, items...);
}

/// Writes `saved` in one kind and reads it back in the same kind.
template <class T> void elementRoundTrip(bool binary, const T& saved, T& loaded)
{
    // Writer and reader have to be of the same kind, because a text archive cannot be read as a
    // binary one or the reverse.
    if (binary)
        loadElements<ky::BinaryIArchive>(saveElements<ky::BinaryOArchive>(saved), loaded);
    else
        loadElements<ky::TextIArchive>(saveElements<ky::TextOArchive>(saved), loaded);
}

// The superscript two is one wide character but two bytes in UTF-8, C2 B2. The search in the text
// archive further down relies on that.
const std::wstring kUnit = L"g/m\u00b2";
// Mixes letters that take two bytes in UTF-8, such as U+00E8, with U+2713, which takes three, so a
// conversion limited to Latin letters would not bring the text back.
const std::wstring kVerdict =
    L"Condensa a gennaio, evapora entro ottobre: \u00e8 \u00abok\u00bb \u2713";

// Also fills the old forms, since they derive from the same struct. The values should differ from
// the initial ones, otherwise a member lost in storage would go unnoticed: print_size is 640 by -3
// here against an initial 500 by 250.
void fillBase(SectionElementResultsInput& r)
{
    r.start_boundary = 2;
    r.end_boundary = -1;
    r.start = vec2(0.25, -1.5);
    r.end = vec2(0.75, 3.0);
    r.thicknesses = {0.1, 0.2};
    // Each pair is the start and end of one layer, the running sums of the thicknesses: 0.1 gives
    // 0 to 0.1, and 0.2 more gives 0.1 to 0.3.
    r.extremities = {{0.0, 0.1}, {0.1, 0.3}};
    r.resistances = {0.5, 1.25};
    r.vapour_diffusions = {10, 1};
    r.widths = {1, 1.2};
    Material m;
    m.name = L"Intonaco \u00e0 calce";
    m.conductivity = vec2(0.7, 0.7);
    r.materials = {m, m};
    r.result_type = "condensation_evaporates";
    r.print_size = ky::math::vec2<int>(640, -3);
    parameter_map_t params;
    // The explicit std::string matters: a bare literal would be held as a const char*, and the
    // any_cast<std::string> in expectSameBase would throw.
    params["name"] = std::string("Intonaco");
    params["lambda"] = 0.7;
    r.materials_params = {params};
    r.result = kVerdict;
}

// Numbers are compared exactly, without tolerance, so the text archive must write enough digits to
// restore the same double.
void expectSameBase(const SectionElementResultsInput& a, const SectionElementResultsInput& b)
{
    EXPECT_EQ(a.start_boundary, b.start_boundary);
    EXPECT_EQ(a.end_boundary, b.end_boundary);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.thicknesses, b.thicknesses);
    EXPECT_EQ(a.extremities, b.extremities);
    EXPECT_EQ(a.resistances, b.resistances);
    EXPECT_EQ(a.vapour_diffusions, b.vapour_diffusions);
    EXPECT_EQ(a.widths, b.widths);
    EXPECT_EQ(a.materials, b.materials);
    EXPECT_EQ(a.result_type, b.result_type);
    EXPECT_EQ(a.print_size, b.print_size);
    // Guards the indexing below. A failed ASSERT leaves only this helper: the loop and the result
    // check are skipped, but the calling test goes on.
    ASSERT_EQ(a.materials_params.size(), b.materials_params.size());
    for (std::size_t i = 0; i < a.materials_params.size(); ++i)
    {
        // boost::any has no equality operator, so the known keys are compared through typed casts.
        // A missing key or a changed type throws, which fails the test as well.
        EXPECT_EQ(boost::any_cast<std::string>(a.materials_params[i].at("name")),
                  boost::any_cast<std::string>(b.materials_params[i].at("name")));
        EXPECT_EQ(boost::any_cast<double>(a.materials_params[i].at("lambda")),
                  boost::any_cast<double>(b.materials_params[i].at("lambda")));
    }
    EXPECT_EQ(a.result, b.result);
}

// Builds a new, valid record on each call, so a test may alter its copy without affecting the
// others.
boost::shared_ptr<SectionElementResultsInputGlaser13788> glaser13788()
{
    auto g = boost::make_shared<SectionElementResultsInputGlaser13788>();
    fillBase(*g);
    // The monthly lists need twelve entries, one per month; the range test shows that a list of 5
    // is refused.
    g->temperatures.assign(12, {20.0, 5.5, -1.25});
    g->pressures.assign(12, {2337, 901, 560});
    g->intersected_pressures.assign(12, {1200, 800, 560});
    g->humidity_produced.assign(12, {0, 0.01, 0});
    g->humidity_content.assign(12, {0, 0.02, 0});
    g->per_month_humidity_content.assign(12, 0.02);
    g->relative_widths = {0, 1, 1.2};
    g->condensation_balance = {0, -0.01, 0};
    g->condensation_maximum = {0, 0.05, 0};
    g->total_condensation = 0.05;
    g->maximum_condensation = 0.06;
    // Months count from 0, so 10 is valid and 12 is already out of range.
    g->start_month = 10;
    g->evaporation_month = 4;
    g->worst_month = 0;
    // These three sit on the edge of what is accepted: print month -2, width type 2 and label type
    // 5 load, while -3, 3 and 6 are refused in the range test.
    g->print_month = -2;
    g->width_type = 2;
    g->label_type = 5;
    // The range test overwrites entry 1, so this list must keep at least two entries.
    g->condensation_maximum_month = {0, 1, 0};
    g->condensation_unit = kUnit;
    return g;
}

void expectSame13788(const SectionElementResultsInputGlaser13788& a,
                     const SectionElementResultsInputGlaser13788& b)
{
    expectSameBase(a, b);
    EXPECT_EQ(a.temperatures, b.temperatures);
    EXPECT_EQ(a.pressures, b.pressures);
    EXPECT_EQ(a.intersected_pressures, b.intersected_pressures);
    EXPECT_EQ(a.humidity_produced, b.humidity_produced);
    EXPECT_EQ(a.humidity_content, b.humidity_content);
    EXPECT_EQ(a.per_month_humidity_content, b.per_month_humidity_content);
    EXPECT_EQ(a.relative_widths, b.relative_widths);
    EXPECT_EQ(a.condensation_balance, b.condensation_balance);
    EXPECT_EQ(a.condensation_maximum, b.condensation_maximum);
    EXPECT_EQ(a.total_condensation, b.total_condensation);
    EXPECT_EQ(a.maximum_condensation, b.maximum_condensation);
    EXPECT_EQ(a.start_month, b.start_month);
    EXPECT_EQ(a.evaporation_month, b.evaporation_month);
    EXPECT_EQ(a.worst_month, b.worst_month);
    EXPECT_EQ(a.print_month, b.print_month);
    EXPECT_EQ(a.width_type, b.width_type);
    EXPECT_EQ(a.label_type, b.label_type);
    EXPECT_EQ(a.condensation_maximum_month, b.condensation_maximum_month);
    EXPECT_EQ(a.condensation_unit, b.condensation_unit);
}

TEST(SectionElementSerialization, SharedElementsStaySharedInBothKinds)
{
    auto a = boost::make_shared<SectionElement>();
    a->v1 = vec2(0, 0);
    a->v2 = vec2(1.5, 0.25);
    a->width = 0.3;
    a->length_offset = -0.125;
    a->width_offset = 0.0625;
    // A narrow string holding the UTF-8 bytes of one accented letter; it has to come back byte for
    // byte.
    a->parameter_map["name"] = std::string("Sezione \xc3\xa0");
    auto b = boost::make_shared<SectionElement>();
    // Most members keep their initial values, so an element with an empty parameter map is stored
    // too.
    b->v2 = vec2(0, 2);
    // The first element appears twice, so the archive has to recognise the repeated pointer
    // instead of storing a second object.
    const section_element_vector_t saved{a, b, a};
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        section_element_vector_t loaded;
        elementRoundTrip(binary, saved, loaded);
        ASSERT_EQ(loaded.size(), 3u);
        // Compares the pointers, not the contents: entries 0 and 2 must be one object again, and
        // entry 1 a different one.
        EXPECT_EQ(loaded[0], loaded[2]);
        EXPECT_NE(loaded[0], loaded[1]);
        EXPECT_EQ(loaded[0]->v2, a->v2);
        EXPECT_EQ(loaded[0]->width, a->width);
        EXPECT_EQ(loaded[0]->length_offset, a->length_offset);
        EXPECT_EQ(loaded[0]->width_offset, a->width_offset);
        EXPECT_EQ(boost::any_cast<std::string>(loaded[0]->parameter_map.at("name")),
                  "Sezione \xc3\xa0");
        EXPECT_EQ(loaded[1]->v2, b->v2);
        EXPECT_EQ(loaded[1]->parameter_map.size(), b->parameter_map.size());
    }
}

TEST(SectionElementSerialization, EveryResultsKindLoadsAsItselfBehindABasePointer)
{
    auto sample = boost::make_shared<SectionElementResultsInputSample>();
    fillBase(*sample);
    // The empty list in the middle checks that each inner list keeps its own length.
    sample->samples = {{1, 2, 3}, {}, {4.5}};
    auto simulation = boost::make_shared<SectionElementResultsInputGlaserSimulation>();
    fillBase(*simulation);
    simulation->temperatures = {20, 10, 0};
    simulation->pressures = {2337, 1228, 611};
    simulation->intersected_pressures = {1200, 900, 611};
    simulation->humidity_content = {0, 0.001, 0};
    simulation->relative_widths = {0, 1, 1.2};
    simulation->total_condensation = 0.001;
    simulation->maximum_condensation = 0.002;
    simulation->reserved_first = 3;
    simulation->reserved_second = -4;
    simulation->condensation_unit = kUnit;
    auto plain = boost::make_shared<SectionElementResultsInput>();
    fillBase(*plain);
    const auto g = glaser13788();

    // All four are held through the base pointer type, so the archive must record which class each
    // one is. The checks below depend on this order.
    const section_element_results_input_list_t saved{g, sample, simulation, plain};
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        section_element_results_input_list_t loaded;
        elementRoundTrip(binary, saved, loaded);
        ASSERT_EQ(loaded.size(), 4u);
        const auto g2 = queryResultsInput<SectionElementResultsInputGlaser13788>(loaded[0]);
        ASSERT_TRUE(g2);
        expectSame13788(*g, *g2);
        const auto s2 = boost::dynamic_pointer_cast<SectionElementResultsInputSample>(loaded[1]);
        ASSERT_TRUE(s2);
        expectSameBase(*sample, *s2);
        EXPECT_EQ(s2->samples, sample->samples);
        const auto m2 =
            boost::dynamic_pointer_cast<SectionElementResultsInputGlaserSimulation>(loaded[2]);
        ASSERT_TRUE(m2);
        expectSameBase(*simulation, *m2);
        EXPECT_EQ(m2->temperatures, simulation->temperatures);
        EXPECT_EQ(m2->pressures, simulation->pressures);
        EXPECT_EQ(m2->intersected_pressures, simulation->intersected_pressures);
        EXPECT_EQ(m2->humidity_content, simulation->humidity_content);
        EXPECT_EQ(m2->relative_widths, simulation->relative_widths);
        EXPECT_EQ(m2->total_condensation, simulation->total_condensation);
        EXPECT_EQ(m2->maximum_condensation, simulation->maximum_condensation);
        EXPECT_EQ(m2->reserved_first, 3);
        EXPECT_EQ(m2->reserved_second, -4);
        EXPECT_EQ(m2->condensation_unit, kUnit);
        // Must precede the typeid check, because dereferencing a null pointer inside typeid
        // throws.
        ASSERT_TRUE(loaded[3]);
        // A cast to the base would succeed for a derived object too, so the exact dynamic type is
        // compared.
        EXPECT_EQ(typeid(*loaded[3]), typeid(SectionElementResultsInput));
        expectSameBase(*plain, *loaded[3]);
    }
    // Writing leaves the texts of the object alone.
    EXPECT_EQ(g->condensation_unit, kUnit);
    EXPECT_EQ(g->result, kVerdict);

    // The derived record names its class by its export key, and its texts are UTF-8.
    const std::string text = saveElements<ky::TextOArchive>(saved);
    // The key is in the text because the object was saved through a base pointer; an object saved
    // by value carries no class name.
    EXPECT_NE(text.find("ky_heat_conduction_2d_seri_glaser_13788"), std::string::npos);
    EXPECT_NE(text.find("g/m\xc2\xb2"), std::string::npos);
}

TEST(SectionElementSerialization, OlderVersionsKeepTheInitialValuesOfWhatTheyLack)
{
    old_forms::BaseV1 v1;
    fillBase(v1);
    old_forms::BaseV3 v3;
    fillBase(v3);
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        // One archive each: their class records differ.
        SectionElementResultsInput a, b;
        if (binary)
        {
            // Works across two types because a record saved by value holds a class version but no
            // class name. In a shared archive the writer would emit class information for two
            // types, while the reader, with one target type, would expect it once.
            loadElements<ky::BinaryIArchive>(saveElements<ky::BinaryOArchive>(v1), a);
            loadElements<ky::BinaryIArchive>(saveElements<ky::BinaryOArchive>(v3), b);
        }
        else
        {
            loadElements<ky::TextIArchive>(saveElements<ky::TextOArchive>(v1), a);
            loadElements<ky::TextIArchive>(saveElements<ky::TextOArchive>(v3), b);
        }
        EXPECT_EQ(a.start, v1.start);
        EXPECT_EQ(a.materials, v1.materials);
        EXPECT_EQ(a.result_type, v1.result_type);
        // fillBase put 640 by -3 into v1, but version 1 does not write print_size, so 500 by 250
        // can come only from the initial value of the target.
        EXPECT_EQ(a.print_size, ky::math::vec2<int>(500, 250));
        EXPECT_TRUE(a.materials_params.empty());
        EXPECT_TRUE(a.result.empty());
        // Version 3 holds the result as a wide string.
        expectSameBase(v3, b);
    }

    // These two can share an archive, as each old type pairs with one current type and both sides
    // meet the common base in the same order.
    const old_forms::Glaser13788V1 g1;
    const old_forms::GlaserSimulationV1 s1;
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        SectionElementResultsInputGlaser13788 g;
        SectionElementResultsInputGlaserSimulation s;
        if (binary)
            loadElements<ky::BinaryIArchive>(saveElements<ky::BinaryOArchive>(g1, s1), g, s);
        else
            loadElements<ky::TextIArchive>(saveElements<ky::TextOArchive>(g1, s1), g, s);
        EXPECT_EQ(g.humidity_content, g1.monthly);
        // The per-month list follows five monthly lists, so reading one too many or too few would
        // land on data of another shape.
        EXPECT_EQ(g.per_month_humidity_content, g1.perMonth);
        EXPECT_EQ(g.condensation_maximum, g1.lists);
        EXPECT_EQ(g.maximum_condensation, 0.5);
        EXPECT_EQ(g.start_month, 10);
        EXPECT_EQ(g.evaporation_month, 3);
        EXPECT_EQ(g.worst_month, 1);
        // From here on the members are absent from version 1 and must still have the values the
        // new object started with.
        EXPECT_EQ(g.print_month, 0);
        EXPECT_EQ(g.width_type, 0);
        EXPECT_EQ(g.label_type, 0);
        EXPECT_TRUE(g.condensation_maximum_month.empty());
        EXPECT_TRUE(g.condensation_unit.empty());

        EXPECT_EQ(s.relative_widths, s1.lists);
        EXPECT_EQ(s.maximum_condensation, 0.75);
        // The two integers written as 7 and 9 arrive in the reserved members, in that order.
        EXPECT_EQ(s.reserved_first, 7);
        EXPECT_EQ(s.reserved_second, 9);
        EXPECT_EQ(s.condensation_unit, L"kg/m\u00b2");
    }
}

template <class Old, class Current> void expectObsolete()
{
    for (bool binary : {false, true})
    {
        Current c;
        // Only std::runtime_error is caught. Boost's archive_exception does not derive from it, so
        // a loader that ran into the end of the data before checking the version would fail the
        // test with an uncaught exception.
        try
        {
            if (binary)
                loadElements<ky::BinaryIArchive>(saveElements<ky::BinaryOArchive>(Old()), c);
            else
                loadElements<ky::TextIArchive>(saveElements<ky::TextOArchive>(Old()), c);
            // Reached only if the load returned normally, which means the version was accepted.
            ADD_FAILURE() << "a newer version was read";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Obsolete software");
        }
    }
}

TEST(SectionElementSerialization, NewerVersionsAreObsoleteSoftware)
{
    // Old names the type that supplies the too-high version, Current the type that has to refuse
    // it: 2 for the element, 5 for the base part.
    expectObsolete<old_forms::ElementV2, SectionElement>();
    expectObsolete<old_forms::BaseV5, SectionElementResultsInput>();
}

TEST(SectionElementSerialization, NumbersOutOfTheirRangesAreRefused)
{
    // Each case changes one member of an otherwise valid record, so a refusal can be traced to
    // that member.
    const struct
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(SectionElementResultsInputGlaser13788&);
    } cases[] = {
        {"monthly list of 5",
         [](SectionElementResultsInputGlaser13788& g) { g.temperatures.resize(5); }},
        {"per-month list of 11",
         [](SectionElementResultsInputGlaser13788& g) { g.per_month_humidity_content.resize(11); }},
        {"start month 12", [](SectionElementResultsInputGlaser13788& g) { g.start_month = 12; }},
        {"worst month -2", [](SectionElementResultsInputGlaser13788& g) { g.worst_month = -2; }},
        {"maximum month 40",
         [](SectionElementResultsInputGlaser13788& g) { g.condensation_maximum_month[1] = 40; }},
        {"print month -3", [](SectionElementResultsInputGlaser13788& g) { g.print_month = -3; }},
        {"width type 3", [](SectionElementResultsInputGlaser13788& g) { g.width_type = 3; }},
        {"label type 6", [](SectionElementResultsInputGlaser13788& g) { g.label_type = 6; }},
        {"start boundary -2",
         [](SectionElementResultsInputGlaser13788& g) { g.start_boundary = -2; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto g = glaser13788();
        c.spoil(*g);
        // Saved through the base pointer, so the error must also get out of the polymorphic load,
        // not just out of a load by value.
        const section_element_results_input_ptr_t saved = g;
        section_element_results_input_ptr_t loaded;
        // Saving and loading both run inside the macro, so the test accepts a refusal on either
        // side. The expected type is archive_exception, unlike the std::runtime_error for a
        // version that is too new.
        EXPECT_THROW(loadElements<ky::TextIArchive>(saveElements<ky::TextOArchive>(saved), loaded),
                     boost::archive::archive_exception);
        EXPECT_THROW(
            loadElements<ky::BinaryIArchive>(saveElements<ky::BinaryOArchive>(saved), loaded),
            boost::archive::archive_exception);
    }
}

} // namespace
