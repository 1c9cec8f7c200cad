# Default results script of a Termivo project: derives the summary figures from the
# simulations of simulation.py and adds the tables the result tools read.
#
#   "lf2d"  thermal coupling coefficient L2D = Phi / (Ti - Te)   [W/(m K)]   EN ISO 10211
#   "psi"   linear thermal transmittance Psi = L2D - sum(U_j l_j) [W/(m K)]  EN ISO 10211, 14683
#   "uf", "bf", "bp", "dp"  frame figures                                  EN ISO 10077-2
# and, in "simulation_1", "u" = L2D / width [W/(m2 K)] (EN ISO 10211) and the L-factor table
# "advanced_results"/"boundary"/"l_table".

NOT_FIXED = 1.0e300   # boundaries without a fixed temperature carry DBL_MAX

Output = dict(Input)
OutputDescriptors = list(InputDescriptors)


def boundary_data(results):
    """(id, name, temperature, Q) of every used boundary with a fixed temperature; Q is the
    heat flow into the section in W/m."""
    boundary = results.get("advanced_results", {}).get("boundary", {})
    analysis = boundary.get("tf_analysis", [])
    found = []
    for b in boundary.get("boundaries", []):
        t = b.get("temperature", NOT_FIXED)
        if not isinstance(t, float) or t >= NOT_FIXED:
            # Not fixed at the simulation time: the temperature the boundary was drawn with.
            flows = b.get("flows", {})
            key = "air_temperature" if b.get("type") == "environment_air" else "temperature"
            t = flows.get(key, NOT_FIXED) if b.get("type") != "adiabatic" else NOT_FIXED
        i = b.get("id", -1)
        if not isinstance(t, float) or t >= NOT_FIXED or not 0 <= i < len(analysis):
            continue
        found.append((i, b.get("name", ""), t, analysis[i].get("Q", 0.0)))
    return found


def coupling_coefficient(results):
    """L2D = Phi / (Ti - Te) (EN ISO 10211). Phi is the flow leaving through the
    coldest boundaries: at equal mesh quality the flow through a face of low conductivity
    converges faster than one through a metal face, and in steady state both are equal."""
    data = boundary_data(results)
    if len(data) < 2:
        return None
    t_max = max(d[2] for d in data)
    t_min = min(d[2] for d in data)
    if t_max - t_min <= 1.0e-9:
        return None
    phi = -sum(d[3] for d in data if d[2] == t_min)
    return phi / (t_max - t_min)


def element_pages(results):
    advanced = results.get("advanced_results", {})
    for key in sorted(advanced):
        if key.startswith("elements_") and isinstance(advanced[key], dict):
            for name in sorted(advanced[key]):
                page = advanced[key][name]
                if isinstance(page, dict):
                    yield page


first = Output.get("simulation_1")
if isinstance(first, dict):
    lf2d = coupling_coefficient(first)
    if lf2d is not None:
        Output["lf2d"] = lf2d
        width = first.get("width", 0.0)
        if isinstance(width, float) and width > 0.0:
            # U = L2D / l for a plane element (EN ISO 10211).
            first["u"] = lf2d / width
        boundary = first.setdefault("advanced_results", {}).setdefault("boundary", {})
        data = boundary_data(first)
        t_max = max(d[2] for d in data)
        t_min = min(d[2] for d in data)
        boundary["l_table"] = [{
            "from": " + ".join(str(d[1]) for d in data if d[2] == t_max),
            "to": " + ".join(str(d[1]) for d in data if d[2] == t_min),
            "delta_t": t_max - t_min,
            "phi": lf2d * (t_max - t_min),
            "l2d": lf2d,
        }]

        # Psi = L2D - sum(U_j l_j) over the section elements that carry heat
        # (EN ISO 10211, EN ISO 14683).
        # Insulation-panel elements stand in for the glazing (EN ISO 10077-2), not for a
        # flanking element: they give the frame figures below instead.
        pages = [p for p in element_pages(first)
                 if "l2d" in p and not p.get("10077_insulation_panel")]
        if pages:
            Output["psi"] = lf2d - sum(p["l2d"] for p in pages)

        # EN ISO 10077-2: with an insulation panel of width bp in place of the glazing,
        # Uf = (L2D - Up bp) / bf, Up the panel's U over its visible width bp.
        panels = [p for p in element_pages(first)
                  if p.get("10077_insulation_panel") and "u" in p and "length" in p]
        if panels:
            panel = panels[0]
            bp = panel["length"]
            up = panel["u"]
            bf = width - bp if isinstance(width, float) else 0.0
            sections = panel.get("section", [])
            dp = sum(row.get("thickness", 0.0) for row in sections)
            if bf > 0.0:
                Output["uf"] = (lf2d - up * bp) / bf
                Output["bf"] = bf
                Output["bp"] = bp
                Output["dp"] = dp
