#pragma once
// Editor of a "bool" descriptor: a label and a check box; a click changes the value.

#include "widgets/ParamDescriptorGUI.h"

#include <wx/weakref.h>
#include <wx/window.h>

class wxCheckBox;

namespace ZavokInteractiveWidgets
{

class BoolDescriptorGUI : public ParamDescriptorGUI
{
public:
    BoolDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                      boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);

    /// Accepts bool; anything else becomes "default" as bool (numbers not 0 are true).
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;

    void onCheck(wxCommandEvent& event);

    wxCheckBox* getCheckBox() const;
    wxWindow* getLabel() const { return label; }

private:
    wxWeakRef<wxWindow> checkBox;
    wxWeakRef<wxWindow> label;
};

} // namespace ZavokInteractiveWidgets
