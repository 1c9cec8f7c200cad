#include "app/MessageDlg.h"

#include "widgets/FramedWindow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace Termivo
{

MessageDlg::MessageDlg(wxWindow* parent, const wxString& message, const wxString& caption,
                       boost::shared_ptr<parameter_map_t> settings, const std::string& key,
                       long buttons)
    : MessageDlgBase(parent, wxID_ANY, caption, wxDefaultPosition, wxSize(450, -1)),
      warning(std::move(settings), key)
{
    m_messageText->SetLabel(message);
    // A line wider than two thirds of the screen breaks at its spaces: a message box as wide
    // as the screen reads badly, and a wider one loses its ends. Lines already broken stay.
    const wxWindow* placed = parent ? parent : this;
    const int widest = wxDisplay(placed).GetClientArea().width * 2 / 3 - 2 * 20;
    if (m_messageText->GetBestSize().x > widest)
        m_messageText->Wrap(widest);

    buttonSizer = new wxStdDialogButtonSizer();
    if (buttons & wxOK)
        buttonSizer->AddButton(okButton = new wxButton(this, wxID_OK));
    if (buttons & wxCANCEL)
        buttonSizer->AddButton(cancelButton = new wxButton(this, wxID_CANCEL));
    if (buttons & wxYES)
        buttonSizer->AddButton(yesButton = new wxButton(this, wxID_YES));
    if (buttons & wxNO)
        buttonSizer->AddButton(noButton = new wxButton(this, wxID_NO));
    buttonSizer->Realize();
    m_mainSizer->Add(buttonSizer, 0, wxALIGN_RIGHT | wxALL, 5);

    affirmativeId = yesButton ? wxID_YES : wxID_OK;
    SetAffirmativeId(affirmativeId);
    // Escape refuses: No, else Cancel, else (an OK-only notice) OK.
    if (noButton)
    {
        SetEscapeId(wxID_NO);
        // The toolkit ends a dialog through its escape button with wxID_CANCEL; No answers No.
        noButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_NO); });
    }
    else if (cancelButton)
        SetEscapeId(wxID_CANCEL);
    else
        SetEscapeId(wxID_OK);
    if (yesButton)
        yesButton->SetDefault();
    else if (okButton)
        okButton->SetDefault();

    if (warning.hasSettings())
        m_doNotShowCheck->SetValue(warning.isSuppressed());
    else
        m_doNotShowCheck->Hide();

    // The width is at least the one asked for. The content's size is kept whatever the window
    // manager's frame turns out to be.
    Layout();
    Fit();
    const wxSize frame = GetSize() - GetClientSize();
    SetClientSize(wxSize(std::max(GetClientSize().x, FromDIP(450) - frame.x), GetClientSize().y));
    ZavokInteractiveWidgets::centreWhenFramed(*this);
}

MessageDlg::~MessageDlg() = default;

int MessageDlg::ShowModal()
{
    // The parent may have been moved or maximised since the dialog was built.
    ZavokInteractiveWidgets::centreOnParent(*this);
    const int result = MessageDlgBase::ShowModal();
    warning.finish(result, affirmativeId);
    return result;
}

bool MessageDlg::hasCheckBox() const
{
    return m_doNotShowCheck->IsShown();
}

void MessageDlg::OnDoNotShowAgain(wxCommandEvent& event)
{
    warning.setSuppressed(event.IsChecked());
    event.Skip();
}

} // namespace Termivo
