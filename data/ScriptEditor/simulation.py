# Default simulation script of a Termivo project.
#
# Runs every construction-lines group, every fill of it and every boundary variant of the
# fill. Each case gives three simulations, stored in this order as "simulation_1",
# "simulation_2", ... (so the first case is always simulation_1 .. simulation_3):
#   1. "flows": heat flows, L2D and U (EN ISO 10211), section elements give U and L2D;
#   2. "dew":   surface temperatures for surface condensation (EN ISO 13788);
#   3. "mold":  surface temperatures for mould growth (EN ISO 13788), section elements give
#               their Glaser pages.
# results.py derives the summary figures from these.

global_parameters = Input.get("global_parameters", {})

# Section-element modes per elements group (see the elements page): 1 computes U and L2D,
# 2 the Glaser and profile pages, 0 leaves the group out.
RUNS = (("flows", "Heat flows", 1), ("dew", "Surface condensation", 0), ("mold", "Mould growth", 2))

Output = {}
OutputDescriptors = []
count = 0
for group in range(len(Simulator.getGeometryInfo())):
    elements_groups = len(Simulator.getSpecialElementsInfo(group))
    for fill in range(len(Simulator.getFillInfo(group))):
        for variant in range(len(Simulator.getBoundaryInfo(group, fill))):
            boundaries = Simulator.getBoundaryConditions(group, fill, variant)
            for kind, title, mode in RUNS:
                parameters = {
                    "boundary_variant": kind,
                    "global_parameters": global_parameters,
                    "new_boundary_conditions": True,
                }
                results, descriptors = Simulator.simulate(
                    group, fill, variant, [mode] * elements_groups, boundaries, parameters)
                results["group"] = group
                results["fill"] = fill
                results["variant"] = variant
                count += 1
                key = "simulation_%d" % count
                Output[key] = results
                OutputDescriptors.append({
                    "bind": key,
                    "name": "%s (%d, %d, %d)" % (title, group + 1, fill + 1, variant + 1),
                    "__tag__": "s%d" % count,
                    "type": "parameter_map",
                    "parameter_map": descriptors,
                })
