#include "widgets/ZavokConstructionLayersDlgBase.h"

#include "widgets/IconLoader.h"
#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

ZavokConstructionLayersDlgBase::ZavokConstructionLayersDlgBase(wxWindow* parent, wxWindowID id,
                                                               const wxString& title,
                                                               const wxPoint& pos,
                                                               const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    using layout::tr;
    m_mainSizer = new wxBoxSizer(wxVERTICAL);

    m_picture = new wxStaticBitmap(
        this, wxID_ANY, loadIconBundle("Images/constructionLayersDlgLayout.png", wxSize(240, 160)),
        wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER);
    m_picture->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
    m_mainSizer->Add(m_picture, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    m_mainSizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 5);
    m_mainSizer->AddSpacer(10);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 3, 0, 0);
    const int cell = wxALIGN_CENTER_VERTICAL | wxALL;
    grid->Add(new wxStaticText(this, wxID_ANY, tr("N:")), 0, cell, 5);
    m_layerCount = new wxTextCtrl(this, wxID_ANY, tr("3"), wxDefaultPosition, wxDefaultSize,
                                  wxTE_RIGHT | wxTE_PROCESS_ENTER);
    grid->Add(m_layerCount, 0, cell, 5);
    grid->AddSpacer(0);
    grid->Add(
        new wxStaticText(this, wxID_ANY, tr("L:"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
        0, cell, 5);
    m_length =
        new wxTextCtrl(this, wxID_ANY, tr("200"), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
    grid->Add(m_length, 0, cell, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, tr("mm")), 0, cell, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, tr("α:")), 0, cell, 5);
    m_angle = new wxTextCtrl(this, wxID_ANY, tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
    grid->Add(m_angle, 0, cell, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, tr("°")), 0, cell, 5);
    column->Add(grid, 0, wxALL, 5);

    m_rowsPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_rowsSizer = new wxFlexGridSizer(0, 3, 0, 0);
    m_rowsSizer->SetFlexibleDirection(wxBOTH);
    m_rowsPanel->SetSizer(m_rowsSizer);
    column->Add(m_rowsPanel, 1, wxEXPAND | wxALL, 5);
    m_mainSizer->Add(column, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    m_mainSizer->AddSpacer(10);

    m_mainSizer->Add(layout::makeDialogButtons(this, m_ok, m_cancel), 0,
                     wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(m_mainSizer);
    Layout();
    m_mainSizer->Fit(this);
    Centre(wxBOTH);

    m_layerCount->Bind(wxEVT_KILL_FOCUS, &ZavokConstructionLayersDlgBase::onKillFocusSlot, this);
    m_layerCount->Bind(wxEVT_TEXT_ENTER, &ZavokConstructionLayersDlgBase::onEnterSlot, this);
}

ZavokConstructionLayersDlgBase::~ZavokConstructionLayersDlgBase()
{
    m_layerCount->Unbind(wxEVT_KILL_FOCUS, &ZavokConstructionLayersDlgBase::onKillFocusSlot, this);
    m_layerCount->Unbind(wxEVT_TEXT_ENTER, &ZavokConstructionLayersDlgBase::onEnterSlot, this);
}

} // namespace ZavokInteractiveWidgets
