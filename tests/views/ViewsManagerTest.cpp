// The views manager and the report adapters on the real canvas (under Xvfb): applying saved
// views, untrusted views, the view stack, the plain background and an off-screen picture.

#include "CanvasTestSupport.h"

#include "core/Descriptor.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "project/ProjectData.h"
#include "rendering/Camera2DGUIManager.h"
#include "reports/ReportTagFactory.h"
#include "reports/StandardViewReportTag.h"
#include "results/SimulationResultGUIManager.h"
#include "views/LabelGUIManager.h"
#include "views/ReportViewAdapters.h"
#include "views/ViewsGUIManager.h"

#include <boost/make_shared.hpp>

#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace views_manager_test
{

using Termivo::View;

class FakeHost : public Termivo::ViewsHost
{
public:
    bool isViewportMaximized() const override { return maximized; }
    void setViewportMaximized(bool m) override { maximized = m; }
    bool maximized = false;
};

/// The three settings the plain background changes.
std::tuple<ky::math::vec4<float>, bool, bool> plainKeys(const parameter_map_t& settings)
{
    ky::math::vec4<float> background(-1, -1, -1, -1);
    bool grid = false, axis = false;
    if (const parameter_map_t* colour = ky::findParameterMap("color", settings))
        ky::getColorParameter("background", *colour, background);
    if (const parameter_map_t* g = ky::findParameterMap("grid_and_axis", settings))
    {
        grid = ky::boolParameter("grid_visible", *g);
        axis = ky::boolParameter("axis_visible", *g);
    }
    return std::make_tuple(background, grid, axis);
}

class ViewsManagerTest : public views_test::CanvasTest
{
protected:
    void SetUp() override
    {
        views_test::CanvasTest::SetUp();
        if (HasFatalFailure())
            return;
        project = boost::make_shared<Termivo::ProjectData>(
            std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(),
            ky::math::vec2<double>(2.0, 2.0));
        dictionary = boost::make_shared<ky::DictionaryAlgorithmValidator>("dictionary");
        ParameterVector descriptors{ky::makeDescriptor("isotherms", "Isotherms", "int", 10),
                                    ky::makeDescriptor("shading", "Shading", "bool", true)};
        renderingNode =
            boost::make_shared<ky::ParameterMapAlgorithmValidator>("rendering", descriptors);
        dictionary->add(renderingNode, "settings", "rendering");
        results = boost::make_shared<ky::heat_conduction_2d::SimulationResultGUIManager>(
            nullptr, nullptr, dictionary);
        labels = boost::make_shared<Termivo::LabelGUIManager>(
            nullptr, boost::weak_ptr<Termivo::ReportTagFactory>(), results);
        canvas->setResultsManager(results);
        canvas->setGUIManagers(labels);
        manager = boost::make_shared<Termivo::ViewsGUIManager>(project, settings, &host, canvas,
                                                               [this](const View&) { ++applied; });
        manager->setLabelManager(labels);
        manager->setResultsManager(results);
    }

    View view(int mode, double zoom, bool threeD = false)
    {
        View v;
        v.view_mode = mode;
        v.zoom = zoom;
        v.is3D = threeD;
        v.center = ky::math::vec3<double>(0.25, -0.5, 0);
        v.label_layers_visibility = {false, true};
        v.parameters["interpolation_time"] = 0.8;
        return v;
    }
    Termivo::Camera2DGUIManager& camera() { return canvas->getCameraManager(); }

    boost::shared_ptr<Termivo::ProjectData> project;
    boost::shared_ptr<ky::DictionaryAlgorithmValidator> dictionary;
    boost::shared_ptr<ky::ParameterMapAlgorithmValidator> renderingNode;
    boost::shared_ptr<ky::heat_conduction_2d::SimulationResultGUIManager> results;
    boost::shared_ptr<Termivo::LabelGUIManager> labels;
    boost::shared_ptr<Termivo::ViewsGUIManager> manager;
    FakeHost host;
    int applied = 0;
};

TEST_F(ViewsManagerTest, ApplyGoesThroughTheNamedCamera)
{
    for (const bool threeD : {false, true})
    {
        SCOPED_TRACE(threeD);
        View v = view(5, 3.0, threeD);
        v.viewport_expanded = true;
        manager->applyView(v, true, false);
        Termivo::CameraView named;
        ASSERT_TRUE(camera().getNamedView(threeD ? L"default_3d" : L"default", named));
        EXPECT_DOUBLE_EQ(named.zoom, 3.0);
        EXPECT_DOUBLE_EQ(named.interpolation_time, 800.0);
        EXPECT_EQ(camera().getActiveCamera().is3D, threeD);
        EXPECT_DOUBLE_EQ(camera().getActiveCamera().center.x, 0.25);
        EXPECT_EQ(canvas->getViewMode(), 5);
        EXPECT_EQ(labels->getLayerVisibility(), (std::vector<bool>{false, true}));
        EXPECT_TRUE(host.maximized);
        host.maximized = false;
    }
    EXPECT_EQ(applied, 2);
    // Quiet: no callback, no change of the window layout.
    manager->applyView(view(6, 2.0), true, true);
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(canvas->getViewMode(), 6);
}

TEST_F(ViewsManagerTest, UntrustedViews)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    canvas->setViewMode(4, false);
    // Mode 99: ignored altogether.
    manager->applyView(view(99, 3.0), true, false);
    EXPECT_EQ(canvas->getViewMode(), 4);
    EXPECT_EQ(applied, 0);

    const struct
    {
        double zoom;
        double w;
        int alphaMode;
        double interpolation;
        double expectedZoom;
        int expectedAlphaMode;
        double expectedTime;
    } cases[] = {
        {1e9, 1, 7, 2.0, camera().getMaxZoom(), 2, 2000},
        {-5, 2, -3, -1.0, camera().getMinZoom(), 0, 0},
        {nan, nan, 1, nan, camera().getMinZoom(), 1, 0},
    };
    for (const auto& c : cases)
    {
        View v = view(4, c.zoom);
        v.q.w = c.w;
        v.alpha_mode = c.alphaMode;
        v.parameters["interpolation_time"] = c.interpolation;
        // Not immediate: the camera travels for the view's time.
        manager->applyView(v, false, false);
        Termivo::CameraView named;
        ASSERT_TRUE(camera().getNamedView(L"default", named));
        canvas->finishCameraAnimation();
        EXPECT_DOUBLE_EQ(named.zoom, c.expectedZoom);
        EXPECT_EQ(named.q, ky::math::quat<double>());
        EXPECT_DOUBLE_EQ(named.interpolation_time, c.expectedTime);
        EXPECT_EQ(canvas->getAlphaMode(), c.expectedAlphaMode);
    }
    // A simulation index beyond the results keeps what is shown.
    View far = view(4, 2.0);
    far.simulation = 5;
    far.dynamic_step = 3;
    const int shownSimulation = results->getCurrentSimulation();
    const int shownStep = results->getCurrentStep();
    manager->applyView(far, true, false);
    EXPECT_EQ(results->getCurrentSimulation(), shownSimulation);
    EXPECT_EQ(results->getCurrentStep(), shownStep);
    // Out of range indices of the list do nothing.
    manager->applyViewAt(-1, true, false);
    manager->applyViewAt(0, true, false);
    EXPECT_EQ(manager->findPlayableView(-1), -1);
    EXPECT_EQ(manager->findPlayableView(0), -1);
}

TEST_F(ViewsManagerTest, AppliedStateGivesTheReportTagsTheShownTimeSpan)
{
    auto simulator = boost::make_shared<ky::heat_conduction_2d::SimulatorValidator>("simulation");
    simulator->getParameterMap()["simulation_1"] =
        parameter_map_t{{"dynamic_start_time", 600.0}, {"dynamic_end_time", 7800.0}};
    simulator->getParameterMap()["simulation_2"] = parameter_map_t(); // a steady result
    auto timed = boost::make_shared<ky::heat_conduction_2d::SimulationResultGUIManager>(
        nullptr, simulator, dictionary);
    canvas->setResultsManager(timed);
    auto tags = boost::make_shared<Termivo::ReportTagFactory>(
        nullptr, boost::shared_ptr<Termivo::ReportViews>());
    canvas->setReportTagFactory(tags);

    timed->setCurrentSimulation(0, -1);
    canvas->finishCameraAnimation(); // applies the view state
    EXPECT_TRUE(tags->dynamicTimeSpan.valid);
    EXPECT_EQ(tags->dynamicTimeSpan.start, 600.0);
    EXPECT_EQ(tags->dynamicTimeSpan.end, 7800.0);

    timed->setCurrentSimulation(1, -1);
    canvas->finishCameraAnimation();
    EXPECT_FALSE(tags->dynamicTimeSpan.valid);
    EXPECT_EQ(timed->getCurrentSimulation(), 1);
}

TEST_F(ViewsManagerTest, RenderingSettingsOfAView)
{
    renderingNode->validate();
    ASSERT_TRUE(renderingNode->isValid());
    View v = view(4, 2.0);
    // Equal settings (the missing key takes its default): the node stays valid.
    v.rendering_settings["isotherms"] = 10;
    manager->applyView(v, true, true);
    EXPECT_TRUE(renderingNode->isValid());
    // An empty map keeps the settings.
    v.rendering_settings.clear();
    renderingNode->getParameterMap()["isotherms"] = 12;
    manager->applyView(v, true, true);
    EXPECT_TRUE(renderingNode->isValid());
    EXPECT_EQ(boost::any_cast<int>(renderingNode->getParameterMap()["isotherms"]), 12);
    // Other settings replace the map (missing keys from the defaults).
    v.rendering_settings["shading"] = false;
    manager->applyView(v, true, true);
    EXPECT_EQ(boost::any_cast<int>(renderingNode->getParameterMap()["isotherms"]), 10);
    EXPECT_FALSE(boost::any_cast<bool>(renderingNode->getParameterMap()["shading"]));
}

TEST_F(ViewsManagerTest, StackAndPlainBackground)
{
    manager->popView(true, false); // empty: nothing
    EXPECT_EQ(applied, 0);
    manager->applyView(view(5, 3.0), true, false);
    canvas->setAlphaValue(0.5f);
    labels->setLayerVisibility({true, true, false});
    renderingNode->getParameterMap()["isotherms"] = 7;
    const Termivo::CameraView before = camera().getActiveCamera();
    const auto userSettings = plainKeys(*settings);
    ASSERT_NE(std::get<0>(userSettings), ky::math::vec4<float>(1, 1, 1, 1));

    manager->pushView();
    manager->setPlainBackground();
    manager->setPlainBackground(); // the second keeps the user's copy
    EXPECT_EQ(plainKeys(*settings),
              std::make_tuple(ky::math::vec4<float>(1, 1, 1, 1), false, false));
    manager->applyView(view(9, 0.5, true), true, false);
    renderingNode->getParameterMap()["isotherms"] = 3;
    manager->restoreRenderingSettings();
    manager->popView(true, false);

    EXPECT_EQ(plainKeys(*settings), userSettings);
    EXPECT_EQ(canvas->getViewMode(), 5);
    EXPECT_FLOAT_EQ(canvas->getAlphaValue(), 0.5f);
    EXPECT_EQ(labels->getLayerVisibility(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(boost::any_cast<int>(renderingNode->getParameterMap()["isotherms"]), 7);
    EXPECT_EQ(camera().getActiveCamera().is3D, before.is3D);
    EXPECT_DOUBLE_EQ(camera().getActiveCamera().zoom, before.zoom);
    EXPECT_DOUBLE_EQ(camera().getActiveCamera().center.y, before.center.y);
    EXPECT_EQ(manager->getStackSize(), 0u);
}

TEST_F(ViewsManagerTest, ReportAdaptersRenderOffScreenAndRestore)
{
    Termivo::GLCanvasReportCanvas reportCanvas(*canvas);
    Termivo::ViewsManagerReportViews reportViews(manager);
    project->getViews() = {view(4, 2.0), view(5, 2.0)};
    project->getViews()[1].parameters["name"] = std::wstring(L"Detail");
    EXPECT_EQ(reportViews.getViewNames().size(), 2u);
    EXPECT_EQ(reportViews.getViewNames()[1], L"Detail");

    // A screen label shows in the picture: the canvas draws the label layer.
    const Termivo::LabelValidatorPtr label = labels->createLabel("__screen__");
    ASSERT_TRUE(label);
    (*label->getLabelMap())["text"] = std::wstring(L"Report view");
    labels->cancel();
    canvas->setViewMode(2, false);
    const Termivo::CameraView before = camera().getActiveCamera();
    const auto userSettings = plainKeys(*settings);
    ASSERT_NE(std::get<0>(userSettings), ky::math::vec4<float>(1, 1, 1, 1));

    reportViews.pushView();
    reportViews.setPlainBackground();
    reportCanvas.setViewMode(4, true);
    reportCanvas.setViewportSize(1000, 700);
    reportCanvas.setRenderScale(2.0);
    wxImage image;
    ASSERT_TRUE(reportCanvas.renderToImage(image, 1000, 700));
    reportCanvas.setRenderScale(1.0);
    reportViews.restoreRenderingSettings();
    reportViews.popView(true, false);
    int w = 0, h = 0;
    reportCanvas.getClientSize(w, h);
    reportCanvas.setViewportSize(w, h);

    ASSERT_EQ(image.GetWidth(), 1000);
    ASSERT_EQ(image.GetHeight(), 700);
    // The plain background is white.
    EXPECT_TRUE(views_test::pixelIs(image, 999, 699, 255, 255, 255));
    int dark = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x)
            dark += image.GetRed(x, y) < 128 ? 1 : 0;
    EXPECT_GT(dark, 20) << "the label's text";
    EXPECT_EQ(canvas->getViewMode(), 2);
    EXPECT_EQ(plainKeys(*settings), userSettings);
    EXPECT_DOUBLE_EQ(camera().getActiveCamera().zoom, before.zoom);
    EXPECT_EQ(canvas->renderScale, 1.0);
    // Legends exist only in the modes with a colour ramp.
    wxBitmap legend;
    std::wstring lower, upper;
    EXPECT_FALSE(reportCanvas.getColorScaleLegend(legend, lower, upper));
    saveScreenshot(image, "report-view-picture.png");
}

TEST_F(ViewsManagerTest, TemperaturesViewTagThroughTheAdapters)
{
    const Termivo::LabelValidatorPtr label = labels->createLabel("__screen__");
    ASSERT_TRUE(label);
    (*label->getLabelMap())["text"] = std::wstring(L"Temperatures");
    labels->cancel();
    canvas->setViewMode(2, false);
    manager->applyView(view(2, 1.7), true, true);
    labels->setLayerVisibility({true});
    const Termivo::CameraView before = camera().getActiveCamera();
    const auto userSettings = plainKeys(*settings);

    Termivo::GLCanvasReportCanvas reportCanvas(*canvas);
    auto reportViews = boost::make_shared<Termivo::ViewsManagerReportViews>(manager);
    auto* reportFrame = new wxFrame(nullptr, wxID_ANY, wxT("report"));
    auto* ctrl = new wxRichTextCtrl(reportFrame, wxID_ANY);
    Termivo::StandardViewReportTag tag(L"", nullptr, reportViews, L"Temperatures view",
                                       L"Temperatures_view", 4, &reportCanvas);
    tag.insertIntoReport(*ctrl, Termivo::ReportTagArguments());

    auto* object =
        dynamic_cast<wxRichTextImage*>(ctrl->GetFocusObject()->GetLeafObjectAtPosition(0));
    ASSERT_TRUE(object);
    wxImage pixels;
    ASSERT_TRUE(object->GetImageBlock().Load(pixels));
    ASSERT_EQ(pixels.GetWidth(), 1000);
    ASSERT_EQ(pixels.GetHeight(), 700);
    // A 2-px ring of (50, 50, 50), a varied inside; shown at half size.
    for (const auto& p : {wxPoint(0, 350), wxPoint(1, 350), wxPoint(999, 10), wxPoint(500, 0),
                          wxPoint(500, 698), wxPoint(998, 699)})
        EXPECT_TRUE(views_test::pixelIs(pixels, p.x, p.y, 50, 50, 50, 0)) << p.x << "," << p.y;
    int white = 0, other = 0;
    for (int y = 2; y < 698; ++y)
        for (int x = 2; x < 998; ++x)
            (views_test::pixelIs(pixels, x, y, 255, 255, 255) ? white : other) += 1;
    EXPECT_GT(white, 0);
    EXPECT_GT(other, 20);
    const wxTextBoxAttr& box = object->GetAttributes().GetTextBoxAttr();
    EXPECT_EQ(box.GetWidth().GetValue(), 500);
    EXPECT_EQ(box.GetHeight().GetValue(), 350);

    EXPECT_EQ(canvas->getViewMode(), 2);
    EXPECT_EQ(plainKeys(*settings), userSettings);
    EXPECT_DOUBLE_EQ(camera().getActiveCamera().zoom, before.zoom);
    EXPECT_DOUBLE_EQ(camera().getActiveCamera().center.x, before.center.x);
    EXPECT_EQ(camera().getViewportWidth(), 800);
    EXPECT_EQ(canvas->renderScale, 1.0);
    EXPECT_EQ(manager->getStackSize(), 0u);
    saveScreenshot(pixels, "temperatures-view-tag.png");
    reportFrame->Destroy();
}

} // namespace views_manager_test
