#include "core/Interfaces.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(InterfaceIds, ParsedFromBracedTextAndComparedByBytes)
{
    const ky::interface_id_t sim = ky::simulatorInterfaceId();
    EXPECT_EQ(sim.data[0], 0x26);
    EXPECT_EQ(sim.data[15], 0xD4);
    // Case does not matter; the task id is written with lower-case letters in one group.
    EXPECT_EQ(ky::taskInterfaceId(), ky::parseInterfaceId("{851F2D36-F966-4EC5-9C24-251390A3B744}"));
    EXPECT_NE(ky::taskInterfaceId(), sim);
    EXPECT_EQ(&ky::simulatorInterfaceId(), &ky::simulatorInterfaceId());

    for (const char* bad : {"", "26F662A5-CC9D-4596-92AB-7306DBDD20D4",
                            "{26F662A5-CC9D-4596-92AB-7306DBDD20DZ}", "{not-a-uuid}"})
        EXPECT_THROW(ky::parseInterfaceId(bad), std::runtime_error) << bad;
}
