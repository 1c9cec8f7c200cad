/*
 * Connects the boundary panel to the boundary manager: panel events change the manager's maps, and
 * the results are shown in the panel again. Boundaries are known by their position, so adding,
 * removing or moving one also means refreshing or renumbering what refers to it. Most edits follow
 * one path: change the manager, refresh the lists, announce the change with `updating` set, then
 * call rebuildSolvers. That last step makes a fresh set of solvers from the current maps and shows
 * the couples and groups they detect. setGUIManager must supply a boundary manager before the
 * panel's edits have any effect.
 */
#include "bridges/ZavokBoundaryBridge.h"

#include "core/Descriptor.h"
#include "core/Translate.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "geometry/algorithms/UsedBoundariesAlgorithmValidator.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "widgets/BoundaryGroupGenerationDlg.h"
#include "widgets/ControlsStyle.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokParamsPanel.h"
#include "widgets_core/BoundaryReferenceRules.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace ZavokInteractiveWidgets
{

namespace
{
// The concrete manager this bridge works with. setGUIManager receives the base type and casts to
// this one, so a manager of another kind leaves the bridge idle.
typedef ky::geometry::Graph2DBoundaryGUIManager<ky::heat_conduction_2d::boundary_graph_t>
    boundary_manager_t;

// Runs parallel to boundaryResultKinds(): rebuildSolvers takes label k for kind k and translates
// it. A kind added there needs a label here at the same position, or the index runs past the
// array.
const char* const kindLabels[] = {"Flows", "Dew", "Mold"};

// Command events climb from child controls to the panel, so one handler sees the events of several
// controls. This tells them apart by the sending object, and a null control matches nothing.
bool isFrom(const wxEvent& event, const wxWindow* control)
{
    return control && event.GetEventObject() == control;
}
} // namespace

// Keeps the manager under its concrete type. It is null until setGUIManager gets a fitting
// manager, which is why most methods test it first.
class ZavokBoundaryBridge::Impl
{
public:
    boost::shared_ptr<boundary_manager_t> manager;
};

// The handlers are bound on the panel and the callbacks capture `this`, so the destructor has to
// undo each of them. No manager exists yet; the lists are filled later by setGUIManager.
ZavokBoundaryBridge::ZavokBoundaryBridge(
    ZavokBoundaryPanel* panel_, const std::vector<ky::heat_conduction_2d::ClimaticData>& data)
    : ZavokGraph2DBridge<double>(panel_), climaticData(data), alive(new bool(true)), impl(new Impl)
{
    panel_->Bind(wxEVT_LISTBOX, &ZavokBoundaryBridge::onBoundarySelected, this);
    panel_->Bind(wxEVT_LEFT_UP, &ZavokBoundaryBridge::onListClick, this);
    panel_->Bind(wxEVT_CHOICE, &ZavokBoundaryBridge::onPanelChoice, this);
    panel_->Bind(wxEVT_BUTTON, &ZavokBoundaryBridge::onPanelButton, this);
    panel_->setBoundaryChangedCallback([this] { onBoundaryEdited(); });
    panel_->setBoundaryListCallback([this](ParameterVector& out) { allBoundaries(out); });
    panel_->setClimaticData(climaticData);
}

// `alive` goes false first, so a change listener still held by a manager does nothing from here
// on. The callbacks are then detached from the manager and the panel, since both may outlive the
// bridge. `impl` is deleted last because the steps before it read it.
ZavokBoundaryBridge::~ZavokBoundaryBridge()
{
    *alive = false;
    if (impl->manager)
        impl->manager->setPickCallback(boost::function<void(int)>());
    if (ZavokBoundaryPanel* p = boundaryPanel())
    {
        // Unbind finds a handler by event type, method and object, so these four lines must mirror
        // the Bind calls of the constructor.
        p->Unbind(wxEVT_LISTBOX, &ZavokBoundaryBridge::onBoundarySelected, this);
        p->Unbind(wxEVT_LEFT_UP, &ZavokBoundaryBridge::onListClick, this);
        p->Unbind(wxEVT_CHOICE, &ZavokBoundaryBridge::onPanelChoice, this);
        p->Unbind(wxEVT_BUTTON, &ZavokBoundaryBridge::onPanelButton, this);
        p->setBoundaryChangedCallback(ZavokBoundaryPanel::boundary_changed_callback_t());
        p->setBoundaryListCallback(ZavokBoundaryPanel::boundary_list_callback_t());
        p->setCouplingCallback(ZavokBoundaryPanel::coupling_callback_t());
        p->setGroupingChangedCallback(ZavokBoundaryPanel::map_callback_t());
        p->setTimingChangedCallback(ZavokBoundaryPanel::map_callback_t());
        p->setIncreasedResistanceCallback(ZavokBoundaryPanel::map_callback_t());
    }
    delete impl;
}

ZavokBoundaryPanel* ZavokBoundaryBridge::boundaryPanel() const
{
    // The cast is unchecked. It holds because the constructor accepts nothing but a
    // ZavokBoundaryPanel, and the result can be null, which callers test.
    return static_cast<ZavokBoundaryPanel*>(panel.get());
}

// Replaces the manager. The old one loses its pick callback first, so picks made there no longer
// select rows in this panel. Solvers built from the old maps are dropped even when the new manager
// is null or of another type, and in that case the method ends there.
void ZavokBoundaryBridge::setGUIManager(boost::shared_ptr<manager_t> manager)
{
    if (impl->manager)
        impl->manager->setPickCallback(boost::function<void(int)>());
    ZavokGraph2DBridge<double>::setGUIManager(manager);
    impl->manager = boost::dynamic_pointer_cast<boundary_manager_t>(manager);
    solvers.clear();
    ZavokBoundaryPanel* p = boundaryPanel();
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    if (!m || !p)
        return;

    // The panel stores these callbacks, so they hold the manager weakly: a strong pointer would
    // keep a replaced manager alive. Once it is gone, the coupling callback answers with an empty
    // map and the others do nothing.
    const boost::weak_ptr<boundary_manager_t> weak = m;
    p->setCouplingCallback(
        [weak]
        {
            const auto locked = weak.lock();
            return locked ? locked->getBoundaryCoupling() : parameter_map_t();
        });
    // Grouping goes through a member, unlike the two callbacks below, because the solvers have to
    // be rebuilt after it.
    p->setGroupingChangedCallback([this](const parameter_map_t& map) { onGroupingEdited(map); });
    // These maps are saved with the project: their edits are announced like every other.
    p->setTimingChangedCallback(
        [weak](const parameter_map_t& map)
        {
            if (const auto locked = weak.lock())
            {
                locked->setBoundaryTiming(map);
                locked->notifyChange();
            }
        });
    p->setIncreasedResistanceCallback(
        [weak](const parameter_map_t& map)
        {
            if (const auto locked = weak.lock())
            {
                locked->setIncreasedResistance(map);
                locked->notifyChange();
            }
        });
    // The manager may outlive the window. The weak reference turns null when the panel is
    // destroyed, and a later pick is then ignored.
    const wxWeakRef<wxWindow> panelRef(p);
    m->setPickCallback(
        [panelRef](int index)
        {
            if (wxWindow* w = panelRef.get())
                static_cast<ZavokBoundaryPanel*>(w)->postBoundarySelection(index);
        });
    // A manager that was replaced keeps the listener; it then does nothing.
    const boost::weak_ptr<bool> living = alive;
    // Used only for comparison and never dereferenced, so it may dangle. After a switch from
    // manager A to manager B, the listener on A compares A with B and stays silent. Capturing the
    // shared pointer instead would make the manager own itself through its listener.
    const boundary_manager_t* raw = m.get();
    m->addChangeListener(
        [this, living, raw]
        {
            const auto on = living.lock();
            if (on && *on && impl->manager.get() == raw)
                onManagerChanged();
        });

    // The panel is filled from the manager's own state, starting with the boundary that was
    // current there. The solvers come last, since they add their info text and detected lists to
    // the filled panel.
    const int b = m->currentBoundary;
    refreshBoundaryNames(b);
    showCurrentBoundary();
    refreshCouples();
    p->setParamsPanelValues(m->getBoundaryGrouping());
    p->setTimingValues(m->getBoundaryTiming());
    refreshIncreasedResistanceChoices();
    rebuildSolvers();
}

// The units are kept here as well as in the panel because the dialogs opened by this class receive
// them too.
void ZavokBoundaryBridge::setUnitsManager(boost::shared_ptr<ky::UnitsManager> units)
{
    unitsManager = units;
    if (ZavokBoundaryPanel* p = boundaryPanel())
        p->setUnitsManager(units);
}

// Refreshes names and the choices made from them. The row selected in the list is kept as it is,
// rather than being taken from the manager's current boundary.
void ZavokBoundaryBridge::refreshLists()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    if (!p || !impl->manager)
        return;
    refreshBoundaryNames(p->getBoundaryList()->GetSelection());
    refreshIncreasedResistanceChoices();
    refreshCouples();
}

// Works on the solvers of the last rebuild and does not build new ones. If that rebuild failed,
// the validator gets an empty list.
void ZavokBoundaryBridge::showUsedBoundaries()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    if (!p)
        return;
    ky::heat_conduction_2d::used_boundaries_validator_t validator("used_boundaries", solvers);
    validator.validate();
    ControlsStyle style;
    style.fixedWidthTabs = false;
    ZavokParamsScrolledDlg dialog(p->GetParent(), validator.getDescriptors(),
                                  validator.getParameterMap(), style, std::wstring(), unitsManager);
    // Wide enough for the whole table (a cut column shows no scroll bar under GTK's overlay
    // bars until the pointer finds it), never below 900 x 400 nor beyond the screen.
    wxScrolledWindow* form = dialog.getScrolledWindow();
    // Layout must run before the sizes are read, or the form's client area may not match the
    // dialog yet.
    dialog.Layout();
    // Virtual size plus everything around the form's client area gives the dialog size that needs
    // no scrolling. With a virtual size of 1200 x 300, a dialog of 600 x 500 and a client area of
    // 580 x 420, this is 1220 x 380. The height is then raised to 400, and a screen 1024 wide
    // would cut the width to 1024, because the screen limit is applied last.
    const wxSize fitted = form->GetVirtualSize() + dialog.GetSize() - form->GetClientSize();
    const wxRect screen = wxDisplay(&dialog).GetClientArea();
    dialog.SetSize(std::min(std::max(fitted.x, 900), screen.width),
                   std::min(std::max(fitted.y, 400), screen.height));
    dialog.CentreOnParent();
    dialog.SetTitle(_("Used Boundaries"));
    dialog.ShowModal();
}

// ---- list ---------------------------------------------------------------------------------

int ZavokBoundaryBridge::currentBoundary() const
{
    // Without a manager the answer is -1, the same value that stands for no boundary elsewhere in
    // this class.
    return impl->manager ? impl->manager->currentBoundary : -1;
}

// Position i in `out` is boundary i. removeBoundary and moveBoundary rely on this when they write
// changed maps back by index.
void ZavokBoundaryBridge::allBoundaries(ParameterVector& out) const
{
    out.clear();
    if (!impl->manager)
        return;
    const int count = impl->manager->getBoundaryCount();
    for (int i = 0; i < count; ++i)
        out.push_back(impl->manager->getBoundary(i));
}

// Names come in boundary order, so a name's position is also the boundary's index. Equal names are
// kept as separate entries.
std::vector<std::wstring> ZavokBoundaryBridge::boundaryNames() const
{
    std::vector<std::wstring> names;
    ParameterVector maps;
    allBoundaries(maps);
    for (const parameter_map_t& map : maps)
        names.push_back(getParameterWString("name", map));
    return names;
}

void ZavokBoundaryBridge::refreshBoundaryNames(int selection)
{
    if (ZavokBoundaryPanel* p = boundaryPanel())
        p->setBoundaryNames(boundaryNames(), selection);
}

void ZavokBoundaryBridge::refreshIncreasedResistanceChoices()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    if (p && impl->manager)
        p->setIncreasedResistance(boundaryNames(), impl->manager->getIncreasedResistance());
}

// The labels are built from both the couples and the boundary names, so this is needed after a
// rename as well as after a change of the couples.
void ZavokBoundaryBridge::refreshCouples()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    if (!p || !impl->manager)
        return;
    const parameter_map_t coupling = impl->manager->getBoundaryCoupling();
    p->setCoupleChoices(coupleLabels(coupling, boundaryNames()), mainCouple(coupling));
}

// Shows the manager's current boundary. An index outside the range, such as -1 after the last
// boundary was removed, clears the panel with an empty map.
void ZavokBoundaryBridge::showCurrentBoundary()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    if (!p || !impl->manager)
        return;
    const int c = impl->manager->currentBoundary;
    if (c >= 0 && c < impl->manager->getBoundaryCount())
        p->setBoundary(impl->manager->getBoundary(c), c);
    else
        p->setBoundary(parameter_map_t(), -1);
}

void ZavokBoundaryBridge::showMessage(const std::wstring& caption, const std::wstring& text)
{
    wxMessageBox(text, caption, wxOK | wxCENTRE);
}

// Checks the row selected in the panel's list, whereas selectedBoundaryOrError checks the
// manager's current index. The assign tools use this one.
bool ZavokBoundaryBridge::requireSelectedBoundary()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    if (p && p->getBoundaryList()->GetSelection() != wxNOT_FOUND)
        return true;
    showMessage(ky::translate("Error"), ky::translate("Please select a boundary from the list."));
    return false;
}

// Makes the selected row current and shows it. Nothing in the project changes, so there is no
// notification and no rebuild.
void ZavokBoundaryBridge::onBoundarySelected(wxCommandEvent& event)
{
    event.Skip();
    ZavokBoundaryPanel* p = boundaryPanel();
    if (!p || !impl->manager || !isFrom(event, p->getBoundaryList()))
        return;
    // With no row selected GetSelection gives -1, which the range test below rejects along with
    // rows the manager does not have.
    const int a = p->getBoundaryList()->GetSelection();
    if (a < 0 || a >= impl->manager->getBoundaryCount())
        return;
    impl->manager->currentBoundary = a;
    p->setBoundary(impl->manager->getBoundary(a), a);
}

// Turns a click into a selection, so clicking the row that is already selected shows its boundary
// again. The handler is called directly and applies its own range checks.
void ZavokBoundaryBridge::onListClick(wxMouseEvent& event)
{
    event.Skip();
    ZavokBoundaryPanel* p = boundaryPanel();
    if (!p || !isFrom(event, p->getBoundaryList()))
        return;
    wxCommandEvent selection(wxEVT_LISTBOX, p->getBoundaryList()->GetId());
    // Without the event object, isFrom would reject this hand-made event.
    selection.SetEventObject(p->getBoundaryList());
    onBoundarySelected(selection);
}

// Stores what the panel holds, announces it and rebuilds the solvers. A change of the type choice
// also comes through here.
void ZavokBoundaryBridge::onBoundaryEdited()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    if (!p || !m)
        return;
    // The edit belongs to the boundary the panel was showing, whatever the list shows now.
    const parameter_map_t edited = p->getBoundary();
    // The target comes from the "id" in the edited map. An edit whose id is missing, unreadable or
    // out of range, such as 5 with five boundaries, is dropped.
    int id = -1;
    if (!readIndex(edited, "id", id) || id < 0 || id >= m->getBoundaryCount())
        return;
    // Copied before setBoundary overwrites it, since the name comparison below needs the earlier
    // name.
    const parameter_map_t old = m->getBoundary(id);
    m->currentBoundary = id;
    m->setBoundary(id, edited);
    if (getParameterWString("name", old) != getParameterWString("name", edited))
    {
        refreshBoundaryNames(id);
        refreshCouples();
    }
    if (changeCallback)
        changeCallback();
    // Keeps onManagerChanged from reacting to this notification; otherwise a changed contact table
    // would cause one rebuild there and a second one below.
    updating = true;
    m->notifyChange();
    refreshIncreasedResistanceChoices();
    updating = false;
    rebuildSolvers();
}

// Listens to changes made outside this class, such as drawing. The solvers depend on which
// boundaries touch and which are used, so they are rebuilt only when the contact table says it
// changed. The bridge's own edits set `updating` and rebuild by themselves.
void ZavokBoundaryBridge::onManagerChanged()
{
    if (updating || !impl->manager)
        return;
    const auto table = impl->manager->getContactTable();
    if (table && table->hasChanged())
    {
        table->clearChanged();
        rebuildSolvers();
    }
}

// Announces a change without triggering onManagerChanged. The earlier flag is restored rather than
// cleared, so a call inside a longer update does not end that update's protection. The manager
// must not be null.
void ZavokBoundaryBridge::notifyOwnChange()
{
    const bool was = updating;
    updating = true;
    impl->manager->notifyChange();
    updating = was;
}

void ZavokBoundaryBridge::storeCoupling(const parameter_map_t& coupling)
{
    impl->manager->setBoundaryCoupling(coupling);
}

// The new index is made current before the refresh, because showCurrentBoundary reads it from the
// manager.
void ZavokBoundaryBridge::addBoundary()
{
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    const int n = m->addBoundary(ky::translate("New boundary"));
    m->currentBoundary = n;
    refreshBoundaryNames(n);
    showCurrentBoundary();
    refreshIncreasedResistanceChoices();
    notifyOwnChange();
    if (changeCallback)
        changeCallback();
    rebuildSolvers();
}

// Returns the manager's current index, or shows a message and returns -1. Callers stop silently on
// -1, as the user has already been told. The manager must not be null.
int ZavokBoundaryBridge::selectedBoundaryOrError()
{
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    const int current = m->currentBoundary;
    if (current >= 0 && current < m->getBoundaryCount())
        return current;
    showMessage(ky::translate("Error"), ky::translate("Please select a boundary from the list."));
    return -1;
}

// Everything that refers to the boundary is adjusted while it still exists and the old numbering
// holds; only then is it removed. Reversing this would make `r` and the names point at the wrong
// entries.
void ZavokBoundaryBridge::removeBoundary()
{
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    const int r = selectedBoundaryOrError();
    if (r < 0)
        return;
    const message_sink_t sink = [this](const std::wstring& caption, const std::wstring& text)
    { showMessage(caption, text); };
    // Several steps leave the manager half changed, so its notifications are ignored until the
    // lists have been refreshed.
    updating = true;
    parameter_map_t coupling = m->getBoundaryCoupling();
    removeBoundaryFromCouples(coupling, r, boundaryNames(), sink);
    storeCoupling(coupling);

    parameter_map_t settings = m->getIncreasedResistance();
    removeBoundaryFromIncreasedResistance(settings, r, sink);
    m->setIncreasedResistance(settings);

    // Dependants take over the values of their base before it goes.
    ParameterVector maps;
    // The helper changes the copies and returns the indexes it touched, so only those boundaries
    // are written back.
    allBoundaries(maps);
    for (int i : removeBoundaryFromBases(maps, r, sink))
        m->setBoundary(i, maps[static_cast<std::size_t>(i)]);

    m->removeBoundary(r);
    const int count = m->getBoundaryCount();
    // Keeps the current index in range. Removing boundary 2 of three leaves a count of 2, and the
    // current index becomes 1. Removing the only boundary gives -1, which clears the panel.
    if (m->currentBoundary >= count)
        m->currentBoundary = count - 1;
    refreshBoundaryNames(m->currentBoundary);
    showCurrentBoundary();
    refreshIncreasedResistanceChoices();
    refreshCouples();
    updating = false;
    if (changeCallback)
        changeCallback();
    rebuildSolvers();
}

// Copies the current boundary and makes the copy current. If the manager answers -1, there is no
// copy and nothing is refreshed or announced.
void ZavokBoundaryBridge::cloneBoundary()
{
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    const int a = selectedBoundaryOrError();
    if (a < 0)
        return;
    const int n = m->duplicateBoundary(a);
    if (n == -1)
        return;
    m->currentBoundary = n;
    refreshBoundaryNames(n);
    showCurrentBoundary();
    refreshIncreasedResistanceChoices();
    notifyOwnChange();
    if (changeCallback)
        changeCallback();
    rebuildSolvers();
}

// Swaps the current boundary with its neighbour: -1 moves it up, +1 moves it down. At either end
// nothing happens: with four boundaries, moving number 3 down gives 4, which is out of range.
void ZavokBoundaryBridge::moveBoundary(int direction)
{
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    const int a = selectedBoundaryOrError();
    if (a < 0)
        return;
    const int count = m->getBoundaryCount();
    const int b = a + direction;
    if (b < 0 || b >= count)
        return;
    updating = true;
    parameter_map_t coupling = m->getBoundaryCoupling();
    // Couples store positions, so they must follow the swap. With boundaries 1 and 2 exchanged, a
    // couple of 0 and 2 has to become 0 and 1 to mean the same pair.
    swapBoundariesInCouples(coupling, a, b);
    storeCoupling(coupling);
    m->swapBoundaries(a, b);
    m->currentBoundary = b;
    refreshBoundaryNames(b);
    showCurrentBoundary();

    parameter_map_t settings = m->getIncreasedResistance();
    swapBoundariesInIncreasedResistance(settings, a, b);
    m->setIncreasedResistance(settings);
    ParameterVector maps;
    // Read after the manager has swapped the boundaries, so the maps are in the new order and the
    // returned indexes can be written back directly.
    allBoundaries(maps);
    for (int i : swapBoundariesInBases(maps, a, b))
        m->setBoundary(i, maps[static_cast<std::size_t>(i)]);
    // Shown a second time because the step above may have changed the map of the displayed
    // boundary.
    showCurrentBoundary();
    refreshIncreasedResistanceChoices();
    refreshCouples();
    updating = false;
    rebuildSolvers();
}

// ---- panel events ---------------------------------------------------------------------------

void ZavokBoundaryBridge::onPanelButton(wxCommandEvent& event)
{
    ZavokBoundaryPanel* p = boundaryPanel();
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    if (!p || !m)
    {
        event.Skip();
        return;
    }
    const wxObject* source = event.GetEventObject();
    if (source == p->getAssignLineButton() || source == p->getAssignStripButton())
    {
        if (!requireSelectedBoundary())
        {
            // The assign tool is not entered without a boundary, so the button must not stay
            // pressed.
            p->resetToolButtons();
            return;
        }
        m->setMode(source == p->getAssignLineButton() ? boundary_manager_t::AssignSegment
                                                      : boundary_manager_t::AssignStrip);
    }
    else if (source == p->getClearAllButton())
    {
        if (wxMessageBox(_("Do you really want to clear every assigned boundary?"), _("Warning"),
                         wxYES_NO | wxCENTRE, p) == wxYES)
            m->clearBoundaries();
    }
    else if (source == p->getGetBoundaryButton())
        m->setMode(boundary_manager_t::Pick);
    else if (source == p->getAddBoundaryButton())
        addBoundary();
    else if (source == p->getRemoveBoundaryButton())
        removeBoundary();
    else if (source == p->getCloneBoundaryButton())
        cloneBoundary();
    else if (source == p->getMoveUpButton())
        moveBoundary(-1);
    else if (source == p->getMoveDownButton())
        moveBoundary(+1);
    else if (source == p->getAddCoupleButton())
        editCouple(-1);
    else if (source == p->getEditCoupleButton())
    {
        const int s = p->getCouplesList()->GetSelection();
        // The test matters because editCouple takes -1 as a request for a new couple; without it,
        // Edit with no selection would open the dialog for adding one.
        if (s >= 0)
            editCouple(s);
    }
    else if (source == p->getRemoveCoupleButton())
    {
        const int s = p->getCouplesList()->GetSelection();
        parameter_map_t coupling = m->getBoundaryCoupling();
        std::vector<BoundaryCouple> couples = couplesOf(coupling);
        if (s >= 0 && s < static_cast<int>(couples.size()))
        {
            couples.erase(couples.begin() + s);
            setCouples(coupling, couples);
            // Called once the shortened list is in the map, with the old position `s`, so that
            // what refers to couples by position can be adjusted before the map is stored.
            coupleRemoved(coupling, s,
                          [this](const std::wstring& caption, const std::wstring& text)
                          { showMessage(caption, text); });
            storeCoupling(coupling);
            notifyOwnChange();
            refreshCouples();
            rebuildSolvers();
        }
    }
    else if (source == p->getEditGroupsButton())
    {
        generateGroup();
        // The shown boundary may be among those that just received the group name, so it is read
        // again.
        showCurrentBoundary();
    }
    event.Skip();
}

void ZavokBoundaryBridge::onPanelChoice(wxCommandEvent& event)
{
    event.Skip();
    ZavokBoundaryPanel* p = boundaryPanel();
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    if (!p || !m)
        return;
    // The panel stored the new type in its copy only: it reaches the boundary here, as every
    // other edit of the panel does.
    if (isFrom(event, p->getTypeChoice()))
    {
        onBoundaryEdited();
        return;
    }
    if (!isFrom(event, p->getMainCoupleChoice()))
        return;
    parameter_map_t coupling = m->getBoundaryCoupling();
    // The main couple is stored as its position in the list of couples.
    coupling["int_ext_couple"] = p->getMainCoupleChoice()->GetSelection();
    storeCoupling(coupling);
    notifyOwnChange();
    rebuildSolvers();
}

void ZavokBoundaryBridge::onGroupingEdited(const parameter_map_t& grouping)
{
    if (!impl->manager)
        return;
    impl->manager->setBoundaryGrouping(grouping);
    notifyOwnChange();
    rebuildSolvers();
}

// ---- couples and groups ---------------------------------------------------------------------

void ZavokBoundaryBridge::editCouple(int index)
{
    ZavokBoundaryPanel* p = boundaryPanel();
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    if (!p || !m)
        return;
    const std::vector<std::wstring> names = boundaryNames();
    std::vector<std::pair<std::wstring, std::string>> choices;
    // Each choice pairs the visible name with the boundary's index as text, so two boundaries of
    // the same name remain distinct.
    for (std::size_t i = 0; i < names.size(); ++i)
        choices.emplace_back(names[i], std::to_string(i));
    std::string internalDefault = "0";
    std::string externalDefault = "0";
    parameter_map_t coupling = m->getBoundaryCoupling();
    const std::vector<BoundaryCouple> couples = couplesOf(coupling);
    // A stored couple presets the dialog only when both its ids are set; otherwise both choices
    // start at boundary 0.
    if (index >= 0 && index < static_cast<int>(couples.size()) &&
        couples[static_cast<std::size_t>(index)].internalId >= 0 &&
        couples[static_cast<std::size_t>(index)].externalId >= 0)
    {
        internalDefault = std::to_string(couples[static_cast<std::size_t>(index)].internalId);
        externalDefault = std::to_string(couples[static_cast<std::size_t>(index)].externalId);
    }
    ParamDescriptor internal =
        ky::makeDescriptor("internal_id", "Internal boundary", "choice", internalDefault);
    internal["choices"] = choices;
    ParamDescriptor external =
        ky::makeDescriptor("external_id", "External boundary", "choice", externalDefault);
    external["choices"] = choices;

    // Declared outside the block so that the values survive the dialog, which is destroyed before
    // any error message appears.
    parameter_map_t values;
    {
        ZavokParamsDlg dialog(p, ParameterVector{internal, external}, parameter_map_t(),
                              ControlsStyle(), std::wstring(), unitsManager);
        dialog.SetTitle(_("Boundary coupling"));
        if (dialog.ShowModal() != wxID_OK)
            return;
        values = dialog.getParamsPanel()->commitValues();
    }
    const int count = static_cast<int>(names.size());
    int internalId = -1;
    int externalId = -1;
    // A value that cannot be read or lies beyond the last boundary becomes -1, so coupleError
    // receives either a valid index or -1.
    if (!readIndex(values, "internal_id", internalId) || internalId >= count)
        internalId = -1;
    if (!readIndex(values, "external_id", externalId) || externalId >= count)
        externalId = -1;
    const std::wstring error = coupleError(coupling, index, internalId, externalId);
    if (!error.empty())
    {
        showMessage(ky::translate("Error"), error);
        return;
    }
    putCouple(coupling, index, internalId, externalId);
    storeCoupling(coupling);
    notifyOwnChange();
    refreshCouples();
    rebuildSolvers();
}

// Gives the chosen boundaries a common group name and switches the grouping to use it. Cancelling
// the dialog leaves everything as it was.
void ZavokBoundaryBridge::generateGroup()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    if (!p || !m)
        return;
    std::vector<int> selected;
    std::wstring name;
    {
        BoundaryGroupGenerationDlg dialog(p, boundaryNames());
        if (dialog.ShowModal() != wxID_OK)
            return;
        selected = dialog.getSelected();
        name = dialog.getGroupName();
    }
    parameter_map_t grouping = m->getBoundaryGrouping();
    // The group names written below count only when grouping goes by "group", so the mode is set
    // along with them.
    grouping["group_by"] = std::string("group");
    m->setBoundaryGrouping(grouping);
    p->setParamsPanelValues(m->getBoundaryGrouping());
    const int count = m->getBoundaryCount();
    for (int i : selected)
        if (i >= 0 && i < count)
        {
            parameter_map_t map = m->getBoundary(i);
            map["group"] = name;
            m->setBoundary(i, map);
        }
    // One notification and one rebuild cover the whole selection, instead of one for each
    // boundary.
    notifyOwnChange();
    rebuildSolvers();
}

// ---- solvers --------------------------------------------------------------------------------

void ZavokBoundaryBridge::rebuildSolvers()
{
    ZavokBoundaryPanel* p = boundaryPanel();
    const boost::shared_ptr<boundary_manager_t> m = impl->manager;
    if (!p || !m)
        return;
    ++rebuildCount;
    p->setInfoText(std::wstring());
    // Brought up to date first: the solvers ask it while they are built.
    if (const auto table = m->getContactTable())
        table->clearChanged();

    ParameterVector maps;
    allBoundaries(maps);
    const parameter_map_t coupling = m->getBoundaryCoupling();
    const parameter_map_t grouping = m->getBoundaryGrouping();
    const parameter_map_t timing = m->getBoundaryTiming();
    // The solvers keep these callbacks, so they hold the manager weakly. Once it is gone, they
    // answer that nothing touches and nothing is used.
    const boost::weak_ptr<boundary_manager_t> weak = m;
    const ky::heat_conduction_2d::BoundarySolver::AdjacencyCallback touch = [weak](int a, int b)
    {
        const auto locked = weak.lock();
        return locked && locked->getContactTable()->inContact(a, b);
    };
    const ky::heat_conduction_2d::BoundarySolver::BoundaryFilter used = [weak](int i)
    {
        const auto locked = weak.lock();
        return locked && locked->getContactTable()->isUsed(i);
    };

    // Emptied before building, so results of an earlier state cannot mix with the new ones.
    solvers.clear();
    std::wstring info;
    const std::vector<std::string>& kinds = boundaryResultKinds();
    try
    {
        for (std::size_t k = 0; k < kinds.size(); ++k)
        {
            auto solver = boost::make_shared<ky::heat_conduction_2d::BoundarySolver>(
                maps, coupling, grouping, timing, climaticData, touch, used, kinds[k],
                ky::translate(kindLabels[k]));
            // A later warning replaces an earlier one: if the first and the third solver both
            // warn, the panel shows the third one's text.
            if (!solver->getWarning().empty())
                info = solver->getWarning();
            solvers.push_back(solver);
        }
    }
    catch (const std::exception& e)
    {
        // Damaged maps end here too: the edit stands, the panel says why nothing is detected.
        info = wxGetTranslation(wxString::FromUTF8(e.what())).ToStdWstring();
        // All or nothing: if the third solver fails, the two finished ones are dropped as well,
        // and the detected lists below are emptied.
        solvers.clear();
    }
    p->setInfoText(info);

    const std::vector<std::wstring> names = boundaryNames();
    // Clears the lists of the previous run. The early return also protects the front() call below,
    // which needs at least one solver.
    if (solvers.empty())
    {
        p->setDetectedCouples(std::vector<std::pair<int, int>>(), names);
        p->setDetectedGroups(std::vector<std::vector<int>>(), std::vector<std::wstring>(), names);
        return;
    }
    std::vector<std::vector<std::pair<int, int>>> perSolver;
    for (const solver_ptr& solver : solvers)
        perSolver.push_back(solver->getDiscoveredCouplings());
    // The kinds may find different couples, so the panel gets their union.
    p->setDetectedCouples(unionOfCouples(perSolver), names);
    // Groups are taken from the first solver alone. The reference points into that solver, so
    // `solvers` must not change while it is in use.
    const std::vector<std::vector<int>>& groups = solvers.front()->getGroups();
    p->setDetectedGroups(groups, detectedGroupNames(groups, maps), names);
}

} // namespace ZavokInteractiveWidgets
