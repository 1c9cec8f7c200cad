// The report window's tables (insert, add and delete rows and columns) and its printing with
// the page margins kept in the project.

#include "reports/RichTextReportFrame.h"

#include "reports/ReportPrinting.h"
#include "widgets/ControlsStyle.h"
#include "widgets/ZavokParamsDlg.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextprint.h>
#include <wx/utils.h>

namespace Termivo
{

namespace
{

// Describes one whole-number field for the parameter dialog. The bind text is the key under which
// the value comes back, so it must be "rows" or "cols", the keys askTableCounts reads; only the
// name is translated.
parameter_map_t tableCountDescriptor(const wchar_t* name, const char* bind, int value, int min,
                                     int max)
{
    parameter_map_t d;
    d["name"] = wxGetTranslation(name).ToStdWstring();
    d["bind"] = std::string(bind);
    d["type"] = std::string("int");
    d["default"] = value;
    d["min"] = min;
    d["max"] = max;
    return d;
}

/// Asks for numbers of columns and rows; false when cancelled.
bool askTableCounts(wxWindow* parent, const wxString& title, const ParameterVector& descriptors,
                    int& rows, int& cols)
{
    ZavokInteractiveWidgets::ControlsStyle style;
    style.orientation = 0;
    style.parameterMapStyle = 0;
    style.controlType = 0;
    style.border = 5;
    style.notebookBorder = 5;
    style.centred = true;
    style.padPages = true;
    style.fixedWidthTabs = true;
    style.resetOnAlternative = true;
    ZavokInteractiveWidgets::ZavokParamsDlg dialog(parent, descriptors, parameter_map_t(), style,
                                                   std::wstring(),
                                                   boost::shared_ptr<ky::UnitsManager>());
    dialog.SetTitle(title);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Reached only after OK, so a cancel leaves rows and cols untouched. The callers give both a
    // starting value before the call.
    const parameter_map_t& values = dialog.getValues();
    ::getParameterInt("rows", values, rows);
    ::getParameterInt("cols", values, cols);
    return true;
}

// The order left, top, right, bottom is relied on by index in loadPageMargins and
// storePageMargins; the texts are the keys in the project's parameters.
const char* const marginKeys[] = {"page_margin_left", "page_margin_top", "page_margin_right",
                                  "page_margin_bottom"};

} // namespace

// The focus object is the container the caret is in. It can be the table itself or one of its
// cells, whose parent is the table. In any other container, such as a text box placed inside a
// cell, the result is null and the table commands do nothing.
wxRichTextTable* RichTextReportFrame::getCaretTable()
{
    wxRichTextParagraphLayoutBox* focus = m_templateText->GetFocusObject();
    if (auto* table = dynamic_cast<wxRichTextTable*>(focus))
        return table;
    if (auto* cell = dynamic_cast<wxRichTextCell*>(focus))
        return dynamic_cast<wxRichTextTable*>(cell->GetParent());
    return nullptr;
}

// Finds the cell by comparing pointers with the focus object, so it must run before the focus is
// moved to the buffer. When the table itself has the focus, no cell matches and both sets stay
// empty.
void RichTextReportFrame::findCaretCell(wxRichTextTable* table, std::set<int>& rows,
                                        std::set<int>& columns)
{
    if (!table)
        return;
    wxRichTextParagraphLayoutBox* focus = m_templateText->GetFocusObject();
    for (int row = 0; row < table->GetRowCount(); ++row)
        for (int col = 0; col < table->GetColumnCount(); ++col)
            if (table->GetCell(row, col) == focus)
            {
                rows.insert(row);
                columns.insert(col);
            }
}

void RichTextReportFrame::OnInsertTable(wxCommandEvent& event)
{
    ParameterVector descriptors = {tableCountDescriptor(L"Columns", "cols", 3, 1, 200),
                                   tableCountDescriptor(L"Rows", "rows", 3, 1, 200)};
    int rows = 3;
    int cols = 3;
    if (!askTableCounts(this, _("Table parameters"), descriptors, rows, cols))
        return;
    // The limits of the dialog are enforced again, so the table has at least one cell and at most
    // 200 rows and columns whatever value came back.
    rows = std::max(1, std::min(rows, 200));
    cols = std::max(1, std::min(cols, 200));

    wxRichTextAttr tableAttr;
    tableAttr.SetTextColour(*wxBLACK);
    wxTextAttrDimensions& margins = tableAttr.GetTextBoxAttr().GetMargins();
    wxTextAttrDimensions& padding = tableAttr.GetTextBoxAttr().GetPadding();
    // Zero is set explicitly for all eight distances, because an unset dimension is something
    // different from a zero one.
    for (wxTextAttrDimension* d :
         {&margins.GetLeft(), &margins.GetTop(), &margins.GetRight(), &margins.GetBottom(),
          &padding.GetLeft(), &padding.GetTop(), &padding.GetRight(), &padding.GetBottom()})
        d->SetValue(0, wxTEXT_ATTR_UNITS_PIXELS);
    tableAttr.GetTextBoxAttr().GetBorder().SetColour(*wxBLACK);
    tableAttr.GetTextBoxAttr().GetBorder().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    tableAttr.GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);

    wxRichTextAttr cellAttr;
    cellAttr.SetTextColour(*wxBLACK);
    wxTextAttrDimensions& cellMargins = cellAttr.GetTextBoxAttr().GetMargins();
    wxTextAttrDimensions& cellPadding = cellAttr.GetTextBoxAttr().GetPadding();
    for (wxTextAttrDimension* d :
         {&cellMargins.GetLeft(), &cellMargins.GetTop(), &cellMargins.GetRight(),
          &cellMargins.GetBottom(), &cellPadding.GetLeft(), &cellPadding.GetTop(),
          &cellPadding.GetRight(), &cellPadding.GetBottom()})
        d->SetValue(0, wxTEXT_ATTR_UNITS_PIXELS);
    // Gives each cell a width of 50 pixels to start with; addRowsAndColumns falls back to the same
    // width for a table without cells.
    cellAttr.GetTextBoxAttr().GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PIXELS);

    wxRichTextTable* table = m_templateText->WriteTable(rows, cols, tableAttr, cellAttr);
    if (!table)
        return;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
        {
            // Text goes into the focus object, so each cell gets the focus before it is written.
            // The numbers shown start at 1, the row first: j = 0 and i = 2 give "1, 3".
            m_templateText->SetFocusObject(table->GetCell(j, i));
            m_templateText->WriteText(_("This is cell") + wxString::Format("%d, %d", j + 1, i + 1));
        }
    // Leaves the last cell, so that the user goes on typing after the table and not inside it.
    m_templateText->SetFocusObject(&m_templateText->GetBuffer());
    m_templateText->MoveEnd();
}

// Shared ending of the commands that change the table's shape. The caret goes to the end of the
// main text because its old cell may no longer exist, and the layout is computed anew before the
// window is redrawn.
void RichTextReportFrame::resetAfterTableEdit()
{
    m_templateText->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    m_templateText->SetFocusObject(&m_templateText->GetBuffer());
    m_templateText->MoveEnd();
    m_templateText->LayoutContent();
    m_templateText->Refresh();
}

// Adds rows and columns in one step, beside the caret's cell. A null table, as getCaretTable gives
// outside a table, ends the call before the dialog appears.
void RichTextReportFrame::addRowsAndColumns(wxRichTextTable* table, bool before)
{
    if (!table)
        return;
    ParameterVector descriptors = {tableCountDescriptor(L"Columns", "cols", 0, 0, 100),
                                   tableCountDescriptor(L"Rows", "rows", 1, 0, 100)};
    int rows = 1;
    int cols = 0;
    if (!askTableCounts(this, _("Rows and columns"), descriptors, rows, cols))
        return;
    // Zero is allowed here, unlike for a new table: it means that nothing is added in that
    // direction.
    rows = std::max(0, std::min(rows, 100));
    cols = std::max(0, std::min(cols, 100));
    std::set<int> caretRows;
    std::set<int> caretCols;
    findCaretCell(table, caretRows, caretCols);
    // Without a caret cell the first row and column serve as the reference, so the new ones go
    // before or after index 0.
    const int r = caretRows.empty() ? 0 : *caretRows.begin();
    const int c = caretCols.empty() ? 0 : *caretCols.begin();
    wxRichTextAttr attr;
    // New cells take over the look of the table's first cell. An empty table has none to copy
    // from, so only the width is set.
    if (table->GetRowCount() > 0 && table->GetColumnCount() > 0)
        attr = table->GetCell(0, 0)->GetAttributes();
    else
        attr.GetTextBoxAttr().GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PIXELS);
    // The caret's cell may go away below; the editor must not point into it meanwhile.
    m_templateText->SetFocusObject(&m_templateText->GetBuffer(), false);
    // Inserting at r moves the caret's row down; r + 1 puts the new rows below it. With the caret
    // in row 2, "before" inserts at 2 and "after" at 3. Columns are added second and also run
    // through the new rows: 3 by 3 with one of each becomes 4 by 4.
    if (rows > 0)
        table->AddRows(before ? r : r + 1, rows, attr);
    if (cols > 0)
        table->AddColumns(before ? c : c + 1, cols, attr);
    table->Invalidate(wxRICHTEXT_ALL);
    resetAfterTableEdit();
}

void RichTextReportFrame::OnAddRowsColumnsBefore(wxCommandEvent& event)
{
    addRowsAndColumns(getCaretTable(), true);
}
void RichTextReportFrame::OnAddRowsColumnsAfter(wxCommandEvent& event)
{
    addRowsAndColumns(getCaretTable(), false);
}

void RichTextReportFrame::OnDeleteRow(wxCommandEvent& event)
{
    deleteCaretCells(true);
}

void RichTextReportFrame::OnDeleteColumn(wxCommandEvent& event)
{
    deleteCaretCells(false);
}

// Removes the row or the column of the caret's cell, without a question. If the table itself has
// the focus, no index is found and nothing is deleted.
void RichTextReportFrame::deleteCaretCells(bool rows)
{
    wxRichTextTable* table = getCaretTable();
    if (!table)
        return;
    std::set<int> rowSet;
    std::set<int> colSet;
    findCaretCell(table, rowSet, colSet);
    // Comes after findCaretCell, which needs the old focus, and before the deletion, which
    // destroys the cell the editor would still be pointing to.
    m_templateText->SetFocusObject(&m_templateText->GetBuffer(), false);
    // From the last one, so that the indices still to delete stay valid.
    const std::set<int>& doomed = rows ? rowSet : colSet;
    for (auto i = doomed.rbegin(); i != doomed.rend(); ++i)
    {
        if (rows)
            table->DeleteRows(*i, 1);
        else
            table->DeleteColumns(*i, 1);
    }
    table->Invalidate(wxRICHTEXT_ALL);
    resetAfterTableEdit();
}

void RichTextReportFrame::OnUpdateAddRowsColumnsBefore(wxUpdateUIEvent& event)
{
    // The template page must be in front and the caret inside a table. The same test guards the
    // other three table commands.
    event.Enable(m_notebook->GetSelection() == 0 && getCaretTable() != nullptr);
}
void RichTextReportFrame::OnUpdateAddRowsColumnsAfter(wxUpdateUIEvent& event)
{
    event.Enable(m_notebook->GetSelection() == 0 && getCaretTable() != nullptr);
}
void RichTextReportFrame::OnUpdateDeleteRow(wxUpdateUIEvent& event)
{
    event.Enable(m_notebook->GetSelection() == 0 && getCaretTable() != nullptr);
}
void RichTextReportFrame::OnUpdateDeleteColumn(wxUpdateUIEvent& event)
{
    event.Enable(m_notebook->GetSelection() == 0 && getCaretTable() != nullptr);
}

void RichTextReportFrame::loadPageMargins()
{
    // These values hold when the project supplies no parameters. The order follows marginKeys.
    int margins[4] = {10, 10, 10, 10};
    if (getReportParams)
    {
        parameter_map_t params;
        getReportParams(params);
        for (int k = 0; k < 4; ++k)
            ::getParameterInt(marginKeys[k], params, margins[k]);
    }
    wxPageSetupDialogData* data = printing->GetPageSetupData();
    // Each point carries two margins: left 20 and top 15 become wxPoint(20, 15), and right and
    // bottom go into the second point in the same way.
    data->SetMarginTopLeft(wxPoint(margins[0], margins[1]));
    data->SetMarginBottomRight(wxPoint(margins[2], margins[3]));
}

void RichTextReportFrame::storePageMargins()
{
    if (!getReportParams)
        return;
    // The current parameters are read first and only the four margins replaced, so the other
    // entries go back to the project together with them.
    parameter_map_t params;
    getReportParams(params);
    const wxPageSetupDialogData* data = printing->GetPageSetupData();
    params[marginKeys[0]] = static_cast<int>(data->GetMarginTopLeft().x);
    params[marginKeys[1]] = static_cast<int>(data->GetMarginTopLeft().y);
    params[marginKeys[2]] = static_cast<int>(data->GetMarginBottomRight().x);
    params[marginKeys[3]] = static_cast<int>(data->GetMarginBottomRight().y);
    if (setReportParams)
        setReportParams(params);
}

void RichTextReportFrame::OnPageSetup(wxCommandEvent& event)
{
    // The margins are loaded first, so the dialog opens with those of the project, and written
    // back afterwards, whatever the printing object then holds.
    loadPageMargins();
    printing->PageSetup();
    storePageMargins();
}

void RichTextReportFrame::OnPrint(wxCommandEvent& event)
{
    // "Print to File" offers a file beside the project, or in the home folder for a project
    // without a file; never in the working folder, the program's, often not writable.
    wxString folder;
    if (!projectName.empty() && dialogFolder)
        folder = wxString(dialogFolder());
    // Covers both an unknown folder and one that has since been removed or is not reachable.
    if (folder.empty() || !wxDirExists(folder))
        folder = wxGetHomeDir();
    // The proposal is put into the print data, so it has to be made before PrintBuffer uses them.
    // What is printed is the finished report and not the template.
    proposePrintFile(*printing->GetPrintData(), folder, printTitle());
    printing->SetTitle(printTitle());
    printing->PrintBuffer(m_reportText->GetBuffer());
}

void RichTextReportFrame::OnPreview(wxCommandEvent& event)
{
    printing->SetTitle(printTitle());
    // The preview names what it shows: the report, and the project it belongs to.
    if (auto* own = dynamic_cast<ReportPrinting*>(printing.get()))
        own->setPreviewTitle(projectName.empty()
                                 ? _("Report preview")
                                 : wxString::Format(_("Report preview: %s"), printTitle()));
    printing->PreviewBuffer(m_reportText->GetBuffer());
}

// GetName drops the folder and the last extension: "/home/u/plan.prj" gives "plan".
wxString RichTextReportFrame::printTitle() const
{
    // The project's name names the print job and the preview; "Untitled" without one.
    return projectName.empty() ? documentName : wxFileName(wxString(projectName)).GetName();
}

} // namespace Termivo
