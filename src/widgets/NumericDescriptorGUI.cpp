#include "widgets/NumericDescriptorGUI.h"

#include "core/NumberText.h"
#include "core/ParameterMap.h"
#include "core/UnitsManager.h"
#include "widgets/NumericFormat.h"
#include "widgets/RefusedText.h"

#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

namespace ZavokInteractiveWidgets
{
namespace
{
// Whether the text is a number the descriptor's type can hold.
bool isNumberOfType(const ParamDescriptor& descriptor, const std::wstring& text)
{
    const std::string type = getParameterString("type", descriptor);
    int whole = 0;
    float single = 0;
    double number = 0;
    if (type == "int")
        return ky::readNumberText(text, whole);
    if (type == "float")
        return ky::readNumberText(text, single);
    return ky::readNumberText(text, number);
}
} // namespace


NumericDescriptorGUI::NumericDescriptorGUI(const ParamDescriptor& descriptor_,
                                           change_callback_t changeCallback_,
                                           boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                           int selectorMode_, bool alignLabelRight_)
    : StringDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                          selectorMode_, alignLabelRight_)
{
}

wxSlider* NumericDescriptorGUI::getSlider() const
{
    return static_cast<wxSlider*>(slider.get());
}

wxStaticText* NumericDescriptorGUI::getUnitLabel() const
{
    return static_cast<wxStaticText*>(unitLabel.get());
}

bool NumericDescriptorGUI::displayUnit(std::wstring& unit) const
{
    return unitsManager && ky::getWStringParameter("unit", descriptor, unit);
}

void NumericDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                          const ControlsStyle& style, int row, int column)
{
    createTextLayout(parent, sizer, style, row, column);
    wxWeakRef<NumericDescriptorGUI> self(this);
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

    if (getParameterString("control_type", descriptor) == "slider")
    {
        auto* s = new wxSlider(parent, wxID_ANY, 0, 0, 100, wxDefaultPosition, wxDefaultSize,
                               wxSL_HORIZONTAL, wxDefaultValidator, "slider");
        sizer->Add(s, wxGBPosition(row + 1, column + (selectorMode == 1 ? 2 : 1)),
                   wxGBSpan(1, 1), wxEXPAND | wxALL, style.border);
        s->Bind(wxEVT_SLIDER, [self](wxCommandEvent& event) {
            if (self)
                self->onSliderChanged(event);
        });
        slider = s;
        rows = 2;
    }

    const std::wstring unit = descriptorText(descriptor, "unit");
    if (!unit.empty())
    {
        const std::wstring shown = unitsManager ? unitsManager->getUnitName(unit) : unit;
        auto* text = new wxStaticText(parent, wxID_ANY, shown, wxPoint(0, -100), wxDefaultSize,
                                      0, "staticText");
        sizer->Add(text, wxGBPosition(row, column + columns), wxGBSpan(1, 1),
                   wxALL | wxALIGN_CENTER_VERTICAL, style.border);
        unitLabel = text;
        ++columns;
    }
}

bool NumericDescriptorGUI::refuseTyped()
{
    const wxString typed = textCtrl->GetValue();
    if (typed.ToStdWstring() == shownText || isNumberOfType(descriptor, typed.ToStdWstring()))
        return false;
    // Refused in place: the field shows the held value again, marked with the reason. A
    // number beyond what the type can hold is a number all the same.
    double number = 0;
    const wxString reason = ky::readNumberText(typed.ToStdWstring(), number)
                                ? wxString::Format(_("\"%s\" is out of range"), typed)
                                : wxString();
    textCtrl->ChangeValue(shownText);
    markRefused(textCtrl, typed,
                refusalName.empty() ? descriptorText(descriptor, "name") : refusalName, reason);
    return true;
}

bool NumericDescriptorGUI::readsNumber()
{
    // The shown text stands for the held value even when it is no number ("-").
    return !refuseTyped() &&
           isNumberOfType(descriptor, textCtrl->GetValue().ToStdWstring());
}

void NumericDescriptorGUI::showFormatted(const std::wstring& text, int sliderPosition)
{
    // A new value from outside takes the mark of an earlier refusal away.
    if (textCtrl && textCtrl->GetValue().ToStdWstring() != text)
        clearRefused(textCtrl);
    std::wstring unit;
    if (unitLabel && displayUnit(unit))
        static_cast<wxStaticText*>(unitLabel.get())->SetLabel(unitsManager->getUnitName(unit));
    showText(text);
    if (slider)
        getSlider()->SetValue(sliderPosition);
}

void NumericDescriptorGUI::onTextEnter(wxCommandEvent& event)
{
    event.Skip();
    if (!textCtrl || event.GetEventObject() != textCtrl.get())
        return;
    wxWindow* top = wxGetTopLevelParent(textCtrl->GetParent());
    wxWindow* ok = top ? top->FindWindow(wxID_OK) : nullptr;
    if (ok && ok->IsShownOnScreen() && ok->IsEnabled())
    {
        const unsigned before = focusLosses;
        ok->SetFocus();
        // Where the focus could not move at once (the window is not active), the loss has
        // not come: commit here. A loss that comes later finds the text unchanged and
        // notifies nothing.
        if (focusLosses != before)
            return;
    }
    wxFocusEvent lost(wxEVT_KILL_FOCUS, textCtrl->GetId());
    lost.SetEventObject(textCtrl.get());
    onTextKillFocus(lost);
}

void NumericDescriptorGUI::onTextKillFocus(wxFocusEvent& event)
{
    ++focusLosses;
    event.Skip();
    if (!textCtrl || textCtrl->IsBeingDeleted())
        return;
    if (!readsNumber())
        return;
    std::wstring result;
    int position = 0;
    // The field shows display units and "min"/"max" are held values: the typed number is
    // checked against them in the held unit.
    formatTypedValue(descriptor, textCtrl->GetValue().ToStdWstring(), result, position,
                     unitsManager);
    // An accepted text takes the mark away; passing through the marked field leaves it.
    if (textCtrl->GetValue().ToStdWstring() != shownText)
        clearRefused(textCtrl);
    if (result == shownText)
        return;
    shownText = result;
    textCtrl->ChangeValue(result);
    if (slider)
        getSlider()->SetValue(position);
    notifyChanged();
}

void NumericDescriptorGUI::onSliderChanged(wxCommandEvent&)
{
    if (!textCtrl || !slider)
        return;
    std::wstring format;
    if (!ky::getWStringParameter("format", descriptor, format))
        format = L"%.2f";
    const float min = ky::floatParameter("min", descriptor);
    const float max = ky::floatParameter("max", descriptor);
    float number = sliderToValue(getSlider()->GetValue(), min, max);
    // "min" and "max" are held values; the field shows display units, which notifyChanged
    // converts back.
    std::wstring unit;
    if (displayUnit(unit))
        number = unitsManager->convert(number, unit);
    textCtrl->ChangeValue(printFloating(format, number));
    notifyChanged();
}

void IntDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<int>(&v))
        return;
    int fallback = 0;
    getParameterInt("default", descriptor, fallback);
    v = fallback;
}

void IntDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    std::wstring text;
    int shown = 0;
    formatIntValue(descriptor, boost::any_cast<int>(copy), text, shown, unitsManager);
    showFormatted(text, shown);
    value = copy;
}

void IntDescriptorGUI::notifyChanged()
{
    // Without a field (an invisible editor) there is nothing to read: the value stays.
    if (!textCtrl)
    {
        ParamDescriptorGUI::notifyChanged();
        return;
    }
    // A refused text keeps the held value: never a default in its place.
    if (!readsNumber())
        return;
    int number = 0;
    ky::readNumberText(textCtrl->GetValue().ToStdWstring(), number);
    value = number;
    ParamDescriptorGUI::notifyChanged();
}

void DoubleDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<double>(&v))
        return;
    double fallback = 0.0;
    ky::getDoubleParameter("default", descriptor, fallback);
    v = fallback;
}

void DoubleDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    std::wstring text;
    int position = 0;
    formatDoubleValue(descriptor, boost::any_cast<double>(copy), text, position, unitsManager);
    showFormatted(text, position);
    value = copy;
}

void DoubleDescriptorGUI::notifyChanged()
{
    // Without a field (an invisible editor) there is nothing to read: the value stays.
    if (!textCtrl)
    {
        ParamDescriptorGUI::notifyChanged();
        return;
    }
    // A refused text keeps the held value: never a default in its place.
    if (!readsNumber())
        return;
    double number = 0.0;
    ky::readNumberText(textCtrl->GetValue().ToStdWstring(), number);
    std::wstring unit;
    if (displayUnit(unit))
    {
        // The shown number is rounded by "format": its held value may fall just outside.
        number = unitsManager->convertBack(number, unit);
        clampToLimits(descriptor, number);
    }
    value = number;
    ParamDescriptorGUI::notifyChanged();
}

void FloatDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<float>(&v))
        return;
    float fallback = 0.0f;
    ky::getFloatParameter("default", descriptor, fallback);
    v = fallback;
}

void FloatDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    std::wstring text;
    int position = 0;
    formatFloatValue(descriptor, boost::any_cast<float>(copy), text, position, unitsManager);
    showFormatted(text, position);
    value = copy;
}

void FloatDescriptorGUI::notifyChanged()
{
    // Without a field (an invisible editor) there is nothing to read: the value stays.
    if (!textCtrl)
    {
        ParamDescriptorGUI::notifyChanged();
        return;
    }
    // A refused text keeps the held value: never a default in its place.
    if (!readsNumber())
        return;
    float number = 0.0f;
    ky::readNumberText(textCtrl->GetValue().ToStdWstring(), number);
    std::wstring unit;
    if (displayUnit(unit))
    {
        // The shown number is rounded by "format": its held value may fall just outside.
        number = unitsManager->convertBack(number, unit);
        clampToLimits(descriptor, number);
    }
    value = number;
    ParamDescriptorGUI::notifyChanged();
}

} // namespace ZavokInteractiveWidgets
