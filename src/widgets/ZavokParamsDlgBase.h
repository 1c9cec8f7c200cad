#pragma once
// Window layouts of the two parameter dialogs: a ZavokParamsPanel with OK and Cancel,
// directly in the dialog (ZavokParamsDlgBase) or inside a scrolled window
// (ZavokParamsScrolledDlgBase). Layout only; the derived dialogs add the behaviour.

#include <wx/dialog.h>
#include <wx/intl.h>

class wxBoxSizer;
class wxButton;
class wxScrolledWindow;
class wxStdDialogButtonSizer;

namespace ZavokInteractiveWidgets
{

class ZavokParamsPanel;

class ZavokParamsDlgBase : public wxDialog
{
public:
    ZavokParamsDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxString& title = _("Parameters"),
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize,
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                    wxMAXIMIZE_BOX);
    ~ZavokParamsDlgBase() override;

protected:
    /// OK clicked; lets the event pass on so that the modal run ends with wxID_OK.
    virtual void onOk(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    ZavokParamsPanel* paramsPanel;
    wxStdDialogButtonSizer* buttonSizer;
    wxButton* buttonSizerOK;
    wxButton* buttonSizerCancel;
};

class ZavokParamsScrolledDlgBase : public wxDialog
{
public:
    ZavokParamsScrolledDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                               const wxString& title = _("Parameters"),
                               const wxPoint& position = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize,
                               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX |
                                            wxRESIZE_BORDER | wxMAXIMIZE_BOX);
    ~ZavokParamsScrolledDlgBase() override;

protected:
    virtual void onOk(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* mainSizer;
    wxScrolledWindow* scrolledWindow;
    ZavokParamsPanel* paramsPanel;
    wxStdDialogButtonSizer* buttonSizer;
    wxButton* buttonSizerOK;
    wxButton* buttonSizerCancel;
};

} // namespace ZavokInteractiveWidgets
