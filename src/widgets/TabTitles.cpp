#include "widgets/TabTitles.h"

#include <wx/clntdata.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>

#include <map>

namespace ZavokInteractiveWidgets
{
namespace
{

// Kept in the notebook, keyed by page window, so that the titles go with the pages.
class WholeTitles : public wxClientData
{
public:
    std::map<const wxWindow*, wxString> titles;
};

WholeTitles* titlesOf(const wxNotebook* notebook)
{
    return notebook ? dynamic_cast<WholeTitles*>(notebook->GetClientObject()) : nullptr;
}

void onPointerOverTabs(wxMouseEvent& event)
{
    event.Skip();
    auto* notebook = dynamic_cast<wxNotebook*>(event.GetEventObject());
    if (!notebook)
        return;
    const int page = notebook->HitTest(event.GetPosition());
    const wxString whole = page == wxNOT_FOUND ? wxString() : wholeTabTitle(notebook, page);
    const bool shortened = page != wxNOT_FOUND && whole != notebook->GetPageText(page);
    if (!shortened)
    {
        if (notebook->GetToolTip())
            notebook->UnsetToolTip();
    }
    else if (notebook->GetToolTipText() != whole)
        notebook->SetToolTip(whole);
}

} // namespace

void setTabTitle(wxNotebook* notebook, std::size_t page, const wxString& title, int widest)
{
    if (!notebook || page >= notebook->GetPageCount())
        return;
    wxClientDC dc(notebook);
    dc.SetFont(notebook->GetFont());
    const wxString shown = dc.GetTextExtent(title).x > widest
                               ? wxControl::Ellipsize(title, dc, wxELLIPSIZE_MIDDLE, widest)
                               : title;
    notebook->SetPageText(page, shown);
    WholeTitles* titles = titlesOf(notebook);
    if (shown == title && !titles)
        return;
    if (!titles)
    {
        // Only a notebook that holds no other client data keeps whole titles.
        if (notebook->GetClientObject())
            return;
        titles = new WholeTitles;
        notebook->SetClientObject(titles);
        notebook->Bind(wxEVT_MOTION, &onPointerOverTabs);
    }
    titles->titles[notebook->GetPage(page)] = title;
}

wxString wholeTabTitle(const wxNotebook* notebook, std::size_t page)
{
    if (!notebook || page >= notebook->GetPageCount())
        return wxString();
    if (const WholeTitles* titles = titlesOf(notebook))
    {
        const auto found = titles->titles.find(notebook->GetPage(page));
        if (found != titles->titles.end())
            return found->second;
    }
    return notebook->GetPageText(page);
}

} // namespace ZavokInteractiveWidgets
