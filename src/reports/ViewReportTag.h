#pragma once
// A picture of the current view (index -1, "Viewport") or of a saved view.

#include "reports/ReportTag.h"

namespace Termivo
{

class ReportCanvas;
class ReportViews;

class ViewReportTag : public ReportTag
{
public:
    /// The key is the name at construction with spaces replaced by "_".
    ViewReportTag(const std::wstring& parentPath, const boost::shared_ptr<ky::UnitsManager>& units,
                  const boost::shared_ptr<ReportViews>& views, int viewIndex, ReportCanvas* canvas);

    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    /// The saved view's name while the index is valid, else "Viewport".
    void getName(std::wstring& name) const override;

    int viewIndex;
    ReportCanvas* canvas;
    boost::shared_ptr<ReportViews> viewsManager;
    std::wstring defaultName = L"Viewport";
};

} // namespace Termivo
