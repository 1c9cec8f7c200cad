/*
 * Two editors for compound parameters, each showing its elements in a nested parameter panel. The
 * multi-map editor pairs a list of keys with the panel: every key contributes one copy of the
 * nested descriptors, in list order, and selecting a row and turning a page follow each other. The
 * vector editor binds each element to its index written as text, and merges edits back by that
 * index. Both store the new value before reporting a change through the base class; the multi-map
 * does so by way of a queued event, the vector at once. createControls has to run before there is
 * a panel to fill.
 */
#include "widgets/MultiMapDescriptorGUI.h"

#include "core/Descriptor.h"
#include "core/DescriptorCompare.h"
#include "core/Text.h"
#include "widgets/ZavokParamsPanel.h"
#include "widgets/ZavokParamsPanelEvent.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <climits>
#include <cstdio>

namespace ZavokInteractiveWidgets
{
namespace
{

/// A list index written as plain decimal digits; false for anything else.
bool parseIndex(const std::string& key, std::size_t size, std::size_t& index)
{
    // At most nine digits keep the number within 32 bits, so std::stoul cannot throw. With a size
    // of 3, "2" is accepted and "3" is refused.
    if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos)
        return false;
    index = std::stoul(key);
    return index < size;
}

} // namespace

// ---------------------------------------------------------------- multi-map

MultiMapDescriptorGUI::MultiMapDescriptorGUI(const ParamDescriptor& descriptor_,
                                             change_callback_t changeCallback_,
                                             boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                             int selectorMode_, const std::wstring& contextText_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_),
      contextText(contextText_)
{
    // notifyChanged queues this event to the object itself, and onPanelEvent picks it up.
    Bind(paramsPanelEventType, &MultiMapDescriptorGUI::onPanelEvent, this);
}

MultiMapDescriptorGUI::~MultiMapDescriptorGUI() = default;

ZavokParamsPanel* MultiMapDescriptorGUI::getNestedPanel()
{
    // The static cast relies on createControls having stored a ZavokParamsPanel. Callers test the
    // result for null, since the panel may not exist.
    return static_cast<ZavokParamsPanel*>(nestedPanel.get());
}

wxListCtrl* MultiMapDescriptorGUI::getList() const
{
    return static_cast<wxListCtrl*>(list.get());
}

void MultiMapDescriptorGUI::normalizeValue(boost::any& v)
{
    // The pointer form of any_cast gives null on another type instead of throwing. After this
    // method `v` holds a parameter_map_t, which the reference cast in setValue depends on.
    if (!v.empty() && boost::any_cast<parameter_map_t>(&v))
        return;
    parameter_map_t fallback;
    getParameter("default", descriptor, fallback);
    v = fallback;
}

void MultiMapDescriptorGUI::getPosition(wxPoint& position)
{
    if (nestedPanel)
        position = nestedPanel->GetPosition();
}

void MultiMapDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer*,
                                           const ControlsStyle& style, int, int)
{
    // With another style no controls are made; setValue then finds neither list nor panel and only
    // stores the value.
    if (style.parameterMapStyle != 1)
        return;
    const ParameterVector nested = getSubDescriptorVector(descriptor, nestedStorage);
    wxSizer* pageSizer = parent->GetSizer();
    // The controls go into the page's own sizer, not into the grid that is passed in, so a page
    // without one gets it here.
    if (!pageSizer)
    {
        pageSizer = new wxBoxSizer(wxVERTICAL);
        parent->SetSizer(pageSizer);
    }
    if (style.padPages)
        pageSizer->AddStretchSpacer(1);

    // The handlers below belong to windows that may outlive this object, so they capture a weak
    // reference and test it before each call.
    wxWeakRef<MultiMapDescriptorGUI> self(this);
    auto* items = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(200, -1),
                                 wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL, wxDefaultValidator,
                                 "listCtrl");
    items->Bind(wxEVT_LIST_ITEM_SELECTED,
                [self](wxListEvent& event)
                {
                    if (self)
                        self->onListItemSelected(event);
                    else
                        event.Skip();
                });
    items->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, 200);
    list = items;

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(items, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, style.border);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(parent, wxID_ANY, _("Add"), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "button");
    auto* remove = new wxButton(parent, wxID_ANY, _("Remove"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    add->Bind(wxEVT_BUTTON,
              [self](wxCommandEvent& event)
              {
                  if (self)
                      self->onAdd(event);
              });
    remove->Bind(wxEVT_BUTTON,
                 [self](wxCommandEvent& event)
                 {
                     if (self)
                         self->onRemove(event);
                 });
    buttons->Add(add, 0, wxEXPAND | wxALL, style.border);
    buttons->Add(remove, 0, wxEXPAND | wxALL, style.border);
    addButton = add;
    removeButton = remove;
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
    pageSizer->Add(column, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);

    // A panel from an earlier call is destroyed before its successor takes over nestedPanel.
    if (ZavokParamsPanel* old = getNestedPanel())
        old->Destroy();
    // The window two levels above the page is where the search for the owning panel starts; a page
    // without a parent passes null.
    wxWindow* book = parent->GetParent();
    ZavokParamsPanel* owner = owningPanel(book ? book->GetParent() : nullptr);
    ZavokParamsPanel* panel = newNestedPanel(parent, owner, wxDefaultSize, style, contextText);
    panel->setChangeCallback(
        [self]
        {
            if (self)
                self->notifyChanged();
        });
    panel->setPageCallback(
        [self](int page)
        {
            if (self)
                self->onPageShown(page);
        });
    panel->setUnitsManager(unitsManager);
    // The panel starts with the plain nested descriptors and no values; setValue replaces them
    // with one set per key.
    panel->setDescriptors(nested, parameter_map_t());
    nestedPanel = panel;
    pageSizer->Add(panel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, style.border);
    if (style.padPages)
        pageSizer->AddStretchSpacer(1);
    rows = 1;
    columns = 4;
}

void MultiMapDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    // Done on a copy, as the caller's value is const and may hold another type or nothing.
    normalizeValue(copy);
    const parameter_map_t& m = boost::any_cast<const parameter_map_t&>(copy);
    wxListCtrl* items = getList();
    ZavokParamsPanel* panel = getNestedPanel();
    if (items && panel)
    {
        // ClearAll removes the column too, so its width is read beforehand and given to the new
        // one.
        const int width = items->GetColumnCount() > 0 ? items->GetColumnWidth(0) : 200;
        items->ClearAll();
        items->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, width);
        const ParameterVector nested = getSubDescriptorVector(descriptor, nestedStorage);
        ParameterVector descs;
        for (const auto& entry : m)
        {
            // This entry is not an item, so it gets neither a row nor descriptors.
            if (entry.first == "__descriptor_name__")
                continue;
            std::wstring key;
            ky::toWide(entry.first, key);
            // Copies each descriptor, so the shared originals keep their own bind and name. Row i
            // owns the k descriptors from i * k on, k being the nested count: with two nested
            // descriptors, the third key owns numbers 4 and 5. onRemove computes with this order.
            for (ParamDescriptor d : nested)
            {
                d["bind"] = entry.first;
                // Items share one descriptor: their pages and boxes are told apart by key.
                d["name"] = key;
                descs.push_back(d);
            }
            items->InsertItem(items->GetItemCount(), key);
        }
        panel->setDescriptors(descs, m);
        panel->updateValues(m);
    }
    // Stored without a notice: setting a value from outside is not reported as an edit by this
    // method.
    value = copy;
}

void MultiMapDescriptorGUI::onListItemSelected(wxListEvent& event)
{
    event.Skip();
    ZavokParamsPanel* panel = getNestedPanel();
    wxNotebook* notebook = panel ? panel->getCreator().getNotebook() : nullptr;
    const long i = event.GetIndex();
    // Row and page are matched by index. Leaving a page alone that is already shown ends the
    // circle with onPageShown, which selects rows in turn.
    if (notebook && i >= 0 && i < long(notebook->GetPageCount()) && i != notebook->GetSelection())
        notebook->SetSelection(std::size_t(i));
}

void MultiMapDescriptorGUI::onPageShown(int page)
{
    wxListCtrl* items = getList();
    if (!items || page < 0 || page >= items->GetItemCount())
        return;
    // Selecting a row raises the event that onListItemSelected handles, so a row already selected
    // is not selected again.
    if (!(items->GetItemState(page, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED))
        items->SetItemState(page, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void MultiMapDescriptorGUI::onAdd(wxCommandEvent& event)
{
    event.Skip();
    ZavokParamsPanel* panel = getNestedPanel();
    wxListCtrl* items = getList();
    if (!panel || !items)
        return;
    ParameterVector descs = panel->getDescriptors();
    const std::string base = getBind();
    std::string key;
    // Takes the lowest free number. For a bind of "zone" with "zone 1" and "zone 3" in use, the
    // new key is "zone 2", though its row is added at the end.
    for (int n = 1; n < INT_MAX; ++n)
    {
        key = base + " " + std::to_string(n);
        bool used = false;
        for (const ParamDescriptor& d : descs)
            if (getParameterString("bind", d) == key)
            {
                used = true;
                break;
            }
        if (!used)
            break;
    }
    std::wstring wideKey;
    ky::toWide(key, wideKey);
    items->InsertItem(items->GetItemCount(), wideKey);
    // The new set is appended behind the others, just as its row is added last, which keeps rows
    // and descriptor groups in step.
    for (ParamDescriptor d : getSubDescriptorVector(descriptor, nestedStorage))
    {
        d["bind"] = key;
        d["name"] = wideKey;
        descs.push_back(d);
    }
    parameter_map_t values;
    // Defaults are filled in first and the panel's current values laid over them, so existing
    // items keep what was entered and only the new one shows defaults.
    ky::applyDescriptorDefaults(values, ky::DescriptorList(descs), false, true);
    for (const auto& entry : panel->getValues())
        values[entry.first] = entry.second;
    panel->setParameters(descs, values);
    panel->relayout();
    // Selected only after setParameters has received the new descriptors, because the selection
    // handler ignores an index beyond the notebook's pages.
    const long last = items->GetItemCount() - 1;
    items->SetItemState(last, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    notifyChanged();
}

void MultiMapDescriptorGUI::onRemove(wxCommandEvent& event)
{
    event.Skip();
    ZavokParamsPanel* panel = getNestedPanel();
    wxListCtrl* items = getList();
    if (!panel || !items)
        return;
    // The list allows a single selection, so the first selected row is the only one; -1 means
    // there is nothing to remove.
    const long i = items->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (i < 0)
        return;
    items->DeleteItem(i);
    ParameterVector descs = panel->getDescriptors();
    const std::size_t k = getSubDescriptorVector(descriptor, nestedStorage).size();
    // With k = 2, removing row 1 erases descriptors 2 and 3. The end is clamped to the size, so
    // the range cannot run past the vector.
    const std::size_t first = std::size_t(i) * k;
    if (first < descs.size())
        descs.erase(descs.begin() + long(first),
                    descs.begin() + long(std::min(first + k, descs.size())));
    const parameter_map_t values = panel->getValues();
    panel->setParameters(descs, values);
    panel->relayout();
    notifyChanged();
}

void MultiMapDescriptorGUI::notifyChanged()
{
    // QueueEvent takes ownership of the event and returns at once. `value` therefore stays as it
    // was until the event loop delivers the notice to onPanelEvent.
    QueueEvent(
        new ZavokParamsPanelEvent(ZavokParamsPanelEvent::valueChanged, paramsPanelEventType, 0));
}

void MultiMapDescriptorGUI::onPanelEvent(ZavokParamsPanelEvent& event)
{
    if (event.kind != ZavokParamsPanelEvent::valueChanged)
        return;
    // The nested panel may have gone with a rebuild while the notice waited.
    ZavokParamsPanel* panel = getNestedPanel();
    if (!panel)
        return;
    // Reads the whole map at delivery time, so a notice needs to carry no data and several waiting
    // ones end with the same, latest state.
    value = panel->getValues();
    // The qualified call reaches the base class; the override here would queue another event and
    // never finish.
    ParamDescriptorGUI::notifyChanged();
}

// ---------------------------------------------------------------- parameter vector

ParameterVectorDescriptorGUI::ParameterVectorDescriptorGUI(
    const ParamDescriptor& descriptor_, change_callback_t changeCallback_,
    boost::shared_ptr<ky::UnitsManager> unitsManager_, int selectorMode_,
    const std::wstring& contextText_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_),
      contextText(contextText_)
{
}

ParameterVectorDescriptorGUI::~ParameterVectorDescriptorGUI() = default;

ZavokParamsPanel* ParameterVectorDescriptorGUI::getNestedPanel() const
{
    return static_cast<ZavokParamsPanel*>(nestedPanel.get());
}

void ParameterVectorDescriptorGUI::normalizeValue(boost::any& v)
{
    // A vector of another element type does not match either and is replaced by the descriptor's
    // "default".
    if (!v.empty() && boost::any_cast<std::vector<boost::any>>(&v))
        return;
    std::vector<boost::any> fallback;
    getParameter("default", descriptor, fallback);
    v = fallback;
}

void ParameterVectorDescriptorGUI::getPosition(wxPoint& position)
{
    if (nestedPanel)
        position = nestedPanel->GetPosition();
}

void ParameterVectorDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                                  const ControlsStyle& style, int row, int column)
{
    wxSize size = wxDefaultSize;
    getParameter("size", descriptor, size);
    auto* panel = new ZavokParamsPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL,
                                       0, style.orientation, style.parameterMapStyle, style.border,
                                       style.notebookBorder, "ZavokParamsPanel", style);
    // Only a colour set on purpose is copied: a themed page draws its own.
    if (parent->UseBgCol())
        panel->SetBackgroundColour(parent->GetBackgroundColour());
    // The cast gives null when the parent is not itself such a panel.
    panel->setParentPanel(dynamic_cast<ZavokParamsPanel*>(parent));
    panel->setContextText(contextText);
    wxWeakRef<ParameterVectorDescriptorGUI> self(this);
    panel->setChangeCallback(
        [self]
        {
            if (self)
                self->notifyChanged();
        });
    panel->setUnitsManager(unitsManager);
    // Stays empty until setValue supplies one descriptor per element.
    panel->setParameters(ParameterVector(), parameter_map_t());
    nestedPanel = panel;

    // The box with a title is the default; any other style name gets a plain sizer without one.
    std::string frameStyle = "static_box";
    ky::getStringParameter("parameter_map_style", descriptor, frameStyle);
    wxBoxSizer* frame;
    if (frameStyle == "static_box")
        frame = new wxStaticBoxSizer(wxVERTICAL, parent, descriptorText(descriptor, "name"));
    else
        frame = new wxBoxSizer(wxVERTICAL);
    // The span of four columns agrees with the `columns` reported below.
    sizer->Add(frame, wxGBPosition(row, column), wxGBSpan(1, 4),
               wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, style.border);
    // The panel was made a child of parent before the box: raise it above the box.
    panel->Raise();
    frame->Add(panel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, style.border);
    rows = 1;
    columns = 4;
}

void ParameterVectorDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    const std::vector<boost::any>& elements = boost::any_cast<const std::vector<boost::any>&>(copy);
    parameter_map_t e;
    getParameter("parameter_map", descriptor, e);

    // An equal value returns before the panel is rebuilt, so its controls stay as they are. An
    // empty or differently typed old value gives null here and goes on to the rebuild.
    if (const auto* old = boost::any_cast<std::vector<boost::any>>(&value))
        if (old->size() == elements.size())
        {
            bool same = true;
            for (std::size_t i = 0; same && i < elements.size(); ++i)
            {
                const parameter_map_t* a = boost::any_cast<parameter_map_t>(&(*old)[i]);
                const parameter_map_t* b = boost::any_cast<parameter_map_t>(&elements[i]);
                if (!a || !b)
                {
                    // Bare elements compare as values.
                    same = !a && !b && ky::equalByDescriptor((*old)[i], elements[i], e);
                    continue;
                }
                // Records are compared by "name", and by "value" where both have one.
                same = getParameterWString("name", *a) == getParameterWString("name", *b);
                auto va = a->find("value"), vb = b->find("value");
                if (same && va != a->end() && vb != b->end())
                    same = ky::equalByDescriptor(va->second, vb->second, e);
            }
            if (same)
                return;
        }

    ParameterVector descs;
    parameter_map_t values;
    const std::wstring elementName = descriptorText(e, "name");
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        // The decimal index serves as bind and as value key, and parseIndex turns it back in
        // notifyChanged. For a record named "A" holding 3 followed by a bare 5, the panel gets "0"
        // = 3 and "1" = 5; with an element name of "Layer" the first is titled "Layer - A".
        const std::string key = std::to_string(i);
        ParamDescriptor d = e;
        d["bind"] = key;
        if (const auto* record = boost::any_cast<parameter_map_t>(&elements[i]))
        {
            const std::wstring name = getParameterWString("name", *record);
            if (!name.empty())
                d["name"] = elementName.empty() ? name : elementName + L" - " + name;
            auto v = record->find("value");
            // A record without "value" still gets its descriptor, but no entry in the values.
            if (v != record->end())
                values[key] = v->second;
        }
        else
            values[key] = elements[i];
        descs.push_back(d);
    }
    // Stored before the panel is filled, because notifyChanged merges by index into `value` and
    // needs the vector those indices belong to.
    value = copy;
    if (ZavokParamsPanel* panel = getNestedPanel())
        panel->setParameters(descs, values);
}

void ParameterVectorDescriptorGUI::notifyChanged()
{
    ZavokParamsPanel* panel = getNestedPanel();
    if (panel)
    {
        std::vector<boost::any> result;
        if (const auto* held = boost::any_cast<std::vector<boost::any>>(&value))
            result = *held;
        for (const auto& entry : panel->getValues())
        {
            std::size_t index;
            // Keys that are not an index into the held vector are passed over, so an edit never
            // changes the number of elements.
            if (!parseIndex(entry.first, result.size(), index))
                continue;
            // The cast yields a pointer into the element itself, so a record is changed in place
            // and only its "value" is replaced; a bare element is replaced whole.
            if (auto* record = boost::any_cast<parameter_map_t>(&result[index]))
                (*record)["value"] = entry.second;
            else
                result[index] = entry.second;
        }
        value = result;
    }
    // Reported even without a panel, in which case `value` is unchanged.
    ParamDescriptorGUI::notifyChanged();
}

} // namespace ZavokInteractiveWidgets
