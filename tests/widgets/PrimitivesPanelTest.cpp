// The drawing-tools panel: which buttons a tool set creates and where, the highlight that
// follows clicks, the keyboard button's state, and screenshots of the two panels of the main
// window.

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include "widgets/IconLoader.h"
#include "widgets/ZavokGraph2DPrimitivesPanel.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/sizer.h>

using namespace ZavokInteractiveWidgets;

namespace primitives_panel_test
{

struct ToolsPanelHost
{
    explicit ToolsPanelHost(int tools)
    {
        panel = new ZavokGraph2DPrimitivesPanel(host.get(), wxID_ANY, wxDefaultPosition,
                                                wxDefaultSize, tools);
    }
    wxWindow* button(int id) const
    {
        return id == -2 ? nullptr : wxWindow::FindWindowById(id, panel);
    }
    void click(int id) const
    {
        wxWindow* b = button(id);
        ASSERT_NE(b, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(b);
        b->GetEventHandler()->ProcessEvent(event);
    }
    /// The row (0-based) of the vertical sizer that holds `window`, -1 when none.
    int rowOf(wxWindow* window) const
    {
        const auto& rows = panel->GetSizer()->GetChildren();
        int i = 0;
        for (const wxSizerItem* item : rows)
        {
            if (item->GetWindow() == window ||
                (item->GetSizer() && item->GetSizer()->GetItem(window) != nullptr))
                return i;
            ++i;
        }
        return -1;
    }

    widgets_test::ScopedWorkingDirectory cwd{widgets_test::dataFolder()};
    widgets_test::HostFrame host;
    ZavokGraph2DPrimitivesPanel* panel = nullptr;
};

TEST(PrimitivesPanel, ElementsToolsGiveMoveAndClosedPathsWithoutKeyboard)
{
    ToolsPanelHost h(0x680);
    ZavokGraph2DPrimitivesPanel* p = h.panel;
    EXPECT_EQ(p->getLineId(), -2);
    EXPECT_EQ(p->getKeyboardId(), -2);
    EXPECT_EQ(p->getDuplicateId(), -2);
    ASSERT_NE(p->getMoveId(), -2);
    ASSERT_NE(p->getCreateClosedPathId(), -2);
    ASSERT_NE(p->getRemoveClosedPathId(), -2);
    EXPECT_EQ(p->GetSizer()->GetItemCount(), 2u);
    EXPECT_EQ(h.rowOf(h.button(p->getMoveId())), 0);
    EXPECT_EQ(h.rowOf(h.button(p->getCreateClosedPathId())), 1);
    EXPECT_EQ(h.rowOf(h.button(p->getRemoveClosedPathId())), 1);
    EXPECT_EQ(h.button(p->getMoveId())->GetToolTipText(), "Move lines and vertices");

    // resetTools without a keyboard button only clears the highlight.
    h.click(p->getCreateClosedPathId());
    EXPECT_FALSE(h.button(p->getCreateClosedPathId())->IsEnabled());
    p->resetTools();
    EXPECT_TRUE(h.button(p->getCreateClosedPathId())->IsEnabled());
}

TEST(PrimitivesPanel, KeyboardButtonNeedsAKeyboardCapableTool)
{
    {
        ToolsPanelHost h(ZavokGraph2DPrimitivesPanel::KEYBOARD |
                         ZavokGraph2DPrimitivesPanel::LAYERS);
        EXPECT_EQ(h.panel->getKeyboardId(), -2);
        EXPECT_NE(h.panel->getLayersId(), -2);
    }
    ToolsPanelHost h(0x9FF);
    const int ids[] = {h.panel->getLineId(),       h.panel->getLineStripId(),
                       h.panel->getRectangleId(),  h.panel->getArchesId(),
                       h.panel->getLayersId(),     h.panel->getCutLineId(),
                       h.panel->getRemoveLineId(), h.panel->getMoveId(),
                       h.panel->getDuplicateId(),  h.panel->getKeyboardId()};
    for (int id : ids)
        EXPECT_NE(id, -2);
    EXPECT_EQ(h.panel->getCreateClosedPathId(), -2);
    // Rows 1 and 2, then the keyboard button alone.
    EXPECT_EQ(h.panel->GetSizer()->GetItemCount(), 3u);
    EXPECT_EQ(h.rowOf(h.button(h.panel->getLayersId())), 0);
    EXPECT_EQ(h.rowOf(h.button(h.panel->getDuplicateId())), 1);
    EXPECT_EQ(h.rowOf(h.button(h.panel->getKeyboardId())), 2);
    EXPECT_EQ(h.panel->getToolButtons().size(), 9u);
    EXPECT_EQ(h.button(h.panel->getRectangleId())->GetToolTipText(), "Create new rectange");
}

TEST(PrimitivesPanel, HighlightFollowsToolClicksAndTheKeyboardButtonFollowsTheTool)
{
    ToolsPanelHost h(0x9FF);
    ZavokGraph2DPrimitivesPanel* p = h.panel;
    wxWindow* rectangle = h.button(p->getRectangleId());
    wxWindow* layers = h.button(p->getLayersId());
    wxWindow* keyboard = h.button(p->getKeyboardId());
    EXPECT_TRUE(keyboard->IsEnabled()); // at creation

    h.click(p->getRectangleId());
    EXPECT_FALSE(rectangle->IsEnabled());
    EXPECT_EQ(rectangle->GetBackgroundColour(), wxColour(150, 150, 255));
    EXPECT_TRUE(keyboard->IsEnabled());

    h.click(p->getLayersId());
    EXPECT_TRUE(rectangle->IsEnabled());
    EXPECT_NE(rectangle->GetBackgroundColour(), wxColour(150, 150, 255));
    EXPECT_FALSE(layers->IsEnabled());
    EXPECT_FALSE(keyboard->IsEnabled());

    h.click(p->getMoveId());
    EXPECT_TRUE(keyboard->IsEnabled());
    // The keyboard button is no tool: the highlight stays where it was.
    h.click(p->getKeyboardId());
    EXPECT_FALSE(h.button(p->getMoveId())->IsEnabled());
    EXPECT_TRUE(layers->IsEnabled());

    p->resetTools();
    for (wxWindow* b : p->getToolButtons())
        EXPECT_TRUE(b->IsEnabled());
    EXPECT_FALSE(keyboard->IsEnabled());
}

TEST(PrimitivesPanel, ScreenshotsOfTheLinesAndElementsPanels)
{
    int failures = 0;
    auto previous = setIconLogSink([&](const wxString&) { ++failures; });
    for (const auto& shot : {std::make_pair(0x9FF, "PrimitivesPanelLines.png"),
                             std::make_pair(0x680, "PrimitivesPanelElements.png")})
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Tools");
        ZavokGraph2DPrimitivesPanel* panel = nullptr;
        {
            widgets_test::ScopedWorkingDirectory cwd{widgets_test::dataFolder()};
            panel = new ZavokGraph2DPrimitivesPanel(frame, wxID_ANY, wxDefaultPosition,
                                                    wxDefaultSize, shot.first);
        }
        panel->SetBackgroundColour(*wxWHITE);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        // A tool is active, as while drawing.
        const int active = panel->getRectangleId() != -2 ? panel->getRectangleId()
                                                         : panel->getCreateClosedPathId();
        wxWindow* b = wxWindow::FindWindowById(active, panel);
        wxCommandEvent event(wxEVT_BUTTON, active);
        event.SetEventObject(b);
        b->GetEventHandler()->ProcessEvent(event);
        // Every button lies inside the panel.
        const wxRect client(wxPoint(0, 0), panel->GetClientSize());
        for (wxWindow* child : panel->GetChildren())
            EXPECT_TRUE(client.Contains(child->GetRect()));
        EXPECT_TRUE(widgets_test::saveScreenshot(frame, shot.second));
        delete frame;
    }
    setIconLogSink(previous);
    EXPECT_EQ(failures, 0);
}

} // namespace primitives_panel_test
