#pragma once
// The "Views" tool window: lists the project's saved views by name, applies the one the user
// picks and plays them one after another, each for its own duration, optionally over and over.
// Views only come with project files: the editing buttons are disabled and the two parameter
// panels read-only. Created once by the main window and hidden, not destroyed, on close.

#include "widgets/ViewsFrameBase.h"

#include <boost/shared_ptr.hpp>

class wxTimer;
class wxTimerEvent;

namespace Termivo
{

class ViewsGUIManager;

class ViewsFrame : public ViewsFrameBase
{
public:
    static constexpr int playTimerId = 0;

    ViewsFrame(wxWindow* parent, boost::shared_ptr<ViewsGUIManager> manager);
    ~ViewsFrame() override;

    /// Refills the list (keeping the selected row when asked and it still exists), the panels
    /// and the enabled state of the player controls.
    void updateSelection(bool keepSelection);
    /// With keepSelection and a selected row: that row. Else applies the first view marked
    /// "default" and returns its row; the number of views when none is marked (0 when the
    /// list is empty).
    int applyDefaultView(bool keepSelection);
    void startPlay();
    void stopPlay();

    bool isPlaying() const;
    wxTimer& getPlayTimer() { return *playTimer; }
    /// The play timer's handler; events of another timer are ignored.
    void onPlayTimer(wxTimerEvent& event);

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnViewsListSelect(wxCommandEvent& event) override;
    void OnPlay(wxCommandEvent& event) override;
    void OnPause(wxCommandEvent& event) override;
    void onViewActivated(wxCommandEvent& event);

private:
    void fillViewList(bool keepSelection);
    /// Starts the one-shot timer for the view at `row` ("duration" in whole milliseconds).
    void startTimerFor(int row);

    boost::shared_ptr<ViewsGUIManager> manager;
    boost::shared_ptr<wxTimer> playTimer;
};

} // namespace Termivo
