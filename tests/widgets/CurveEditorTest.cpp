// The key editor: the boundary-curve panel with its canvas (rendered into a picture written
// beside the test programs), typed key edits, Delete all, and the two dialog layouts.

#include "LayoutTestSupport.h"

#include "heat_conduction_2d/InterpolationCurve.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "rendering/CurveEditorGLCanvas.h"
#include "widgets/CurveEditorBaseDlg.h"
#include "widgets/CurveEditorMainPanel.h"
#include "widgets/RefusedText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/imagpng.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <memory>

using namespace ZavokInteractiveWidgets;

namespace CurveEditorTest
{

// Returns the times by value, so callers can index them without passing a vector in.
std::vector<double> monthStarts()
{
    std::vector<double> m;
    ky::heat_conduction_2d::monthBoundaryTimes(m);
    return m;
}

CurveBuilder threeKeys()
{
    const auto ms = monthStarts();
    CurveBuilder b;
    // Added in time order, so the keys have the indices 0, 1 and 2 that the tests select by. The
    // middle one is the highest, which keeps the three apart in the rendered picture.
    b.addPoint(ms[0], 5);
    b.addPoint(ms[6], 25);
    b.addPoint(ms[11], 8);
    return b;
}

/// Answers the message boxes with a fixed button and counts them.
class AnswerHook : public wxModalDialogHook
{
public:
    // Registration is tied to the object's lifetime: the hook acts from its construction to the
    // end of the enclosing scope, and a scope is enough to switch from one answer to another.
    explicit AnswerHook(int answer) : answer(answer) { Register(); }
    ~AnswerHook() override { Unregister(); }
    // Returning something other than wxID_NONE keeps the dialog from being shown and becomes the
    // result of its ShowModal(). The dialog's type is not checked, so every modal dialog gets the
    // same answer.
    int Enter(wxDialog*) override
    {
        ++asked;
        return answer;
    }
    // Nothing to undo here, but the base class declares it pure virtual.
    void Exit(wxDialog*) override {}
    int answer;
    int asked = 0;
};

class CurvePanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Image handlers are global and outlive the fixture, so the PNG one is added only when an
        // earlier test has not done so.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // Held by pointer so that TearDown can end it at a chosen moment, after the windows are
        // gone.
        icons = std::make_unique<widgets_test::ScopedWorkingDirectory>(widgets_test::dataFolder());
        frame = new wxFrame(nullptr, wxID_ANY, "Curve", wxDefaultPosition, wxSize(760, 460));
        panel = new CurveEditorMainPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // The frame is not shown yet, so the sizer has to be run by hand to give the panel and its
        // canvas a size.
        frame->Layout();
        canvas = panel->getCurveCanvas();
    }
    // The frame deletes the panel and canvas along with itself, but only in the idle pass that
    // follows Destroy(). The working directory is put back last, so it holds for as long as the
    // windows exist.
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        icons.reset();
    }
    void typeInto(wxTextCtrl* text, const wxString& value)
    {
        // ChangeValue() is silent, so the panel receives exactly one text event, the one built
        // here. SetValue() would send a second one.
        text->ChangeValue(value);
        wxCommandEvent e(wxEVT_TEXT, text->GetId());
        e.SetEventObject(text);
        text->GetEventHandler()->ProcessEvent(e);
    }
    void choose(wxChoice* choice, int position)
    {
        // SetSelection() sends no event either. The position also travels in the event for
        // handlers that read it from there.
        choice->SetSelection(position);
        wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
        e.SetEventObject(choice);
        e.SetInt(position);
        choice->GetEventHandler()->ProcessEvent(e);
    }
    void tool(int id)
    {
        // The event goes straight to the panel, so the toolbar's own toggle state is not changed
        // by it.
        wxCommandEvent e(wxEVT_TOOL, id);
        e.SetEventObject(panel->m_commandToolBar);
        panel->GetEventHandler()->ProcessEvent(e);
    }
    void mouse(wxEventType type, int x, int y)
    {
        // Positions are pixels relative to the canvas, as curveToScreen() gives them.
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(e);
    }
    bool paintOnce()
    {
        frame->Show();
        // The canvas sets itself up while painting, which needs the window system to have
        // processed the Show(). The loop yields and repaints until then, giving up after 200
        // rounds.
        for (int i = 0; i < 200 && !canvas->isInitialised(); ++i)
        {
            wxTheApp->Yield(true);
            canvas->Refresh(false);
            canvas->Update();
        }
        // False if the canvas never became ready. Otherwise its context is made current, which the
        // rendering calls that follow depend on.
        return canvas->isInitialised() && canvas->makeCurrent();
    }

    std::unique_ptr<widgets_test::ScopedWorkingDirectory> icons;
    // Plain pointers without ownership: the frame belongs to wxWidgets, and the other two are its
    // descendants, invalid after TearDown.
    wxFrame* frame = nullptr;
    CurveEditorMainPanel* panel = nullptr;
    CurveEditorGLCanvas* canvas = nullptr;
};

// The rectangle excludes x1 and y1 and is clipped to the picture, so a key near the edge is no
// problem. Each channel may differ by less than 40: against 255 a value of 216 counts and 215 does
// not, which admits smoothed edges.
int countPixels(const wxImage& image, int r, int g, int b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.GetHeight(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.GetWidth(), x1); ++x)
            n += std::abs(image.GetRed(x, y) - r) < 40 && std::abs(image.GetGreen(x, y) - g) < 40 &&
                 std::abs(image.GetBlue(x, y) - b) < 40;
    return n;
}

} // namespace CurveEditorTest

using namespace CurveEditorTest;

TEST_F(CurvePanelFixture, RendersCurveKeysSelectionAndMonthLabels)
{
    panel->setFontFolder(L"" TERMIVO_PROGRAM_DIR "/Fonts/en_US");
    std::wstring timeUnit;
    // Set before the curve is given and painted, so the unit reported for this view is caught.
    panel->setTimeUnitCallback([&](const std::wstring& u) { timeUnit = u; });
    panel->setCurve(threeKeys());
    canvas->state().select(1);
    ASSERT_TRUE(paintOnce());

    const int W = 640, H = 360;
    wxImage image;
    // Rendering to a picture needs the current context that paintOnce() left behind, hence the
    // assertion before it.
    ASSERT_TRUE(canvas->renderToImage(image, W, H));
    ASSERT_TRUE(image.SaveFile(wxString(TERMIVO_PROGRAM_DIR) + "/curve-editor-canvas.png",
                               wxBITMAP_TYPE_PNG));
    // A year-long view: the time axis counts months and days.
    EXPECT_EQ(timeUnit, L"d");

    // A copy of the view with the picture's size: the canvas on screen has other dimensions, and
    // its own conversion would give pixels in the wrong places.
    CurveView v = canvas->view();
    v.width = W;
    v.height = H;
    const CurveBuilder& b = panel->getCurve();
    // Keys 0 and 2 yellow, the selected key 1 red.
    for (int i : {0, 2})
    {
        int px, py;
        v.curveToScreen(b.keys[i].time, b.keys[i].value, px, py);
        // A square of 7 by 7 pixels around the key, of which at least five must be yellow.
        EXPECT_GT(countPixels(image, 255, 255, 0, px - 3, py - 3, px + 4, py + 4), 4) << i;
    }
    int sx, sy;
    v.curveToScreen(b.keys[1].time, b.keys[1].value, sx, sy);
    // The selected key is sought in 9 by 9 pixels and needs at least 16 red ones, so a few stray
    // pixels do not pass.
    EXPECT_GT(countPixels(image, 255, 0, 0, sx - 4, sy - 4, sx + 5, sy + 5), 15);
    // The white curve passes through the middle between keys 0 and 1.
    const double tm = (b.keys[0].time + b.keys[1].time) / 2;
    int cx, cy;
    // The height comes from evaluating the built curve, not from averaging the two keys, since
    // tangents may bend it between them.
    v.curveToScreen(tm, panel->builtCurve().evaluate(tm), cx, cy);
    EXPECT_GT(countPixels(image, 255, 255, 255, cx - 3, cy - 3, cx + 4, cy + 4), 0);
    // Month labels in white along the top and bottom edges.
    EXPECT_GT(countPixels(image, 255, 255, 255, 0, 0, W, 14), 40);
    EXPECT_GT(countPixels(image, 255, 255, 255, 0, H - 16, W, H), 40);
}

TEST_F(CurvePanelFixture, TypedFieldsEditTheSelectedKeyWithoutLosingAny)
{
    panel->setCurve(threeKeys());
    canvas->state().select(0);
    canvas->updateKeyFields();
    EXPECT_TRUE(panel->m_posXText->IsEditable());
    EXPECT_EQ(panel->m_posYText->GetValue(), "5.00");

    typeInto(panel->m_inAngleText, "45");
    // Degrees in the field, radians in the key: 45 becomes about 0.7854.
    EXPECT_NEAR(panel->getCurve().keys[0].in_angle, 0.7853981635, 1e-10);
    typeInto(panel->m_inAngleText, "120");
    // Angles beyond 90 degrees are kept as typed: 120 is about 2.094.
    EXPECT_NEAR(panel->getCurve().keys[0].in_angle, 120 * curveEditorPi / 180, 1e-10);
    // An empty field is a stage of typing and leaves the last angle in place; the lone minus sign
    // further down is treated alike.
    typeInto(panel->m_inAngleText, "");
    EXPECT_NEAR(panel->getCurve().keys[0].in_angle, 120 * curveEditorPi / 180, 1e-10);

    // Pos X in seconds: a decimal comma is the point.
    typeInto(panel->m_posXText, "1,0");
    EXPECT_EQ(panel->getCurve().keys[0].time, 1);
    typeInto(panel->m_posXText, "-");
    EXPECT_EQ(panel->getCurve().keys[0].time, 1);
    // Onto the time of the next key: both stay, the edited key keeps its time.
    const double next = panel->getCurve().keys[1].time;
    typeInto(panel->m_posXText, wxString::Format("%.0f", next));
    ASSERT_EQ(panel->getCurve().keys.size(), 3u);
    EXPECT_EQ(panel->getCurve().keys[0].time, 1);
    EXPECT_EQ(canvas->state().selected(), 0);
    // Beyond the next key: they change places and the selection follows.
    typeInto(panel->m_posXText, wxString::Format("%.0f", next + 10));
    EXPECT_EQ(canvas->state().selected(), 1);
    EXPECT_EQ(panel->getCurve().keys[1].time, next + 10);

    // Tangent types: Step on the out side, none shown for types missing from a table.
    choose(panel->m_outTangentTypeChoice, 3);
    EXPECT_EQ(panel->getCurve().keys[1].out_tangent_type, 3);
    canvas->updateKeyFields();
    EXPECT_EQ(panel->m_outTangentTypeChoice->GetStringSelection(), "Step");
    CurveKey k = panel->getCurve().keys[1];
    k.in_tangent_type = 3;
    k.out_tangent_type = 4;
    // Written into the curve directly, past the choices, because they cannot offer these types.
    // The fields are then refreshed to show what they make of them.
    panel->getCurve().keys[1] = k;
    canvas->updateKeyFields();
    EXPECT_EQ(panel->m_inTangentTypeChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(panel->m_outTangentTypeChoice->GetSelection(), wxNOT_FOUND);

    // Letters are refused as in every other numeric field: the key keeps its value, the field
    // shows it again, marked with the reason, once the user leaves it.
    const double value = panel->getCurve().keys[1].value;
    typeInto(panel->m_posYText, "abc");
    // The Enter event stands in for leaving the field, the moment at which a refused text is
    // replaced by the key's value.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, panel->m_posYText->GetId());
    enter.SetEventObject(panel->m_posYText);
    panel->m_posYText->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(panel->getCurve().keys[1].value, value);
    EXPECT_EQ(panel->m_posYText->GetValue(), wxString::Format("%.2f", value));
    EXPECT_TRUE(isRefused(panel->m_posYText));
    EXPECT_NE(panel->m_posYText->GetToolTipText().Find("\"abc\" is not a number"), wxNOT_FOUND)
        << panel->m_posYText->GetToolTipText();

    // A stale selection adds no phantom key.
    canvas->state().select(7);
    typeInto(panel->m_posYText, "3");
    EXPECT_EQ(panel->getCurve().keys.size(), 3u);
    EXPECT_EQ(canvas->state().selected(), -1);
}

TEST_F(CurvePanelFixture, DeleteAllAskedAndZoomToolsRoundTrip)
{
    panel->setCurve(threeKeys());
    canvas->state().select(1);
    {
        // The inner scope unregisters this hook before the one answering yes is created, so the
        // two never compete.
        AnswerHook no(wxID_NO);
        tool(ID_SPEDITOR_DELETE_ALL_KEYS);
        EXPECT_EQ(no.asked, 1);
        EXPECT_EQ(panel->getCurve().keys.size(), 3u);
    }
    // Three steps in and three out must cancel. The ratio is compared with a tolerance because
    // repeated scaling in float may round.
    const float sx = canvas->view().scaleX;
    for (int i = 0; i < 3; ++i)
        tool(ID_SPEDITOR_ZOOM_IN);
    for (int i = 0; i < 3; ++i)
        tool(ID_SPEDITOR_ZOOM_OUT);
    EXPECT_NEAR(canvas->view().scaleX / sx, 1.0, 1e-6);

    AnswerHook yes(wxID_YES);
    tool(ID_SPEDITOR_DELETE_ALL_KEYS);
    EXPECT_TRUE(panel->getCurve().keys.empty());
    // With no keys left there is nothing to fit, so the view returns to scale 1 and offset 0.
    EXPECT_EQ(canvas->view().scaleX, 1);
    EXPECT_EQ(canvas->view().offsetX, 0);
    // Without a selected key the fields are both emptied and locked, so nothing can be typed for a
    // key that is gone.
    EXPECT_TRUE(panel->m_posXText->GetValue().empty());
    EXPECT_FALSE(panel->m_posXText->IsEditable());
    EXPECT_FALSE(panel->m_inTangentTypeChoice->IsEnabled());
}

TEST_F(CurvePanelFixture, CaptureLostDuringADragLeavesTheCanvasIdle)
{
    panel->setCurve(threeKeys());
    ASSERT_TRUE(paintOnce());
    // ToggleTool() changes the button without sending an event, so the assertion after it shows
    // that editMode() follows the toolbar's state.
    panel->m_commandToolBar->ToggleTool(ID_SPEDITOR_MOVE, true);
    ASSERT_EQ(panel->editMode(), CurveEditState::MoveKey);
    int px, py;
    // Pressing on the key's own pixel is what starts a drag. The canvas has been painted by then,
    // so its size and view are settled.
    canvas->curveToScreen(panel->getCurve().keys[1].time, panel->getCurve().keys[1].value, px, py);
    mouse(wxEVT_LEFT_DOWN, px, py);
    ASSERT_EQ(canvas->state().drag(), CurveEditState::MovingKey);
    // The event is made by hand and the system has taken nothing away, so the canvas may really
    // still hold the mouse. It is released at the end, because a window must not be destroyed
    // while holding the capture.
    wxMouseCaptureLostEvent lost(canvas->GetId());
    lost.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(canvas->state().drag(), CurveEditState::Idle);
    if (canvas->HasCapture())
        canvas->ReleaseMouse();
}

TEST(CurveEditorLayouts, CurveDialogGrowsOnlyItsPanelAndImportStartsWithOnes)
{
    widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
    struct Dlg : CurveEditorBaseDlg
    {
        Dlg() : CurveEditorBaseDlg(nullptr, wxID_ANY, "Curve Editor") {}
        using CurveEditorBaseDlg::m_bottomLabel;
        using CurveEditorBaseDlg::m_cancelButton;
        using CurveEditorBaseDlg::m_curvePanel;
        using CurveEditorBaseDlg::m_importFromZoneButton;
        using CurveEditorBaseDlg::m_okButton;
        using CurveEditorBaseDlg::m_unitLabel;
    };
    auto* dlg = new Dlg;
    EXPECT_EQ(dlg->GetSize(), wxSize(742, 460));
    EXPECT_TRUE(dlg->HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dlg->m_unitLabel->GetLabel(), "-");
    EXPECT_EQ(dlg->m_bottomLabel->GetLabel(), "-");
    EXPECT_EQ(dlg->m_curvePanel->GetParent(), dlg);
    // The dialog has to be on screen, or the checks of IsShownOnScreen() below would fail for
    // every control.
    dlg->Show();
    EXPECT_TRUE(widgets_test::saveScreenshot(dlg, wxString(TERMIVO_PROGRAM_DIR) +
                                                      "/CurveEditorBaseDlg-742.png"));
    // At 742 pixels every control of the bars lies wholly inside its bar and the panel.
    CurveEditorMainPanel* p = dlg->m_curvePanel;
    const wxRect panelRect = p->GetScreenRect();
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             p->m_preInfinityChoice, p->m_postInfinityChoice, p->m_posXText, p->m_posYText,
             p->m_inAngleText, p->m_inWeightText, p->m_inTangentTypeChoice, p->m_outAngleText,
             p->m_outWeightText, p->m_outTangentTypeChoice})
    {
        const wxRect r = control->GetScreenRect();
        EXPECT_TRUE(control->IsShownOnScreen()) << control->GetToolTipText();
        EXPECT_TRUE(control->GetParent()->GetScreenRect().Contains(r)) << control->GetToolTipText();
        EXPECT_TRUE(panelRect.Contains(r)) << control->GetToolTipText();
    }
    const wxRect tools = p->m_commandToolBar->GetScreenRect();
    EXPECT_TRUE(panelRect.Contains(tools));
    // A toolbar narrower than its best size would hide tools at its end even though it lies inside
    // the panel.
    EXPECT_GE(tools.width, p->m_commandToolBar->GetBestSize().x);
    const wxSize panel0 = dlg->m_curvePanel->GetSize();
    const wxSize zone0 = dlg->m_importFromZoneButton->GetSize();
    dlg->SetSize(900, 600);
    dlg->Layout();
    const wxSize panel1 = dlg->m_curvePanel->GetSize();
    // The dialog grows by 900 - 742 = 158 and 600 - 460 = 140 pixels, and the panel must take up
    // all of it.
    EXPECT_EQ(panel1.x - panel0.x, 158);
    EXPECT_EQ(panel1.y - panel0.y, 140);
    EXPECT_EQ(dlg->m_importFromZoneButton->GetSize(), zone0);
    // GTK orders Cancel before OK; both stay at the right end of the row.
    const wxRect ok = dlg->m_okButton->GetRect();
    const wxRect cancel = dlg->m_cancelButton->GetRect();
    // The right end is measured on whichever button comes last, and the left one must still lie in
    // the right half, so the check holds for either order.
    EXPECT_GT(std::max(ok.GetRight(), cancel.GetRight()), dlg->GetClientSize().x - 20);
    EXPECT_GT(std::min(ok.x, cancel.x), dlg->GetClientSize().x / 2);
    EXPECT_TRUE(widgets_test::saveScreenshot(dlg, wxString(TERMIVO_PROGRAM_DIR) +
                                                      "/CurveEditorBaseDlg.png"));
    dlg->Destroy();

    struct Import : CurveEditorImportFromFileDlgBase
    {
        Import() : CurveEditorImportFromFileDlgBase(nullptr) {}
        using CurveEditorImportFromFileDlgBase::m_hourlyRadio;
        using CurveEditorImportFromFileDlgBase::m_startRowText;
        using CurveEditorImportFromFileDlgBase::m_timeUnitText;
        using CurveEditorImportFromFileDlgBase::m_timeValueRadio;
    };
    auto* import = new Import;
    EXPECT_EQ(import->m_timeUnitText->GetValue(), "1");
    EXPECT_EQ(import->m_startRowText->GetValue(), "1");
    EXPECT_TRUE(import->m_hourlyRadio->GetValue());
    import->m_timeValueRadio->SetValue(true);
    // Choosing one radio button clears the other, which shows that both belong to the same group.
    EXPECT_FALSE(import->m_hourlyRadio->GetValue());
    import->Destroy();
    // A single idle pass suffices for both dialogs, as each was only scheduled for deletion by its
    // Destroy().
    wxTheApp->ProcessIdle();
}
