#pragma once
// Dialogs that edit one value per month (January first) as a twelve-row table in the display
// unit: temperatures (with an import from a climatic zone), relative humidities (fractions shown
// as percent) and flow rates. Each edits its own copy; the opener reads getValues after OK.
#include "widgets/PerMonthFlowRateDlgBase.h"
#include "widgets/PerMonthHumidityDlgBase.h"
#include "widgets/PerMonthTemperatureDlgBase.h"
#include "widgets_core/BoundaryDialogFormulas.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class wxGridEvent;

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

/// The table logic the three dialogs share: shown = held × factor + offset.
class PerMonthCells
{
public:
    PerMonthCells(wxGrid* grid, double factor, double offset, const char* format);
    ~PerMonthCells();
    PerMonthCells(const PerMonthCells&) = delete;
    PerMonthCells& operator=(const PerMonthCells&) = delete;
    void show(const std::vector<float>& values);
    /// Copies the text of the cursor's row into every row; nothing without a cursor.
    void copyAll();
    /// Reads every row into `values`. Every month typed without a number since the last read
    /// (or not a number now) gets its last accepted text back, one "Error" box names them all,
    /// and false is returned.
    bool read(wxWindow* parent, std::vector<float>& values);
    /// Refuses an edit that is not a number: the cell keeps its value.
    void onCellChanging(wxGridEvent& event);
    /// Remembers a valid edited cell as the text to restore.
    void onCellChanged(wxGridEvent& event);

private:
    wxGrid* grid;
    double factor;
    double offset;
    const char* format;
    std::vector<wxString> accepted;
    std::vector<bool> refused; ///< typed without a number since the last read
};

class PerMonthTemperatureDlg : public PerMonthTemperatureDlgBase
{
public:
    PerMonthTemperatureDlg(wxWindow* parent, const std::string& pageKey,
                           const std::vector<float>& values,
                           const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData,
                           const ParameterVector& boundaries, const parameter_map_t& globals,
                           boost::shared_ptr<ky::UnitsManager> unitsManager);
    ~PerMonthTemperatureDlg() override;
    /// Twelve values in °C.
    const std::vector<float>& getValues() const { return values; }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnCopyAllButtonClick(wxCommandEvent& event) override;
    void OnImportButtonClick(wxCommandEvent& event) override;
    void OnOKButtonClick(wxCommandEvent& event) override;

    std::vector<float> values;
    std::string pageKey;
    std::vector<ky::heat_conduction_2d::ClimaticData> climaticData;
    ParameterVector boundaries;
    parameter_map_t globals;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    PerMonthCells cells;
};

class PerMonthHumidityDlg : public PerMonthHumidityDlgBase
{
public:
    /// `values` are relative humidities as fractions (0.5 is shown as 50).
    PerMonthHumidityDlg(wxWindow* parent, const std::vector<float>& values);
    ~PerMonthHumidityDlg() override;
    const std::vector<float>& getValues() const { return values; }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnCopyAllButtonClick(wxCommandEvent& event) override;
    void OnOKButtonClick(wxCommandEvent& event) override;

    std::vector<float> values;
    PerMonthCells cells;
};

class PerMonthFlowRateDlg : public PerMonthFlowRateDlgBase
{
public:
    PerMonthFlowRateDlg(wxWindow* parent, const std::vector<float>& values,
                        boost::shared_ptr<ky::UnitsManager> unitsManager);
    ~PerMonthFlowRateDlg() override;
    /// Twelve values in W/m².
    const std::vector<float>& getValues() const { return values; }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnCopyAllButtonClick(wxCommandEvent& event) override;
    void OnOKButtonClick(wxCommandEvent& event) override;

    std::vector<float> values;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    PerMonthCells cells;
};

} // namespace ZavokInteractiveWidgets
