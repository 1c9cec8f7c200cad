#include "widgets/ZavokConstructionLayersDlgBase.h"

#include "widgets/IconLoader.h"
#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

namespace
{

wxStaticText* layersDlgLabel(wxWindow* parent, const char* utf8, long style)
{
    auto* label = new wxStaticText(parent, wxID_ANY, layout::tr(utf8), wxDefaultPosition,
                                   wxDefaultSize, style, "staticText");
    label->Wrap(-1);
    return label;
}

wxTextCtrl* layersDlgField(wxWindow* parent, const char* utf8, long style)
{
    return new wxTextCtrl(parent, wxID_ANY, layout::tr(utf8), wxDefaultPosition, wxDefaultSize,
                          style, wxDefaultValidator, "text");
}

wxGridBagSizer* layersDlgGrid()
{
    auto* grid = new wxGridBagSizer(0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return grid;
}

} // namespace

ZavokConstructionLayersDlgBase::ZavokConstructionLayersDlgBase(wxWindow* parent, wxWindowID id,
                                                               const wxString& title,
                                                               const wxPoint& position,
                                                               const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    m_mainSizer = new wxBoxSizer(wxVERTICAL);

    m_layoutBitmap = new wxStaticBitmap(
        this, wxID_ANY, loadIconBundle("Images/constructionLayersDlgLayout.png", wxSize(320, 200)),
        wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, "staticBitmap");
    m_layoutBitmap->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
    m_mainSizer->Add(m_layoutBitmap, 1, wxALL | wxALIGN_CENTER, 5);

    m_separatorLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxLI_HORIZONTAL, "staticLine");
    m_mainSizer->Add(m_separatorLine, 0, wxEXPAND | wxALL, 5);
    m_mainSizer->Add(0, 10, 0, wxEXPAND, 5);

    auto* inputs = new wxBoxSizer(wxVERTICAL);
    auto* fields = layersDlgGrid();
    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;
    m_layerCountLabel = layersDlgLabel(this, "N:", 0);
    fields->Add(m_layerCountLabel, wxGBPosition(0, 0), wxGBSpan(1, 1), centred, 5);
    m_layerCountText = layersDlgField(this, "3", wxTE_PROCESS_ENTER | wxTE_RIGHT);
    fields->Add(m_layerCountText, wxGBPosition(0, 1), wxGBSpan(1, 1), centred, 5);
    m_lengthLabel = layersDlgLabel(this, "L:", wxALIGN_RIGHT);
    fields->Add(m_lengthLabel, wxGBPosition(1, 0), wxGBSpan(1, 1), centred, 5);
    m_lengthText = layersDlgField(this, "200", wxTE_RIGHT);
    fields->Add(m_lengthText, wxGBPosition(1, 1), wxGBSpan(1, 1), centred, 5);
    m_lengthUnitLabel = layersDlgLabel(this, "mm", 0);
    fields->Add(m_lengthUnitLabel, wxGBPosition(1, 2), wxGBSpan(1, 1), centred, 5);
    m_angleLabel = layersDlgLabel(this, "α:", 0);
    fields->Add(m_angleLabel, wxGBPosition(2, 0), wxGBSpan(1, 1), centred, 5);
    m_angleText = layersDlgField(this, "0", wxTE_RIGHT);
    fields->Add(m_angleText, wxGBPosition(2, 1), wxGBSpan(1, 1), wxALL, 5);
    m_angleUnitLabel = layersDlgLabel(this, "°", 0);
    fields->Add(m_angleUnitLabel, wxGBPosition(2, 2), wxGBSpan(1, 1), centred, 5);
    inputs->Add(fields, 0, 0, 5);

    m_layersPanel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_layersGrid = layersDlgGrid();
    panelSizer->Add(m_layersGrid, 0, 0, 5);
    m_layersPanel->SetSizer(panelSizer);
    m_layersPanel->Layout();
    panelSizer->Fit(m_layersPanel);
    inputs->Add(m_layersPanel, 1, wxEXPAND | wxALL, 5);
    m_mainSizer->Add(inputs, 0, wxALIGN_CENTER, 5);
    m_mainSizer->Add(0, 10, 0, wxEXPAND, 5);

    m_buttonSizer = new wxStdDialogButtonSizer();
    m_okButton = new wxButton(this, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");
    m_buttonSizer->AddButton(m_okButton);
    m_cancelButton = new wxButton(this, wxID_CANCEL, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "button");
    m_buttonSizer->AddButton(m_cancelButton);
    m_buttonSizer->Realize();
    m_mainSizer->Add(m_buttonSizer, 0, wxALL | wxALIGN_CENTER, 5);

    SetSizer(m_mainSizer);
    Layout();
    Fit();
    Centre(wxBOTH);

    connectEvents(true);
}

ZavokConstructionLayersDlgBase::~ZavokConstructionLayersDlgBase()
{
    connectEvents(false);
}

void ZavokConstructionLayersDlgBase::connectEvents(bool bind)
{
    using Self = ZavokConstructionLayersDlgBase;
    layout::connect(bind, m_layerCountText, wxEVT_KILL_FOCUS, &Self::OnLayerCountKillFocus, this);
    layout::connect(bind, m_layerCountText, wxEVT_TEXT_ENTER, &Self::OnLayerCountEnter, this);
}

void ZavokConstructionLayersDlgBase::OnLayerCountKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void ZavokConstructionLayersDlgBase::OnLayerCountEnter(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
