#include "core/Graph2DAlgorithmValidator.h"

#include <utility>

namespace ky
{
namespace geometry
{

Graph2DAlgorithmValidator::Graph2DAlgorithmValidator() = default;

Graph2DAlgorithmValidator::Graph2DAlgorithmValidator(const std::string& name_,
                                                     boost::shared_ptr<Graph2DBase> graph_)
    : AlgorithmValidator(name_), graph(std::move(graph_))
{
}

Graph2DAlgorithmValidator::~Graph2DAlgorithmValidator() = default;

bool Graph2DAlgorithmValidator::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;
    return AlgorithmValidator::validate();
}

bool Graph2DAlgorithmValidator::isStoppable()
{
    return false;
}

void Graph2DAlgorithmValidator::stop() {}

int Graph2DAlgorithmValidator::progressWeight()
{
    return 0;
}

} // namespace geometry
} // namespace ky
