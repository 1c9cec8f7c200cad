#include "widgets/BoolDescriptorGUI.h"

#include "core/ParameterMap.h"

#include <wx/checkbox.h>
#include <wx/gbsizer.h>

namespace ZavokInteractiveWidgets
{

BoolDescriptorGUI::BoolDescriptorGUI(const ParamDescriptor& descriptor_,
                                     change_callback_t changeCallback_,
                                     boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                     int selectorMode_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_)
{
}

wxCheckBox* BoolDescriptorGUI::getCheckBox() const
{
    return static_cast<wxCheckBox*>(checkBox.get());
}

void BoolDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<bool>(&v))
        return;
    bool fallback = false;
    ky::getBoolParameter("default", descriptor, fallback);
    v = fallback;
}

void BoolDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    if (checkBox)
        getCheckBox()->SetValue(boost::any_cast<bool>(copy));
    value = copy;
}

void BoolDescriptorGUI::getPosition(wxPoint& position)
{
    if (label)
        position = label->GetPosition();
}

void BoolDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                       const ControlsStyle& style, int row, int column)
{
    wxWindow* made = nullptr;
    createLabel(descriptor, parent, sizer, style, row, column, false, false, 1, &made);
    label = made;
    auto* box = new wxCheckBox(parent, wxID_ANY, wxEmptyString, wxPoint(0, -100), wxDefaultSize,
                               0, wxDefaultValidator, "check");
    box->SetToolTip(descriptorText(descriptor, "tooltip"));
    box->Enable(!ky::boolParameter("read_only", descriptor));
    // The box keeps its column whether or not a label was made.
    sizer->Add(box, wxGBPosition(row, column + (selectorMode == 1 ? 2 : 1)), wxGBSpan(1, 2),
               wxEXPAND | wxALL, style.border);
    wxWeakRef<BoolDescriptorGUI> self(this);
    box->Bind(wxEVT_CHECKBOX, [self](wxCommandEvent& event) {
        if (self)
            self->onCheck(event);
    });
    checkBox = box;
    rows = 1;
    columns = selectorMode == 1 ? 3 : 2;
}

void BoolDescriptorGUI::onCheck(wxCommandEvent&)
{
    if (!checkBox)
        return;
    value = getCheckBox()->GetValue();
    notifyChanged();
}

} // namespace ZavokInteractiveWidgets
