#include "widgets/ResultDescriptorGUI.h"

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "widgets/ResultsNote.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>

#include <algorithm>

namespace ZavokInteractiveWidgets
{
namespace
{

namespace hc = ky::heat_conduction_2d;

ResultEditorFactories& factories()
{
    static ResultEditorFactories installed;
    return installed;
}

/// The narrowest a plot of the forms becomes.
const int kPlotMinWidth = 240;

wxSize plotSize(const ParamDescriptor& descriptor)
{
    wxSize size;
    if (getParameter("size", descriptor, size))
        return size;
    ky::math::vec2<int> v;
    if (getParameter("size", descriptor, v))
        return wxSize(v.x, v.y);
    return wxSize(600, 300);
}

/// The held section-line input as a pointer to the base; *known false when the value
/// holds none of the four pointer types.
boost::shared_ptr<hc::SectionElementResultsInput> sectionInput(const boost::any& value,
                                                               bool* derived)
{
    *derived = true;
    if (auto* p =
            boost::any_cast<boost::shared_ptr<hc::SectionElementResultsInputGlaser13788>>(&value))
        return *p;
    if (auto* p =
            boost::any_cast<boost::shared_ptr<hc::SectionElementResultsInputGlaserSimulation>>(
                &value))
        return *p;
    if (auto* p = boost::any_cast<boost::shared_ptr<hc::SectionElementResultsInputSample>>(&value))
        return *p;
    *derived = false;
    if (auto* p = boost::any_cast<boost::shared_ptr<hc::SectionElementResultsInput>>(&value))
        return *p;
    return boost::shared_ptr<hc::SectionElementResultsInput>();
}

wxButton* makeResultButton(const ParamDescriptor& descriptor, wxWindow* parent,
                           wxGridBagSizer* sizer, const ControlsStyle& style, int row, int column,
                           int span)
{
    auto* button =
        new wxButton(parent, wxID_ANY, descriptorText(descriptor, "name"), wxPoint(0, -100),
                     wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "button");
    // An exact fit is as wide as the label's ink: GTK draws its ends on the frame.
    button->SetMinSize(
        wxSize(button->GetTextExtent(button->GetLabel()).x + button->FromDIP(16), -1));
    sizer->Add(button, wxGBPosition(row, column), wxGBSpan(1, span),
               wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, style.border);
    return button;
}

void showAndDestroy(wxDialog* dialog)
{
    if (!dialog)
        return;
    dialog->ShowModal();
    dialog->Destroy();
}

} // namespace

void setResultEditorFactories(const ResultEditorFactories& installed)
{
    factories() = installed;
}

const ResultEditorFactories& getResultEditorFactories()
{
    return factories();
}

// ---------------------------------------------------------------- plot

PlotDescriptorGUI::PlotDescriptorGUI(const ParamDescriptor& descriptor_,
                                     change_callback_t changeCallback_,
                                     boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                     int selectorMode_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_)
{
}

PlotDescriptorGUI::~PlotDescriptorGUI() = default;

void PlotDescriptorGUI::getPosition(wxPoint& position)
{
    if (plotControl)
        position = plotControl->GetPosition();
}

void PlotDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                       const ControlsStyle& style, int row, int column)
{
    const wxSize size = plotSize(descriptor);
    chart.reset();
    if (factories().makePlotChart)
        chart = factories().makePlotChart(parent, size, unitsManager);
    wxWindow* window = chart ? chart->getWindow() : nullptr;
    if (!window)
    {
        // Without the chart library an empty panel keeps the form's layout.
        chart.reset();
        window = new wxPanel(parent, wxID_ANY, wxPoint(0, -100), size, wxTAB_TRAVERSAL,
                             "PlotDescriptorGUIControl");
    }
    // The chart takes the width its row is given (a narrow results panel included); the
    // asked width bounds only how narrow it may become.
    window->SetMinSize(wxSize(std::min(size.x, kPlotMinWidth), size.y));
    sizer->Add(window, wxGBPosition(row, column), wxGBSpan(1, 4),
               wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, style.border);
    plotControl = window;
    rows = 1;
    columns = 4;
}

void PlotDescriptorGUI::setValue(const boost::any& newValue)
{
    value = newValue;
    if (!plotControl || !chart)
        return;
    int shown = 0, seed = 0;
    const parameter_map_t* map = boost::any_cast<parameter_map_t>(&value);
    if (chart->getInputSeed(shown) && map && getParameterInt("__seed__", *map, seed) &&
        seed == shown)
        return;
    chart->setInputFrom(value);
}

// ---------------------------------------------------------------- result buttons

void ResultButtonDescriptorGUI::setValue(const boost::any& newValue)
{
    value = newValue;
    normalizeValue(value);
    updateButton();
}

void ResultButtonDescriptorGUI::getPosition(wxPoint& position)
{
    if (button)
        position = button->GetPosition();
}

void ResultButtonDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                               const ControlsStyle& style, int row, int column)
{
    wxButton* made =
        makeResultButton(descriptor, parent, sizer, style, row, column, buttonColumns());
    wxWeakRef<ResultButtonDescriptorGUI> self(this);
    made->Bind(wxEVT_BUTTON,
               [self](wxCommandEvent& event)
               {
                   if (self)
                       self->onButton(event);
               });
    button = made;
    updateButton();
    rows = 1;
    columns = buttonColumns();
}

// ---------------------------------------------------------------- dynamic lag

HC2DDynamicLagResultsDescriptorGUI::HC2DDynamicLagResultsDescriptorGUI(
    const ParamDescriptor& descriptor_, change_callback_t changeCallback_,
    boost::shared_ptr<ky::UnitsManager> unitsManager_, int selectorMode_)
    : ResultButtonDescriptorGUI(descriptor_, std::move(changeCallback_),
                                std::move(unitsManager_), selectorMode_)
{
}

void HC2DDynamicLagResultsDescriptorGUI::normalizeValue(boost::any& v)
{
    if (!boost::any_cast<boost::shared_ptr<hc::DynamicLagResults>>(&v))
        v = boost::shared_ptr<hc::DynamicLagResults>();
}

void HC2DDynamicLagResultsDescriptorGUI::updateButton()
{
    if (button)
        button->Enable(boost::any_cast<boost::shared_ptr<hc::DynamicLagResults>>(&value) &&
                       static_cast<bool>(factories().makeDynamicLagDialog));
}

void HC2DDynamicLagResultsDescriptorGUI::onButton(wxCommandEvent&)
{
    if (!button || !factories().makeDynamicLagDialog)
        return;
    boost::shared_ptr<hc::DynamicLagResults> results;
    if (auto* held = boost::any_cast<boost::shared_ptr<hc::DynamicLagResults>>(&value))
        results = *held;
    wxDialog* dialog = factories().makeDynamicLagDialog(button->GetParent(), results, unitsManager);
    // Results out of date say so here too.
    if (dialog)
        showResultsNote(*dialog);
    showAndDestroy(dialog);
}

// ---------------------------------------------------------------- section line

SectionLineResultsDescriptorGUI::SectionLineResultsDescriptorGUI(
    const ParamDescriptor& descriptor_, change_callback_t changeCallback_,
    boost::shared_ptr<ky::UnitsManager> unitsManager_, int selectorMode_)
    : ResultButtonDescriptorGUI(descriptor_, std::move(changeCallback_),
                                std::move(unitsManager_), selectorMode_)
{
}

void SectionLineResultsDescriptorGUI::normalizeValue(boost::any& v)
{
    bool derived;
    const boost::shared_ptr<hc::SectionElementResultsInput> input = sectionInput(v, &derived);
    if (derived || boost::any_cast<boost::shared_ptr<hc::SectionElementResultsInput>>(&v))
        return;
    v = input;
}

void SectionLineResultsDescriptorGUI::updateButton()
{
    if (!button)
        return;
    bool derived;
    const bool held = static_cast<bool>(sectionInput(value, &derived));
    button->Enable((derived || held) && static_cast<bool>(factories().makeSectionLinesDialog));
}

void SectionLineResultsDescriptorGUI::onButton(wxCommandEvent&)
{
    if (!button || !factories().makeSectionLinesDialog)
        return;
    bool derived;
    const boost::shared_ptr<hc::SectionElementResultsInput> input = sectionInput(value, &derived);
    showAndDestroy(factories().makeSectionLinesDialog(button->GetParent(), input, unitsManager));
}

} // namespace ZavokInteractiveWidgets
