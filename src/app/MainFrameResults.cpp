// Result choices and result display controls of the main window: the result tools, the
// simulation and visualisation choices, the page-dependent tools, the gradient alpha with its
// legend, the time row and the rendering defaults.

#include "app/MainFrame.h"

#include "app/LabelToolFrame.h"
#include "app/ResultControls.h"
#include "app/ViewsFrame.h"
#include "core/AlgorithmValidator.h"
#include "core/DescriptorCompare.h"
#include "core/DescriptorList.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "heat_conduction_2d/simulation/RenderingSettingsValidator.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "project/View.h"
#include "rendering/Camera2DGUIManager.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextReportFrame.h"
#include "results/SimulationRenderingData.h"
#include "results/SimulationResultGUIManager.h"
#include "views/GLCanvas.h"
#include "widgets/RefusedText.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

namespace Termivo
{

// Named after the file: the batched builds join the files of a folder into one unit.
namespace main_frame_results
{

typedef ky::heat_conduction_2d::SimulationResultGUIManager results_manager_t;

/// Whether the manager has a current simulation that exists.
bool hasCurrentSimulation(const results_manager_t* results)
{
    // Callers pass the raw pointer of currentResultManager(), so a null manager is an ordinary
    // case here and reads as no simulation.
    if (!results)
        return false;
    const int current = results->getCurrentSimulation();
    // A negative index means nothing is selected, and an index at or past the count is refused as
    // well: with 2 simulations, 0 and 1 pass while -1 and 2 do not.
    return current >= 0 && current < results->getSimulationCount();
}

/// The time range of the manager's current simulation; false when its result map lacks either
/// time.
bool currentTimeRange(const results_manager_t* results, TimeRange& range)
{
    if (!results)
        return false;
    const int current = results->getCurrentSimulation();
    // The index is not tested here as hasCurrentSimulation does; a null map is what stands for no
    // usable simulation. On that return, as on the null manager, range is left as the caller made
    // it, so a caller must check the result before it reads start or end.
    const parameter_map_t* map = results->getSimulationMap(current, -1);
    if (!map)
        return false;
    return readTimeRange(*map, results->getStepCount(current), range);
}

// Moves the selection without sending a choice event, so the caller has to bring the view along
// itself. An index outside the entries, -1 included, leaves the selection as it is rather than
// clearing it.
void selectIfPresent(wxChoice* choice, int index)
{
    if (index >= 0 && index < static_cast<int>(choice->GetCount()))
        choice->SetSelection(index);
}

/// Whether `target` reads `source`, directly or through other nodes.
bool feedsNode(const boost::shared_ptr<ky::AlgorithmValidator>& source,
               const boost::shared_ptr<ky::AlgorithmValidator>& target)
{
    // Nodes already visited. The graph can reach one node by several paths, and the set keeps each
    // from being expanded twice, which also ends the walk if the links form a loop.
    std::set<const ky::AlgorithmValidator*> seen;
    // Walks depth first from the source along the out links. A source that is itself the target
    // counts as feeding it, since the source is the first node compared.
    std::vector<const ky::AlgorithmValidator*> open{source.get()};
    while (!open.empty())
    {
        const ky::AlgorithmValidator* node = open.back();
        open.pop_back();
        // Null links are dropped before they are dereferenced; a null source therefore empties the
        // list and gives false.
        if (!node || !seen.insert(node).second)
            continue;
        if (node == target.get())
            return true;
        for (const auto& next : node->getOutValidators())
            open.push_back(next.get());
    }
    return false;
}

} // namespace main_frame_results

// ---- result tools -----------------------------------------------------------------------------

void MainFrame::OnShowAreasList(wxCommandEvent& event)
{
    // The index is the tool's position in resultToolPaths(). This handler and the five after it
    // use 0 to 5, and updatePageTools pairs the same positions with the tool states and reasons,
    // so reordering the table means changing these handlers too.
    m_resultsParamsPanel->openPath(resultToolPaths()[0].path);
    event.Skip();
}

void MainFrame::OnShowFlowBoundaryAnalysis(wxCommandEvent& event)
{
    m_resultsParamsPanel->openPath(resultToolPaths()[1].path);
    event.Skip();
}

void MainFrame::OnShowCondensationBoundaryAnalysis(wxCommandEvent& event)
{
    m_resultsParamsPanel->openPath(resultToolPaths()[2].path);
    event.Skip();
}

void MainFrame::OnShowLFactors(wxCommandEvent& event)
{
    m_resultsParamsPanel->openPath(resultToolPaths()[3].path);
    event.Skip();
}

void MainFrame::OnShowGFactors(wxCommandEvent& event)
{
    m_resultsParamsPanel->openPath(resultToolPaths()[4].path);
    event.Skip();
}

void MainFrame::OnShowGlaser(wxCommandEvent& event)
{
    m_resultsParamsPanel->openPath(resultToolPaths()[5].path);
    event.Skip();
}

void MainFrame::updatePageTools(int page)
{
    // While the flag is set the tools keep their present state. The skipped call is not remembered
    // here, so the tools catch up at the next call made after the flag is cleared.
    if (interfaceReenableDeferred)
        return;
    // The decision is made in one place from the page, the view mode and the values of the results
    // panel; the lines below just apply it. A missing canvas counts as view mode 0. Callers that
    // change the mode must do so before calling this.
    const PageToolStates states = pageToolStates(page, canvas ? canvas->getViewMode() : 0,
                                                 &m_resultsParamsPanel->getValues());
    // ToggleTool sends no event, so this releases the button without running the tool's handler.
    if (states.threeDForcedOff)
        m_toolBar->ToggleTool(ID_TOGGLE_3D_VIEW, false);
    m_toolBar->EnableTool(ID_TOGGLE_3D_VIEW, states.threeDEnabled);
    m_menubar->Enable(ID_USED_MATERIALS, states.usedMaterials);
    m_menubar->Enable(ID_USED_BOUNDARIES, states.usedBoundaries);
    m_menubar->Enable(ID_LAMBDA_EQ, states.lambdaEq);
    m_menubar->Enable(ID_VIEWS, states.views);
    m_toolBar->EnableTool(ID_VIEWS, states.views);
    m_menubar->Enable(ID_LABEL_TOOL, states.labelTool);
    m_toolBar->EnableTool(ID_LABEL_TOOL, states.labelTool);
    const auto& tools = resultToolPaths();
    for (std::size_t i = 0; i < tools.size(); ++i)
    {
        m_toolBar->EnableTool(tools[i].id, states.resultTools[i]);
        // A greyed tool says why under its name.
        if (wxToolBarToolBase* tool = m_toolBar->FindById(tools[i].id))
        {
            // Cuts off the reason added by an earlier call, so that reasons do not pile up:
            // "Name\nold reason" becomes "Name" and then "Name\nnew reason". A help text without a
            // line break comes back whole.
            wxString help = tool->GetShortHelp().BeforeFirst('\n');
            if (const char* reason = states.resultToolReasons[i])
                help += "\n" + wxGetTranslation(reason);
            // The toolbar is touched only when the text really differs, as this runs at every
            // page, view and simulation change.
            if (help != tool->GetShortHelp())
                m_toolBar->SetToolShortHelp(tools[i].id, help);
        }
    }
    // The windows are hidden, not destroyed, so the pointers stay valid and the other methods test
    // IsShown() before refreshing the label tool.
    if (states.hideToolWindows)
    {
        if (labelToolFrame)
            labelToolFrame->Hide();
        if (viewsFrame)
            viewsFrame->Hide();
    }
}

// ---- simulation and visualisation choices -----------------------------------------------------

void MainFrame::selectSimulation(int index)
{
    const auto results = currentResultManager();
    if (!results || !canvas)
        return;
    // Areas marked after a failed run belong to that run's section, not to these results.
    canvas->clearMarks();
    // The choice may already show the index (its own handler); the view still follows the
    // simulation the manager is about to show.
    if (m_currentSimulationChoice->GetSelection() != index ||
        results->getCurrentSimulation() != index)
    {
        // Sets the canvas mode and brings the visualisation choice in line with it. A mode that
        // has no entry in the map still reaches the canvas, while the choice keeps its old
        // selection.
        const auto showMode = [this](int mode)
        {
            canvas->setViewMode(mode, true);
            const auto entry = viewModeToChoice.find(mode);
            if (entry != viewModeToChoice.end())
                main_frame_results::selectIfPresent(m_visualizationChoice, entry->second);
        };
        // A simulation with a condensation result opens in the dew and mould view. One without it
        // cannot stay in that view and falls back to temperature; in other modes the view is kept.
        // For example, going from a simulation with the result to one without it turns DewMould
        // into Temperature, but leaves Isotherms alone.
        if (results->hasCondensationResult(index))
            showMode(GLCanvas::DewMould);
        else if (canvas->getViewMode() == GLCanvas::DewMould)
            showMode(GLCanvas::Temperature);
        if (m_currentSimulationChoice->GetSelection() != index)
            main_frame_results::selectIfPresent(m_currentSimulationChoice, index);
        // Comes after the mode switch, because the tool states are worked out from the canvas's
        // view mode.
        updatePageTools(m_notebook->GetSelection());
    }
    // Selects the simulation with step -1 first, since the step count is then asked of the
    // manager's current simulation. If it has steps, the second call moves to step 0, so a
    // transient result starts at its first step; one without steps stays at -1.
    results->setCurrentSimulation(index, -1);
    if (results->getStepCount(results->getCurrentSimulation()) > 0)
        results->setCurrentSimulation(results->getCurrentSimulation(), 0);
    refreshCanvas();
    updateAlphaControls();
    // The -1 asks for the manager's current step, so this has to follow the selection above.
    updateTimeControls(-1);
}

void MainFrame::OnCurrentSimulationChoice(wxCommandEvent& event)
{
    const int index = m_currentSimulationChoice->GetSelection();
    // GetSelection() gives -1 when nothing is selected; neither the simulation nor the panel page
    // changes then.
    if (index >= 0)
    {
        selectSimulation(index);
        m_resultsParamsPanel->selectPage(index);
    }
    event.Skip();
}

void MainFrame::OnVisualizationChoice(wxCommandEvent& event)
{
    event.Skip();
    const auto entry = choiceToViewMode.find(m_visualizationChoice->GetSelection());
    if (entry == choiceToViewMode.end() || !canvas)
        return;
    const int mode = entry->second;
    const auto results = currentResultManager();
    // The dew and mould view of a simulation without that result shows the second simulation,
    // which holds it.
    if (mode == GLCanvas::DewMould && results && !results->hasCurrentCondensationResult() &&
        m_currentSimulationChoice->GetCount() >= 2)
    {
        // The choice is set first, and selectSimulation still does its full work, because it also
        // compares the index with the manager's current simulation, not just with the choice.
        m_currentSimulationChoice->SetSelection(1);
        selectSimulation(1);
        m_resultsParamsPanel->selectPage(1);
    }
    // Applied after selectSimulation, which may switch the view mode on its own, so that the mode
    // the user picked is the one that remains.
    canvas->setViewMode(mode, true);
    resetInteraction();
    refreshCanvas();
    updatePageTools(m_notebook->GetSelection());
    updateAlphaControls();

    if (!project || !labelToolFrame)
        return;
    const parameter_map_t& views = project->getViewsParams();
    // Starting values for the two lookups below, whose results are not checked: a value that a
    // lookup does not write stays at hiding the labels, with layer 0 as the exception.
    bool hideLabels = true;
    int neverHidden = 0;
    ky::getBoolParameter("hide_labels_vc", views, hideLabels);
    getParameterInt("never_hide_label_layer", views, neverHidden);
    if (hideLabels)
        labelToolFrame->setLayerVisibility(neverHidden);
}

void MainFrame::onViewApplied(const View& view)
{
    if (!canvas)
        return;
    // Follows the camera the view has put in place; the button changes without an event, so the
    // camera is not switched a second time.
    m_toolBar->ToggleTool(ID_TOGGLE_3D_VIEW, canvas->getCameraManager().getActiveCamera().is3D);
    if (labelToolFrame && labelToolFrame->IsShown())
        labelToolFrame->refresh();
    const auto results = currentResultManager();
    if (results && view.simulation < results->getSimulationCount())
    {
        // The manager's current simulation is shown, not view.simulation, so the choice and the
        // panel page agree with what is really displayed.
        const int current = results->getCurrentSimulation();
        main_frame_results::selectIfPresent(m_currentSimulationChoice, current);
        if (current >= 0)
            m_resultsParamsPanel->selectPage(current);
    }
    const auto entry = viewModeToChoice.find(canvas->getViewMode());
    if (entry != viewModeToChoice.end())
        main_frame_results::selectIfPresent(m_visualizationChoice, entry->second);
    updateAlphaControls();
    // A dynamic_step of -1 is replaced by the manager's current step inside updateTimeControls.
    updateTimeControls(view.dynamic_step);
    updatePageTools(m_notebook->GetSelection());
}

// ---- gradient alpha and legend ----------------------------------------------------------------

void MainFrame::OnGradientAlphaScroll(wxScrollEvent& event)
{
    event.Skip();
    if (!canvas)
        return;
    const int minimum = m_alphaSlider->GetMin(), maximum = m_alphaSlider->GetMax();
    const int mode = canvas->getViewMode();
    // A step of 0 is what snapAlpha gets unless the condition below holds: the thumb strictly
    // between the ends, a current simulation and a view that shows temperatures. On a slider from
    // 0 to 100, positions 0 and 100 pass 0, while 50 in the temperature view passes the configured
    // step with the field's display range.
    double tmin = 0, tmax = 0, step = 0;
    const auto results = currentResultManager();
    if (event.GetPosition() > minimum && event.GetPosition() < maximum && results &&
        main_frame_results::hasCurrentSimulation(results.get()) &&
        (mode == GLCanvas::Temperature || mode == GLCanvas::Isotherms ||
         mode == GLCanvas::AreasAndIsotherms))
    {
        const auto& field = results->getTemperatureMapData();
        tmin = field.displayMin;
        tmax = field.displayMax;
        // The step used when there are no settings or they have no "gui" map.
        float setting = 0.1f;
        if (settings)
            if (const parameter_map_t* gui = ky::findParameterMap("gui", *settings))
                ky::getFloatParameter("simulation_alpha_step_t", *gui, setting);
        step = setting;
    }
    canvas->setAlphaValue(
        static_cast<float>(snapAlpha(event.GetPosition(), minimum, maximum, tmin, tmax, step)));
    refreshCanvas();
    // Just the label is renewed here. updateAlphaControls would also write the snapped value back
    // to the slider the user is moving.
    updateAlphaLabel();
}

void MainFrame::setAlphaMode(int mode)
{
    if (!canvas)
        return;
    // The modes are 0 for the less button, 1 for equal and 2 for more; updateAlphaControls
    // highlights the buttons by the same numbers.
    canvas->setAlphaMode(mode);
    refreshCanvas();
    updateAlphaControls();
}

void MainFrame::OnGradientAlphaLess(wxCommandEvent& event)
{
    setAlphaMode(0);
    event.Skip();
}

void MainFrame::OnGradientAlphaEqual(wxCommandEvent& event)
{
    setAlphaMode(1);
    event.Skip();
}

void MainFrame::OnGradientAlphaMore(wxCommandEvent& event)
{
    setAlphaMode(2);
    event.Skip();
}

void MainFrame::updateAlphaLabel()
{
    const auto results = currentResultManager();
    if (!canvas || !main_frame_results::hasCurrentSimulation(results.get()))
        return;
    wxWindow* controls[] = {m_alphaSlider, m_alphaLessButton, m_alphaEqualButton,
                            m_alphaMoreButton};
    // Enabled first and disabled again in the last branch below, for views without a threshold
    // value. updateAlphaControls reads the slider's enabled state afterwards, so it has to call
    // this method before that test.
    for (wxWindow* control : controls)
        control->Enable();
    const int mode = canvas->getViewMode();
    double minimum = 0, maximum = 0;
    const char* unit = nullptr;
    const char* format = nullptr;
    if (mode == GLCanvas::Temperature || mode == GLCanvas::Isotherms)
    {
        const auto& field = results->getTemperatureMapData();
        minimum = field.displayMin;
        maximum = field.displayMax;
        unit = "°C";
        format = "%.2f";
    }
    else if (mode == GLCanvas::FlowRate)
    {
        const auto& field = results->getFluxSurfaceData();
        minimum = field.displayMin;
        maximum = field.displayMax;
        unit = "W/m²";
        format = "%.3f";
    }
    else
    {
        m_legendTopText->SetLabel(wxEmptyString);
        for (wxWindow* control : controls)
            control->Disable();
        return;
    }
    // The threshold is first worked out in the field's own unit, over the display range, and then
    // converted if there is a units manager. The translated unit text serves as the key for both
    // the conversion and the name shown.
    double value = alphaToValue(canvas->getAlphaValue(), minimum, maximum);
    const std::wstring base = ky::translate(unit);
    std::wstring shownUnit = base;
    if (unitsManager)
    {
        value = unitsManager->convert(value, base);
        shownUnit = unitsManager->getUnitName(base);
    }
    char number[64];
    const int n = std::snprintf(number, sizeof number, format, value);
    m_legendTopText->SetLabel(wxString::FromUTF8(number, n > 0 ? static_cast<std::size_t>(n) : 0) +
                              wxT(" ") + wxString(shownUnit));
}

// The legend is a horizontal scale: its two range texts stand left and right of the bitmap and
// the threshold's value above it, over the alpha slider.
void MainFrame::updateColorScaleLegend()
{
    if (!canvas)
        return;
    // Each Freeze needs its Thaw, so no branch between here and the end may return early.
    m_simulationPage->Freeze();
    wxBitmap bitmap;
    std::wstring first, second;
    if (canvas->getColorScaleLegend(bitmap, first, second))
    {
        // Taken before the new bitmap is set. The page is laid out again if the control has
        // changed its size or now wants another one; a picture of the same size, usual while
        // stepping through time, costs no layout.
        const wxSize before = m_legendBitmap->GetSize();
        m_legendBitmap->SetBitmap(bitmap);
        m_legendLeftText->SetLabel(first);
        m_legendRightText->SetLabel(second);
        if (m_legendBitmap->GetSize() != before || m_legendBitmap->GetBestSize() != before)
            m_simulationPage->Layout();
    }
    else
    {
        m_legendLeftText->SetLabel(wxT("-"));
        m_legendRightText->SetLabel(wxT("-"));
    }
    m_simulationPage->Thaw();
}

void MainFrame::clearColorScaleLegend()
{
    m_simulationPage->Freeze();
    // Read before the bitmap is dropped. The pages are refitted only if a picture really went
    // away, so repeated calls without results do not refit them again.
    const bool hadPicture = m_legendBitmap->GetBitmap().IsOk();
    m_legendBitmap->SetBitmap(wxNullBitmap);
    for (wxStaticText* text : {m_legendLeftText, m_legendTopText, m_legendRightText})
        text->SetLabel(wxT("-"));
    for (wxBitmapButton* button : {m_alphaLessButton, m_alphaEqualButton, m_alphaMoreButton})
        highlightButton(false, button);
    m_simulationPage->Thaw();
    if (hadPicture)
        refitPages();
}

void MainFrame::updateAlphaControls()
{
    const auto results = currentResultManager();
    if (!canvas)
        return;
    // Without results the legend of another project or of an earlier run must not stay.
    if (!main_frame_results::hasCurrentSimulation(results.get()))
    {
        clearColorScaleLegend();
        return;
    }
    updateAlphaLabel();
    updateColorScaleLegend();
    // SetValue sends no scroll event, so this does not come back through OnGradientAlphaScroll.
    m_alphaSlider->SetValue(
        alphaToSlider(canvas->getAlphaValue(), m_alphaSlider->GetMin(), m_alphaSlider->GetMax()));
    const int mode = canvas->getAlphaMode();
    highlightButton(mode == 0, m_alphaLessButton);
    highlightButton(mode == 1, m_alphaEqualButton);
    highlightButton(mode == 2, m_alphaMoreButton);
    // updateAlphaLabel decides whether the alpha controls are usable at all.
    if (!m_alphaSlider->IsEnabled())
        for (wxWindow* button : {m_alphaLessButton, m_alphaEqualButton, m_alphaMoreButton})
            static_cast<wxWindow*>(button)->Disable();
}

// ---- time row ---------------------------------------------------------------------------------

double MainFrame::timeUnitFactor(double span, std::wstring* unit)
{
    // The unit depends on the whole span, not on a single time, so times of one range share it.
    // The result is a multiplier for seconds: with 3600 seconds per unit it is 1/3600, and 7200 s
    // becomes 2.
    const TimeUnit u = timeUnitFor(span);
    if (unit)
    {
        // Widened character by character, which is right for plain ASCII unit texts.
        const std::string text(u.text);
        unit->assign(text.begin(), text.end());
    }
    return 1.0 / u.secondsPerUnit;
}

void MainFrame::formatTime(double time, double span, std::wstring& text)
{
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    text = Termivo::formatTime(time, span);
}

double MainFrame::sliderToTime(int position, int& step)
{
    const auto results = currentResultManager();
    TimeRange range;
    // A failed range is not an early return, because the step can still be worked out from the
    // step count set below; in that case the time returned is 0.
    const bool timed = main_frame_results::currentTimeRange(results.get(), range);
    if (results)
        range.steps = results->getStepCount(results->getCurrentSimulation());
    const double time = Termivo::sliderToTime(position, m_timeSlider->GetMin(),
                                              m_timeSlider->GetMax(), range, step);
    return timed ? time : 0.0;
}

int MainFrame::timeToSlider(double time, int& step)
{
    TimeRange range;
    // On this return step is not written, so callers must give it a value beforehand, as
    // OnTimeTextEnter does with -1.
    if (!main_frame_results::currentTimeRange(currentResultManager().get(), range))
        return 0;
    return Termivo::timeToSlider(time, m_timeSlider->GetMin(), m_timeSlider->GetMax(), range, step);
}

void MainFrame::updateTimeControls(int step)
{
    // The row is first put into its empty, disabled state, so the early return below has just the
    // field and the thumb left to clear.
    m_timeMinText->SetLabel(wxT("-"));
    m_timeMaxText->SetLabel(wxT("-"));
    m_timeSlider->Disable();
    m_timeText->Disable();
    const auto results = currentResultManager();
    TimeRange range;
    if (m_notebook->GetSelection() != PageSimulation ||
        !main_frame_results::hasCurrentSimulation(results.get()) ||
        !main_frame_results::currentTimeRange(results.get(), range))
    {
        // A result without time steps shows no time, not the last transient's, and the thumb
        // does not stay where that one's step left it.
        ZavokInteractiveWidgets::showFieldText(m_timeText, wxEmptyString);
        m_timeSlider->SetValue(m_timeSlider->GetMin());
        return;
    }
    const double span = range.end - range.start;
    m_timeMinText->SetLabel(Termivo::formatTime(range.start, span));
    m_timeMaxText->SetLabel(Termivo::formatTime(range.end, span));
    if (step == -1)
        step = results->getCurrentStep();
    // The thumb is placed from the step, and the time shown is then read back from the thumb's
    // position through sliderToTime, so the field agrees with what dragging to the same place
    // would show.
    const int position =
        stepToSlider(step, range.steps, m_timeSlider->GetMin(), m_timeSlider->GetMax());
    m_timeSlider->SetValue(position);
    int shown = 0;
    ZavokInteractiveWidgets::showFieldText(
        m_timeText, Termivo::formatTime(sliderToTime(position, shown), span));
    m_timeSlider->Enable();
    m_timeText->Enable();
    // The range texts may have changed their width.
    m_timeSizer->Layout();
}

void MainFrame::showTimeStep(int step, double time)
{
    const auto results = currentResultManager();
    if (!results)
        return;
    if (reportFrame)
        if (const auto factory = reportFrame->getReportTagFactory())
            factory->currentTime = time;
    // Keeps the simulation and changes its step alone; the canvas, legend and label tool are
    // renewed afterwards because they show values of the current step.
    results->setCurrentSimulation(results->getCurrentSimulation(), step);
    // Only a dragged thumb draws in low detail; its release draws the step in full.
    if (canvas && !canvas->isPainting())
        canvas->setLowDetail(!timeSliderReleased);
    refreshCanvas();
    updateAlphaControls();
    if (labelToolFrame && labelToolFrame->IsShown())
        labelToolFrame->refresh();
}

void MainFrame::OnTimeScroll(wxScrollEvent& event)
{
    event.Skip();
    const auto results = currentResultManager();
    TimeRange range;
    if (!main_frame_results::currentTimeRange(results.get(), range))
        return;
    // Filled in by sliderToTime; the range check above has already ruled out a result without
    // times.
    int step = -1;
    const double time = sliderToTime(event.GetPosition(), step);
    ZavokInteractiveWidgets::showFieldText(m_timeText,
                                           Termivo::formatTime(time, range.end - range.start));
    showTimeStep(step, time);
}

void MainFrame::OnTimeScrollThumbRelease(wxScrollEvent& event)
{
    // Set back before the redraw, so that later steps, such as a typed time, are drawn in full
    // detail too.
    timeSliderReleased = true;
    if (canvas)
        canvas->setLowDetail(false);
    refreshCanvas();
    event.Skip();
}

void MainFrame::OnTimeScrollThumbTrack(wxScrollEvent& event)
{
    // Read by showTimeStep to choose low detail while the thumb is dragged; it stays false until
    // the release handler runs. Skipping the event lets other handlers see it.
    timeSliderReleased = false;
    event.Skip();
}

void MainFrame::OnTimeTextEnter(wxCommandEvent& event)
{
    event.Skip();
    const auto results = currentResultManager();
    TimeRange range;
    if (!main_frame_results::currentTimeRange(results.get(), range))
        return;
    double typed = 0;
    // The span is the one the field was formatted with, so the text is read against the same range
    // that chose its unit.
    if (!parseTimeText(m_timeText->GetValue().ToStdWstring(), range.end - range.start, typed))
    {
        // Not a time: refused in place, the step shown stays and so does its time.
        int shown = 0;
        ZavokInteractiveWidgets::refuseInPlace(
            m_timeText, Termivo::formatTime(sliderToTime(m_timeSlider->GetValue(), shown),
                                            range.end - range.start));
        return;
    }
    ZavokInteractiveWidgets::clearRefused(m_timeText);
    int step = -1;
    // The typed time is turned into a slider position and a step. The time passed on below is that
    // of the position, so it can differ from the typed one; shown is just the output argument that
    // sliderToTime requires.
    const int position = timeToSlider(typed, step);
    m_timeSlider->SetValue(position);
    int shown = step;
    showTimeStep(step, sliderToTime(position, shown));
}

void MainFrame::OnTimeKillFocus(wxFocusEvent& event)
{
    // Leaving the field acts like pressing Enter: the handler is called directly with a made-up
    // event, so unchanged text is parsed and applied again and bad text is refused. The focus
    // event itself must be skipped for the control's own focus handling to run.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, m_timeText->GetId());
    enter.SetEventObject(m_timeText);
    OnTimeTextEnter(enter);
    event.Skip();
}

// ---- rendering settings and parameter panels ---------------------------------------------------

void MainFrame::OnRenderingDefault(wxCommandEvent& event)
{
    event.Skip();
    if (!project || !project->getValidatorGraph())
        return;
    const auto dictionary = project->getValidatorGraph()->getDictionaryValidator(
        currentGroup, currentFill, currentVariant);
    if (!dictionary)
        return;
    // The dictionary hands out a weak pointer. An expired node and one of another type both end up
    // null here and leave the project unmodified.
    const auto node =
        boost::dynamic_pointer_cast<ky::heat_conduction_2d::RenderingSettingsValidator>(
            dictionary->get("settings", "rendering").lock());
    if (!node)
        return;
    node->resetToDefaults(false);
    node->validate();
    project->setModified();
    // The result views read the settings when they build their drawing data.
    if (const auto results = currentResultManager())
        results->invalidateRenderingData();
    refreshCanvas();
    updateAlphaControls();
}

void MainFrame::onParameterPanelChanged(ZavokInteractiveWidgets::ZavokParamsPanel* panel,
                                        boost::shared_ptr<ky::ParameterMapAlgorithmValidator> node)
{
    // Changes that arrive while the flag is set are dropped whole: the node is not written and the
    // project is not marked as modified.
    if (updatingParameterPanel || !panel || !node)
        return;
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    const auto simulator = graph ? graph->getSimulatorValidator() : nullptr;
    ParameterVector descriptors = panel->getDescriptors();
    node->setDescriptors(descriptors);
    // Must be worked out before setParameterMap below, or the panel's values would be compared
    // with themselves. Without descriptors there is nothing to compare by, so the edit counts as a
    // change.
    const bool changed = descriptors.empty() || !ky::compareParametersByDescriptors(
                                                    node->getParameterMap(), panel->getValues(),
                                                    ky::DescriptorList(descriptors), false);
    node->setParameterMap(panel->getValues(), true);
    node->validate();
    // The panels edit maps of the project's dictionary, which the project file holds.
    if (project)
        project->setModified();
    // Whether the simulation reads the node decides, not whether the results were current:
    // results already out of date (the automatic run was off at the last change) run again
    // too.
    if (changed && simulator && main_frame_results::feedsNode(node, simulator))
    {
        // On the simulation page the stale results are dealt with at once; on other pages they are
        // just marked. The project needs no test in the else branch, because a simulator can only
        // have come from its graph.
        if (m_notebook->GetSelection() == PageSimulation)
            onResultsStale();
        else
            project->markResultsOutOfDate(ResultsState::Cause::SettingChanged);
    }
}

} // namespace Termivo
