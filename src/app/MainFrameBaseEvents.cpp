// The handler connections of the main window's layout, in the order of declaration, and the
// handlers' base bodies, which only skip.

#include "app/MainFrameBase.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

namespace Termivo
{

namespace
{

/// The scroll event types a slider reports, in the order they are connected.
const wxEventTypeTag<wxScrollEvent>* const mainScrollTypes[] = {
    &wxEVT_SCROLL_TOP,        &wxEVT_SCROLL_BOTTOM,       &wxEVT_SCROLL_LINEUP,
    &wxEVT_SCROLL_LINEDOWN,   &wxEVT_SCROLL_PAGEUP,       &wxEVT_SCROLL_PAGEDOWN,
    &wxEVT_SCROLL_THUMBTRACK, &wxEVT_SCROLL_THUMBRELEASE, &wxEVT_SCROLL_CHANGED,
};

/// Binds or unbinds a handler of the frame for the menu or tool command `id`. An unbinding
/// that finds nothing means the two directions disagree.
void mainCommand(bool bind, MainFrameBase* frame, int id,
                 void (MainFrameBase::*method)(wxCommandEvent&))
{
    // Unbind succeeds only when event type, method, handler object and id all equal those given to
    // Bind, so both directions pass the same four. For example, OnSave bound for 1005 is not found
    // if 1006 is asked for later. A toolbar click uses the same event type as a menu choice, so
    // one binding serves a tool and a menu item that share an id. The failure message appears only
    // in builds with assertions on; execution then carries on.
    if (bind)
        frame->Bind(wxEVT_MENU, method, frame, id);
    else if (!frame->Unbind(wxEVT_MENU, method, frame, id))
        wxFAIL_MSG("main window: a menu handler was not bound");
}

/// Binds or unbinds a handler of the frame for events of `source` (the frame or a control).
template <class EventTag, class EventArg>
void mainConnect(bool bind, wxEvtHandler* source, const EventTag& type,
                 void (MainFrameBase::*method)(EventArg&), MainFrameBase* frame)
{
    // The event is caught at `source`, but the method runs on `frame`. No id is given, so an event
    // that climbs to `source` from one of its children matches too. `source` is dereferenced in
    // both directions and must therefore be a living control each time.
    if (bind)
        source->Bind(type, method, frame);
    else if (!source->Unbind(type, method, frame))
        wxFAIL_MSG("main window: a handler was not bound");
}

/// One handler for every scroll event type of `slider`.
void mainScroll(bool bind, wxSlider* slider, void (MainFrameBase::*method)(wxScrollEvent&),
                MainFrameBase* frame)
{
    // The table holds addresses of the event tags, so their values are read here, at the time of
    // the call, and not while globals are still being set up. One call makes nine connections.
    for (const wxEventTypeTag<wxScrollEvent>* type : mainScrollTypes)
        mainConnect(bind, slider, *type, method, frame);
}

} // namespace

// The toolbar ids, menu ids and controls must be in place before the call with true, and the id
// and control members must stay unchanged until the call with false, or the unbinding looks for
// connections that do not exist. The pointers name virtual methods, so an event reaches the
// override of a derived window. Among handlers for the same event on the same object, the one
// bound last runs first, so the order of these lines matters.
void MainFrameBase::connectEvents(bool bind)
{
    using Self = MainFrameBase;
    // Bound handlers run before the toolkit's own close handling, which destroys the window only
    // if the event is skipped. An override that neither skips nor destroys the frame keeps the
    // window open.
    mainConnect(bind, this, wxEVT_CLOSE_WINDOW, &Self::OnClose, this);
    mainConnect(bind, this, wxEVT_KEY_DOWN, &Self::OnKeyDown, this);
    mainConnect(bind, this, wxEVT_MOUSEWHEEL, &Self::OnMouseWheel, this);
    // The numbers repeat the header's identifiers: 1000 is ID_MAXIMIZE_VIEWPORT, 1017 is
    // ID_TOGGLE_3D_VIEW. Whoever renumbers the enum must change them here as well, since the
    // compiler does not connect the two.
    mainCommand(bind, this, 1000, &Self::OnMaximizeViewport);
    mainCommand(bind, this, 1017, &Self::OnToggle3DView);
    mainCommand(bind, this, 1019, &Self::OnSelectionThresholdSmall);
    mainCommand(bind, this, 1020, &Self::OnSelectionThresholdLarge);
    mainCommand(bind, this, 1021, &Self::OnRulerTool);
    mainCommand(bind, this, 1026, &Self::OnShowAreasList);
    mainCommand(bind, this, 1027, &Self::OnShowFlowBoundaryAnalysis);
    mainCommand(bind, this, 1028, &Self::OnShowCondensationBoundaryAnalysis);
    mainCommand(bind, this, 1029, &Self::OnShowLFactors);
    mainCommand(bind, this, 1030, &Self::OnShowGFactors);
    mainCommand(bind, this, 1031, &Self::OnShowGlaser);
    mainCommand(bind, this, 1002, &Self::OnNew);
    mainCommand(bind, this, 1003, &Self::OnOpen);
    mainCommand(bind, this, 1005, &Self::OnSave);
    mainCommand(bind, this, 1032, &Self::OnSaveAs);
    mainCommand(bind, this, 1033, &Self::OnSaveCompact);
    mainCommand(bind, this, 1004, &Self::OnImport);
    mainCommand(bind, this, 1034, &Self::OnExport);
    mainCommand(bind, this, 1035, &Self::OnMerge);
    mainCommand(bind, this, 1036, &Self::OnRunBatchScript);
    mainCommand(bind, this, 1007, &Self::OnReport);
    // These ids are known only after the menu items exist. The members start as wxID_ANY, and a
    // binding with that value would match every menu command, so they must be filled in before
    // this point.
    mainCommand(bind, this, m_printAreasId, &Self::OnPrintAreas);
    mainCommand(bind, this, m_printBoundaryId, &Self::OnPrintBoundary);
    mainCommand(bind, this, m_printIsothermsId, &Self::OnPrintIsotherms);
    mainCommand(bind, this, m_printViewportId, &Self::OnPrintViewport);
    mainCommand(bind, this, wxID_EXIT, &Self::OnExit);
    mainCommand(bind, this, 1014, &Self::OnUndo);
    mainCommand(bind, this, 1015, &Self::OnRedo);
    mainCommand(bind, this, 1037, &Self::OnTransform);
    mainCommand(bind, this, 1009, &Self::OnZoomIn);
    mainCommand(bind, this, 1010, &Self::OnZoomOut);
    mainCommand(bind, this, 1011, &Self::OnZoomRectangle);
    mainCommand(bind, this, 1012, &Self::OnZoomExtent);
    mainCommand(bind, this, 1038, &Self::OnUsedMaterials);
    mainCommand(bind, this, 1039, &Self::OnUsedBoundaries);
    mainCommand(bind, this, 1040, &Self::OnLambdaEq);
    mainCommand(bind, this, 1023, &Self::OnLabelTool);
    mainCommand(bind, this, 1024, &Self::OnViews);
    mainCommand(bind, this, 1041, &Self::OnScriptEditor);
    mainCommand(bind, this, 1042, &Self::OnPythonConsole);
    mainCommand(bind, this, m_settingsId, &Self::OnSettings);
    mainCommand(bind, this, m_documentationId, &Self::OnDocumentation);
    // The changing event comes before the switch and can be vetoed; the changed event comes after
    // it. Both travel up through parent windows, so a notebook nested inside a page would reach
    // these handlers too; an override can tell them apart by the event object.
    mainConnect(bind, m_notebook, wxEVT_NOTEBOOK_PAGE_CHANGED, &Self::OnNotebookPageChanged, this);
    mainConnect(bind, m_notebook, wxEVT_NOTEBOOK_PAGE_CHANGING, &Self::OnNotebookPageChanging,
                this);
    mainConnect(bind, m_flowHintTopToBottomButton, wxEVT_BUTTON, &Self::OnFlowHintTopToBottom,
                this);
    mainConnect(bind, m_flowHintBottomToTopButton, wxEVT_BUTTON, &Self::OnFlowHintBottomToTop,
                this);
    mainConnect(bind, m_flowHintRightToLeftButton, wxEVT_BUTTON, &Self::OnFlowHintRightToLeft,
                this);
    mainConnect(bind, m_flowHintLeftToRightButton, wxEVT_BUTTON, &Self::OnFlowHintLeftToRight,
                this);
    mainConnect(bind, m_cavityFlowHorizontalButton, wxEVT_BUTTON, &Self::OnCavityFlowHorizontal,
                this);
    mainConnect(bind, m_cavityFlowUpwardsButton, wxEVT_BUTTON, &Self::OnCavityFlowUpwards, this);
    mainConnect(bind, m_cavityFlowDownwardsButton, wxEVT_BUTTON, &Self::OnCavityFlowDownwards,
                this);
    // Check boxes and choices send these events for user input only. Code that calls SetValue or
    // SetSelection has to apply the consequences itself, because no handler runs.
    mainConnect(bind, m_autoAdiabaticCheck, wxEVT_CHECKBOX, &Self::OnAutoAdiabatic, this);
    mainConnect(bind, m_groupChoice, wxEVT_CHOICE, &Self::OnGroupChoice, this);
    mainConnect(bind, m_addGroupButton, wxEVT_BUTTON, &Self::OnAddElementsGroup, this);
    mainConnect(bind, m_removeGroupButton, wxEVT_BUTTON, &Self::OnRemoveElementsGroup, this);
    mainConnect(bind, m_newSectionElementButton, wxEVT_BUTTON, &Self::OnNewSectionElement, this);
    mainConnect(bind, m_removeSectionElementButton, wxEVT_BUTTON, &Self::OnRemoveSectionElement,
                this);
    mainConnect(bind, m_moveSectionElementButton, wxEVT_BUTTON, &Self::OnMoveSectionElement, this);
    mainConnect(bind, m_modifySectionElementButton, wxEVT_BUTTON, &Self::OnModifySectionElement,
                this);
    // One gesture can call this handler repeatedly: a drag sends thumb track events while moving
    // and a thumb release at the end.
    mainScroll(bind, m_alphaSlider, &Self::OnGradientAlphaScroll, this);
    mainConnect(bind, m_alphaLessButton, wxEVT_BUTTON, &Self::OnGradientAlphaLess, this);
    mainConnect(bind, m_alphaEqualButton, wxEVT_BUTTON, &Self::OnGradientAlphaEqual, this);
    mainConnect(bind, m_alphaMoreButton, wxEVT_BUTTON, &Self::OnGradientAlphaMore, this);
    mainConnect(bind, m_currentSimulationChoice, wxEVT_CHOICE, &Self::OnCurrentSimulationChoice,
                this);
    mainConnect(bind, m_visualizationChoice, wxEVT_CHOICE, &Self::OnVisualizationChoice, this);
    mainConnect(bind, m_updateSimulationButton, wxEVT_BUTTON, &Self::OnUpdateSimulation, this);
    mainConnect(bind, m_simulationSampleButton, wxEVT_BUTTON, &Self::OnSimulationSample, this);
    mainConnect(bind, m_boxLockButton, wxEVT_BUTTON, &Self::OnBoxDimensionsLock, this);
    mainConnect(bind, m_boxLockCheck, wxEVT_CHECKBOX, &Self::OnBoxDimensionsLockCheck, this);
    mainConnect(bind, m_renderingDefaultButton, wxEVT_BUTTON, &Self::OnRenderingDefault, this);
    mainConnect(bind, m_stopButton, wxEVT_BUTTON, &Self::OnStop, this);
    // The toolkit sends this event again and again, mostly in idle time, so an override should be
    // quick. As long as no handler sets a state on the event, the button stays as it is.
    mainConnect(bind, m_stopButton, wxEVT_UPDATE_UI, &Self::OnStopUpdateUI, this);
    // An override must skip this event too, because the native text control needs it to handle the
    // loss of focus properly.
    mainConnect(bind, m_timeText, wxEVT_KILL_FOCUS, &Self::OnTimeKillFocus, this);
    // Sent only if the text control has the wxTE_PROCESS_ENTER style. Enter does not itself move
    // the focus, so one edit can reach OnTimeTextEnter first and OnTimeKillFocus later.
    mainConnect(bind, m_timeText, wxEVT_TEXT_ENTER, &Self::OnTimeTextEnter, this);
    // This covers all nine scroll types, including the two bound again below. For those two the
    // specific handler, bound later, runs first, and OnTimeScroll follows only if it skips the
    // event. A thumb release thus calls OnTimeScrollThumbRelease, then OnTimeScroll; a page up
    // calls OnTimeScroll alone.
    mainScroll(bind, m_timeSlider, &Self::OnTimeScroll, this);
    mainConnect(bind, m_timeSlider, wxEVT_SCROLL_THUMBRELEASE, &Self::OnTimeScrollThumbRelease,
                this);
    mainConnect(bind, m_timeSlider, wxEVT_SCROLL_THUMBTRACK, &Self::OnTimeScrollThumbTrack, this);
}

// Skipping marks the event as not handled, so the search goes on to earlier bindings, the
// toolkit's own handling and, for command events, the parent windows. An override replaces this
// body and must call Skip itself if that search is to continue.
#define MAIN_FRAME_SKIP(Name, Event)                                                               \
    void MainFrameBase::Name(Event& event)                                                         \
    {                                                                                              \
        event.Skip();                                                                              \
    }

// Each line must use the event class from the header's declaration, otherwise it does not compile.
// A new handler needs its declaration, a line in connectEvents and a line here; without the
// connection it builds but is never called.
MAIN_FRAME_SKIP(OnClose, wxCloseEvent)
MAIN_FRAME_SKIP(OnKeyDown, wxKeyEvent)
MAIN_FRAME_SKIP(OnMouseWheel, wxMouseEvent)
MAIN_FRAME_SKIP(OnMaximizeViewport, wxCommandEvent)
MAIN_FRAME_SKIP(OnToggle3DView, wxCommandEvent)
MAIN_FRAME_SKIP(OnSelectionThresholdSmall, wxCommandEvent)
MAIN_FRAME_SKIP(OnSelectionThresholdLarge, wxCommandEvent)
MAIN_FRAME_SKIP(OnRulerTool, wxCommandEvent)
MAIN_FRAME_SKIP(OnShowAreasList, wxCommandEvent)
MAIN_FRAME_SKIP(OnShowFlowBoundaryAnalysis, wxCommandEvent)
MAIN_FRAME_SKIP(OnShowCondensationBoundaryAnalysis, wxCommandEvent)
MAIN_FRAME_SKIP(OnShowLFactors, wxCommandEvent)
MAIN_FRAME_SKIP(OnShowGFactors, wxCommandEvent)
MAIN_FRAME_SKIP(OnShowGlaser, wxCommandEvent)
MAIN_FRAME_SKIP(OnNew, wxCommandEvent)
MAIN_FRAME_SKIP(OnOpen, wxCommandEvent)
MAIN_FRAME_SKIP(OnSave, wxCommandEvent)
MAIN_FRAME_SKIP(OnSaveAs, wxCommandEvent)
MAIN_FRAME_SKIP(OnSaveCompact, wxCommandEvent)
MAIN_FRAME_SKIP(OnImport, wxCommandEvent)
MAIN_FRAME_SKIP(OnExport, wxCommandEvent)
MAIN_FRAME_SKIP(OnMerge, wxCommandEvent)
MAIN_FRAME_SKIP(OnRunBatchScript, wxCommandEvent)
MAIN_FRAME_SKIP(OnReport, wxCommandEvent)
MAIN_FRAME_SKIP(OnPrintAreas, wxCommandEvent)
MAIN_FRAME_SKIP(OnPrintBoundary, wxCommandEvent)
MAIN_FRAME_SKIP(OnPrintIsotherms, wxCommandEvent)
MAIN_FRAME_SKIP(OnPrintViewport, wxCommandEvent)
MAIN_FRAME_SKIP(OnExit, wxCommandEvent)
MAIN_FRAME_SKIP(OnUndo, wxCommandEvent)
MAIN_FRAME_SKIP(OnRedo, wxCommandEvent)
MAIN_FRAME_SKIP(OnTransform, wxCommandEvent)
MAIN_FRAME_SKIP(OnZoomIn, wxCommandEvent)
MAIN_FRAME_SKIP(OnZoomOut, wxCommandEvent)
MAIN_FRAME_SKIP(OnZoomRectangle, wxCommandEvent)
MAIN_FRAME_SKIP(OnZoomExtent, wxCommandEvent)
MAIN_FRAME_SKIP(OnUsedMaterials, wxCommandEvent)
MAIN_FRAME_SKIP(OnUsedBoundaries, wxCommandEvent)
MAIN_FRAME_SKIP(OnLambdaEq, wxCommandEvent)
MAIN_FRAME_SKIP(OnLabelTool, wxCommandEvent)
MAIN_FRAME_SKIP(OnViews, wxCommandEvent)
MAIN_FRAME_SKIP(OnScriptEditor, wxCommandEvent)
MAIN_FRAME_SKIP(OnPythonConsole, wxCommandEvent)
MAIN_FRAME_SKIP(OnSettings, wxCommandEvent)
MAIN_FRAME_SKIP(OnDocumentation, wxCommandEvent)
MAIN_FRAME_SKIP(OnNotebookPageChanged, wxBookCtrlEvent)
MAIN_FRAME_SKIP(OnNotebookPageChanging, wxBookCtrlEvent)
MAIN_FRAME_SKIP(OnFlowHintTopToBottom, wxCommandEvent)
MAIN_FRAME_SKIP(OnFlowHintBottomToTop, wxCommandEvent)
MAIN_FRAME_SKIP(OnFlowHintRightToLeft, wxCommandEvent)
MAIN_FRAME_SKIP(OnFlowHintLeftToRight, wxCommandEvent)
MAIN_FRAME_SKIP(OnCavityFlowHorizontal, wxCommandEvent)
MAIN_FRAME_SKIP(OnCavityFlowUpwards, wxCommandEvent)
MAIN_FRAME_SKIP(OnCavityFlowDownwards, wxCommandEvent)
MAIN_FRAME_SKIP(OnAutoAdiabatic, wxCommandEvent)
MAIN_FRAME_SKIP(OnGroupChoice, wxCommandEvent)
MAIN_FRAME_SKIP(OnAddElementsGroup, wxCommandEvent)
MAIN_FRAME_SKIP(OnRemoveElementsGroup, wxCommandEvent)
MAIN_FRAME_SKIP(OnNewSectionElement, wxCommandEvent)
MAIN_FRAME_SKIP(OnRemoveSectionElement, wxCommandEvent)
MAIN_FRAME_SKIP(OnMoveSectionElement, wxCommandEvent)
MAIN_FRAME_SKIP(OnModifySectionElement, wxCommandEvent)
MAIN_FRAME_SKIP(OnGradientAlphaScroll, wxScrollEvent)
MAIN_FRAME_SKIP(OnGradientAlphaLess, wxCommandEvent)
MAIN_FRAME_SKIP(OnGradientAlphaEqual, wxCommandEvent)
MAIN_FRAME_SKIP(OnGradientAlphaMore, wxCommandEvent)
MAIN_FRAME_SKIP(OnCurrentSimulationChoice, wxCommandEvent)
MAIN_FRAME_SKIP(OnVisualizationChoice, wxCommandEvent)
MAIN_FRAME_SKIP(OnUpdateSimulation, wxCommandEvent)
MAIN_FRAME_SKIP(OnSimulationSample, wxCommandEvent)
MAIN_FRAME_SKIP(OnBoxDimensionsLock, wxCommandEvent)
MAIN_FRAME_SKIP(OnBoxDimensionsLockCheck, wxCommandEvent)
MAIN_FRAME_SKIP(OnRenderingDefault, wxCommandEvent)
MAIN_FRAME_SKIP(OnStop, wxCommandEvent)
MAIN_FRAME_SKIP(OnStopUpdateUI, wxUpdateUIEvent)
MAIN_FRAME_SKIP(OnTimeKillFocus, wxFocusEvent)
MAIN_FRAME_SKIP(OnTimeTextEnter, wxCommandEvent)
MAIN_FRAME_SKIP(OnTimeScroll, wxScrollEvent)
MAIN_FRAME_SKIP(OnTimeScrollThumbRelease, wxScrollEvent)
MAIN_FRAME_SKIP(OnTimeScrollThumbTrack, wxScrollEvent)

#undef MAIN_FRAME_SKIP

} // namespace Termivo
