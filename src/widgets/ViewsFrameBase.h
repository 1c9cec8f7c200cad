#pragma once
// Window layout of the "Views" tool window: the saved camera views, the parameters of the
// selected view, the buttons that edit the list, the player buttons and the player's
// parameters. Layout only; included only by the derived views window and its tests.

#include <wx/frame.h>

class wxBitmapButton;
class wxListBox;

namespace ZavokInteractiveWidgets
{
class ZavokParamsPanel;
}

namespace Termivo
{

class ViewsFrameBase : public wxFrame
{
public:
    ViewsFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxCAPTION | wxTAB_TRAVERSAL | wxCLOSE_BOX | wxSYSTEM_MENU |
                                wxMINIMIZE_BOX | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR);
    ~ViewsFrameBase() override;

protected:
    wxListBox* m_viewsList;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_viewParamsPanel;
    wxBitmapButton* m_addViewButton;
    wxBitmapButton* m_removeViewButton;
    wxBitmapButton* m_removeAllViewsButton;
    wxBitmapButton* m_refreshViewButton;
    wxBitmapButton* m_moveViewUpButton;
    wxBitmapButton* m_moveViewDownButton;
    wxBitmapButton* m_screenshotButton;
    wxBitmapButton* m_playButton;
    wxBitmapButton* m_pauseButton;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_playerParamsPanel;

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnViewsListLeftUp(wxMouseEvent& event);
    virtual void OnViewsListSelect(wxCommandEvent& event);
    virtual void OnAddView(wxCommandEvent& event);
    virtual void OnRemoveView(wxCommandEvent& event);
    virtual void OnRemoveAllViews(wxCommandEvent& event);
    virtual void OnRefreshView(wxCommandEvent& event);
    virtual void OnMoveViewUp(wxCommandEvent& event);
    virtual void OnMoveViewDown(wxCommandEvent& event);
    virtual void OnScreenshot(wxCommandEvent& event);
    virtual void OnPlay(wxCommandEvent& event);
    virtual void OnPause(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace Termivo
