#include "widgets/RefusedText.h"

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

namespace ZavokInteractiveWidgets
{
namespace
{

const wxColour refusedColour(255, 205, 205);

// Kept in the field itself, so that the mark goes with the window.
class Refusal : public wxClientData
{
public:
    wxString typed;
    wxString name;
    wxString message;
    bool ownReason = false; ///< the message is the caller's, not refusalText()
    wxString toolTip;
    wxColour background; ///< the field's own colour before the mark; invalid when default
    bool told = false;   ///< a dialog's OK has named it once
};

Refusal* refusalOf(const wxTextCtrl* field)
{
    return field ? dynamic_cast<Refusal*>(field->GetClientObject()) : nullptr;
}

wxStatusBar* statusLineOf(wxWindow* field)
{
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(field));
    return frame ? frame->GetStatusBar() : nullptr;
}

// The text of the last label before the field among its siblings, without its colon.
wxString labelBefore(wxWindow* field)
{
    wxWindow* parent = field->GetParent();
    if (!parent)
        return wxString();
    wxString label;
    for (wxWindow* sibling : parent->GetChildren())
    {
        if (sibling == field)
            break;
        if (auto* text = dynamic_cast<wxStaticText*>(sibling))
            if (!text->GetLabel().empty())
                label = text->GetLabel();
    }
    label.Trim();
    if (label.EndsWith(":"))
        label.RemoveLast();
    return label;
}

void onTypedAfterRefusal(wxCommandEvent& event)
{
    event.Skip();
    clearRefused(dynamic_cast<wxTextCtrl*>(event.GetEventObject()));
}

} // namespace

wxString refusalText(const wxString& typed)
{
    return wxString::Format(_("\"%s\" is not a number"), typed);
}

void markRefused(wxTextCtrl* field, const wxString& typed, const wxString& name,
                 const wxString& reason)
{
    if (!field)
        return;
    Refusal* refusal = refusalOf(field);
    if (!refusal)
    {
        // Only a field that holds no other client data can carry the mark.
        if (field->GetClientObject())
            return;
        refusal = new Refusal;
        refusal->toolTip = field->GetToolTipText();
        if (field->UseBgCol())
            refusal->background = field->GetBackgroundColour();
        field->SetClientObject(refusal);
        // Typing again takes the mark away; the next commit judges the new text.
        field->Bind(wxEVT_TEXT, &onTypedAfterRefusal);
    }
    refusal->typed = typed;
    refusal->told = false;
    // A descriptor's name may carry the colon of its label: the message adds its own.
    wxString named = name;
    named.Trim();
    if (named.EndsWith(":"))
        named.RemoveLast();
    refusal->name = named.empty() ? labelBefore(field) : named;
    refusal->ownReason = !reason.empty();
    refusal->message = refusal->ownReason ? reason : refusalText(typed);
    field->SetBackgroundColour(refusedColour);
    field->SetToolTip(refusal->message);
    field->Refresh();
    if (wxStatusBar* status = statusLineOf(field))
        status->SetStatusText(refusal->message, 0);
}

void clearRefused(wxTextCtrl* field)
{
    Refusal* refusal = refusalOf(field);
    if (!refusal)
        return;
    field->Unbind(wxEVT_TEXT, &onTypedAfterRefusal);
    field->SetBackgroundColour(refusal->background);
    if (refusal->toolTip.empty())
        field->UnsetToolTip();
    else
        field->SetToolTip(refusal->toolTip);
    if (wxStatusBar* status = statusLineOf(field))
        if (status->GetStatusText(0) == refusal->message)
            status->SetStatusText(wxString(), 0);
    field->SetClientObject(nullptr);
    field->Refresh();
}

bool isRefused(const wxTextCtrl* field)
{
    return refusalOf(field) != nullptr;
}

void refuseInPlace(wxTextCtrl* field, const wxString& held, const wxString& name,
                   const wxString& reason)
{
    if (!field)
        return;
    const wxString typed = field->GetValue();
    field->ChangeValue(held);
    if (typed != held)
        markRefused(field, typed, name, reason);
}

void showFieldText(wxTextCtrl* field, const wxString& text)
{
    if (!field)
        return;
    if (field->GetValue() != text)
        clearRefused(field);
    field->ChangeValue(text);
}

namespace
{

wxTextCtrl* findMarked(wxWindow* root, bool untoldOnly)
{
    if (!root)
        return nullptr;
    if (auto* field = dynamic_cast<wxTextCtrl*>(root))
        if (const Refusal* refusal = refusalOf(field))
            if (!untoldOnly || !refusal->told)
                return field;
    for (wxWindow* child : root->GetChildren())
        if (wxTextCtrl* found = findMarked(child, untoldOnly))
            return found;
    return nullptr;
}

} // namespace

wxTextCtrl* findRefused(wxWindow* root)
{
    return findMarked(root, false);
}

bool stopAtRefusedField(wxWindow* dialog)
{
    // Named once: an OK pressed again goes on with the number the field shows.
    wxTextCtrl* field = findMarked(dialog, true);
    if (!field)
        return false;
    Refusal* refusal = refusalOf(field);
    refusal->told = true;
    const wxString message =
        refusal->ownReason
            ? (refusal->name.empty() ? refusal->message + "."
                                     : wxString::Format("%s: %s.", refusal->name, refusal->message))
        : refusal->name.empty()
            ? wxString::Format(_("\"%s\" is not a number."), refusal->typed)
            : wxString::Format(_("%s: \"%s\" is not a number."), refusal->name, refusal->typed);
    wxMessageBox(message, _("Error"), wxOK | wxICON_ERROR, dialog);
    if (!field->IsBeingDeleted())
        field->SetFocus();
    return true;
}

} // namespace ZavokInteractiveWidgets
