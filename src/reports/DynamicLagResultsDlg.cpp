/*
 * Builds the results dialog in two stages. The base class lays out a notebook with four chart
 * pages and the figures panel beneath it; the derived class then hands the same results and units
 * to the four charts and gives the panel a map of figures. That map comes from the results, or
 * from a default-constructed result whose numbers are blanked when there are none. Since figures
 * and an optional note arrive after the base class has already fitted the window, the derived
 * constructor lays out and fits it again.
 */
#include "reports/DynamicLagResultsDlg.h"

#include "core/Translate.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "reports/DynamicLagChart.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <limits>

namespace ZavokInteractiveWidgets
{

namespace
{

/// Every number of `map` (nested maps included) replaced by the value the editors show as "-".
void blankFigures(parameter_map_t& map)
{
    // The type tests are exact, so values of other types, such as strings, stay as they are. The
    // pointer form of any_cast gives access to the nested map inside `value`, which lets the
    // recursion change it in place and not a copy.
    for (auto& entry : map)
    {
        boost::any& value = entry.second;
        if (value.type() == typeid(double))
            value = std::numeric_limits<double>::max();
        else if (value.type() == typeid(float))
            value = std::numeric_limits<float>::max();
        else if (value.type() == typeid(int))
            value = std::numeric_limits<int>::max();
        else if (parameter_map_t* nested = boost::any_cast<parameter_map_t>(&value))
            blankFigures(*nested);
    }
}

} // namespace

ZavokHC2DDynamicLagResultsDlgBase::ZavokHC2DDynamicLagResultsDlgBase(wxWindow* parent,
                                                                     wxWindowID id,
                                                                     const wxString& title,
                                                                     const wxPoint& position,
                                                                     const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* main = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    static const char* const pageTexts[4] = {"Z11", "Z12", "Z21", "Z22"};
    for (int i = 0; i < 4; ++i)
    {
        m_pages[i] = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL, "panel");
        auto* pageSizer = new wxBoxSizer(wxVERTICAL);
        // The page index is the one argument that differs between the four charts.
        m_charts[i] = new ZavokHC2DDynamicLagResultsControl(
            m_pages[i], wxID_ANY, wxDefaultPosition, wxDefaultSize,
            wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE, "Results control", i);
        m_charts[i]->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        // This minimum reaches the window size through the page's Fit and then the dialog's, so
        // the dialog can't open with a collapsed chart.
        m_charts[i]->SetMinSize(wxSize(500, 400));
        pageSizer->Add(m_charts[i], 1, wxEXPAND | wxALL, 5);
        m_pages[i]->SetSizer(pageSizer);
        m_pages[i]->Layout();
        pageSizer->Fit(m_pages[i]);
        m_notebook->AddPage(m_pages[i], wxGetTranslation(pageTexts[i]), i == 0);
    }
    main->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    m_figures = new ZavokParamsPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTAB_TRAVERSAL, 15, 0, 0, 5, 5, "ZavokParamsPanel");
    main->Add(m_figures, 0, wxEXPAND | wxALL, 5);
    SetSizer(main);
    Layout();
    main->Fit(this);
}

// No delete is needed for the raw pointers: wxWidgets destroys child windows together with their
// parent.
ZavokHC2DDynamicLagResultsDlgBase::~ZavokHC2DDynamicLagResultsDlgBase() = default;

ZavokHC2DDynamicLagResultsDlg::ZavokHC2DDynamicLagResultsDlg(
    wxWindow* parent, const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
    const boost::shared_ptr<ky::UnitsManager>& units)
    : ZavokHC2DDynamicLagResultsDlgBase(parent, wxID_ANY, wxGetTranslation("Results"),
                                        wxDefaultPosition, wxDefaultSize,
                                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    for (ZavokHC2DDynamicLagResultsControl* chart : m_charts)
    {
        chart->setResults(results);
        chart->setUnitsManager(units);
    }
    parameter_map_t figures;
    if (results)
        results->toParameterMap(figures);
    else
    {
        // No analysis: the figures are listed, each shown as "-".
        ky::heat_conduction_2d::DynamicLagResults().toParameterMap(figures);
        // Only the numbers are replaced; the keys stay, so the descriptor still finds an entry for
        // what it lists.
        blankFigures(figures);
    }
    m_figures->setUnitsManager(units);
    m_figures->setParameters(ky::heat_conduction_2d::dynamicLagResultDescriptor(), figures);
    // Figures of a periodic state never reached say so above them.
    const std::wstring note = results ? results->note() : std::wstring();
    // Index 1 puts the note between the notebook (0) and the figures panel, which moves down to 2.
    // The text is wrapped before the final Fit so that a long note adds height, not width.
    if (!note.empty())
    {
        auto* text =
            new wxStaticText(this, wxID_ANY, note, wxDefaultPosition, wxDefaultSize, 0, "note");
        text->Wrap(FromDIP(500));
        GetSizer()->Insert(1, text, 0, wxEXPAND | wxALL, 5);
    }
    Layout();
    GetSizer()->Fit(this);
    // Smaller, the figures' rows would lose their units and digits beyond the window's edge.
    SetMinClientSize(GetClientSize());
}

ZavokHC2DDynamicLagResultsDlg::~ZavokHC2DDynamicLagResultsDlg() = default;

} // namespace ZavokInteractiveWidgets
