#pragma once
// Modal dialogs that edit a parameter map: ZavokParamsDlg holds the panel directly and
// grows with it, ZavokParamsScrolledDlg holds it in a scrolled window. OK reads every
// editor into the values; the caller reads them with getValues after the modal run.
// Every change is stored as it happens, so after Cancel getValues holds the edits too.

#include "widgets/ControlsStyle.h"
#include "widgets/ZavokParamsDlgBase.h"
#include "widgets/ZavokParamsWindow.h"

namespace ZavokInteractiveWidgets
{

class ZavokParamsDlg : public ZavokParamsWindow, public ZavokParamsDlgBase
{
public:
    ZavokParamsDlg(wxWindow* parent, const ParameterVector& descriptors,
                   const parameter_map_t& values, const ControlsStyle& style,
                   const std::wstring& contextText,
                   boost::shared_ptr<ky::UnitsManager> unitsManager);

    const ParameterVector& getDescriptors() override;
    void setChangeCallback(boost::function<void()> callback) override;
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> unitsManager) override;
    void setValues(const parameter_map_t& values) override;
    const parameter_map_t& getValues() override;
    bool openPath(const std::vector<std::string>& path) override;
    ZavokParamsPanel* getParamsPanel() override { return paramsPanel; }

    wxButton* getOkButton() const { return buttonSizerOK; }
    wxButton* getCancelButton() const { return buttonSizerCancel; }
    /// Whether the OK/Cancel row is shown (hidden when every descriptor is read-only).
    bool buttonsShown() const;

protected:
    void onOk(wxCommandEvent& event) override;
};

class ZavokParamsScrolledDlg : public ZavokParamsWindow, public ZavokParamsScrolledDlgBase
{
public:
    ZavokParamsScrolledDlg(wxWindow* parent, const ParameterVector& descriptors,
                           const parameter_map_t& values, const ControlsStyle& style,
                           const std::wstring& contextText,
                           boost::shared_ptr<ky::UnitsManager> unitsManager);

    const ParameterVector& getDescriptors() override;
    void setChangeCallback(boost::function<void()> callback) override;
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> unitsManager) override;
    void setValues(const parameter_map_t& values) override;
    const parameter_map_t& getValues() override;
    /// Scrolls to the path's target in whole scroll units, then opens it.
    bool openPath(const std::vector<std::string>& path) override;
    ZavokParamsPanel* getParamsPanel() override { return paramsPanel; }

    wxButton* getOkButton() const { return buttonSizerOK; }
    wxScrolledWindow* getScrolledWindow() const { return scrolledWindow; }
    bool buttonsShown() const;

protected:
    void onOk(wxCommandEvent& event) override;
};

/// True when the list is empty or every descriptor is "read_only".
bool allDescriptorsReadOnly(const ParameterVector& descriptors);

} // namespace ZavokInteractiveWidgets
