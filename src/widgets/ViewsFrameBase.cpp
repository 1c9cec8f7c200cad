#include "widgets/ViewsFrameBase.h"

#include "widgets/LayoutSupport.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace Termivo
{

namespace layout = ZavokInteractiveWidgets::layout;
using ZavokInteractiveWidgets::ZavokParamsPanel;

namespace
{

ZavokParamsPanel* viewsFramePanel(wxWindow* parent)
{
    auto* panel = new ZavokParamsPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL, 15, 0, 0, 5, 5, "ZavokParamsPanel",
                                       ZavokInteractiveWidgets::ControlsStyle());
    panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    return panel;
}

} // namespace

ViewsFrameBase::ViewsFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    auto* top = new wxBoxSizer(wxVERTICAL);

    m_viewsList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 150), 0, nullptr,
                                wxLB_SINGLE, wxDefaultValidator, "listBox");
    top->Add(m_viewsList, 0, wxEXPAND, 5);
    m_viewParamsPanel = viewsFramePanel(this);
    top->Add(m_viewParamsPanel, 0, wxEXPAND | wxALL, 5);

    const wxSize iconSize = layout::toolIconSize();
    auto button = [this, iconSize](const char* png, const char* tip)
    { return layout::makeBitmapButton(this, png, iconSize, layout::tr(tip)); };
    auto* editRow = new wxBoxSizer(wxHORIZONTAL);
    m_addViewButton = button("Icons/paramsPanelPlus.png", "Add view");
    editRow->Add(m_addViewButton, 0, wxLEFT, 5);
    m_removeViewButton = button("Icons/paramsPanelMinus.png", "Remove selected view");
    editRow->Add(m_removeViewButton, 0, 0, 5);
    m_removeAllViewsButton = button("Icons/viewsRemoveAll.png", "Remove all views");
    editRow->Add(m_removeAllViewsButton, 0, 0, 5);
    m_refreshViewButton = button("Icons/zavokTreeLibraryUpdate.png", "Refresh selected view");
    editRow->Add(m_refreshViewButton, 0, 0, 5);
    m_moveViewUpButton = button("Icons/paramsPanelUp.png", "Move selected view upward");
    editRow->Add(m_moveViewUpButton, 0, 0, 5);
    m_moveViewDownButton = button("Icons/paramsPanelDown.png", "Move selected view downward");
    editRow->Add(m_moveViewDownButton, 0, 0, 5);
    m_screenshotButton = button("Icons/viewsScreenshot.png", "Take a screenshot of selected view");
    editRow->Add(m_screenshotButton, 0, wxLEFT | wxRIGHT, 5);
    top->Add(editRow, 0, wxALIGN_CENTER, 5);

    auto* playerRow = new wxBoxSizer(wxHORIZONTAL);
    m_playButton = button("Icons/playViews.png", "Play views");
    playerRow->Add(m_playButton, 0, 0, 5);
    m_pauseButton = button("Icons/pauseViews.png", "Pause views");
    playerRow->Add(m_pauseButton, 0, 0, 5);
    top->Add(playerRow, 0, wxALIGN_CENTER, 5);

    m_playerParamsPanel = viewsFramePanel(this);
    top->Add(m_playerParamsPanel, 0, wxEXPAND | wxALL, 5);

    SetSizer(top);
    Layout();
    top->Fit(this);
    Centre(wxBOTH);

    connectEvents(true);
}

ViewsFrameBase::~ViewsFrameBase()
{
    connectEvents(false);
}

void ViewsFrameBase::connectEvents(bool bind)
{
    using Self = ViewsFrameBase;
    layout::connect(bind, this, wxEVT_CLOSE_WINDOW, &Self::OnClose, this);
    layout::connect(bind, m_viewsList, wxEVT_LEFT_UP, &Self::OnViewsListLeftUp, this);
    layout::connect(bind, m_viewsList, wxEVT_LISTBOX, &Self::OnViewsListSelect, this);
    layout::connect(bind, m_addViewButton, wxEVT_BUTTON, &Self::OnAddView, this);
    layout::connect(bind, m_removeViewButton, wxEVT_BUTTON, &Self::OnRemoveView, this);
    layout::connect(bind, m_removeAllViewsButton, wxEVT_BUTTON, &Self::OnRemoveAllViews, this);
    layout::connect(bind, m_refreshViewButton, wxEVT_BUTTON, &Self::OnRefreshView, this);
    layout::connect(bind, m_moveViewUpButton, wxEVT_BUTTON, &Self::OnMoveViewUp, this);
    layout::connect(bind, m_moveViewDownButton, wxEVT_BUTTON, &Self::OnMoveViewDown, this);
    layout::connect(bind, m_screenshotButton, wxEVT_BUTTON, &Self::OnScreenshot, this);
    layout::connect(bind, m_playButton, wxEVT_BUTTON, &Self::OnPlay, this);
    layout::connect(bind, m_pauseButton, wxEVT_BUTTON, &Self::OnPause, this);
}

void ViewsFrameBase::OnClose(wxCloseEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnViewsListLeftUp(wxMouseEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnViewsListSelect(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnAddView(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnRemoveView(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnRemoveAllViews(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnRefreshView(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnMoveViewUp(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnMoveViewDown(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnScreenshot(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnPlay(wxCommandEvent& event)
{
    event.Skip();
}
void ViewsFrameBase::OnPause(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace Termivo
