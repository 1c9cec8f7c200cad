/*
 * Recognises places where a contour leaves the start arch's direction and later runs parallel to
 * it again, then hands out a boundary id beside them. The search walks the strip once, summing
 * wall length, forward progress and signed turning, and tests each later arch as a possible return
 * before counting it as a wall. It changes neither strip nor graph. The second function does: it
 * uses up a length along the strip and splits the arch in which that length ends, so a position
 * held by the caller can shift.
 */
#include "geometry/algorithms/BoundaryStepTest.h"

#include "geometry/GraphQueries.h"
#include "geometry/algorithms/HolePeeling.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ky
{
namespace geometry
{

namespace
{

typedef math::vec2<double> vec_t;
typedef heat_conduction_2d::boundary_graph_t graph_t;
typedef heat_conduction_2d::Material Material;

constexpr double cornerLimit = 0.9999;
constexpr double turningLimit = 1.653469863690828;
constexpr double smallTurning = 0.2;
constexpr double parallelSmallTurning = 0.999;
constexpr double parallelOtherwise = 0.99;
constexpr double runParallel = 0.97;
constexpr double turnSense = 0.01;
constexpr double offsetCap = 0.03;
constexpr double zeroLength = 2.220446e-16;
constexpr double hintLimit = 0.96;
// Compared in single precision, as the factor always was.
constexpr double runAlignment = static_cast<double>(0.98f);
constexpr double skewLimit = 0.95;

bool parallel(const strip_arch_t& x, const strip_arch_t& a, double bound)
{
    // The dot product is signed, so an arch running the opposite way does not count as parallel.
    return x.dir.dot(a.dir) >= bound;
}

double toleranceFactor(int tolerance)
{
    // The factor scales the straight offset before it is compared with the walked length: for
    // walls of 0.03, factor 1.5 accepts an offset of 0.02, factor 1.1 needs about 0.0273.
    if (tolerance == 0)
        return 1.1;
    if (tolerance == 1)
        return 1.2;
    return 1.5;
}

vec_t normalised(const vec_t& v)
{
    // A zero vector comes back unchanged instead of being divided by zero; the search relies on
    // this to notice walls that cancel out.
    const double l = v.length();
    return l > 0 ? v / l : v;
}

/// Distance of p from the line of the arch.
double lineDistance(const strip_arch_t& arch, const vec_t& p)
{
    return std::fabs(arch.a * p.x + arch.b * p.y + arch.c) / arch.sqrtA2B2;
}

bool besideCavity(const graph_t& graph, const strip_arch_t* arch)
{
    const graph_t::Cycle* cycle = findArchCycle(graph, arch, true);
    return cycle && cycle->type == Material::cavity;
}

/// Accumulates the arches parallel to X (bound runParallel) walking from `from` by `step`
/// (+1 or -1) while the index stays within [lowest, size), stopping at the first that is not.
template <class Accept>
void walkRun(const increase_strip_t& strip, const strip_arch_t& x, std::ptrdiff_t from,
             std::ptrdiff_t step, std::ptrdiff_t lowest, Accept accept)
{
    // Signed, so that a backward walk can step to -1 and fail the range test instead of wrapping
    // round.
    const auto size = static_cast<std::ptrdiff_t>(strip.size());
    for (std::ptrdiff_t j = from; j >= lowest && j < size; j += step)
    {
        if (!parallel(x, *strip[j], runParallel))
            break;
        accept(*strip[j]);
    }
}

} // namespace

bool findBoundaryStep(const graph_t& graph, const increase_strip_t& strip, std::size_t position,
                      const vec_t& hint, double threshold, int tolerance, BoundaryStep& step)
{
    if (position + 2 >= strip.size())
        return false;
    const strip_arch_t& x = *strip[position];
    if (x.dir.dot(strip[position + 1]->dir) > cornerLimit)
        return false;
    const double f = toleranceFactor(tolerance);

    // P is the wall length so far, D its signed progress along X, T the net turning since X, and K
    // the length spent beyond turningLimit.
    double P = 0, D = 0, T = 0, K = 0;
    int count = 0;
    vec_t sum(0, 0);
    vec_t previous = x.dir;
    step.walkedArches.clear();

    std::size_t U = position + 1;
    bool found = false;
    int q = 0;
    vec_t B(0, 0);
    double L = 0;
    // Each round judges arch U first and adds it to the sums only if it is no return, so P, D and
    // sum cover just the walls between X and U.
    for (;;)
    {
        const strip_arch_t& u = *strip[U];
        const double t = signedAngle(previous, u.dir);
        T += t;

        // Exceeding the limit is tolerated for a while: K must pass 4 * threshold before the
        // look-ahead decides. Arches beside a cavity leave K as it is, and dropping below the
        // limit resets it.
        if (std::fabs(T) > turningLimit)
        {
            if (!besideCavity(graph, &u))
            {
                K += u.length;
                if (K > 4 * threshold)
                {
                    // Smooths a sharp turn over the next few millimetres: a contour that keeps
                    // turning away is no step.
                    vec_t ahead = sum + u.dir * u.length;
                    double run = P + u.length;
                    for (std::size_t j = U + 1; run < 4 * threshold && j + 1 < strip.size(); ++j)
                    {
                        ahead += strip[j]->dir * strip[j]->length;
                        run += strip[j]->length;
                    }
                    ahead = normalised(ahead);
                    // T - t is the turning up to the previous arch, so adding the angle to the
                    // smoothed direction gives the net turning with short zigzags evened out.
                    if (std::fabs(signedAngle(previous, ahead) + T - t) > turningLimit)
                        return false;
                    K = 0;
                }
            }
        }
        else
            K = 0;

        bool candidate = false;
        // The first wall can pass the parallel bounds after a slight corner, so it is excluded as
        // a return.
        if (U != position + 1)
        {
            if (std::fabs(T) < smallTurning)
            {
                if (parallel(x, u, parallelSmallTurning))
                {
                    // A parallel arch this close to X's line means the contour came back to where
                    // it left, which ends the whole search. With threshold 0.005 the distance is
                    // 0.002.
                    if (lineDistance(x, u.v2) < threshold / 2.5)
                        return false;
                    candidate = u.length > threshold;
                }
            }
            else
                candidate = parallel(x, u, parallelOtherwise);
        }
        // Set after the look-ahead, which measures from the arch before u.
        previous = u.dir;

        if (candidate && count > 0)
        {
            // Since u is counted by both walks, a lone return arch of 0.01 gives R = 0.02.
            double R = 0;
            vec_t run(0, 0);
            auto accept = [&](const strip_arch_t& a)
            {
                R += a.length;
                run += a.dir * a.length;
            };
            const auto u0 = static_cast<std::ptrdiff_t>(U);
            walkRun(strip, x, u0, 1, 0, accept);
            // Backward the walk never reaches the strip's first arch; u counts again.
            walkRun(strip, x, u0, -1, 1, accept);
            const vec_t b = normalised(run);
            // Walls that cancel out have no direction to turn by.
            const vec_t w = normalised(sum / static_cast<double>(count));
            // The two turns must have opposite signs. With X along (1, 0), walls along (0, 1) and
            // the return along (1, 0), a1 is positive and a2 negative, giving sense 1; walls along
            // (0, -1) give 0.
            const double a1 = signedAngle(x.dir, w);
            const double a2 = signedAngle(w, b);
            int sense = -1;
            if (w.lengthSquared() == 0)
                sense = -1;
            else if (a1 > turnSense && a2 < -turnSense)
                sense = 1;
            else if (a1 < -turnSense && a2 > turnSense)
                sense = 0;
            if (sense >= 0)
            {
                // A square wall of 0.01 has D = 0 and leaves 0.01; if the walls also advance 0.004
                // along X, 0.006 remains. Walls leaning back make D negative and lengthen the
                // result.
                const double M = std::min(lineDistance(x, u.v1), offsetCap);
                const double l = M - D;
                if (P / (sense == 1 ? 14.0 : 15.0) < R && l > threshold / 10)
                {
                    const vec_t d = u.v1 - x.v2;
                    // Refuses walls that mostly go out and back: with P = 0.04 and an offset of
                    // 0.005 from both directions, both cross products stay below 0.02.
                    const bool refused =
                        std::fabs(x.dir.cross(d)) < P / 2 && std::fabs(u.dir.cross(d)) < P / 2;
                    if (!refused && d.length() * f >= P)
                    {
                        found = true;
                        q = sense;
                        B = b;
                        L = l;
                        step.returnPosition = U;
                        break;
                    }
                }
            }
        }

        // u failed as a return and becomes a wall. Its direction counts once whatever its length,
        // while P and D are weighted by length.
        ++count;
        sum += u.dir;
        D += x.dir.dot(u.dir) * u.length;
        P += u.length;
        step.walkedArches.push_back(strip[U]);
        if (++U >= strip.size())
            return false;
    }
    if (!found)
        return false;

    double R0 = 0;
    vec_t run(0, 0);
    auto accept = [&](const strip_arch_t& a)
    {
        // Skipped arches add nothing to the mean, but the walk goes on past them.
        if (q == 1 && a.boundaryID == -1)
            return;
        R0 += a.length;
        run += a.dir * a.length;
    };
    const auto p0 = static_cast<std::ptrdiff_t>(position);
    walkRun(strip, x, p0, -1, 0, accept);
    walkRun(strip, x, p0 + 1, 1, 0, accept);
    const vec_t A = normalised(run);
    // X itself must be long enough for its walls: for sense 1 and P = 0.03, at least 0.002. The
    // first test catches a run whose arches were all skipped.
    if (R0 < zeroLength || P / (q == 1 ? 15.0 : 14.0) > x.length || A.cross(hint) < hintLimit ||
        A.dot(B) < runAlignment)
        return false;

    step.sense = q;
    step.walkedLength = P;
    step.startDirection = A;
    step.returnDirection = B;
    step.increaseLength = L;
    return true;
}

void applyStepIncrease(graph_t& graph, increase_strip_t& strip, std::size_t position,
                       int increasedId, int sense, double threshold, double walkedLength,
                       const vec_t& direction, double length, std::size_t& anchor)
{
    double r = length;
    double k = 0;
    std::size_t i = position;
    while (i < strip.size())
    {
        strip_arch_t* a = strip[i];
        const bool skew = a->dir.dot(direction) < skewLimit;
        if (skew)
        {
            // Skewed arches get no id, yet they use up length like the others. With walkedLength
            // 0.03, more than 0.002 of them in total ends the increase.
            k += a->length;
            if (k > walkedLength / 15)
                return;
        }
        else if (a->boundaryID != -1)
        {
            // Takes the whole arch when the rest nearly matches it, which avoids a sliver: with
            // threshold 0.005, a difference below 0.0005 is ignored.
            if (std::fabs(r - a->length) < threshold / 10)
            {
                a->boundaryID = increasedId;
                return;
            }
            if (r > a->length)
                a->boundaryID = increasedId;
            else
            {
                // Going backward, the increase covers the far end of the arch: with r = 0.004 and
                // length 0.01, the cut lies at 0.006.
                const double at = sense == 1 ? r : a->length - r;
                graph_t::Cycle* cycle = findArchCycle(graph, a, true);
                // Read before the split, so that the new arch can be recognised as the one ending
                // where a used to end.
                graph_t::Node* oldEnd = a->endNode;
                // Nothing is split within 2^-52 of an end: the stretch is used up, so the
                // increase ends here instead of running on.
                if (!cycle || !graph.splitArch(a, at))
                    return;
                strip_arch_t* piece = nullptr;
                auto self = std::find(cycle->archList.begin(), cycle->archList.end(), a);
                if (self != cycle->archList.end() && std::next(self) != cycle->archList.end())
                    piece = *std::next(self);
                if (!piece || piece->endNode != oldEnd)
                    return;
                if (a->material)
                    addMaterialCopy(*piece, *a->material);
                if (sense == 1)
                {
                    // The rest beyond the cut takes over the old id before a is overwritten.
                    piece->boundaryID = a->boundaryID;
                    a->boundaryID = increasedId;
                }
                else
                    piece->boundaryID = increasedId;
                strip.insert(strip.begin() + static_cast<std::ptrdiff_t>(i) + 1, piece);
                if (anchor > i)
                    ++anchor;
                return;
            }
        }
        if (sense == 1)
            ++i;
        else
        {
            // The index is unsigned, so the strip's start must be caught before the decrement.
            if (i == 0)
                return;
            --i;
        }
        // Uses a, because i already points to the next arch.
        r -= a->length;
    }
}

} // namespace geometry
} // namespace ky
