// Layouts of the boundary panel and its property page: the controls and their start state,
// the handler slots the derived windows override, and command events of controls nobody
// handles travelling up to the panel.

#include "widgets/BoundaryPropertiesPanelBase.h"
#include "widgets/IconLoader.h"
#include "widgets/ZavokBoundaryPanelBase.h"
#include "widgets/ZavokParamsPanel.h"

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/gbsizer.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace
{

/// The panel as a derived panel sees it; overrides two slots and leaves the rest alone.
class PanelProbe : public ZavokBoundaryPanelBase
{
public:
    using ZavokBoundaryPanelBase::m_activeCheck;
    using ZavokBoundaryPanelBase::m_addBoundaryButton;
    using ZavokBoundaryPanelBase::m_algorithmNotebook;
    using ZavokBoundaryPanelBase::m_boundaryList;
    using ZavokBoundaryPanelBase::m_boundaryToIncreaseChoice;
    using ZavokBoundaryPanelBase::m_colourPicker;
    using ZavokBoundaryPanelBase::m_detectedCouplesGrid;
    using ZavokBoundaryPanelBase::m_detectedGroupsGrid;
    using ZavokBoundaryPanelBase::m_groupingParams;
    using ZavokBoundaryPanelBase::m_groupText;
    using ZavokBoundaryPanelBase::m_increasedBoundaryChoice;
    using ZavokBoundaryPanelBase::m_listButtonsSizer;
    using ZavokBoundaryPanelBase::m_mainSizer;
    using ZavokBoundaryPanelBase::m_nameText;
    using ZavokBoundaryPanelBase::m_notesText;
    using ZavokBoundaryPanelBase::m_pagesNotebook;
    using ZavokBoundaryPanelBase::m_timingParams;
    using ZavokBoundaryPanelBase::m_toleranceChoice;
    using ZavokBoundaryPanelBase::m_typeChoice;
    using ZavokBoundaryPanelBase::ZavokBoundaryPanelBase;

    int nameEnters = 0;
    int increasedResistanceChanges = 0;

protected:
    // Does not skip, so the event ends here. The slot below does skip and lets its event travel on
    // to the parents.
    void OnNameTextEnter(wxCommandEvent& event) override { ++nameEnters; }
    void OnIncreasedResistanceChanged(wxCommandEvent& event) override
    {
        ++increasedResistanceChanges;
        event.Skip();
    }
};

/// Counts every slot of the property page's value fields.
class PageProbe : public BoundaryPropertiesPanelBase
{
public:
    using BoundaryPropertiesPanelBase::BoundaryPropertiesPanelBase;
    using BoundaryPropertiesPanelBase::m_airTemperatureFactorText;
    using BoundaryPropertiesPanelBase::m_airTemperatureInfoText;
    using BoundaryPropertiesPanelBase::m_airTemperatureText;
    using BoundaryPropertiesPanelBase::m_analysisGroupText;
    using BoundaryPropertiesPanelBase::m_flowRateSeparator;
    using BoundaryPropertiesPanelBase::m_flowRateText;
    using BoundaryPropertiesPanelBase::m_humiditySeparator;
    using BoundaryPropertiesPanelBase::m_humidityText;
    using BoundaryPropertiesPanelBase::m_phiSatLabel;
    using BoundaryPropertiesPanelBase::m_phiSatText;
    using BoundaryPropertiesPanelBase::m_propertiesGrid;
    using BoundaryPropertiesPanelBase::m_resistanceSeparator;
    using BoundaryPropertiesPanelBase::m_resistanceText;
    using BoundaryPropertiesPanelBase::m_resistanceTypeButton;
    using BoundaryPropertiesPanelBase::m_resistanceUnitLabel;
    using BoundaryPropertiesPanelBase::m_temperatureFactorText;
    using BoundaryPropertiesPanelBase::m_temperatureSeparator;
    using BoundaryPropertiesPanelBase::m_temperatureText;

    // Names of the slots in the order they ran. The tests clear it between fields.
    std::vector<std::string> calls;

protected:
// Defines an override that records its own name, since #slot turns the method name into text.
// Skip() matters most for the focus events, which the native control has to see as well.
#define TERMIVO_PROBE(slot, Event)                                                                 \
    void slot(Event& event) override                                                               \
    {                                                                                              \
        calls.push_back(#slot);                                                                    \
        event.Skip();                                                                              \
    }
    // One pair of slots for each of the nine value fields. The names must keep the pattern On +
    // field + KillFocus or TextEnter, because the form test puts the expected names together from
    // the field name.
    TERMIVO_PROBE(OnAirTemperatureKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnAirTemperatureTextEnter, wxCommandEvent)
    TERMIVO_PROBE(OnAirTemperatureFactorKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnAirTemperatureFactorTextEnter, wxCommandEvent)
    TERMIVO_PROBE(OnTemperatureKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnTemperatureTextEnter, wxCommandEvent)
    TERMIVO_PROBE(OnTemperatureFactorKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnTemperatureFactorTextEnter, wxCommandEvent)
    TERMIVO_PROBE(OnResistanceKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnResistanceTextEnter, wxCommandEvent)
    TERMIVO_PROBE(OnHumidityKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnHumidityTextEnter, wxCommandEvent)
    TERMIVO_PROBE(OnPhiSatKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnPhiSatTextEnter, wxCommandEvent)
    TERMIVO_PROBE(OnFlowRateKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnFlowRateTextEnter, wxCommandEvent)
    TERMIVO_PROBE(OnAnalysisGroupKillFocus, wxFocusEvent)
    TERMIVO_PROBE(OnAnalysisGroupTextEnter, wxCommandEvent)
#undef TERMIVO_PROBE
};

// Counts the buttons placed directly in this sizer. Spacers and nested sizers are passed over, so
// a button inside a nested sizer would not be counted.
int countBitmapButtons(wxSizer* sizer)
{
    int count = 0;
    for (wxSizerItem* item : sizer->GetChildren())
        if (item->IsWindow() && dynamic_cast<wxBitmapButton*>(item->GetWindow()))
            ++count;
    return count;
}

class BoundaryPanelLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so the former sink is kept and TearDown() puts it back.
        // Otherwise a later icon failure would call into a fixture that no longer exists.
        previousSink =
            setIconLogSink([this](const wxString& line) { iconFailures.push_back(line); });
    }
    void TearDown() override { setIconLogSink(previousSink); }

    // Members are destroyed in reverse order, so the counter is still there while the host frame
    // and the panels in it are torn down.
    GtkWarningCounter gtkWarnings;
    HostFrame host;
    std::vector<wxString> iconFailures;
    std::function<void(const wxString&)> previousSink;
};

TEST_F(BoundaryPanelLayout, ControlsAndStartState)
{
    PanelProbe* panel = nullptr;
    {
        // The panel loads its icons during construction through the working directory, which is
        // why the folder is switched just for this block.
        ScopedWorkingDirectory cwd(dataFolder());
        panel =
            new PanelProbe(host.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    }
    // The message after << is evaluated only when the check fails, that is when the list has an
    // entry, so front() is not called on an empty vector.
    EXPECT_TRUE(iconFailures.empty()) << iconFailures.front();
    EXPECT_EQ(panel->GetName(), "panel");

    // The tool row is the first item of the top sizer.
    wxSizer* toolRow = panel->m_mainSizer->GetItem(size_t(0))->GetSizer();
    // GetSizer() gives null if the first item is not a sizer, and the counting below would then
    // dereference it.
    ASSERT_NE(toolRow, nullptr);
    // The two rows are counted separately, so a button that moved from one to the other would fail
    // both checks.
    EXPECT_EQ(countBitmapButtons(toolRow), 4);
    EXPECT_EQ(countBitmapButtons(panel->m_listButtonsSizer), 5);
    EXPECT_EQ(panel->m_boundaryList->GetCount(), 0u);

    ASSERT_EQ(panel->m_toleranceChoice->GetCount(), 3u);
    EXPECT_EQ(panel->m_toleranceChoice->GetString(0), "Low");
    EXPECT_EQ(panel->m_toleranceChoice->GetString(1), "Medium");
    EXPECT_EQ(panel->m_toleranceChoice->GetString(2), "High");
    EXPECT_EQ(panel->m_toleranceChoice->GetStringSelection(), "Low");
    EXPECT_EQ(panel->m_typeChoice->GetCount(), 0u);
    EXPECT_FALSE(panel->m_activeCheck->GetValue());
    EXPECT_EQ(panel->m_colourPicker->GetColour(), wxColour(0, 0, 0));
    EXPECT_TRUE(panel->m_nameText->GetValue().empty());
    // Without this style a text field does not send wxEVT_TEXT_ENTER, and the Enter slots would
    // not run.
    for (wxTextCtrl* field : {panel->m_nameText, panel->m_groupText, panel->m_notesText})
        EXPECT_TRUE(field->HasFlag(wxTE_PROCESS_ENTER));

    // The pages notebook starts without pages, while the algorithm notebook comes with its three
    // and shows the first.
    EXPECT_EQ(panel->m_pagesNotebook->GetPageCount(), 0u);
    ASSERT_EQ(panel->m_algorithmNotebook->GetPageCount(), 3u);
    EXPECT_EQ(panel->m_algorithmNotebook->GetSelection(), 0);
    EXPECT_EQ(panel->m_algorithmNotebook->GetPageText(0), "Coupling");
    EXPECT_EQ(panel->m_algorithmNotebook->GetPageText(1), "Grouping");
    EXPECT_EQ(panel->m_algorithmNotebook->GetPageText(2), "Timing");

    wxGrid* couples = panel->m_detectedCouplesGrid;
    EXPECT_EQ(couples->GetNumberRows(), 0);
    // Fatal, as the labels of both columns are read next.
    ASSERT_EQ(couples->GetNumberCols(), 2);
    EXPECT_EQ(couples->GetColLabelValue(0), "Internal");
    EXPECT_EQ(couples->GetColLabelValue(1), "External");
    EXPECT_FALSE(couples->IsEditable());
    EXPECT_EQ(panel->m_detectedGroupsGrid->GetNumberCols(), 2);
    // The groups grid keeps the toolkit's labels until the derived panel names them.
    EXPECT_NE(panel->m_detectedGroupsGrid->GetColLabelValue(0), "Internal");

    EXPECT_EQ(panel->m_groupingParams->getFlags(), 15);
    EXPECT_TRUE(panel->m_timingParams->getDescriptors().empty());
}

TEST_F(BoundaryPanelLayout, SlotsAndUnhandledClicks)
{
    PanelProbe* panel = new PanelProbe(host.get());
    std::vector<int> clickedIds;
    // Command events climb to the parent as long as nobody consumes them, so this collects the ids
    // of the clicks that the buttons' own slots let through.
    panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { clickedIds.push_back(event.GetId()); });

    // The override is reached through the base class's connection, which shows that the slot is
    // called virtually.
    sendCommand(panel->m_nameText, wxEVT_TEXT_ENTER);
    EXPECT_EQ(panel->nameEnters, 1);

    // Not overridden: the base slot skips, the click reaches the panel with the button's id.
    sendCommand(panel->m_addBoundaryButton, wxEVT_BUTTON);
    ASSERT_EQ(clickedIds.size(), 1u);
    EXPECT_EQ(clickedIds[0], panel->m_addBoundaryButton->GetId());

    // The check box and the three choices share one slot, so four events raise the counter from 0
    // to 4. The override skips, which does not lead to a second call.
    sendCommand(panel->m_activeCheck, wxEVT_CHECKBOX);
    sendCommand(panel->m_boundaryToIncreaseChoice, wxEVT_CHOICE);
    sendCommand(panel->m_increasedBoundaryChoice, wxEVT_CHOICE);
    sendCommand(panel->m_toleranceChoice, wxEVT_CHOICE);
    EXPECT_EQ(panel->increasedResistanceChanges, 4);
    // Other choices do not raise it.
    sendCommand(panel->m_typeChoice, wxEVT_CHOICE);
    EXPECT_EQ(panel->increasedResistanceChanges, 4);
}

TEST_F(BoundaryPanelLayout, DestroyedPanelLeavesNoHandlerBehind)
{
    // The destructor unbinds in the same order it bound; a panel built and destroyed many
    // times must leave the toolkit clean (the sanitizer build checks the memory).
    for (int i = 0; i < 3; ++i)
    {
        // Every round has a new panel with its own counter, so the expected value is 1 each time
        // and not the round's number.
        PanelProbe* panel = new PanelProbe(host.get());
        sendCommand(panel->m_nameText, wxEVT_TEXT_ENTER);
        EXPECT_EQ(panel->nameEnters, 1);
        // A child window is deleted at once by Destroy(), so the pointer must not be used after
        // this. Running the pending events then gives anything still queued for the panel the
        // chance to show up.
        panel->Destroy();
        runPendingEvents();
    }
}

TEST_F(BoundaryPanelLayout, Screenshot)
{
    wxFrame* frame = host.get();
    PanelProbe* panel = nullptr;
    {
        // The data folder is needed here too, or the screenshot would lack the icons.
        ScopedWorkingDirectory cwd(dataFolder());
        panel = new PanelProbe(frame);
    }
    // The literal is split so that the C is not read as part of the hex escape before it.
    panel->m_boundaryList->Append(wxString::FromUTF8("Interior 20 \xC2\xB0"
                                                     "C"));
    panel->m_boundaryList->Append(wxString::FromUTF8("Exterior 0 \xC2\xB0"
                                                     "C"));
    // The frame takes the size the panel asks for, and Layout() then places the panel in it. Both
    // must happen before the rectangles below are compared.
    frame->SetClientSize(panel->GetBestSize());
    frame->Layout();
    // Every control lies inside the panel.
    const wxRect client(wxPoint(0, 0), panel->GetClientSize());
    // Covers the direct children of the panel. Controls on notebook pages have the page as parent
    // and are not checked here.
    for (wxWindow* child : panel->GetChildren())
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetClassInfo()->GetClassName();
    EXPECT_TRUE(saveScreenshot(frame, "ZavokBoundaryPanelBase.png"));
}

TEST_F(BoundaryPanelLayout, PropertyPageForm)
{
    PageProbe* page =
        new PageProbe(host.get(), wxID_ANY, wxDefaultPosition, wxSize(-1, -1), wxTAB_TRAVERSAL);
    wxGridBagSizer* grid = page->m_propertiesGrid;
    int rows = 0;
    int cols = 0;
    // Works out the extent of the grid from its items: the first row of an item plus its span
    // gives the row after its end. An item in row 26 with span 1 yields 27 rows, and one in column
    // 0 with span 4 yields 4 columns.
    for (wxSizerItem* child : grid->GetChildren())
    {
        // The cast holds because a wxGridBagSizer stores its items as wxGBSizerItem.
        auto* item = static_cast<wxGBSizerItem*>(child);
        rows = std::max(rows, item->GetPos().GetRow() + item->GetSpan().GetRowspan());
        cols = std::max(cols, item->GetPos().GetCol() + item->GetSpan().GetColspan());
    }
    EXPECT_EQ(rows, 27);
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(grid->GetChildren().GetCount(), 49u);

    // Each separator with its expected border. All of them start in column 0 and span the full
    // four columns.
    const std::pair<wxStaticLine*, int> separators[] = {
        {page->m_temperatureSeparator, 3},
        {page->m_resistanceSeparator, 3},
        {page->m_humiditySeparator, 5},
        {page->m_flowRateSeparator, 5},
    };
    for (const auto& s : separators)
    {
        wxGBSizerItem* item = grid->FindItem(s.first);
        // FindItem() gives null for a window that is not in this sizer, and the item is used right
        // after.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetPos().GetCol(), 0);
        EXPECT_EQ(item->GetSpan().GetColspan(), 4);
        EXPECT_EQ(item->GetBorder(), s.second);
    }

    // Non-ASCII texts survive the C run-time locale.
    EXPECT_EQ(page->m_resistanceUnitLabel->GetLabel(), wxString::FromUTF8("m\xC2\xB2K/W"));
    EXPECT_EQ(page->m_phiSatLabel->GetLabel(), wxString::FromUTF8("\xCF\x86 sat.:"));
    EXPECT_TRUE(page->m_airTemperatureInfoText->HasFlag(wxTE_READONLY));

    // Each field with the middle part of its slot names, so "PhiSat" stands for OnPhiSatTextEnter
    // and OnPhiSatKillFocus.
    const std::pair<wxTextCtrl*, const char*> fields[] = {
        {page->m_airTemperatureText, "AirTemperature"},
        {page->m_airTemperatureFactorText, "AirTemperatureFactor"},
        {page->m_temperatureText, "Temperature"},
        {page->m_temperatureFactorText, "TemperatureFactor"},
        {page->m_resistanceText, "Resistance"},
        {page->m_humidityText, "Humidity"},
        {page->m_phiSatText, "PhiSat"},
        {page->m_flowRateText, "FlowRate"},
        {page->m_analysisGroupText, "AnalysisGroup"},
    };
    for (const auto& f : fields)
    {
        // Adds the field's name to failure messages, as the lines in the loop are the same for all
        // nine.
        SCOPED_TRACE(f.second);
        EXPECT_TRUE(f.first->HasFlag(wxTE_PROCESS_ENTER));
        EXPECT_TRUE(f.first->HasFlag(wxTE_RIGHT));
        // Starts each field with an empty record. The comparison below then shows that its two
        // events ran its own slots, once each and in the order sent, and that no other field's
        // slot was called.
        page->calls.clear();
        sendCommand(f.first, wxEVT_TEXT_ENTER);
        sendKillFocus(f.first);
        const std::string name = f.second;
        EXPECT_EQ(page->calls,
                  (std::vector<std::string>{"On" + name + "TextEnter", "On" + name + "KillFocus"}));
    }

    // Gives the page its full size first, so that the screenshot shows the whole form.
    host.get()->SetClientSize(page->GetBestSize());
    EXPECT_TRUE(saveScreenshot(host.get(), "BoundaryPropertiesPanelBase.png"));

    // The resistance-type ">>" is one the derived page leaves alone: the click goes on up.
    int clicks = 0;
    // Bound to the frame, the page's parent, so the click has to pass through the page without
    // being consumed to be counted.
    host.get()->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    sendCommand(page->m_resistanceTypeButton, wxEVT_BUTTON);
    EXPECT_EQ(clicks, 1);
}

} // namespace
