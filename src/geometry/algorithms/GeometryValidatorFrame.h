#pragma once
// What the geometry validator nodes share: finding the graphs of their neighbour nodes, the
// wiring error, and the stop flag of the stoppable ones.
//
// Every geometry validator derives from ky::AlgorithmValidator directly. Its validate() first
// validates its inputs (false at the first that fails, nothing touched), then returns true when
// it is already valid, then checks its wiring, computes, and ends with the base validate(),
// which marks its outputs stale.

#include "core/AlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <atomic>
#include <typeinfo>

namespace ky
{
namespace geometry
{

/// Thrown by value from validate() when a node is wired other than it requires.
[[noreturn]] inline void throwInvalidLinks()
{
    throw AlgorithmValidator::InvalidLinks;
}

/// The node itself when it is exactly a graph node (not a subclass); else null.
inline Graph2DAlgorithmValidator* exactGraphNode(AlgorithmValidator* node)
{
    if (!node || typeid(*node) != typeid(Graph2DAlgorithmValidator))
        return nullptr;
    return static_cast<Graph2DAlgorithmValidator*>(node);
}

/// The graph of a graph node as the concrete type G; null when the node is missing, is not a
/// graph node, holds no graph or holds a graph of another type.
template <class G> G* graphOf(AlgorithmValidator* node)
{
    auto* holder = dynamic_cast<Graph2DAlgorithmValidator*>(node);
    if (!holder || !holder->graph)
        return nullptr;
    return dynamic_cast<G*>(holder->graph.get());
}

template <class G> G* graphOf(const boost::weak_ptr<AlgorithmValidator>& node)
{
    return graphOf<G>(node.lock().get());
}

/// The stop request of a stoppable validator: set by the GUI thread, read by the worker between
/// steps. Each run clears it when it starts.
class ValidatorStopFlag
{
public:
    void request() { flag.store(true, std::memory_order_relaxed); }
    void clear() { flag.store(false, std::memory_order_relaxed); }
    bool requested() const { return flag.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> flag{false};
};

} // namespace geometry
} // namespace ky
