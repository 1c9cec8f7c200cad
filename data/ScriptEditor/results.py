# Default results script of a Termivo project: derives the summary figures from the
# simulations of simulation.py and its L-factor tables.
#
#   "lf2d"  thermal coupling coefficient L2D = Phi / (Ti - Te)   [W/(m K)]   EN ISO 10211
#           between the warmest and the coldest environment of the first case
#   "psi"   linear thermal transmittance Psi = L2D - sum(U_j l_j) [W/(m K)]  EN ISO 10211, 14683
#   "uf", "bf", "bp", "dp"  frame figures                                  EN ISO 10077-2
# and, in "simulation_1", "u" = L2D / width [W/(m2 K)] (EN ISO 10211).
# Each figure comes with its descriptor, whose tag is its key: reports and labels name them
# <lf2d>, <psi>, <uf>, <bf>, <bp>, <dp> and <s1|u>. A figure that cannot be computed is left out
# with its descriptor.

Output = dict(Input)
OutputDescriptors = list(InputDescriptors)

# Units as the result descriptors write them; lengths are held in metres and shown in mm.
W_MK = "W/mK"
W_M2K = "W/m\u00b2K"


def figure(bind, name, unit, fmt):
    """The descriptor of a summary figure: a read-only number with its tag (its bind)."""
    return {"bind": bind, "name": name, "type": "double", "unit": unit, "format": fmt,
            "default": 0.0, "read_only": True, "__tag__": bind}


def publish(bind, value, name, unit, fmt):
    Output[bind] = value
    OutputDescriptors.append(figure(bind, name, unit, fmt))


def describe_u(number):
    """Adds the descriptor of "u" to the entries of run `number`, after its width."""
    for d in OutputDescriptors:
        if d.get("bind") == "simulation_%d" % number:
            entries = d.setdefault("parameter_map", [])
            at = next((i + 1 for i, e in enumerate(entries) if e.get("bind") == "width"),
                      len(entries))
            entries.insert(at, figure("u", "U", W_M2K, "%.4f"))
            return


def coupling_coefficient(results):
    """L2D between the warmest and the coldest environment (EN ISO 10211), from the L-factor
    table simulation.py leaves in the run: with two environments its only row."""
    table = results.get("advanced_results", {}).get("boundary", {}).get("l_table", [])
    rows = [r for r in table if isinstance(r, dict) and isinstance(r.get("l2d"), float)]
    if not rows:
        return None
    return max(rows, key=lambda r: r.get("delta_t", 0.0))["l2d"]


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
    if lf2d is None:
        print("No L2D: the first simulation has no L-factor table (fewer than two "
              "environments, or more than two with \"Compute L factors\" off).")
    else:
        publish("lf2d", lf2d, "L2D", W_MK, "%.4f")
        width = first.get("width", 0.0)
        if isinstance(width, float) and width > 0.0:
            # U = L2D / l for a plane element (EN ISO 10211).
            first["u"] = lf2d / width
            describe_u(1)

        # Psi = L2D - sum(U_j l_j) over the section elements that carry heat
        # (EN ISO 10211, EN ISO 14683).
        # Insulation-panel elements stand in for the glazing (EN ISO 10077-2), not for a
        # flanking element: they give the frame figures below instead.
        pages = [p for p in element_pages(first)
                 if "l2d" in p and not p.get("10077_insulation_panel")]
        if pages:
            publish("psi", lf2d - sum(p["l2d"] for p in pages), "\u03a8", W_MK, "%.4f")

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
                publish("uf", (lf2d - up * bp) / bf, "Uf", W_M2K, "%.4f")
                publish("bf", bf, "bf", "mm", "%.1f")
                publish("bp", bp, "bp", "mm", "%.1f")
                publish("dp", dp, "dp", "mm", "%.1f")
