#include "widgets_core/VapourFactorText.h"

#include "core/NumberText.h"
#include "heat_conduction_2d/VapourFactor.h"

#include <algorithm>
#include <cwctype>

namespace ZavokInteractiveWidgets
{

VapourFactorText readVapourFactorText(const std::wstring& text, double& mu)
{
    if (std::all_of(text.begin(), text.end(),
                    [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }))
        return VapourFactorText::notGiven;
    double v = 0;
    if (!ky::readNumberText(text, v))
        return VapourFactorText::notANumber;
    if (!ky::heat_conduction_2d::vapourDiffusionPossible(v))
        return VapourFactorText::belowAir;
    mu = v;
    return VapourFactorText::given;
}

} // namespace ZavokInteractiveWidgets
