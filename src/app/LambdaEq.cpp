/*
 * Computes the conductivity of a single layer from its transmittance, and describes the inputs and
 * results as parameter descriptors for an editor. The "bind" keys of lambdaEqDescriptors() are the
 * keys updateLambdaEquivalent() reads and writes, so the two must change together.
 */
#include "app/LambdaEq.h"

#include "core/Translate.h"

#include <limits>

namespace Termivo
{

LambdaEquivalent lambdaEquivalent(double U, double Rsi, double Rse, double s)
{
    const double eps = std::numeric_limits<double>::epsilon();
    LambdaEquivalent r;
    // U = 0.5, Rsi = 0.13, Rse = 0.04 and s = 0.3 give RT = 2, Rt = 1.83 and lambda of about
    // 0.164. With U = 0 and the same surfaces, RT is 0 and Rt is -0.17: Rt is not clamped, and
    // only lambda falls back to 0.
    r.RT = U > eps ? 1.0 / U : 0.0;
    r.Rt = r.RT - Rsi - Rse;
    r.lambda = (r.Rt > eps && s > eps) ? s / r.Rt : 0.0;
    return r;
}

ParameterVector lambdaEqDescriptors()
{
    auto make =
        [](const char* bind, const char* name, const std::wstring& unit, double def, bool readOnly)
    {
        parameter_map_t d;
        d["bind"] = std::string(bind);
        d["name"] = std::wstring(ky::translate(name));
        d["type"] = std::string("double");
        d["unit"] = unit;
        d["format"] = std::wstring(L"%.4f");
        d["default"] = def;
        // Results get no minimum, as Rt can be negative.
        if (readOnly)
            d["read_only"] = true;
        else
            d["min"] = 0.0; // no transmittance, resistance or thickness is negative
        return d;
    };
    const std::wstring resistance = ky::translate("m\xC2\xB2K/W");
    ParameterVector list;
    list.push_back(make("u", "Transmittance (U):", ky::translate("W/m\xC2\xB2K"), 0.0, false));
    list.push_back(make("Rsi", "Internal surface resistance (Rsi):", resistance, 0.13, false));
    list.push_back(make("Rse", "External surface resistance (Rse):", resistance, 0.04, false));
    list.push_back(make("s", "Thickness:", L"m", 0.0, false));
    list.push_back(make("RT", "Resistance (RT):", resistance, 0.0, true));
    list.push_back(make("Rt", "Resistance (Rt):", resistance, 0.0, true));
    list.push_back(make("lambda", "Equivalent conductivity (\xCE\xBB):", L"W/mK", 0.0, true));
    return list;
}

void updateLambdaEquivalent(parameter_map_t& values)
{
    auto read = [&](const char* key)
    {
        // Stays 0 when the key is missing.
        double v = 0.0;
        ky::getDoubleParameter(key, values, v);
        return v;
    };
    const LambdaEquivalent r = lambdaEquivalent(read("u"), read("Rsi"), read("Rse"), read("s"));
    setParameter("RT", values, r.RT);
    setParameter("Rt", values, r.Rt);
    setParameter("lambda", values, r.lambda);
}

} // namespace Termivo
