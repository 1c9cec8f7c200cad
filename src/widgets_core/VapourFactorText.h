#pragma once
// The vapour diffusion resistance factor μ as typed into a material's field. Still air has
// μ = 1 and no material lets vapour through more easily, so a number below 1 is refused like
// a text that is no number; an empty field stands for a factor that is not given.

#include <string>

namespace ZavokInteractiveWidgets
{

/// What a typed μ text is.
enum class VapourFactorText
{
    notGiven,   ///< empty or blanks only
    given,      ///< a number of at least 1
    notANumber, ///< not wholly one number (ky::readNumberText)
    belowAir    ///< a number below 1
};

/// Reads `text`; `mu` takes the number only when the result is `given`.
VapourFactorText readVapourFactorText(const std::wstring& text, double& mu);

} // namespace ZavokInteractiveWidgets
