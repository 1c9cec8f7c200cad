/*
 * Plays views by using the list's selected row as the playback position: OnPlay selects and
 * applies a first view and starts a one-shot timer, and each expiry moves the selection on,
 * applies that view and starts the timer again until none is left. List rows and manager indices
 * are the same numbers. Whether the window is playing is not stored: it is read from the running
 * timer, and updateSelection sets the player controls from that.
 */
#include "app/ViewsFrame.h"

#include "core/Translate.h"
#include "project/View.h"
#include "views/ViewsGUIManager.h"
#include "widgets/IconLoader.h"
#include "widgets/ZavokParamsPanel.h"

#include <boost/make_shared.hpp>

#include <wx/bmpbuttn.h>
#include <wx/icon.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <cmath>
#include <limits>

namespace Termivo
{

namespace
{

// There is no wxRESIZE_BORDER, so the user cannot resize the frame. wxFRAME_FLOAT_ON_PARENT keeps
// it above its parent and needs a parent that is not null.
const long viewsFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX |
                             wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR | wxTAB_TRAVERSAL;

wxString viewsFrameText(const char* text)
{
    return wxString(ky::translate(text));
}

} // namespace

ViewsFrame::ViewsFrame(wxWindow* parent, boost::shared_ptr<ViewsGUIManager> manager_)
    : ViewsFrameBase(parent, wxID_ANY, viewsFrameText("Views"), wxDefaultPosition, wxDefaultSize,
                     viewsFrameStyle),
      manager(std::move(manager_))
{
    // Both panels start from their descriptors with empty maps and callbacks that do nothing;
    // updateSelection later fills in real values.
    m_viewParamsPanel->setParameters(viewDescriptor(), parameter_map_t());
    m_viewParamsPanel->setChangeCallback([] {});
    m_playerParamsPanel->setParameters(makeViewsParams(), parameter_map_t());
    m_playerParamsPanel->setChangeCallback([] {});
    Layout();
    GetSizer()->Fit(this);

    wxIcon icon;
    icon.CopyFromBitmap(
        ZavokInteractiveWidgets::loadIconBundle("Icons/viewsTool.png", wxSize(32, 32))
            .GetBitmap(wxSize(32, 32)));
    SetIcon(icon);

    playTimer = boost::make_shared<wxTimer>(this, playTimerId);
    Bind(wxEVT_TIMER, &ViewsFrame::onPlayTimer, this);
    m_viewsList->Bind(wxEVT_LISTBOX_DCLICK, &ViewsFrame::onViewActivated, this);

    // The editing controls and both panels are disabled once here; updateSelection switches only
    // play, pause and the list, so these stay disabled.
    for (wxWindow* w :
         {static_cast<wxWindow*>(m_addViewButton), static_cast<wxWindow*>(m_removeViewButton),
          static_cast<wxWindow*>(m_removeAllViewsButton),
          static_cast<wxWindow*>(m_refreshViewButton), static_cast<wxWindow*>(m_moveViewUpButton),
          static_cast<wxWindow*>(m_moveViewDownButton), static_cast<wxWindow*>(m_screenshotButton),
          static_cast<wxWindow*>(m_viewParamsPanel), static_cast<wxWindow*>(m_playerParamsPanel)})
        w->Disable();
    updateSelection(false);
}

// The timer is stopped and its handler unbound first, so no expiry can reach onPlayTimer once the
// timer and the manager are released.
ViewsFrame::~ViewsFrame()
{
    playTimer->Stop();
    Unbind(wxEVT_TIMER, &ViewsFrame::onPlayTimer, this);
    m_viewsList->Unbind(wxEVT_LISTBOX_DCLICK, &ViewsFrame::onViewActivated, this);
    playTimer.reset();
    manager.reset();
}

bool ViewsFrame::isPlaying() const
{
    return playTimer && playTimer->IsRunning();
}

void ViewsFrame::fillViewList(bool keepSelection)
{
    // The selection is read before Clear, which drops it. It is kept by row number, not by name:
    // with row 2 selected and only two views left, nothing is selected afterwards.
    const int selected = m_viewsList->GetSelection();
    m_viewsList->Clear();
    if (!manager)
        return;
    for (const View& view : manager->getViews())
    {
        // A fresh string per view, so a view without a name gets an empty row instead of the
        // previous view's name. Each view must add one row, or rows and manager indices would
        // drift apart.
        std::wstring name;
        ky::getWStringParameter("name", view.parameters, name);
        m_viewsList->Append(wxString(name));
    }
    if (keepSelection && selected != wxNOT_FOUND &&
        selected < static_cast<int>(m_viewsList->GetCount()))
        m_viewsList->SetSelection(selected);
}

void ViewsFrame::updateSelection(bool keepSelection)
{
    // The list is refilled first because the row read below must belong to the new contents. With
    // no row selected the view panel keeps what it showed before.
    fillViewList(keepSelection);
    if (manager)
    {
        m_playerParamsPanel->setParameters(makeViewsParams(), manager->getViewsParams());
        const int row = m_viewsList->GetSelection();
        if (row != wxNOT_FOUND && row < static_cast<int>(manager->getViews().size()))
            m_viewParamsPanel->setParameters(
                viewDescriptor(), manager->getViews()[static_cast<std::size_t>(row)].parameters);
    }
    const bool playing = isPlaying();
    m_playButton->Enable(!playing);
    m_pauseButton->Enable(playing);
    // The list is locked while playing because its selection is the playback position; a click
    // would change which view comes next.
    m_viewsList->Enable(!playing);
    Layout();
}

int ViewsFrame::applyDefaultView(bool keepSelection)
{
    const int count = static_cast<int>(m_viewsList->GetCount());
    if (count == 0 || !manager)
        return 0;
    const int selected = m_viewsList->GetSelection();
    if (keepSelection && selected != wxNOT_FOUND)
        return selected;
    const std::vector<View>& views = manager->getViews();
    // Bounded by the list as well as by the manager, so the row passed to SetSelection exists.
    // With four views and none marked, the result is 4, one past the last row, so callers must
    // check it before using it as an index.
    for (std::size_t i = 0; i < views.size() && static_cast<int>(i) < count; ++i)
        if (ky::boolParameter("default", views[i].parameters))
        {
            m_viewsList->SetSelection(static_cast<int>(i));
            manager->applyViewAt(static_cast<int>(i), true, false);
            updateSelection(true);
            return static_cast<int>(i);
        }
    return static_cast<int>(views.size());
}

void ViewsFrame::startTimerFor(int row)
{
    // Stays 0 for a row outside the views.
    double seconds = 0;
    const std::vector<View>& views = manager->getViews();
    if (row >= 0 && row < static_cast<int>(views.size()))
        ky::getDoubleParameter("duration", views[static_cast<std::size_t>(row)].parameters,
                               seconds);
    // A stored duration may be anything: negative or not a number plays for 0 ms.
    double ms = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds * 1000.0) : 0.0;
    // Casting a double beyond the int range is undefined, so 3000000 s, or 3000000000 ms, is
    // capped at 2147483647.
    ms = std::min(ms, static_cast<double>(std::numeric_limits<int>::max()));
    playTimer->Start(static_cast<int>(ms), wxTIMER_ONE_SHOT);
}

void ViewsFrame::OnPlay(wxCommandEvent& event)
{
    event.Skip();
    if (!manager || m_viewsList->IsEmpty())
        return;
    // Playing starts from the first playable view, whatever row is selected; -1 means there is
    // none.
    const int row = manager->findPlayableView(0);
    if (row == -1 || row >= static_cast<int>(m_viewsList->GetCount()))
        return;
    if (ky::boolParameter("iconize", manager->getViewsParams()))
        Iconize(true);
    m_viewsList->SetSelection(row);
    manager->applyViewAt(row, false, false);
    // The timer runs before the panels refresh, so that they show the playing state.
    startTimerFor(row);
    updateSelection(true);
}

// Advances playback by one view. The search starts after the selected row, so with row 2 of three
// views selected it starts at 3, and only "repeat" sends it back to 0.
void ViewsFrame::onPlayTimer(wxTimerEvent& event)
{
    if (event.GetId() != playTimerId || !manager)
        return;
    playTimer->Stop();
    const int selected = m_viewsList->GetSelection();
    const int views = static_cast<int>(manager->getViews().size());
    int next = manager->findPlayableView(selected == wxNOT_FOUND ? 0 : selected + 1);
    if ((next == -1 || next >= views) && ky::boolParameter("repeat", manager->getViewsParams()))
        next = manager->findPlayableView(0);
    if (next != -1 && next < static_cast<int>(m_viewsList->GetCount()))
    {
        m_viewsList->SetSelection(next);
        manager->applyViewAt(next, false, false);
        startTimerFor(next);
        updateSelection(true);
        return;
    }
    // Nothing is left to play: the timer stays stopped, so updateSelection enables play and the
    // list again, and a frame iconized by OnPlay is restored.
    playTimer->Stop();
    updateSelection(true);
    if (ky::boolParameter("iconize", manager->getViewsParams()))
        Iconize(false);
}

void ViewsFrame::OnPause(wxCommandEvent& event)
{
    playTimer->Stop();
    updateSelection(true);
    event.Skip();
}

// Calls the handler directly with a made-up button event, so it works whatever the button's
// enabled state; stopPlay does the same for pause.
void ViewsFrame::startPlay()
{
    wxCommandEvent event(wxEVT_BUTTON, m_playButton->GetId());
    OnPlay(event);
}

void ViewsFrame::stopPlay()
{
    wxCommandEvent event(wxEVT_BUTTON, m_pauseButton->GetId());
    OnPause(event);
}

// Stops playback before hiding, otherwise the timer would go on applying views with no window in
// sight. The event is not skipped, so the default handler does not destroy the frame.
void ViewsFrame::OnClose(wxCloseEvent&)
{
    stopPlay();
    Hide();
    if (wxWindow* parent = GetParent())
        parent->Raise();
}

// A single selection acts like a double click by passing a local event to the same handler.
// SetSelection sends no event, so playback does not come back through here.
void ViewsFrame::OnViewsListSelect(wxCommandEvent& event)
{
    wxCommandEvent activated(wxEVT_LISTBOX_DCLICK, m_viewsList->GetId());
    onViewActivated(activated);
    event.Skip();
}

void ViewsFrame::onViewActivated(wxCommandEvent& event)
{
    const int row = m_viewsList->GetSelection();
    if (manager && row != wxNOT_FOUND)
    {
        manager->applyViewAt(row, false, false);
        updateSelection(true);
    }
    event.Skip();
}

} // namespace Termivo
