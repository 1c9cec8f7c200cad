/*
 * Cleans a line drawing by repeating weld, split and prune passes until the three counted passes
 * change nothing or the iteration limit is reached. The input is copied into the output graph
 * once, and all passes then work there, with open paths going to the residual graph. Each round
 * uses finer tolerances than the one before.
 */
#include "geometry/algorithms/PSLGAlgorithmValidator.h"

#include "geometry/WeldNodes.h"
#include "geometry/algorithms/DebugLog.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "geometry/algorithms/PSLGStages.h"

#include <ostream>

namespace ky
{
namespace geometry
{

template <class InGraph, class OutGraph> bool PSLGAlgorithmValidator<InGraph, OutGraph>::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;
    if (inValidators.size() != 1 || outValidators.size() != 2)
        throwInvalidLinks();
    InGraph* input = graphOf<InGraph>(inValidators[0]);
    OutGraph* output = graphOf<OutGraph>(getOutput("pslg_graph").get());
    OutGraph* residual = graphOf<OutGraph>(getOutput("pslg_residual").get());
    // One graph object under two of the nodes would be cleared while it is read.
    if (!input || !output || !residual || output == residual ||
        static_cast<Graph2DBase*>(input) == static_cast<Graph2DBase*>(residual))
        throwInvalidLinks();

    std::ostream& log = debugLog();
    log << "PSLG algorithm started\n";
    const DebugLogTimer timer;
    const int weight = progressWeight();
    int steps = 0;
    auto step = [&]()
    {
        ++steps;
        if (steps <= weight && progressCallback)
            progressCallback(1, std::wstring());
    };

    residual->clear();
    // The input may itself be the output graph; it is then cleaned in place without a copy.
    if (static_cast<Graph2DBase*>(input) != static_cast<Graph2DBase*>(output))
        output->assign(*input);
    // This first weld uses a tenth of the tolerance, 0.000005 by default, so it joins only nearly
    // coincident nodes before arches are compared.
    const int welded = weldNodes(*output, threshold * 0.1);
    log << "welded vertices: " << welded << "\n";
    log << "copy and weld time: " << timer.milliseconds() << "\n";

    double r = threshold, a = angularThreshold;
    int weldedArches = 0, intersections = 0, weldedNodes = 0;
    int j = 0;
    for (;; ++j)
    {
        const DebugLogTimer iteration;
        auto anyChange = [&]() { return weldedArches || intersections || weldedNodes; };
        // Each count holds the result of its pass's last run, so a pass is skipped only when all
        // three are zero. After counts of 3, 0 and 0, a next arch weld that finds nothing skips
        // the other two passes and ends the loop.
        if (j == 0 || anyChange())
            weldedArches = weldArches(*output, 0.75 * r, a);
        step();
        if (j == 0 || anyChange())
            intersections = splitAtIntersections(*output, r);
        step();
        if (j == 0 || anyChange())
            weldedNodes = weldNodes(*output, 1.25 * r);
        step();
        const int isolated = removeIsolatedNodes(*output);
        const int open = removeOpenPaths(*output, residual);
        step();

        log << "\n\nITERATION " << j << "\n";
        log << "threshold: " << r << "\n";
        log << "welded arches: " << weldedArches << "\n";
        log << "intersections: " << intersections << "\n";
        log << "welded nodes: " << weldedNodes << "\n";
        log << "isolated nodes: " << isolated << "\n";
        log << "open path arches: " << open << "\n";
        log << "iteration time: " << iteration.milliseconds();

        r *= 0.25;
        a *= 0.5;
        if (!anyChange() || j + 1 >= maxIterations)
            break;
    }
    // Four steps a round use up the weight of 8 in two rounds; if the first round changes nothing,
    // the remaining 4 are reported here.
    if (steps < weight && progressCallback)
        progressCallback(weight - steps, std::wstring());

    log << "\n\ntotal time: " << timer.milliseconds() << "\n\n";
    return AlgorithmValidator::validate();
}

template class PSLGAlgorithmValidator<lines_graph_t, lines_graph_t>;

} // namespace geometry
} // namespace ky
