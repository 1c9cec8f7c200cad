#pragma once
// The dialog of every warning the user may silence for good. Callers ask isSuppressed first
// and show the dialog only when it is false (and the main frame is verbose); a silenced
// warning counts as accepted. Without settings the check box is hidden (a plain notice).

#include "app/WarningSwitch.h"
#include "widgets/MessageDlgBase.h"

class wxButton;
class wxStdDialogButtonSizer;

namespace Termivo
{

class MessageDlg : public MessageDlgBase
{
public:
    /// `buttons`: wxOK, wxCANCEL, wxYES, wxNO combined (wxYES_NO for both). Builds the dialog;
    /// does not show it.
    MessageDlg(wxWindow* parent, const wxString& message, const wxString& caption,
               boost::shared_ptr<parameter_map_t> settings, const std::string& key, long buttons);
    ~MessageDlg() override;

    bool isSuppressed() const { return warning.isSuppressed(); }
    /// The id that accepts the warning: wxID_YES with a Yes button, else wxID_OK.
    int getAffirmativeButtonId() const { return affirmativeId; }
    /// Runs the dialog; the box's state is stored when the affirmative button ends it.
    int ShowModal() override;

    bool hasCheckBox() const;
    wxCheckBox* getCheckBox() const { return m_doNotShowCheck; }

protected:
    void OnDoNotShowAgain(wxCommandEvent& event) override;

    WarningSwitch warning;
    int affirmativeId = wxID_OK;
    wxStdDialogButtonSizer* buttonSizer = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
    wxButton* yesButton = nullptr;
    wxButton* noButton = nullptr;
};

} // namespace Termivo
