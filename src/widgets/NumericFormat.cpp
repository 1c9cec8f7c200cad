#include "widgets/NumericFormat.h"

#include "core/DescriptorNumber.h"
#include "core/NumberText.h"
#include "core/ParameterMap.h"
#include "core/PrintfFormatCheck.h"
#include "core/Text.h"
#include "core/UnitsManager.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <locale.h>
#include <vector>

namespace ZavokInteractiveWidgets
{
namespace
{

const wchar_t* const defaultFloatFormat = L"%.2f";
const wchar_t* const defaultIntFormat = L"%i";

// Switches the calling thread to the C locale for as long as it lives, so that an
// Italian interface still prints and reads "1.5" (uselocale is per thread).
class CLocaleScope
{
public:
    CLocaleScope()
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        previous = cLocale ? uselocale(cLocale) : locale_t(0);
    }
    ~CLocaleScope()
    {
        if (previous)
            uselocale(previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous;
};

template <class T> std::wstring printChecked(const std::wstring& format, T value)
{
    std::string narrow;
    ky::toNarrow(format, narrow);
    CLocaleScope cLocale;
    const int length = std::snprintf(nullptr, 0, narrow.c_str(), value);
    if (length < 0)
        return std::wstring();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), narrow.c_str(), value);
    std::wstring out;
    ky::toWide(buffer.data(), out);
    return out;
}

std::wstring formatOf(const ParamDescriptor& descriptor, const wchar_t* fallback)
{
    std::wstring format;
    if (!ky::getWStringParameter("format", descriptor, format))
        format = fallback;
    return format;
}

bool unitOf(const ParamDescriptor& descriptor, std::wstring& unit)
{
    return ky::getWStringParameter("unit", descriptor, unit);
}

int sliderPositionOf(double value, double min, double max)
{
    if (max == min)
        return 0;
    return truncateToInt((value - min) / (max - min) * 100.0);
}

} // namespace

bool isSafeNumberFormat(const std::wstring& format, bool floating)
{
    return ky::isSinglePrintfConversion(format, floating, 17);
}

std::wstring printFloating(const std::wstring& format, double value)
{
    return printChecked(isSafeNumberFormat(format, true) ? format : defaultFloatFormat, value);
}

std::wstring printInt(const std::wstring& format, int value)
{
    return printChecked(isSafeNumberFormat(format, false) ? format : defaultIntFormat, value);
}

int truncateToInt(double value)
{
    // The comparisons are false for NaN, which falls through to INT_MIN as well.
    if (value > -2147483649.0 && value < 2147483648.0)
        return static_cast<int>(value);
    return INT_MIN;
}

namespace
{
bool numericParameter(const char* key, const ParamDescriptor& descriptor, float& value)
{
    return ky::getFloatParameter(key, descriptor, value);
}
bool numericParameter(const char* key, const ParamDescriptor& descriptor, double& value)
{
    return ky::getDoubleParameter(key, descriptor, value);
}

// Clamps to "min" and "max" where present; returns the bounds (0 when absent).
template <class F> void clampFloating(const ParamDescriptor& descriptor, F& value, F& min, F& max)
{
    min = 0;
    max = 0;
    numericParameter("min", descriptor, min);
    numericParameter("max", descriptor, max);
    // The rule every road into a value follows; NaN passes for the caller to show as it is.
    if (value == value)
        value = static_cast<F>(ky::clampToDescriptor(descriptor, value));
}

// The float and the double editors differ only in the precision they clamp and convert in.
template <class F>
void formatFloatingValue(const ParamDescriptor& descriptor, F value, std::wstring& text,
                         int& sliderPosition,
                         const boost::shared_ptr<ky::UnitsManager>& unitsManager)
{
    const F largest = std::numeric_limits<F>::max();
    if (value == largest || value == -largest)
    {
        text = L"-";
        sliderPosition = 0;
        return;
    }
    F min = 0, max = 0;
    clampFloating(descriptor, value, min, max);
    sliderPosition = sliderPositionOf(value, min, max);
    const std::wstring format = formatOf(descriptor, defaultFloatFormat);
    std::wstring unit;
    if (unitsManager && unitOf(descriptor, unit))
        value = unitsManager->convert(value, unit);
    text = printFloating(format, value);
}
} // namespace

void formatFloatValue(const ParamDescriptor& descriptor, float value, std::wstring& text,
                      int& sliderPosition,
                      const boost::shared_ptr<ky::UnitsManager>& unitsManager)
{
    formatFloatingValue(descriptor, value, text, sliderPosition, unitsManager);
}

void formatDoubleValue(const ParamDescriptor& descriptor, double value, std::wstring& text,
                       int& sliderPosition,
                       const boost::shared_ptr<ky::UnitsManager>& unitsManager)
{
    formatFloatingValue(descriptor, value, text, sliderPosition, unitsManager);
}

void formatIntValue(const ParamDescriptor& descriptor, int value, std::wstring& text,
                    int& shownValue, const boost::shared_ptr<ky::UnitsManager>&)
{
    if (value == INT_MAX || value == -INT_MAX)
    {
        text = L"-";
        shownValue = 0;
        return;
    }
    int min = 0, max = 0;
    if (getParameterInt("min", descriptor, min) && min > value)
        value = min;
    if (getParameterInt("max", descriptor, max) && max < value)
        value = max;
    shownValue = value;
    text = printInt(formatOf(descriptor, defaultIntFormat), value);
}

void formatNumericValue(const ParamDescriptor& descriptor, const std::wstring& input,
                        std::wstring& text, int& position,
                        const boost::shared_ptr<ky::UnitsManager>& unitsManager)
{
    const std::string type = getParameterString("type", descriptor);
    if (type == "float")
    {
        float v = 0.0f;
        ky::getFloatParameter("default", descriptor, v);
        ky::readNumberText(input, v);
        formatFloatValue(descriptor, v, text, position, unitsManager);
    }
    else if (type == "double")
    {
        double v = 0.0;
        ky::getDoubleParameter("default", descriptor, v);
        ky::readNumberText(input, v);
        formatDoubleValue(descriptor, v, text, position, unitsManager);
    }
    else if (type == "int")
    {
        int v = 0;
        getParameterInt("default", descriptor, v);
        ky::readNumberText(input, v);
        formatIntValue(descriptor, v, text, position, unitsManager);
    }
    else
        text = input;
}

void formatTypedValue(const ParamDescriptor& descriptor, const std::wstring& input,
                      std::wstring& text, int& position,
                      const boost::shared_ptr<ky::UnitsManager>& unitsManager)
{
    const std::string type = getParameterString("type", descriptor);
    std::wstring unit;
    const bool converted = unitsManager && unitOf(descriptor, unit);
    if (type == "float")
    {
        // "default" is a held value already; only a typed number is in display units.
        float v = 0.0f;
        ky::getFloatParameter("default", descriptor, v);
        if (ky::readNumberText(input, v) && converted)
            v = unitsManager->convertBack(v, unit);
        formatFloatValue(descriptor, v, text, position, unitsManager);
    }
    else if (type == "double")
    {
        double v = 0.0;
        ky::getDoubleParameter("default", descriptor, v);
        if (ky::readNumberText(input, v) && converted)
            v = unitsManager->convertBack(v, unit);
        formatDoubleValue(descriptor, v, text, position, unitsManager);
    }
    else
        formatNumericValue(descriptor, input, text, position, unitsManager);
}

void clampToLimits(const ParamDescriptor& descriptor, float& value)
{
    float min = 0, max = 0;
    clampFloating(descriptor, value, min, max);
}

void clampToLimits(const ParamDescriptor& descriptor, double& value)
{
    double min = 0, max = 0;
    clampFloating(descriptor, value, min, max);
}

float sliderToValue(int position, float min, float max)
{
    return static_cast<float>(min + (max - min) * (position / 100.0f));
}

} // namespace ZavokInteractiveWidgets
