#include "widgets/ZavokParamsDlg.h"

#include "core/ParameterMap.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace ZavokInteractiveWidgets
{

bool allDescriptorsReadOnly(const ParameterVector& descriptors)
{
    for (const ParamDescriptor& d : descriptors)
        if (!ky::boolParameter("read_only", d))
            return false;
    return true;
}

ZavokParamsDlg::ZavokParamsDlg(wxWindow* parent, const ParameterVector& descriptors,
                               const parameter_map_t& values, const ControlsStyle& style,
                               const std::wstring& contextText,
                               boost::shared_ptr<ky::UnitsManager> unitsManager)
    : ZavokParamsDlgBase(parent, wxID_ANY, _("Parameters"))
{
    paramsPanel->setUnitsManager(unitsManager);
    // The dialog follows the size of its form.
    paramsPanel->setLayoutCallback([this] {
        Freeze();
        Layout();
        mainSizer->Fit(this);
        Refresh();
        Thaw();
    });
    paramsPanel->setStyle(style);
    paramsPanel->setContextText(contextText);
    paramsPanel->setParameters(descriptors, values);
    if (allDescriptorsReadOnly(descriptors))
        mainSizer->Hide(buttonSizer);
    buttonSizerOK->SetDefault();
    Layout();
    mainSizer->Fit(this);
}

bool ZavokParamsDlg::buttonsShown() const
{
    return mainSizer->IsShown(buttonSizer);
}

const ParameterVector& ZavokParamsDlg::getDescriptors()
{
    return paramsPanel->getDescriptors();
}

void ZavokParamsDlg::setChangeCallback(boost::function<void()> callback)
{
    paramsPanel->setChangeCallback(callback);
}

void ZavokParamsDlg::setUnitsManager(boost::shared_ptr<ky::UnitsManager> unitsManager)
{
    paramsPanel->setUnitsManager(unitsManager);
}

void ZavokParamsDlg::setValues(const parameter_map_t& values)
{
    paramsPanel->setValues(values);
}

const parameter_map_t& ZavokParamsDlg::getValues()
{
    return paramsPanel->getValues();
}

bool ZavokParamsDlg::openPath(const std::vector<std::string>& path)
{
    return paramsPanel->openPath(path);
}

void ZavokParamsDlg::onOk(wxCommandEvent& event)
{
    paramsPanel->commitValues();
    event.Skip();
}

ZavokParamsScrolledDlg::ZavokParamsScrolledDlg(wxWindow* parent,
                                               const ParameterVector& descriptors,
                                               const parameter_map_t& values,
                                               const ControlsStyle& style,
                                               const std::wstring& contextText,
                                               boost::shared_ptr<ky::UnitsManager> unitsManager)
    : ZavokParamsScrolledDlgBase(parent, wxID_ANY, _("Parameters"))
{
    paramsPanel->setUnitsManager(unitsManager);
    paramsPanel->setLayoutCallback([this] {
        Layout();
        mainSizer->Fit(this);
        Refresh();
    });
    paramsPanel->setStyle(style);
    paramsPanel->setContextText(contextText);
    paramsPanel->setParameters(descriptors, values);
    if (allDescriptorsReadOnly(descriptors))
        mainSizer->Hide(buttonSizer);
    buttonSizerOK->SetDefault();
    Layout();
    mainSizer->Fit(this);
}

bool ZavokParamsScrolledDlg::buttonsShown() const
{
    return mainSizer->IsShown(buttonSizer);
}

const ParameterVector& ZavokParamsScrolledDlg::getDescriptors()
{
    return paramsPanel->getDescriptors();
}

void ZavokParamsScrolledDlg::setChangeCallback(boost::function<void()> callback)
{
    paramsPanel->setChangeCallback(callback);
}

void ZavokParamsScrolledDlg::setUnitsManager(boost::shared_ptr<ky::UnitsManager> unitsManager)
{
    paramsPanel->setUnitsManager(unitsManager);
}

void ZavokParamsScrolledDlg::setValues(const parameter_map_t& values)
{
    paramsPanel->setValues(values);
}

const parameter_map_t& ZavokParamsScrolledDlg::getValues()
{
    return paramsPanel->getValues();
}

bool ZavokParamsScrolledDlg::openPath(const std::vector<std::string>& path)
{
    if (path.empty())
        return false;
    int position[2] = {0, 0};
    paramsPanel->computeOffset(path, position);
    int unitX = 0, unitY = 0;
    scrolledWindow->GetScrollPixelsPerUnit(&unitX, &unitY);
    scrolledWindow->Scroll(unitX > 0 ? position[0] / unitX : 0,
                           unitY > 0 ? position[1] / unitY : 0);
    return paramsPanel->openPath(path);
}

void ZavokParamsScrolledDlg::onOk(wxCommandEvent& event)
{
    paramsPanel->commitValues();
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
