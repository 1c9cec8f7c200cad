#include "widgets/StringDescriptorGUI.h"

#include "core/Text.h"
#include "widgets/NumericFormat.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/gbsizer.h>
#include <wx/tooltip.h>

#include <algorithm>

namespace ZavokInteractiveWidgets
{

namespace
{

// Wide enough for any number with its digits and for a name; a sentence is wider.
const int kWidestReadOnlyText = 200;

} // namespace

StringDescriptorGUI::StringDescriptorGUI(const ParamDescriptor& descriptor_,
                                         change_callback_t changeCallback_,
                                         boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                         int selectorMode_, bool alignLabelRight_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_),
      alignLabelRight(alignLabelRight_)
{
}

void StringDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<std::wstring>(&v) || boost::any_cast<std::string>(&v))
        return;
    v = descriptorText(descriptor, "default");
}

void StringDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    std::wstring text;
    if (const std::wstring* wide = boost::any_cast<std::wstring>(&copy))
        text = *wide;
    else
        ky::toWide(*boost::any_cast<std::string>(&copy), text);
    if (textCtrl && !textCtrl->IsEditable())
        showReadOnlyText(text);
    else if (textCtrl)
    {
        textCtrl->ChangeValue(text);
        shownText = textCtrl->GetValue().ToStdWstring();
    }
    else
        shownText = text;
    value = copy;
}

void StringDescriptorGUI::getPosition(wxPoint& position)
{
    if (label)
        position = label->GetPosition();
}

void StringDescriptorGUI::createTextLayout(wxWindow* parent, wxGridBagSizer* sizer,
                                           const ControlsStyle& style, int row, int column)
{
    wxWindow* made = nullptr;
    const int L = createLabel(descriptor, parent, sizer, style, row, column, alignLabelRight,
                              false, 1, &made)
                      ? 1
                      : 0;
    label = made;
    const int textColumn = column + L + (selectorMode == 1 ? 1 : 0);
    textCtrl = createTextCtrl(descriptor, parent, sizer, style, row, textColumn, true, true, true);
    // Measured before GTK places the entry: from then on the toolkit's size for a text counts
    // the room a right-aligned entry leaves before its text too, and a field grown by it would
    // grow again at every value shown.
    textFrame = textCtrl->GetSizeFromTextSize(0).x;
    rows = 1;
    columns = selectorMode == 1 ? L + 2 : L + 1;
}

void StringDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                         const ControlsStyle& style, int row, int column)
{
    createTextLayout(parent, sizer, style, row, column);
    // The handlers reach this editor only while it exists: the field may outlive it.
    wxWeakRef<StringDescriptorGUI> self(this);
    textCtrl->Bind(wxEVT_TEXT_ENTER, [self](wxCommandEvent& event) {
        if (self)
            self->onTextEnter(event);
        else
            event.Skip();
    });
    textCtrl->Bind(wxEVT_KILL_FOCUS, [self](wxFocusEvent& event) {
        if (self)
            self->onTextKillFocus(event);
        else
            event.Skip();
    });
    // A shortened text shows as much of itself as the field's new width holds.
    if (!textCtrl->IsEditable() && !textCtrl->IsMultiLine())
        textCtrl->Bind(wxEVT_SIZE, [self](wxSizeEvent& event) {
            event.Skip();
            if (self)
                self->fitReadOnlyText();
        });
}

void StringDescriptorGUI::showText(const std::wstring& text)
{
    shownText = text;
    if (!textCtrl)
        return;
    textCtrl->ChangeValue(text);
    // A value wider than its field would show cut (a read-only result cannot even be scrolled
    // by the user): the field grows to it, and never shrinks, so that values changing from
    // step to step do not make the panel jump.
    if (textCtrl->IsMultiLine())
        return;
    const int needed = fieldWidthFor(text);
    if (needed > textCtrl->GetEffectiveMinSize().x)
    {
        textCtrl->SetMinSize(wxSize(needed, textCtrl->GetMinSize().y));
        sizeChanged = true;
    }
}

void StringDescriptorGUI::showReadOnlyText(const std::wstring& text)
{
    if (!textCtrl || textCtrl->IsMultiLine())
    {
        showText(text);
        return;
    }
    shownText = text;
    // A result the user cannot scroll through: the field grows to show it whole, up to a
    // width that any number and name fits in. A longer text (a sentence) would widen the form,
    // and the side panel with it, for good: it shows shortened instead, whole in the tool tip.
    const int widest = textCtrl->FromDIP(kWidestReadOnlyText);
    const int needed = std::min(fieldWidthFor(text), widest);
    if (needed > textCtrl->GetEffectiveMinSize().x)
    {
        textCtrl->SetMinSize(wxSize(needed, textCtrl->GetMinSize().y));
        sizeChanged = true;
    }
    fitReadOnlyText();
}

void StringDescriptorGUI::fitReadOnlyText()
{
    if (!textCtrl || textCtrl->IsEditable() || textCtrl->IsMultiLine())
        return;
    const wxString whole = shownText;
    // Before its first layout the field has no width of its own yet: its smallest one.
    const int width = textCtrl->IsShownOnScreen()
                          ? textCtrl->GetSize().x
                          : std::max(textCtrl->GetSize().x, textCtrl->GetEffectiveMinSize().x);
    const int missing = fieldWidthFor(shownText) - width;
    wxString shown = whole;
    if (missing > 0)
    {
        wxClientDC dc(textCtrl);
        dc.SetFont(textCtrl->GetFont());
        shown = wxControl::Ellipsize(whole, dc, wxELLIPSIZE_END,
                                     std::max(textCtrl->GetTextExtent(whole).x - missing, 0),
                                     wxELLIPSIZE_FLAGS_NONE);
    }
    if (textCtrl->GetValue() != shown)
        textCtrl->ChangeValue(shown);
    const wxString tip = shown == whole ? wxString(descriptorText(descriptor, "tooltip")) : whole;
    if (tip.empty())
    {
        if (textCtrl->GetToolTip())
            textCtrl->UnsetToolTip();
    }
    else if (textCtrl->GetToolTipText() != tip)
        textCtrl->SetToolTip(tip);
}

int StringDescriptorGUI::fieldWidthFor(const std::wstring& text) const
{
    // GTK's entry keeps room for the caret beside the text: one character more.
    return textCtrl->GetTextExtent(text).x + textCtrl->GetCharWidth() + textFrame;
}

void StringDescriptorGUI::notifyChanged()
{
    // A read-only field may show its text shortened: the text given is the value.
    if (textCtrl && !textCtrl->IsEditable() && !textCtrl->IsMultiLine())
        value = shownText;
    else if (textCtrl)
        value = textCtrl->GetValue().ToStdWstring();
    ParamDescriptorGUI::notifyChanged();
}

void StringDescriptorGUI::onTextEnter(wxCommandEvent& event)
{
    event.Skip();
    if (!textCtrl || event.GetEventObject() != textCtrl.get() || textCtrl->IsBeingDeleted())
        return;
    // Nothing typed into a read-only field; it may show its text shortened.
    if (!textCtrl->IsEditable())
        return;
    std::wstring result;
    int position = 0;
    formatNumericValue(descriptor, textCtrl->GetValue().ToStdWstring(), result, position,
                       unitsManager);
    if (result == shownText)
        return;
    shownText = result;
    const long insertion = textCtrl->GetInsertionPoint();
    textCtrl->ChangeValue(result);
    if (textCtrl->IsMultiLine())
        textCtrl->SetInsertionPoint(insertion);
    notifyChanged();
}

void StringDescriptorGUI::onTextKillFocus(wxFocusEvent& event)
{
    wxCommandEvent enter(wxEVT_TEXT_ENTER, event.GetId());
    enter.SetEventObject(event.GetEventObject());
    onTextEnter(enter);
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
