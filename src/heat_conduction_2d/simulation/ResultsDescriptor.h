#pragma once
// The descriptor tree of a simulation's results dictionary (labels, units, formats, report tags
// and nesting for the editors, result panels and report tags), and the columns of the analysis
// tables whose rows PrimitiveAnalysis::toParameterMap writes.

#include "core/DescriptorList.h"

#include <string>

namespace ky
{
namespace heat_conduction_2d
{

/// Columns "L.", "Min T.", "Max T.", "Av. T.", "Q", "Dew", "Mold" (all "double", default 0.0).
/// Built once, with labels translated then, and kept for the program's lifetime.
const ParameterVector& analysisTableColumns();

/// Replaces `descriptors` by the tree of one run's results: "flows", "dew" or "mold" as the
/// run's boundary variant (other values keep both condensation columns and entries), `dynamic`
/// for a transient step. The entry bound to "advanced_results" is the one callers extend.
void resultsDescriptor(ParameterVector& descriptors, const std::string& variant, bool dynamic);

} // namespace heat_conduction_2d
} // namespace ky
