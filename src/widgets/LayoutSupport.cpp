#include "widgets/LayoutSupport.h"

#include "widgets/IconLoader.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <algorithm>
#include <vector>

namespace ZavokInteractiveWidgets
{
namespace layout
{

wxString tr(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}

wxArrayString monthNames()
{
    wxArrayString names;
    names.Add(_("January"));
    names.Add(_("February"));
    names.Add(_("March"));
    names.Add(_("April"));
    names.Add(_("May"));
    names.Add(_("June"));
    names.Add(_("July"));
    names.Add(_("August"));
    names.Add(_("September"));
    names.Add(_("October"));
    names.Add(_("November"));
    names.Add(_("December"));
    return names;
}

void makeRoomFor(wxTextCtrl* field, const wxString& text)
{
    // A few pixels beyond the text: the cursor beside it takes them.
    const int needed = field->GetSizeFromTextSize(field->GetTextExtent(text).x + 6).x;
    if (needed > field->GetBestSize().x)
        field->SetMinSize(wxSize(needed, -1));
}

void scrollIntoView(wxWindow* first, wxWindow* last)
{
    wxScrolledWindow* page = nullptr;
    for (wxWindow* w = first ? first->GetParent() : nullptr; w && !w->IsTopLevel() && !page;
         w = w->GetParent())
        page = dynamic_cast<wxScrolledWindow*>(w);
    int unitX = 0, unitY = 0;
    if (page)
        page->GetScrollPixelsPerUnit(&unitX, &unitY);
    if (!page || !last || unitY <= 0)
        return;
    // In pixels of the page's whole content.
    const auto inPage = [page](const wxPoint& onScreen)
    { return page->CalcUnscrolledPosition(page->ScreenToClient(onScreen)).y; };
    const int top = inPage(first->GetScreenPosition());
    const int bottom = inPage(last->GetScreenRect().GetBottomLeft()) + 1;
    const int height = page->GetClientSize().y;
    const int start = page->GetViewStart().y * unitY;
    int units = page->GetViewStart().y;
    if (bottom > start + height)
        units = (bottom - height + unitY - 1) / unitY;
    units = std::min(units, std::max(0, top) / unitY);
    if (units != page->GetViewStart().y)
        page->Scroll(-1, units);
}

wxSize toolIconSize()
{
    return wxSize(24, 24);
}

wxSize listIconSize()
{
    return wxSize(16, 16);
}

wxBitmapButton* makeBitmapButton(wxWindow* parent, const wxString& pngPath, wxSize iconSize,
                                 const wxString& tooltip)
{
    // GTK has no auto-drawn bitmap buttons; a plain bitmap button looks the same.
    auto* button = new wxBitmapButton(parent, wxID_ANY, loadIconBundle(pngPath, iconSize),
                                      wxDefaultPosition, wxDefaultSize, 0);
    if (!tooltip.empty())
        button->SetToolTip(tooltip);
    return button;
}

wxStdDialogButtonSizer* makeDialogButtons(wxWindow* parent, wxButton*& ok, wxButton*& cancel)
{
    auto* buttons = new wxStdDialogButtonSizer();
    ok = new wxButton(parent, wxID_OK);
    buttons->AddButton(ok);
    cancel = new wxButton(parent, wxID_CANCEL);
    buttons->AddButton(cancel);
    buttons->Realize();
    return buttons;
}

namespace
{

/// The windows a Tab can stop at under `root`, in tab order; a grid counts as one.
void keyboardStops(wxWindow* root, std::vector<wxWindow*>& stops)
{
    for (wxWindow* child : root->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        if (dynamic_cast<wxGrid*>(child) || child->GetChildren().empty())
        {
            if (child->AcceptsFocusFromKeyboard())
                stops.push_back(child);
        }
        else
            keyboardStops(child, stops);
    }
}

/// Moves the focus from `grid` to the next (or previous) stop of the scrolled page or window
/// that holds it, round the end. The toolkit's own navigation hands the focus to a panel,
/// which gives it back to the grid it last held.
void leaveGrid(wxGrid* grid, bool forward)
{
    wxWindow* scope = grid;
    while (scope->GetParent() && !scope->IsTopLevel() && !dynamic_cast<wxScrolledWindow*>(scope))
        scope = scope->GetParent();
    std::vector<wxWindow*> stops;
    keyboardStops(scope, stops);
    const auto at = std::find(stops.begin(), stops.end(), grid);
    if (at == stops.end() || stops.size() < 2)
        return;
    const std::size_t n = stops.size(), i = static_cast<std::size_t>(at - stops.begin());
    stops[forward ? (i + 1) % n : (i + n - 1) % n]->SetFocus();
}

} // namespace

void setUpGrid(wxGrid* grid, int rows, int cols, bool editable)
{
    grid->CreateGrid(rows, cols, wxGrid::wxGridSelectCells);
    grid->EnableEditing(editable);
    // Nothing to edit cell by cell: Tab and Shift+Tab go on to the next or previous control
    // from any cell (the grid's own Tab_Leave waits for the last column), so the keyboard
    // alone reaches every control around the grid. The move waits for the key's handling to
    // end: made inside it, the focus stays in the grid.
    if (!editable)
        grid->Bind(wxEVT_GRID_TABBING,
                   [grid](wxGridEvent& event)
                   {
                       const bool forward = !event.ShiftDown();
                       grid->CallAfter([grid, forward] { leaveGrid(grid, forward); });
                   });
    grid->EnableGridLines(true);
    grid->EnableDragGridSize(false);
    grid->SetMargins(0, 0);
    grid->EnableDragColMove(false);
    grid->EnableDragColSize(true);
    grid->SetColLabelSize(30);
    grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->EnableDragRowSize(true);
    grid->SetRowLabelSize(80);
    grid->SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
}

wxGrid* makeMonthGrid(wxWindow* parent, const wxString& columnLabel)
{
    auto* grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    setUpGrid(grid, 12, 1, true);
    grid->SetColSize(0, 150);
    grid->SetColLabelValue(0, columnLabel);
    const wxArrayString months = monthNames();
    for (int row = 0; row < 12; ++row)
        grid->SetRowLabelValue(row, months[row]);
    grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_TOP);
    return grid;
}

} // namespace layout
} // namespace ZavokInteractiveWidgets
