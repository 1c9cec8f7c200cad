#pragma once
// The conductivity (W/(m K)) at and below which an area is taken to conduct nothing: a run
// refuses such an area, a cavity's equivalent conductivity counts as missing, and the material
// panel refuses such a value as it refuses zero.

namespace ky
{
namespace heat_conduction_2d
{

constexpr double zeroConductivity = 1e-6;

} // namespace heat_conduction_2d
} // namespace ky
