#pragma once
// Editors of "choice" (a drop-down list of labelled values), "string_list" (an ordered
// list of texts with add, remove, move and in-place editing) and "separator" (a line).

#include "widgets/ParamDescriptorGUI.h"

#include <wx/weakref.h>

#include <utility>
#include <vector>

class wxBitmapButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxStaticLine;

namespace ZavokInteractiveWidgets
{

class ZavokParamsPanelEvent;

class ChoiceDescriptorGUI : public ParamDescriptorGUI
{
public:
    ChoiceDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                        boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);

    /// A std::string stays; anything else (a wide text too) becomes "default" as UTF-8.
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;

    /// Index of the first entry whose value is `key`; -1 when none.
    int findChoiceIndex(const std::string& key) const;
    void onChoice(wxCommandEvent& event);

    wxChoice* getChoiceCtrl() const;
    const std::vector<std::pair<std::wstring, std::string>>& getChoices() const { return choices; }

private:
    wxWeakRef<wxWindow> choiceCtrl;
    wxWeakRef<wxWindow> label;
    /// (label shown, value stored), read once from "choices".
    std::vector<std::pair<std::wstring, std::string>> choices;
};

class StringListDescriptorGUI : public ParamDescriptorGUI
{
public:
    StringListDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                            boost::shared_ptr<ky::UnitsManager> unitsManager,
                            const std::wstring& contextText);

    /// Wide lists become UTF-8; anything but a list of narrow texts becomes "default" when
    /// that is a list of narrow texts, else an empty list.
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    /// Reads the items (as wide texts) into the value, then notifies.
    void notifyChanged() override;

    void onAdd(wxCommandEvent& event);
    void onRemove(wxCommandEvent& event);
    void onMoveUp(wxCommandEvent& event);
    void onMoveDown(wxCommandEvent& event);
    /// The list still holds the old text while the edit ends: the notice is queued.
    void onEndLabelEdit(wxListEvent& event);
    void onPanelEvent(ZavokParamsPanelEvent& event);

    wxListCtrl* getListCtrl() const;
    wxBitmapButton* getAddButton() const;
    wxBitmapButton* getRemoveButton() const;
    wxBitmapButton* getUpButton() const;
    wxBitmapButton* getDownButton() const;

private:
    long firstSelected() const;
    void moveSelected(int step);

    wxWeakRef<wxWindow> listCtrl;
    wxWeakRef<wxWindow> addButton, removeButton, upButton, downButton;
    std::wstring contextText;
};

class SeparatorDescriptorGUI : public ParamDescriptorGUI
{
public:
    SeparatorDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                           boost::shared_ptr<ky::UnitsManager> unitsManager);

    /// A separator holds no value.
    void normalizeValue(boost::any&) override {}
    void setValue(const boost::any&) override {}
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;

    wxStaticLine* getStaticLine() const;

private:
    wxWeakRef<wxWindow> staticLine;
};

/// "size" as a window size, else as an int vector; the default size when absent.
wxSize descriptorSize(const ParamDescriptor& descriptor);

} // namespace ZavokInteractiveWidgets
