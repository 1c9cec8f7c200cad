#pragma once
// The modal tag picker of the report window's "Tag..." command: a pick closes it with OK.

#include "reports/RichTextReportTagsWidget.h"

#include <wx/dialog.h>

namespace Termivo
{

class RichTextReportTagsDlg : public RichTextReportTagsWidget<wxDialog>
{
public:
    RichTextReportTagsDlg(wxWindow* parent, const std::vector<ReportTagPtr>& tags,
                          const boost::shared_ptr<void>& keepAlive, bool labelTagsOnly);

protected:
    void OnTagSelected(wxTreeEvent& event) override;
};

} // namespace Termivo
