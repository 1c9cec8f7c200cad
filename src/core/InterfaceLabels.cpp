#include "core/InterfaceLabels.h"

#include "core/Text.h"

namespace ky
{

namespace
{

std::wstring sourceLabel(const char* utf8)
{
    std::wstring out;
    toWide(utf8, out);
    return out;
}

} // namespace

const std::wstring& unitLabelKgPerM2()
{
    static const std::wstring label = sourceLabel("kg/m\xC2\xB2");
    return label;
}

const std::wstring& unitLabelKgPerM3()
{
    static const std::wstring label = sourceLabel("kg/m\xC2\xB3");
    return label;
}

const std::wstring& unitLabelCelsius()
{
    static const std::wstring label = sourceLabel("\xC2\xB0"
                                                  "C");
    return label;
}

const std::wstring& unitLabelWattPerM2()
{
    static const std::wstring label = sourceLabel("W/m\xC2\xB2");
    return label;
}

const std::vector<std::wstring>& vectorComponentLabels()
{
    static const std::vector<std::wstring> labels = {L"X", L"Y", L"Z", L"W"};
    return labels;
}

const std::wstring& vectorComponentLabel(std::size_t index)
{
    static const std::wstring beyond = L"-";
    const std::vector<std::wstring>& labels = vectorComponentLabels();
    return index < labels.size() ? labels[index] : beyond;
}

} // namespace ky
