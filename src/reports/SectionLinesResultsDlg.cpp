#include "reports/SectionLinesResultsDlg.h"

#include "core/Translate.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "reports/SectionLinesResultsControl.h"
#include "reports_core/SectionChartGeometry.h"
#include "widgets/LayoutSupport.h"

#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ZavokInteractiveWidgets
{

ZavokSectionLinesResultsDlgBase::ZavokSectionLinesResultsDlgBase(wxWindow* parent, wxWindowID id,
                                                                 const wxString& title,
                                                                 const wxPoint& position,
                                                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    m_resultsControl = new ZavokSectionLinesResultsControl(
        this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
        wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE, "Temperature results control");
    m_resultsControl->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

    // The smallest chart whose texts all find a place of their own.
    m_resultsControl->SetMinSize(wxSize(420, 340));
    main->Add(m_resultsControl, 1, wxEXPAND | wxALL, 5);

    // Two rows of choices, so that the dialog's smallest width (set by the derived dialog)
    // stays modest whatever the language's words; each label stays beside its choice.
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_monthLabel = new wxStaticText(this, wxID_ANY, wxGetTranslation("Month:"));
    row->Add(m_monthLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_monthChoice =
        new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, layout::monthNames());
    m_monthChoice->SetSelection(0);
    row->Add(m_monthChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_widthTypeLabel = new wxStaticText(this, wxID_ANY, wxGetTranslation("Width type:"));
    row->Add(m_widthTypeLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString widths;
    for (const char* text : {"Eq. air thickness (Sd)", "Even", "Real"})
        widths.Add(wxGetTranslation(text));
    m_widthTypeChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, widths);
    m_widthTypeChoice->SetSelection(0);
    row->Add(m_widthTypeChoice, 0, wxALL, 5);
    rows->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
    m_labelTypeLabel = new wxStaticText(this, wxID_ANY, wxGetTranslation("Label type:"));
    labelRow->Add(m_labelTypeLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString labels;
    for (const char* text : {"Accumulated Ma", "Total gc", "Max gc", "Temperature", "Pressure",
                             "Vapour saturation pressure"})
        labels.Add(wxGetTranslation(text));
    m_labelTypeChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, labels);
    m_labelTypeChoice->SetSelection(0);
    labelRow->Add(m_labelTypeChoice, 0, wxALL, 5);
    rows->Add(labelRow, 0, wxALIGN_CENTER_HORIZONTAL);
    main->Add(rows, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(main);
    Layout();

    m_monthChoice->Bind(wxEVT_CHOICE, &ZavokSectionLinesResultsDlgBase::dispatchMonth, this);
    m_widthTypeChoice->Bind(wxEVT_CHOICE, &ZavokSectionLinesResultsDlgBase::dispatchWidth, this);
    m_labelTypeChoice->Bind(wxEVT_CHOICE, &ZavokSectionLinesResultsDlgBase::dispatchLabel, this);
}

ZavokSectionLinesResultsDlgBase::~ZavokSectionLinesResultsDlgBase()
{
    m_monthChoice->Unbind(wxEVT_CHOICE, &ZavokSectionLinesResultsDlgBase::dispatchMonth, this);
    m_widthTypeChoice->Unbind(wxEVT_CHOICE, &ZavokSectionLinesResultsDlgBase::dispatchWidth, this);
    m_labelTypeChoice->Unbind(wxEVT_CHOICE, &ZavokSectionLinesResultsDlgBase::dispatchLabel, this);
}

ZavokSectionLinesResultsDlg::ZavokSectionLinesResultsDlg(
    wxWindow* parent,
    const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& record,
    const boost::shared_ptr<ky::UnitsManager>& units)
    : ZavokSectionLinesResultsDlgBase(parent, wxID_ANY, wxGetTranslation("Results"),
                                      wxDefaultPosition, wxSize(800, 566),
                                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    m_resultsControl->setInput(record);
    m_resultsControl->setUnitsManager(units);
    // The choices name what the chart draws: a monthly record brings its own kinds.
    m_widthTypeChoice->SetSelection(m_resultsControl->widthKind);
    m_labelTypeChoice->SetSelection(m_resultsControl->labelKind);
    m_monthChoice->SetSelection(m_resultsControl->month);
    const SectionChartKind kind = sectionChartKind(record);
    wxSizer* sizer = GetSizer();
    if (kind != SectionChartKind::monthlyGlaser)
        for (wxWindow* window :
             {static_cast<wxWindow*>(m_monthLabel), static_cast<wxWindow*>(m_monthChoice),
              static_cast<wxWindow*>(m_labelTypeLabel), static_cast<wxWindow*>(m_labelTypeChoice)})
            sizer->Hide(window, true);
    if (kind != SectionChartKind::monthlyGlaser && kind != SectionChartKind::simulationGlaser)
        for (wxWindow* window :
             {static_cast<wxWindow*>(m_widthTypeLabel), static_cast<wxWindow*>(m_widthTypeChoice)})
            sizer->Hide(window, true);
    Layout();
    // Smaller, the chart's texts or a choice would be cut.
    SetMinClientSize(sizer->GetMinSize());
}

void ZavokSectionLinesResultsDlg::onMonthChoice(wxCommandEvent& event)
{
    m_resultsControl->month = event.GetSelection();
    m_resultsControl->Refresh();
}

void ZavokSectionLinesResultsDlg::onWidthTypeChoice(wxCommandEvent& event)
{
    m_resultsControl->widthKind = event.GetSelection();
    m_resultsControl->Refresh();
}

void ZavokSectionLinesResultsDlg::onLabelTypeChoice(wxCommandEvent& event)
{
    m_resultsControl->labelKind = event.GetSelection();
    m_resultsControl->Refresh();
}

} // namespace ZavokInteractiveWidgets
