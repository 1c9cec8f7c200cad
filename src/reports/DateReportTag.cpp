/*
 * Gives the current date and time as report text, taken from the clock at each formatting, so the
 * base class receives an empty value and descriptor.
 */
#include "reports/DateReportTag.h"

#include "core/Translate.h"

#include <wx/datetime.h>

namespace Termivo
{

DateReportTag::DateReportTag(const std::wstring& parentPath,
                             const boost::shared_ptr<ky::UnitsManager>& units)
    : TextReportTag(parentPath, units, boost::any(), parameter_map_t())
{
    // The text tag appended the descriptor's (missing) "__tag__"; the date has a fixed key.
    path = parentPath;
    appendKey(L"date");
}

void DateReportTag::getName(std::wstring& name) const
{
    name = ky::translate("Date");
}

bool DateReportTag::formatValue(const boost::any&, const parameter_map_t&,
                                const ReportTagArguments& arguments, std::wstring& text, bool) const
{
    // The fallback "%c" is the locale's own date and time form; an argument of "%Y" would give the
    // year alone.
    const std::optional<std::wstring> format = argLast(arguments, L"format");
    text = wxDateTime::Now().Format(format ? wxString(*format) : wxString(L"%c")).ToStdWstring();
    return true;
}

} // namespace Termivo
