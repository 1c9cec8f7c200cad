#include "widgets/FileDescriptorGUI.h"

#include "core/ParameterMap.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>

namespace ZavokInteractiveWidgets
{

FileDescriptorGUI::FileDescriptorGUI(const ParamDescriptor& descriptor_,
                                     change_callback_t changeCallback_,
                                     boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                     int selectorMode_)
    : StringDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                          selectorMode_, false)
{
}

void FileDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                       const ControlsStyle& style, int row, int column)
{
    StringDescriptorGUI::createControls(parent, sizer, style, row, column);
    const bool enabled = !ky::boolParameter("read_only", descriptor);
    auto* browse = new wxButton(parent, wxID_ANY, _("Browse"), wxPoint(0, -100), wxDefaultSize,
                                wxBU_EXACTFIT, wxDefaultValidator, "button");
    auto* clear = new wxButton(parent, wxID_ANY, "X", wxPoint(0, -100), wxDefaultSize,
                               wxBU_EXACTFIT, wxDefaultValidator, "button");
    browse->Enable(enabled);
    clear->Enable(enabled);
    sizer->Add(browse, wxGBPosition(row, column + 3), wxGBSpan(1, 1), wxEXPAND | wxALL,
               style.border);
    sizer->Add(clear, wxGBPosition(row, column + 4), wxGBSpan(1, 1), wxEXPAND | wxALL,
               style.border);
    browseButton = browse;
    clearButton = clear;
    wxWeakRef<FileDescriptorGUI> self(this);
    browse->Bind(wxEVT_BUTTON, [self](wxCommandEvent& event) {
        if (self)
            self->onBrowse(event);
    });
    clear->Bind(wxEVT_BUTTON, [self](wxCommandEvent& event) {
        if (self)
            self->onClear(event);
    });
    columns = 5;
}

wxButton* FileDescriptorGUI::getBrowseButton() const
{
    return static_cast<wxButton*>(browseButton.get());
}

wxButton* FileDescriptorGUI::getClearButton() const
{
    return static_cast<wxButton*>(clearButton.get());
}

void FileDescriptorGUI::onBrowse(wxCommandEvent& event)
{
    wxString path;
    // The modal loop runs other handlers, which may rebuild the form and end this editor.
    wxWeakRef<FileDescriptorGUI> self(this);
    if (getParameterString("control_type", descriptor) == "folder")
    {
        wxDirDialog dialog(nullptr, _("Select a directory"), wxEmptyString, wxDD_DEFAULT_STYLE,
                           wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
        if (dialog.ShowModal() != wxID_OK)
            return;
        path = dialog.GetPath();
    }
    else
    {
        auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
        wxFileDialog dialog(button ? button->GetParent() : nullptr, _("Select a file"),
                            wxEmptyString, wxEmptyString, _("all files (*.*)|*.*"), wxFD_OPEN,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        if (dialog.ShowModal() != wxID_OK)
            return;
        path = dialog.GetPath();
    }
    if (!self || !textCtrl)
        return;
    textCtrl->ChangeValue(path);
    notifyChanged();
}

void FileDescriptorGUI::onClear(wxCommandEvent&)
{
    if (textCtrl)
        textCtrl->ChangeValue(wxEmptyString);
    notifyChanged();
}

} // namespace ZavokInteractiveWidgets
