# Default results script of a Termivo project: derives the summary figures from the
# simulations of simulation.py and its L-factor tables.
#
#   "lf2d"  thermal coupling coefficient L2D = Phi / (Ti - Te)   [W/(m K)]   EN ISO 10211
#           between the warmest and the coldest environment of the first case
#   "psi"   linear thermal transmittance Psi = L2D - sum(U_j l_j) [W/(m K)]  EN ISO 10211, 14683
#   "uf", "bf", "bp", "dp"  frame figures                                  EN ISO 10077-2
# and, in "simulation_1", "u" = L2D / width [W/(m2 K)] (EN ISO 10211).

Output = dict(Input)
OutputDescriptors = list(InputDescriptors)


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
        Output["lf2d"] = lf2d
        width = first.get("width", 0.0)
        if isinstance(width, float) and width > 0.0:
            # U = L2D / l for a plane element (EN ISO 10211).
            first["u"] = lf2d / width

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
