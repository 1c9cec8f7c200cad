// The result modes over hand-made payloads: the field's pixels follow the display range in the
// shader path and show the payload's colours in the fallback, the alpha test hides by alpha t
// in both, isotherms are drawn with their labels (a first label without room moves to where
// its line enters the view), the flow, dew-point, area-number and areas-with-isotherms modes
// draw their own layers only from whole payloads, and the legend exists in modes 4 to 6 only.
// Writes result-mode4-linear.png, result-mode4-fallback.png and result-mode5-isotherms.png.

#include "CanvasTestSupport.h"

#include "editing/CyclicRenderingDataManager.h"
#include "editing/RenderMesh.h"
#include "rendering/Camera2DGUIManager.h"
#include "rendering/GLShaders.h"
#include "results/ColorRamps.h"
#include "results/SimulationRenderingData.h"
#include "reports/StandardViewReportTag.h"
#include "views/ReportViewAdapters.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#include <functional>
#include <memory>
#include <set>

using ky::math::vec3;
using ky::math::vec4;
using views_test::CanvasTest;

namespace result_layers_test
{

typedef ky::heat_conduction_2d::SimulationSubRenderingData FieldPayload;
typedef ky::heat_conduction_2d::SimulationIsothermsSubRenderingData IsothermPayload;

/// T = x on the unit square, display range 0..1: two triangles with own vertices, each with
/// the linear polynomial (0, 1, 0) and the ramp colour of its temperature.
FieldPayload linearField(bool vertexColoursMagenta)
{
    FieldPayload f;
    const double corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int v = 0; v < 6; ++v)
    {
        f.positions.emplace_back(corners[v][0], corners[v][1], 0.0);
        vec4<float> c(1, 0, 1, 1);
        if (!vertexColoursMagenta)
            ky::heat_conduction_2d::temperatureColor(corners[v][0], c);
        f.colors.push_back(c);
        f.coefficients.insert(f.coefficients.end(), {0.f, 1.f, 0.f});
        f.indices.push_back(static_cast<std::uint32_t>(v));
    }
    f.valueMin = f.displayMin = 0;
    f.valueMax = f.displayMax = 1;
    f.valueScale = f.displayScale = 1;
    f.dirty = false;
    return f;
}

/// One area of `colour` over the unit square, with its outline and interior point.
struct SquareArea
{
    typedef Termivo::GLCanvas::boundary_areas_cache_t Cache;
    Cache areas;
    Cache::Cycle cycle;

    explicit SquareArea(const vec4<float>& colour)
    {
        cycle.color = colour;
        cycle.thickness = 0.05;
        ky::geometry::RenderMesh mesh;
        mesh.cycle = &cycle;
        for (const auto& c : {vec3<double>(0, 0, 0), vec3<double>(1, 0, 0), vec3<double>(1, 1, 0),
                              vec3<double>(0, 1, 0)})
        {
            mesh.vertices.push_back(c);
            mesh.normals.push_back(vec3<double>(0, 0, 1));
            mesh.texCoords.emplace_back(c.x, c.y);
            mesh.outline.emplace_back(c.x, c.y);
        }
        mesh.outline.push_back(mesh.outline.front());
        mesh.indices = {0, 1, 2, 0, 2, 3};
        mesh.topVertexCount = 4;
        mesh.topIndexCount = 6;
        mesh.interiorPoint = vec3<double>(0.5, 0.5, 0);
        areas.meshes.push_back(mesh);
        areas.meshCycles.push_back(&cycle);
        areas.dirty = false;
    }
    SquareArea(const SquareArea&) = delete;
    SquareArea& operator=(const SquareArea&) = delete;
};

class ResultLayersTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        if (HasFatalFailure())
            return;
        data = std::make_shared<Termivo::GLCanvas::ResultLayerData>();
        data->settings = &renderingSettings;
        canvas->setResultLayerData(data);
        canvas->setViewMode(Termivo::GLCanvas::Temperature, false);
        canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0), 0.95);
    }

    void useFallback()
    {
        auto fallback = std::make_shared<Termivo::GLShaders>();
        ASSERT_TRUE(canvas->makeCurrent());
        fallback->init(L"/no-such-program-folder");
        ASSERT_FALSE(fallback->hasFragmentPrograms());
        canvas->setShaders(fallback);
    }

    /// World x of the centre of the pixel column nearest to x.
    double pixelCentreX(double x, int& column)
    {
        column = pixelOf(x, 0.5).x;
        vec3<double> w;
        canvas->getCameraManager().screenToWorld(column + 0.5, 300, w);
        return w.x;
    }

    /// The field covers the pixel at x: it differs from the background in the corner.
    bool shown(const wxImage& image, double x)
    {
        const wxPoint p = pixelOf(x, 0.5);
        return !views_test::pixelIs(image, p.x, p.y, image.GetRed(1, 1), image.GetGreen(1, 1),
                                    image.GetBlue(1, 1), 3);
    }

    parameter_map_t renderingSettings;
    std::shared_ptr<Termivo::GLCanvas::ResultLayerData> data;
    FieldPayload field;
};

TEST_F(ResultLayersTest, TheFieldFollowsTheDisplayRangeInTheShaderPath)
{
    ASSERT_TRUE(canvas->getShaders() && canvas->getShaders()->hasFragmentPrograms());
    field = linearField(true); // the shader path must not use the vertex colours
    data->temperature = &field;
    const wxImage image = grab();
    saveScreenshot(image, "result-mode4-linear.png");
    for (double x : {0.1, 0.25, 0.5, 0.8})
    {
        int column = 0;
        const double t = pixelCentreX(x, column);
        vec4<float> c;
        ky::heat_conduction_2d::temperatureColor(t, c);
        const int row = pixelOf(x, 0.5).y;
        EXPECT_NEAR(image.GetRed(column, row), c.x * 255, 2.5) << x;
        EXPECT_NEAR(image.GetGreen(column, row), c.y * 255, 2.5) << x;
        EXPECT_NEAR(image.GetBlue(column, row), c.z * 255, 2.5) << x;
    }
}

TEST_F(ResultLayersTest, TheFallbackShowsThePayloadColours)
{
    useFallback();
    field = linearField(true);
    data->temperature = &field;
    const wxImage image = grab();
    saveScreenshot(image, "result-mode4-fallback.png");
    for (double x : {0.1, 0.5, 0.9})
    {
        const wxPoint p = pixelOf(x, 0.5);
        EXPECT_TRUE(views_test::pixelIs(image, p.x, p.y, 255, 0, 255)) << x;
    }
}

TEST_F(ResultLayersTest, TheAlphaTestHidesByNormalisedTemperatureInBothPaths)
{
    struct Case
    {
        const char* name;
        int mode;
        float value;
        bool lowShown, highShown;
    } cases[] = {
        {"less 0.5 hides t >= 0.5", 0, 0.5f, true, false},
        {"greater 0.5 hides t <= 0.5", 2, 0.5f, false, true},
        {"mode 0 with value 1 tests nothing", 0, 1.f, true, true},
        {"mode 2 with value 0 tests nothing", 2, 0.f, true, true},
        {"an unknown mode is mode 0", 7, 0.5f, true, false},
    };
    field = linearField(false);
    data->temperature = &field;
    for (bool fallback : {false, true})
    {
        if (fallback)
            useFallback();
        for (const Case& c : cases)
        {
            canvas->setAlphaMode(c.mode);
            canvas->setAlphaValue(c.value);
            const wxImage image = grab();
            EXPECT_EQ(shown(image, 0.25), c.lowShown) << c.name << (fallback ? " (fallback)" : "");
            EXPECT_EQ(shown(image, 0.75), c.highShown) << c.name << (fallback ? " (fallback)" : "");
        }
    }
}

TEST_F(ResultLayersTest, IsothermsAreDrawnWithTheirLabels)
{
    canvas->setViewMode(Termivo::GLCanvas::Isotherms, false);
    canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0), 0.95);
    field = linearField(false);
    data->temperature = &field;
    IsothermPayload isotherms;
    isotherms.points = {{{vec3<double>(0.5, 0.05, 0), vec3<double>(0.5, 0.95, 0)}}};
    isotherms.colors = {{{vec4<float>(0, 0, 0, 1), vec4<float>(0, 0, 0, 1)}}};
    isotherms.widths = {2};
    isotherms.styles = {0};
    isotherms.labelAnchors = {{{{0.5, 0.5, 0.5, 0}}}};
    isotherms.labelSettings.background = true;
    isotherms.labelSettings.backgroundColor = vec4<float>(1, 1, 1, 1);
    data->isotherms = &isotherms;
    const wxImage image = grab();
    saveScreenshot(image, "result-mode5-isotherms.png");
    const wxPoint line = pixelOf(0.5, 0.25);
    EXPECT_GT(views_test::countNear(image, line.x, line.y, 2, 0, 0, 0, 10), 2);
    // The label box: white pixels near the anchor.
    const wxPoint label = pixelOf(0.5, 0.5);
    EXPECT_GT(views_test::countNear(image, label.x + 15, label.y - 15, 14, 255, 255, 255, 3), 20);

    // Polylines whose colours do not cover them are skipped, not read past their end.
    isotherms.colors = {{{vec4<float>(0, 0, 0, 1)}}};
    isotherms.labelAnchors.clear();
    const wxImage skipped = grab();
    EXPECT_EQ(views_test::countNear(skipped, line.x, line.y, 2, 0, 0, 0, 10), 0);
}

TEST(IsothermLabelAnchor, TheAlternativeIsTheLeftmostPointAboveTheLowerLeftCorner)
{
    IsothermPayload p;
    p.points = {{{vec3<double>(0.7, 0.3, 0), vec3<double>(0.7, 0.8, 0), vec3<double>(0.2, 0.1, 0),
                  vec3<double>(0.9, 0.6, 0)}}};
    // The last entry's index lies past the points, as a lookup out of step with them would.
    p.xLookup = {
        {{{0.2, {{0.1, 2}}}, {0.7, {{0.3, 0}, {0.8, 1}}}, {0.9, {{0.6, 3}}}, {0.95, {{0.9, 7}}}}}};
    struct Case
    {
        std::size_t level, polyline;
        double cornerX, cornerY;
        bool found;
        double x, y;
    } cases[] = {{0, 0, 0.0, 0.0, true, 0.2, 0.1}, {0, 0, 0.0, 0.2, true, 0.7, 0.3},
                 {0, 0, 0.5, 0.5, true, 0.7, 0.8}, {0, 0, 0.7, 0.3, true, 0.7, 0.3},
                 {0, 0, 0.8, 0.7, false, 0, 0},    {1, 0, 0.0, 0.0, false, 0, 0},
                 {0, 1, 0.0, 0.0, false, 0, 0}};
    for (const Case& c : cases)
    {
        vec3<double> out(-1, -1, -1);
        const bool found = p.alternativeLabelAnchor(
            c.level, c.polyline, ky::math::vec2<double>(c.cornerX, c.cornerY), out);
        EXPECT_EQ(found, c.found) << c.cornerX << ", " << c.cornerY;
        if (found && c.found)
        {
            EXPECT_EQ(out.x, c.x) << c.cornerX << ", " << c.cornerY;
            EXPECT_EQ(out.y, c.y) << c.cornerX << ", " << c.cornerY;
        }
    }
}

TEST_F(ResultLayersTest, AFirstIsothermLabelWithoutRoomMovesToTheLinesEntryIntoTheView)
{
    canvas->setViewMode(Termivo::GLCanvas::Isotherms, false);
    canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0), 0.95);
    field = linearField(false);
    data->temperature = &field;
    // Two vertical lines whose first labels ask for the same place: the second gives way.
    IsothermPayload isotherms;
    isotherms.points = {{{vec3<double>(0.3, 0.2, 0), vec3<double>(0.3, 0.9, 0)},
                         {vec3<double>(0.7, 0.3, 0), vec3<double>(0.7, 0.8, 0)}}};
    isotherms.colors = {{{vec4<float>(0, 0, 0, 1), vec4<float>(0, 0, 0, 1)},
                         {vec4<float>(0, 0, 0, 1), vec4<float>(0, 0, 0, 1)}}};
    isotherms.widths = {1};
    isotherms.styles = {0};
    isotherms.labelAnchors = {{{{0.5, 0.3, 0.5, 0}}, {{0.5, 0.3, 0.5, 0}}}};
    isotherms.labelSettings.background = true;
    isotherms.labelSettings.backgroundColor = vec4<float>(1, 1, 1, 1);
    data->isotherms = &isotherms;
    const IsothermPayload::lookup_t secondLine{{0.7, {{0.3, 0}, {0.8, 1}}}};
    // A box hangs from its text origin; the moved one's origin is 15 pixels above the line's
    // lowest point.
    for (const bool withLookup : {true, false})
    {
        isotherms.xLookup = {
            {IsothermPayload::lookup_t(), withLookup ? secondLine : IsothermPayload::lookup_t()}};
        const wxImage image = grab();
        const wxPoint entry = pixelOf(0.7, 0.3);
        const wxPoint first = pixelOf(0.3, 0.5);
        EXPECT_GT(views_test::countNear(image, first.x + 17, first.y + 2, 5, 255, 255, 255, 3), 20);
        const int moved =
            views_test::countNear(image, entry.x + 17, entry.y - 6, 5, 255, 255, 255, 3);
        if (withLookup)
            EXPECT_GT(moved, 20);
        else
            EXPECT_EQ(moved, 0);
    }
}

TEST_F(ResultLayersTest, In2DTheAreasShowOnlyThroughATransparentFieldAndNoTriangulation)
{
    // One red area under the whole square.
    SquareArea square(vec4<float>(1, 0, 0, 1));
    data->areas = &square.areas;
    field = linearField(false);
    data->temperature = &field;
    parameter_map_t temperature;
    temperature["show_triangulation_in_3d"] = true;
    for (bool transparency : {false, true})
    {
        temperature["transparency"] = transparency;
        renderingSettings["temperature"] = temperature;
        const wxImage image = grab();
        // Off the diagonal shared by the two triangles, and on it: no triangle edges in 2-D.
        for (const auto& p : {std::make_pair(0.3, 0.6), std::make_pair(0.5, 0.5)})
        {
            int column = 0;
            const double t = pixelCentreX(p.first, column);
            vec4<float> c;
            ky::heat_conduction_2d::temperatureColor(t, c);
            const int row = pixelOf(p.first, p.second).y;
            const bool asField = std::abs(image.GetRed(column, row) - c.x * 255) <= 3 &&
                                 std::abs(image.GetGreen(column, row) - c.y * 255) <= 3 &&
                                 std::abs(image.GetBlue(column, row) - c.z * 255) <= 3;
            EXPECT_EQ(asField, !transparency)
                << "transparency " << transparency << " at " << p.first << ", " << p.second;
        }
    }
    // What shows through is the red area, not the background.
    const wxImage withAreas = grab();
    data->areas = nullptr;
    const wxImage withoutAreas = grab();
    const wxPoint p = pixelOf(0.3, 0.6);
    EXPECT_GT(withAreas.GetRed(p.x, p.y), withoutAreas.GetRed(p.x, p.y) + 20);
}

TEST_F(ResultLayersTest, ALegendExistsInModesFourToSixOnly)
{
    field = linearField(false);
    field.displayMin = -5;
    field.displayMax = 20;
    FieldPayload flux = field;
    flux.displayMin = 0;
    flux.displayMax = 12.5;
    data->temperature = &field;
    data->flux = &flux;
    for (int mode = 0; mode < Termivo::GLCanvas::ViewModeCount; ++mode)
    {
        canvas->setViewMode(mode, false);
        wxBitmap bitmap;
        std::wstring low, high;
        const bool legend = canvas->getColorScaleLegend(bitmap, low, high);
        EXPECT_EQ(legend, (mode >= 4 && mode <= 6) || mode == Termivo::GLCanvas::AreasAndIsotherms)
            << mode;
        if (!legend)
            continue;
        EXPECT_EQ(bitmap.GetWidth(), 150);
        EXPECT_EQ(bitmap.GetHeight(), 16);
        if (mode == Termivo::GLCanvas::FlowRate)
        {
            EXPECT_EQ(low, L"0.000 W/m²");
            EXPECT_EQ(high, L"12.500 W/m²");
        }
        else
        {
            EXPECT_EQ(low, L"-5.00 °C") << mode;
            EXPECT_EQ(high, L"20.00 °C") << mode;
        }
    }
    // A lowest value that rounds to zero reads as the minimum label does, without a sign.
    field.displayMin = -0.0004;
    canvas->setViewMode(Termivo::GLCanvas::Temperature, false);
    wxBitmap bitmap;
    std::wstring low, high;
    ASSERT_TRUE(canvas->getColorScaleLegend(bitmap, low, high));
    EXPECT_EQ(low, L"0.00 °C");
    EXPECT_EQ(low, canvas->formatTemperature(-0.0004));
}

TEST_F(ResultLayersTest, FlowSegmentsDewStripsAndAreaNumbersNeedConsistentPayloads)
{
    // Each mode over a red square: a layer of its own payload is drawn when the payload is
    // whole and left out when it is not.
    SquareArea square(vec4<float>(1, 0, 0, 1));
    data->areas = &square.areas;
    FieldPayload flow;
    flow.positions = {vec3<double>(0.2, 0.5, 0), vec3<double>(0.8, 0.5, 0)};
    ky::heat_conduction_2d::SimulationCondensationSubRenderingData strips;
    strips.quads = {{vec3<double>(0.2, 0.5, 0), vec3<double>(0.8, 0.5, 0)}};
    strips.colors = {{vec4<float>(0, 0, 1, 1), vec4<float>(0, 0, 1, 1)}};
    data->flowDirection = &flow;
    data->condensation = &strips;
    parameter_map_t areas;
    struct Case
    {
        const char* name;
        int mode;
        std::function<void(bool whole)> set;
        int r, g, b; // the layer's colour at the square's centre
    } cases[] = {{"flow segments", Termivo::GLCanvas::FlowDirection,
                  [&](bool whole) { flow.colors.assign(whole ? 2 : 1, vec4<float>(0, 1, 0, 1)); },
                  0, 255, 0},
                 {"dew strips", Termivo::GLCanvas::DewMould,
                  [&](bool whole) {
                      strips.lineIndices = {{0, whole ? 1 : 5}};
                  },
                  0, 0, 255},
                 {"area numbers", Termivo::GLCanvas::ResultAreas,
                  [&](bool whole)
                  {
                      areas["show_labels"] = whole;
                      renderingSettings["areas"] = areas;
                  },
                  255, 255, 255}};
    for (const Case& c : cases)
        for (const bool whole : {true, false})
        {
            c.set(whole);
            canvas->setViewMode(c.mode, false);
            canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0),
                                                 0.95);
            const wxImage image = grab();
            const wxPoint centre = pixelOf(0.5, 0.5);
            // An area number's box hangs from 8 pixels above the interior point.
            const wxPoint at = c.mode == Termivo::GLCanvas::ResultAreas
                                   ? wxPoint(centre.x + 2, centre.y - 6)
                                   : centre;
            EXPECT_EQ(views_test::countNear(image, at.x, at.y, 2, c.r, c.g, c.b, 3) > 0, whole)
                << c.name << (whole ? " whole" : " broken");
            // The area itself is there in every case (black top face in the flow mode).
            const wxPoint aside = pixelOf(0.5, 0.2);
            const bool flowMode = c.mode == Termivo::GLCanvas::FlowDirection;
            EXPECT_TRUE(views_test::pixelIs(image, aside.x, aside.y, flowMode ? 0 : 255, 0, 0, 40))
                << c.name;
        }
}

TEST_F(ResultLayersTest, AreasAndIsothermsDrawTheLinesWithoutLabels)
{
    SquareArea square(vec4<float>(1, 0, 0, 1));
    data->areas = &square.areas;
    field = linearField(false);
    data->temperature = &field;
    IsothermPayload isotherms;
    isotherms.points = {{{vec3<double>(0.5, 0.05, 0), vec3<double>(0.5, 0.95, 0)}}};
    isotherms.colors = {{{vec4<float>(0, 0, 0, 1), vec4<float>(0, 0, 0, 1)}}};
    isotherms.widths = {2};
    isotherms.styles = {0};
    isotherms.labelAnchors = {{{{0.5, 0.5, 0.5, 0}}}};
    isotherms.labelSettings.background = true;
    isotherms.labelSettings.backgroundColor = vec4<float>(1, 1, 1, 1);
    data->isotherms = &isotherms;
    canvas->setViewMode(Termivo::GLCanvas::AreasAndIsotherms, false);
    canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0), 0.95);
    const wxImage image = grab();
    const wxPoint line = pixelOf(0.5, 0.25);
    EXPECT_GT(views_test::countNear(image, line.x, line.y, 2, 0, 0, 0, 10), 2);
    const wxPoint label = pixelOf(0.5, 0.5);
    EXPECT_EQ(views_test::countNear(image, label.x + 17, label.y + 2, 5, 255, 255, 255, 3), 0);
    // The field lies over the area, blended with it: neither the plain field nor the plain red.
    const wxPoint p = pixelOf(0.2, 0.5);
    vec4<float> c;
    ky::heat_conduction_2d::temperatureColor(0.2, c);
    EXPECT_FALSE(views_test::pixelIs(image, p.x, p.y, 255, 0, 0, 10));
    EXPECT_FALSE(views_test::pixelIs(image, p.x, p.y, static_cast<int>(c.x * 255),
                                     static_cast<int>(c.y * 255), static_cast<int>(c.z * 255), 10));
}

TEST_F(ResultLayersTest, ReportPicturesCarryTheLegendOfTheShownRange)
{
    // The picture of a result view ends with the ramp between the texts of the shown range,
    // as the legend under the canvas shows them; a mode or a project without a colour scale
    // gets the picture alone.
    field = linearField(false);
    field.displayMin = -5;
    field.displayMax = 20;
    Termivo::GLCanvasReportCanvas reportCanvas(*canvas);
    auto* reportFrame = new wxFrame(nullptr, wxID_ANY, wxT("report"));
    auto* ctrl = new wxRichTextCtrl(reportFrame, wxID_ANY);
    const auto insert = [&](int mode)
    {
        ctrl->Clear();
        Termivo::StandardViewReportTag tag(L"", nullptr, nullptr, L"view", L"view", mode,
                                           &reportCanvas);
        tag.insertIntoReport(*ctrl, {{L"width", L"200"}, {L"height", L"100"}});
        return ctrl->GetValue().ToStdWstring();
    };
    const auto images = [&]()
    {
        std::set<const wxRichTextImage*> found;
        for (long p = 0; p <= ctrl->GetLastPosition(); ++p)
            if (const auto* image = dynamic_cast<const wxRichTextImage*>(
                    ctrl->GetFocusObject()->GetLeafObjectAtPosition(p)))
                found.insert(image);
        return found.size();
    };

    data->temperature = &field;
    const std::wstring temperatures = insert(Termivo::GLCanvas::Temperature);
    EXPECT_NE(temperatures.find(L"-5.00 °C "), std::wstring::npos);
    EXPECT_NE(temperatures.find(L" 20.00 °C"), std::wstring::npos);
    EXPECT_LT(temperatures.find(L"-5.00 °C"), temperatures.find(L"20.00 °C"));
    EXPECT_EQ(images(), 2u) << "the picture and the ramp";

    // The areas with isotherms show the temperature field too: the same ramp.
    EXPECT_EQ(insert(Termivo::GLCanvas::AreasAndIsotherms), temperatures);
    EXPECT_EQ(images(), 2u);
    EXPECT_EQ(insert(Termivo::GLCanvas::ResultAreas).find(L"°C"), std::wstring::npos);
    EXPECT_EQ(images(), 1u) << "no ramp for the areas alone";
    data->temperature = nullptr; // a project without results
    EXPECT_EQ(insert(Termivo::GLCanvas::Temperature).find(L"°C"), std::wstring::npos);
    EXPECT_EQ(images(), 1u);
    reportFrame->Destroy();
}

} // namespace result_layers_test
