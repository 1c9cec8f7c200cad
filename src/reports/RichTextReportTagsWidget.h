#pragma once
// The tree of report tags from which the user picks one: a modal dialog for the report
// window and a small floating frame for the label tool. The label flavour shows only tags
// that can be drawn in a label (and the groups above them).

#include "reports/ReportTag.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class wxTreeCtrl;
class wxWindow;
class wxTreeEvent;
class wxTreeItemId;

namespace Termivo
{

template <class Window> class RichTextReportTagsWidget : public Window
{
public:
    /// `keepAlive` holds the owner of `tags` while the tree is filled; the items then hold
    /// their tags by themselves.
    RichTextReportTagsWidget(wxWindow* parent, long style, const std::vector<ReportTagPtr>& tags,
                             const boost::shared_ptr<void>& keepAlive, bool labelTagsOnly);
    ~RichTextReportTagsWidget() override;

    /// The path of the tag picked last; empty until a pick.
    std::wstring selectedTagPath;
    bool labelTagsOnly;
    wxTreeCtrl* tagTree = nullptr;

    /// The tag that selecting `item` picks; null for the root, and in the label flavour for a
    /// group that cannot be drawn in a label.
    ReportTagPtr pickedTag(const wxTreeItemId& item) const;

protected:
    virtual void OnTagSelected(wxTreeEvent& event);
    void fillTagTree(const wxTreeItemId& parent, const std::vector<ReportTagPtr>& tags);
};

} // namespace Termivo
