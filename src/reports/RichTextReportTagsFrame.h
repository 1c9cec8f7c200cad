#pragma once
// The label tool's floating tag picker: closing it hides it; the owner reads selectedTagPath
// in its own handler of the tree's selection event.

#include "reports/RichTextReportTagsWidget.h"

#include <wx/frame.h>

class wxCloseEvent;

namespace Termivo
{

class RichTextReportTagsFrame : public RichTextReportTagsWidget<wxFrame>
{
public:
    RichTextReportTagsFrame(wxWindow* parent, const std::vector<ReportTagPtr>& tags,
                            const boost::shared_ptr<void>& keepAlive, bool labelTagsOnly);
    ~RichTextReportTagsFrame() override;

private:
    void OnCloseFrame(wxCloseEvent& event);
};

} // namespace Termivo
