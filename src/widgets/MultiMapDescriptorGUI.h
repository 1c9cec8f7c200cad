#pragma once
// Container editors of a variable number of like items: "multi_map" (items of a map, added
// and removed in a list and edited in a nested panel, one notebook page per item) and
// "parameter_vector" (the elements of a list, each one entry of a nested panel).

#include "widgets/NestedMapEditor.h"
#include "widgets/ParamDescriptorGUI.h"

#include <wx/weakref.h>

class wxListCtrl;
class wxListEvent;

namespace ZavokInteractiveWidgets
{

class ZavokParamsPanelEvent;

class MultiMapDescriptorGUI : public ParamDescriptorGUI, public NestedMapEditor
{
public:
    MultiMapDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                          boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode,
                          const std::wstring& contextText);
    ~MultiMapDescriptorGUI() override;

    /// Anything but a map becomes "default" (or an empty map).
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    /// Controls only on a notebook page (tabbed style).
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    /// Queues the write-back, which runs after the current handler returned.
    void notifyChanged() override;

    ZavokParamsPanel* getNestedPanel() override;
    ZavokParamsWindow* openPopup() override { return nullptr; }
    wxWindow* getEditButton() override { return nullptr; }

    void onAdd(wxCommandEvent& event);
    void onRemove(wxCommandEvent& event);
    void onListItemSelected(wxListEvent& event);
    void onPageShown(int page);
    void onPanelEvent(ZavokParamsPanelEvent& event);

    wxListCtrl* getList() const;
    wxWindow* getAddButton() const { return addButton.get(); }
    wxWindow* getRemoveButton() const { return removeButton.get(); }

private:
    std::wstring contextText;
    wxWeakRef<wxWindow> nestedPanel;
    wxWeakRef<wxWindow> list;
    wxWeakRef<wxWindow> addButton, removeButton;
    ParameterVector nestedStorage;
};

class ParameterVectorDescriptorGUI : public ParamDescriptorGUI
{
public:
    ParameterVectorDescriptorGUI(const ParamDescriptor& descriptor,
                                 change_callback_t changeCallback,
                                 boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode,
                                 const std::wstring& contextText);
    ~ParameterVectorDescriptorGUI() override;

    /// Anything but a list of boost::any becomes "default" (or an empty list).
    void normalizeValue(boost::any& value) override;
    /// Rebuilds the nested panel unless names and values are unchanged.
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    /// Writes the panel's entries back into the list in the shape it came in: a
    /// {"name", "value"} record keeps its name and gets the new "value".
    void notifyChanged() override;

    ZavokParamsPanel* getNestedPanel() const;

private:
    std::wstring contextText;
    wxWeakRef<wxWindow> nestedPanel;
};

} // namespace ZavokInteractiveWidgets
