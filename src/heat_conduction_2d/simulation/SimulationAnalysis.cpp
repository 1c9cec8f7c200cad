/*
 * Turns a solved temperature field on a triangle mesh into records of temperature, heat flow and
 * condensation for triangles, segments, boundaries and the whole section. compute checks the array
 * sizes, derives the polynomial degree from them and hands over to a local Analyser. Triangles
 * come first, because the segment flows weight their gradients by triangle area; the segments are
 * then summed into the boundaries. Until a closing division those sums hold averages multiplied by
 * length or area. The computed flag blocks a second run until clearDetails or clear resets it.
 */
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include "heat_conduction_2d/BoundarySolver.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef math::vec2<double> vec;
// An absolute threshold of about 2.2e-16, below which a divisor, length or area counts as zero; it
// does not scale with the values compared.
constexpr double analysisEps = DBL_EPSILON;

/// T of one triangle's polynomial (3 or 6 coefficients) at (x, y).
double polynomialAt(const double* c, int degree, double x, double y)
{
    // Coefficients refer to mesh coordinates, not to a corner of the triangle. With c = {20, 2, 0,
    // 1, 0, 0} the point (3, 5) gives 20 + 6 = 26 for degree 1 and 26 + 9 = 35 for degree 2.
    double v = c[0] + c[1] * x + c[2] * y;
    if (degree == 2)
        v += c[3] * x * x + c[4] * x * y + c[5] * y * y;
    return v;
}

/// grad T of one triangle's polynomial at (x, y).
vec gradientAt(const double* c, int degree, double x, double y)
{
    // A linear triangle has only three coefficients, so this must return before c[3] is read: that
    // entry belongs to the next triangle, or lies past the end for the last one.
    if (degree == 1)
        return vec(c[1], c[2]);
    return vec(c[1] + 2 * c[3] * x + c[4] * y, c[2] + c[4] * x + 2 * c[5] * y);
}

bool contains(const std::vector<unsigned>& list, unsigned value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// Adds a segment record into a boundary or the adiabatic record.
void accumulate(PrimitiveAnalysis& a, const PrimitiveAnalysis& r)
{
    // Strict comparisons let the first segment that reaches an extreme keep its position when a
    // later one ties.
    if (a.min_t > r.min_t)
    {
        a.min_t = r.min_t;
        a.min_t_position = r.min_t_position;
    }
    if (a.max_t < r.max_t)
    {
        a.max_t = r.max_t;
        a.max_t_position = r.max_t_position;
    }
    // Averages go in multiplied by the segment's length and are divided by the summed dimension in
    // run. Lengths 1 and 3 at 10 and 14 degrees give 10 + 42 = 52, and 52 / 4 = 13. q is already a
    // total over the segment, so it is added unweighted.
    a.av_t += r.av_t * r.dimension;
    a.q += r.q;
    a.positive_q += r.positive_q;
    a.negative_q += r.negative_q;
    if (r.min_flow < a.min_flow)
        a.min_flow = r.min_flow;
    if (r.max_flow > a.max_flow)
        a.max_flow = r.max_flow;
    a.av_flow += r.av_flow * r.dimension;
    a.v_av_flow += r.v_av_flow * r.dimension;
    a.radiative_flow += r.radiative_flow;
    a.radiative_positive_flow += r.radiative_positive_flow;
    a.radiative_negative_flow += r.radiative_negative_flow;
    a.dew_length += r.dew_length;
    a.mold_length += r.mold_length;
    a.condensation_length += r.condensation_length;
    a.dimension += r.dimension;
}

/// Everything one compute needs, gathered once.
class Analyser
{
public:
    Analyser(SimulationAnalysis& analysis, const SimulationData& mesh,
             const SimulationResult<double>& result, int degree)
        : a_(analysis), mesh_(mesh), result_(result), degree_(degree), pos_(mesh.positions()),
          tris_(mesh.triangles())
    {
        // Conductivities at 10 °C; evaluating a material may rebuild its curves, so on copies.
        for (const SimulationDataCycle& c : mesh.cycles())
        {
            Material m = c.material;
            // One entry per cycle in mesh order, so both the cycle index in run and a triangle's
            // cycle_id address this list.
            k10_.push_back(m.conductivityAt(10.0));
        }
        const boost::shared_ptr<BoundarySolver> solver = mesh.getBoundarySolver();
        // The raw pointer outlives the local shared pointer, so the mesh has to keep its solver
        // alive while the analysis runs.
        solver_ = solver.get();
        // Without a solver the count is 0, and run then assigns no segment to a boundary.
        boundaryCount_ = solver ? solver->getBoundaries().size() : 0;
    }

    void run();

private:
    double nodal(unsigned node) const { return result_.temperatures[node]; }
    const double* coefficientsOf(std::size_t t) const
    {
        // Coefficients lie triangle after triangle: with six each, those of triangle 4 start at
        // index 24.
        return &result_.coefficients[t * (degree_ == 1 ? 3 : 6)];
    }

    void triangleTemperatures(std::size_t t, PrimitiveAnalysis& r) const;
    void triangleFlows(std::size_t t, const vec& k, PrimitiveAnalysis& r) const;
    void segmentTemperatures(std::size_t s, PrimitiveAnalysis& r) const;
    void condensation(const SimulationDataSegment& seg, const vec& p0, double length, const vec& u,
                      double t0, double g, double y, PrimitiveAnalysis& r) const;
    void segmentFlows(std::size_t s, PrimitiveAnalysis& r) const;

    SimulationAnalysis& a_;
    const SimulationData& mesh_;
    const SimulationResult<double>& result_;
    const int degree_; // 0 when the result's coefficient count fits no degree
    const std::vector<vec>& pos_;
    const std::vector<SimulationDataTriangle<double>>& tris_;
    std::vector<vec> k10_;
    const BoundarySolver* solver_ = nullptr;
    std::size_t boundaryCount_ = 0;
};

// With degree_ 0 the temperature and flow steps are skipped, and the triangles and segments
// visited only get their dimension. The lists are sized up front, so the references taken into
// them below stay valid.
void Analyser::run()
{
    const std::size_t nT = tris_.size();
    const std::size_t nS = mesh_.segments().size();
    const std::vector<SimulationDataCycle>& cycles = mesh_.cycles();

    a_.global_analysis = PrimitiveAnalysis();
    a_.triangle_analysis.assign(nT, PrimitiveAnalysis());
    a_.segment_analysis.assign(nS, PrimitiveAnalysis());
    a_.area_analysis.assign(cycles.size(), PrimitiveAnalysis());
    PrimitiveAnalysis& global = a_.global_analysis;

    // Triangles are reached through their cycles because the cycle index also selects the
    // conductivity for triangleFlows.
    for (std::size_t c = 0; c < cycles.size(); ++c)
        for (unsigned t : cycles[c].triangle_indices)
        {
            PrimitiveAnalysis& r = a_.triangle_analysis[t];
            const SimulationDataTriangle<double>& tri = tris_[t];
            const vec& p0 = pos_[tri.index_0];
            const vec& p1 = pos_[tri.index_1];
            const vec& p2 = pos_[tri.index_2];
            // Half the cross product of two edges; fabs makes the corner order irrelevant. Corners
            // (0, 0), (4, 0) and (0, 3) give 12 * 0.5 = 6.
            r.dimension =
                std::fabs(((p2.y - p0.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p2.x - p0.x)) * 0.5);
            if (degree_ != 0)
            {
                triangleTemperatures(t, r);
                triangleFlows(t, k10_[c], r);
            }
            if (r.min_t < global.min_t)
            {
                global.min_t = r.min_t;
                global.min_t_position = r.min_t_position;
            }
            if (r.max_t > global.max_t)
            {
                global.max_t = r.max_t;
                global.max_t_position = r.max_t_position;
            }
            global.av_t += r.av_t * r.dimension;
            if (r.min_flow < global.min_flow)
                global.min_flow = r.min_flow;
            if (r.max_flow > global.max_flow)
                global.max_flow = r.max_flow;
            global.v_av_flow += r.v_av_flow;
            global.dimension += r.dimension;
        }

    // A segment between two conducting areas is listed by both; analysing it twice would
    // count its condensation pieces twice in the section lists.
    std::vector<bool> done(nS, false);
    for (const SimulationDataCycle& cycle : cycles)
    {
        // The skip happens before done is set, so an edge shared with a conducting area is still
        // analysed through that area.
        const Material::Type type = cycle.material.type;
        if (type == Material::adiabatic || type == Material::fixed_temperature ||
            type == Material::transparent)
            continue;
        for (unsigned s : cycle.segment_indices)
        {
            if (done[s])
                continue;
            done[s] = true;
            PrimitiveAnalysis& r = a_.segment_analysis[s];
            const SimulationDataSegment& seg = mesh_.segments()[s];
            if (degree_ != 0)
            {
                segmentTemperatures(s, r);
                segmentFlows(s, r);
            }
            r.dimension = (pos_[seg.index1] - pos_[seg.index0]).length();
            // The three lists grow in step: the same index in each describes one piece, its end
            // factors and the area credited with it. Appending to one alone would shift that
            // pairing for the whole section.
            global.condensation_segments.insert(global.condensation_segments.end(),
                                                r.condensation_segments.begin(),
                                                r.condensation_segments.end());
            global.condensation_factors.insert(global.condensation_factors.end(),
                                               r.condensation_factors.begin(),
                                               r.condensation_factors.end());
            global.condensation_cycles.insert(global.condensation_cycles.end(),
                                              r.condensation_cycles.begin(),
                                              r.condensation_cycles.end());
        }
    }

    // The flows of the solve's own system replace the fitted-gradient estimate on the outer
    // edges: they balance, and they do not depend on how well the gradient is resolved next to
    // a highly conducting area.
    const bool solvedFlows = result_.boundary_flows.size() == nS;
    a_.boundary_analysis.assign(boundaryCount_, PrimitiveAnalysis());
    for (std::size_t i = 0; i < nS; ++i)
    {
        const SimulationDataSegment& seg = mesh_.segments()[i];
        PrimitiveAnalysis& r = a_.segment_analysis[i];
        // Only edges with a boundary or with a single triangle are replaced; inner edges keep the
        // estimate from segmentFlows.
        if (solvedFlows && degree_ != 0 && (seg.boundary_id >= 0 || seg.triangles.size() == 1))
        {
            r.q = result_.boundary_flows[i];
            // Both parts are written, since the estimate may have had the other sign and left its
            // value in the part that must now be 0.
            r.positive_q = r.q >= 0 ? r.q : 0.0;
            r.negative_q = r.q < 0 ? r.q : 0.0;
        }
        // An id of -1 means no boundary. With one triangle the segment is an outer edge and counts
        // as adiabatic; with two it lies inside and enters no sum. Other ids outside the boundary
        // list are passed over as well.
        if (seg.boundary_id == -1)
        {
            if (seg.triangles.size() == 1)
                accumulate(a_.adiabatic_analysis, r);
        }
        else if (seg.boundary_id >= 0 && static_cast<std::size_t>(seg.boundary_id) < boundaryCount_)
        {
            accumulate(a_.boundary_analysis[static_cast<std::size_t>(seg.boundary_id)], r);
            // The section's q and risk lengths are summed from boundary segments only, so
            // adiabatic edges do not contribute to them.
            global.q += r.q;
            global.dew_length += r.dew_length;
            global.mold_length += r.mold_length;
            global.condensation_length += r.condensation_length;
        }
    }

    auto finish = [](PrimitiveAnalysis& p)
    {
        // A boundary that received no segments has dimension 0 and keeps its initial values
        // instead of becoming NaN.
        if (p.dimension > analysisEps)
        {
            p.av_t /= p.dimension;
            p.av_flow /= p.dimension;
            p.v_av_flow = p.v_av_flow * (1.0 / p.dimension);
        }
    };
    for (PrimitiveAnalysis& p : a_.boundary_analysis)
        finish(p);
    finish(a_.adiabatic_analysis);
    if (global.dimension > analysisEps)
        global.av_t /= global.dimension;
    // The section does not go through finish, because its flow fields are formed differently:
    // av_flow takes the length of the summed triangle vectors and v_av_flow keeps just their
    // direction. A sum of (3, 4) gives 5 and (0.6, 0.8).
    const double m = global.v_av_flow.length();
    if (m > analysisEps)
    {
        global.av_flow = m;
        global.v_av_flow = global.v_av_flow * (1.0 / m);
    }
    else
        global.av_flow = 0.0;
}

void Analyser::triangleTemperatures(std::size_t t, PrimitiveAnalysis& r) const
{
    const SimulationDataTriangle<double>& tri = tris_[t];
    r.min_t = DBL_MAX;
    r.max_t = -DBL_MAX;
    r.av_t = 0.0;
    const double tc[3] = {nodal(tri.index_0), nodal(tri.index_1), nodal(tri.index_2)};
    const unsigned corners[3] = {tri.index_0, tri.index_1, tri.index_2};
    // Positions are kept so that the section's extremes say where they lie.
    for (int i = 0; i < 3; ++i)
    {
        if (tc[i] < r.min_t)
        {
            r.min_t = tc[i];
            r.min_t_position = pos_[corners[i]];
        }
        if (tc[i] > r.max_t)
        {
            r.max_t = tc[i];
            r.max_t_position = pos_[corners[i]];
        }
    }
    if (degree_ == 1)
    {
        // For a linear field the mean of the corners is the exact mean over the triangle, and no
        // extreme can lie inside it.
        r.av_t = (tc[0] + tc[1] + tc[2]) / 3;
        return;
    }

    const vec& p0 = pos_[tri.index_0];
    const vec& p1 = pos_[tri.index_1];
    const vec& p2 = pos_[tri.index_2];
    const double* c = coefficientsOf(t);
    // Three values per triangle describe each derivative as a plane: dT/dx = a0 + a1 * x + a2 * y,
    // and dT/dy likewise with b0, b1 and b2.
    const double a0 = result_.dx_coefficients[3 * t], a1 = result_.dx_coefficients[3 * t + 1],
                 a2 = result_.dx_coefficients[3 * t + 2];
    const double b0 = result_.dy_coefficients[3 * t], b1 = result_.dy_coefficients[3 * t + 1],
                 b2 = result_.dy_coefficients[3 * t + 2];

    // Stationary point of T: the zero of both derivative planes.
    bool found = false;
    double x = 0.0, y = 0.0;
    // Eliminates x through a1. For T = (x - 1)² + (y - 2)² the planes are a = (-2, 2, 0) and b =
    // (-4, 0, 2), so p = -2, y = -4 / -2 = 2 and x = 2 / 2 = 1. A p near 0 means the planes have
    // no single common zero.
    if (std::fabs(a1) > analysisEps)
    {
        const double p = b1 * a2 / a1 - b2;
        if (std::fabs(p) > analysisEps)
        {
            y = (b0 - b1 * a0 / a1) / p;
            x = -(a0 + a2 * y) / a1;
            found = true;
        }
    }
    // The same system with y eliminated through a2, which covers a1 = 0. When both ways work they
    // give the same point up to rounding, and this one is kept.
    if (std::fabs(a2) > analysisEps)
    {
        const double h = b2 * a1 / a2 - b1;
        if (std::fabs(h) > analysisEps)
        {
            x = (b0 - b2 * a0 / a2) / h;
            y = -(a0 + a1 * x) / a2;
            found = true;
        }
    }
    if (found)
    {
        const double c01 = (y - p0.y) * (p1.x - p0.x) - (x - p0.x) * (p1.y - p0.y);
        const double c12 = (p2.x - p1.x) * (y - p1.y) - (x - p1.x) * (p2.y - p1.y);
        const double c20 = (p0.x - p2.x) * (y - p2.y) - (x - p2.x) * (p0.y - p2.y);
        // The three cross products share a sign only for a point strictly inside, whichever way
        // the corners run. The polynomial does not hold outside its triangle, so a stationary
        // point there must not count.
        if (c01 * c12 > 0 && c20 * c12 > 0)
        {
            const double v = polynomialAt(c, 2, x, y);
            if (v < r.min_t)
            {
                r.min_t = v;
                r.min_t_position = vec(x, y);
            }
            if (v > r.max_t)
            {
                r.max_t = v;
                r.max_t_position = vec(x, y);
            }
        }
    }
    // Seven samples of equal weight: the corners, the centroid and the points halfway between the
    // two. This is a sampled mean, whereas segmentTemperatures integrates its polynomial.
    const vec g = (p0 + p1 + p2) * (1.0 / 3.0);
    auto at = [&](const vec& p) { return polynomialAt(c, 2, p.x, p.y); };
    r.av_t = (tc[0] + tc[1] + tc[2] + at(g) + at((g + p0) * 0.5) + at((g + p1) * 0.5) +
              at((g + p2) * 0.5)) /
             7;
}

void Analyser::triangleFlows(std::size_t t, const vec& k, PrimitiveAnalysis& r) const
{
    if (degree_ == 1)
    {
        // Linear triangles store one gradient each, hence the index t and not 3 * t. The vector is
        // conductivity times gradient and points towards the warmer side; segmentFlows applies the
        // minus sign.
        const vec v(result_.dx_coefficients[t] * k.x, result_.dy_coefficients[t] * k.y);
        r.min_flow = r.max_flow = r.av_flow = v.length();
        r.v_av_flow = v;
        return;
    }
    r.v_av_flow = vec(0.0, 0.0);
    r.av_flow = 0.0;
    for (std::size_t j = 0; j < 3; ++j)
    {
        const vec& f = result_.cornerFluxes[3 * t + j];
        const double m = f.length();
        // The bounds are not set here, so the record must arrive freshly constructed, as run
        // provides it.
        if (m < r.min_flow)
            r.min_flow = m;
        if (m > r.max_flow)
            r.max_flow = m;
        // Vectors and magnitudes are averaged separately, so av_flow can exceed the length of
        // v_av_flow: fluxes (1, 0), (-1, 0) and (0, 0) average to a zero vector but to a magnitude
        // of 2/3.
        r.v_av_flow += f;
        r.av_flow += m;
    }
    r.v_av_flow = r.v_av_flow * 0.3333333333333333;
    r.av_flow /= 3;
}

void Analyser::segmentTemperatures(std::size_t s, PrimitiveAnalysis& r) const
{
    const SimulationDataSegment& seg = mesh_.segments()[s];
    r.min_t = DBL_MAX;
    r.max_t = -DBL_MAX;
    r.av_t = 0.0;
    r.condensation_segments.clear();
    r.condensation_factors.clear();
    r.condensation_cycles.clear();
    r.dew_length = r.mold_length = r.condensation_length = 0.0;
    for (unsigned node : {seg.index0, seg.index1})
    {
        const double v = nodal(node);
        if (v < r.min_t)
        {
            r.min_t = v;
            r.min_t_position = pos_[node];
        }
        if (v > r.max_t)
        {
            r.max_t = v;
            r.max_t_position = pos_[node];
        }
    }

    const vec p0 = pos_[seg.index0];
    const vec p1 = pos_[seg.index1];
    const double length = (p1 - p0).length();
    // A segment of length 0 gets a zero direction, which avoids dividing by 0 and makes every
    // projection onto it 0.
    const vec u = length != 0.0 ? (p1 - p0) * (1.0 / length) : vec(0.0, 0.0);

    // The segment's triangle: the last of index0's triangles that index1 has too.
    const std::vector<unsigned>& at0 = mesh_.nodes()[seg.index0].triangle_indices;
    const std::vector<unsigned>& at1 = mesh_.nodes()[seg.index1].triangle_indices;
    long k = -1;
    for (unsigned t : at0)
        if (contains(at1, t))
            k = t;
    // Set before the return below, so a linear segment has its average even when no triangle
    // shares the edge.
    if (degree_ == 1)
        r.av_t = (r.max_t + r.min_t) / 2;
    if (k < 0)
        return; // not an edge of any triangle: no polynomial along it

    // Restricts the polynomial to the edge: T(s) = t0 + g * s + y * s², with s the distance from
    // p0. For T = x² from (1, 0) along (1, 0) this gives t0 = 1, g = 2, y = 1, and s = 2 yields 1
    // + 4 + 4 = 9.
    const double* c = coefficientsOf(static_cast<std::size_t>(k));
    const double t0 = polynomialAt(c, degree_, p0.x, p0.y);
    const double g = u.dot(gradientAt(c, degree_, p0.x, p0.y));
    const double y = degree_ == 2 ? c[3] * u.x * u.x + c[4] * u.x * u.y + c[5] * u.y * u.y : 0.0;

    if (degree_ == 2)
    {
        if (std::fabs(2 * y) > analysisEps)
        {
            // The zero of g + 2 * y * s. T(s) = 20 - 4s + 2s² has it at s = 1 with the value 18,
            // which counts only strictly between the ends, as the ends are already covered.
            const double sStar = -g / (2 * y);
            if (0 < sStar && sStar < length)
            {
                const vec x = p0 + u * sStar;
                const double v = polynomialAt(c, 2, x.x, x.y);
                if (v < r.min_t)
                {
                    r.min_t = v;
                    r.min_t_position = x;
                }
                if (v > r.max_t)
                {
                    r.max_t = v;
                    r.max_t_position = x;
                }
            }
        }
        // The integral of T(s) over the edge; dividing by the length gives the exact mean. With t0
        // = 1, g = 2, y = 1 and length 3 it is 3 + 9 + 9 = 21, so the mean is 7.
        const double bracket =
            length * t0 + length * length * g / 2 + length * length * length * y / 3;
        r.av_t = length > analysisEps ? bracket / length : bracket;
    }

    // Has to come last, since condensation compares its thresholds with the finished min_t and
    // max_t.
    if (seg.boundary_id != -1)
        condensation(seg, p0, length, u, t0, g, y, r);
}

void Analyser::condensation(const SimulationDataSegment& seg, const vec& p0, double length,
                            const vec& u, double t0, double g, double y, PrimitiveAnalysis& r) const
{
    // A NaN length must be stopped here: the scan below ends on s1 >= length, which would never
    // become true.
    if (!solver_ || seg.boundary_id < 0 ||
        static_cast<std::size_t>(seg.boundary_id) >= boundaryCount_ || !std::isfinite(length))
        return;

    // Credited to the adjacent area of the thickest material; the first wins ties.
    int credited = -1;
    double thickest = 0.0;
    for (unsigned t : seg.triangles)
    {
        const unsigned cycle = tris_[t].cycle_id;
        const double thickness = mesh_.cycles()[cycle].material.thickness;
        // The test for a negative index accepts the first triangle even if its material has
        // thickness 0; without triangles credited stays -1.
        if (credited < 0 || thickness > thickest)
        {
            credited = static_cast<int>(cycle);
            thickest = thickness;
        }
    }

    const double tDew = solver_->minSurfaceTemperatureDewAtSimulationTime(seg.boundary_id);
    const double tMold = solver_->minSurfaceTemperatureMoldAtSimulationTime(seg.boundary_id);
    // If even the coldest point is above the mould threshold, no piece can qualify and the scan is
    // spared.
    if (tMold < r.min_t)
        return;
    const vec p1 = p0 + u * length;
    // With the warmest point still below the dew threshold the whole segment condenses, so a
    // single piece with full factors replaces the scan.
    if (tDew > r.max_t)
    {
        r.condensation_segments.emplace_back(p0, p1);
        r.condensation_factors.emplace_back(1.0, 1.0);
        r.condensation_cycles.push_back(credited);
        // Condensing surface is at mould risk as well (EN ISO 13788: 100 % lies above 80 %).
        r.dew_length += length;
        r.mold_length += length;
        r.condensation_length += length;
        return;
    }

    // Pieces of smallLengthTolerance, the last one shorter; each counts with its real length.
    // Absurdly long segments (from damaged files) get longer pieces rather than an endless scan.
    const double maxPieces = 1.0e7;
    const double h = std::max(SimulationAnalysis::smallLengthTolerance(), length / maxPieces);
    const double d = tMold - tDew;
    double s0 = 0.0;
    double ta = t0;
    for (double piece = 1.0;; piece += 1.0)
    {
        // The end is computed from the piece number and not by adding h repeatedly, so rounding
        // does not build up; min cuts the last piece at the segment's end.
        const double s1 = std::min(piece * h, length);
        const double tb = t0 + g * s1 + y * s1 * s1;
        // Both ends must be below the threshold, so a piece in which the temperature crosses tMold
        // is left out and the zone's edge is resolved to about h.
        if (ta < tMold && tb < tMold)
        {
            double fa = 1.0, fb = 1.0;
            bool dew = true;
            // The factor rises linearly from 0 at tMold to 1 at tDew. With thresholds 14 and 10 an
            // end at 13 gets 1 / 4 = 0.25, and one at 9 is clamped from 1.25 to 1. When the
            // thresholds coincide there is nothing to divide by, and the piece counts as fully
            // condensing.
            if (d > analysisEps)
            {
                fa = std::min(1.0, std::max(0.0, (tMold - ta) / d));
                fb = std::min(1.0, std::max(0.0, (tMold - tb) / d));
                // One end at or below the dew threshold is enough to count the whole piece as dew
                // length.
                dew = fa >= 1.0 || fb >= 1.0;
            }
            const double pieceLength = s1 - s0;
            if (dew)
                r.dew_length += pieceLength;
            r.mold_length += pieceLength;
            r.condensation_length += pieceLength;
            r.condensation_segments.emplace_back(p0 + u * s0, p0 + u * s1);
            r.condensation_factors.emplace_back(fa, fb);
            r.condensation_cycles.push_back(credited);
        }
        if (s1 >= length)
            break;
        // The end of this piece is the start of the next, so each temperature is evaluated once.
        s0 = s1;
        ta = tb;
    }
}

void Analyser::segmentFlows(std::size_t s, PrimitiveAnalysis& r) const
{
    const SimulationDataSegment& seg = mesh_.segments()[s];
    const vec p0 = pos_[seg.index0];
    const vec p1 = pos_[seg.index1];
    const double length = (p1 - p0).length();
    const vec u = length != 0.0 ? (p1 - p0) * (1.0 / length) : vec(0.0, 0.0);

    std::vector<unsigned> shared;
    const std::vector<unsigned>& at1 = mesh_.nodes()[seg.index1].triangle_indices;
    for (unsigned t : mesh_.nodes()[seg.index0].triangle_indices)
        if (contains(at1, t) && !contains(shared, t))
            shared.push_back(t);
    // A fixed order makes the floating-point sums independent of how the node lists are ordered.
    std::sort(shared.begin(), shared.end());

    r.q = 0.0;
    r.v_av_flow = vec(0.0, 0.0);
    r.av_flow = 0.0;
    r.min_flow = DBL_MAX;
    r.max_flow = -DBL_MAX;
    double area = 0.0;
    for (unsigned t : shared)
    {
        const SimulationDataTriangle<double>& tri = tris_[t];
        const PrimitiveAnalysis& ta = a_.triangle_analysis[t];
        bool forward = false; // index1 follows index0 among the corners
        for (int j = 0; j < 3; ++j)
            if (tri.corner(j) == seg.index0 && tri.corner((j + 1) % 3) == seg.index1)
                forward = true;
        // For counter-clockwise corners n points into the triangle in both cases, so a positive
        // phi is heat entering through this edge. With u = (1, 0) running forward, n is (0, 1);
        // conductivity 2 and dT/dy = 5 give phi = -10, heat leaving. On an inner edge the two
        // triangles have opposite normals, and their contributions to q largely cancel.
        const vec n = forward ? vec(-u.y, u.x) : vec(u.y, -u.x);
        if (degree_ == 1)
        {
            const double phi = -n.dot(ta.v_av_flow);
            r.q += phi * length;
            r.min_flow = std::min(r.min_flow, phi);
            r.max_flow = std::max(r.max_flow, phi);
            // Weighted by the triangle's area, which the triangle pass of run must already have
            // stored; the sum is divided by the total area at the end.
            r.v_av_flow += ta.v_av_flow * ta.dimension;
            r.av_flow += phi * ta.dimension;
        }
        else
        {
            // Each side with its own material: an interface joins two conductivities.
            const vec& k = k10_[tri.cycle_id];
            const double* dx = &result_.dx_coefficients[3 * t];
            const double* dy = &result_.dy_coefficients[3 * t];
            auto kgrad = [&](const vec& p)
            {
                return vec(k.x * (dx[0] + dx[1] * p.x + dx[2] * p.y),
                           k.y * (dy[0] + dy[1] * p.x + dy[2] * p.y));
            };
            const double dTdx0 = dx[0] + dx[1] * p0.x + dx[2] * p0.y;
            const double dTdy0 = dy[0] + dy[1] * p0.x + dy[2] * p0.y;
            // Integrates the linearly varying gradient along the edge: length times the start
            // value plus half the squared length times the slope. With length 2, start value 3 and
            // slope 1 this is 6 + 2 = 8, the same as the mean of 3 and 5 times 2.
            r.q -=
                k.x * n.x * (length * dTdx0 + length * length / 2 * (dx[1] * u.x + dx[2] * u.y)) +
                k.y * n.y * (length * dTdy0 + length * length / 2 * (dy[1] * u.x + dy[2] * u.y));
            const vec g0 = kgrad(p0);
            const vec g1 = kgrad(p1);
            // The flow density is linear along the edge, so its extremes lie at the ends and the
            // mean of both ends is its exact average.
            const double phi0 = -n.dot(g0);
            const double phi1 = -n.dot(g1);
            r.min_flow = std::min(r.min_flow, std::min(phi0, phi1));
            r.max_flow = std::max(r.max_flow, std::max(phi0, phi1));
            r.v_av_flow += (g0 + g1) * (0.5 * ta.dimension);
            r.av_flow += ta.dimension * (phi0 + phi1) / 2;
        }
        area += ta.dimension;
    }
    // Only the part matching the sign is written; the other relies on the record still holding its
    // initial value.
    if (r.q >= 0)
        r.positive_q = r.q;
    else
        r.negative_q = r.q;
    // If no triangle shares the edge, the area is 0 and the averages stay at the 0 set above.
    if (area > analysisEps)
    {
        r.v_av_flow = r.v_av_flow * (1.0 / area);
        r.av_flow /= area;
    }
}

} // namespace

SimulationAnalysis::SimulationAnalysis(
    const boost::shared_ptr<const SimulationData>& mesh,
    const boost::shared_ptr<const SimulationResult<double>>& result)
{
    // If either pointer is null, the object stays uncomputed and compute can still be called
    // later.
    if (mesh && result)
        compute(*mesh, *result);
}

void SimulationAnalysis::compute(const SimulationData& mesh, const SimulationResult<double>& result)
{
    const std::size_t nT = mesh.triangles().size();
    // This and the returns below leave the records and the computed flag untouched, so a later
    // call with complete data can still succeed.
    if (computed || nT == 0)
        return;
    // Temperatures are looked up by node index without a range check, so there must be at least
    // one per position.
    if (result.temperatures.size() < mesh.positions().size())
        return;
    // Coefficients per triangle by whole-number division: 600 values for 100 triangles give 6,
    // hence degree 2. A count other than 3 or 6 leaves active at 0, and the run then only measures
    // dimensions.
    const std::size_t n = result.coefficients.size() / nT;
    int active = 0;
    if (n == 3)
        active = 1;
    else if (n == 6)
        active = 2;
    if (active != 0)
    {
        // Linear triangles carry one value per derivative, quadratic ones three, and the latter
        // also need three corner fluxes. The analyser indexes all of these unchecked.
        const std::size_t gradients = active == 1 ? 1 : 3;
        if (result.dx_coefficients.size() < gradients * nT ||
            result.dy_coefficients.size() < gradients * nT ||
            (active == 2 && result.cornerFluxes.size() < 3 * nT))
            return;
        degree = active;
    }
    // A result read from a file carries no solved flows: its face totals would come from the
    // fitted gradients and no longer balance. The stored totals were taken from the solve,
    // so they stay; the details are computed again around them.
    const bool keepTotals = result.boundary_flows.empty() && !boundary_analysis.empty();
    struct Flow
    {
        double q, positive_q, negative_q;
    };
    const auto flowOf = [](const PrimitiveAnalysis& p) {
        return Flow{p.q, p.positive_q, p.negative_q};
    };
    const auto restore = [](PrimitiveAnalysis& p, const Flow& f)
    {
        p.q = f.q;
        p.positive_q = f.positive_q;
        p.negative_q = f.negative_q;
    };
    // The totals have to be copied out before the run, which rebuilds boundary_analysis and resets
    // global_analysis.
    std::vector<Flow> boundaryTotals;
    Flow adiabaticTotal{}, globalTotal{};
    if (keepTotals)
    {
        for (const PrimitiveAnalysis& p : boundary_analysis)
            boundaryTotals.push_back(flowOf(p));
        adiabaticTotal = flowOf(adiabatic_analysis);
        globalTotal = flowOf(global_analysis);
    }
    Analyser(*this, mesh, result, active).run();
    // If the number of boundaries has changed, the old totals no longer match by index, so none is
    // restored and boundary, adiabatic and section totals all come from the same run.
    if (keepTotals && boundaryTotals.size() == boundary_analysis.size())
    {
        for (std::size_t i = 0; i < boundaryTotals.size(); ++i)
            restore(boundary_analysis[i], boundaryTotals[i]);
        restore(adiabatic_analysis, adiabaticTotal);
        restore(global_analysis, globalTotal);
    }
    computed = true;
}

void SimulationAnalysis::clearDetails()
{
    // Swapping with an empty vector releases the memory, which a plain clear of the vector would
    // keep reserved. The boundary, adiabatic and section records stay, so compute can still take
    // their totals over.
    std::vector<PrimitiveAnalysis>().swap(triangle_analysis);
    std::vector<PrimitiveAnalysis>().swap(segment_analysis);
    std::vector<PrimitiveAnalysis>().swap(area_analysis);
    computed = false;
}

void SimulationAnalysis::clear()
{
    global_analysis = PrimitiveAnalysis();
    adiabatic_analysis = PrimitiveAnalysis();
    clearDetails();
}

int SimulationAnalysis::memorySize() const
{
    const std::size_t records = triangle_analysis.size() + segment_analysis.size() +
                                boundary_analysis.size() + area_analysis.size();
    // An estimate that counts each record at its fixed size, without the heap memory behind its
    // condensation lists.
    return static_cast<int>(sizeof(*this) + records * sizeof(PrimitiveAnalysis));
}

// Carries segment records over to a new numbering: split[i] names the new segments made from old
// segment i, as pairs of new index and length. With {(0, 0.4), (1, 0.6)} and {(2, 1.0)} the list
// gets three records, the first two both taken from old segment 0.
void SimulationAnalysis::prepareSegmentAnalysis(const segment_split_t& split)
{
    // A copy is needed because the list is rebuilt below while the old records are still being
    // read.
    const std::vector<PrimitiveAnalysis> old(segment_analysis);
    const std::size_t lists = std::min(split.size(), old.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < lists; ++i)
        for (const auto& pair : split[i])
            n = std::max(n, static_cast<std::size_t>(pair.first) + 1);
    // Sized by the highest index named, so an index that no pair mentions keeps an initial record.
    segment_analysis.assign(n, PrimitiveAnalysis());
    for (std::size_t i = 0; i < lists; ++i)
        for (const auto& pair : split[i])
        {
            PrimitiveAnalysis& r = segment_analysis[pair.first];
            // Only the dimension is replaced, the rest is copied unchanged; if two pairs name the
            // same index, the later one wins.
            r = old[i];
            r.dimension = pair.second;
        }
}

} // namespace heat_conduction_2d
} // namespace ky
