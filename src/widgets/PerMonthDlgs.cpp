/*
 * Puts the twelve monthly numbers of a temperature, humidity or flow-rate dialog into a one-column
 * grid and takes them back on OK. The dialogs hold their values in the stored unit; PerMonthCells
 * applies factor and offset in show() and reverses them in read(). In between, two grid handlers
 * judge typed edits and keep the last good text of a month. A dialog must fit its vector to twelve
 * entries before show(), and show() has to run before read(), which falls back on the texts stored
 * there.
 */
#include "widgets/PerMonthDlgs.h"
#include "core/NumberText.h"

#include "core/UnitsManager.h"
#include "widgets/ClimaticZoneDlgs.h"

#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>

namespace ZavokInteractiveWidgets
{

namespace
{

// Without a units manager the factor is 1 and the offset 0, so the grid shows the held numbers
// unchanged and the column label gets the unit string itself.
double perMonthFactor(const boost::shared_ptr<ky::UnitsManager>& units, const wchar_t* unit)
{
    return units ? units->getFactor(unit) : 1.0;
}

double perMonthOffset(const boost::shared_ptr<ky::UnitsManager>& units, const wchar_t* unit)
{
    return units ? units->getOffset(unit) : 0.0;
}

void appendUnitToColumnLabel(wxGrid* grid, const boost::shared_ptr<ky::UnitsManager>& units,
                             const wchar_t* unit)
{
    const wxString name = units ? wxString(units->getUnitName(unit)) : wxString(unit);
    grid->SetColLabelValue(0, grid->GetColLabelValue(0) + " [" + name + "]");
}

} // namespace

// The format pointer is kept, not copied, so the text must outlive this object; the dialogs pass
// string literals.
PerMonthCells::PerMonthCells(wxGrid* grid, double factor, double offset, const char* format)
    : grid(grid), factor(factor), offset(offset), format(format), accepted(12), refused(12, false)
{
    grid->Bind(wxEVT_GRID_CELL_CHANGING, &PerMonthCells::onCellChanging, this);
    grid->Bind(wxEVT_GRID_CELL_CHANGED, &PerMonthCells::onCellChanged, this);
    // Long month names ("September", or longer translations) must not be cut off.
    wxClientDC dc(grid);
    dc.SetFont(grid->GetLabelFont());
    int width = grid->GetRowLabelSize();
    for (int i = 0; i < grid->GetNumberRows(); ++i)
        width = std::max(width, dc.GetTextExtent(grid->GetRowLabelValue(i)).x + 12);
    // The layout base already fitted the dialog around the narrower labels, so a wider label
    // column needs a second fit or the grid would be cut off.
    if (width != grid->GetRowLabelSize())
    {
        grid->SetRowLabelSize(width);
        grid->InvalidateBestSize();
        if (wxWindow* dialog = wxGetTopLevelParent(grid))
            if (dialog->GetSizer())
                dialog->GetSizer()->Fit(dialog);
    }
}

PerMonthCells::~PerMonthCells()
{
    // Only the CHANGING binding is released here. The owning dialog's destructor unbinds
    // onCellChanged, naming the same method and object as the constructor did; a new owner of this
    // class has to do likewise.
    grid->Unbind(wxEVT_GRID_CELL_CHANGING, &PerMonthCells::onCellChanging, this);
}

void PerMonthCells::show(const std::vector<float>& values)
{
    for (int i = 0; i < 12; ++i)
    {
        // Humidity 0.5 with factor 100, offset 0 and "%.0f" becomes "50". As read() parses this
        // text, the format limits the precision that comes back: 0.504 also shows as "50" and
        // returns as 0.5.
        accepted[size_t(i)] = wxString::Format(format, double(values[size_t(i)]) * factor + offset);
        grid->SetCellValue(i, 0, accepted[size_t(i)]);
    }
}

void PerMonthCells::copyAll()
{
    const int row = grid->GetGridCursorRow();
    if (row < 0 || row >= 12)
        return;
    // Setting cells from code sends no cell events, so the handlers don't see these copies; read()
    // parses the copied texts itself.
    const wxString text = grid->GetCellValue(row, 0);
    for (int i = 0; i < 12; ++i)
        grid->SetCellValue(i, 0, text);
}

void PerMonthCells::onCellChanging(wxGridEvent& event)
{
    // A text that is not a number never replaces the month's value: the cell keeps it, and OK
    // names the month.
    const int row = event.GetRow();
    double number = 0;
    // During CHANGING the event carries the new text while the cell still holds the old one, so a
    // veto is enough to keep the old value. The flag lets read() report the month although its
    // cell looks valid again.
    if (row >= 0 && row < 12 && !ky::readNumberText(event.GetString().ToStdWstring(), number))
    {
        refused[size_t(row)] = true;
        event.Veto();
        return;
    }
    event.Skip();
}

void PerMonthCells::onCellChanged(wxGridEvent& event)
{
    // In a CHANGED event the string is the previous text, so the new one is taken from the grid.
    const int row = event.GetRow();
    double number = 0;
    if (row >= 0 && row < 12 &&
        ky::readNumberText(grid->GetCellValue(row, 0).ToStdWstring(), number))
    {
        accepted[size_t(row)] = grid->GetCellValue(row, 0);
        refused[size_t(row)] = false;
    }
    event.Skip();
}

bool PerMonthCells::read(wxWindow* parent, std::vector<float>& values)
{
    // Closing an open editor first sends its text through the two handlers, so a number still
    // being typed when OK is pressed is accepted or refused before the loop.
    if (grid->IsCellEditControlEnabled())
    {
        grid->SaveEditControlValue();
        grid->HideCellEditControl();
    }
    // Every refused month keeps its value and is named at once; the table stays open.
    std::vector<float> read(12);
    wxString named;
    int first = -1;
    for (int i = 0; i < 12; ++i)
    {
        double shown = 0;
        if (refused[size_t(i)] ||
            !ky::readNumberText(grid->GetCellValue(i, 0).ToStdWstring(), shown))
        {
            // With the accepted text back and the flag cleared, a second OK goes through with the
            // kept value.
            grid->SetCellValue(i, 0, accepted[size_t(i)]);
            refused[size_t(i)] = false;
            // If March and May were refused, the box gets one line for each, and the cursor goes
            // to March, row 2.
            named += (named.empty() ? "" : "\n") +
                     wxString::Format(_("%s: please enter a number."), grid->GetRowLabelValue(i));
            if (first < 0)
                first = i;
            continue;
        }
        // Inverse of show(): with factor 1.8 and offset 32, a shown 68 gives (68 - 32) / 1.8 = 20.
        // The factor must not be zero.
        read[size_t(i)] = float((shown - offset) / factor);
    }
    if (first >= 0)
    {
        grid->SetGridCursor(first, 0);
        wxMessageBox(named, _("Error"), wxOK | wxICON_ERROR, parent);
        return false;
    }
    // Assigned only after all twelve rows passed, so a failed read leaves the caller's vector as
    // it was.
    values = read;
    return true;
}

PerMonthTemperatureDlg::PerMonthTemperatureDlg(
    wxWindow* parent, const std::string& pageKey, const std::vector<float>& values,
    const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData,
    const ParameterVector& boundaries, const parameter_map_t& globals,
    boost::shared_ptr<ky::UnitsManager> unitsManager)
    : PerMonthTemperatureDlgBase(parent, wxID_ANY, _("Temperatures")), values(values),
      pageKey(pageKey), climaticData(climaticData), boundaries(boundaries), globals(globals),
      unitsManager(unitsManager),
      cells(m_valuesGrid, perMonthFactor(unitsManager, L"\u00b0C"),
            perMonthOffset(unitsManager, L"\u00b0C"), "%.2f")
{
    // show() indexes entries 0 to 11 without a check, so the vector must have its twelve entries
    // before the dialog is initialised.
    fitToTwelveMonths(this->values);
    appendUnitToColumnLabel(m_valuesGrid, unitsManager, L"\u00b0C");
}

PerMonthTemperatureDlg::~PerMonthTemperatureDlg()
{
    // This body runs before the members and the base are destroyed, so both the cells object and
    // the grid still exist.
    m_valuesGrid->Unbind(wxEVT_GRID_CELL_CHANGED, &PerMonthCells::onCellChanged, &cells);
}

void PerMonthTemperatureDlg::OnInitDialog(wxInitDialogEvent&)
{
    cells.show(values);
}

void PerMonthTemperatureDlg::OnCopyAllButtonClick(wxCommandEvent&)
{
    cells.copyAll();
}

void PerMonthTemperatureDlg::OnImportButtonClick(wxCommandEvent&)
{
    TemperatureImportFromCZDlg dialog(this, pageKey, climaticData, boundaries, globals);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The import replaces the whole table, including edits typed before it; show() also makes the
    // imported texts the ones to restore. Cancelling the import leaves everything untouched.
    dialog.getMonthlyValues(values);
    fitToTwelveMonths(values);
    cells.show(values);
}

void PerMonthTemperatureDlg::OnOKButtonClick(wxCommandEvent& event)
{
    // Skipping hands the click on to the dialog's own OK handling, which closes it; without the
    // skip the table stays open for correction.
    if (cells.read(this, values))
        event.Skip();
}

// Percent is a fixed factor of 100, so no units manager is needed, and the column label from the
// layout base already carries its unit.
PerMonthHumidityDlg::PerMonthHumidityDlg(wxWindow* parent, const std::vector<float>& values)
    : PerMonthHumidityDlgBase(parent, wxID_ANY, _("Humidity")), values(values),
      cells(m_valuesGrid, 100.0, 0.0, "%.0f")
{
    fitToTwelveMonths(this->values);
}

PerMonthHumidityDlg::~PerMonthHumidityDlg()
{
    m_valuesGrid->Unbind(wxEVT_GRID_CELL_CHANGED, &PerMonthCells::onCellChanged, &cells);
}

void PerMonthHumidityDlg::OnInitDialog(wxInitDialogEvent&)
{
    cells.show(values);
}

void PerMonthHumidityDlg::OnCopyAllButtonClick(wxCommandEvent&)
{
    cells.copyAll();
}

void PerMonthHumidityDlg::OnOKButtonClick(wxCommandEvent& event)
{
    if (cells.read(this, values))
        event.Skip();
}

// The cells member is declared last, so the grid made by the base constructor exists when its
// handlers are bound.
PerMonthFlowRateDlg::PerMonthFlowRateDlg(wxWindow* parent, const std::vector<float>& values,
                                         boost::shared_ptr<ky::UnitsManager> unitsManager)
    : PerMonthFlowRateDlgBase(parent, wxID_ANY, _("Flow rate")), values(values),
      unitsManager(unitsManager),
      cells(m_valuesGrid, perMonthFactor(unitsManager, L"W/m\u00b2"),
            perMonthOffset(unitsManager, L"W/m\u00b2"), "%.4f")
{
    fitToTwelveMonths(this->values);
    appendUnitToColumnLabel(m_valuesGrid, unitsManager, L"W/m\u00b2");
}

PerMonthFlowRateDlg::~PerMonthFlowRateDlg()
{
    m_valuesGrid->Unbind(wxEVT_GRID_CELL_CHANGED, &PerMonthCells::onCellChanged, &cells);
}

void PerMonthFlowRateDlg::OnInitDialog(wxInitDialogEvent&)
{
    cells.show(values);
}

void PerMonthFlowRateDlg::OnCopyAllButtonClick(wxCommandEvent&)
{
    cells.copyAll();
}

void PerMonthFlowRateDlg::OnOKButtonClick(wxCommandEvent& event)
{
    if (cells.read(this, values))
        event.Skip();
}

} // namespace ZavokInteractiveWidgets
