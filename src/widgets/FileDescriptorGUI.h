#pragma once
// Editor of a "file" descriptor: the string editor's field with "Browse" and "X" buttons.
// "control_type" "folder" makes "Browse" choose a folder instead of a file.

#include "widgets/StringDescriptorGUI.h"

class wxButton;

namespace ZavokInteractiveWidgets
{

class FileDescriptorGUI : public StringDescriptorGUI
{
public:
    FileDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                      boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);

    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;

    /// Opens the file (or folder) dialog; OK writes the path into the field and notifies.
    void onBrowse(wxCommandEvent& event);
    /// Empties the field and notifies, even when it was empty.
    void onClear(wxCommandEvent& event);

    wxButton* getBrowseButton() const;
    wxButton* getClearButton() const;

private:
    wxWeakRef<wxWindow> browseButton;
    wxWeakRef<wxWindow> clearButton;
};

} // namespace ZavokInteractiveWidgets
