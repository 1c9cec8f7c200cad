// The lag results of a real run reload exactly from both archive kinds, in a results map as a
// project stores them.

#include "ThermalLagTestSupport.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "heat_conduction_2d/simulation/DynamicLagResultsSerialization.h"
#include "support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace thermal_lag_stored_form
{

using namespace ky;
using namespace ky::heat_conduction_2d;
using thermal_lag_script::LagPtr;

template <class OArchive, class IArchive> LagPtr reloaded(const LagPtr& lag)
{
    parameter_map_t map;
    map["dynamic_lag"] = lag;
    const std::string bytes = test::saveToBytes<OArchive>(map);
    parameter_map_t back;
    test::loadFromBytes<IArchive>(bytes, back);
    const LagPtr* held = boost::any_cast<LagPtr>(&back.at("dynamic_lag"));
    return held ? *held : LagPtr();
}

void expectSame(const DynamicLagResults& a, const DynamicLagResults& b)
{
    EXPECT_EQ(a.dynamic_u_modulus, b.dynamic_u_modulus);
    EXPECT_EQ(a.dynamic_u_time_shift, b.dynamic_u_time_shift);
    EXPECT_EQ(a.dynamic_u_attenuation, b.dynamic_u_attenuation);
    EXPECT_EQ(a.y_11_modulus, b.y_11_modulus);
    EXPECT_EQ(a.y_11_argument, b.y_11_argument);
    EXPECT_EQ(a.y_22_modulus, b.y_22_modulus);
    EXPECT_EQ(a.y_22_argument, b.y_22_argument);
    EXPECT_EQ(a.k_1, b.k_1);
    EXPECT_EQ(a.k_2, b.k_2);
    EXPECT_EQ(a.period_length, b.period_length);
    ASSERT_EQ(a.sub_results.size(), b.sub_results.size());
    for (std::size_t i = 0; i < a.sub_results.size(); ++i)
    {
        SCOPED_TRACE(i);
        const DynamicLagSubResults &x = a.sub_results[i], &y = b.sub_results[i];
        EXPECT_EQ(x.z_modulus, y.z_modulus);
        EXPECT_EQ(x.z_argument, y.z_argument);
        EXPECT_EQ(x.in_t_max, y.in_t_max);
        EXPECT_EQ(x.in_t_max_time, y.in_t_max_time);
        EXPECT_EQ(x.in_qr_max, y.in_qr_max);
        EXPECT_EQ(x.in_qr_max_time, y.in_qr_max_time);
        EXPECT_EQ(x.ex_t_max, y.ex_t_max);
        EXPECT_EQ(x.ex_t_max_time, y.ex_t_max_time);
        EXPECT_EQ(x.ex_qr_min, y.ex_qr_min);
        EXPECT_EQ(x.ex_qr_min_time, y.ex_qr_min_time);
        EXPECT_EQ(x.in_t_samples, y.in_t_samples);
        EXPECT_EQ(x.ex_t_samples, y.ex_t_samples);
        EXPECT_EQ(x.in_qr_samples, y.in_qr_samples);
        EXPECT_EQ(x.ex_qr_samples, y.ex_qr_samples);
    }
}

TEST(ThermalLagStoredForm, ResultsOfALagRunReloadExactlyInBothKinds)
{
    registerDynamicLagResultsAnyType();
    const LagPtr lag = thermal_lag_script::lagOfWall(
        {{L"EPS", 0.10, 0.04, 25, 1450}, {L"Concrete", 0.20, 2.3, 2300, 1000}}, "low");
    ASSERT_TRUE(lag);
    ASSERT_EQ(lag->sub_results.size(), 4u);
    ASSERT_FALSE(lag->sub_results[0].in_qr_samples.empty());
    EXPECT_GT(lag->k_1, 0.0);

    const LagPtr text = reloaded<TextOArchive, TextIArchive>(lag);
    ASSERT_TRUE(text);
    expectSame(*lag, *text);
    const LagPtr binary = reloaded<BinaryOArchive, BinaryIArchive>(lag);
    ASSERT_TRUE(binary);
    expectSame(*lag, *binary);
}

} // namespace thermal_lag_stored_form
