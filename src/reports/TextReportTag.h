#pragma once
// A tag that writes one value formatted from its descriptor ("type", "format", "unit",
// "choices"); base of the date and value tags. Anything that cannot be formatted shows as "-".

#include "reports/ReportTag.h"

#include <boost/any.hpp>

namespace Termivo
{

class TextReportTag : public ReportTag
{
public:
    /// The key is the descriptor's "__tag__" (empty when missing).
    TextReportTag(const std::wstring& parentPath, const boost::shared_ptr<ky::UnitsManager>& units,
                  const boost::any& value, const parameter_map_t& descriptor);

    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    /// The descriptor's "name"; `name` is left as passed when there is none.
    void getName(std::wstring& name) const override;
    bool isDrawableInLabel() const override { return true; }
    void drawInLabel(const ReportTagArguments& arguments, double currentTime, int x, int y,
                     const LabelFont& font, double scale) override;
    void getLabelSize(const ReportTagArguments& arguments, const LabelFont& font, int& width,
                      int& height) override;

    /// Formats `value` by `descriptor`'s "type": float, double and int through the shared
    /// number formatter (an "f" argument sets the decimals of float and double, 0..16),
    /// strings as they are, a choice by its label. False when the type is unknown or the
    /// value does not hold what the type says. NaN and the type's largest value give "-".
    virtual bool formatValue(const boost::any& value, const parameter_map_t& descriptor,
                             const ReportTagArguments& arguments, std::wstring& text,
                             bool withUnit) const;

    /// formatValue of the tag's own value with the unit; "-" when that fails or is empty.
    void getText(std::wstring& text, const ReportTagArguments& arguments) const;

    boost::any value;
};

} // namespace Termivo
