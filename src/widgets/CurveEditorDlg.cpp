#include "widgets/CurveEditorDlg.h"

#include "core/UnitsManager.h"
#include "widgets/ClimaticZoneDlgs.h"
#include "widgets/CurveEditorMainPanel.h"
#include "widgets/LayoutSupport.h"
#include "widgets/LibraryDialogs.h"
#include "widgets/RefusedText.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace ZavokInteractiveWidgets
{

namespace
{

/// The preview's cells, read from the table on demand: a grid table of its own would hold
/// rows × longest row strings, far more than the file.
class CsvPreviewTable : public wxGridTableBase
{
public:
    explicit CsvPreviewTable(std::shared_ptr<const CsvTable> table) : m_table(std::move(table)) {}
    int GetNumberRows() override { return static_cast<int>(m_table->rows.size()); }
    int GetNumberCols() override { return static_cast<int>(m_table->columns); }
    wxString GetValue(int row, int col) override
    {
        if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= m_table->rows.size())
            return wxString();
        const auto& cells = m_table->rows[static_cast<std::size_t>(row)];
        return static_cast<std::size_t>(col) < cells.size()
                   ? wxString(cells[static_cast<std::size_t>(col)])
                   : wxString();
    }
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int row, int col) override { return GetValue(row, col).empty(); }

private:
    std::shared_ptr<const CsvTable> m_table;
};

} // namespace

CurveEditorDlg::CurveEditorDlg(
    wxWindow* parent, const std::string& pageKey, const CurveBuilder& curve, int kind,
    const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData,
    const ParameterVector& boundaries, const parameter_map_t& parameters,
    const std::wstring& fontFolder, boost::shared_ptr<ky::UnitsManager> units)
    : CurveEditorBaseDlg(parent, wxID_ANY, _("Curve Editor"), wxDefaultPosition, wxSize(742, 460),
                         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      pageKey(pageKey), kind(kind), climaticData(climaticData), boundaries(boundaries),
      parameters(parameters), units(std::move(units))
{
    m_curvePanel->setCurve(curve);
    m_curvePanel->setFontFolder(fontFolder);
    auto unitLabel = [this](const std::wstring& unit)
    { return this->units ? this->units->getUnitName(unit) : unit; };
    std::wstring valueUnit;
    switch (kind)
    {
    case Temperature:
        valueUnit = layout::tr("°C").ToStdWstring();
        break;
    case Humidity:
        valueUnit = L"%";
        break;
    case FlowRate:
        valueUnit = layout::tr("W/m²").ToStdWstring();
        m_importFromZoneButton->Disable();
        break;
    default:
        break;
    }
    if (!valueUnit.empty())
    {
        m_unitLabel->SetLabel(unitLabel(valueUnit));
        m_curvePanel->setUnits(this->units, valueUnit);
    }
    m_curvePanel->setTimeUnitCallback([this](const std::wstring& text) { setTimeUnitText(text); });
    Layout();
}

CurveBuilder& CurveEditorDlg::getCurve()
{
    return m_curvePanel->getCurve();
}

void CurveEditorDlg::setTimeUnitText(const std::wstring& text)
{
    m_bottomLabel->SetLabel(text);
    Layout();
}

void CurveEditorDlg::replaceCurve(const CurveBuilder& curve)
{
    m_curvePanel->setCurve(curve);
    m_curvePanel->Refresh();
}

void CurveEditorDlg::OnImportFromClimaticZone(wxCommandEvent& event)
{
    if (kind == Temperature)
    {
        TemperatureImportFromCZDlg dlg(this, pageKey, climaticData, boundaries, parameters);
        if (dlg.ShowModal() == wxID_OK)
        {
            std::vector<float> values;
            dlg.getMonthlyValues(values);
            if (values.size() == 12)
            {
                float t[12];
                std::copy(values.begin(), values.end(), t);
                replaceCurve(climaticTemperatureCurve(t));
            }
        }
    }
    else if (kind == Humidity)
    {
        ClimaticZoneDlg dlg(this, climaticData, 0, 0, -1, 0);
        if (dlg.ShowModal() == wxID_OK && dlg.hasPlace())
        {
            const auto country = static_cast<std::size_t>(dlg.getCountry());
            const auto city = static_cast<std::size_t>(dlg.getCity());
            if (country < climaticData.size() && city < climaticData[country].cities.size())
            {
                const auto& c = climaticData[country].cities[city];
                replaceCurve(climaticHumidityCurve(c.temperatures, c.vapourPressures));
            }
        }
    }
    event.Skip();
}

void CurveEditorDlg::OnImportFromFile(wxCommandEvent& event)
{
    CurveEditorImportFromFileDlg dlg(this);
    if (dlg.ShowModal() == wxID_OK && !dlg.getPoints().empty())
        replaceCurve(curveFromPoints(dlg.getPoints()));
    event.Skip();
}

CurveEditorImportFromFileDlg::CurveEditorImportFromFileDlg(wxWindow* parent)
    : CurveEditorImportFromFileDlgBase(parent, wxID_ANY, _("Import from file"), wxDefaultPosition,
                                       wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
}

CurveEditorImportFromFileDlg::~CurveEditorImportFromFileDlg() = default;

int CurveEditorImportFromFileDlg::getFileFormat() const
{
    const wxRadioButton* buttons[] = {m_hourlyRadio, m_dailyRadio, m_monthlyRadio,
                                      m_timeValueRadio};
    for (int i = 0; i < 4; ++i)
        if (buttons[i]->GetValue())
            return i;
    return 0;
}

void CurveEditorImportFromFileDlg::showError(const wxString& text)
{
    wxMessageBox(text, _("Error"), wxOK, this);
}

wxDialog* CurveEditorImportFromFileDlg::makePreview(const std::shared_ptr<const CsvTable>& table)
{
    auto* preview =
        new wxDialog(this, wxID_ANY, _("File to import"), wxDefaultPosition, wxSize(500, 500),
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog");
    preview->SetSizeHints(wxSize(300, 300), wxSize(600, 600));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(0, 10, 0);
    auto* step = new wxStaticText(preview, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                  wxSize(250, 80), wxALIGN_CENTRE_HORIZONTAL, "stepText");
    column->Add(step, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    auto* grid =
        new wxGrid(preview, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    grid->AssignTable(new CsvPreviewTable(table), wxGrid::wxGridSelectColumns);
    grid->EnableEditing(false);
    grid->EnableGridLines(true);
    grid->EnableDragGridSize(false);
    grid->SetMargins(0, 0);
    grid->EnableDragColMove(false);
    grid->EnableDragColSize(true);
    grid->SetColLabelSize(30);
    grid->EnableDragRowSize(false);
    grid->SetRowLabelSize(60);
    grid->SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_TOP);
    column->Add(grid, 1, wxEXPAND, 0);
    column->Add(0, 10, 0);
    column->Add(preview->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER_HORIZONTAL,
                0);
    column->Add(0, 10, 0);
    preview->SetSizer(column);
    preview->Layout();
    return preview;
}

void CurveEditorImportFromFileDlg::OnOK(wxCommandEvent& event)
{
    points.clear();
    // A start row that is no whole number is refused before any file is asked for: the field
    // is marked and named, and the dialog stays open for a correction.
    long startRow = 0;
    if (!parseStartRow(m_startRowText->GetValue().ToStdWstring(), startRow))
    {
        markRefused(m_startRowText, m_startRowText->GetValue()); // named by its label
        stopAtRefusedField(this);
        return;
    }
    clearRefused(m_startRowText);
    // Otherwise the dialog closes with OK whatever happens here; no points means no import.
    event.Skip();

    FileDialogRequest request;
    request.parent = this;
    request.message = _("Select a file");
    // The reader takes comma-separated text whatever the file's name ends in.
    request.wildcard = _("Comma separated files (*.csv)|*.csv;*.CSV") + "|" +
                       _("Text files (*.txt)|*.txt;*.TXT") + "|" + _("All files (*.*)|*.*");
    request.style = wxFD_OPEN;
    request.name = "filedlg";
    request.folder = userFilesFolder();
    const wxArrayString chosen = showFileDialog(request);
    if (chosen.empty())
        return;
    const wxString path = chosen[0];

    // Only regular files: a folder reads as empty and a pipe would block the dialog.
    const std::filesystem::path file(path.ToStdWstring());
    std::error_code code;
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, code))
        in.open(file, std::ios::binary);
    if (!in.is_open())
    {
        showError(wxString::Format(_("Cannot open the file \"%s\"."), path));
        return;
    }
    auto table = std::make_shared<CsvTable>();
    try
    {
        *table = readCsv(in);
    }
    catch (const std::exception& e)
    {
        showError(wxString::Format(_("Cannot read the file \"%s\": %s"), path,
                                   wxString::FromUTF8(e.what())));
        return;
    }
    in.close();
    if (table->rows.empty())
        return;

    if (m_preview)
        m_preview->Destroy();
    m_preview = makePreview(table);
    auto* stepText = dynamic_cast<wxStaticText*>(m_preview->FindWindow("stepText"));
    auto* grid = dynamic_cast<wxGrid*>(m_preview->FindWindow("grid"));
    const int format = getFileFormat();
    std::vector<wxString> steps;
    if (format == CurveImportTimeColumn)
    {
        steps.push_back(_("STEP 1: please choose the column containing the time values and press "
                          "OK button"));
        steps.push_back(_("STEP 2: Please choose the column containing the desired values and "
                          "press OK button"));
    }
    else
        steps.push_back(
            _("Please choose the column containing the desired values and press OK button"));
    std::vector<int> columns;
    for (const wxString& text : steps)
    {
        stepText->SetLabel(text);
        stepText->Wrap(250);
        m_preview->Layout();
        if (m_preview->ShowModal() != wxID_OK)
            return;
        const wxArrayInt selected = grid->GetSelectedCols();
        if (selected.size() != 1)
        {
            showError(_("You have to choose one column of the grid. Operation aborted."));
            return;
        }
        columns.push_back(selected[0]);
    }

    if (startRow < 1 || startRow > static_cast<long>(table->rows.size()))
    {
        showError(_("Incorrect start row. Operation aborted."));
        return;
    }
    const CurveImportResult result = pointsFromTable(
        *table, format, m_timeUnitText->GetValue().utf8_string(), startRow, columns);
    switch (result.error)
    {
    case CurveImportResult::None:
        points = result.points;
        break;
    case CurveImportResult::StartRow:
        showError(_("Incorrect start row. Operation aborted."));
        break;
    case CurveImportResult::TimeUnit:
        showError(_("The time unit must be a number greater than 0. Operation aborted."));
        break;
    case CurveImportResult::Columns:
        showError(_("You have to choose one column of the grid. Operation aborted."));
        break;
    case CurveImportResult::BadCell:
        showError(wxString::Format(_("The cell at row %d, column %d is not a number. Operation "
                                     "aborted."),
                                   static_cast<int>(result.row), static_cast<int>(result.column)));
        break;
    }
}

} // namespace ZavokInteractiveWidgets
