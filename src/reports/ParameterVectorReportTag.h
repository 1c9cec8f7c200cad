#pragma once
// The "parameter_vector" tag: one headed block per element of a list, each element through a child
// tag. Never drawn in view labels.

#include "reports/TextReportTag.h"

namespace Termivo
{

class ParameterVectorReportTag : public TextReportTag
{
public:
    using TextReportTag::TextReportTag;

    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    bool isDrawableInLabel() const override { return false; }
};

} // namespace Termivo
