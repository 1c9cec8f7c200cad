#pragma once
// The vertex of every drawing graph: a position and nothing else. Graph nodes derive from it.

namespace ky
{
namespace heat_conduction_2d
{

template <class P> class BaseVertex
{
public:
    BaseVertex() = default;
    explicit BaseVertex(const P& position_) : position(position_) {}
    BaseVertex(const BaseVertex&) = default;
    BaseVertex& operator=(const BaseVertex&) = default;
    virtual ~BaseVertex() = default;

    P position{};
};

} // namespace heat_conduction_2d
} // namespace ky
