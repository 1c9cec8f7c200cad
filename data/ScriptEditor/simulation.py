# Default simulation script of a Termivo project.
#
# Runs every construction-lines group, every fill of it and every boundary variant of the
# fill. Each case has three slots, "simulation_1" .. "simulation_3" for the first case,
# "simulation_4" .. "simulation_6" for the second, and so on:
#   1. "flows": heat flows, L2D and U (EN ISO 10211), section elements give U and L2D, and
#               the L-factor table "advanced_results"/"boundary"/"l_table";
#   2. "dew":   surface temperatures for surface condensation (EN ISO 13788); left out, with
#               its slot empty, when the settings turn the dew simulation off;
#   3. "mold":  surface temperatures for mould growth (EN ISO 13788), section elements give
#               their Glaser pages; with "Compute g factors" the table
#               "advanced_results"/"boundary"/"g_table".
# Simulations kept from the L- and g-factor runs (when the settings do not discard them)
# follow all the cases. results.py derives the summary figures from these.

global_parameters = Input.get("global_parameters", {})

# Section-element modes per elements group (see the elements page): 1 computes U and L2D,
# 2 the Glaser and profile pages, 0 leaves the group out.
RUNS = (("flows", "Heat flows", 1), ("dew", "Surface condensation", 0), ("mold", "Mould growth", 2))

NOT_FIXED = 1.0e300   # quantities that are not fixed at the simulation time carry DBL_MAX
SAME_TEMPERATURE = 1.0e-6   # K: boundaries this close belong to one environment

Output = {}
OutputDescriptors = []
kept = []   # (results, descriptors, title) of the factor runs the settings keep


def setting(settings, group, key, default):
    value = settings.get(group, {}).get(key, default)
    return value if isinstance(value, bool) else default


def boundary_map(results):
    return results.get("advanced_results", {}).get("boundary", {})


def environments(results):
    """The environments of a run, warmest first: the used boundaries with a temperature at
    the simulation time, grouped by that temperature. Each is a dict with "temperature",
    "ids" (boundary ids, which index the flow analysis) and "name"."""
    boundary = boundary_map(results)
    at_time = boundary.get("boundaries_at_simulation_time", [])
    found = []
    for b in boundary.get("boundaries", []):
        i = b.get("id", -1)
        t = b.get("temperature", NOT_FIXED)
        if 0 <= i < len(at_time):
            # The temperature the solver used, also for monthly and derived kinds.
            t = at_time[i].get("temperature", t)
        if not isinstance(t, float) or abs(t) >= NOT_FIXED:
            continue
        for env in found:
            if abs(env["temperature"] - t) <= SAME_TEMPERATURE:
                env["ids"].append(i)
                env["names"].append(str(b.get("name", "")))
                break
        else:
            found.append({"temperature": t, "ids": [i], "names": [str(b.get("name", ""))]})
    found.sort(key=lambda env: -env["temperature"])
    for env in found:
        env["name"] = " + ".join(env.pop("names"))
    return found


def inflow(results, env):
    """Heat flow into the section through the boundaries of `env`, in W/m."""
    analysis = boundary_map(results).get("tf_analysis", [])
    return sum(analysis[i].get("Q", 0.0) for i in env["ids"] if 0 <= i < len(analysis))


def unit_boundaries(boundaries, envs, hot):
    """Copies of the boundary conditions with environment `hot` at 1 degree and every other
    environment at 0, constant on every page, so that whichever page a variant reads its
    temperature from, it reads these."""
    hot_ids = set(envs[hot]["ids"])
    all_ids = set(i for env in envs for i in env["ids"])
    out = []
    for b in boundaries:
        b = dict(b)
        i = b.get("id", -1)
        if i in all_ids:
            value = 1.0 if i in hot_ids else 0.0
            air = b.get("type") == "environment_air"
            for page in ("flows", "dew", "mold"):
                p = dict(b.get(page, {}))
                p["air_temperature_type" if air else "temperature_type"] = "fixed"
                p["air_temperature" if air else "temperature"] = value
                b[page] = p
        out.append(b)
    return out


def add_boundary_table(descriptors, bind, name, columns):
    """Adds a grid for `bind` to the "Boundary" tabs of a run's descriptors."""
    for d in descriptors:
        if d.get("bind") != "advanced_results":
            continue
        for e in d.get("parameter_map", []):
            if e.get("bind") == "boundary":
                e.setdefault("parameter_map", []).append({
                    "name": name, "type": "grid", "bind": bind, "__tag__": bind,
                    "grid_cols": columns})
                return


def column(bind, name, kind, unit="", fmt=""):
    c = {"bind": bind, "name": name, "type": kind, "default": "" if kind == "string" else 0.0}
    if unit:
        c["unit"] = unit
    if fmt:
        c["format"] = fmt
    return c


def factor_run(group, fill, variant, boundaries, envs, hot, kind, title):
    parameters = {
        "boundary_variant": kind,
        "global_parameters": global_parameters,
        "new_boundary_conditions": True,
        "progress_bar_multiplier": 0,
    }
    results, descriptors = Simulator.simulate(
        group, fill, variant, [], unit_boundaries(boundaries, envs, hot), parameters)
    return results, descriptors, "%s: %s = 1 K" % (title, envs[hot]["name"])


def l_factors(results, descriptors, group, fill, variant, boundaries, keep):
    """L-factor table (EN ISO 10211): Phi_ij = L_ij (T_i - T_j) between every pair of
    environments. With two environments L = Phi / (T_i - T_j) from the design run. With more,
    environment k alone at 1 K gives L_jk = -Q_j, the flow leaving through environment j;
    n - 1 such runs give every pair."""
    envs = environments(results)
    n = len(envs)
    if n < 2:
        return
    rows = []
    if n == 2:
        dt = envs[0]["temperature"] - envs[1]["temperature"]
        # The flow leaving through the colder faces; the face flows of a steady solution
        # balance, so the warmer faces give the same figure.
        l2d = -inflow(results, envs[1]) / dt
        rows.append((0, 1, l2d))
    else:
        for i in range(n - 1):
            run = factor_run(group, fill, variant, boundaries, envs, i, "flows", "L factors")
            for j in range(i + 1, n):
                rows.append((i, j, -inflow(run[0], envs[j])))
            if keep:
                kept.append(run)
    table = []
    for i, j, l2d in rows:
        dt = envs[i]["temperature"] - envs[j]["temperature"]
        table.append({"from": envs[i]["name"], "to": envs[j]["name"], "delta_t": dt,
                      "l2d": l2d, "phi": l2d * dt})
    boundary_map(results)["l_table"] = table
    add_boundary_table(descriptors, "l_table", "L factors", [
        column("from", "From", "string"), column("to", "To", "string"),
        column("delta_t", "Delta T", "double", "K", "%.3f"),
        column("phi", "Phi", "double", "W/m", "%.4f"),
        column("l2d", "L2D", "double", "W/mK", "%.5f")])


def g_factors(results, descriptors, group, fill, variant, boundaries, keep):
    """Temperature weighting factors (EN ISO 10211): at the coldest point of each used
    boundary T = sum_k g_k T_k, sum_k g_k = 1. With two environments g of the warmer one is
    the temperature factor (T - T_e) / (T_i - T_e) of the design run; with more, environment k
    alone at 1 K gives g_k as the temperature at that point."""
    envs = environments(results)
    n = len(envs)
    if n < 2:
        return
    analysis = boundary_map(results).get("tf_analysis", [])
    points = []
    for env in envs:
        for i in env["ids"]:
            if 0 <= i < len(analysis) and analysis[i].get("length", 0.0) > 0.0:
                a = analysis[i]
                points.append((i, str(a.get("name", "")), a.get("min_t", 0.0),
                               a.get("min_t_pos", [0.0, 0.0])))
    g = [[0.0] * n for _ in points]
    if n == 2:
        dt = envs[0]["temperature"] - envs[1]["temperature"]
        for p, point in enumerate(points):
            g[p][0] = (point[2] - envs[1]["temperature"]) / dt
    else:
        for k in range(n - 1):
            run = factor_run(group, fill, variant, boundaries, envs, k, "mold", "g factors")
            for p, point in enumerate(points):
                g[p][k] = Simulator.sampleTemperature(point[3][0], point[3][1])
            if keep:
                kept.append(run)
    table = []
    for p, point in enumerate(points):
        g[p][n - 1] = 1.0 - sum(g[p][:n - 1])
        for k in range(n):
            table.append({"name": point[1], "environment": envs[k]["name"],
                          "min_t": point[2], "g": g[p][k]})
    boundary_map(results)["g_table"] = table
    add_boundary_table(descriptors, "g_table", "g factors", [
        column("name", "Boundary", "string"), column("environment", "Environment", "string"),
        column("min_t", "Min T.", "double", "\u00b0C", "%.3f"),
        column("g", "g", "double", "", "%.4f")])


def store(number, results, descriptors, title):
    """Hands a run on as "simulation_<number>" with its descriptors."""
    key = "simulation_%d" % number
    Output[key] = results
    OutputDescriptors.append({
        "bind": key, "name": title, "__tag__": "s%d" % number,
        "type": "parameter_map", "parameter_map": descriptors,
    })


geometry = Simulator.getGeometryInfo()
cases = []
for group in range(len(geometry)):
    for fill in range(len(Simulator.getFillInfo(group))):
        for variant in range(len(Simulator.getBoundaryInfo(group, fill))):
            cases.append((group, fill, variant))

first = True
for number, (group, fill, variant) in enumerate(cases):
    elements_groups = len(Simulator.getSpecialElementsInfo(group))
    settings = Simulator.getSimulationSettings(group, fill, variant)
    boundaries = Simulator.getBoundaryConditions(group, fill, variant)
    for slot, (kind, title, mode) in enumerate(RUNS):
        if kind == "dew" and not setting(settings, "flows", "compute_dew", True):
            continue
        parameters = {
            "boundary_variant": kind,
            "global_parameters": global_parameters,
            "new_boundary_conditions": True,
            # The first run announces the whole chain of design runs to the progress bar.
            "progress_bar_multiplier": len(cases) * len(RUNS) if first else 0,
        }
        first = False
        results, descriptors = Simulator.simulate(
            group, fill, variant, [mode] * elements_groups, boundaries, parameters)
        if kind == "flows" and setting(settings, "flows", "compute_l", True):
            l_factors(results, descriptors, group, fill, variant, boundaries,
                      not setting(settings, "flows", "discard_l", True))
        if kind == "mold" and setting(settings, "flows", "compute_g", False):
            g_factors(results, descriptors, group, fill, variant, boundaries,
                      not setting(settings, "flows", "discard_g", True))
        results["group"] = group
        results["fill"] = fill
        results["variant"] = variant
        store(3 * number + slot + 1, results, descriptors,
              "%s (%d, %d, %d)" % (title, group + 1, fill + 1, variant + 1))

for number, (results, descriptors, title) in enumerate(kept):
    store(3 * len(cases) + number + 1, results, descriptors, title)
