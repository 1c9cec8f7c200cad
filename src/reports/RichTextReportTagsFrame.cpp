#include "reports/RichTextReportTagsFrame.h"

#include "widgets/FramedWindow.h"

namespace Termivo
{

RichTextReportTagsFrame::RichTextReportTagsFrame(wxWindow* parent,
                                                 const std::vector<ReportTagPtr>& tags,
                                                 const boost::shared_ptr<void>& keepAlive,
                                                 bool labelTagsOnly)
    : RichTextReportTagsWidget<wxFrame>(parent,
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                            wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT |
                                            wxFRAME_NO_TASKBAR | wxTAB_TRAVERSAL,
                                        tags, keepAlive, labelTagsOnly)
{
    Bind(wxEVT_CLOSE_WINDOW, &RichTextReportTagsFrame::OnCloseFrame, this);
    ZavokInteractiveWidgets::keepClientSize(*this);
}

RichTextReportTagsFrame::~RichTextReportTagsFrame()
{
    Unbind(wxEVT_CLOSE_WINDOW, &RichTextReportTagsFrame::OnCloseFrame, this);
}

void RichTextReportTagsFrame::OnCloseFrame(wxCloseEvent& event)
{
    if (!event.CanVeto())
    {
        event.Skip();
        return;
    }
    Hide();
    if (GetParent())
        GetParent()->Raise();
}

} // namespace Termivo
