/*
 * Builds a dialog with a coloured message band above a check box, and routes the box's event to a
 * virtual handler that a derived class can override. The constructor creates the controls, lays
 * them out and only then connects the event; the destructor disconnects it again.
 */
#include "widgets/MessageDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Termivo
{

namespace layout = ZavokInteractiveWidgets::layout;

MessageDlgBase::MessageDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    m_mainSizer = new wxBoxSizer(wxVERTICAL);

    m_messagePanel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    m_messagePanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_messagePanelSizer = new wxBoxSizer(wxVERTICAL);
    // Spacer of 15 pixels above the text, matched by one below. The border of 5 has no effect, as
    // no side flag is given.
    m_messagePanelSizer->Add(0, 15, 0, wxEXPAND, 5);
    m_messageText = new wxStaticText(m_messagePanel, wxID_ANY, layout::tr("-"), wxDefaultPosition,
                                     wxDefaultSize, wxALIGN_CENTRE, "staticText");
    // A width of -1 means no wrapping: the message breaks only at its own newlines.
    m_messageText->Wrap(-1);
    // Expanded across the band; the centred text style keeps the message in the middle (the
    // toolkit refuses a centring flag together with wxEXPAND).
    m_messagePanelSizer->Add(m_messageText, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    m_messagePanelSizer->Add(0, 15, 0, wxEXPAND, 5);
    m_messagePanel->SetSizer(m_messagePanelSizer);
    m_messagePanel->Layout();
    m_messagePanelSizer->Fit(m_messagePanel);

    m_mainSizer->Add(m_messagePanel, 0, wxEXPAND, 5);
    m_mainSizer->Add(0, 5, 0, wxEXPAND, 5);
    m_doNotShowCheck =
        new wxCheckBox(this, wxID_ANY, layout::tr("Do not show this message anymore"),
                       wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
    m_mainSizer->Add(m_doNotShowCheck, 0, wxALL | wxALIGN_CENTER, 5);

    // Not fitted: the width is the one passed in.
    SetSizer(m_mainSizer);
    Layout();
    Centre(wxBOTH);

    connectEvents(true);
}

MessageDlgBase::~MessageDlgBase()
{
    // Child windows are destroyed later, by the base class destructor, so the check box still
    // exists here.
    connectEvents(false);
}

void MessageDlgBase::connectEvents(bool bind)
{
    layout::connect(bind, m_doNotShowCheck, wxEVT_CHECKBOX, &MessageDlgBase::OnDoNotShowAgain,
                    this);
}

void MessageDlgBase::OnDoNotShowAgain(wxCommandEvent& event)
{
    // Skipping lets the event travel on to other handlers.
    event.Skip();
}

} // namespace Termivo
