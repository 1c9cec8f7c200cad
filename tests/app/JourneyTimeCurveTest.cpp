// The road to a transient run, driven by real input: a wall whose outside air follows a daily
// curve drawn in the curve editor of the Boundary page; the simulation adds the transient
// series, and every way of moving the time shows its step on the series' own scale; the
// series' charts carry tick values; the wall's light default material is warned of first; the
// thermal lag ticked afterwards runs at once and is shown with the series as the slab's periodic
// solution gives it, the results panel's tab and the time slider telling of the simulation the
// view shows; File > New leaves no time shown.

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "core/InterpolationCurveBuilder.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "heat_conduction_2d/Material.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "results/SimulationResultGUIManager.h"
#include "widgets/BoundaryPropertiesPanel.h"
#include "reports/PlotChart.h"
#include "reports/PlotControl.h"
#include "reports_core/PlotLayout.h"
#include "widgets/CurveEditorDlg.h"
#include "widgets/CurveEditorMainPanel.h"
#include "rendering/SpEditorGLCanvas.h"
#include "views/GLCanvas.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets_core/CurveView.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

class JourneyTimeCurve : public JourneyTest
{
protected:

    /// The 300 mm x 1 m wall of the main road: lambda 0.5, inside air 20 degC on the left,
    /// outside air on the right, adiabatic cut ends.
    void drawWall()
    {
        wxWindow* linesPage = pageWindow(0);
        // Its corners on the grid's dots.
        setGridSize("0.1");
        showWorld(-0.1, -0.1, 0.4, 1.1);
        click(findByToolTip(linesPage, "Create new rectange"));
        dragWorld(0.0, 0.0, 0.3, 1.0);
        click(findByToolTip(linesPage, "Set heat flow direction hint from left to right"));
        click(findLabelled(linesPage, "Automatically generate adiabatic areas"));

        page(2);
        type(fieldAfter(pageWindow(2), "Conductivity:"), "0.5");
        click(findByToolTip(pageWindow(2), "Assign materials"));
        clickWorld(0.15, 0.5);

        page(3);
        wxWindow* list = findKind(pageWindow(3), wxCLASSINFO(wxListBox));
        pick(list, "Internal Wall");
        type(fieldAfter(pageWindow(3), "Air temperature:"), "20");
        click(findByToolTip(pageWindow(3), "Assign boundary condition to line"));
        clickWorld(0.0, 0.5);
        pick(list, "External Wall");
        clickWorld(0.3, 0.5);
    }

    /// The "Flows" page of the boundary panel.
    ZavokInteractiveWidgets::BoundaryPropertiesPanel* flowsPage()
    {
        for (const auto& entry : frame().m_boundaryPanel->getPages())
            if (entry.first == "flows")
                return entry.second;
        return nullptr;
    }

    /// In the open curve editor: a click in its canvas adds a key, whose time (s) and value
    /// are then typed into the key fields.
    void addKey(wxDialog& editor, double across, const std::string& time,
                const std::string& value)
    {
        auto* panel = findIn<ZavokInteractiveWidgets::CurveEditorMainPanel>(&editor);
        ASSERT_TRUE(panel);
        wxWindow* canvas = panel->getCanvas();
        const std::size_t before = panel->getCurve().keys.size();
        const wxSize size = canvas->GetClientSize();
        clickAt(canvas, wxPoint(static_cast<int>(size.x * across), size.y / 2));
        ASSERT_TRUE(waitUntil([&] { return panel->getCurve().keys.size() == before + 1; }, 30.0))
            << "the click added no key";
        ASSERT_TRUE(panel->m_posXText->IsEditable()) << "the new key is selected";
        type(panel->m_posXText, time);
        type(panel->m_posYText, value);
    }

    /// The first window of type T under `root`, itself included.
    template <class T> static T* findIn(wxWindow* root)
    {
        if (auto* found = dynamic_cast<T*>(root))
            return found;
        for (wxWindow* child : root->GetChildren())
            if (T* found = findIn<T>(child))
                return found;
        return nullptr;
    }

    /// The unit shown below the curve editor's panel, "" when none.
    static std::string axisUnit(wxDialog& editor, wxWindow* panel)
    {
        std::string unit;
        for (wxWindow* child : editor.GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                if (text->IsShown() && text->GetRect().GetTop() > panel->GetRect().GetBottom())
                    unit = text->GetLabel().utf8_string();
        return unit;
    }

    /// The time axis as the canvas draws it now: its numbered ticks lie one `unit` apart (day
    /// and month ticks one day or more).
    static void expectAxisCounts(ZavokInteractiveWidgets::CurveEditorMainPanel* panel,
                                 const std::string& unit)
    {
        std::vector<double> monthStarts;
        std::vector<std::wstring> monthNames;
        ky::heat_conduction_2d::monthBoundaryTimes(monthStarts);
        ky::heat_conduction_2d::monthNames(monthNames);
        const auto& view = panel->getCanvas()->view();
        const auto ticks = ZavokInteractiveWidgets::curveTimeTicks(view.left(), view.right(),
                                                                   monthStarts, monthNames);
        ASSERT_GE(ticks.size(), 2u) << unit;
        const double apart = ticks[1].time - ticks[0].time;
        const double seconds = unit == "s" ? 1 : unit == "min" ? 60 : unit == "h" ? 3600 : 86400;
        if (unit == "d")
            EXPECT_GE(apart, seconds);
        else
            EXPECT_DOUBLE_EQ(apart, seconds) << unit;
    }

    boost::shared_ptr<ky::heat_conduction_2d::SimulatorValidator> simulator()
    {
        return frame().project->getValidatorGraph()->getSimulatorValidator();
    }

    /// Right after a setting changed: the page does not call stale results "Done".
    void expectNoStaleDone(const char* change)
    {
        EXPECT_FALSE(frame().m_progressText->GetLabel() == wxGetTranslation("Done") &&
                     !simulator()->isValid())
            << change << ": the results of the old setting are shown as current";
    }

    /// The notebook of the results panel: one tab per simulation.
    wxNotebook* resultsPages()
    {
        const auto results = frame().currentResultManager();
        std::wstring first;
        if (!results || (results->getSimulationName(0, first), first.empty()))
            return nullptr;
        for (wxNotebook* book : windowsOf<wxNotebook>(pageWindow(4)))
            if (book->GetPageCount() > 0 && book->GetPageText(0) == first)
                return book;
        return nullptr;
    }

    /// The results panel's tab, the view's simulation and the time slider tell of one result.
    void expectPanelFollowsView(const char* when)
    {
        SCOPED_TRACE(when);
        const auto results = frame().currentResultManager();
        wxNotebook* pages = resultsPages();
        wxSlider* slider = timeSlider();
        ASSERT_TRUE(results && pages && slider);
        const int current = results->getCurrentSimulation();
        std::wstring name;
        results->getSimulationName(current, name);
        ASSERT_GE(pages->GetSelection(), 0);
        EXPECT_EQ(pages->GetPageText(pages->GetSelection()).ToStdWstring(), name)
            << "the panel's tab is not the simulation shown";
        const int steps = results->getStepCount(current);
        EXPECT_EQ(slider->IsEnabled(), steps > 0);
        const int expected = steps > 1 ? slider->GetMin() + (slider->GetMax() - slider->GetMin()) *
                                                               results->getCurrentStep() /
                                                               (steps - 1)
                                       : slider->GetMin();
        EXPECT_EQ(slider->GetValue(), expected) << "the slider's thumb is not at the step shown";
    }

    struct Lag
    {
        double decrement = -1; ///< |Y12| / U in percent
        double shift = -1;     ///< h
    };

    /// The lag figures behind the "Thermal lag" button of a results page, once the run has
    /// left one (a note in its place fails with what it says).
    Lag shownLag(wxWindow* page, const std::string& shot)
    {
        Lag lag;
        wxWindow* shown = nullptr;
        waitUntil(
            [&]
            {
                wxWindow* label = findLabelled(page, "Thermal lag");
                shown = dynamic_cast<wxButton*>(label) ? label : fieldAfter(page, "Thermal lag");
                return shown != nullptr;
            },
            120.0);
        if (auto* note = dynamic_cast<wxTextCtrl*>(shown))
            ADD_FAILURE() << "no thermal lag: " << note->GetValue().utf8_string();
        if (!dynamic_cast<wxButton*>(shown))
        {
            ADD_FAILURE() << "the results show no thermal lag";
            return lag;
        }
        EXPECT_TRUE(wheelIntoView(shown));
        dialogs().drive(L"Dynamic U time shift",
                        [&](wxDialog& dialog)
                        {
                            auto* f = dynamic_cast<wxTextCtrl*>(
                                fieldAfter(&dialog, "U attenuation (f)"));
                            auto* t = dynamic_cast<wxTextCtrl*>(
                                fieldAfter(&dialog, "Dynamic U time shift"));
                            EXPECT_TRUE(f && f->GetValue().ToCDouble(&lag.decrement));
                            EXPECT_TRUE(t && t->GetValue().ToCDouble(&lag.shift));
                            screenshotOf(&dialog, shot);
                            closeWindow(dialog);
                        });
        click(shown);
        return lag;
    }

    /// The periodic solution of a homogeneous slab (thickness d, conductivity, density, heat,
    /// surface resistances) under a daily wave: the decrement |Y12| / U in percent and the time
    /// shift of Y12 in hours.
    static Lag slabLag(double d, double lambda, double rho, double c, double rsi, double rse)
    {
        typedef std::complex<double> cplx;
        const double period = 86400.0;
        // Penetration depth and the layer's transfer matrix from its diffusivity.
        const double delta = std::sqrt(lambda * period / (M_PI * rho * c));
        const double xi = d / delta;
        const double ch = std::cosh(xi), sh = std::sinh(xi), co = std::cos(xi), si = std::sin(xi);
        const cplx a(ch * co, sh * si);
        const cplx b = -delta / (2 * lambda) * cplx(sh * co + ch * si, ch * si - sh * co);
        const cplx cc = -lambda / delta * cplx(sh * co - ch * si, sh * co + ch * si);
        // Z12 of [1 -rse; 0 1] [a b; cc a] [1 -rsi; 0 1].
        const cplx z12 = -a * rsi + b - rse * (-cc * rsi + a);
        const cplx y12 = -1.0 / z12;
        const double u = 1.0 / (rsi + d / lambda + rse);
        Lag lag;
        lag.decrement = 100.0 * std::abs(y12) / u;
        lag.shift = std::fmod(-std::arg(y12) / (2 * M_PI) * 24.0 + 24.0, 24.0);
        return lag;
    }

    wxSlider* timeSlider()
    {
        std::vector<wxSlider*> sliders;
        for (wxSlider* slider : windowsOf<wxSlider>(&frame()))
            if (slider->GetMax() == 1000)
                sliders.push_back(slider);
        return sliders.size() == 1 ? sliders.front() : nullptr;
    }
};

TEST_F(JourneyTimeCurve, OutsideAirOnADailyCurveRunsATransientWhoseStepsTheSliderWalks)
{
    drawWall();
    auto* flows = flowsPage();
    ASSERT_TRUE(flows);
    // "External Wall" is selected: its outside air follows a curve over one day.
    auto* airType = dynamic_cast<wxChoice*>(fieldAfter(flows, "Air temp. type:"));
    ASSERT_TRUE(airType);
    choose(airType, "Curve over time");
    // The ">>" beside the choice opens the curve editor.
    wxWindow* more = nullptr;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            more = findLabelled(flows, ">>");
            return more && more->GetScreenRect().GetTop() <
                               findLabelled(flows, "Resistance:")->GetScreenRect().GetTop();
        },
        30.0))
        << "the curve's >> button is offered";
    dialogs().drive(L"Curve Editor",
                    [&](wxDialog& dialog)
                    {
                        addKey(dialog, 0.3, "0", "0");
                        addKey(dialog, 0.55, "43200", "10");
                        addKey(dialog, 0.7, "86400", "0");
                        // "Zoom extents" shows the day in hours, the wheel zooms in to
                        // minutes: the unit below the panel names what the axis numbers count.
                        auto* panel = findIn<ZavokInteractiveWidgets::CurveEditorMainPanel>(&dialog);
                        tool(panel->m_commandToolBar, ZavokInteractiveWidgets::ID_SPEDITOR_ZOOM_EXTENTS);
                        ASSERT_TRUE(waitUntil([&] { return axisUnit(dialog, panel) == "h"; }, 30.0))
                            << axisUnit(dialog, panel);
                        expectAxisCounts(panel, "h");
                        screenshotOf(&dialog, "journey_time_curve_editor");
                        wxWindow* canvas = panel->getCanvas();
                        const auto width = [&] { return 1.0f / panel->getCanvas()->view().scaleX; };
                        int notch = -1;
                        for (int i = 0; i < 20 && axisUnit(dialog, panel) == "h"; ++i)
                        {
                            const float before = width();
                            wheel(canvas, notch);
                            settle();
                            if (width() > before)
                                notch = -notch; // that way zooms out
                        }
                        EXPECT_EQ(axisUnit(dialog, panel), "min");
                        expectAxisCounts(panel, "min");
                        tool(panel->m_commandToolBar, ZavokInteractiveWidgets::ID_SPEDITOR_ZOOM_EXTENTS);
                        click(dialog.FindWindow(wxID_OK));
                    });
    click(more);
    ASSERT_TRUE(dialogs().saw(L"Curve Editor"));

    // The boundary keeps the curve: three keys over one day, "curve" its type.
    parameter_map_t flowsMap;
    for (const auto& e : frame().project->getValidatorGraph()->getDictionaryValidator(0, 0, 0)
                             ->getGroup("boundaries"))
    {
        auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(e.second.lock());
        if (node && getParameterWString("name", node->getParameterMap()) == L"External Wall")
        {
            ASSERT_TRUE(ky::getNestedParameterMap("flows", node->getParameterMap(), flowsMap));
        }
    }
    ASSERT_FALSE(flowsMap.empty()) << "no External Wall";
    std::string kind;
    ky::getStringParameter("air_temperature_type", flowsMap, kind);
    EXPECT_EQ(kind, "curve");
    ky::numeric::InterpolationCurveBuilder<double> curve;
    ASSERT_TRUE(getParameter("air_temperature_curve", flowsMap, curve));
    ASSERT_EQ(curve.keys.size(), 3u);
    EXPECT_DOUBLE_EQ(curve.keys[0].time, 0.0);
    EXPECT_DOUBLE_EQ(curve.keys[1].time, 43200.0);
    EXPECT_DOUBLE_EQ(curve.keys[1].value, 10.0);
    EXPECT_DOUBLE_EQ(curve.keys[2].time, 86400.0);
    screenshot("journey_time_curve_boundary");

    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    dialogs().answer(L"store almost no heat", wxID_OK);
    page(4);
    // The results panel shows one page per simulation: its tab makes the series current.
    wxNotebook* pages = nullptr;
    auto findPages = [&](wxWindow* root)
    {
        for (wxNotebook* book : windowsOf<wxNotebook>(root))
            for (std::size_t i = 0; i < book->GetPageCount(); ++i)
                if (book->GetPageText(i).StartsWith("Transient heat flows"))
                    pages = book;
    };
    findPages(pageWindow(4));
    ASSERT_TRUE(pages) << "the simulation added no transient series";
    screenshot("journey_time_curve_results");
    wxString transient;
    int target = 0;
    for (std::size_t i = 0; i < pages->GetPageCount(); ++i)
        if (pages->GetPageText(i).StartsWith("Transient heat flows"))
        {
            transient = pages->GetPageText(i);
            target = static_cast<int>(i);
        }
    // Its tab lies beyond the panel's width: the first tab, then the arrow keys, as a user
    // walks along tabs that do not fit.
    tab(pages, 0);
    for (int i = pages->GetSelection(); i < target; ++i)
        key(WXK_RIGHT);
    EXPECT_TRUE(waitUntil([&] { return pages->GetSelection() == target; }, 30.0));
    const auto results = frame().currentResultManager();
    ASSERT_TRUE(results);
    EXPECT_TRUE(waitUntil(
        [&]
        {
            std::wstring name;
            results->getSimulationName(results->getCurrentSimulation(), name);
            return name == transient.ToStdWstring();
        },
        30.0))
        << "the view shows the series";
    wxSlider* slider = timeSlider();
    ASSERT_TRUE(slider);
    ASSERT_TRUE(waitUntil([&] { return slider->IsEnabled(); }, 30.0)) << "the time slider is off";
    const int steps = results->getStepCount(results->getCurrentSimulation());
    EXPECT_GT(steps, 2);
    screenshot("journey_time_curve_first_step");

    // The series is drawn on its whole range: the legend says it at every step.
    const parameter_map_t* series = results->getSimulationMap(results->getCurrentSimulation(), -1);
    ASSERT_TRUE(series);
    const parameter_map_t* range = ky::findParameterMap("dynamic_range", *series);
    ASSERT_TRUE(range) << "the series has no range of its own";
    double low = 0, high = 0;
    ASSERT_TRUE(ky::getDoubleParameter("min_t", *range, low));
    ASSERT_TRUE(ky::getDoubleParameter("max_t", *range, high));
    // Between the airs (0 to 10 degC outside, 20 inside), over more than the outside swing.
    EXPECT_GE(low, 0.0);
    EXPECT_LE(high, 20.0);
    EXPECT_GT(high - low, 10.0);
    const wxString lowText = wxString::Format("%.2f", low), highText = wxString::Format("%.2f", high);

    // Every way of moving the time shows that step: the field's pixels change with it and the
    // legend keeps the series' range.
    wxWindow* view = frame().canvas;
    wxImage before = screenshotOf(view, "journey_time_curve_step_start");
    int shots = 0;
    const auto showsStep = [&](const std::function<bool(int)>& reached, const char* way)
    {
        ASSERT_TRUE(waitUntil([&] { return reached(results->getCurrentStep()); }, 30.0))
            << way << ": the step is " << results->getCurrentStep();
        const wxImage after =
            screenshotOf(view, "journey_time_curve_step_" + std::to_string(++shots));
        ASSERT_TRUE(after.IsOk() && before.IsOk());
        int changed = 0;
        for (int y = 0; y < after.GetHeight() && y < before.GetHeight(); ++y)
            for (int x = 0; x < after.GetWidth() && x < before.GetWidth(); ++x)
                changed += after.GetRed(x, y) != before.GetRed(x, y) ||
                           after.GetBlue(x, y) != before.GetBlue(x, y);
        EXPECT_GT(changed, 500) << way << ": the view kept the earlier step";
        EXPECT_TRUE(frame().m_legendLeftText->GetLabel().StartsWith(lowText))
            << way << ": " << frame().m_legendLeftText->GetLabel();
        EXPECT_TRUE(frame().m_legendRightText->GetLabel().StartsWith(highText))
            << way << ": " << frame().m_legendRightText->GetLabel();
        before = after;
    };

    // A click on the slider's track, then the keys of the focused slider.
    const int first = results->getCurrentStep();
    clickAt(slider, wxPoint(slider->GetClientSize().x * 3 / 4, slider->GetClientSize().y / 2));
    showsStep([&](int step) { return step != first; }, "a click");
    const int middle = results->getCurrentStep();
    key(WXK_END);
    showsStep([&](int step) { return step == steps - 1; }, "End");
    screenshot("journey_time_curve_last_step");
    key(WXK_HOME);
    showsStep([&](int step) { return step < middle; }, "Home");
    const int home = results->getCurrentStep();
    // One arrow press moves the slider by a thousandth: a step takes a few.
    for (int i = 0; i < 1000 / steps + 2; ++i)
        key(WXK_RIGHT);
    showsStep([&](int step) { return step > home; }, "the arrow keys");
    // A dragged thumb.
    {
        wxUIActionSimulator sim;
        const wxSize size = slider->GetClientSize();
        sim.MouseMove(slider->ClientToScreen(wxPoint(size.x / 10, size.y / 2)));
        settle(3);
        sim.MouseDown();
        for (int i = 1; i <= 12; ++i)
        {
            sim.MouseMove(slider->ClientToScreen(wxPoint(size.x / 10 + i * size.x / 30, size.y / 2)));
            settle(1);
            wxMilliSleep(25);
        }
        sim.MouseUp();
        settle(5);
    }
    const int dragged = steps / 2;
    showsStep([&](int step) { return step > home + 1 && step < dragged + 2; }, "a drag");
    // A typed time: the day's series reads hours.
    double start = 0, end = 0;
    ASSERT_TRUE(ky::getDoubleParameter("dynamic_start_time", *series, start));
    ASSERT_TRUE(ky::getDoubleParameter("dynamic_end_time", *series, end));
    const int typedStep = static_cast<int>(steps * (18 * 3600.0 - start) / (end - start));
    type(frame().m_timeText, "18");
    showsStep([&](int step) { return std::abs(step - typedStep) <= 1; }, "a typed time");
    screenshot("journey_time_curve_typed_step");

    // The run warned before it started: the drawn wall's material stores almost no heat.
    std::wstring material;
    const auto sectionNode = frame().project->getValidatorGraph()->getBoundaryValidator(0, 0, 0);
    ASSERT_TRUE(sectionNode);
    const auto section =
        boost::dynamic_pointer_cast<ky::heat_conduction_2d::boundary_graph_t>(sectionNode->graph);
    ASSERT_TRUE(section);
    for (const auto* cycle : section->cycles)
        if (!cycle->parent)
            material = cycle->name;
    ASSERT_FALSE(material.empty());
    EXPECT_TRUE(dialogs().saw(L"store almost no heat"));
    EXPECT_TRUE(dialogs().saw(L"\"" + material + L"\""));

    // The series' charts: both axes carry tick values and their units.
    const auto plots =
        windowsOf<ZavokInteractiveWidgets::PlotDescriptorGUIControl>(pages->GetCurrentPage());
    ASSERT_EQ(plots.size(), 2u) << "the heat flows and the boundary temperatures";
    for (std::size_t k = 0; k < plots.size(); ++k)
    {
        auto* plot = plots[k];
        ASSERT_TRUE(plot->getInput());
        const std::string chart = wxString(plot->getInput()->title).utf8_string();
        ZavokInteractiveWidgets::PlotDescriptorGUIControlPrecomputation layout;
        const wxSize size = plot->GetClientSize();
        ZavokInteractiveWidgets::computePlotLayout(
            *plot->getInput(), nullptr, {0, 0, size.x, size.y},
            [](const std::wstring& text, int& w, int& h)
            {
                w = 7 * static_cast<int>(text.size());
                h = 14;
            },
            false, layout, 1.0);
        std::size_t labelled = 0;
        for (const auto& tick : layout.xTicks)
            labelled += tick.shown;
        EXPECT_GE(labelled, 3u) << chart;
        EXPECT_GE(layout.yTicks.size(), 2u) << chart;
        EXPECT_EQ(layout.xUnit.text, L"h") << chart;
        EXPECT_FALSE(layout.yUnit.text.empty()) << chart;
        screenshotOf(plot, "journey_time_curve_chart_" + std::to_string(k));

        // At the panel's default width the chart lies inside the page's view, and what it
        // draws (title, tick labels, units, measured in its own font) inside the chart.
        const wxRect view = pageWindow(4)->GetScreenRect();
        const wxRect shown = plot->GetScreenRect();
        EXPECT_GE(shown.GetLeft(), view.GetLeft()) << chart;
        EXPECT_LE(shown.GetRight(), view.GetRight()) << chart;
        wxClientDC dc(plot);
        dc.SetFont(wxFont(wxFontInfo(plot->getInput()->fontHeight)
                              .Family(wxFONTFAMILY_SWISS)
                              .FaceName("DejaVu Sans")));
        const auto measure = ZavokInteractiveWidgets::measureTextDC(dc);
        ZavokInteractiveWidgets::PlotDescriptorGUIControlPrecomputation drawn;
        ZavokInteractiveWidgets::computePlotLayout(*plot->getInput(), nullptr,
                                                   {0, 0, size.x, size.y}, measure, false,
                                                   drawn, 1.0);
        std::vector<ZavokInteractiveWidgets::PlotTick> texts = drawn.titleLines;
        texts.insert(texts.end(), drawn.xTicks.begin(), drawn.xTicks.end());
        texts.insert(texts.end(), drawn.yTicks.begin(), drawn.yTicks.end());
        texts.push_back(drawn.xUnit);
        texts.push_back(drawn.yUnit);
        for (const auto& text : texts)
        {
            if (!text.shown)
                continue;
            int w = 0, h = 0;
            measure(text.text, w, h);
            EXPECT_GE(text.labelAt.x, 0) << chart << ": " << text.text;
            EXPECT_LE(text.labelAt.x + w, size.x) << chart << ": " << text.text;
        }
        // The title keeps clear of the expand symbol in the top right corner.
        int cx = 0, cy = 0, arm = 0;
        ZavokInteractiveWidgets::PlotDescriptorGUIControl::expandSymbol(wxRect(size), cx, cy,
                                                                        arm);
        for (const auto& line : drawn.titleLines)
        {
            int w = 0, h = 0;
            measure(line.text, w, h);
            EXPECT_LT(line.labelAt.x + w, cx - arm) << chart << ": " << line.text;
        }
        std::size_t shownTicks = 0;
        for (const auto& tick : drawn.xTicks)
            shownTicks += tick.shown;
        EXPECT_GE(shownTicks, 3u) << chart;
    }

    // Step: "Compute thermal lag" among the "Dynamic" settings, ticked while the series is
    // shown at a time mid-way: the results are out of date at once, and the page runs again
    // without being left. The outside air's curve takes part in the lag as a fixed air does
    // (the lag runs put their own daily waves on the environments).
    wxNotebook* settings = notebookWithTab(pageWindow(4), "Dynamic");
    ASSERT_TRUE(settings);
    ASSERT_TRUE(wheelIntoView(settings)) << "the settings' tabs";
    tab(settings, "Dynamic");
    auto* lagBox = dynamic_cast<wxCheckBox*>(fieldAfter(pageWindow(4), "Compute thermal lag"));
    ASSERT_TRUE(lagBox);
    EXPECT_TRUE(wheelIntoView(lagBox)) << "\"Compute thermal lag\" lies outside the page";
    screenshot("journey_time_curve_dynamic_settings");
    EXPECT_GT(slider->GetValue(), slider->GetMin());
    dialogs().answer(L"store almost no heat", wxID_OK);
    click(lagBox);
    ASSERT_TRUE(waitUntil([&] { return lagBox->GetValue(); }, 10.0)) << "the box was not ticked";
    expectNoStaleDone("the lag ticked");
    waitTasks();
    EXPECT_TRUE(simulator()->isValid()) << "the page did not run again";
    expectPanelFollowsView("the run after the lag was ticked");
    // Leaving the page and coming back shows the first simulation: the panel follows.
    page(3);
    page(4);
    expectPanelFollowsView("the page entered again");

    // On the steady series' tab, reached from the shown tab with the arrow keys: the panel is
    // laid out for that page, and every value lies inside the page's view once the wheel has
    // scrolled to it.
    pages = resultsPages();
    ASSERT_TRUE(pages);
    tab(pages, pages->GetSelection());
    for (int i = pages->GetSelection(); i > 0; --i)
        key(WXK_LEFT);
    ASSERT_TRUE(waitUntil([&] { return pages->GetSelection() == 0; }, 30.0));
    settle(5);
    std::vector<wxWindow*> values;
    for (wxTextCtrl* value : windowsOf<wxTextCtrl>(pages->GetCurrentPage()))
        if (value->IsShown())
            values.push_back(value);
    ASSERT_GE(values.size(), 3u) << "width, U, flow error, triangles";
    for (wxWindow* value : values)
        EXPECT_TRUE(wheelIntoView(value)) << "a value of the Heat flows tab lies outside the panel";
    screenshot("journey_time_curve_heat_flows_tab");

    // The series carries the lag of its case.
    int seriesTab = -1;
    for (std::size_t i = 0; i < pages->GetPageCount(); ++i)
        if (pages->GetPageText(i) == transient)
            seriesTab = static_cast<int>(i);
    ASSERT_GE(seriesTab, 0) << "the new run has no series";
    // The tab strip may hide the series' tab behind its arrows: the arrow keys reach it.
    tab(pages, pages->GetSelection());
    for (int i = pages->GetSelection(); i < seriesTab; ++i)
        key(WXK_RIGHT);
    ASSERT_TRUE(waitUntil([&] { return pages->GetSelection() == seriesTab; }, 30.0));
    // 300 mm of lambda 0.5 that stores almost no heat: the daily wave passes undamped, as the
    // slab's periodic solution for the wall's own density and heat says.
    const Lag lag = shownLag(pages->GetCurrentPage(), "journey_time_curve_lag");
    EXPECT_NEAR(lag.decrement, 100.0, 2.0);
    const ky::heat_conduction_2d::Material* wall = nullptr;
    for (const auto* cycle : section->cycles)
        if (!cycle->parent)
            wall = cycle;
    ASSERT_TRUE(wall);
    const Lag expected = slabLag(0.3, 0.5, wall->volumetricMass, wall->specificThermalCapacity,
                                 0.13, 0.04);
    EXPECT_NEAR(lag.decrement, expected.decrement, 1.0);
    // Hours of a day: 23.99 h and 0.01 h lie close.
    EXPECT_NEAR(std::remainder(lag.shift - expected.shift, 24.0), 0.0, 0.15);

    // Step: the time box and the result tools after a run.
    auto* timeBox = dynamic_cast<wxTextCtrl*>(fieldAfter(&frame(), "Time:"));
    ASSERT_TRUE(timeBox);
    EXPECT_FALSE(timeBox->GetValue().empty());
    EXPECT_TRUE(frame().GetToolBar()->GetToolEnabled(Termivo::MainFrameBase::ID_SHOW_AREAS_LIST));

    // Step: File > New shows no time and offers no result tool until a run gives a result.
    dialogs().answer(L"Save changes to the current project?", wxID_NO);
    menu("File", "New");
    EXPECT_EQ(timeBox->GetValue(), "");
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_FALSE(frame().GetToolBar()->GetToolEnabled(Termivo::MainFrameBase::ID_SHOW_AREAS_LIST));
    screenshot("journey_time_curve_new");
}

} // namespace
