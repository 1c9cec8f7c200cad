#include "widgets/ParameterMapDescriptorGUI.h"

#include "core/Descriptor.h"
#include "core/DescriptorCompare.h"
#include "core/DescriptorWalk.h"
#include "core/Text.h"
#include "core/Vec.h"
#include "widgets/ResultsNote.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/button.h>
#include <wx/clntdata.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

namespace ZavokInteractiveWidgets
{

std::atomic<bool> strictNestedNormalization(true);

bool getWindowSizeParameter(const char* key, const parameter_map_t& map, wxSize& out)
{
    return getParameter(key, map, out);
}

bool getIntVec2Parameter(const char* key, const parameter_map_t& map, wxSize& out)
{
    ky::math::vec2<int> v;
    if (!getParameter(key, map, v))
        return false;
    out = wxSize(v.x, v.y);
    return true;
}

namespace
{

wxSize panelSize(const ParamDescriptor& descriptor)
{
    wxSize size = wxDefaultSize;
    if (!getWindowSizeParameter("size", descriptor, size))
        getIntVec2Parameter("size", descriptor, size);
    return size;
}

/// The size asked for is the least a scrolled dialog gets: where its content needs more (a
/// wide table, the longer texts of another language) it grows, as far as the screen allows.
void growToContent(wxDialog& dialog, wxScrolledWindow& scrolled)
{
    dialog.Layout();
    wxSizer* sizer = scrolled.GetSizer();
    if (!sizer)
        return;
    const wxSize frame = dialog.GetSize() - dialog.GetClientSize();
    const wxSize screen = wxDisplay(&dialog).GetClientArea().GetSize() - frame;
    wxSize missing = sizer->GetMinSize() - scrolled.GetClientSize();
    missing.IncTo(wxSize(0, 0));
    wxSize client = dialog.GetClientSize() + missing;
    // Too tall for the screen, it scrolls up and down: its scroll bar takes width.
    if (client.y > screen.y)
        client.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &dialog);
    client.DecTo(screen);
    dialog.SetClientSize(client);
}

} // namespace

ZavokParamsPanel* owningPanel(wxWindow* window)
{
    for (; window; window = window->GetParent())
        if (auto* panel = dynamic_cast<ZavokParamsPanel*>(window))
            return panel;
    return nullptr;
}

ZavokParamsPanel* newNestedPanel(wxWindow* parent, ZavokParamsPanel* owner, const wxSize& size,
                                 const ControlsStyle& style, const std::wstring& contextText)
{
    auto* panel = new ZavokParamsPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL,
                                       owner ? owner->getFlags() : 15, style.orientation,
                                       style.parameterMapStyle, style.border,
                                       style.notebookBorder, "ZavokParamsPanel", style);
    // Only a colour set on purpose is copied: a themed page draws its own.
    if (parent->UseBgCol())
        panel->SetBackgroundColour(parent->GetBackgroundColour());
    panel->setParentPanel(owner);
    panel->setContextText(contextText);
    return panel;
}

ParameterMapDescriptorGUI::ParameterMapDescriptorGUI(
    const ParamDescriptor& descriptor_, change_callback_t changeCallback_,
    boost::shared_ptr<ky::UnitsManager> unitsManager_, int selectorMode_,
    const std::wstring& contextText_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_),
      contextText(contextText_)
{
    savedStyle.orientation = 0;
    savedStyle.parameterMapStyle = 0;
    savedStyle.controlType = 0;
}

ParameterMapDescriptorGUI::~ParameterMapDescriptorGUI() = default;

const ParameterVector& ParameterMapDescriptorGUI::nestedDescriptors()
{
    return getSubDescriptorVector(descriptor, nestedStorage);
}

ZavokParamsPanel* ParameterMapDescriptorGUI::getNestedPanel()
{
    return static_cast<ZavokParamsPanel*>(nestedPanel.get());
}

wxWindow* ParameterMapDescriptorGUI::getEditButton()
{
    return button.get();
}

ZavokParamsWindow* ParameterMapDescriptorGUI::getOpenPopup()
{
    return popupOpen && popupDialog ? popup : nullptr;
}

wxDialog* ParameterMapDescriptorGUI::getPopupDialog() const
{
    return static_cast<wxDialog*>(popupDialog.get());
}

void ParameterMapDescriptorGUI::normalizeValue(boost::any& v)
{
    if (v.empty() || !boost::any_cast<parameter_map_t>(&v))
    {
        parameter_map_t fallback;
        getParameter("default", descriptor, fallback);
        v = fallback;
    }
    parameter_map_t& map = boost::any_cast<parameter_map_t&>(v);
    const std::string name = getParameterString("__descriptor_name__", descriptor);
    ParameterVector nested = nestedDescriptors();
    if (!strictNestedNormalization)
    {
        if (!name.empty())
            map["__descriptor_name__"] = name;
        ky::applyDescriptorDefaults(map, ky::DescriptorList(nested), true, false);
        return;
    }

    parameter_map_t rebuilt;
    if (!name.empty())
        rebuilt["__descriptor_name__"] = name;
    std::vector<std::vector<unsigned>> groups;
    std::vector<unsigned> chosen;
    ky::groupDescriptorsByBind(ky::DescriptorList(nested), groups);
    ky::selectGroupDescriptors(ky::DescriptorList(nested), groups, map, chosen);
    for (unsigned index : chosen)
    {
        if (index >= nested.size())
            continue;
        const ParamDescriptor& d = nested[index];
        ParamDescriptorGUIPtr editor =
            createDescriptorGUI(d, ParamDescriptorGUI::change_callback_t(),
                                boost::shared_ptr<ky::UnitsManager>(), -1, std::wstring());
        if (!editor)
            continue;
        const std::string bind = getParameterString("bind", d);
        auto it = map.find(bind);
        boost::any entry = it != map.end() ? it->second : boost::any();
        editor->normalizeValue(entry);
        rebuilt[bind] = entry;
    }
    map.swap(rebuilt);
}

void ParameterMapDescriptorGUI::setValue(const boost::any& newValue)
{
    value = newValue;
    normalizeValue(value);
    const parameter_map_t& map = boost::any_cast<const parameter_map_t&>(value);
    if (ZavokParamsPanel* panel = getNestedPanel())
        panel->updateValues(map);
    // A read-only pop-up is never refreshed by "Edit": it follows the value here.
    if (popup && popupDialog && ky::boolParameter("read_only", descriptor) &&
        !ky::equalByDescriptor(value, boost::any(popup->getValues()), descriptor))
        popup->setValues(map);
}

void ParameterMapDescriptorGUI::getPosition(wxPoint& position)
{
    if (nestedPanel)
        position = nestedPanel->GetPosition();
    else if (button)
        position = button->GetPosition();
}

void ParameterMapDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                               const ControlsStyle& style, int row, int column)
{
    popupParent = parent;
    savedStyle = style;
    const ParameterVector nested = nestedDescriptors();
    const wxSize size = panelSize(descriptor);
    wxWeakRef<ParameterMapDescriptorGUI> self(this);
    auto makePanel = [&](wxWindow* panelParent, ZavokParamsPanel* owner)
    {
        ZavokParamsPanel* panel = newNestedPanel(panelParent, owner, size, style, contextText);
        panel->setChangeCallback(
            [self]
            {
                if (self)
                    self->notifyChanged();
            });
        panel->setUnitsManager(unitsManager);
        nestedPanel = panel;
        return panel;
    };

    switch (style.parameterMapStyle)
    {
    case 0:
    {
        ZavokParamsPanel* panel = makePanel(parent, owningPanel(parent));
        panel->setParameters(nested, parameter_map_t());
        auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, descriptorText(descriptor, "name"));
        sizer->Add(box, wxGBPosition(row, column), wxGBSpan(1, 4),
                   wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, style.border);
        box->Add(panel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, style.border);
        rows = 1;
        columns = 4;
        break;
    }
    case 1:
    {
        wxSizer* pageSizer = parent->GetSizer();
        if (!pageSizer)
        {
            pageSizer = new wxBoxSizer(wxVERTICAL);
            parent->SetSizer(pageSizer);
        }
        if (style.padPages)
            pageSizer->AddStretchSpacer(1);
        // The page's notebook belongs to the owning panel.
        wxWindow* book = parent->GetParent();
        ZavokParamsPanel* panel =
            makePanel(parent, owningPanel(book ? book->GetParent() : nullptr));
        std::wstring label = descriptorText(descriptor, "name");
        std::wstring typeName;
        if (ky::getWStringParameter("type_name", descriptor, typeName))
            label += L" - " + typeName;
        panel->SetLabel(label);
        panel->setDescriptors(nested, parameter_map_t());
        pageSizer->Add(panel, 0, wxEXPAND | wxALL, style.border);
        if (style.padPages)
            pageSizer->AddStretchSpacer(1);
        rows = 1;
        columns = 4;
        break;
    }
    case 2:
    {
        wxButton* made;
        if (getParameterString("control_type", descriptor) == "just_button")
        {
            made = new wxButton(parent, wxID_ANY, descriptorText(descriptor, "name"),
                                wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
                                "button");
            sizer->Add(made, wxGBPosition(row, column), wxGBSpan(1, 1),
                       wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, style.border);
        }
        else
        {
            createLabel(descriptor, parent, sizer, style, row, column, false, false, 1, nullptr);
            made = new wxButton(parent, wxID_ANY, _("Edit"), wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT, wxDefaultValidator, "button");
            sizer->Add(made, wxGBPosition(row, column + 2), wxGBSpan(1, 1),
                       wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, style.border);
        }
        ZavokParamsPanel* owner = dynamic_cast<ZavokParamsPanel*>(parent);
        if (style.controlType == 1 && owner)
        {
            made->SetClientObject(new wxStringClientData(descriptorText(descriptor, "bind")));
            wxWeakRef<ZavokParamsPanel> ownerRef(owner);
            made->Bind(wxEVT_BUTTON,
                       [ownerRef](wxCommandEvent& event)
                       {
                           if (ownerRef)
                               ownerRef->onEnterNested(event);
                       });
        }
        else
            made->Bind(wxEVT_BUTTON,
                       [self](wxCommandEvent& event)
                       {
                           if (self)
                               self->onEditClicked(event);
                           else
                               event.Skip();
                       });
        button = made;
        rows = 1;
        columns = 3;
        break;
    }
    default:
        break;
    }
}

std::string ParameterMapDescriptorGUI::layoutStyle() const
{
    switch (savedStyle.parameterMapStyle)
    {
    case 0:
        return "in_place";
    case 1:
        return "tabbed";
    case 2:
        return "popup";
    default:
        return std::string();
    }
}

ZavokParamsWindow* ParameterMapDescriptorGUI::openPopup()
{
    if (popup && popupDialog)
    {
        if (!ky::boolParameter("read_only", descriptor) &&
            !ky::equalByDescriptor(value, boost::any(popup->getValues()), descriptor))
        {
            const parameter_map_t* map = boost::any_cast<parameter_map_t>(&value);
            popup->setValues(map ? *map : parameter_map_t());
        }
        return popup;
    }
    popup = nullptr;
    if (!popupParent)
        return nullptr;
    ControlsStyle style = savedStyle;
    ky::getBoolParameter("center_horizontal", descriptor, style.centred);
    ky::getBoolParameter("center_vertical", descriptor, style.padPages);
    const parameter_map_t* map = boost::any_cast<parameter_map_t>(&value);
    const parameter_map_t values = map ? *map : parameter_map_t();
    const ParameterVector nested = nestedDescriptors();
    wxDialog* dialog;
    if (ky::boolParameter("scrolled", descriptor))
    {
        auto* d = new ZavokParamsScrolledDlg(popupParent.get(), nested, values, style, contextText,
                                             unitsManager);
        popup = d;
        dialog = d;
    }
    else
    {
        auto* d =
            new ZavokParamsDlg(popupParent.get(), nested, values, style, contextText, unitsManager);
        popup = d;
        dialog = d;
    }
    popupDialog = dialog;
    std::wstring title;
    if (!ky::getWStringParameter("type_name", descriptor, title))
        title = descriptorText(descriptor, "name");
    dialog->SetTitle(title);
    wxSize size = panelSize(descriptor);
    const wxSize best = dialog->GetBestSize();
    if (size.x < 0)
        size.x = best.x;
    if (size.y < 0)
        size.y = best.y;
    dialog->SetSize(size);
    if (auto* scrolledDialog = dynamic_cast<ZavokParamsScrolledDlg*>(dialog))
        growToContent(*dialog, *scrolledDialog->getScrolledWindow());
    return popup;
}

void ParameterMapDescriptorGUI::onEditClicked(wxCommandEvent& event)
{
    event.Skip();
    ZavokParamsWindow* window = openPopup();
    wxDialog* dialog = getPopupDialog();
    if (!window || !dialog)
        return;
    // Results out of date say so here too (before the dialog is placed: the note adds a row).
    showResultsNote(*dialog);
    if (wxWindow* b = button.get())
    {
        const wxPoint corner = b->GetScreenPosition();
        const wxSize buttonSize = b->GetSize();
        const int displayHeight = wxGetDisplaySize().y;
        int y = std::min(corner.y + buttonSize.y, displayHeight) - dialog->GetSize().y;
        if (y < 0)
            y = 0;
        // Beside the button, unless that would put part of it off the screen.
        const wxRect screen = wxDisplay(b).GetClientArea();
        const int x = std::max(screen.x, std::min(corner.x + buttonSize.x,
                                                  screen.GetRight() + 1 - dialog->GetSize().x));
        dialog->Move(x, y);
    }
    const parameter_map_t snapshot = window->getValues();
    wxWeakRef<ParameterMapDescriptorGUI> self(this);
    popupOpen = true;
    const int result = dialog->ShowModal();
    // The form may have been rebuilt while the dialog was open.
    if (!self)
        return;
    popupOpen = false;
    if (!popupDialog)
        return;
    if (result == wxID_OK)
    {
        notifyChanged();
        return;
    }
    if (!ky::boolParameter("read_only", descriptor) &&
        !ky::equalByDescriptor(boost::any(window->getValues()), boost::any(snapshot), descriptor))
        window->setValues(snapshot);
}

void ParameterMapDescriptorGUI::notifyChanged()
{
    if (ZavokParamsPanel* panel = getNestedPanel())
        value = panel->getValues();
    else if (popup && popupDialog)
        value = popup->getValues();
    else
        value = ownValues;
    ParamDescriptorGUI::notifyChanged();
}

} // namespace ZavokInteractiveWidgets
