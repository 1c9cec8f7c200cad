#include "reports/RichTextReportTagsWidget.h"

#include "reports/StringTreeItemData.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

namespace Termivo
{

namespace
{

template <class Window> const char* pickerWindowName();
template <> const char* pickerWindowName<wxDialog>()
{
    return "dialog";
}
template <> const char* pickerWindowName<wxFrame>()
{
    return "frame";
}

} // namespace

template <class Window>
RichTextReportTagsWidget<Window>::RichTextReportTagsWidget(wxWindow* parent, long style,
                                                           const std::vector<ReportTagPtr>& tags,
                                                           const boost::shared_ptr<void>& keepAlive,
                                                           bool labelTagsOnly_)
    : Window(parent, wxID_ANY, _("Report Tags"), wxDefaultPosition, wxDefaultSize, style,
             pickerWindowName<Window>()),
      labelTagsOnly(labelTagsOnly_)
{
    boost::shared_ptr<void> held = keepAlive;
    tagTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT, wxDefaultValidator, "treeCtrl");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tagTree, 1, wxEXPAND, 0);
    this->SetSizer(sizer);
    this->SetSize(this->FromDIP(wxSize(360, 420)));
    this->Layout();
    // While the window manager frames the window the toolkit shows it for a moment a few
    // pixels large; the tree keeps its size then, as its scroll bars cannot be laid out in
    // less than their own length.
    this->Bind(wxEVT_SIZE,
               [this](wxSizeEvent& event)
               {
                   const wxSize client = this->GetClientSize();
                   const wxSize least = this->FromDIP(wxSize(48, 48));
                   if (client.x >= least.x && client.y >= least.y)
                       event.Skip();
               });
    this->Centre();

    const wxTreeItemId root = tagTree->AddRoot("tags");
    fillTagTree(root, tags);
    tagTree->ExpandAll();
    tagTree->SelectItem(root);
    tagTree->Bind(wxEVT_TREE_SEL_CHANGED, &RichTextReportTagsWidget::OnTagSelected, this, wxID_ANY);
}

template <class Window> RichTextReportTagsWidget<Window>::~RichTextReportTagsWidget()
{
    tagTree->Unbind(wxEVT_TREE_SEL_CHANGED, &RichTextReportTagsWidget::OnTagSelected, this,
                    wxID_ANY);
}

template <class Window>
void RichTextReportTagsWidget<Window>::fillTagTree(const wxTreeItemId& parent,
                                                   const std::vector<ReportTagPtr>& tags)
{
    for (const ReportTagPtr& tag : tags)
    {
        if (!tag)
            continue;
        const bool drawable = tag->isDrawableInLabel();
        if (labelTagsOnly && !drawable && tag->children.empty())
            continue;
        std::wstring name;
        tag->getName(name);
        const wxTreeItemId item =
            tagTree->AppendItem(parent, wxString(name) + " (" + wxString(tag->path) + ")", -1, -1,
                                new StringTreeItemData(tag));
        fillTagTree(item, tag->children);
        if (labelTagsOnly && !drawable && !tagTree->ItemHasChildren(item))
            tagTree->Delete(item);
    }
}

template <class Window>
ReportTagPtr RichTextReportTagsWidget<Window>::pickedTag(const wxTreeItemId& item) const
{
    if (!item.IsOk() || item == tagTree->GetRootItem())
        return ReportTagPtr();
    auto* data = dynamic_cast<StringTreeItemData*>(tagTree->GetItemData(item));
    if (!data || !data->tag)
        return ReportTagPtr();
    if (labelTagsOnly && !data->tag->isDrawableInLabel())
        return ReportTagPtr();
    return data->tag;
}

template <class Window> void RichTextReportTagsWidget<Window>::OnTagSelected(wxTreeEvent& event)
{
    event.Skip();
    if (const ReportTagPtr tag = pickedTag(event.GetItem()))
        selectedTagPath = tag->path;
}

template class RichTextReportTagsWidget<wxDialog>;
template class RichTextReportTagsWidget<wxFrame>;

} // namespace Termivo
