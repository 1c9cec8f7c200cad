#include "bridges/ZavokConstructionMaterialsBridge.h"

#include "editing/Graph2DCyclicGUIManager.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"

#include <boost/make_shared.hpp>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

namespace
{

typedef ky::heat_conduction_2d::Material Material;
typedef ky::geometry::Graph2DCyclicGUIManager<ky::geometry::lines_graph_t,
                                              ky::heat_conduction_2d::areas_graph_t>
    areas_manager_t;
typedef ky::heat_conduction_2d::areas_graph_t::Cycle Cycle;
typedef ky::heat_conduction_2d::areas_graph_t::Arch Arch;

boost::shared_ptr<areas_manager_t>
areasManager(const boost::shared_ptr<ky::geometry::Graph2DGUIManagerBase<double>>& m)
{
    return boost::dynamic_pointer_cast<areas_manager_t>(m);
}

bool isSegmentType(int type)
{
    return type == Material::standard_segment || type == Material::rsb_segment_10077;
}

/// The areas and segments whose material satisfies `compare` against the reference; the
/// arches of every area are looked at, whether the area matched or not.
void collectMatchingItems(const areas_manager_t& manager,
                          const ZavokConstructionMaterialsBridge::comparison_t& compare,
                          const Material& reference, std::list<Cycle*>& areas,
                          std::list<Arch*>& arches)
{
    if (!manager.cyclicGraph)
        return;
    for (Cycle* cycle : manager.cyclicGraph->cycles)
    {
        if (!cycle)
            continue;
        if (compare(static_cast<const Material&>(*cycle), reference))
            areas.push_back(cycle);
        for (Arch* arch : cycle->archList)
            if (arch && arch->material && compare(*arch->material, reference))
                arches.push_back(arch);
    }
}

} // namespace

ZavokConstructionMaterialsBridge::ZavokConstructionMaterialsBridge(
    ZavokConstructionMaterialsPanel* panel_)
    : ZavokGraph2DBridge<double>(panel_)
{
    panel_->Bind(wxEVT_BUTTON, &ZavokConstructionMaterialsBridge::onPanelButton, this);
    panel_->Bind(wxEVT_CHOICE, &ZavokConstructionMaterialsBridge::onPanelChoice, this);
    panel_->Bind(wxEVT_KILL_FOCUS, &ZavokConstructionMaterialsBridge::onPanelEdit, this);
    panel_->Bind(wxEVT_TEXT_ENTER, &ZavokConstructionMaterialsBridge::onPanelTextEnter, this);
    panel_->Bind(wxEVT_COLOURPICKER_CHANGED, &ZavokConstructionMaterialsBridge::onPanelColour,
                 this);
    panel_->imageRemoved = [this](int l, int i) { onTextureRemoved(l, i); };
    panel_->materialTakenFromLibrary = [this] { pushMaterial(); };
    panel_->applyToSameName = [this](const Material& m) { applyToMaterialsWithSameName(m); };
    panel_->applyToSameAppearance = [this](const Material& m)
    { applyToMaterialsWithSameAppearance(m); };
    panel_->applyThicknessToAll = [this] { applyThicknessToAll(); };
}

ZavokConstructionMaterialsBridge::~ZavokConstructionMaterialsBridge()
{
    if (auto* p = materialsPanel())
    {
        p->Unbind(wxEVT_BUTTON, &ZavokConstructionMaterialsBridge::onPanelButton, this);
        p->Unbind(wxEVT_CHOICE, &ZavokConstructionMaterialsBridge::onPanelChoice, this);
        p->Unbind(wxEVT_KILL_FOCUS, &ZavokConstructionMaterialsBridge::onPanelEdit, this);
        p->Unbind(wxEVT_TEXT_ENTER, &ZavokConstructionMaterialsBridge::onPanelTextEnter, this);
        p->Unbind(wxEVT_COLOURPICKER_CHANGED, &ZavokConstructionMaterialsBridge::onPanelColour,
                  this);
        p->imageRemoved.clear();
        p->materialTakenFromLibrary.clear();
        p->applyToSameName.clear();
        p->applyToSameAppearance.clear();
        p->applyThicknessToAll.clear();
    }
    if (auto manager = areasManager(guiManager))
    {
        manager->setMaterialPickedCallback(boost::function<void(const Material&)>());
        manager->setSelectionChangedCallback(boost::function<void()>());
    }
}

ZavokConstructionMaterialsPanel* ZavokConstructionMaterialsBridge::materialsPanel() const
{
    return static_cast<ZavokConstructionMaterialsPanel*>(panel.get());
}

void ZavokConstructionMaterialsBridge::setGUIManager(boost::shared_ptr<manager_t> manager)
{
    if (auto old = areasManager(guiManager))
    {
        old->setMaterialPickedCallback(boost::function<void(const Material&)>());
        old->setSelectionChangedCallback(boost::function<void()>());
    }
    guiManager = manager;
    auto areas = areasManager(manager);
    auto* p = materialsPanel();
    if (!areas || !p)
        return;
    areas->setMaterialPickedCallback(
        [this](const Material& m)
        {
            if (auto* target = materialsPanel())
                target->setMaterial(m);
        });
    p->setMaterial(areas->currentCell);
    // A project's areas are edited with every row of their type, mass and heat included.
    p->refreshFromMaterial();
    areas->setSelectionChangedCallback([this] { onModifyStarted(); });
}

void ZavokConstructionMaterialsBridge::onModifyStarted()
{
    if (auto* p = materialsPanel())
        p->enterPickMode();
    if (changeCallback)
        changeCallback();
}

void ZavokConstructionMaterialsBridge::runUndoStep(bool redoStep)
{
    auto areas = areasManager(guiManager);
    if (!areas)
    {
        if (redoStep)
            ZavokGraph2DBridge<double>::redo();
        else
            ZavokGraph2DBridge<double>::undo();
        return;
    }
    Cycle* modified = areas->mode == areas_manager_t::Select ? areas->selectedCycle : nullptr;
    const Material before = modified ? static_cast<const Material&>(*modified) : Material();
    if (redoStep)
        areas->redo();
    else
        areas->undo();
    if (!modified)
        return;
    const bool changed =
        areas->selectedCycle != modified || !(static_cast<const Material&>(*modified) == before);
    if (!changed)
        return;
    if (auto* p = materialsPanel())
        p->refreshControls();
    if (changeCallback)
        changeCallback();
}

void ZavokConstructionMaterialsBridge::undo()
{
    runUndoStep(false);
}

void ZavokConstructionMaterialsBridge::redo()
{
    runUndoStep(true);
}

void ZavokConstructionMaterialsBridge::onPanelButton(wxCommandEvent& event)
{
    event.Skip();
    auto areas = areasManager(guiManager);
    auto* p = materialsPanel();
    if (!areas || !p)
        return;
    const wxObject* source = event.GetEventObject();
    const int id = event.GetId();
    auto is = [&](const wxWindow* w) { return w && (source == w || id == w->GetId()); };
    typedef ZavokConstructionMaterialsPanel P;
    if (is(p->toolButton(P::toolAssign)))
        areas->setMode(1);
    else if (is(p->toolButton(P::toolErase)))
        areas->setMode(2);
    else if (is(p->toolButton(P::toolEraseSegment)))
        areas->setMode(3);
    else if (is(p->toolButton(P::toolEraseAll)))
    {
        if (wxMessageBox(_("Do you really want to erase all the assigned materials? This "
                           "operation is not undoable."),
                         _("Warning"), wxYES_NO, p) == wxYES)
        {
            areas->resetGraph();
            if (changeCallback)
                changeCallback();
        }
    }
    else if (is(p->toolButton(P::toolModify)))
        areas->setMode(4);
    else if (is(p->toolButton(P::toolGet)))
        areas->setMode(5);
    else if (is(p->getTextureButton()) || is(p->getClearTextureButton()))
        pushMaterial();
    else if (is(p->getOkButton()))
    {
        pushMaterial();
        areas->setMode(4);
        if (changeCallback)
            changeCallback();
    }
}

void ZavokConstructionMaterialsBridge::onPanelChoice(wxCommandEvent& event)
{
    event.Skip();
    auto areas = areasManager(guiManager);
    auto* p = materialsPanel();
    if (!areas || !p)
        return;
    const bool typeChoice = event.GetEventObject() == p->getTypeChoice() ||
                            event.GetId() == p->getTypeChoice()->GetId();
    if (typeChoice && areas->getHighlightedItem())
    {
        // The type chosen, whether or not the panel kept it.
        const auto& codes = p->getTypeCodes();
        const int position = event.GetInt();
        const int chosen = position >= 0 && position < static_cast<int>(codes.size())
                               ? codes[static_cast<std::size_t>(position)]
                               : p->currentMaterialRef().type;
        if (isSegmentType(chosen) != isSegmentType(areas->currentCell.type))
        {
            wxMessageBox(_("Can't set this type of material for selected item. Operation "
                           "aborted."),
                         _("Warning"), wxOK, p);
            p->setMaterial(areas->currentCell);
            return;
        }
    }
    pushMaterial();
}

void ZavokConstructionMaterialsBridge::onPanelEdit(wxFocusEvent& event)
{
    pushMaterial();
    event.Skip();
}

void ZavokConstructionMaterialsBridge::onPanelColour(wxColourPickerEvent& event)
{
    pushMaterial();
    event.Skip();
}

void ZavokConstructionMaterialsBridge::onPanelTextEnter(wxCommandEvent&)
{
    pushMaterial();
}

void ZavokConstructionMaterialsBridge::pushMaterial()
{
    auto areas = areasManager(guiManager);
    auto* p = materialsPanel();
    if (!areas || !p)
        return;
    const Material next = p->getMaterial(false);
    const Material old = areas->currentCell;
    Cycle* area = areas->mode == areas_manager_t::Select ? areas->selectedCycle : nullptr;
    const bool looksOnly =
        area && areas_manager_t::looksOnly(static_cast<const Material&>(*area), next);
    areas->setMaterial(next, true);
    // A colour or a texture of an area enters no run: the area is drawn anew and the results
    // stay current (the history's record marks the project edited).
    if (area && (old.thickness != next.thickness || looksOnly))
        areas->onCycleChanged(area);
    // The manager's listeners hear only of edits of the project: a change of an area came to
    // them through the undo history above, while the material to be assigned next is no part
    // of the project and leaves its results as they are.
    if (!(next == old) && changeCallback)
        changeCallback();
}

void ZavokConstructionMaterialsBridge::onTextureRemoved(int library, int image)
{
    auto areas = areasManager(guiManager);
    if (!areas || !areas->cyclicGraph)
        return;
    auto uses = [library, image](const Material& m)
    { return m.textureLibraryID == library && m.textureID == image; };
    bool changed = false;
    for (Cycle* cycle : areas->cyclicGraph->cycles)
    {
        if (!cycle)
            continue;
        if (uses(static_cast<const Material&>(*cycle)))
        {
            Material m = static_cast<const Material&>(*cycle);
            m.textureLibraryID = -1;
            m.textureID = -1;
            areas->cyclicGraph->setCycleMaterial(cycle, m);
            areas->onCycleChanged(cycle);
            changed = true;
        }
        for (Arch* arch : cycle->archList)
            if (arch && arch->material && uses(*arch->material))
            {
                // Segment materials are shared with the undo records: give the arch its own.
                auto m = boost::make_shared<Material>(*arch->material);
                m->textureLibraryID = -1;
                m->textureID = -1;
                arch->material = m;
                areas->fillCache.updateArch(arch);
                changed = true;
            }
    }
    // The history's records still hold the removed image.
    if (changed)
    {
        areas->history.clear();
        areas->notifyChange();
    }
}

void ZavokConstructionMaterialsBridge::applyThicknessToAll()
{
    auto areas = areasManager(guiManager);
    auto* p = materialsPanel();
    if (!areas || !p || !areas->cyclicGraph)
        return;
    const double thickness = p->currentMaterialRef().thickness;
    bool changed = false;
    for (Cycle* cycle : areas->cyclicGraph->cycles)
        if (cycle)
        {
            changed = changed || static_cast<Material&>(*cycle).thickness != thickness;
            static_cast<Material&>(*cycle).thickness = thickness;
            areas->onCycleChanged(cycle);
        }
    if (changed)
        areas->notifyChange();
}

void ZavokConstructionMaterialsBridge::applyMatching(const comparison_t& compare,
                                                     const Material& material)
{
    auto areas = areasManager(guiManager);
    if (!areas)
        return;
    std::list<Cycle*> cycles;
    std::list<Arch*> arches;
    collectMatchingItems(*areas, compare, material, cycles, arches);
    areas->assignMaterialToCycles(cycles, material);
    areas->assignMaterialToSelection(arches, material);
}

void ZavokConstructionMaterialsBridge::applyToMaterialsWithSameName(const Material& material)
{
    applyMatching(&ZavokConstructionMaterialsBridge::sameMaterialName, material);
}

void ZavokConstructionMaterialsBridge::applyToMaterialsWithSameAppearance(const Material& material)
{
    applyMatching(&ZavokConstructionMaterialsBridge::sameMaterialAppearance, material);
}

std::size_t ZavokConstructionMaterialsBridge::assignMaterial(const parameter_map_t& map)
{
    auto areas = areasManager(guiManager);
    if (!areas)
        return 0;
    Material reference;
    reference.setFromParameterMap(map);
    std::list<Cycle*> cycles;
    std::list<Arch*> arches;
    collectMatchingItems(*areas, &ZavokConstructionMaterialsBridge::sameMaterialName, reference,
                         cycles, arches);
    areas->assignMaterialMapToCycles(cycles, map);
    areas->assignMaterialMapToSelection(arches, map);
    return cycles.size() + arches.size();
}

bool ZavokConstructionMaterialsBridge::sameMaterialName(const Material& area,
                                                        const Material& reference)
{
    return area.name == reference.name;
}

bool ZavokConstructionMaterialsBridge::sameMaterialAppearance(const Material& area,
                                                              const Material& reference)
{
    if (area.textureLibraryID != -1 && area.textureID != -1)
        return area.textureLibraryID == reference.textureLibraryID &&
               area.textureID == reference.textureID;
    return area.color.x == reference.color.x && area.color.y == reference.color.y &&
           area.color.z == reference.color.z && area.color.w == reference.color.w;
}

} // namespace ZavokInteractiveWidgets
