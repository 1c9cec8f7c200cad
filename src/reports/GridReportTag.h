#pragma once
// The "grid" tag: a table of the rows of a list, in tables of at most five rows. Never drawn in
// view labels.

#include "reports/TextReportTag.h"

namespace Termivo
{

class GridReportTag : public TextReportTag
{
public:
    using TextReportTag::TextReportTag;

    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    bool isDrawableInLabel() const override { return false; }
};

} // namespace Termivo
