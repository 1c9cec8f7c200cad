#pragma once
// Window layout of the suppressible message dialog: the message on a band in the window
// colour and the "Do not show this message anymore" check box. Layout only; included only by
// the derived warning dialog and its tests.

#include <wx/dialog.h>

class wxBoxSizer;
class wxCheckBox;
class wxPanel;
class wxStaticText;

namespace Termivo
{

class MessageDlgBase : public wxDialog
{
public:
    MessageDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxSize(450, -1), long style = wxDEFAULT_DIALOG_STYLE);
    ~MessageDlgBase() override;

protected:
    wxBoxSizer* m_mainSizer;
    wxPanel* m_messagePanel;
    wxBoxSizer* m_messagePanelSizer;
    wxCheckBox* m_doNotShowCheck;
    wxStaticText* m_messageText;

    virtual void OnDoNotShowAgain(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace Termivo
