// Materials as a user makes them in the real program, driven by real input: the physical rows
// of a standard material reach the simulation (steady and periodic), a texture reaches the
// drawing (flat, in 3-D, in the report and in the result's areas view), a pick in the 3-D view
// reaches the area, the equivalent conductivity opens from its menu, and looking through
// the Material Library changes nothing until a material is sent from it; a material added to
// the library outlives the windows made again by Settings OK while its file cannot be written.

#include "support/Journey.h"
#include "support/NoFileBytes.h"

#include "app/MainFrame.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "reports/RichTextReportFrame.h"
#include "views/GLCanvas.h"
#include "widgets/ResultsNote.h"
#include "widgets/ZavokConstructionMaterials.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokTreeLibraryPanel.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>


#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

// GTK's run-time library is installed without its headers: the calls that read a list's
// sideways scrolling.
extern "C"
{
    struct _GtkWidget;
    struct _GtkAdjustment;
    _GtkAdjustment* gtk_scrolled_window_get_hadjustment(_GtkWidget* window);
    double gtk_adjustment_get_upper(_GtkAdjustment* adjustment);
    double gtk_adjustment_get_page_size(_GtkAdjustment* adjustment);
}

namespace
{

/// Whether a list box's rows scroll sideways over at least `width` pixels of text.
bool journeyListScrollsTo(wxListBox* list, int width)
{
    auto* scrolled = static_cast<_GtkWidget*>(static_cast<void*>(list->GetHandle()));
    _GtkAdjustment* across = scrolled ? gtk_scrolled_window_get_hadjustment(scrolled) : nullptr;
    return across && gtk_adjustment_get_upper(across) >= width &&
           gtk_adjustment_get_upper(across) > gtk_adjustment_get_page_size(across);
}

using termivo_journey::JourneyTest;
typedef ZavokInteractiveWidgets::ZavokConstructionMaterialsPanel MaterialsPanel;
typedef std::complex<double> cplx;

// The strip of wall: 300 mm thick, 100 mm of its height, inside air on the left (Rsi 0.13),
// outside air on the right (Rse 0.04).
const double kThickness = 0.3, kHeight = 0.1, kRsi = 0.13, kRse = 0.04;
const double kLambda = 0.5, kDensity = 1200, kHeat = 900;

// ---- EN ISO 13786, Annex A: the heat-transfer matrix of the wall -------------------------

struct Matrix2
{
    cplx a, b, c, d;
};

Matrix2 operator*(const Matrix2& x, const Matrix2& y)
{
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
            x.c * y.b + x.d * y.d};
}

/// (θ2, q2) = Z (θ1, q1) through a homogeneous layer over a period of `period` seconds.
Matrix2 layerMatrix(double d, double lambda, double rho, double c, double period)
{
    const double delta = std::sqrt(lambda * period / (M_PI * rho * c));
    const double xi = d / delta;
    const double ch = std::cosh(xi), sh = std::sinh(xi), co = std::cos(xi), si = std::sin(xi);
    Matrix2 z;
    z.a = z.d = cplx(ch * co, sh * si);
    z.b = -delta / (2 * lambda) * cplx(sh * co + ch * si, ch * si - sh * co);
    z.c = -lambda / delta * cplx(sh * co - ch * si, sh * co + ch * si);
    return z;
}

Matrix2 surfaceMatrix(double r)
{
    return {1.0, -r, 0.0, 1.0};
}

/// Decrement factor f = |Y12| / U and time shift of Y12 (hours, in [0, 24)) of the wall.
std::pair<double, double> periodicTransmittance()
{
    const double period = 86400.0;
    const Matrix2 z =
        surfaceMatrix(kRse) *
        (layerMatrix(kThickness, kLambda, kDensity, kHeat, period) * surfaceMatrix(kRsi));
    const cplx y12 = -1.0 / z.b;
    const double u = 1.0 / (kRsi + kThickness / kLambda + kRse);
    const double shift = std::fmod(-std::arg(y12) / (2 * M_PI) * 24.0 + 24.0, 24.0);
    return {std::abs(y12) / u, shift};
}

// ---- pictures ----------------------------------------------------------------------------

const unsigned char kTextureA[3] = {220, 40, 40};
const unsigned char kTextureB[3] = {40, 60, 220};

/// Pixels of `image` within `rect` close to `rgb`.
int pixelsNear(const wxImage& image, const unsigned char* rgb, wxRect rect)
{
    rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    int count = 0;
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x)
            if (std::abs(image.GetRed(x, y) - rgb[0]) < 40 &&
                std::abs(image.GetGreen(x, y) - rgb[1]) < 40 &&
                std::abs(image.GetBlue(x, y) - rgb[2]) < 40)
                ++count;
    return count;
}

/// Pixels of `image` within `rect` of the hue of each texture colour (red, blue), whatever
/// light falls on them; and the middle of the blue ones.
struct TextureHues
{
    int red = 0, blue = 0;
    wxPoint blueMiddle;
};

TextureHues textureHues(const wxImage& image, wxRect rect)
{
    rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    TextureHues hues;
    long sx = 0, sy = 0;
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (r > 60 && r > 2 * g && r > 2 * b)
                ++hues.red;
            else if (b > 60 && b > 2 * r && b > 2 * g)
            {
                ++hues.blue;
                sx += x;
                sy += y;
            }
        }
    if (hues.blue > 0)
        hues.blueMiddle =
            wxPoint(static_cast<int>(sx / hues.blue), static_cast<int>(sy / hues.blue));
    return hues;
}

class JourneyMaterials : public JourneyTest
{
protected:

    MaterialsPanel& materials()
    {
        auto* panel = dynamic_cast<MaterialsPanel*>(
            wxWindow::FindWindowByName("ZavokConstructionMaterialsPanel", &frame()));
        EXPECT_TRUE(panel);
        return *panel;
    }

    /// The value a text field shows, as a number.
    static double shown(wxWindow* field)
    {
        auto* text = dynamic_cast<wxTextCtrl*>(field);
        double value = std::nan("");
        EXPECT_TRUE(text && text->GetValue().ToCDouble(&value))
            << (text ? text->GetValue().utf8_str().data() : "no field");
        return value;
    }

    /// The strip drawn with the rectangle tool, heat flowing from left to right, adiabatic
    /// strips generated on its cut ends; then the "Areas" page.
    void drawStrip()
    {
        setGridSize("0.1");
        showWorld(-0.1, -0.1, 0.4, 0.2);
        drawRectangle(0.0, 0.0, kThickness, kHeight,
                      "Set heat flow direction hint from left to right");
        page(2);
    }

    /// Inside air on the left face, outside air on the right one.
    void assignAir() { JourneyTest::assignAir(0.0, kHeight / 2, kThickness, kHeight / 2); }

    /// A 64 x 64 picture of 8-pixel squares in the two texture colours.
    std::string writeChecker()
    {
        wxImage checker(64, 64, false);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const unsigned char* c = ((x / 8 + y / 8) % 2) ? kTextureA : kTextureB;
                checker.SetRGB(x, y, c[0], c[1], c[2]);
            }
        const std::string path = tempPath("checker.png");
        EXPECT_TRUE(checker.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
        return path;
    }

    /// The screen rectangle of the world rectangle (x0, y0)-(x1, y1), shrunk by `margin`
    /// pixels, relative to the main window (as its screenshot has it).
    wxRect worldRectInShot(double x0, double y0, double x1, double y1, int margin)
    {
        const wxPoint a = worldToScreen(x0, y0), b = worldToScreen(x1, y1);
        wxRect rect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                    wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
        rect.Deflate(margin);
        rect.Offset(-frame().GetScreenPosition());
        return rect;
    }

    /// Scrolls the scrolled page holding `target`, as its scroll bar does, until `wanted()`'s
    /// screen rectangle starts at the top of the page's view.
    void scrollToShow(wxWindow* target, const std::function<wxRect()>& wanted)
    {
        ASSERT_TRUE(target);
        wxScrolledWindow* page = nullptr;
        for (wxWindow* w = target->GetParent(); w && !page; w = w->GetParent())
            page = dynamic_cast<wxScrolledWindow*>(w);
        ASSERT_TRUE(page);
        int unitX = 0, unitY = 0;
        page->GetScrollPixelsPerUnit(&unitX, &unitY);
        ASSERT_GT(unitY, 0);
        const wxRect view = page->GetScreenRect();
        const int offset = wanted().y - view.y;
        page->Scroll(-1, std::max(0, page->GetViewStart().y + offset / unitY - 1));
        settle(10);
        // Near the end of the page the view stops short: what sticks out below moves up.
        const int below = wanted().GetBottom() - view.GetBottom();
        if (below > 0)
            page->Scroll(-1, page->GetViewStart().y + below / unitY + 1);
        settle(10);
        const wxRect rect = wanted();
        EXPECT_TRUE(rect.y >= view.y && rect.GetBottom() <= view.GetBottom())
            << "the page does not show it";
    }

    ZavokInteractiveWidgets::ZavokConstructionMaterials& libraryWindow()
    {
        auto* window = materials().getLibraryWindow();
        EXPECT_TRUE(window);
        return *window;
    }

    /// Clicks the row `label` of a tree, opening its folders as a user does.
    void pickTreeItem(wxTreeCtrl* tree, const wxString& label)
    {
        std::function<wxTreeItemId(wxTreeItemId)> find = [&](wxTreeItemId item) -> wxTreeItemId
        {
            if (!item.IsOk())
                return item;
            if (tree->GetItemText(item) == label)
                return item;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie))
                if (wxTreeItemId found = find(child); found.IsOk())
                    return found;
            return wxTreeItemId();
        };
        const wxTreeItemId item = find(tree->GetRootItem());
        ASSERT_TRUE(item.IsOk()) << "no row " << label.utf8_str().data();
        for (wxTreeItemId parent = tree->GetItemParent(item); parent.IsOk();
             parent = tree->GetItemParent(parent))
            if (!tree->IsExpanded(parent) && parent != tree->GetRootItem())
                tree->Expand(parent);
        // The shipped library's rows push the others below the list's lower edge: scrolled
        // into view as the user's scroll bar would.
        tree->ScrollTo(item);
        settle(5);
        wxRect rect;
        ASSERT_TRUE(tree->GetBoundingRect(item, rect, true)) << "row not in view";
        clickAt(tree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        EXPECT_TRUE(waitUntil([&] { return tree->GetSelection() == item; }, 30.0));
    }
};

// The rows a standard material shows once the Areas page is reached, top to bottom.
const char* const kStandardRows[] = {"Name:",
                                     "Isotropic:",
                                     "Const. conductivity:",
                                     "Conductivity:",
                                     "Volumetric mass:",
                                     "Specific heat:",
                                     "Emissivity:",
                                     "Color:",
                                     "Texture:",
                                     "Thickness:",
                                     "Notes"};

TEST_F(JourneyMaterials, TypedMassAndHeatReachTheSteadyAndThePeriodicResults)
{
    drawStrip();
    wxWindow* areasPage = pageWindow(2);
    click(findByToolTip(areasPage, "Select standard material"));
    type(fieldAfter(areasPage, "Conductivity:"), "0.5");
    type(fieldAfter(areasPage, "Volumetric mass:"), "1200");
    type(fieldAfter(areasPage, "Specific heat:"), "900");
    wxWindow* firstRow = findLabelled(areasPage, "Name:");
    wxWindow* lastRow = fieldAfter(areasPage, "Notes");
    scrollToShow(firstRow,
                 [&] { return firstRow->GetScreenRect().Union(lastRow->GetScreenRect()); });
    for (const char* label : kStandardRows)
        EXPECT_TRUE(visibleOnScreen(findLabelled(areasPage, wxString::FromUTF8(label)))) << label;
    screenshot("journey_materials_standard_rows");
    click(findByToolTip(areasPage, "Assign materials"));
    clickWorld(kThickness / 2, kHeight / 2);

    assignAir();
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    screenshot("journey_materials_results");

    // U through View > "λeq", which starts from the first simulation's transmittance.
    const double expectedU = 1.0 / (kRsi + kThickness / kLambda + kRse);
    double u = 0;
    bool readOnlyLook = false;
    dialogs().drive(L"Equivalent conductivity",
                    [&](wxDialog& dialog)
                    {
                        wxWindow* uField = fieldAfter(&dialog, "Transmittance (U):");
                        wxWindow* lambdaField =
                            fieldAfter(&dialog, wxString::FromUTF8("Equivalent conductivity (λ):"));
                        u = shown(uField);
                        const wxImage shot = screenshotOf(&dialog, "journey_materials_lambda_eq");
                        // The result is drawn unlike the field the user types in.
                        if (uField && lambdaField && shot.IsOk())
                        {
                            const wxPoint origin = dialog.GetScreenPosition();
                            const wxPoint p =
                                uField->GetScreenRect().GetBottomRight() - origin - wxPoint(3, 3);
                            const wxPoint q = lambdaField->GetScreenRect().GetBottomRight() -
                                              origin - wxPoint(3, 3);
                            readOnlyLook = shot.GetRed(p.x, p.y) != shot.GetRed(q.x, q.y) ||
                                           shot.GetGreen(p.x, p.y) != shot.GetGreen(q.x, q.y) ||
                                           shot.GetBlue(p.x, p.y) != shot.GetBlue(q.x, q.y);
                        }
                        click(dialog.FindWindow(wxID_CANCEL));
                    });
    menu("View", wxString::FromUTF8("λeq"));
    EXPECT_NEAR(u, expectedU, 0.005 * expectedU);
    EXPECT_TRUE(readOnlyLook);

    // The periodic response: "Compute thermal lag" among the "Dynamic" settings.
    wxWindow* simulationPage = pageWindow(4);
    wxNotebook* settings = notebookWithTab(simulationPage, "Dynamic");
    ASSERT_TRUE(settings);
    // The wheel brings the settings and the check box into the page's view, where a click
    // reaches them.
    ASSERT_TRUE(wheelIntoView(settings)) << "the settings lie outside the page";
    tab(settings, "Dynamic");
    auto* lagBox = dynamic_cast<wxCheckBox*>(fieldAfter(simulationPage, "Compute thermal lag"));
    ASSERT_TRUE(lagBox);
    ASSERT_TRUE(wheelIntoView(lagBox)) << "\"Compute thermal lag\" lies outside the page";
    screenshot("journey_materials_lag_setting");
    click(lagBox);
    EXPECT_TRUE(lagBox->GetValue());
    waitTasks();
    // The new setting is the page's next run.
    page(3);
    page(4);

    wxWindow* lagButton = nullptr;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            wxWindow* label = findLabelled(simulationPage, "Thermal lag");
            lagButton =
                dynamic_cast<wxButton*>(label) ? label : fieldAfter(simulationPage, "Thermal lag");
            return lagButton != nullptr;
        },
        120.0))
        << "no periodic response among the results";
    ASSERT_TRUE(wheelIntoView(lagButton));
    screenshot("journey_materials_lag_results");
    double decrement = 0, shift = 0;
    dialogs().drive(L"Dynamic U time shift",
                    [&](wxDialog& dialog)
                    {
                        decrement = shown(fieldAfter(&dialog, "U attenuation (f)"));
                        shift = shown(fieldAfter(&dialog, "Dynamic U time shift"));
                        screenshotOf(&dialog, "journey_materials_lag_figures");
                        closeWindow(dialog);
                    });
    click(lagButton);
    const auto expected = periodicTransmittance();
    // The decrement factor is shown as a percentage.
    EXPECT_NEAR(decrement / 100, expected.first, 0.005);
    EXPECT_NEAR(shift, expected.second, 0.15);
}

TEST_F(JourneyMaterials, ATextureIsDrawnInTheAreas)
{
    const std::string picture = writeChecker();
    drawStrip();
    wxWindow* areasPage = pageWindow(2);
    dialogs().file(picture);
    dialogs().drive(
        L"Image library",
        [&](wxDialog& dialog)
        {
            auto* list = findKind(&dialog, wxCLASSINFO(wxListCtrl));
            click(findLabelled(&dialog, "Add"));
            EXPECT_TRUE(waitUntil(
                [&] { return list && static_cast<wxListCtrl*>(list)->GetItemCount() > 0; }));
            screenshotOf(&dialog, "journey_materials_image_library");
            click(dialog.FindWindow(wxID_OK));
        });
    click(findByToolTip(areasPage, "Change texture"));
    EXPECT_FALSE(materials().showsPlaceholder());
    // Raised a little in the 3-D view.
    type(fieldAfter(areasPage, "Thickness:"), "0.03");
    const double conductivity = shown(fieldAfter(areasPage, "Conductivity:"));
    click(findByToolTip(areasPage, "Assign materials"));
    clickWorld(kThickness / 2, kHeight / 2);
    const wxImage shot = screenshot("journey_materials_texture");
    const wxRect fill = worldRectInShot(0.0, 0.0, kThickness, kHeight, 4);
    EXPECT_GT(pixelsNear(shot, kTextureA, fill), 20);
    EXPECT_GT(pixelsNear(shot, kTextureB, fill), 20);

    // The Areas print template's picture draws it too.
    menu("File", "Print/Areas...");
    Termivo::RichTextReportFrame* report = frame().reportFrame;
    ASSERT_TRUE(report && waitUntil([&] { return report->IsShownOnScreen(); }));
    screenshotOf(report, "journey_materials_texture_report");
    bool textured = false;
    for (const wxImage& picture :
         reportPictures(report->reportViewer(), "journey_materials_texture_report"))
    {
        const wxRect whole(0, 0, picture.GetWidth(), picture.GetHeight());
        textured = textured || (pixelsNear(picture, kTextureA, whole) > 20 &&
                                pixelsNear(picture, kTextureB, whole) > 20);
    }
    EXPECT_TRUE(textured) << "no report picture shows the texture";
    closeWindow(*report);

    // The 3-D view draws the raised area with its texture, lit.
    Termivo::MainFrame& f = frame();
    const wxRect canvas(f.canvas->GetScreenPosition() - f.GetScreenPosition(),
                        f.canvas->GetSize());
    tool(Termivo::MainFrameBase::ID_TOGGLE_3D_VIEW);
    settle(20);
    f.canvas->finishCameraAnimation();
    const TextureHues raised = textureHues(screenshot("journey_materials_texture_3d"), canvas);
    EXPECT_GT(raised.red, 20);
    EXPECT_GT(raised.blue, 20);

    // A 3-D pick: "Get materials" clicked where the area is seen takes its material back into
    // the panel, which was given another conductivity meanwhile.
    type(fieldAfter(areasPage, "Conductivity:"), "0.77");
    ASSERT_NEAR(shown(fieldAfter(areasPage, "Conductivity:")), 0.77, 1e-9);
    click(findByToolTip(areasPage, "Get materials"));
    // The tool may turn the view: the area is looked for where it is now.
    settle(20);
    f.canvas->finishCameraAnimation();
    const TextureHues seen = textureHues(screenshot("journey_materials_texture_3d_pick"), canvas);
    ASSERT_GT(seen.blue, 0);
    clickAt(f.canvas, seen.blueMiddle - (f.canvas->GetScreenPosition() - f.GetScreenPosition()));
    screenshot("journey_materials_texture_3d_picked");
    EXPECT_NEAR(shown(fieldAfter(areasPage, "Conductivity:")), conductivity, 1e-9)
        << "the pick in the 3-D view did not reach the area";
    tool(Termivo::MainFrameBase::ID_TOGGLE_3D_VIEW);
    settle(20);
    f.canvas->finishCameraAnimation();

    // The result's "Areas" view draws the texture too.
    assignAir();
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    choose(f.m_visualizationChoice, "Areas");
    settle(10);
    const TextureHues result = textureHues(screenshot("journey_materials_texture_result"),
                                           worldRectInShot(0.0, 0.0, kThickness, kHeight, 4));
    EXPECT_GT(result.red, 20);
    EXPECT_GT(result.blue, 20);

    // After the run, the area's material given to every area of its name from the panel: the
    // next run computes the section as it is now, as the project saved and opened afresh does.
    page(2);
    click(findByToolTip(areasPage, "Modify material"));
    clickWorld(kThickness / 2, kHeight / 2);
    type(fieldAfter(areasPage, "Conductivity:"), "1.0");
    auto* sameName = dynamic_cast<wxCheckBox*>(
        findLabelled(areasPage, "Apply to materials with the same name"));
    ASSERT_TRUE(sameName && sameName->IsShownOnScreen()) << "no apply-to option";
    click(sameName);
    EXPECT_TRUE(waitUntil([&] { return sameName->GetValue(); }, 30.0));
    click(findLabelled(areasPage, "OK"));
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    const auto u = [&]
    {
        double value = std::nan("");
        const auto simulator = f.project->getValidatorGraph()->getSimulatorValidator();
        if (const parameter_map_t* run =
                ky::findParameterMap("simulation_1", simulator->getParameterMap()))
            ky::getDoubleParameter("u", *run, value);
        return value;
    };
    const double edited = u();
    EXPECT_NEAR(edited, 1.0 / (kRsi + kThickness / 1.0 + kRse), 0.005);
    const std::string saved = tempPath("same_name.svs");
    ASSERT_TRUE(f.saveProject(wxString::FromUTF8(saved).ToStdWstring(), 0));
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    ASSERT_TRUE(f.loadProject(wxString::FromUTF8(saved).ToStdWstring()));
    f.invalidateProject();
    page(3);
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    EXPECT_NEAR(u(), edited, 1e-9 * edited) << "the saved project gives another figure";
}

// After a run, a name and a conductivity typed into the panel with no area selected are the
// material of the next click only: the project and its results stay as they were. Given to
// the area they change the project, and the equivalent conductivity, which starts from the
// results' transmittance, says that it is out of date.
TEST_F(JourneyMaterials, APanelEditWithNothingSelectedLeavesTheResultsCurrent)
{
    drawStrip();
    wxWindow* areasPage = pageWindow(2);
    click(findByToolTip(areasPage, "Select standard material"));
    type(fieldAfter(areasPage, "Conductivity:"), "0.5");
    click(findByToolTip(areasPage, "Assign materials"));
    clickWorld(kThickness / 2, kHeight / 2);
    assignAir();
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    waitTasks();
    const auto simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    ASSERT_TRUE(simulator->isValid());
    ASSERT_FALSE(frame().project->getResultsState().isOutOfDate());

    page(2);
    type(fieldAfter(areasPage, "Name:"), "Journey render");
    type(fieldAfter(areasPage, "Conductivity:"), "0.9");
    EXPECT_EQ(materials().currentMaterialRef().name, L"Journey render");
    EXPECT_EQ(materials().currentMaterialRef().conductivity.x, 0.9);
    settle(10);
    EXPECT_FALSE(frame().project->getResultsState().isOutOfDate());
    EXPECT_TRUE(simulator->isValid());
    EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos)
        << wxString(progressRow()).utf8_string();
    screenshot("journey_materials_edit_nothing_selected");

    setAutomaticRun(false);
    click(findByToolTip(areasPage, "Assign materials"));
    clickWorld(kThickness / 2, kHeight / 2);
    EXPECT_TRUE(frame().project->getResultsState().isOutOfDate());
    page(4);
    wxString note = "<not opened>";
    dialogs().drive(L"Equivalent conductivity",
                    [&](wxDialog& dialog)
                    {
                        auto* text = dynamic_cast<wxStaticText*>(
                            dialog.FindWindow(ZavokInteractiveWidgets::kResultsNoteName));
                        note = text && text->IsShown() ? text->GetLabel() : wxString();
                        note.Replace("\n", " ");
                        screenshotOf(&dialog, "journey_materials_lambda_eq_stale");
                        click(dialog.FindWindow(wxID_CANCEL));
                    });
    menu("View", wxString::FromUTF8("λeq"));
    EXPECT_EQ(note, "The results are out of date: the project changed since they were made.");
}

TEST_F(JourneyMaterials, LookingThroughTheLibraryChangesNothingSendingDoes)
{
    page(2);
    wxWindow* areasPage = pageWindow(2);
    type(fieldAfter(areasPage, "Name:"), "Journey brick");
    type(fieldAfter(areasPage, "Conductivity:"), "0.77");
    type(fieldAfter(areasPage, "Volumetric mass:"), "1500");
    type(fieldAfter(areasPage, "Specific heat:"), "840");
    const auto before = materials().currentMaterialRef();
    dialogs().takeShown();

    click(findByToolTip(areasPage, "Open material library"));
    auto& window = libraryWindow();
    ASSERT_TRUE(waitUntil([&] { return window.IsShownOnScreen(); }));
    auto* book = dynamic_cast<wxAuiNotebook*>(findKind(&window, wxCLASSINFO(wxAuiNotebook)));
    ASSERT_TRUE(book);
    // The size the user gives the window stays through the tab changes.
    const wxSize userSize = window.GetSize() + wxSize(140, 90);
    window.SetSize(userSize);
    settle(10);
    for (int index : {1, 2, 0, 2, 1})
    {
        tab(book, index);
        EXPECT_TRUE(waitUntil([&] { return book->GetSelection() == index; }));
        settle(10);
        EXPECT_EQ(window.GetSize(), userSize) << "after tab " << index;
    }
    tab(book, 2);
    screenshotOf(&window, "journey_materials_library_browsed");
    closeWindow(window);
    EXPECT_TRUE(waitUntil([&] { return !window.IsShown(); }));
    EXPECT_TRUE(materials().currentMaterialRef() == before)
        << wxString(materials().currentMaterialRef().name).utf8_str().data();
    EXPECT_EQ(dialogs().takeShown(), L"");

    // Into the user's library, then back to the scene after the panel moved on.
    click(findByToolTip(areasPage, "Open material library"));
    ASSERT_TRUE(waitUntil([&] { return window.IsShownOnScreen(); }));
    tab(book, 0);
    auto* tree = dynamic_cast<wxTreeCtrl*>(findKind(&window, wxCLASSINFO(wxTreeCtrl)));
    ASSERT_TRUE(tree);
    pickTreeItem(tree, "User materials");
    click(findByToolTip(&window, "Add item"));
    pickTreeItem(tree, "Journey brick");
    click(findByToolTip(areasPage, "Select standard material"));
    EXPECT_EQ(materials().currentMaterialRef().volumetricMass, 1.0);
    click(findByToolTip(&window, "Send item to scene"));
    screenshotOf(&window, "journey_materials_library_sent");
    closeWindow(window);
    screenshot("journey_materials_sent_panel");
    EXPECT_NEAR(shown(fieldAfter(areasPage, "Volumetric mass:")), 1500, 1e-9);
    EXPECT_NEAR(shown(fieldAfter(areasPage, "Specific heat:")), 840, 1e-9);
    EXPECT_NEAR(shown(fieldAfter(areasPage, "Conductivity:")), 0.77, 1e-9);
    EXPECT_EQ(materials().currentMaterialRef().name, L"Journey brick");

    // Browsing again: a type's sub-types, whose longest name fits its list or the list
    // scrolls sideways to it; the window keeps the user's size.
    click(findByToolTip(areasPage, "Open material library"));
    ASSERT_TRUE(waitUntil([&] { return window.IsShownOnScreen(); }));
    tab(book, 2);
    const std::vector<wxListBox*> lists = windowsOf<wxListBox>(book->GetPage(2));
    ASSERT_EQ(lists.size(), 2u) << "type and sub-type lists";
    ASSERT_GT(lists[0]->GetCount(), 1u);
    // Concrete: sub-type names longer than the list is wide at the window's first size.
    pick(lists[0], "Concrete");
    wxListBox* subTypes = lists[1];
    ASSERT_TRUE(waitUntil([&] { return subTypes->GetCount() > 0; }));
    settle(10);
    int longest = 0;
    for (unsigned i = 0; i < subTypes->GetCount(); ++i)
        longest = std::max(longest, subTypes->GetTextExtent(subTypes->GetString(i)).x);
    EXPECT_TRUE(longest + 8 <= subTypes->GetClientSize().x ||
                journeyListScrollsTo(subTypes, longest))
        << "a sub-type name of " << longest << " pixels in a list of "
        << subTypes->GetClientSize().x;
    EXPECT_EQ(window.GetSize(), userSize);
    screenshotOf(&window, "journey_materials_library_sub_types");
}

// A material added to the user's library, then Settings OK while the library's file takes no
// more bytes: the library window made again still holds it (nothing went through the disk),
// and once the file can be written again the exit writes it.
TEST_F(JourneyMaterials, AnAddedMaterialOutlivesSettingsOkWhenItsFileCannotBeWritten)
{
    page(2);
    wxWindow* areasPage = pageWindow(2);
    type(fieldAfter(areasPage, "Name:"), "Journey kept");
    type(fieldAfter(areasPage, "Conductivity:"), "0.42");
    click(findByToolTip(areasPage, "Open material library"));
    auto* first = &libraryWindow();
    ASSERT_TRUE(waitUntil([&] { return first->IsShownOnScreen(); }));
    tab(findKind(first, wxCLASSINFO(wxAuiNotebook)), 0);
    auto* tree = dynamic_cast<wxTreeCtrl*>(findKind(first, wxCLASSINFO(wxTreeCtrl)));
    ASSERT_TRUE(tree);
    pickTreeItem(tree, "User materials");
    click(findByToolTip(first, "Add item"));
    closeWindow(*first);
    ASSERT_TRUE(waitUntil([&] { return !first->IsShown(); }));
    const std::wstring userFile = first->libraryFiles().roots.at(1).path;

    {
        const termivo_test::NoFileBytes noBytes;
        ASSERT_TRUE(noBytes.active());
        dialogs().drive(L"Settings",
                        [&](wxDialog& dialog) { click(dialog.FindWindow(wxID_OK)); });
        menu("View", "Settings");
    }
    EXPECT_FALSE(dialogs().saw(L"Error saving file.")) << "nothing was written";

    auto* again = &libraryWindow();
    EXPECT_NE(again, first) << "made again";
    click(findByToolTip(areasPage, "Open material library"));
    ASSERT_TRUE(waitUntil([&] { return again->IsShownOnScreen(); }));
    tab(findKind(again, wxCLASSINFO(wxAuiNotebook)), 0);
    auto* treeAgain = dynamic_cast<wxTreeCtrl*>(findKind(again, wxCLASSINFO(wxTreeCtrl)));
    ASSERT_TRUE(treeAgain);
    pickTreeItem(treeAgain, "Journey kept");
    screenshotOf(again, "journey_materials_library_made_again");
    closeWindow(*again);

    dialogs().answer(L"Save changes to the current project?", wxID_NO);
    EXPECT_EQ(exitApp(), 0);
    ZavokInteractiveWidgets::MaterialLibraryFiles reader;
    const auto written = reader.readLibraryFile(userFile, 0, -1, false);
    ASSERT_TRUE(written);
    bool found = false;
    for (const auto& child : written->children)
        found = found || (child && child->value.name == L"Journey kept");
    EXPECT_TRUE(found);
}

} // namespace
