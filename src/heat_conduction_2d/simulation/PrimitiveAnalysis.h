#pragma once
// One statistics record of a simulation analysis: a triangle, a mesh segment, an area, a
// boundary condition, the adiabatic outer edges or the whole section. A plain value type.
//
// Units: temperatures °C, lengths m, areas m², heat flows per metre of depth W/m, flux densities
// W/m².

#include "core/ParameterMap.h"
#include "core/Vec.h"

#include <cfloat>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class PrimitiveAnalysis
{
public:
    typedef math::vec2<double> point_t;
    typedef std::pair<point_t, point_t> piece_t;

    /// A record with the initial values (extremes at ±DBL_MAX, everything else 0).
    PrimitiveAnalysis() = default;

    /// Empties `map`, then writes the fourteen keys of the result tables: "length", "min_t",
    /// "min_t_pos", "max_t", "max_t_pos", "av_t", "min_flux", "max_flux", "av_flux", "Q", "Q+",
    /// "Q-", "dew_length", "mold_length".
    void toParameterMap(parameter_map_t& map) const;

    // Fields in stored order.

    /// Area of a triangle, area or section; length of a segment; summed length for a boundary.
    double dimension = 0.0;
    double min_t = DBL_MAX;
    double max_t = -DBL_MAX;
    /// Area- or length-weighted mean temperature.
    double av_t = 0.0;
    /// Tracked for segments and the records accumulated from them.
    point_t min_t_position{1.0e6, 1.0e6};
    point_t max_t_position{-1.0e6, -1.0e6};
    /// Heat flow through a segment (sum for a boundary), positive when heat enters the section.
    double q = 0.0;
    double positive_q = 0.0;
    double negative_q = 0.0;
    double min_flow = DBL_MAX;
    double max_flow = -DBL_MAX;
    double av_flow = 0.0;
    /// Mean of k·grad T; the unit direction of it for the section record.
    point_t v_av_flow{0.0, 0.0};
    /// Summed by accumulation and stored; no analysis step writes a value of its own.
    double radiative_flow = 0.0;
    double radiative_positive_flow = 0.0;
    double radiative_negative_flow = 0.0;
    /// Boundary pieces with surface condensation or mould risk, (start, end).
    std::vector<piece_t> condensation_segments;
    /// Per piece, the condensation factor at its start and end (0 at the mould limit, 1 at or
    /// below the dew limit).
    std::vector<point_t> condensation_factors;
    /// Per piece, the area credited with it (-1 when none).
    std::vector<int> condensation_cycles;
    /// Length (m) whose surface reaches saturation: surface condensation.
    double dew_length = 0.0;
    /// Length (m) whose surface relative humidity reaches the mould limit, the condensing
    /// length included (EN ISO 13788 judges mould growth at 80 %, which 100 % exceeds).
    double mold_length = 0.0;
    /// Length (m) of every condensation piece; equal to mold_length in analyses made since
    /// mold_length includes the condensing length (older files: dew plus mould alone).
    double condensation_length = 0.0;
};

} // namespace heat_conduction_2d
} // namespace ky
