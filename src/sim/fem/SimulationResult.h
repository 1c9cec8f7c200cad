#pragma once
// The solution of one step on one mesh: the nodal temperatures as solved, and what is derived
// from them per triangle (the interpolating temperature polynomial, the polynomials of its two
// derivatives, the conductivity-weighted gradient at the corners) together with the per-triangle
// relative error of the estimate. The derived data can be dropped and rebuilt from the
// temperatures and the mesh.
//
// The fits are solved triangle by triangle: a degenerate triangle (corners on one line, or a
// node without a temperature) is flagged in `degenerate` and gets the mean of its node
// temperatures as a constant, with zero gradient; the other triangles are unaffected.
//
// Not safe for concurrent mutation; concurrent reads of a computed result are fine.

#include "core/Vec.h"
#include "sim/fem/SimulationDataRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class SimulationData;

template <class T> class SimulationResult
{
public:
    typedef math::vec2<T> point_t;
    typedef SimulationDataTriangle<T> triangle_t;

    /// Degree 1, time 0, empty lists, flags clear (the form a project file is read into).
    SimulationResult();
    /// A result of `degree` (1 linear, 2 quadratic) at `time` with the given nodal temperatures
    /// (mesh nodes, then for degree 2 the mid-edge nodes in the order of addMidEdgeNodes).
    SimulationResult(int degree, T time, const std::vector<T>& temperatures);

    /// Builds the temperature polynomials (when not built yet), the gradient polynomials and the
    /// corner fluxes from `mesh`'s positions, `triangles` and `cycles` (normally the mesh's own
    /// lists). Corner fluxes use each cycle material's conductivity at 10 °C; triangles of no
    /// cycle keep (0, 0). Nothing when `computed` is set or the mesh has no position. Does not
    /// touch `errors`.
    void compute(const SimulationData& mesh, const std::vector<triangle_t>& triangles,
                 const std::vector<SimulationDataCycle>& cycles);

    /// The temperature polynomials only, one per triangle in absolute coordinates (see
    /// `coefficients`). Nothing when `coefficientsComputed` is set or either list is empty.
    /// Triangles whose fit is impossible are flagged in `degenerate` (see the file comment).
    /// Throws std::out_of_range, with nothing changed, when a corner names no position.
    void computeCoefficients(const std::vector<point_t>& positions,
                             const std::vector<triangle_t>& triangles);

    /// Writes (kx·dT/dx, ky·dT/dy) of one triangle's temperature polynomial (`coefficients`
    /// points at its coefficientCount() values) at `point`. Other degrees write nothing.
    void evaluate(const T* coefficients, const point_t& conductivity, const point_t& point,
                  point_t& out) const;

    /// 3 for degree 1, 6 for degree 2, 0 otherwise.
    unsigned coefficientCount() const;
    /// 1 for degree 1, 3 for degree 2, 0 otherwise.
    unsigned gradientCoefficientCount() const;

    /// Bytes held: 8 per double of the lists (two per corner flux) plus the object itself.
    int memorySize() const;

    /// Empties cornerFluxes, dx/dy coefficients and errors and clears `computed`; the
    /// temperatures and their polynomials stay.
    void clearCoefficients();
    /// Time 0, every list empty, both flags clear. The degree stays.
    void clear();

    /// Number of triangles flagged in `degenerate`.
    std::size_t degenerateCount() const;

    // Members in stored order first; see SimulationResultSerialization.h for the stored form.

    /// 1 linear, 2 quadratic.
    int degree;
    /// Time stamp of the step (s), as given by the step simulator's caller.
    T time;
    /// One per solution node (°C).
    std::vector<T> temperatures;
    /// Three per triangle, corner order: (kx·dT/dx, ky·dT/dy) at the corner (W/m²), no minus
    /// sign.
    std::vector<point_t> cornerFluxes;
    /// Per triangle (a, b, c) of T = a + b·x + c·y, or (c0 … c5) of
    /// T = c0 + c1·x + c2·y + c3·x² + c4·x·y + c5·y², in absolute coordinates.
    std::vector<T> coefficients;
    /// Per triangle dT/dx: degree 1 the constant b; degree 2 (c1, 2·c3, c4) of c1 + 2·c3·x + c4·y.
    std::vector<T> dx_coefficients;
    /// Per triangle dT/dy: degree 1 the constant c; degree 2 (c2, c4, 2·c5) of c2 + c4·x + 2·c5·y.
    std::vector<T> dy_coefficients;
    /// Per triangle the relative error of the estimate; written by the step simulator.
    std::vector<T> errors;
    /// cornerFluxes and the dx/dy coefficients are valid.
    bool computed;
    /// `coefficients` are valid.
    bool coefficientsComputed;
    /// Per triangle 1 when its polynomial could not be fitted (never stored; rebuilt with the
    /// coefficients). Empty until computeCoefficients has run.
    std::vector<std::uint8_t> degenerate;
    /// Per mesh segment the heat flow (W/m, positive into the section) through its boundary
    /// elements and fixed temperatures, taken from the assembled system of the solve so that
    /// the flows of a steady solution balance; 0 for segments without either. Written by the
    /// step simulators; never stored, so empty for a result read from a file.
    std::vector<T> boundary_flows;
};

extern template class SimulationResult<double>;

} // namespace heat_conduction_2d
} // namespace ky
