#include "reports/RichTextReportTagsDlg.h"

namespace Termivo
{

RichTextReportTagsDlg::RichTextReportTagsDlg(wxWindow* parent,
                                             const std::vector<ReportTagPtr>& tags,
                                             const boost::shared_ptr<void>& keepAlive,
                                             bool labelTagsOnly)
    : RichTextReportTagsWidget<wxDialog>(parent,
                                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER,
                                         tags, keepAlive, labelTagsOnly)
{
}

void RichTextReportTagsDlg::OnTagSelected(wxTreeEvent& event)
{
    RichTextReportTagsWidget<wxDialog>::OnTagSelected(event);
    if (IsModal())
        EndModal(wxID_OK);
}

} // namespace Termivo
