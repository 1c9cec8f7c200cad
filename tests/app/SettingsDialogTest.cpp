// The "Settings" dialog under Xvfb: one tab per visible settings group in descriptor order, the
// hidden "print" group absent, the values edited on a copy. A screenshot goes beside the test
// output.

#include "app/SettingsDialog.h"
#include "project/Settings.h"

#include <wx/bookctrl.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace settings_dialog_test
{

class SettingsDialogWindow : public termivo_test::WxSuite
{
};

void collectBooks(wxWindow* window, std::vector<wxBookCtrlBase*>& books)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (wxBookCtrlBase* book = dynamic_cast<wxBookCtrlBase*>(child))
            books.push_back(book);
        collectBooks(child, books);
    }
}

void settle()
{
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

TEST_F(SettingsDialogWindow, ShowsEightTabsWithoutPrint)
{
    if (IsSkipped())
        return;
    Termivo::Settings settings;
    Termivo::SettingsDialog* dialog =
        new Termivo::SettingsDialog(nullptr, settings.parameters, L"/opt/termivo");
    EXPECT_EQ(dialog->GetTitle(), "Settings");
    std::vector<wxBookCtrlBase*> books;
    collectBooks(dialog, books);
    ASSERT_FALSE(books.empty());
    wxBookCtrlBase* tabs = books.front();
    const std::vector<std::string> expected = {
        "Localization", "GUI", "Simulation", "Grid and axis", "Snap", "Color", "Width", "Warnings"};
    ASSERT_EQ(tabs->GetPageCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(tabs->GetPageText(i).ToStdString(), expected[i]) << i;

    // The dialog edits its own copy: the values it reports start as the settings.
    const parameter_map_t& values = dialog->getValues();
    const parameter_map_t* localization = ky::findParameterMap("localization", values);
    ASSERT_TRUE(localization);
    EXPECT_EQ(getParameterString("units", *localization), "SI");
    EXPECT_TRUE(values.count("print"));

    dialog->Move(0, 0);
    dialog->Show();
    dialog->Raise();
    dialog->Update();
    settle();
    const wxSize size = dialog->GetClientSize();
    EXPECT_GT(size.x, 300);
    EXPECT_GT(size.y, 150);
    wxBitmap bitmap(size);
    {
        wxClientDC screen(dialog);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    bitmap.ConvertToImage().SaveFile(std::string(TERMIVO_TEST_OUTPUT) + "/settings_dialog.png",
                                     wxBITMAP_TYPE_PNG);
    dialog->Destroy();
    settle();
}

} // namespace settings_dialog_test
