// TS 11300 table, heating flags and the UNI 10456 condition dialog.
#include "widgets/SurroundingsDlgs.h"

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/grid.h>
#include <wx/radiobut.h>

#include <gtest/gtest.h>

#include <memory>

using namespace ZavokInteractiveWidgets;

namespace surroundings_dialogs_test
{

class TableProbe : public SurroundingEnvironmentDlg
{
public:
    using SurroundingEnvironmentDlg::SurroundingEnvironmentDlg;
    using SurroundingEnvironmentDlg::m_environmentGrid;
};

class HeatingProbe : public HeatingDlg
{
public:
    using HeatingDlg::HeatingDlg;
    using HeatingDlg::m_monthsList;
    using HeatingDlg::m_okButton;
};

/// Records that its OK handler ran before the dialog ended.
class ConditionProbe : public HumidityUNI10456Dlg
{
public:
    using HumidityUNI10456Dlg::HumidityUNI10456Dlg;
    using HumidityUNI10456Dlg::m_okButton;
    using HumidityUNI10456Dlg::m_radio50;
    using HumidityUNI10456Dlg::m_radio80;
    bool chose80 = false;

protected:
    void OnOK(wxCommandEvent& event) override
    {
        chose80 = m_radio80->GetValue();
        HumidityUNI10456Dlg::OnOK(event);
    }
};

template <class Dialog> struct Closer
{
    void operator()(Dialog* dialog) const
    {
        dialog->Destroy();
        widgets_test::runPendingEvents();
    }
};
template <class Dialog> using Owned = std::unique_ptr<Dialog, Closer<Dialog>>;

void selectCell(wxGrid* grid, int row)
{
    wxGridEvent event(grid->GetId(), wxEVT_GRID_SELECT_CELL, grid, row, 0);
    grid->GetEventHandler()->ProcessEvent(event);
}


TEST(SurroundingsDialogs, ChoosingARowClosesWithItsCoefficient)
{
    Owned<TableProbe> dialog(new TableProbe(nullptr));
    EXPECT_EQ(dialog->GetTitle(), "TS 11300 Table");
    ASSERT_EQ(dialog->m_environmentGrid->GetNumberRows(), 11);
    EXPECT_EQ(dialog->m_environmentGrid->GetCellValue(9, 0), "Ground");
    EXPECT_EQ(dialog->m_environmentGrid->GetCellValue(9, 1), "0.45");
    EXPECT_EQ(dialog->getFactor(), 1.0f); // filling the grid chose nothing
    EXPECT_TRUE(widgets_test::saveScreenshot(dialog.get(), "SurroundingEnvironmentDlg.png"));
    dialog->Hide();
    TableProbe* raw = dialog.get();
    wxTheApp->CallAfter([raw] { selectCell(raw->m_environmentGrid, 9); });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_FLOAT_EQ(dialog->getFactor(), 0.45f);
}

TEST(SurroundingsDialogs, CloseBoxCancels)
{
    Owned<TableProbe> dialog(new TableProbe(nullptr));
    TableProbe* raw = dialog.get();
    // Opening does not close it: only the close box ends this run.
    wxTheApp->CallAfter([raw] { raw->Close(); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog->getFactor(), 1.0f);
}

TEST(SurroundingsDialogs, HeatingFlags)
{
    Owned<HeatingProbe> dialog(
        new HeatingProbe(nullptr, {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 2}));
    dialog->Show(); // runs InitDialog
    EXPECT_EQ(dialog->GetTitle(), "Heating");
    const bool ticked[12] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    for (unsigned i = 0; i < 12; ++i)
        EXPECT_EQ(dialog->m_monthsList->IsChecked(i), ticked[i]) << i;
    dialog->m_monthsList->Check(2, false);
    widgets_test::sendCommand(dialog->m_okButton, wxEVT_BUTTON);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->getFlags(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}));

    // A damaged project's short list opens as twelve months.
    Owned<HeatingProbe> shortList(new HeatingProbe(nullptr, {1, 1}));
    shortList->InitDialog();
    EXPECT_TRUE(shortList->m_monthsList->IsChecked(1));
    EXPECT_FALSE(shortList->m_monthsList->IsChecked(11));
    EXPECT_EQ(shortList->getFlags().size(), 12u);
}

TEST(SurroundingsDialogs, HumidityConditionEndsWithOkAfterItsHandler)
{
    Owned<ConditionProbe> dialog(new ConditionProbe(nullptr, wxID_ANY, "Humidity computation",
                                                    wxDefaultPosition, wxSize(318, 166)));
    // Neither condition is on until the user chooses one.
    EXPECT_FALSE(dialog->m_radio50->GetValue());
    EXPECT_FALSE(dialog->m_radio80->GetValue());
    EXPECT_EQ(dialog->m_radio80->GetLabel(), wxString::FromUTF8("Air temperature 23\xC2\xB0"
                                                                "C, relative humidity 80%"));
    ConditionProbe* raw = dialog.get();
    wxTheApp->CallAfter([raw] {
        raw->m_radio80->SetValue(true);
        widgets_test::sendCommand(raw->m_okButton, wxEVT_BUTTON);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_TRUE(dialog->chose80);
    EXPECT_TRUE(widgets_test::saveScreenshot(dialog.get(), "HumidityUNI10456Dlg.png"));
}

} // namespace surroundings_dialogs_test
