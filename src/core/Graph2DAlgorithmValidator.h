#pragma once
// A validator node that holds one drawing graph; it computes nothing. Editors change
// the graph and then invalidate the node, so that the nodes downstream recompute.

#include "core/AlgorithmValidator.h"
#include "core/Graph2DBase.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace ky
{
namespace geometry
{

class Graph2DAlgorithmValidator : public AlgorithmValidator
{
public:
    /// Graph null: only for loading from an archive.
    Graph2DAlgorithmValidator();
    /// Shares `graph` (not copied).
    Graph2DAlgorithmValidator(const std::string& name, boost::shared_ptr<Graph2DBase> graph);
    ~Graph2DAlgorithmValidator() override;

    /// Validates the inputs, then, when stale, the base validate().
    bool validate() override;
    bool isStoppable() override;
    void stop() override;
    int progressWeight() override;

    /// The held graph; users cast it to the concrete type they expect.
    boost::shared_ptr<Graph2DBase> graph;

private:
    template <class Archive>
    friend void serializeValidator(Archive& ar, Graph2DAlgorithmValidator& node,
                                   unsigned int version);
};

template <class Archive>
void serializeValidator(Archive& ar, Graph2DAlgorithmValidator& node, unsigned int version);

} // namespace geometry
} // namespace ky
