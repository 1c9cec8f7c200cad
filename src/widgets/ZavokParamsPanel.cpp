/*
 * Shows editors for a list of descriptors and keeps a parameter map in step with them, also for
 * maps nested in maps. `levels` runs from the top map to the map on show, and `path` holds the
 * bind leading from each level to the next, so it is one entry shorter. An edit goes into the last
 * level, up to the top map, then to the attached map and the change callback. New values either
 * refresh the editors or rebuild them, as needsRebuild decides. Work that would destroy an event's
 * sender is put off, and size changes wait in layoutDirty for relayout.
 */
#include "widgets/ZavokParamsPanel.h"

#include "core/Descriptor.h"
#include "core/DescriptorWalk.h"
#include "core/Text.h"
#include "widgets/NestedMapEditor.h"
#include "widgets/ParamDescriptorGUI.h"
#include "widgets/ZavokParamsWindow.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/gbsizer.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>

namespace ZavokInteractiveWidgets
{
namespace
{

// Item data of the navigation tree: the "bind" of the nested map an item stands for.
class StringTreeItemData : public wxTreeItemData
{
public:
    explicit StringTreeItemData(std::string value_) : value(std::move(value_)) {}
    std::string value;
};

// Gives an empty string for an item without such data; the root item carries an empty bind itself.
std::string itemBind(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    auto* data = dynamic_cast<StringTreeItemData*>(tree->GetItemData(item));
    return data ? data->value : std::string();
}

ky::DescriptorList listView(const ParameterVector& list)
{
    // The walk helpers only read through the view.
    return ky::DescriptorList(const_cast<ParameterVector&>(list));
}

// The selection works on the groups, so they are made first. `chosen` receives indices into
// `list`. Tree, level change and control building all choose through here, so the same list and
// values give them the same alternatives.
void chooseMembers(const ParameterVector& list, const parameter_map_t& values,
                   std::vector<std::vector<unsigned>>& groups, std::vector<unsigned>& chosen)
{
    ky::groupDescriptorsByBind(listView(list), groups);
    ky::selectGroupDescriptors(listView(list), groups, values, chosen);
}

// The positive numbers n of the keys bind + " " + n in source, ascending. Only canonical
// decimals (no sign, no leading zero) that fit an int count.
std::vector<int> instanceNumbers(const parameter_map_t& source, const std::string& bind)
{
    std::vector<int> numbers;
    // The space belongs to the prefix: with bind "a" it keeps the key "ab 1" out.
    const std::string prefix = bind + " ";
    // The map is ordered, so the keys with this prefix lie together and the first other key ends
    // the walk.
    for (auto it = source.lower_bound(prefix); it != source.end(); ++it)
    {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0)
            break;
        const std::string digits = key.substr(prefix.size());
        // Nine digits reach at most 999999999, which fits a 32-bit int. For bind "a", the key "a
        // 12" gives 12, while "a 012", "a 0" and "a 1x" are passed over.
        if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        numbers.push_back(std::atoi(digits.c_str()));
    }
    // Keys sort as text, with "a 10" before "a 2", so the numbers need an order of their own.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Tells whether an editor made for this descriptor can take the stored value; needsRebuild asks
// for a new form when it cannot.
bool fitsDescriptor(const boost::any& value, const ParamDescriptor& descriptor)
{
    const std::string type = getParameterString("type", descriptor);
    if (type == "parameter_map")
    {
        const parameter_map_t* map = boost::any_cast<parameter_map_t>(&value);
        if (!map)
            return false;
        std::string stored, own;
        // Both names must be present and equal: a map that names no alternative, or another one,
        // does not fit.
        return ky::getStringParameter("__descriptor_name__", *map, stored) &&
               ky::getStringParameter("__descriptor_name__", descriptor, own) && stored == own;
    }
    if (type == "multi_map")
        return boost::any_cast<parameter_map_t>(&value) != nullptr;
    if (type == "grid")
        return boost::any_cast<ParameterVector>(&value) ||
               boost::any_cast<std::vector<boost::any>>(&value);
    if (type == "parameter_vector")
        return boost::any_cast<std::vector<boost::any>>(&value) != nullptr;
    if (type == "string")
        return boost::any_cast<std::string>(&value) || boost::any_cast<std::wstring>(&value);
    // Other types go by the exact C++ type of the default: an int does not fit a double default,
    // and without a default nothing fits.
    auto def = descriptor.find("default");
    return def != descriptor.end() && def->second.type() == value.type();
}

bool isVisible(const ParamDescriptor& descriptor)
{
    bool visible = true;
    ky::getBoolParameter("visible", descriptor, visible);
    return visible;
}

} // namespace

// The separate arguments override what `base` holds, and the four low bits of the flags replace
// four of its switches. Flags 5, for example, is 1 + 4: centred and fixedWidthTabs on, padPages
// and resetOnAlternative off.
ZavokParamsPanel::ZavokParamsPanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, long windowStyle, int flags_,
                                   int orientation, int parameterMapStyle, int border,
                                   int notebookBorder, const wxString& name,
                                   const ControlsStyle& base)
    : wxPanel(parent, id, position, size, windowStyle, name), levels(1), flags(flags_)
{
    style = base;
    style.orientation = orientation;
    style.parameterMapStyle = parameterMapStyle;
    style.border = border;
    style.notebookBorder = notebookBorder;
    style.centred = (flags & 1) != 0;
    style.padPages = (flags & 2) != 0;
    style.fixedWidthTabs = (flags & 4) != 0;
    style.resetOnAlternative = (flags & 8) != 0;

    auto* vertical = new wxBoxSizer(wxVERTICAL);
    auto* horizontal = new wxBoxSizer(wxHORIZONTAL);
    vertical->Add(horizontal, 0, wxEXPAND, 0);
    // The tree is made here or not at all: a later setStyle does not add one. The methods that use
    // it therefore test treeCtrl first or run only from its events.
    if (style.controlType == 1)
    {
        treeCtrl = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE,
                                  wxDefaultValidator, "treeCtrl");
        treeCtrl->SetMinSize(wxSize(180, 200));
        horizontal->Add(treeCtrl, 0, wxEXPAND | wxALL, style.border);
        treeCtrl->Bind(wxEVT_TREE_SEL_CHANGED, &ZavokParamsPanel::onTreeSelectionChanged, this);
    }
    // Spacers on both sides keep the grid in the middle; without them the grid itself takes the
    // full width.
    if (style.centred)
        horizontal->AddStretchSpacer(1);
    gridSizer = new wxGridBagSizer(0, 0);
    gridSizer->SetFlexibleDirection(wxBOTH);
    gridSizer->AddGrowableCol(0);
    horizontal->Add(gridSizer, style.centred ? 0 : 1, wxEXPAND, 0);
    if (style.centred)
        horizontal->AddStretchSpacer(1);
    SetSizer(vertical);

    // Editors may outlive the panel in a caller's hands: their callback checks it.
    wxWeakRef<ZavokParamsPanel> self(this);
    creator.reset(new ControlsCreator(
        this, gridSizer, style,
        [self](const std::string& bind) {
            if (self)
                self->onControlChanged(bind);
        },
        unitsManager, contextText));
    creator->setPageHandler([self](wxBookCtrlEvent& event) {
        if (self)
            self->onPageChanged(event);
        else
            event.Skip();
    });
}

ZavokParamsPanel::~ZavokParamsPanel()
{
    // treeCtrl is a child window, deleted only by the base destructor, so it can still be unbound
    // here.
    if (treeCtrl)
        treeCtrl->Unbind(wxEVT_TREE_SEL_CHANGED, &ZavokParamsPanel::onTreeSelectionChanged,
                         this);
    disconnectSelectors();
    // Child panels may be destroyed after this body has run. Without a parent pointer they do not
    // try to remove themselves from a set that is gone.
    for (ZavokParamsPanel* child : childPanels)
        child->parentPanel = nullptr;
    if (parentPanel)
        parentPanel->childPanels.erase(this);
}

void ZavokParamsPanel::setContextText(const std::wstring& text)
{
    contextText = text;
    creator->setContextText(text);
}

// Asks for no rebuild, so the style is best set before the parameters, as the dialogs do.
void ZavokParamsPanel::setStyle(const ControlsStyle& newStyle)
{
    style = newStyle;
    creator->setStyle(newStyle);
}

// Keeps both ends of the link in step: the panel leaves the old parent's set before it joins the
// new one. Null only detaches it.
void ZavokParamsPanel::setParentPanel(ZavokParamsPanel* panel)
{
    if (parentPanel)
        parentPanel->childPanels.erase(this);
    parentPanel = panel;
    if (parentPanel)
        parentPanel->childPanels.insert(this);
}

// Returns to the top level and drops the deeper maps. Nothing is copied up here, so edits must
// have gone through propagateUp before; levels[0] itself keeps its contents.
void ZavokParamsPanel::resetLevels()
{
    levelDescriptors = descriptors;
    levels.resize(1);
    path.clear();
}

void ZavokParamsPanel::setDescriptors(const ParameterVector& newDescriptors,
                                      const parameter_map_t& values)
{
    // Either argument may be one of this panel's own members.
    const parameter_map_t source = values;
    ParameterVector copy = newDescriptors;
    descriptors.swap(copy);
    resetLevels();
    // Clears levels[0] and refills it with the entries these descriptors can hold, which is why
    // `source` has to be a copy.
    filterValues(source, levels[0], descriptors, false);
    rebuildTree();
    buildLevelControls(levelDescriptors, levels.back());
    layoutDirty = true;
}

// Copies from `source` only what the list describes and recurses into nested maps. `multi` is set
// for the members of a multi_map, whose entries may be numbered: bind "a" then covers "a", "a 1",
// "a 2" and so on.
void ZavokParamsPanel::filterValues(const parameter_map_t& source, parameter_map_t& target,
                                    const ParameterVector& list, bool multi)
{
    target.clear();
    for (const ParamDescriptor& d : list)
    {
        const std::string bind = getParameterString("bind", d);
        const std::string type = getParameterString("type", d);
        const bool nested = ky::isNestedMapType(type);
        std::vector<std::string> keys(1, bind);
        if (multi)
            for (int n : instanceNumbers(source, bind))
                keys.push_back(bind + " " + std::to_string(n));

        std::string ownName;
        const bool named = ky::getStringParameter("__descriptor_name__", d, ownName);
        for (const std::string& key : keys)
        {
            auto it = source.find(key);
            if (it == source.end())
                continue;
            if (!nested)
            {
                // Plain values go over without a type check; needsRebuild compares the types
                // later.
                target[key] = it->second;
                continue;
            }
            const parameter_map_t* map = boost::any_cast<parameter_map_t>(&it->second);
            if (!map)
                break;
            // A value already taken by an earlier alternative stays there unless it names
            // this one.
            if (getParameterString("__descriptor_name__", *map) != ownName && target.count(key))
                break;
            parameter_map_t filtered;
            ParameterVector storage;
            filterValues(*map, filtered, getSubDescriptorVector(d, storage),
                         type == "multi_map");
            // Stamps the alternative that took the map, so that later checks by name find it even
            // if the source named none.
            if (named)
                filtered["__descriptor_name__"] = ownName;
            target[key] = std::move(filtered);
        }
    }
}

// Follows `path` through the given top map to the level on show and copies that level out. Returns
// true when the current editors cannot show it. `level` may be left unfilled then, so the caller
// must set it itself after a rebuild.
bool ZavokParamsPanel::needsRebuild(const parameter_map_t& values, parameter_map_t& level) const
{
    const parameter_map_t* current = &values;
    for (const std::string& entry : path)
    {
        auto it = current->find(entry);
        if (it == current->end())
        {
            // A missing entry is no reason to rebuild: the editors of that level are simply shown
            // without values.
            current = nullptr;
            break;
        }
        current = boost::any_cast<parameter_map_t>(&it->second);
        // Something other than a map stands where the path leads, so the level on show no longer
        // exists.
        if (!current)
            return true;
    }
    if (current)
        level = *current;
    else
        level.clear();

    // First check, from the editors' side: a stored map that names another alternative than the
    // one on show needs other controls.
    for (const auto& entry : editors)
    {
        const ParamDescriptor& d = entry.second->getDescriptor();
        std::string ownName;
        if (!ky::getStringParameter("__descriptor_name__", d, ownName))
            continue;
        auto it = level.find(entry.first);
        if (it == level.end() || it->second.empty())
            continue;
        const parameter_map_t* map = boost::any_cast<parameter_map_t>(&it->second);
        if (!map)
            return true;
        std::string stored;
        if (ky::getStringParameter("__descriptor_name__", *map, stored) && stored != ownName)
            return true;
    }
    // Second check, from the values' side: each entry that is not empty needs an editor it fits.
    // The name entry has no editor and is left out.
    for (const auto& entry : level)
    {
        if (entry.first == "__descriptor_name__" || entry.second.empty())
            continue;
        auto editor = editors.find(entry.first);
        if (editor == editors.end() ||
            !fitsDescriptor(entry.second, editor->second->getDescriptor()))
            return true;
    }
    return false;
}

// Brings the editors to the given top-level values, with a rebuild where needed, and stores what
// the editors made of them. It does not lay out; callers follow with relayout.
void ZavokParamsPanel::updateValues(const parameter_map_t& values)
{
    parameter_map_t level;
    const bool rebuild = needsRebuild(values, level);
    Freeze();
    if (rebuild)
    {
        // `values` may be levels[0], which the rebuild clears and refills. The copy keeps the
        // original for the lines after it.
        const parameter_map_t top = values;
        setDescriptors(descriptors, top);
        // A rebuild goes back to the top level, so the whole map is now the level on show.
        level = top;
        if (GetParent())
            GetParent()->Refresh();
    }
    // Taken after the rebuild, which may shrink `levels` and would leave an earlier reference
    // dangling.
    parameter_map_t& shown = levels.back();
    for (const auto& entry : editors)
    {
        const std::string& bind = entry.first;
        ParamDescriptorGUI& editor = *entry.second;
        auto it = level.find(bind);
        if (isVisible(editor.getDescriptor()))
        {
            // An editor without a stored value gets an empty one, so it does not go on showing the
            // old value.
            editor.setValue(it != level.end() ? it->second : boost::any());
            if (editor.takeSizeChange() || editor.getType() == "grid")
                layoutDirty = true;
            // Read back after setting: the map keeps the value in the editor's own form, not the
            // one passed in.
            const boost::any& normalised = editor.getValue();
            if (!normalised.empty())
                shown[bind] = normalised;
        }
        else if (it != level.end())
            shown[bind] = it->second;
    }
    // No editor holds the alternative's name, so it is carried over by hand.
    auto name = level.find("__descriptor_name__");
    if (name != level.end())
        shown["__descriptor_name__"] = name->second;
    Thaw();
}

// The filtered map is sent through the editors once more, so the stored values end up in the form
// the editors give them. The layout runs once, at the end.
void ZavokParamsPanel::setParameters(const ParameterVector& newDescriptors,
                                     const parameter_map_t& values)
{
    setDescriptors(newDescriptors, values);
    const parameter_map_t top = levels.back();
    updateValues(top);
    relayout();
}

void ZavokParamsPanel::setValues(const parameter_map_t& values)
{
    // The argument may be a map of this panel, which the next line clears. Clearing keeps entries
    // that the new values lack from living on.
    const parameter_map_t copy = values;
    levels.back().clear();
    updateValues(copy);
    relayout();
}

// Shows the map now and writes later edits back into it, see onControlChanged. Null ends the link
// and leaves the shown values alone.
void ZavokParamsPanel::attachValues(boost::shared_ptr<parameter_map_t> values)
{
    attachedValues = values;
    if (attachedValues)
        setValues(*attachedValues);
}

void ZavokParamsPanel::setUnitsManager(boost::shared_ptr<ky::UnitsManager> units)
{
    const bool hadOne = static_cast<bool>(unitsManager);
    unitsManager = units;
    creator->setUnitsManager(units);
    // A first manager is only stored and passed on. Replacing one builds the whole form again from
    // the top, so a deeper level on show is left.
    if (hadOne)
    {
        const ParameterVector list = descriptors;
        const parameter_map_t top = levels[0];
        setParameters(list, top);
    }
}

// Replaces the controls of the level on show. The steps depend on their order: old selectors are
// unbound before createControls fills selectorMap anew, and the new ones are bound after it.
void ZavokParamsPanel::buildLevelControls(const ParameterVector& list,
                                          const parameter_map_t& values)
{
    // While this is set onControlChanged returns at once, so editors under construction cannot
    // write half-built values into the maps.
    building = true;
    Freeze();
    // Emptied before the new controls are made, so that panels registering through setParentPanel
    // during the build stay in the set.
    childPanels.clear();
    std::vector<std::vector<unsigned>> groups;
    std::vector<unsigned> chosen;
    chooseMembers(list, values, groups, chosen);
    disconnectSelectors();
    editors = creator->createControls(list, groups, chosen, selectorMap);
    if (pagesFitSelection)
        fitNotebookToSelection();
    connectSelectors();
    // A Fit that resizes the panel lays it out as well; a second Layout would compute the
    // grid's minimum once more, at a cost of rows x columns x items.
    const wxSize before = GetSize();
    GetSizer()->Fit(this);
    if (GetSize() == before)
        Layout();
    Thaw();
    building = false;
}

void ZavokParamsPanel::connectSelectors()
{
    for (auto& entry : selectorMap)
        entry.second.second->Bind(wxEVT_CHOICE, &ZavokParamsPanel::onAlternativeChosen, this);
}

// Clears the map after unbinding, so a second call, such as the one in the destructor, finds
// nothing left to unbind.
void ZavokParamsPanel::disconnectSelectors()
{
    for (auto& entry : selectorMap)
        entry.second.second->Unbind(wxEVT_CHOICE, &ZavokParamsPanel::onAlternativeChosen, this);
    selectorMap.clear();
}

// Runs from the deepest level up, because each step copies a whole map. For path "a", "b" it first
// sets levels[1]["b"] = levels[2], then levels[0]["a"] = levels[1]; the other order would copy an
// outdated levels[1]. With one level the loop does not run.
void ZavokParamsPanel::propagateUp()
{
    for (std::size_t k = levels.size() - 1; k >= 1; --k)
        levels[k - 1][path[k - 1]] = levels[k];
}

// The way of every reported edit: from the editor into the level on show, up to the top, into the
// attached map, then to the callback. A bind without an editor on this level is ignored.
void ZavokParamsPanel::onControlChanged(const std::string& bind)
{
    if (building)
        return;
    auto it = editors.find(bind);
    if (it == editors.end())
        return;
    levels.back()[bind] = it->second->getValue();
    propagateUp();
    // The attached map first, so that the callback sees both maps agree.
    if (attachedValues && attachedValues.get() != &levels[0])
        *attachedValues = levels[0];
    if (changeCallback)
        changeCallback();
}

const parameter_map_t& ZavokParamsPanel::commitValues()
{
    // A copy: a change callback may rebuild the editor map while we walk it.
    const ControlsCreator::editor_map_t current = editors;
    for (const auto& entry : current)
    {
        // Invisible editors have no control to read; their value passes through.
        if (!isVisible(entry.second->getDescriptor()))
            continue;
        // Comes before the value is read, so that what the notification changes in the editor is
        // included.
        entry.second->notifyChanged();
        const boost::any& v = entry.second->getValue();
        // An empty value leaves the stored one in place.
        if (!v.empty())
            levels.back()[entry.first] = v;
    }
    propagateUp();
    // A reference to the live top map: later edits change what the caller sees.
    return levels[0];
}

// Runs the work from the event loop, once the current event is done. The weak reference turns null
// when the window is destroyed, and the work is then dropped. Without an application object there
// is no loop to wait for, so it runs at once.
void ZavokParamsPanel::callAfterGuarded(std::function<void(ZavokParamsPanel&)> work)
{
    wxWeakRef<ZavokParamsPanel> self(this);
    if (!wxTheApp)
    {
        work(*this);
        return;
    }
    wxTheApp->CallAfter([self, work] {
        if (self)
            work(*self);
    });
}

void ZavokParamsPanel::onAlternativeChosen(wxCommandEvent& event)
{
    auto* choice = dynamic_cast<wxChoice*>(event.GetEventObject());
    if (!choice)
        return;
    ParamDescriptorGUIPtr editor;
    // The event brings only the choice control; the selector map leads back to the editor it
    // belongs to.
    for (const auto& entry : selectorMap)
        if (entry.second.second == choice)
            editor = entry.second.first;
    if (!editor)
        return;
    const int selection = choice->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // The key is the item's client data, not its visible label. It is copied into a string here
    // because the work below runs after the event.
    const auto* keyText = static_cast<const std::wstring*>(choice->GetClientData(selection));
    if (!keyText)
        return;
    std::string key;
    ky::toNarrow(*keyText, key);
    const std::string bind = editor->getBind();
    // The switch rebuilds the level and so destroys the selector that sent this event:
    // it runs once the event is done.
    callAfterGuarded(
        [bind, key](ZavokParamsPanel& panel) { panel.applyAlternative(bind, key); });
}

// Nested maps are told apart by "__descriptor_name__", other editors by their type; `key` is
// compared accordingly. After the stored value is switched, tree and controls are built again and
// the values set afresh. Nothing happens when no descriptor matches.
void ZavokParamsPanel::applyAlternative(const std::string& bind, const std::string& key)
{
    bool matched = false;
    for (const ParamDescriptor& d : levelDescriptors)
    {
        const std::string type = getParameterString("type", d);
        if (ky::isNestedMapType(type))
        {
            if (getParameterString("bind", d) != bind ||
                getParameterString("__descriptor_name__", d) != key)
                continue;
            // With resetOnAlternative the new alternative starts from an empty map, otherwise from
            // the entries stored so far.
            parameter_map_t newMap;
            if (!style.resetOnAlternative)
                getParameter(bind, attachedValues ? *attachedValues : levels.back(), newMap);
            // Written after the old entries were copied, as they may bring the former
            // alternative's name.
            newMap["__descriptor_name__"] = key;
            levels.back()[bind] = newMap;
            if (attachedValues)
                (*attachedValues)[bind] = newMap;
            if (changeCallback)
                changeCallback();
            matched = true;
            break;
        }
        if (getParameterString("bind", d) == bind && type == key)
        {
            // A plain alternative starts from its default, or from an empty value if it has none;
            // the old value has another type.
            auto def = d.find("default");
            const boost::any value = def != d.end() ? def->second : boost::any();
            levels.back()[bind] = value;
            if (attachedValues)
                (*attachedValues)[bind] = value;
            matched = true;
            break;
        }
    }
    if (!matched)
        return;
    // The attached map mirrors the top level: only there do its entries belong.
    if (attachedValues && levels.size() == 1)
        for (const auto& entry : *attachedValues)
            levels.back()[entry.first] = entry.second;
    // The tree is built from levels[0], so the switch has to arrive there first.
    propagateUp();
    rebuildTree();
    // Selecting the item raises a tree event. The flag makes onTreeSelectionChanged ignore it, as
    // the level is built right below.
    selectingTree = true;
    selectPath(path);
    selectingTree = false;
    buildLevelControls(levelDescriptors, levels.back());
    layoutDirty = true;
    const parameter_map_t top = levels[0];
    setValues(top);
    // Needs the new editor in place: it stores that editor's value, updates the attached map and
    // runs the callback.
    onControlChanged(bind);
}

void ZavokParamsPanel::rebuildTree()
{
    if (!treeCtrl)
        return;
    // Saved and put back instead of cleared, in case a caller has already set the flag.
    const bool wasSelecting = selectingTree;
    selectingTree = true;
    treeCtrl->DeleteAllItems();
    // The old item no longer exists once the tree is emptied; deferred work checks this id before
    // using it.
    lastTreeItem = wxTreeItemId();
    const wxTreeItemId root = treeCtrl->AddRoot(GetLabel(), -1, -1, new StringTreeItemData(""));
    addTreeItems(root, descriptors, levels[0]);
    // The count includes the root, so a form without nested maps has 1 and hides the tree.
    const bool show = treeCtrl->GetCount() > 1;
    if (treeCtrl->IsShown() != show)
    {
        treeCtrl->Show(show);
        layoutDirty = true;
    }
    selectingTree = wasSelecting;
}

// Adds one item for each chosen nested map and recurses into it, so alternatives not in use do not
// appear. Plain values get no item.
void ZavokParamsPanel::addTreeItems(const wxTreeItemId& parentItem, const ParameterVector& list,
                                    const parameter_map_t& values)
{
    std::vector<std::vector<unsigned>> groups;
    std::vector<unsigned> chosen;
    chooseMembers(list, values, groups, chosen);
    for (unsigned index : chosen)
    {
        if (index >= list.size())
            continue;
        const ParamDescriptor& d = list[index];
        if (!ky::isNestedMapType(getParameterString("type", d)))
            continue;
        // A map named "Source" with type name "Beam" is shown as "Source - Beam".
        std::wstring text = descriptorText(d, "name");
        std::wstring typeName;
        if (ky::getWStringParameter("type_name", d, typeName))
            text += L" - " + typeName;
        const std::string bind = getParameterString("bind", d);
        const wxTreeItemId item =
            treeCtrl->AppendItem(parentItem, text, -1, -1, new StringTreeItemData(bind));
        parameter_map_t nested;
        getParameter(bind, values, nested);
        // Must outlive the recursive call, since the sub-descriptors passed to it may lie in this
        // vector.
        ParameterVector storage;
        addTreeItems(item, getSubDescriptorVector(d, storage), nested);
    }
}

// Walks down one bind per step. If an entry is missing the selection stays as it was, though items
// passed on the way may be open by then.
void ZavokParamsPanel::selectPath(const std::vector<std::string>& target)
{
    if (!treeCtrl)
        return;
    wxTreeItemId item = treeCtrl->GetRootItem();
    if (!item.IsOk())
        return;
    for (const std::string& entry : target)
    {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = treeCtrl->GetFirstChild(item, cookie);
        while (child.IsOk() && itemBind(treeCtrl, child) != entry)
            child = treeCtrl->GetNextChild(item, cookie);
        if (!child.IsOk())
            return;
        treeCtrl->Expand(item);
        item = child;
    }
    // Raises the selection event, which enters the level unless selectingTree is set.
    treeCtrl->SelectItem(item);
    if (treeCtrl->ItemHasChildren(item))
        treeCtrl->Expand(item);
}

void ZavokParamsPanel::onTreeSelectionChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || selectingTree || item == lastTreeItem)
        return;
    lastTreeItem = item;
    // Entering a level destroys the editors of the current one, among them the button
    // whose click may have led here.
    callAfterGuarded([](ZavokParamsPanel& panel) {
        // Uses the member, not a captured item: rebuildTree may have cleared it meanwhile, and
        // after two quick selections the newer one counts.
        if (panel.lastTreeItem.IsOk())
            panel.showTreeLevel(panel.lastTreeItem);
    });
}

void ZavokParamsPanel::showTreeLevel(const wxTreeItemId& item)
{
    std::vector<std::string> binds;
    const wxTreeItemId root = treeCtrl->GetRootItem();
    // Climbs from the item to the root, which is left out. Inserting at the front gives the binds
    // from the top down.
    for (wxTreeItemId i = item; i.IsOk() && i != root; i = treeCtrl->GetItemParent(i))
        binds.insert(binds.begin(), itemBind(treeCtrl, i));

    // levels[0] keeps its values, and the deeper levels are copied out of it again on the way
    // down.
    resetLevels();
    ParameterVector list = descriptors;
    for (const std::string& entry : binds)
    {
        std::vector<std::vector<unsigned>> groups;
        std::vector<unsigned> chosen;
        chooseMembers(list, levels.back(), groups, chosen);
        const ParamDescriptor* d = nullptr;
        for (unsigned index : chosen)
            if (index < list.size() && getParameterString("bind", list[index]) == entry)
                d = &list[index];
        // The entry is not among the chosen descriptors: the walk ends and the last level reached
        // is shown.
        if (!d)
            break;
        parameter_map_t next;
        auto it = levels.back().find(entry);
        if (it != levels.back().end())
        {
            if (const parameter_map_t* map = boost::any_cast<parameter_map_t>(&it->second))
                next = *map;
        }
        else
        {
            std::string name;
            // A map not stored yet starts with its alternative's name only, so that the name is
            // there when its values are first written up.
            if (ky::getStringParameter("__descriptor_name__", *d, name))
                next["__descriptor_name__"] = name;
        }
        ParameterVector storage;
        // Copied before the swap, since `d` and perhaps the sub-descriptors lie in `list`. After
        // the swap `d` must not be used.
        ParameterVector nestedList = getSubDescriptorVector(*d, storage);
        list.swap(nestedList);
        levels.push_back(std::move(next));
        path.push_back(entry);
    }
    levelDescriptors = list;
    buildLevelControls(levelDescriptors, levels.back());
    layoutDirty = true;
    const parameter_map_t top = levels[0];
    setValues(top);
}

// The sending window carries the bind of its nested map as client data. Without a tree there are
// no levels to enter, and the click does nothing here.
void ZavokParamsPanel::onEnterNested(wxCommandEvent& event)
{
    if (!treeCtrl)
        return;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    auto* data = window ? dynamic_cast<wxStringClientData*>(window->GetClientObject()) : nullptr;
    if (!data)
        return;
    std::string bind;
    ky::toNarrow(data->GetData().ToStdWstring(), bind);
    // The tree's selection event enters the level and sets the path.
    std::vector<std::string> target = path;
    target.push_back(bind);
    selectPath(target);
}

void ZavokParamsPanel::setPagesFitSelection(bool fit)
{
    pagesFitSelection = fit;
    if (fit)
        fitNotebookToSelection();
    else if (wxNotebook* notebook = creator->getNotebook())
        notebook->SetFitToCurrentPage(false);
}

void ZavokParamsPanel::fitNotebookToSelection()
{
    wxNotebook* notebook = creator->getNotebook();
    if (!notebook)
        return;
    notebook->SetFitToCurrentPage(true);
    // GTK gives the tab row at least its scroll arrows and the widest tab: never less.
    int widest = 0;
    for (std::size_t page = 0; page < notebook->GetPageCount(); ++page)
        widest = std::max(widest, notebook->GetTextExtent(notebook->GetPageText(page)).x);
    // A widest tab text of 80 pixels gives a minimum width of 200; -1 leaves the height to the
    // notebook.
    notebook->SetMinSize(wxSize(widest + 120, -1));
}

// The callback hears of the new page before any relayout. Skip at the end leaves the event to
// other handlers.
void ZavokParamsPanel::onPageChanged(wxBookCtrlEvent& event)
{
    if (pageCallback)
        pageCallback(event.GetSelection());
    // The page shown may need another size than the one before: the notebook's best size
    // is computed afresh and the owner refits around it.
    if (pagesFitSelection)
    {
        layoutDirty = true;
        relayout();
    }
    event.Skip();
}

namespace
{
// Looks through this panel's own editors first, then depth first through its child panels. The
// first open pop-up found is the answer, null if there is none.
ZavokParamsWindow* findOpenPopup(const ZavokParamsPanel& panel)
{
    for (const auto& entry : panel.getEditors())
        if (auto* nested = dynamic_cast<NestedMapEditor*>(entry.second.get()))
            if (ZavokParamsWindow* popup = nested->getOpenPopup())
                return popup;
    for (const ZavokParamsPanel* child : panel.getChildPanels())
        if (ZavokParamsWindow* popup = findOpenPopup(*child))
            return popup;
    return nullptr;
}
} // namespace

void ZavokParamsPanel::forwardToPopup(int selection)
{
    if (ZavokParamsWindow* popup = findOpenPopup(*this))
        if (ZavokParamsPanel* form = popup->getParamsPanel())
            form->selectPage(selection);
}

// Page numbers out of range and the page already shown are ignored, so calls that pass a selection
// back and forth come to an end.
void ZavokParamsPanel::selectPage(int page)
{
    wxNotebook* notebook = creator->getNotebook();
    if (!notebook || page < 0 || page >= int(notebook->GetPageCount()) ||
        notebook->GetSelection() == page)
        return;
    notebook->ChangeSelection(page);
    // No page-change event comes: the size of the page now shown is taken here.
    if (pagesFitSelection)
    {
        layoutDirty = true;
        relayout();
    }
}

namespace
{
// The style the nested map was laid out with: a descriptor without "parameter_map_style" takes
// its panel's (the results panel shows each simulation as a tab that way).
std::string paramsPanelLayoutStyle(const ParamDescriptorGUI& editor, const NestedMapEditor* nested)
{
    // The descriptor's own style wins; the fallback applies only when it is empty and the editor
    // is a nested one.
    std::string style = getParameterString("parameter_map_style", editor.getDescriptor());
    if (style.empty() && nested)
        style = nested->layoutStyle();
    return style;
}
} // namespace

// Takes the first bind on this panel and passes the rest to the nested form. Returns whether the
// target was reached. For an editor that is not a parameter_map the path ends there with success,
// and further entries are not looked at.
bool ZavokParamsPanel::openPath(const std::vector<std::string>& target)
{
    if (target.empty())
        return false;
    auto it = editors.find(target[0]);
    if (it == editors.end())
        return false;
    ParamDescriptorGUI& editor = *it->second;
    if (editor.getType() != "parameter_map")
        return true;
    const std::vector<std::string> rest(target.begin() + 1, target.end());
    auto* nested = dynamic_cast<NestedMapEditor*>(&editor);
    const std::string mapStyle = paramsPanelLayoutStyle(editor, nested);
    if (mapStyle == "in_place")
    {
        // An in-place map opens nothing itself; the path goes on to a tab or pop-up inside it
        // (the results panel shows each simulation in place, its "Advanced" in a pop-up).
        ZavokParamsPanel* panel = nested ? nested->getNestedPanel() : nullptr;
        if (!panel || rest.empty())
            return false;
        // Inside an in-place map the next entry must itself be a parameter_map; a plain field
        // there gives false.
        const auto next = panel->editors.find(rest[0]);
        return next != panel->editors.end() && next->second->getType() == "parameter_map" &&
               panel->openPath(rest);
    }
    if (mapStyle == "tabbed")
    {
        wxNotebook* notebook = creator->getNotebook();
        const auto& binds = creator->getPageBinds();
        // The page binds stand in page order, so the position of the bind is the page number.
        auto page = std::find(binds.begin(), binds.end(), target[0]);
        if (!notebook || page == binds.end())
            return false;
        notebook->SetSelection(int(page - binds.begin()));
        ZavokParamsPanel* panel = nested ? nested->getNestedPanel() : nullptr;
        if (!panel)
            return false;
        return rest.empty() || panel->openPath(rest);
    }
    if (mapStyle == "popup")
    {
        ZavokParamsWindow* popup = nested ? nested->openPopup() : nullptr;
        if (!popup)
            return false;
        // The rest of the path is opened inside the pop-up before the click is posted; if that
        // fails, no click follows.
        if (!rest.empty() && !popup->openPath(rest))
            return false;
        if (wxWindow* button = nested->getEditButton())
        {
            // Posted: the dialog opens when the event is handled, not inside this call.
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            // Queues a copy of the event, so the local object may end with this call.
            wxPostEvent(button->GetEventHandler(), click);
        }
        return true;
    }
    return false;
}

// Adds the offset of each step on the way to `position`, which the caller must set to zero first.
// With a notebook at y 40, its page at 30 and the editor at 100, the result is 170. When it
// returns false, parts already added stay in.
bool ZavokParamsPanel::computeOffset(const std::vector<std::string>& target, int position[2])
{
    if (target.empty())
        return false;
    auto it = editors.find(target[0]);
    if (it == editors.end())
        return false;
    ParamDescriptorGUI& editor = *it->second;
    if (editor.getType() != "parameter_map")
    {
        wxPoint where(0, 0);
        editor.getPosition(where);
        position[0] += where.x;
        position[1] += where.y;
        return true;
    }
    auto* nested = dynamic_cast<NestedMapEditor*>(&editor);
    const std::string mapStyle = paramsPanelLayoutStyle(editor, nested);
    if (mapStyle == "tabbed")
    {
        wxNotebook* notebook = creator->getNotebook();
        if (!notebook)
            return false;
        position[0] += notebook->GetPosition().x;
        position[1] += notebook->GetPosition().y;
        const auto& binds = creator->getPageBinds();
        auto page = std::find(binds.begin(), binds.end(), target[0]);
        if (page == binds.end())
            return false;
        // Shows the page on the way, so the target is in view when the caller scrolls to it.
        notebook->SetSelection(int(page - binds.begin()));
        ZavokParamsPanel* panel = nested ? nested->getNestedPanel() : nullptr;
        if (!panel)
            return false;
        position[0] += panel->GetPosition().x;
        position[1] += panel->GetPosition().y;
        const std::vector<std::string> rest(target.begin() + 1, target.end());
        return rest.empty() || panel->computeOffset(rest, position);
    }
    // The offset ends at the button that opens the pop-up: what lies inside it is in another
    // window.
    if (mapStyle == "popup")
    {
        wxWindow* button = nested ? nested->getEditButton() : nullptr;
        if (!button)
            return false;
        position[0] += button->GetPosition().x;
        position[1] += button->GetPosition().y;
        return true;
    }
    return false;
}

// Always starts from the outermost panel, because a nested form's new size can change each one
// around it. Only the top panel's callback runs, after the thaw and only if something was laid
// out.
void ZavokParamsPanel::relayout()
{
    ZavokParamsPanel* top = this;
    while (top->parentPanel)
        top = top->parentPanel;
    top->Freeze();
    const bool changed = top->layoutIfDirty();
    top->Thaw();
    if (changed && top->layoutCallback)
        top->layoutCallback();
}

bool ZavokParamsPanel::layoutIfDirty()
{
    // A copy, so that the walk does not depend on the set staying unchanged.
    const std::set<ZavokParamsPanel*> children = childPanels;
    // Children come first: their sizes go into this panel's layout. Each child is visited even
    // after one has reported a change.
    for (ZavokParamsPanel* child : children)
        if (child->layoutIfDirty())
        {
            layoutDirty = true;
            // Lays out the windows between the child and this panel from the inside out, such as
            // the pages of a notebook.
            for (wxWindow* w = child; w && w != this; w = w->GetParent())
                w->Layout();
        }
    if (!layoutDirty)
        return false;
    // The notebook's cached best size first, so that the layout sees the pages as they are.
    wxNotebook* notebook = creator->getNotebook();
    if (notebook)
        notebook->InvalidateBestSize();
    Layout();
    if (notebook)
        notebook->Layout();
    layoutDirty = false;
    // True tells the parent panel to lay itself out as well, and relayout to run the callback.
    return true;
}

} // namespace ZavokInteractiveWidgets
