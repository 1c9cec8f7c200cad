#pragma once
// The cell value of the elements graph: every region of a section element carries one.

#include <cstdint>

namespace ky
{
namespace heat_conduction_2d
{

class Element
{
public:
    /// Kind of region; the elements editing manager gives the values their meaning.
    enum Type : std::int32_t
    {
        none = 0
    };

    Element() = default;
    Element(const Element&) = default;
    Element& operator=(const Element&) = default;
    virtual ~Element() = default;

    Type type = none;
};

} // namespace heat_conduction_2d
} // namespace ky
