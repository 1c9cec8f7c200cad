#pragma once
// The boundary-curve editor dialog (a value over the year, replaced by a climatic-zone or a
// file import) and the file import dialog with its preview of the file's cells.

#include "widgets/CurveEditorBaseDlg.h"
#include "widgets_core/BoundaryDialogFormulas.h"
#include "widgets_core/CurveImport.h"
#include "widgets_core/CurveView.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class wxGrid;

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class CurveEditorDlg : public CurveEditorBaseDlg
{
public:
    enum Kind
    {
        Temperature = 1,
        Humidity = 2,
        FlowRate = 3
    };

    CurveEditorDlg(wxWindow* parent, const std::string& pageKey, const CurveBuilder& curve,
                   int kind, const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData,
                   const ParameterVector& boundaries, const parameter_map_t& parameters,
                   const std::wstring& fontFolder, boost::shared_ptr<ky::UnitsManager> units);

    /// The edited curve; read it after ShowModal returned OK.
    CurveBuilder& getCurve();
    void setTimeUnitText(const std::wstring& text);

protected:
    void OnImportFromZoneButtonClick(wxCommandEvent& event) override
    {
        OnImportFromClimaticZone(event);
    }
    void OnImportFromFileButtonClick(wxCommandEvent& event) override { OnImportFromFile(event); }
    virtual void OnImportFromClimaticZone(wxCommandEvent& event);
    virtual void OnImportFromFile(wxCommandEvent& event);

    std::string pageKey;
    int kind;
    std::vector<ky::heat_conduction_2d::ClimaticData> climaticData;
    ParameterVector boundaries;
    parameter_map_t parameters;
    boost::shared_ptr<ky::UnitsManager> units;

private:
    void replaceCurve(const CurveBuilder& curve);
};

class CurveEditorImportFromFileDlg : public CurveEditorImportFromFileDlgBase
{
public:
    explicit CurveEditorImportFromFileDlg(wxWindow* parent);
    ~CurveEditorImportFromFileDlg() override;

    /// The chosen time layout, 0 to 3 (CurveImportFormat); 0 when no button is on.
    int getFileFormat() const;
    /// The imported points; empty unless the import went through.
    const std::vector<CurveImportPoint>& getPoints() const { return points; }

protected:
    void OnOKButtonClick(wxCommandEvent& event) override { OnOK(event); }
    virtual void OnOK(wxCommandEvent& event);

    std::vector<CurveImportPoint> points;

private:
    /// The preview of the table, made at the first import and kept while this dialog lives.
    wxDialog* makePreview(const std::shared_ptr<const CsvTable>& table);
    void showError(const wxString& text);

    wxDialog* m_preview = nullptr;
};

} // namespace ZavokInteractiveWidgets
