// Stored form of the simulation result. Invariants under test: version 4 keeps the degree, the
// single-precision temperatures, the errors and the time, and a reloaded result refits to the
// same polynomials over those values; versions 0 to 3 written by older programs load with the
// fields they had; newer versions and damaged archives are refused with the result unchanged.

#define TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR
#include "support/ArchiveFuzz.h"

#include "ResultTestSupport.h"

#include "core/Archive.h"
#include "core/VecSerialization.h"
#include "sim/fem/SimulationResultSerialization.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

// The layouts older programs wrote, field for field.
namespace old_forms
{
typedef ky::math::vec2<double> vec2;

// Boost writes a class version but no type name for a plain object, so bytes saved from this
// struct can be read back as a SimulationResult of version 1. The member order in serialize is the
// stored layout. No degree is stored, so it has to come from the list sizes.
struct V1
{
    std::vector<double> temperatures;
    std::vector<vec2> fluxes;
    std::vector<double> coefficients, dx, dy, errors, requiredAreas;
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& temperatures& fluxes& coefficients& dx& dy& errors& requiredAreas;
    }
};

struct V2
{
    int degree = 1;
    std::vector<double> temperatures, errors;
    template <class A> void serialize(A& ar, unsigned) { ar& degree& temperatures& errors; }
};

struct V3
{
    int degree = 1;
    std::vector<double> temperatures, errors;
    double time = 0;
    template <class A> void serialize(A& ar, unsigned) { ar& degree& temperatures& errors& time; }
};

// Inherits the fields and serialize of V3, so only the version number differs: a refusal must come
// from the number, not from unreadable contents.
struct V5 : V3
{
};
} // namespace old_forms

// These macros specialise a Boost template, so they must stand at global scope and come before the
// first save of the types.
BOOST_CLASS_VERSION(old_forms::V1, 1)
BOOST_CLASS_VERSION(old_forms::V2, 2)
BOOST_CLASS_VERSION(old_forms::V3, 3)
BOOST_CLASS_VERSION(old_forms::V5, 5)

namespace
{

using namespace result_test;

template <class OArchive, class... T> std::string saveResult(const T&... items)
{
    return ky::test::saveToBytes<OArchive>(items...);
}

template <class IArchive, class... T> void loadResult(const std::string& bytes, T&... items)
{
    ky::test::loadFromBytes<IArchive>(bytes, items...);
}

// A degree 2 result in which each stored field can be told from its default. The factor
// 20.123456789 has no exact float form, so the rounding to single precision shows up in the
// temperatures.
SimulationResult<double> sampleResult(const SimulationData& mesh)
{
    SimulationResult<double> r =
        resultOf(mesh, 2, [](double x, double y) { return 20.123456789 * x - y * y / 3; });
    r.time = 3600.5;
    r.errors.assign(mesh.triangles().size(), 0.0);
    // Each triangle gets its own value, so a shifted or reordered error list would not compare
    // equal.
    for (std::size_t i = 0; i < r.errors.size(); ++i)
        r.errors[i] = 0.01 * static_cast<double>(i);
    return r;
}

// Saves with archive type O, loads with I, then checks in two stages: first the stored fields
// alone, then the polynomials and fluxes rebuilt from them on the same mesh.
template <class O, class I> void checkRoundTrip()
{
    MeshedSection m =
        meshSection(sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}}));
    refineUniformly(*m.mesh, 0.1);
    const SimulationResult<double> saved = sampleResult(*m.mesh);
    SimulationResult<double> loaded;
    loadResult<I>(saveResult<O>(saved), loaded);
    EXPECT_EQ(loaded.degree, 2);
    EXPECT_EQ(loaded.time, saved.time);
    EXPECT_EQ(loaded.errors, saved.errors);
    ASSERT_EQ(loaded.temperatures.size(), saved.temperatures.size());
    // Only the temperatures pass through float. The time and the errors above are compared as
    // unrounded doubles, which the text archive must also preserve.
    for (std::size_t i = 0; i < saved.temperatures.size(); ++i)
        EXPECT_EQ(loaded.temperatures[i],
                  static_cast<double>(static_cast<float>(saved.temperatures[i])));
    // Polynomials and fluxes are not part of version 4. The flags must say so, or a later compute
    // would take the empty lists as finished.
    EXPECT_FALSE(loaded.computed || loaded.coefficientsComputed);
    EXPECT_TRUE(loaded.coefficients.empty() && loaded.cornerFluxes.empty());

    // Rebuilt, the polynomials interpolate the stored single-precision values.
    loaded.computeCoefficients(m.mesh->positions(), m.mesh->triangles());
    loaded.compute(*m.mesh, m.mesh->triangles(), m.mesh->cycles());
    ASSERT_EQ(loaded.coefficients.size(), saved.coefficients.size());
    EXPECT_EQ(loaded.cornerFluxes.size(), saved.cornerFluxes.size());
    // Built from the loaded temperatures, so the reference starts from the same rounded values. It
    // skips computeCoefficients: compute does the fit itself when no polynomials are there yet.
    const SimulationResult<double> refit(2, 0.0, loaded.temperatures);
    SimulationResult<double> expected(refit);
    expected.compute(*m.mesh, m.mesh->triangles(), m.mesh->cycles());
    for (std::size_t i = 0; i < saved.coefficients.size(); ++i)
    {
        // Exact equality is fair here, since both sides fit identical inputs. Against the saved
        // result only closeness holds: floats between 16 and 32 are about 2e-6 apart, and the fit
        // enlarges that rounding when it divides by small edge lengths.
        EXPECT_EQ(loaded.coefficients[i], expected.coefficients[i]);
        EXPECT_NEAR(loaded.coefficients[i], saved.coefficients[i], 1e-4);
    }
}

TEST(SimulationResultSerialization, VersionFourRoundTripsInBothArchiveKinds)
{
    checkRoundTrip<ky::BinaryOArchive, ky::BinaryIArchive>();
    checkRoundTrip<ky::TextOArchive, ky::TextIArchive>();
}

TEST(SimulationResultSerialization, OlderVersionsLoad)
{
    old_forms::V1 v1;
    v1.temperatures = {1, 2, 3, 4};
    // Three corner fluxes belong to each triangle, so six entries mean two triangles. The twelve
    // coefficients and the six dx and dy entries below must agree with that count.
    v1.fluxes = {vec2(1, 2), vec2(3, 4), vec2(5, 6), vec2(7, 8), vec2(9, 10), vec2(11, 12)};
    v1.coefficients.assign(12, 0.5); // two triangles of six: degree 2
    v1.dx.assign(6, 1.5);
    v1.dy.assign(6, 2.5);
    v1.errors = {0.1, 0.2};
    v1.requiredAreas = {9, 9};
    SimulationResult<double> r;
    loadResult<ky::BinaryIArchive>(saveResult<ky::BinaryOArchive>(v1), r);
    EXPECT_EQ(r.degree, 2);
    EXPECT_TRUE(r.computed && r.coefficientsComputed);
    EXPECT_EQ(r.temperatures, v1.temperatures);
    EXPECT_EQ(r.cornerFluxes, v1.fluxes);
    EXPECT_EQ(r.coefficients, v1.coefficients);
    EXPECT_EQ(r.dx_coefficients, v1.dx);
    EXPECT_EQ(r.errors, v1.errors);

    // The fluxes still describe two triangles, so six coefficients give three each, and a linear
    // polynomial has one constant dx and dy per triangle. The result is reused and still holds
    // degree 2, so the load has to replace it.
    v1.coefficients.assign(6, 0.5); // three per triangle: degree 1
    v1.dx.assign(2, 1.5);
    v1.dy.assign(2, 2.5);
    loadResult<ky::TextIArchive>(saveResult<ky::TextOArchive>(v1), r);
    EXPECT_EQ(r.degree, 1);

    old_forms::V2 v2;
    v2.degree = 2;
    v2.temperatures = {1.0 / 3.0, 2};
    v2.errors = {0.25};
    // Version 2 has no time field. The 5 set here must be gone after the load, which shows that a
    // missing field is reset and does not keep its old value.
    r.time = 5;
    loadResult<ky::TextIArchive>(saveResult<ky::TextOArchive>(v2), r);
    EXPECT_EQ(r.degree, 2);
    EXPECT_EQ(r.temperatures, v2.temperatures); // doubles, not rounded
    EXPECT_EQ(r.errors, v2.errors);
    EXPECT_EQ(r.time, 0.0);
    // Both flags could still be set from the version 1 loads into the same object. Left set, they
    // would claim polynomials that do not belong to the new temperatures.
    EXPECT_FALSE(r.computed || r.coefficientsComputed);

    old_forms::V3 v3;
    v3.degree = 1;
    v3.temperatures = {4, 5};
    v3.time = 86400;
    loadResult<ky::BinaryIArchive>(saveResult<ky::BinaryOArchive>(v3), r);
    EXPECT_EQ(r.degree, 1);
    EXPECT_EQ(r.time, 86400.0);
    EXPECT_EQ(r.temperatures, v3.temperatures);
}

TEST(SimulationResultSerialization, NewerAndInconsistentFormsAreRefusedWithTheResultUnchanged)
{
    // None of these values is a default, so a load that cleared or partly filled the result before
    // failing would be noticed.
    SimulationResult<double> r(2, 7.0, {1, 2, 3});
    const SimulationResult<double> before(r);
    auto unchanged = [&]
    {
        EXPECT_EQ(r.degree, before.degree);
        EXPECT_EQ(r.time, before.time);
        EXPECT_EQ(r.temperatures, before.temperatures);
    };
    old_forms::V5 v5;
    try
    {
        // The line after this one is reached only if nothing was thrown. A Boost archive_exception
        // is not a std::runtime_error, so it would pass the handler below and fail the test too.
        loadResult<ky::BinaryIArchive>(saveResult<ky::BinaryOArchive>(v5), r);
        ADD_FAILURE() << "a newer version loaded";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
    unchanged();

    old_forms::V3 badDegree;
    // Only the degree is wrong; the layout itself is a valid version 3, so reading succeeds and
    // the value check has to refuse it.
    badDegree.degree = 7;
    EXPECT_THROW(loadResult<ky::TextIArchive>(saveResult<ky::TextOArchive>(badDegree), r),
                 boost::archive::archive_exception);
    unchanged();

    old_forms::V1 mismatch; // three triangles of fluxes, derived lists for two
    mismatch.temperatures = {1, 2};
    mismatch.fluxes.resize(9);
    // Nine coefficients over three triangles fit degree 1, which calls for three dx and three dy
    // entries. Only dx, with two, breaks the match, so each list must be checked by itself.
    mismatch.coefficients.resize(9);
    mismatch.dx.resize(2);
    mismatch.dy.resize(3);
    EXPECT_THROW(loadResult<ky::BinaryIArchive>(saveResult<ky::BinaryOArchive>(mismatch), r),
                 boost::archive::archive_exception);
    unchanged();
}

TEST(SimulationResultSerialization, DamagedArchivesFailCleanly)
{
    MeshedSection m =
        meshSection(sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}}));
    refineUniformly(*m.mesh, 0.2);
    const SimulationResult<double> saved = sampleResult(*m.mesh);
    // One triangle of degree 1 with matching sizes: three fluxes, three coefficients, one dx and
    // one dy. Undamaged it loads, so the damage starts from a valid archive and also reaches the
    // code for the oldest layout.
    old_forms::V1 v1;
    v1.temperatures = {1, 2, 3};
    v1.fluxes.resize(3);
    v1.coefficients.resize(3);
    v1.dx.resize(1);
    v1.dy.resize(1);
    ky::test::FuzzOptions options;
    options.iterations = 1500;
    // Each attempt loads into a new result, so nothing left by one damaged input can affect the
    // next.
    const auto loadBinary = [](const std::string& b)
    {
        SimulationResult<double> r;
        loadResult<ky::BinaryIArchive>(b, r);
    };
    const auto loadText = [](const std::string& b)
    {
        SimulationResult<double> r;
        loadResult<ky::TextIArchive>(b, r);
    };
    for (const std::string& bytes :
         {saveResult<ky::BinaryOArchive>(saved), saveResult<ky::BinaryOArchive>(v1)})
    {
        const ky::test::FuzzReport report = ky::test::fuzzArchive(bytes, loadBinary, options);
        EXPECT_EQ(report.failures, 0u) << report.firstFailure;
    }
    for (const std::string& bytes :
         {saveResult<ky::TextOArchive>(saved), saveResult<ky::TextOArchive>(v1)})
    {
        const ky::test::FuzzReport report = ky::test::fuzzArchive(bytes, loadText, options);
        EXPECT_EQ(report.failures, 0u) << report.firstFailure;
    }
}

} // namespace
