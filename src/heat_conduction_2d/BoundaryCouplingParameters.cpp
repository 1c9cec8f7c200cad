/*
 * Builds the descriptor lists for coupling, grouping and timing. Each public function holds a
 * static list filled on its first call by the matching builder, and the builders share the helpers
 * for descriptors and translated choices. Callers receive references to these lists, which live
 * until the program ends.
 */
#include "heat_conduction_2d/BoundaryCouplingParameters.h"

#include "heat_conduction_2d/BoundaryDescriptorHelpers.h"

#include <string>

namespace ky
{
namespace heat_conduction_2d
{

using detail::makeChoices;
using detail::makeDescriptor;
using detail::tr;

namespace
{

// The English name is translated here, so callers pass the untranslated text.
ParamDescriptor intDescriptor(const char* bind, const char* englishName, int def)
{
    ParamDescriptor d = makeDescriptor(bind, tr(englishName), "int");
    d["default"] = def;
    return d;
}

ParameterVector buildCouplesDescriptor()
{
    // The grid's value is a list of rows; "grid_cols" describes the fields of one row, so the ids'
    // default of 0 belongs to a row and not to the grid.
    ParamDescriptor couples = makeDescriptor("couples", tr("Couples"), "grid");
    couples["grid_cols"] = ParameterVector{intDescriptor("internal_id", "Internal ID", 0),
                                           intDescriptor("external_id", "External ID", 0)};
    // The default is -1 because 0 is already a valid index, that of the first row.
    return {couples, intDescriptor("int_ext_couple", "Internal/external couple", -1)};
}

ParameterVector buildGroupingDescriptor()
{
    ParamDescriptor groupBy = makeDescriptor("group_by", tr("Group by"), "choice");
    // A choice stores the key and not the label, so the default has to be one of the keys listed
    // below.
    groupBy["default"] = std::string("temperature");
    groupBy["choices"] =
        makeChoices({{"none", "None"}, {"temperature", "Temperature"}, {"group", "Group"}});

    ParamDescriptor connected =
        makeDescriptor("connected_only", tr("Connected boundaries only"), "bool");
    connected["default"] = false;
    return {groupBy, connected};
}

ParameterVector buildTimingDescriptor()
{
    ParamDescriptor month = makeDescriptor("month", tr("Month"), "choice");
    // The keys are month numbers counted from zero and held as text, so March is "2" and not "3";
    // the default is text for the same reason.
    month["default"] = std::string("-1");
    month["choices"] = makeChoices({{"-1", "Worst"},
                                    {"0", "January"},
                                    {"1", "February"},
                                    {"2", "March"},
                                    {"3", "April"},
                                    {"4", "May"},
                                    {"5", "June"},
                                    {"6", "July"},
                                    {"7", "August"},
                                    {"8", "September"},
                                    {"9", "October"},
                                    {"10", "November"},
                                    {"11", "December"}});

    ParamDescriptor timing = makeDescriptor("timing", tr("Timing"), "parameter_map");
    timing["__descriptor_name__"] = std::string("__monthly__");
    // The month sits one level down: its value is found under "month" inside the map stored under
    // "timing".
    timing["parameter_map"] = ParameterVector{month};
    return {timing};
}

} // namespace

const ParameterVector& boundaryCouplesDescriptor()
{
    static const ParameterVector list = buildCouplesDescriptor();
    return list;
}

const ParameterVector& boundaryGroupingDescriptor()
{
    static const ParameterVector list = buildGroupingDescriptor();
    return list;
}

const ParameterVector& boundaryTimingDescriptor()
{
    static const ParameterVector list = buildTimingDescriptor();
    return list;
}

} // namespace heat_conduction_2d
} // namespace ky
