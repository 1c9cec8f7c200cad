#pragma once
// Root of every drawing graph: a property bag of its own and a virtual clear.

#include "core/ParameterMap.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace ky
{
namespace geometry
{

class Graph2DBase
{
public:
    virtual ~Graph2DBase() = default;

    /// Erases every property; the map object stays, so its other holders see it empty.
    /// Derived graphs override this and end by calling it.
    virtual void clear() { parameterMap->clear(); }

    /// Never null.
    boost::shared_ptr<parameter_map_t> parameterMap = boost::make_shared<parameter_map_t>();

protected:
    Graph2DBase() = default;
    Graph2DBase(const Graph2DBase&) = default;
    Graph2DBase& operator=(const Graph2DBase&) = default;
};

} // namespace geometry
} // namespace ky
