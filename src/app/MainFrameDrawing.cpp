// Drawing commands of the main window: keys, transformations, the heat-flow and cavity hints,
// automatic adiabatic areas, elements groups, section-element tools and the cursor that
// follows the panels' tool buttons.

#include "app/MainFrame.h"

#include "app/MessageDlg.h"
#include "app/ShellDialogs.h"
#include "app/Transformation.h"
#include "bridges/ZavokGraph2DClosedPathsBridge.h"
#include "bridges/ZavokGraph2DPrimitivesBridge.h"
#include "core/ParameterMap.h"
#include "core/Text.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "editing/NodeSelection.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "rendering/Camera2DGUIManager.h"
#include "views/GLCanvas.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokGraph2DPrimitivesPanel.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>

#include <boost/any.hpp>

#include <stdexcept>
#include <vector>

namespace Termivo
{

// Named after the file: the batched builds join the files of a folder into one unit.
namespace main_frame_drawing
{

/// The id of a panel's button; -2 (never an event's id) for a button the panel lacks.
int idOf(const wxWindow* window)
{
    return window ? window->GetId() : -2;
}

/// Whether the keyboard focus is in a field where Return and Delete edit text.
bool focusInTextEntry()
{
    wxWindow* focus = wxWindow::FindFocus();
    return focus && dynamic_cast<wxTextEntry*>(focus) != nullptr;
}

/// Whether `map` holds `value` (an int or a bool, as the hint buttons and the check box
/// write them) under `key`, with the same type.
bool holdsValue(const parameter_map_t& map, const char* key, const boost::any& value)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.type() != value.type())
        return false;
    if (const int* wanted = boost::any_cast<int>(&value))
        return *boost::any_cast<int>(&found->second) == *wanted;
    if (const bool* wanted = boost::any_cast<bool>(&value))
        return *boost::any_cast<bool>(&found->second) == *wanted;
    return false;
}

} // namespace main_frame_drawing

int MainFrame::elementsGroupAfterRemoval(int removed, int remaining)
{
    // The group before the removed one; after removing the first, the last remaining one.
    const int next = removed - 1;
    return next >= 0 ? next : remaining - 1;
}

// ---- keyboard ---------------------------------------------------------------------------------

void MainFrame::OnKeyDown(wxKeyEvent& event)
{
    event.Skip(); // the canvas and the focused control see every key as well
    const int code = event.GetKeyCode();
    // Keys reach the frame through its char hook; when the frame itself has the focus the same
    // keystroke arrives once more as a key-down event, which must not act twice.
    if (event.GetEventType() == wxEVT_CHAR_HOOK)
        charHookKey = code;
    else if (code == charHookKey)
    {
        charHookKey = 0;
        return;
    }
    // GTK hands an unhandled Return on to the panel around the focus, whose char hook brings
    // the same keystroke here again: a keystroke, known by its time stamp, acts once.
    const long stamp = event.GetTimestamp();
    if (stamp != 0 && code == actedKey && stamp == actedStamp)
        return;
    actedKey = code;
    actedStamp = stamp;
    if (!canvas)
        return;
    const bool linesView = canvas->getViewMode() == GLCanvas::ConstructionLines;
    switch (code)
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (!linesView || main_frame_drawing::focusInTextEntry())
            return;
        if (linesBridge)
            linesBridge->runLastTool();
        refreshCanvas();
        break;
    case WXK_ESCAPE:
        resetInteraction();
        break;
    case WXK_DELETE:
    {
        if (!linesView || main_frame_drawing::focusInTextEntry())
            return;
        const auto lines = currentLinesManager();
        if (!lines || !lines->getNodeSelection() || lines->getNodeSelection()->nodes.empty())
            return;
        MessageDlg warning(this, _("Do you really want to delete selected vertices and lines?"),
                           _("Warning"), settings, "delete_lines", wxYES_NO);
        if (verbose && !warning.isSuppressed() && warning.ShowModal() != wxID_YES)
            return;
        if (lines->deleteSelection())
            refreshCanvas();
        break;
    }
    default:
        break;
    }
}

// ---- transformations --------------------------------------------------------------------------

void MainFrame::OnTransform(wxCommandEvent& /*event*/)
{
    TransformationDlg dialog(this);
    if (dialog.ShowModal() != wxID_OK)
        return;
    if (verbose &&
        wxMessageBox(_("Current construction lines and its depending areas will be transformed; "
                       "this operation is not undoable. This can make you loose some assigned "
                       "boundary conditions. Do you really want to continue?"),
                     _("Attention"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    try
    {
        transformProject(dialog.getValues());
    }
    catch (const std::exception& error)
    {
        if (verbose)
            wxMessageBox(wxString::FromUTF8(error.what()), _("Error"), wxOK | wxICON_ERROR, this);
    }
}

void MainFrame::transformProject(const parameter_map_t& transformation)
{
    if (!project)
        throw std::runtime_error("There is no project to transform");
    std::vector<ky::math::vec2<double>> selected;
    if (canvas)
        if (const auto* selection = canvas->getLinesSelection())
            selected.assign(selection->positions.begin(), selection->positions.end());
    std::wstring refusal;
    const bool applied =
        applyTransformation(project, currentGroup, transformation, selected, &refusal);
    // Even a refused transformation may have put a graph back: the project is not its file.
    project->setModified();
    // Every graph of the group moved in place (or was put back after a partial failure): each
    // manager of the group redraws from its graph, and no undo record may put an item back at
    // a place of the old frame.
    if (const auto lines = currentLinesManager())
    {
        lines->reset();
        lines->invalidateRenderingData();
    }
    const auto group = static_cast<std::size_t>(currentGroup);
    if (currentGroup >= 0 && group < elementsGroupManagers.size())
        for (const auto& manager : elementsGroupManagers[group])
            if (manager)
                manager->graphReplaced();
    if (currentGroup >= 0 && group < areasManagers.size())
        for (const auto& manager : areasManagers[group])
            if (manager)
                manager->graphReplaced();
    if (currentGroup >= 0 && group < boundaryManagers.size())
        for (const auto& fill : boundaryManagers[group])
            for (const auto& manager : fill)
                if (manager)
                    manager->graphReplaced();
    resetInteraction();
    refreshCanvas();
    if (!applied)
    {
        std::string reason = "The transformation was refused";
        if (!refusal.empty())
            ky::toNarrow(refusal, reason);
        throw std::runtime_error(reason);
    }
}

// ---- hints and global parameters ---------------------------------------------------------------

void MainFrame::setGlobalParameter(const char* key, const boost::any& value)
{
    if (!project || !project->getValidatorGraph())
        return;
    if (const auto node = project->getValidatorGraph()->getGlobalParametersValidator(currentGroup))
    {
        // The value the group holds already (its button clicked again): the geometry reads
        // nothing new, so nothing is stale and the results stay current.
        if (main_frame_drawing::holdsValue(node->getParameterMap(), key, value))
            return;
        node->setParameter(key, value);
        project->setModified();
    }
}

std::vector<wxBitmapButton*> MainFrame::flowHintButtonGroup() const
{
    return {m_flowHintTopToBottomButton, m_flowHintBottomToTopButton, m_flowHintRightToLeftButton,
            m_flowHintLeftToRightButton};
}

std::vector<wxBitmapButton*> MainFrame::cavityFlowButtonGroup() const
{
    return {m_cavityFlowHorizontalButton, m_cavityFlowUpwardsButton, m_cavityFlowDownwardsButton};
}

std::vector<wxBitmapButton*> MainFrame::sectionElementButtonGroup() const
{
    return {m_newSectionElementButton, m_removeSectionElementButton, m_moveSectionElementButton,
            m_modifySectionElementButton};
}

void MainFrame::setFlowDirectionHint(int hint)
{
    // Scripts reach this too: a value no button stands for would reach the geometry algorithms
    // unchecked, so it is refused before anything changes.
    if (hint < 0 || hint > 3)
        throw std::invalid_argument(
            "The flow direction hint must be 0 (top to bottom), 1 (bottom to top), 2 (right to "
            "left) or 3 (left to right); got " +
            std::to_string(hint));
    setGlobalParameter("flow_direction_hint", hint);
    selectFlowHintButton(flowHintButtonGroup()[static_cast<std::size_t>(hint)]);
}

void MainFrame::OnFlowHintTopToBottom(wxCommandEvent& /*event*/)
{
    setFlowDirectionHint(0);
}

void MainFrame::OnFlowHintBottomToTop(wxCommandEvent& /*event*/)
{
    setFlowDirectionHint(1);
}

void MainFrame::OnFlowHintRightToLeft(wxCommandEvent& /*event*/)
{
    setFlowDirectionHint(2);
}

void MainFrame::OnFlowHintLeftToRight(wxCommandEvent& /*event*/)
{
    setFlowDirectionHint(3);
}

void MainFrame::setCavityFlowDirection(int direction)
{
    setGlobalParameter("cavities_default_flow_direction", direction);
    selectCavityFlowButton(cavityFlowButtonGroup()[static_cast<std::size_t>(direction)]);
}

void MainFrame::OnCavityFlowHorizontal(wxCommandEvent& /*event*/)
{
    setCavityFlowDirection(0);
}

void MainFrame::OnCavityFlowUpwards(wxCommandEvent& /*event*/)
{
    setCavityFlowDirection(1);
}

void MainFrame::OnCavityFlowDownwards(wxCommandEvent& /*event*/)
{
    setCavityFlowDirection(2);
}

void MainFrame::OnAutoAdiabatic(wxCommandEvent& /*event*/)
{
    setGlobalParameter("adiabatic_areas_autogeneration", m_autoAdiabaticCheck->GetValue());
}

void MainFrame::selectFlowHintButton(wxBitmapButton* button)
{
    for (wxBitmapButton* member : flowHintButtonGroup())
        highlightButton(member == button, member);
}

void MainFrame::selectCavityFlowButton(wxBitmapButton* button)
{
    for (wxBitmapButton* member : cavityFlowButtonGroup())
        highlightButton(member == button, member);
}

void MainFrame::clearSectionElementButtons()
{
    for (wxBitmapButton* member : sectionElementButtonGroup())
        highlightButton(false, member);
    updateElementsGroupTools();
}

void MainFrame::updateElementsGroupTools()
{
    const bool group = currentElementsGroup >= 0 && currentElementsGroupManager();
    m_removeGroupButton->Enable(group);
    for (wxBitmapButton* member : sectionElementButtonGroup())
        if (!group)
        {
            member->SetBackgroundColour(wxNullColour);
            member->Disable();
        }
        else if (!member->IsEnabled() && member->GetBackgroundColour() != wxColour(255, 150, 150))
            member->Enable(); // a highlighted member stays disabled
}

// ---- elements groups --------------------------------------------------------------------------

void MainFrame::OnGroupChoice(wxCommandEvent& event)
{
    currentElementsGroup = m_groupChoice->GetSelection();
    const auto manager = currentElementsGroupManager();
    resetInteraction();
    if (elementsBridge)
        elementsBridge->setGUIManager(manager);
    if (project && project->getValidatorGraph())
        if (const auto node = project->getValidatorGraph()->getElementsGroupValidator(
                currentGroup, currentElementsGroup))
            if (node->graph && node->graph->parameterMap)
                m_elementsParamsPanel->attachValues(node->graph->parameterMap);
    if (manager)
    {
        // The managers of the other groups were not handed the editors when they were built.
        const boost::weak_ptr<scene_elements_manager_t> weakManager = manager;
        m_elementsParamsPanel->setChangeCallback(
            [weakManager]
            {
                if (const auto m = weakManager.lock())
                    m->notifyChange();
            });
        manager->setParametersEditor([this](parameter_map_t& element)
                                     { return editSectionElement(element); });
    }
    if (canvas)
        canvas->setElementsManager(manager);
    updateElementsGroupTools();
    refreshCanvas();
    event.Skip();
}

void MainFrame::OnAddElementsGroup(wxCommandEvent& event)
{
    if (!project || !project->getValidatorGraph())
        return;
    const auto graph = project->getValidatorGraph();
    if (!graph->addElementsGroup(currentGroup))
        return;
    project->setModified();
    // The new group comes last.
    currentElementsGroup = graph->getElementsGroupCount(currentGroup) - 1;
    rebuildForProject(false);
    refreshPageControls();
    resetInteraction();
    if (currentElementsGroup >= 0 &&
        currentElementsGroup < static_cast<int>(m_groupChoice->GetCount()))
        m_groupChoice->SetSelection(currentElementsGroup);
    updateElementsGroupTools();
    refreshCanvas();
    event.Skip();
}

void MainFrame::OnRemoveElementsGroup(wxCommandEvent& event)
{
    if (!project || !project->getValidatorGraph())
        return;
    const auto graph = project->getValidatorGraph();
    const int count = graph->getElementsGroupCount(currentGroup);
    if (count == 0 || currentElementsGroup < 0 || currentElementsGroup >= count)
        return;
    if (verbose && wxMessageBox(_("Do you really want to remove selected elements group?"),
                                _("Warning"), wxYES_NO | wxICON_WARNING, this) != wxYES)
        return;
    graph->removeElementsGroup(currentGroup, currentElementsGroup);
    project->setModified();
    currentElementsGroup =
        elementsGroupAfterRemoval(currentElementsGroup, graph->getElementsGroupCount(currentGroup));
    rebuildForProject(false);
    refreshPageControls();
    resetInteraction();
    if (currentElementsGroup >= 0 &&
        currentElementsGroup < static_cast<int>(m_groupChoice->GetCount()))
        m_groupChoice->SetSelection(currentElementsGroup);
    updateElementsGroupTools();
    refreshCanvas();
    event.Skip();
}

// ---- section elements -------------------------------------------------------------------------

void MainFrame::selectSectionElementTool(int tool, const wxCursor& cursor, wxBitmapButton* button)
{
    const auto manager = currentElementsGroupManager();
    if (!manager)
        return; // no elements group: nothing to place elements in
    if (canvas)
    {
        canvas->resetInteraction();
        canvas->SetCursor(cursor);
    }
    m_elementsPrimitivesPanel->resetTools();
    clearSectionElementButtons();
    highlightButton(true, button);
    if (tool == scene_elements_manager_t::Place)
    {
        // Shift locks the drag to an axis; the elements manager takes Ctrl for the
        // width-first placement, so the notice names Ctrl.
        MessageDlg warning(
            this,
            _("Since version 2, bridge section elements must be created defining\nthe length of "
              "the element (not the width as in version 1).\nHold down Ctrl to use version 1 "
              "behaviour."),
            _("Warning"), settings, "bridge_section_elements_creation", wxOK);
        if (verbose && !warning.isSuppressed())
            warning.ShowModal();
    }
    manager->selectTool(tool);
}

void MainFrame::bringIntoView(const ky::math::vec2<double>& a, const ky::math::vec2<double>& b)
{
    if (!canvas)
        return;
    const Camera2DGUIManager& camera = canvas->getCameraManager();
    const double width = camera.getViewportWidth(), height = camera.getViewportHeight();
    bool shown = true;
    for (const double x : {a.x, b.x})
        for (const double y : {a.y, b.y})
        {
            const ky::math::vec2<double> pixel = camera.worldToScreen(x, y);
            shown = shown && pixel.x >= 0 && pixel.x <= width && pixel.y >= 0 && pixel.y <= height;
        }
    if (!shown)
        canvas->zoomToExtent(false, 1.0);
}

void MainFrame::OnNewSectionElement(wxCommandEvent& event)
{
    selectSectionElementTool(scene_elements_manager_t::Place, createCursor,
                             m_newSectionElementButton);
    event.Skip();
}

void MainFrame::OnRemoveSectionElement(wxCommandEvent& event)
{
    selectSectionElementTool(scene_elements_manager_t::Delete, removeCursor,
                             m_removeSectionElementButton);
    event.Skip();
}

void MainFrame::OnMoveSectionElement(wxCommandEvent& event)
{
    selectSectionElementTool(scene_elements_manager_t::Edit, moveCursor,
                             m_moveSectionElementButton);
    event.Skip();
}

void MainFrame::OnModifySectionElement(wxCommandEvent& event)
{
    selectSectionElementTool(scene_elements_manager_t::Properties, modifyCursor,
                             m_modifySectionElementButton);
    event.Skip();
}

namespace
{

/// The windows of the row that shows the entry `bind` of `panel` (label, field, unit).
std::vector<wxWindow*> entryRowWindows(ZavokInteractiveWidgets::ZavokParamsPanel& panel,
                                       const std::string& bind)
{
    std::vector<wxWindow*> row;
    const auto& editors = panel.getEditors();
    const auto editor = editors.find(bind);
    if (editor == editors.end() || !editor->second)
        return row;
    wxPoint position(-1, -1);
    editor->second->getPosition(position);
    std::vector<wxWindow*> pending(panel.GetChildren().begin(), panel.GetChildren().end());
    while (!pending.empty())
    {
        wxWindow* window = pending.back();
        pending.pop_back();
        auto* grid = dynamic_cast<wxGridBagSizer*>(window->GetContainingSizer());
        if (grid && window->GetPosition() == position)
        {
            const int r = grid->GetItemPosition(window).GetRow();
            for (wxSizerItem* item : grid->GetChildren())
                if (item->IsWindow() && static_cast<wxGBSizerItem*>(item)->GetPos().GetRow() == r)
                    row.push_back(item->GetWindow());
            return row;
        }
        for (wxWindow* child : window->GetChildren())
            pending.push_back(child);
    }
    return row;
}

/// U and psi are the element's own figures only when the run reads them: without automatic
/// U detection, for an element that affects the heat flow. Otherwise their rows are greyed,
/// so that a 0 there is not taken for the element's transmittance.
void enableElementFigures(ZavokInteractiveWidgets::ZavokParamsPanel& panel)
{
    const parameter_map_t& values = panel.getValues();
    bool affects = true, automatic = true;
    ky::getBoolParameter("affect_heat_flow", values, affects);
    ky::getBoolParameter("auto_u", values, automatic);
    for (const char* bind : {"u", "psi"})
        for (wxWindow* window : entryRowWindows(panel, bind))
            window->Enable(affects && !automatic);
}

} // namespace

bool MainFrame::editSectionElement(parameter_map_t& element)
{
    if (!currentElementsGroupManager())
        return false;
    ZavokInteractiveWidgets::ZavokParamsDlg dialog(
        this, ky::heat_conduction_2d::sectionElementDescriptor(), element,
        ZavokInteractiveWidgets::ControlsStyle(), programFolder, unitsManager);
    dialog.SetTitle(_("Section Element"));
    if (ZavokInteractiveWidgets::ZavokParamsPanel* panel = dialog.getParamsPanel())
    {
        enableElementFigures(*panel);
        dialog.setChangeCallback([panel] { enableElementFigures(*panel); });
    }
    // 100 pixels below the top of the screen the frame is on, where the dialog does not hide
    // the element being edited.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
    dialog.Move(dialog.GetPosition().x, screen.y + 100);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    element = dialog.getValues();
    return true;
}

// ---- tool buttons of the panels ---------------------------------------------------------------

void MainFrame::onToolButtonClicked(wxCommandEvent& event)
{
    event.Skip(); // the panel's own handler starts the tool
    if (!canvas)
        return;
    // The panels' buttons carry generated (negative) ids; -2 stands for a missing button.
    const int id = event.GetId();
    if (id == -2)
        return;
    auto* lines = m_linesPrimitivesPanel;
    auto* elements = m_elementsPrimitivesPanel;
    using Materials = ZavokInteractiveWidgets::ZavokConstructionMaterialsPanel;
    const auto materialId = [this](int tool)
    { return main_frame_drawing::idOf(m_materialsPanel->toolButton(tool)); };
    const auto resetDrawing = [this]()
    {
        canvas->resetInteraction();
        m_toolBar->ToggleTool(ID_RULER_TOOL, false);
    };
    if (id == lines->getLineId() || id == lines->getLineStripId() ||
        id == lines->getRectangleId() || id == lines->getArchesId() || id == lines->getLayersId() ||
        id == lines->getCutLineId() || id == lines->getDuplicateId() ||
        id == elements->getCreateClosedPathId())
    {
        resetDrawing();
        clearSectionElementButtons();
        canvas->SetCursor(createCursor);
        if (id == lines->getLayersId() || id == lines->getDuplicateId())
        {
            // The shape follows the pointer until it is placed.
            canvas->SetFocus();
            if (!canvas->HasCapture())
                canvas->CaptureMouse();
        }
    }
    else if (id == lines->getKeyboardId())
        refreshCanvas();
    else if (id == lines->getRemoveLineId() || id == elements->getRemoveClosedPathId())
    {
        resetDrawing();
        clearSectionElementButtons();
        canvas->SetCursor(removeCursor);
    }
    else if (id == lines->getMoveId() || id == elements->getMoveId())
    {
        resetDrawing();
        clearSectionElementButtons();
        canvas->SetCursor(moveCursor);
    }
    else if (id == materialId(Materials::toolAssign))
    {
        canvas->resetInteraction();
        canvas->SetCursor(fillCursor);
    }
    else if (id == materialId(Materials::toolErase) ||
             id == materialId(Materials::toolEraseSegment))
    {
        resetDrawing();
        canvas->SetCursor(removeCursor);
    }
    else if (id == main_frame_drawing::idOf(m_boundaryPanel->getRemoveBoundaryButton()) ||
             id == main_frame_drawing::idOf(m_boundaryPanel->getClearAllButton()))
        refreshCanvas();
    else if (id == materialId(Materials::toolModify) ||
             id == main_frame_drawing::idOf(m_boundaryPanel->getAssignLineButton()) ||
             id == main_frame_drawing::idOf(m_boundaryPanel->getAssignStripButton()))
    {
        resetDrawing();
        canvas->SetCursor(modifyCursor);
    }
    else if (id == materialId(Materials::toolGet) ||
             id == main_frame_drawing::idOf(m_boundaryPanel->getGetBoundaryButton()))
    {
        resetDrawing();
        canvas->SetCursor(eyeDropperCursor);
    }
}

void MainFrame::syncAreaHighlight()
{
    refreshCanvas();
    if (!canvas)
        return;
    const auto areas = currentAreasManager();
    canvas->setHighlightedItem(areas ? areas->getHighlightedItem() : nullptr);
}

} // namespace Termivo
