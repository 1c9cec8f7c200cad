#pragma once
// Today's date and time, "%c" or the last "format" argument (strftime conversions).

#include "reports/TextReportTag.h"

namespace Termivo
{

class DateReportTag : public TextReportTag
{
public:
    DateReportTag(const std::wstring& parentPath, const boost::shared_ptr<ky::UnitsManager>& units);

    /// The translation of "Date", asked each time.
    void getName(std::wstring& name) const override;
    /// Ignores the value and the descriptor; always true.
    bool formatValue(const boost::any& value, const parameter_map_t& descriptor,
                     const ReportTagArguments& arguments, std::wstring& text,
                     bool withUnit) const override;
};

} // namespace Termivo
