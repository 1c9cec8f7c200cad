#pragma once
// Editors that show simulation results and never write a value back: "plot" (a chart drawn
// inline), "hc2d_dynamic_lag_result_dlg" and "section_line_result_dlg" (buttons opening the
// result dialogs). The chart control and the dialogs live in the reports library, above
// this one: it installs their factories here at start-up.

#include "widgets/ParamDescriptorGUI.h"

#include <wx/weakref.h>

#include <functional>
#include <memory>

class wxDialog;
class wxSize;

namespace ky
{
namespace heat_conduction_2d
{
class DynamicLagResults;
class SectionElementResultsInput;
} // namespace heat_conduction_2d
} // namespace ky

namespace ZavokInteractiveWidgets
{

/// What the plot editor uses of a chart control.
class PlotChart
{
public:
    virtual ~PlotChart() = default;
    /// The control; owned by its parent window.
    virtual wxWindow* getWindow() = 0;
    /// The "__seed__" of the description shown; false while nothing is shown.
    virtual bool getInputSeed(int& seed) = 0;
    /// Parses a plot description and shows it.
    virtual void setInputFrom(const boost::any& description) = 0;
};

struct ResultEditorFactories
{
    /// A chart control, child of parent, of the given size, showing values in the units
    /// manager's units, whose expand mark opens a larger chart.
    std::function<std::unique_ptr<PlotChart>(wxWindow* parent, const wxSize& size,
                                             boost::shared_ptr<ky::UnitsManager> units)>
        makePlotChart;
    /// The dynamic-lag results dialog (shown modally and destroyed by the caller).
    std::function<wxDialog*(wxWindow* parent,
                            boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults> results,
                            boost::shared_ptr<ky::UnitsManager> units)>
        makeDynamicLagDialog;
    /// The section-line results dialog (shown modally and destroyed by the caller).
    std::function<wxDialog*(
        wxWindow* parent,
        boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput> input,
        boost::shared_ptr<ky::UnitsManager> units)>
        makeSectionLinesDialog;
};

/// Installs the factories (GUI thread, before any form is built); empty ones uninstall.
void setResultEditorFactories(const ResultEditorFactories& factories);
const ResultEditorFactories& getResultEditorFactories();

class PlotDescriptorGUI : public ParamDescriptorGUI
{
public:
    PlotDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                      boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);
    ~PlotDescriptorGUI() override;

    /// Parses the description unless it carries the "__seed__" of the one shown.
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    void notifyChanged() override {}

    /// The chart control, or the empty panel standing in for it.
    wxWindow* getPlotWindow() const { return plotControl.get(); }
    PlotChart* getChart() const { return chart.get(); }

private:
    wxWeakRef<wxWindow> plotControl;
    std::unique_ptr<PlotChart> chart;
};

/// A result value shown as a button that opens its dialog; the kinds differ in the value they
/// hold, the dialog they open and the columns the button spans.
class ResultButtonDescriptorGUI : public ParamDescriptorGUI
{
public:
    using ParamDescriptorGUI::ParamDescriptorGUI;
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    void notifyChanged() override {}
    virtual void onButton(wxCommandEvent& event) = 0;

    wxWindow* getButton() const { return button.get(); }

protected:
    virtual int buttonColumns() const = 0;
    virtual void updateButton() = 0;
    wxWeakRef<wxWindow> button;
};

class HC2DDynamicLagResultsDescriptorGUI : public ResultButtonDescriptorGUI
{
public:
    HC2DDynamicLagResultsDescriptorGUI(const ParamDescriptor& descriptor,
                                       change_callback_t changeCallback,
                                       boost::shared_ptr<ky::UnitsManager> unitsManager,
                                       int selectorMode);
    /// Anything but a shared pointer to DynamicLagResults becomes an empty one.
    void normalizeValue(boost::any& value) override;
    void onButton(wxCommandEvent& event) override;

private:
    int buttonColumns() const override { return 1; }
    void updateButton() override;
};

class SectionLineResultsDescriptorGUI : public ResultButtonDescriptorGUI
{
public:
    SectionLineResultsDescriptorGUI(const ParamDescriptor& descriptor,
                                    change_callback_t changeCallback,
                                    boost::shared_ptr<ky::UnitsManager> unitsManager,
                                    int selectorMode);
    /// Shared pointers to SectionElementResultsInput or its three kinds stay; anything
    /// else becomes an empty pointer to the base.
    void normalizeValue(boost::any& value) override;
    void onButton(wxCommandEvent& event) override;

private:
    int buttonColumns() const override { return 2; }
    void updateButton() override;
};

} // namespace ZavokInteractiveWidgets
