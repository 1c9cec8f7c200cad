#pragma once
// Editor of a "parameter_map" descriptor: the nested map shown in place (a nested panel in
// a titled box), tabbed (a nested panel on a notebook page) or behind an "Edit" button (a
// modal parameter dialog, or a deeper level of the owning panel in tree mode). It also
// owns the normalisation rule of nested map values.

#include "widgets/ControlsStyle.h"
#include "widgets/NestedMapEditor.h"
#include "widgets/ParamDescriptorGUI.h"

#include <wx/weakref.h>

#include <atomic>

class wxButton;
class wxDialog;
class wxSize;

namespace ZavokInteractiveWidgets
{

/// True from program start until the main frame is built: values read before then are
/// normalised strictly (rebuilt from their descriptors); later ones leniently.
extern std::atomic<bool> strictNestedNormalization;

/// Width and height of an entry holding a window size / an int vector; false when absent
/// or of another type.
bool getWindowSizeParameter(const char* key, const parameter_map_t& map, wxSize& out);
bool getIntVec2Parameter(const char* key, const parameter_map_t& map, wxSize& out);

class ParameterMapDescriptorGUI : public ParamDescriptorGUI, public NestedMapEditor
{
public:
    ParameterMapDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                              boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode,
                              const std::wstring& contextText);
    ~ParameterMapDescriptorGUI() override;

    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    /// The whole nested map (nested panel, else pop-up, else nothing edited) written back.
    void notifyChanged() override;

    ZavokParamsPanel* getNestedPanel() override;
    /// Creates the pop-up on first use; later calls refresh it from the value.
    ZavokParamsWindow* openPopup() override;
    wxWindow* getEditButton() override;
    std::string layoutStyle() const override;
    ZavokParamsWindow* getOpenPopup() override;
    wxDialog* getPopupDialog() const;

    void onEditClicked(wxCommandEvent& event);

private:
    const ParameterVector& nestedDescriptors();

    std::wstring contextText;
    wxWeakRef<wxWindow> nestedPanel;
    ZavokParamsWindow* popup = nullptr;
    bool popupOpen = false;
    wxWeakRef<wxWindow> popupDialog;
    parameter_map_t ownValues;
    ControlsStyle savedStyle;
    wxWeakRef<wxWindow> popupParent;
    wxWeakRef<wxWindow> button;
    ParameterVector nestedStorage;
};

} // namespace ZavokInteractiveWidgets
