#include "widgets/StringDescriptorGUI.h"

#include "core/Text.h"
#include "widgets/NumericFormat.h"

#include <wx/gbsizer.h>

namespace ZavokInteractiveWidgets
{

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
        showText(text); // a result the user cannot scroll through: shown whole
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
    // GTK's entry keeps room for the caret and its own padding beyond what the toolkit counts:
    // one character more.
    const int needed =
        textCtrl->GetSizeFromTextSize(textCtrl->GetTextExtent(text).x + textCtrl->GetCharWidth()).x;
    if (needed > textCtrl->GetEffectiveMinSize().x)
    {
        textCtrl->SetMinSize(wxSize(needed, textCtrl->GetMinSize().y));
        sizeChanged = true;
    }
}

void StringDescriptorGUI::notifyChanged()
{
    if (textCtrl)
        value = textCtrl->GetValue().ToStdWstring();
    ParamDescriptorGUI::notifyChanged();
}

void StringDescriptorGUI::onTextEnter(wxCommandEvent& event)
{
    event.Skip();
    if (!textCtrl || event.GetEventObject() != textCtrl.get() || textCtrl->IsBeingDeleted())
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
