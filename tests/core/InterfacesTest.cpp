#include "core/Interfaces.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>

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

TEST(InterfaceIds, LowerCaseGroupsParseToTheUpperCaseBytes)
{
    // The fixed ids are written with some lower-case groups; every case form is the same id.
    for (const char* text :
         {"{851F2D36-F966-4ec5-9C24-251390A3B744}", "{E62A3BA3-6761-482e-8035-DC950CF2EC3E}",
          "{0BD0BC89-CD44-44d0-9068-F69E0FEDE16C}", "{5F230038-B5A9-498e-BC0B-18FA2C60D29B}"})
    {
        std::string upper = text, lower = text;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(ky::parseInterfaceId(text), ky::parseInterfaceId(upper)) << text;
        EXPECT_EQ(ky::parseInterfaceId(text), ky::parseInterfaceId(lower)) << text;
    }
}

TEST(InterfaceIds, OneByteDifferenceDoesNotMatch)
{
    const ky::interface_id_t task = ky::taskInterfaceId();
    for (std::size_t i = 0; i < task.size(); ++i)
    {
        ky::interface_id_t other = task;
        other.data[i] ^= 0x01;
        EXPECT_NE(other, task) << "byte " << i;
    }
}
