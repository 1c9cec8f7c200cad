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
# With "Compute thermal lag" (the "Dynamic" settings) the "flows" run also carries
# "dynamic_lag", the periodic response of EN ISO 13786 between its warmest and coldest
# environment (see thermal_lag below), or "dynamic_lag_note", why it has none; its transient
# series carries the same. "Thermal lag precision" sets its steps per day and when the wave
# counts as settled. The periodic runs mesh every material finely against its
# penetration depth sqrt(lambda T / (pi rho c)) for T = 24 h: the simulator refines the first
# mesh of their steady start to a quarter of that depth per quadratic element (an eighth per
# linear one) before the quality's own refinement.
# When boundaries of a case follow time curves, the "Dynamic" settings "Compute flows", "Compute dew"
# and "Compute mold" each add a transient series over the period of their curves (see
# transient_series below): its steps walk with the result view's time slider, and its charts
# ("Graphs time unit", "Graphs relative time unit") plot the face flows and boundary
# temperatures, or the lowest surface temperatures against their dew or mould limits. These
# series follow all the cases, then the simulations kept from the L- and g-factor runs and the
# lag runs (when the settings do not discard them). results.py derives the summary figures from
# the cases. A page whose figures come from a run whose solves ended short of the solver's
# precision (its own, or a factor or lag run it reads) names that run in "precision_note".

import cmath
import math

from Termivo import translate   # titles and labels in the interface's language

global_parameters = Input.get("global_parameters", {})

# Section-element modes per elements group (see the elements page): 1 computes U and L2D,
# 2 the Glaser and profile pages, 0 leaves the group out.
RUNS = (("flows", translate("Heat flows"), 1), ("dew", translate("Surface condensation"), 0),
        ("mold", translate("Mould growth"), 2))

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


def follows_curve(boundary, page):
    """Whether the temperature of `boundary` (as Simulator.getBoundaryConditions gives it)
    follows a time curve on `page`."""
    p = boundary.get(page, {})
    kind = p.get("air_temperature_type" if boundary.get("type") == "environment_air"
                 else "temperature_type")
    return kind == "curve"


def environments(results, curves=()):
    """The environments of a run, warmest first: the used boundaries with a temperature at
    the simulation time, grouped by that temperature. Each is a dict with "temperature",
    "ids" (boundary ids, which index the flow analysis) and "name". Boundaries whose ids are
    in `curves` follow time curves: they never share an environment with the others, whose
    temperature theirs meets at the simulation time only by chance."""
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
        curve = i in curves
        for env in found:
            if env["curve"] == curve and abs(env["temperature"] - t) <= SAME_TEMPERATURE:
                env["ids"].append(i)
                env["names"].append(str(b.get("name", "")))
                break
        else:
            found.append({"temperature": t, "ids": [i], "names": [str(b.get("name", ""))],
                          "curve": curve})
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
    return valued_boundaries(boundaries, envs, {hot: 1.0})


def valued_boundaries(boundaries, envs, values):
    """Copies of the boundary conditions with environment k at values[k] degrees (0 when not
    given), constant on every page."""
    value_of = {}
    for k, env in enumerate(envs):
        for i in env["ids"]:
            value_of[i] = values.get(k, 0.0)
    out = []
    for b in boundaries:
        b = dict(b)
        i = b.get("id", -1)
        if i in value_of:
            value = value_of[i]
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
                    "name": translate(name), "type": "grid", "bind": bind, "__tag__": bind,
                    "grid_cols": columns})
                return


def column(bind, name, kind, unit="", fmt=""):
    c = {"bind": bind, "name": translate(name), "type": kind,
         "default": "" if kind == "string" else 0.0}
    if unit:
        c["unit"] = unit
    if fmt:
        c["format"] = fmt
    return c


def precision_note(results, descriptors, run, title):
    """When the solves of the run `run` (its results) ended short of the solver's precision,
    names it, `title`, in "precision_note" of `results`: the page whose figures it gave, shown
    and printed beside them."""
    if run.get("cg_converged", True):
        return
    line = translate("%s: the solver did not reach the required precision; the figures may "
                     "be inaccurate.") % title
    note = results.get("precision_note", "")
    if line in note.split("\n"):
        return
    if not note:
        descriptors.append({"bind": "precision_note", "name": translate("Solver precision"),
                            "type": "string", "__tag__": "precision_note"})
    results["precision_note"] = note + "\n" + line if note else line


def factor_run(group, fill, variant, boundaries, envs, hot, kind, title):
    """Environment `hot` at 1 K, the others at 0, solved on the section of the design run just
    made (its mesh and its cavity conductivities): the problem stays linear, so the factors
    superpose to that run's flows and temperatures."""
    parameters = {
        "boundary_variant": kind,
        "global_parameters": global_parameters,
        "new_boundary_conditions": True,
        "progress_bar_multiplier": 0,
        "keep_section": True,
    }
    results, descriptors = Simulator.simulate(
        group, fill, variant, [], unit_boundaries(boundaries, envs, hot), parameters)
    return results, descriptors, "%s: %s = 1 K" % (translate(title), envs[hot]["name"])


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
            precision_note(results, descriptors, run[0], run[2])
            for j in range(i + 1, n):
                rows.append((i, j, -inflow(run[0], envs[j])))
            if keep:
                precision_note(run[0], run[1], run[0], run[2])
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
            precision_note(results, descriptors, run[0], run[2])
            for p, point in enumerate(points):
                g[p][k] = Simulator.sampleTemperature(point[3][0], point[3][1])
            if keep:
                precision_note(run[0], run[1], run[0], run[2])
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

# Thermal lag (EN ISO 13786): steps per 24 h period and the relative change of the complex
# amplitudes between two periods below which the periodic state counts as reached.
LAG_PERIOD = 86400.0
LAG_PRECISION = {"low": (48, 1.0e-2), "medium": (96, 1.0e-3), "high": (192, 1.0e-4),
                 "very_high": (384, 1.0e-5)}
LAG_MAX_PERIODS = 60


def choice(settings, group, key, allowed, default):
    value = settings.get(group, {}).get(key, default)
    return value if value in allowed else default


def env_length(results, env):
    analysis = boundary_map(results).get("tf_analysis", [])
    return sum(analysis[i].get("length", 0.0) for i in env["ids"] if 0 <= i < len(analysis))


def amplitude(samples, times):
    """Complex amplitude X of x(t) = Re(X e^(i w t)) from one period of samples."""
    w = 2.0 * math.pi / LAG_PERIOD
    n = len(samples)
    return sum(x * cmath.exp(-1j * w * t) for x, t in zip(samples, times)) * 2.0 / n


def periodic_run(group, fill, variant, boundaries, envs, pair, wave, precision):
    """Side `wave` (0 the warm side envs[pair[0]], 1 the cold side envs[pair[1]]) follows
    cos(2 pi t / 24 h) K, every other environment stays at 0; from the steady state at 0 the
    simulator steps period after period until the amplitudes of the face flows change by
    less than the precision's tolerance. Returns the last period's samples, the complex
    amplitudes of (q1, q2) and the last step's results and descriptors; None when a side has
    no face. The samples' "settled" says whether the periodic state was reached. A failed or stopped run raises, as every run of this script does."""
    steps, tolerance = LAG_PRECISION[precision]
    sides = [envs[pair[0]], envs[pair[1]]]
    parameters = {
        "boundary_variant": "flows",
        "global_parameters": global_parameters,
        "wave_ids": list(sides[wave]["ids"]),
        "period": LAG_PERIOD,
        "steps": steps,
        "tolerance": tolerance,
        "max_periods": LAG_MAX_PERIODS,
    }
    results, descriptors = Simulator.periodicRun(
        group, fill, variant, valued_boundaries(boundaries, envs, {}), parameters)
    response = results.get("periodic_response", {})
    lengths = [env_length(results, env) for env in sides]
    if min(lengths) <= 0.0:
        return None
    if not response.get("converged", False):
        print("Thermal lag: the periodic state was not reached within %d periods; the last "
              "period is used." % LAG_MAX_PERIODS)
    flows = response.get("flows", [])

    def face_flow(env):
        # Flow into the section through the faces of `env` at each sample.
        out = [0.0] * len(response.get("time", []))
        for i in env["ids"]:
            if 0 <= i < len(flows):
                out = [a + b for a, b in zip(out, flows[i])]
        return out

    times = list(response.get("time", []))
    values = list(response.get("wave", []))
    zeros = [0.0] * len(times)
    series = {
        "time": times,
        "in_t": values if wave == 0 else zeros,
        "ex_t": values if wave == 1 else zeros,
        # q1 enters the section at side 1, q2 leaves it at side 2 (per unit face length).
        "in_qr": [q / lengths[0] for q in face_flow(sides[0])],
        "ex_qr": [-q / lengths[1] for q in face_flow(sides[1])],
    }
    q = (amplitude(series["in_qr"], times), amplitude(series["ex_qr"], times))
    series["settled"] = bool(response.get("converged", False))
    return series, q, results, descriptors


def extreme(values, times, pick):
    i = pick(range(len(values)), key=lambda j: values[j])
    return values[i], times[i]


def sub_result(prefix, z, series, out):
    out[prefix + "mod"] = abs(z)
    out[prefix + "arg"] = cmath.phase(z)
    times = series["time"]
    out[prefix + "in_t_max"], out[prefix + "in_t_max_time"] = extreme(series["in_t"], times, max)
    out[prefix + "in_qr_max"], out[prefix + "in_qr_max_time"] = extreme(series["in_qr"], times,
                                                                       max)
    out[prefix + "ex_t_max"], out[prefix + "ex_t_max_time"] = extreme(series["ex_t"], times, max)
    out[prefix + "ex_qr_min"], out[prefix + "ex_qr_min_time"] = extreme(series["ex_qr"], times,
                                                                       min)
    for key in ("in_t", "ex_t", "in_qr", "ex_qr"):
        out[prefix + key + "_samples"] = list(series[key])


def no_lag(results, descriptors, title, reason):
    """Says in the run's results why it has no lag; the progress row shows it after the run."""
    print("%s (%s)" % (reason, title))
    results["dynamic_lag_note"] = reason
    descriptors.append({"bind": "dynamic_lag_note", "name": translate("Thermal lag"),
                        "type": "string", "__tag__": "dynamic_lag_note"})
    return None


def add_lag(results, descriptors, case):
    """The lag of the case (or why it has none) also with its transient series."""
    for key, kind in (("dynamic_lag", "hc2d_dynamic_lag_result_dlg"),
                      ("dynamic_lag_note", "string")):
        if key in case:
            results[key] = case[key]
            descriptors.append({"bind": key, "name": translate("Thermal lag"), "type": kind,
                                "__tag__": key})


def thermal_lag(results, descriptors, group, fill, variant, boundaries, settings, title):
    """EN ISO 13786 between the warmest (side 1) and the coldest (side 2) environment of the
    design run: side 1 alone follows a daily wave of 1 K, then side 2 alone. With q1 the flow
    density into the section at side 1 and q2 the one leaving it at side 2, the heat-transfer
    matrix (theta2, q2) = Z (theta1, q1) follows from the two periodic states:
    Z12 = 1/q1(side 2 wave), Z11 = -q1(side 1 wave) Z12, Z22 = q2(side 2 wave) Z12,
    Z21 = q2(side 1 wave) - Z22 q1(side 1 wave); then Y11 = -Z11/Z12, Y22 = -Z22/Z12, the
    periodic transmittance Y12 = -1/Z12, kappa_i = T/(2 pi) |(Zii - 1)/Z12|."""
    # A boundary on a time curve takes part as any environment: the lag runs replace every
    # environment's temperature by their own wave.
    curves = set(b.get("id", -1) for b in boundaries if follows_curve(b, "flows"))
    envs = environments(results, curves)
    if len(envs) < 2:
        return no_lag(results, descriptors, title,
                      translate("No thermal lag: it needs two environments at different "
                                "temperatures."))
    pair = (0, len(envs) - 1)
    precision = choice(settings, "transient", "lag_precision", LAG_PRECISION, "medium")
    keep = not setting(settings, "transient", "discard_lag_simulation", True)
    runs = []
    for wave in (0, 1):
        run = periodic_run(group, fill, variant, boundaries, envs, pair, wave, precision)
        if run is None:
            return no_lag(results, descriptors, title,
                          translate("No thermal lag: its environments have no faces."))
        runs.append(run)
        run_title = translate("Thermal lag: %s, daily wave on %s") % (title,
                                                                      envs[pair[wave]]["name"])
        precision_note(results, descriptors, run[2], run_title)
        if keep:
            precision_note(run[2], run[3], run[2], run_title)
            kept.append((run[2], run[3], run_title))
    (sa, qa, _, _), (sb, qb, _, _) = runs
    z12 = 1.0 / qb[0]
    z11 = -qa[0] * z12
    z22 = qb[1] * z12
    z21 = qa[1] - z22 * qa[0]
    y11 = -z11 / z12
    y22 = -z22 / z12
    y12 = -1.0 / z12
    period = LAG_PERIOD
    # Figures of a periodic state never reached say so where they are shown and printed.
    lag = {"period_length": period, "settled": sa["settled"] and sb["settled"]}
    # Steady transmittance between the pair, per length of the warm side, for the decrement
    # factor f = |Y12| / U.
    dt = envs[pair[0]]["temperature"] - envs[pair[1]]["temperature"]
    length = env_length(results, envs[pair[0]])
    u = -inflow(results, envs[pair[1]]) / dt / length if dt > 0.0 and length > 0.0 else 0.0
    lag["dynamic_u_modulus"] = abs(y12)
    # Time by which the flow leaving side 2 follows the wave on side 1, in [0, T).
    lag["dynamic_u_time_shift"] = (-cmath.phase(y12) / (2.0 * math.pi) * period) % period
    lag["u_attenuation"] = abs(y12) / u if u > 0.0 else 0.0
    lag["y_11_mod"], lag["y_11_arg"] = abs(y11), cmath.phase(y11)
    lag["y_22_mod"], lag["y_22_arg"] = abs(y22), cmath.phase(y22)
    lag["k_1"] = period / (2.0 * math.pi) * abs((z11 - 1.0) / z12)
    lag["k_2"] = period / (2.0 * math.pi) * abs((z22 - 1.0) / z12)
    sub_result("z_11_", z11, sa, lag)
    sub_result("z_12_", z12, sb, lag)
    sub_result("z_21_", z21, sa, lag)
    sub_result("z_22_", z22, sb, lag)
    results["dynamic_lag"] = lag
    descriptors.append({"bind": "dynamic_lag", "name": translate("Thermal lag"),
                        "type": "hc2d_dynamic_lag_result_dlg", "__tag__": "dynamic_lag"})
    return lag


# Transient series (the "Dynamic" settings "Compute flows", "Compute dew", "Compute mold"):
# when boundaries of a case follow time curves (a temperature, flow-rate or, for dew and mould,
# humidity of the kind "curve" whose values change; monthly kinds stay the steady month of the
# timing), the simulator runs the steady state at the start of the curves' period, from their
# first key to their last, and then implicit steps to its end. "Precision" sets the steps
# over the period, which the result view and the charts show, and the implicit sub-steps of
# each step, each of which takes the boundaries at its own end:
TRANSIENT_PRECISION = {"low": (24, 1), "medium": (48, 2), "high": (96, 4), "very_high": (192, 8)}
TRANSIENT_RUNS = (("flows", "compute_flows", True, translate("Transient heat flows")),
                  ("dew", "compute_dew", False, translate("Transient surface condensation")),
                  ("mold", "compute_condensation", False, translate("Transient mould growth")))
# Units of the time axis of the charts ("Graphs time unit"): seconds per unit and the unit's
# label; "automatic" picks by the length of the run as the result view's time text does.
YEAR = 365.0 * 86400.0
TIME_UNITS = {"second": (1.0, "s"), "minute": (60.0, "min"), "hour": (3600.0, "h"),
              "6_hours": (21600.0, "6 h"), "day": (86400.0, "d"),
              "month": (YEAR / 12.0, translate("month")), "year": (YEAR, translate("year"))}
PALETTE = ((0.85, 0.1, 0.1, 1.0), (0.1, 0.3, 0.85, 1.0), (0.1, 0.6, 0.2, 1.0),
           (0.8, 0.5, 0.0, 1.0), (0.5, 0.1, 0.7, 1.0), (0.0, 0.6, 0.6, 1.0),
           (0.4, 0.4, 0.4, 1.0), (0.7, 0.3, 0.4, 1.0))


def time_axis(settings, start, end):
    """(seconds per unit, caption, origin, unit label) of the charts' time axis: "Graphs
    relative time unit" counts from the start of the run, otherwise from the start of the
    year."""
    unit = choice(settings, "transient", "graphs_time_unit", tuple(TIME_UNITS) + ("automatic",),
                  "automatic")
    if unit == "automatic":
        span = end - start
        unit = ("day" if span > 172800.0 else "hour" if span > 7200.0
                else "minute" if span > 120.0 else "second")
    seconds, label = TIME_UNITS[unit]
    if setting(settings, "transient", "graphs_time_unit_relative", True):
        return seconds, translate("time in %s from the start") % label, start, label
    return seconds, translate("time of the year in %s") % label, 0.0, label


def plot_seed(plot):
    """Change stamp of a plot: a checksum of its content, the same in every run."""
    h = 2166136261
    for byte in repr(plot).encode():
        h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
    return h & 0x7FFFFFFF


def make_plot(title, unit, xs, lines, seconds=1.0, origin=0.0, x_unit=""):
    """A chart of `lines`, each (legend, values at xs, colour); values at or beyond NOT_FIXED
    leave gaps out. x = (time - origin) / seconds: the chart states both so that the time
    cursor of a view label lands on the time of the slider (seconds of the results). Both
    axes carry tick values, y in `unit` and x in `x_unit`."""
    curves, legends = [], []
    for name, values, color in lines:
        points = [[float(x), float(v)] for x, v in zip(xs, values) if abs(v) < NOT_FIXED]
        if not points:
            continue
        curves.append({"points": points, "color": list(color)})
        legends.append({"value": name, "color": list(color)})
    plot = {"title": title, "unit": unit, "font_height": 12, "curves": curves,
            "legends": legends, "time_scale": float(seconds), "time_origin": float(origin),
            "axis_ticks": True, "x_unit": x_unit}
    plot["__seed__"] = plot_seed(plot)
    return plot


def add_plot(results, descriptors, bind, name, plot):
    results[bind] = plot
    descriptors.append({"bind": bind, "name": translate(name), "type": "plot", "__tag__": bind})


def transient_series(group, fill, variant, boundaries, settings, kind, title):
    """The transient run of `kind` over the period of the case's time curves, with its charts;
    None when no boundary varies in time."""
    precision = choice(settings, "transient", "precision", TRANSIENT_PRECISION, "medium")
    steps, sub_steps = TRANSIENT_PRECISION[precision]
    parameters = {
        "boundary_variant": kind,
        "global_parameters": global_parameters,
        "steps": steps,
        "sub_steps": sub_steps,
    }
    results, descriptors = Simulator.transientRun(group, fill, variant, boundaries, parameters)
    response = results.get("transient_response", {})
    if not response.get("varying_ids"):
        return None
    seconds, axis, origin, x_unit = time_axis(settings, response["start"], response["end"])
    xs = [(t - origin) / seconds for t in response["time"]]
    analysis = boundary_map(results).get("tf_analysis", [])
    faces = [j for j, a in enumerate(analysis) if a.get("length", 0.0) > 0.0]

    def lines(key, pick=None):
        out = []
        series = response.get(key, [])
        for n, j in enumerate(faces):
            if j < len(series) and (pick is None or pick(j)):
                out.append((str(analysis[j].get("name", "")), series[j],
                            PALETTE[n % len(PALETTE)]))
        return out

    varying = set(response["varying_ids"])
    if kind == "flows":
        add_plot(results, descriptors, "transient_flows", "Heat flows",
                 make_plot(translate("Heat flows into the section (%s)") % axis, "W/m", xs,
                           lines("flows"), seconds, origin, x_unit))
        add_plot(results, descriptors, "transient_temperatures", "Boundary temperatures",
                 make_plot(translate("Boundary temperatures (%s)") % axis, "\u00b0C", xs,
                           lines("temperature", lambda j: j in varying), seconds, origin,
                           x_unit))
    else:
        limits = response.get("surface_limit", [])
        judged = lambda j: j < len(limits) and any(abs(v) < NOT_FIXED for v in limits[j])
        surface = lines("min_t", judged)
        for name, values, color in lines("surface_limit", judged):
            surface.append((translate("%s: limit") % name, values,
                            tuple(0.5 + 0.5 * c for c in color[:3]) + (1.0,)))
        add_plot(results, descriptors, "transient_surface", "Lowest surface temperatures",
                 make_plot(translate("Lowest surface temperatures and their limits (%s)") % axis,
                           "\u00b0C", xs, surface, seconds, origin, x_unit))
    title = "%s (%d, %d, %d)" % (title, group + 1, fill + 1, variant + 1)
    precision_note(results, descriptors, results, title)
    return results, descriptors, title


def store(number, results, descriptors, title):
    """Hands a run on as "simulation_<number>" with its descriptors. Each run is a page of the
    results panel: choosing its tab shows that simulation in the view."""
    key = "simulation_%d" % number
    Output[key] = results
    OutputDescriptors.append({
        "bind": key, "name": title, "__tag__": "s%d" % number,
        "type": "parameter_map", "parameter_map_style": "tabbed", "parameter_map": descriptors,
    })


geometry = Simulator.getGeometryInfo()
cases = []
for group in range(len(geometry)):
    for fill in range(len(Simulator.getFillInfo(group))):
        for variant in range(len(Simulator.getBoundaryInfo(group, fill))):
            cases.append((group, fill, variant))

first = True
transients = []   # (results, descriptors, title) of the transient series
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
        run_title = "%s (%d, %d, %d)" % (title, group + 1, fill + 1, variant + 1)
        precision_note(results, descriptors, results, run_title)
        if kind == "flows" and setting(settings, "flows", "compute_l", True):
            l_factors(results, descriptors, group, fill, variant, boundaries,
                      not setting(settings, "flows", "discard_l", True))
        lag_title = "%s (%d, %d, %d)" % (title, group + 1, fill + 1, variant + 1)
        if kind == "flows" and setting(settings, "transient", "compute_lag", False):
            thermal_lag(results, descriptors, group, fill, variant, boundaries, settings,
                        lag_title)
        if kind == "flows":
            flows_run = results
        if kind == "mold" and setting(settings, "flows", "compute_g", False):
            g_factors(results, descriptors, group, fill, variant, boundaries,
                      not setting(settings, "flows", "discard_g", True))
        results["group"] = group
        results["fill"] = fill
        results["variant"] = variant
        store(3 * number + slot + 1, results, descriptors, run_title)
    for kind, key, default, title in TRANSIENT_RUNS:
        if setting(settings, "transient", key, default):
            series = transient_series(group, fill, variant, boundaries, settings, kind, title)
            if series is not None:
                if kind == "flows":
                    add_lag(series[0], series[1], flows_run)
                series[0]["group"] = group
                series[0]["fill"] = fill
                series[0]["variant"] = variant
                transients.append(series)

for number, (results, descriptors, title) in enumerate(transients + kept):
    store(3 * len(cases) + number + 1, results, descriptors, title)
