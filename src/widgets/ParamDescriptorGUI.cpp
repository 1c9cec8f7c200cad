#include "widgets/ParamDescriptorGUI.h"

#include "core/Descriptor.h"
#include "core/DescriptorWalk.h"
#include "core/Text.h"
#include "core/Vec.h"
#include "widgets/BoolDescriptorGUI.h"
#include "widgets/CompoundDescriptorGUI.h"
#include "widgets/FileDescriptorGUI.h"
#include "widgets/NumericDescriptorGUI.h"
#include "widgets/StringDescriptorGUI.h"

#include <wx/gbsizer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

namespace ZavokInteractiveWidgets
{

std::wstring descriptorText(const ParamDescriptor& descriptor, const char* key)
{
    std::wstring text;
    ky::getWStringParameter(key, descriptor, text);
    return text;
}

ParamDescriptorGUI::ParamDescriptorGUI(const ParamDescriptor& descriptor_,
                                       change_callback_t changeCallback_,
                                       boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                       int selectorMode_)
    : descriptor(descriptor_), changeCallback(std::move(changeCallback_)),
      unitsManager(std::move(unitsManager_)), selectorMode(selectorMode_)
{
}

ParamDescriptorGUI::~ParamDescriptorGUI() = default;

boost::any& ParamDescriptorGUI::getValue()
{
    return value;
}

void ParamDescriptorGUI::normalizeValue(boost::any&) {}

void ParamDescriptorGUI::setValue(const boost::any& newValue)
{
    value = newValue;
}

void ParamDescriptorGUI::getPosition(wxPoint&) {}

void ParamDescriptorGUI::createControls(wxWindow*, wxGridBagSizer*, const ControlsStyle&, int,
                                        int)
{
}

void ParamDescriptorGUI::notifyChanged()
{
    if (changeCallback)
        changeCallback(getBind());
}

std::string ParamDescriptorGUI::getBind() const
{
    return getParameterString("bind", descriptor);
}

std::string ParamDescriptorGUI::getType() const
{
    return getParameterString("type", descriptor);
}

bool ParamDescriptorGUI::createLabel(const ParamDescriptor& descriptor, wxWindow* parent,
                                     wxGridBagSizer* sizer, const ControlsStyle& style, int row,
                                     int column, bool alignRight, bool centre, int columnSpan,
                                     wxWindow** labelOut)
{
    const std::wstring text = descriptorText(descriptor, "name");
    if (text.empty())
        return false;
    auto* label = new wxStaticText(parent, wxID_ANY, text, wxPoint(0, -100), wxDefaultSize,
                                   alignRight ? wxALIGN_RIGHT : 0, "staticText");
    label->SetToolTip(descriptorText(descriptor, "tooltip"));
    int flags = wxALL | wxALIGN_CENTER_VERTICAL;
    // Right alignment and horizontal centring exclude each other.
    if (alignRight)
        flags |= wxALIGN_RIGHT;
    else if (centre)
        flags |= wxALIGN_CENTER_HORIZONTAL;
    sizer->Add(label, wxGBPosition(row, column), wxGBSpan(1, columnSpan > 0 ? columnSpan : 1),
               flags, style.border);
    if (labelOut)
        *labelOut = label;
    return true;
}

namespace
{

wxSize readSize(const ParamDescriptor& descriptor)
{
    wxSize size;
    if (getParameter("size", descriptor, size))
        return size;
    ky::math::vec2<int> v;
    if (getParameter("size", descriptor, v))
        return wxSize(v.x, v.y);
    std::vector<boost::any> pair;
    if (getParameter("size", descriptor, pair) && pair.size() == 2)
    {
        const int* w = boost::any_cast<int>(&pair[0]);
        const int* h = boost::any_cast<int>(&pair[1]);
        if (w && h)
            return wxSize(*w, *h);
    }
    return wxDefaultSize;
}

} // namespace

wxTextCtrl* ParamDescriptorGUI::createTextCtrl(const ParamDescriptor& descriptor,
                                               wxWindow* parent, wxGridBagSizer* sizer,
                                               const ControlsStyle& style, int row, int column,
                                               bool useSize, bool withTooltip, bool place)
{
    const wxSize size = useSize ? readSize(descriptor) : wxDefaultSize;
    const long textStyle = size.GetHeight() < 51 ? (wxTE_RIGHT | wxTE_PROCESS_ENTER)
                                                 : (wxTE_MULTILINE | wxTE_PROCESS_ENTER);
    auto* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxPoint(0, -100), size,
                                textStyle, wxDefaultValidator, "text");
    if (withTooltip)
        text->SetToolTip(descriptorText(descriptor, "tooltip"));
    const bool readOnly = ky::boolParameter("read_only", descriptor);
    text->SetEditable(!readOnly);
    // GTK draws a read-only entry like an editable one: give it the dialog's face colour.
    if (readOnly)
        text->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    if (place)
        sizer->Add(text, wxGBPosition(row, column), wxGBSpan(1, 1), wxEXPAND | wxALL,
                   style.border);
    return text;
}

const ParameterVector& getSubDescriptorVector(const ParamDescriptor& descriptor,
                                              ParameterVector& storage)
{
    ky::DescriptorList list = ky::getSubDescriptors(descriptor);
    if (list.vectorOfMaps)
        return *list.vectorOfMaps;
    if (list.anyVector)
        ky::anyVectorToParameterVector(*list.anyVector, storage);
    return storage;
}

ParamDescriptorGUIPtr createDescriptorGUI(const ParamDescriptor& descriptor,
                                          ParamDescriptorGUI::change_callback_t changeCallback,
                                          boost::shared_ptr<ky::UnitsManager> unitsManager,
                                          int selectorMode, const std::wstring& contextText)
{
    const std::string type = getParameterString("type", descriptor);
    if (type == "string")
        return ParamDescriptorGUIPtr(
            new StringDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode));
    if (type == "file")
        return ParamDescriptorGUIPtr(
            new FileDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode));
    if (type == "irregular_spectrum")
        return ParamDescriptorGUIPtr();
    if (type == "float")
        return ParamDescriptorGUIPtr(
            new FloatDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode));
    if (type == "double")
        return ParamDescriptorGUIPtr(
            new DoubleDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode));
    if (type == "int")
        return ParamDescriptorGUIPtr(
            new IntDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode));
    if (type == "bool")
        return ParamDescriptorGUIPtr(
            new BoolDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode));
    if (ParamDescriptorGUIPtr compound = createCompoundDescriptorGUI(
            type, descriptor, changeCallback, unitsManager, selectorMode, contextText))
        return compound;
    // Every unknown type keeps its value without controls.
    return ParamDescriptorGUIPtr(
        new ParamDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode));
}

} // namespace ZavokInteractiveWidgets
