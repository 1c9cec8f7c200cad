#pragma once
// A picture of one of the nine fixed result views, rendered off screen for a report.

#include "reports/ReportTag.h"

namespace Termivo
{

class ReportCanvas;
class ReportViews;

class StandardViewReportTag : public ReportTag
{
public:
    /// `canvas` is lent (may be null: the tag then writes "-").
    StandardViewReportTag(const std::wstring& parentPath,
                          const boost::shared_ptr<ky::UnitsManager>& units,
                          const boost::shared_ptr<ReportViews>& views,
                          const std::wstring& displayName, const std::wstring& key, int viewMode,
                          ReportCanvas* canvas);

    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    void getName(std::wstring& name) const override { name = displayName; }

    std::wstring displayName;
    int viewMode;
    ReportCanvas* canvas;
    boost::shared_ptr<ReportViews> viewsManager;
};

} // namespace Termivo
