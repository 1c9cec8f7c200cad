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

/// What both dialogs do over their layout `LayoutBase`: the panel's set-up, the OK handling and
/// the ZavokParamsWindow operations, which pass on to the panel.
template <class LayoutBase>
class ZavokParamsDialogOf : public ZavokParamsWindow, public LayoutBase
{
public:
    const ParameterVector& getDescriptors() override;
    void setChangeCallback(boost::function<void()> callback) override;
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> unitsManager) override;
    void setValues(const parameter_map_t& values) override;
    const parameter_map_t& getValues() override;
    bool openPath(const std::vector<std::string>& path) override;
    ZavokParamsPanel* getParamsPanel() override { return this->paramsPanel; }

    wxButton* getOkButton() const { return this->buttonSizerOK; }
    wxButton* getCancelButton() const { return this->buttonSizerCancel; }
    /// Whether the OK/Cancel row is shown (hidden when every descriptor is read-only).
    bool buttonsShown() const;

protected:
    /// `freezeOnLayout`: the dialog freezes while it follows a new layout of its form.
    ZavokParamsDialogOf(wxWindow* parent, const ParameterVector& descriptors,
                        const parameter_map_t& values, const ControlsStyle& style,
                        const std::wstring& contextText,
                        boost::shared_ptr<ky::UnitsManager> unitsManager, bool freezeOnLayout);

    void onOk(wxCommandEvent& event) override;
};

extern template class ZavokParamsDialogOf<ZavokParamsDlgBase>;
extern template class ZavokParamsDialogOf<ZavokParamsScrolledDlgBase>;

class ZavokParamsDlg : public ZavokParamsDialogOf<ZavokParamsDlgBase>
{
public:
    ZavokParamsDlg(wxWindow* parent, const ParameterVector& descriptors,
                   const parameter_map_t& values, const ControlsStyle& style,
                   const std::wstring& contextText,
                   boost::shared_ptr<ky::UnitsManager> unitsManager);
};

class ZavokParamsScrolledDlg : public ZavokParamsDialogOf<ZavokParamsScrolledDlgBase>
{
public:
    ZavokParamsScrolledDlg(wxWindow* parent, const ParameterVector& descriptors,
                           const parameter_map_t& values, const ControlsStyle& style,
                           const std::wstring& contextText,
                           boost::shared_ptr<ky::UnitsManager> unitsManager);

    /// Scrolls to the path's target in whole scroll units, then opens it.
    bool openPath(const std::vector<std::string>& path) override;
    wxScrolledWindow* getScrolledWindow() const { return scrolledWindow; }
};

/// True when the list is empty or every descriptor is "read_only".
bool allDescriptorsReadOnly(const ParameterVector& descriptors);

} // namespace ZavokInteractiveWidgets
