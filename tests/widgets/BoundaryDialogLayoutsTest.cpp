// Layouts of the boundary dialogs: sizes (fitted or given), centring, list and grid modes,
// month names (also translated) and which slots each connects.

#include "widgets/BoundaryGroupGenerationDlgBase.h"
#include "widgets/ClimaticZoneDlgBase.h"
#include "widgets/HeatingDlgBase.h"
#include "widgets/PerMonthFlowRateDlgBase.h"
#include "widgets/PerMonthHumidityDlgBase.h"
#include "widgets/PerMonthTemperatureDlgBase.h"
#include "widgets/SurroundingEnvironmentDlgBase.h"
#include "widgets/TemperatureImportFromCZDlgBase.h"
#include "widgets/TownDlgBase.h"

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <memory>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace
{

// Deletes a dialog the way wxWidgets wants for top-level windows: Destroy() merely schedules the
// deletion, so the pending events are run straight after it, before the next dialog is built.
struct DialogDeleter
{
    void operator()(wxDialog* dialog) const
    {
        dialog->Destroy();
        runPendingEvents();
    }
};
template <class T> using DialogPtr = std::unique_ptr<T, DialogDeleter>;

// Builds a dialog without parent, so that centring refers to the display. T must accept the six
// usual dialog arguments, which the probes get from the base by inheriting its constructors. With
// wxDefaultSize the layout picks its own size, otherwise the given size has to survive.
template <class T> DialogPtr<T> make(const wxSize& size = wxDefaultSize)
{
    return DialogPtr<T>(
        new T(nullptr, wxID_ANY, "Test", wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE));
}

/// Fitted: the client area is exactly what the sizer needs.
void expectFitted(wxDialog* dialog)
{
    EXPECT_EQ(dialog->GetClientSize(), dialog->GetSizer()->GetMinSize());
}

/// Where Centre(wxBOTH) puts a dialog without parent.
wxPoint centredPosition(wxDialog* dialog)
{
    // The display's client area leaves out task bars and may not start at 0,0, hence the offsets.
    // The division rounds down: on a 1000 x 800 area at the origin, a 281 x 321 dialog belongs at
    // (359, 239).
    const wxRect area = wxDisplay(dialog).GetClientArea();
    const wxSize size = dialog->GetSize();
    return wxPoint(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
}

// Makes the controls that the tests read accessible through using-declarations and replaces the
// button slot by a counter. The probes below follow the same pattern.
class GroupProbe : public BoundaryGroupGenerationDlgBase
{
public:
    using BoundaryGroupGenerationDlgBase::BoundaryGroupGenerationDlgBase;
    using BoundaryGroupGenerationDlgBase::m_boundariesList;
    using BoundaryGroupGenerationDlgBase::m_okButton;
    using BoundaryGroupGenerationDlgBase::m_warningLabel;
    int okClicks = 0;

protected:
    // The event is not skipped, so handling ends here and no further handler sees the click.
    void OnOKButtonClick(wxCommandEvent& event) override { ++okClicks; }
};

class EnvironmentProbe : public SurroundingEnvironmentDlgBase
{
public:
    using SurroundingEnvironmentDlgBase::m_environmentGrid;
    using SurroundingEnvironmentDlgBase::SurroundingEnvironmentDlgBase;
};

class HeatingProbe : public HeatingDlgBase
{
public:
    using HeatingDlgBase::HeatingDlgBase;
    using HeatingDlgBase::m_monthsList;
    using HeatingDlgBase::m_temperaturesNote;
};

// One probe serves the three monthly dialogs, because they use the same names for grid, button and
// slot. A base that lacks one of these does not compile here.
template <class Base> class MonthProbe : public Base
{
public:
    using Base::Base;
    using Base::m_copyAllButton;
    using Base::m_valuesGrid;
    int copies = 0;

protected:
    void OnCopyAllButtonClick(wxCommandEvent& event) override { ++copies; }
};

class ZoneProbe : public ClimaticZoneDlgBase
{
public:
    using ClimaticZoneDlgBase::ClimaticZoneDlgBase;
    using ClimaticZoneDlgBase::m_altitudeText;
    using ClimaticZoneDlgBase::m_cityChoice;
    using ClimaticZoneDlgBase::m_countryChoice;
    // Counts from the finished dialog on: while the base constructor runs, a virtual call cannot
    // reach the override below, and this initialiser runs after it. Filling in the start value
    // therefore does not count.
    int altitudeChanges = 0;

protected:
    void OnAltitudeText(wxCommandEvent& event) override { ++altitudeChanges; }
};

class TownProbe : public TownDlgBase
{
public:
    using TownDlgBase::m_filterText;
    using TownDlgBase::m_townsList;
    using TownDlgBase::TownDlgBase;
};

class ImportProbe : public TemperatureImportFromCZDlgBase
{
public:
    using TemperatureImportFromCZDlgBase::m_chooseZoneButton;
    using TemperatureImportFromCZDlgBase::m_factorText;
    using TemperatureImportFromCZDlgBase::m_txChoice;
    using TemperatureImportFromCZDlgBase::m_zoneText;
    using TemperatureImportFromCZDlgBase::TemperatureImportFromCZDlgBase;
    int zoneClicks = 0;

protected:
    void OnChooseZoneButtonClick(wxCommandEvent& event) override { ++zoneClicks; }
};

// Indexed by list or grid row, 0 for January to 11 for December. The texts match as long as no
// translation is installed.
const char* const englishMonths[] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

class BoundaryDialogLayouts : public testing::Test
{
protected:
    // As a fixture member it is created before the dialogs of the test body and outlives them, so
    // it spans their destruction too.
    GtkWarningCounter gtkWarnings;
};

TEST_F(BoundaryDialogLayouts, GroupDialogGivesSpareHeightToTheList)
{
    auto dialog = make<GroupProbe>(wxSize(281, 321));
    EXPECT_EQ(dialog->GetSize(), wxSize(281, 321));
    EXPECT_TRUE(dialog->m_boundariesList->HasFlag(wxLB_MULTIPLE));
    EXPECT_FALSE(dialog->m_boundariesList->HasFlag(wxLB_EXTENDED));
    EXPECT_EQ(dialog->GetPosition(), centredPosition(dialog.get()));

    wxSizer* top = dialog->GetSizer();
    // GetItem() does not search nested sizers by default, so the list has to be a direct item of
    // the top sizer. The pointer is used below, hence the fatal assertion.
    wxSizerItem* listItem = top->GetItem(dialog->m_boundariesList);
    ASSERT_NE(listItem, nullptr);
    // Height left over once each item has its minimum. All of it must go to the list: with a
    // client height of 300, a sizer minimum of 200 and a list minimum of 60, the spare 100 makes
    // the list 160 high.
    const int spare = dialog->GetClientSize().y - top->GetMinSize().y;
    EXPECT_GT(spare, 0);
    EXPECT_EQ(dialog->m_boundariesList->GetSize().y, listItem->GetMinSize().y + spare);
    EXPECT_LE(dialog->m_warningLabel->GetSize().x, 250);

    sendCommand(dialog->m_okButton, wxEVT_BUTTON);
    EXPECT_EQ(dialog->okClicks, 1);
}

TEST_F(BoundaryDialogLayouts, EnvironmentTableIsEmptyAndReadOnly)
{
    auto dialog = make<EnvironmentProbe>();
    wxGrid* grid = dialog->m_environmentGrid;
    EXPECT_EQ(grid->GetNumberRows(), 0);
    ASSERT_EQ(grid->GetNumberCols(), 2);
    // IsEditable() covers the grid as a whole. The two drag checks below differ as well: columns
    // can be resized at their labels, but not by dragging the lines between cells.
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_EQ(grid->GetColLabelValue(0), "Surrounding environment");
    EXPECT_EQ(grid->GetColLabelValue(1), "Ft,k");
    EXPECT_TRUE(grid->CanDragColSize(0));
    EXPECT_FALSE(grid->CanDragGridSize());
    expectFitted(dialog.get());
}

TEST_F(BoundaryDialogLayouts, HeatingDialogListsTwelveUntickedMonthsAndTheWholeNote)
{
    auto dialog = make<HeatingProbe>();
    wxCheckListBox* months = dialog->m_monthsList;
    ASSERT_EQ(months->GetCount(), 12u);
    for (unsigned i = 0; i < 12; ++i)
    {
        EXPECT_EQ(months->GetString(i), englishMonths[i]);
        EXPECT_FALSE(months->IsChecked(i));
    }
    expectFitted(dialog.get());
    const wxString note = dialog->m_temperaturesNote->GetLabel();
    // Six line breaks mean seven lines of text.
    EXPECT_EQ(note.Freq('\n'), 6);
    // The literal is split before the C because a hex escape takes in every hex digit that
    // follows, and C is one.
    EXPECT_NE(note.Find(wxString::FromUTF8("20 \xC2\xB0"
                                           "C")),
              wxNOT_FOUND);
    const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
    // The fitted size alone does not show that the text is visible, so the note must also lie
    // inside the client area and be at least as high as its text needs.
    EXPECT_TRUE(client.Contains(dialog->m_temperaturesNote->GetRect()));
    EXPECT_GE(dialog->m_temperaturesNote->GetSize().y, dialog->m_temperaturesNote->GetBestSize().y);
    EXPECT_TRUE(saveScreenshot(dialog.get(), "HeatingDlgBase.png"));
}

TEST_F(BoundaryDialogLayouts, HeatingDialogInItalian)
{
    // The test program runs without translations; these are removed again at the end.
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    auto* translations = new wxTranslations;
    // Set() takes ownership of the object, so the test does not delete it. The raw pointer stays
    // usable until the Set(nullptr) below.
    wxTranslations::Set(translations);
    // The language must be chosen before AddCatalog(), which looks for the catalog of the current
    // language.
    translations->SetLanguage(wxLANGUAGE_ITALIAN);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_TEST_LOCALE_DIR);
    EXPECT_TRUE(translations->AddCatalog("wxZavokBoundaryPanel"));
    {
        // The dialog is built after the catalog is loaded, since its texts are looked up during
        // construction, and the block destroys it before the translations go.
        auto dialog = make<HeatingProbe>();
        ASSERT_EQ(dialog->m_monthsList->GetCount(), 12u);
        EXPECT_EQ(dialog->m_monthsList->GetString(0), "Gennaio");
        EXPECT_EQ(dialog->m_monthsList->GetString(11), "Dicembre");
        // Translated texts have other widths, so the fit is checked again.
        expectFitted(dialog.get());
    }
    // Deletes the translations, so that later tests find English texts.
    wxTranslations::Set(nullptr);
}

// Shared checks for the monthly dialogs. A failed ASSERT leaves this function but not the calling
// test, which then carries on with its own checks.
template <class Dialog> void checkMonthGrid(Dialog* dialog, const char* column)
{
    wxGrid* grid = dialog->m_valuesGrid;
    ASSERT_EQ(grid->GetNumberRows(), 12);
    ASSERT_EQ(grid->GetNumberCols(), 1);
    EXPECT_EQ(grid->GetColLabelValue(0), column);
    EXPECT_EQ(grid->GetColSize(0), 150);
    EXPECT_TRUE(grid->IsEditable());
    // Read-only can also be set per cell, so an editable grid alone would not prove that values
    // can be typed.
    EXPECT_FALSE(grid->IsReadOnly(0, 0));
    for (int row = 0; row < 12; ++row)
    {
        EXPECT_EQ(grid->GetRowLabelValue(row), englishMonths[row]);
        EXPECT_TRUE(grid->GetCellValue(row, 0).empty());
    }
    expectFitted(dialog);
    EXPECT_NE(dialog->GetPosition(), centredPosition(dialog));
    sendCommand(dialog->m_copyAllButton, wxEVT_BUTTON);
    EXPECT_EQ(dialog->copies, 1);
}

// Looks at direct children only. The cast keeps a static text with the same label from counting as
// a button.
bool hasButtonLabelled(wxWindow* window, const wxString& label)
{
    for (wxWindow* child : window->GetChildren())
        if (dynamic_cast<wxButton*>(child) && child->GetLabel() == label)
            return true;
    return false;
}

TEST_F(BoundaryDialogLayouts, PerMonthDialogs)
{
    {
        // Each block destroys its dialog before the next one is built. Of the three, the
        // temperature dialog alone offers the import from a climatic zone.
        auto dialog = make<MonthProbe<PerMonthTemperatureDlgBase>>();
        checkMonthGrid(dialog.get(), "Temperature");
        EXPECT_TRUE(hasButtonLabelled(dialog.get(), "Import from climatic zone"));
    }
    {
        auto dialog = make<MonthProbe<PerMonthHumidityDlgBase>>();
        checkMonthGrid(dialog.get(), "Humidity (%)");
        EXPECT_FALSE(hasButtonLabelled(dialog.get(), "Import from climatic zone"));
    }
    {
        auto dialog = make<MonthProbe<PerMonthFlowRateDlgBase>>();
        checkMonthGrid(dialog.get(), "Flow rate");
        EXPECT_FALSE(hasButtonLabelled(dialog.get(), "Import from climatic zone"));
    }
}

TEST_F(BoundaryDialogLayouts, ZoneDialogIsFittedToItsPlaceholderAndNotCentred)
{
    auto dialog = make<ZoneProbe>();
    EXPECT_EQ(dialog->m_countryChoice->GetCount(), 0u);
    ASSERT_EQ(dialog->m_cityChoice->GetCount(), 1u);
    EXPECT_EQ(dialog->m_cityChoice->GetSelection(), 0);
    EXPECT_EQ(dialog->m_cityChoice->GetString(0), "Name of the nearest climatic city");
    EXPECT_EQ(dialog->m_altitudeText->GetValue(), "100");
    expectFitted(dialog.get());
    EXPECT_NE(dialog->GetPosition(), centredPosition(dialog.get()));
    // SetValue() sends a text event, unlike ChangeValue(), so the slot has to run exactly once.
    dialog->m_altitudeText->SetValue("250");
    EXPECT_EQ(dialog->altitudeChanges, 1);
}

TEST_F(BoundaryDialogLayouts, TownDialogKeepsItsSizeAndIsCentred)
{
    auto dialog = make<TownProbe>(wxSize(400, 300));
    EXPECT_EQ(dialog->GetSize(), wxSize(400, 300));
    EXPECT_EQ(dialog->GetPosition(), centredPosition(dialog.get()));
    EXPECT_TRUE(dialog->m_townsList->HasFlag(wxLB_SINGLE));
    // True for both multiple and extended selection, so this rules out either style.
    EXPECT_FALSE(dialog->m_townsList->HasMultipleSelection());
    EXPECT_TRUE(dialog->m_filterText->GetValue().empty());
    EXPECT_EQ(dialog->m_townsList->GetCount(), 0u);
}

TEST_F(BoundaryDialogLayouts, ZoneImportDialogIsFittedAndCentred)
{
    auto dialog = make<ImportProbe>();
    EXPECT_FALSE(dialog->m_zoneText->IsEditable());
    EXPECT_EQ(dialog->m_zoneText->GetSize().x >= 150, true);
    EXPECT_EQ(dialog->m_txChoice->GetCount(), 0u);
    EXPECT_EQ(dialog->m_factorText->GetValue(), "1");
    // Fitted and centred together require the fit to come first: centring with an earlier size
    // would leave the dialog off the middle.
    expectFitted(dialog.get());
    EXPECT_EQ(dialog->GetPosition(), centredPosition(dialog.get()));
    sendCommand(dialog->m_chooseZoneButton, wxEVT_BUTTON);
    EXPECT_EQ(dialog->zoneClicks, 1);
}

} // namespace
