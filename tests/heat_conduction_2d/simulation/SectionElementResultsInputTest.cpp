// Section-element results inputs: every kind answers the base interface id and its own, and no
// other kind's; the handle it gives is the object itself, seen as the asked class.

#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace ky::heat_conduction_2d;

const ky::interface_id_t& idOf(int kind)
{
    switch (kind)
    {
    case 0:
        return SectionElementResultsInput::interfaceId();
    case 1:
        return SectionElementResultsInputGlaser13788::interfaceId();
    case 2:
        return SectionElementResultsInputGlaserSimulation::interfaceId();
    default:
        return SectionElementResultsInputSample::interfaceId();
    }
}

section_element_results_input_ptr_t make(int kind)
{
    switch (kind)
    {
    case 0:
        return boost::make_shared<SectionElementResultsInput>();
    case 1:
        return boost::make_shared<SectionElementResultsInputGlaser13788>();
    case 2:
        return boost::make_shared<SectionElementResultsInputGlaserSimulation>();
    default:
        return boost::make_shared<SectionElementResultsInputSample>();
    }
}

TEST(SectionElementResultsInput, InterfaceIdsAreTheFixedOnes)
{
    EXPECT_EQ(ky::parseInterfaceId("{F253D1E2-27E5-4565-A4AA-DC4B07093C9A}"), idOf(0));
    EXPECT_EQ(ky::parseInterfaceId("{E62A3BA3-6761-482E-8035-DC950CF2EC3E}"), idOf(1));
    EXPECT_EQ(ky::parseInterfaceId("{0BD0BC89-CD44-44D0-9068-F69E0FEDE16C}"), idOf(2));
    EXPECT_EQ(ky::parseInterfaceId("{5F230038-B5A9-498E-BC0B-18FA2C60D29B}"), idOf(3));
}

TEST(SectionElementResultsInput, EachKindAnswersTheBaseAndItsOwnIdOnly)
{
    for (int kind = 0; kind < 4; ++kind)
    {
        const section_element_results_input_ptr_t input = make(kind);
        for (int asked = 0; asked < 4; ++asked)
        {
            boost::shared_ptr<void> handle;
            const bool expected = asked == 0 || asked == kind;
            EXPECT_EQ(expected, input->queryInterface(idOf(asked), handle))
                << "kind " << kind << " asked " << asked;
            EXPECT_EQ(expected, handle != nullptr) << "kind " << kind << " asked " << asked;
        }
        boost::shared_ptr<void> untouched(input, input.get());
        EXPECT_FALSE(input->queryInterface(ky::simulatorInterfaceId(), untouched));
        EXPECT_EQ(input.get(), untouched.get()) << "a refused query leaves the output";
    }
}

TEST(SectionElementResultsInput, HandleIsTheObjectAndSharesItsOwnership)
{
    auto glaser = boost::make_shared<SectionElementResultsInputGlaser13788>();
    glaser->start_month = 7;
    section_element_results_input_ptr_t base = glaser;

    boost::shared_ptr<SectionElementResultsInputGlaser13788> seen =
        queryResultsInput<SectionElementResultsInputGlaser13788>(base);
    ASSERT_TRUE(seen);
    EXPECT_EQ(glaser.get(), seen.get());
    EXPECT_EQ(7, seen->start_month);
    section_element_results_input_ptr_t asBase =
        queryResultsInput<SectionElementResultsInput>(base);
    EXPECT_EQ(base.get(), asBase.get());

    EXPECT_FALSE(queryResultsInput<SectionElementResultsInputSample>(base));
    EXPECT_FALSE(queryResultsInput<SectionElementResultsInputGlaser13788>(
        section_element_results_input_ptr_t()));

    // The handle keeps the object alive on its own.
    boost::weak_ptr<SectionElementResultsInput> watch = base;
    glaser.reset();
    base.reset();
    EXPECT_FALSE(watch.expired());
    seen.reset();
    EXPECT_FALSE(watch.expired());
    asBase.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(SectionElementResultsInput, ObjectNotOwnedBySharedPointerAnswersNothing)
{
    // A handle to such an object could outlive it.
    SectionElementResultsInputSample sample;
    boost::shared_ptr<void> handle;
    EXPECT_FALSE(sample.queryInterface(SectionElementResultsInput::interfaceId(), handle));
    EXPECT_FALSE(sample.queryInterface(SectionElementResultsInputSample::interfaceId(), handle));
    EXPECT_FALSE(handle);
}

TEST(SectionElementResultsInput, NewInputsHoldTheDefaults)
{
    for (int kind = 0; kind < 4; ++kind)
    {
        const section_element_results_input_ptr_t input = make(kind);
        EXPECT_EQ(500, input->print_size.x) << kind;
        EXPECT_EQ(250, input->print_size.y) << kind;
        EXPECT_EQ(0, input->start_boundary) << kind;
        EXPECT_EQ(0, input->end_boundary) << kind;
        EXPECT_TRUE(input->thicknesses.empty() && input->extremities.empty() &&
                    input->resistances.empty() && input->vapour_diffusions.empty() &&
                    input->widths.empty() && input->materials.empty() &&
                    input->materials_params.empty())
            << kind;
        EXPECT_TRUE(input->result_type.empty() && input->result.empty()) << kind;
    }
    const SectionElementResultsInputGlaser13788 glaser;
    EXPECT_TRUE(glaser.temperatures.empty() && glaser.condensation_balance.empty() &&
                glaser.per_month_humidity_content.empty() && glaser.condensation_unit.empty());
    EXPECT_EQ(0, glaser.start_month);
    EXPECT_EQ(0, glaser.evaporation_month);
    EXPECT_EQ(0, glaser.print_month);
    EXPECT_EQ(0.0, glaser.total_condensation);
    const SectionElementResultsInputGlaserSimulation simulation;
    EXPECT_EQ(0, simulation.reserved_first);
    EXPECT_EQ(0, simulation.reserved_second);
    EXPECT_TRUE(simulation.temperatures.empty());
    const SectionElementResultsInputSample sample;
    EXPECT_TRUE(sample.samples.empty());
}

} // namespace
