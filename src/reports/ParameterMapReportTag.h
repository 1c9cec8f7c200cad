#pragma once
// The "parameter_map" tag: one labelled line per entry of a parameter map, nested values through
// child tags. Never drawn in view labels.

#include "reports/TextReportTag.h"

namespace Termivo
{

class ParameterMapReportTag : public TextReportTag
{
public:
    using TextReportTag::TextReportTag;

    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    bool isDrawableInLabel() const override { return false; }
};

} // namespace Termivo
