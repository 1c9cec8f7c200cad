// The labelling callback of the graph traversals.

#include "geometry/GraphQueries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

struct Item
{
    std::uint32_t index;
};

TEST(StoreItemLabel, WritesAtTheItemsIndexAndIgnoresOthers)
{
    std::vector<int> labels(3, -1);
    // Index 3 equals the size, the first one out of range. 4000000000 doesn't fit a signed 32-bit
    // integer, so narrowing the index before the range check could turn it negative.
    const Item first{0}, last{2}, beyond{3}, far{4000000000u};
    ky::geometry::storeItemLabel(&last, labels, 7);
    ky::geometry::storeItemLabel(&first, labels, 5);
    ky::geometry::storeItemLabel(&beyond, labels, 9);
    ky::geometry::storeItemLabel(&far, labels, 9);
    // The cast supplies the item type, which a bare nullptr lacks.
    ky::geometry::storeItemLabel(static_cast<const Item*>(nullptr), labels, 9);
    EXPECT_EQ(labels, (std::vector<int>{5, -1, 7}));
}

} // namespace
