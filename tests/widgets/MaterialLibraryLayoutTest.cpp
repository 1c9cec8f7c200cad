// Layout of the material library window (its connections, pages and start state) and the
// humidity computation dialog it opens (OK only after a choice; the choice read on OK only).

#include "widgets/ZavokConstructionMaterialsBase.h"
#include "widgets/ZavokConstructionMaterialsHumidityUNI10456Dlg.h"
#include "widgets/ZavokTreeLibraryPanel.h"

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include "widgets_core/MaterialLibrary.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace material_library_layout_test
{

class LibraryProbe : public ZavokConstructionMaterialsBase
{
public:
    using Base = ZavokConstructionMaterialsBase;
    using Base::Base;
    using Base::m_computeWithIso10456Button;
    using Base::m_conductivityText;
    using Base::m_correctionText;
    using Base::m_customPage;
    using Base::m_dryCheck;
    using Base::m_emissivityText;
    using Base::m_nameText;
    using Base::m_notebook;
    using Base::m_p50Radio;
    using Base::m_p90Radio;
    using Base::m_treeLibraryPanel;
    using Base::m_uni10351DensityText;
    using Base::m_uni10351MoistureText;
    using Base::m_uni10351SubTypeList;
    using Base::m_uni10351TypeList;
    using Base::m_uni1745DensityText;
    using Base::m_uni1745MoistureText;
    using Base::m_uni1745TypeList;
    using Base::m_usageChoice;
    using Base::m_vapourDiffusionText;

    std::vector<std::string> calls;

protected:
    // A close request is recorded and refused, so the window outlives it.
    void OnClose(wxCloseEvent& event) override
    {
        calls.push_back("OnClose");
        event.Veto();
    }
#define TERMIVO_MATERIAL_LIBRARY_PROBE(slot, Event)                                                \
    void slot(Event& event) override                                                               \
    {                                                                                              \
        calls.push_back(#slot);                                                                    \
        Base::slot(event);                                                                         \
    }
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnNotebookPageChanged, wxAuiNotebookEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni1745TypeSelected, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnP50Selected, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnP90Selected, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni1745DensityKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni1745DensityEnter, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni1745MoistureKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni1745MoistureEnter, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnComputeWithIso10456, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni10351TypeSelected, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni10351SubTypeSelected, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni10351DensityKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni10351DensityEnter, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni10351MoistureKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUni10351MoistureEnter, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnUsageChoice, wxCommandEvent)
    TERMIVO_MATERIAL_LIBRARY_PROBE(OnDryCheck, wxCommandEvent)
#undef TERMIVO_MATERIAL_LIBRARY_PROBE
};

struct WindowDeleter
{
    void operator()(wxWindow* window) const
    {
        runPendingEvents();
        delete window;
    }
};
template <class T> using Owned = std::unique_ptr<T, WindowDeleter>;

Owned<LibraryProbe> makeLibrary()
{
    ScopedWorkingDirectory cwd(dataFolder()); // the tree panel's buttons
    return Owned<LibraryProbe>(
        new LibraryProbe(nullptr, wxID_ANY, "Material Library", wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW |
                             wxFRAME_NO_TASKBAR | wxTAB_TRAVERSAL));
}

class MaterialLibraryLayout : public testing::Test
{
protected:
    GtkWarningCounter gtkWarnings;
};

TEST_F(MaterialLibraryLayout, EveryEventReachesItsOwnSlotInOrder)
{
    Owned<LibraryProbe> frame = makeLibrary();
    LibraryProbe* f = frame.get();
    const std::function<void()> sends[] = {
        [f]
        {
            wxCloseEvent close(wxEVT_CLOSE_WINDOW, f->GetId());
            close.SetEventObject(f);
            close.SetCanVeto(true);
            f->GetEventHandler()->ProcessEvent(close);
        },
        [f]
        {
            wxAuiNotebookEvent changed(wxEVT_AUINOTEBOOK_PAGE_CHANGED, f->m_notebook->GetId());
            changed.SetEventObject(f->m_notebook);
            f->m_notebook->GetEventHandler()->ProcessEvent(changed);
        },
        [f] { sendCommand(f->m_uni1745TypeList, wxEVT_LISTBOX); },
        [f] { sendCommand(f->m_p50Radio, wxEVT_RADIOBUTTON); },
        [f] { sendCommand(f->m_p90Radio, wxEVT_RADIOBUTTON); },
        [f] { sendKillFocus(f->m_uni1745DensityText); },
        [f] { sendCommand(f->m_uni1745DensityText, wxEVT_TEXT_ENTER); },
        [f] { sendKillFocus(f->m_uni1745MoistureText); },
        [f] { sendCommand(f->m_uni1745MoistureText, wxEVT_TEXT_ENTER); },
        [f] { sendCommand(f->m_computeWithIso10456Button, wxEVT_BUTTON); },
        [f] { sendCommand(f->m_uni10351TypeList, wxEVT_LISTBOX); },
        [f] { sendCommand(f->m_uni10351SubTypeList, wxEVT_LISTBOX); },
        [f] { sendKillFocus(f->m_uni10351DensityText); },
        [f] { sendCommand(f->m_uni10351DensityText, wxEVT_TEXT_ENTER); },
        [f] { sendKillFocus(f->m_uni10351MoistureText); },
        [f] { sendCommand(f->m_uni10351MoistureText, wxEVT_TEXT_ENTER); },
        [f] { sendCommand(f->m_usageChoice, wxEVT_CHOICE); },
        [f] { sendCommand(f->m_dryCheck, wxEVT_CHECKBOX); },
    };
    const std::vector<std::string> slots = {
        "OnClose",
        "OnNotebookPageChanged",
        "OnUni1745TypeSelected",
        "OnP50Selected",
        "OnP90Selected",
        "OnUni1745DensityKillFocus",
        "OnUni1745DensityEnter",
        "OnUni1745MoistureKillFocus",
        "OnUni1745MoistureEnter",
        "OnComputeWithIso10456",
        "OnUni10351TypeSelected",
        "OnUni10351SubTypeSelected",
        "OnUni10351DensityKillFocus",
        "OnUni10351DensityEnter",
        "OnUni10351MoistureKillFocus",
        "OnUni10351MoistureEnter",
        "OnUsageChoice",
        "OnDryCheck",
    };
    ASSERT_EQ(std::size(sends), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        SCOPED_TRACE(slots[i]);
        sends[i]();
        ASSERT_EQ(f->calls.size(), i + 1);
        EXPECT_EQ(f->calls.back(), slots[i]);
    }
}

TEST_F(MaterialLibraryLayout, StartStateAndPages)
{
    Owned<LibraryProbe> frame = makeLibrary();
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_GE(frame->GetSize().x, 500);
    EXPECT_GE(frame->GetSize().y, 400);

    wxAuiNotebook* notebook = frame->m_notebook;
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(notebook->GetPageText(0), "Custom");
    EXPECT_EQ(notebook->GetPageText(1), "UNI 1745");
    EXPECT_EQ(notebook->GetPageText(2), "UNI 10351");
    EXPECT_EQ(notebook->GetWindowStyleFlag() & (wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_TAB_MOVE |
                                                wxAUI_NB_TAB_SPLIT | wxAUI_NB_SCROLL_BUTTONS),
              long(wxAUI_NB_SCROLL_BUTTONS));
    EXPECT_EQ(frame->m_treeLibraryPanel->GetName(), "ZavokTreeLibraryPanel");
    EXPECT_EQ(frame->m_treeLibraryPanel->GetParent(), frame->m_customPage);

    EXPECT_TRUE(frame->m_p90Radio->GetValue());
    EXPECT_FALSE(frame->m_p50Radio->GetValue());
    EXPECT_FALSE(frame->m_computeWithIso10456Button->IsEnabled());
    EXPECT_FALSE(frame->m_dryCheck->GetValue());
    for (wxListBox* list :
         {frame->m_uni1745TypeList, frame->m_uni10351TypeList, frame->m_uni10351SubTypeList})
        EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(frame->m_usageChoice->GetCount(), 0u);
    for (wxTextCtrl* input : {frame->m_uni1745DensityText, frame->m_uni1745MoistureText,
                              frame->m_uni10351DensityText, frame->m_uni10351MoistureText})
    {
        EXPECT_TRUE(input->IsEditable());
        EXPECT_TRUE(input->HasFlag(wxTE_PROCESS_ENTER));
        EXPECT_TRUE(input->GetValue().empty());
    }
    for (wxTextCtrl* summary :
         {frame->m_nameText, frame->m_conductivityText, frame->m_correctionText,
          frame->m_emissivityText, frame->m_vapourDiffusionText})
    {
        EXPECT_FALSE(summary->IsEditable());
        EXPECT_TRUE(summary->GetValue().empty());
        EXPECT_EQ(summary->GetParent(), frame.get());
    }

    // One picture per page; showing a page goes through the page-changed slot.
    const char* pictures[] = {"ZavokConstructionMaterialsBase-Custom.png",
                              "ZavokConstructionMaterialsBase-UNI1745.png",
                              "ZavokConstructionMaterialsBase-UNI10351.png"};
    for (std::size_t page = 0; page < 3; ++page)
    {
        notebook->SetSelection(page);
        EXPECT_TRUE(saveScreenshot(frame.get(), pictures[page]));
    }
}

// Humidity computation dialog.

class ConditionDialog : public ZavokConstructionMaterialsHumidityUNI10456Dlg
{
public:
    using ZavokConstructionMaterialsHumidityUNI10456Dlg::m_cancelButton;
    using ZavokConstructionMaterialsHumidityUNI10456Dlg::m_okButton;
    using ZavokConstructionMaterialsHumidityUNI10456Dlg::m_radio50;
    using ZavokConstructionMaterialsHumidityUNI10456Dlg::m_radio80;
    using ZavokConstructionMaterialsHumidityUNI10456Dlg::
        ZavokConstructionMaterialsHumidityUNI10456Dlg;

    /// Turns a condition on as a click does: the button first, then its event.
    void choose(int percent)
    {
        wxRadioButton* radio = percent == 50 ? m_radio50 : m_radio80;
        radio->SetValue(true);
        sendCommand(radio, wxEVT_RADIOBUTTON);
        UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }
};

enum class Ending
{
    ok,
    cancel,
    closeBox
};

/// Runs the steps inside the modal loop of the dialog it sees opening.
class ScriptedRun : public wxModalDialogHook
{
public:
    explicit ScriptedRun(std::function<void(ConditionDialog*)> steps_) : steps(std::move(steps_))
    {
        Register();
    }
    ~ScriptedRun() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        auto* ours = dynamic_cast<ConditionDialog*>(dialog);
        if (ours)
            wxTheApp->CallAfter([this, ours] { steps(ours); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(ConditionDialog*)> steps;
};

struct DialogDeleter
{
    void operator()(wxDialog* dialog) const
    {
        runPendingEvents();
        delete dialog;
    }
};

TEST(MaterialHumidityDialog, OpensUnchosenAtItsOwnSize)
{
    GtkWarningCounter gtkWarnings;
    std::unique_ptr<ConditionDialog, DialogDeleter> dialog(new ConditionDialog(nullptr));
    EXPECT_EQ(dialog->GetTitle(), "Humidity computation");
    // 318 × 166, widened only as far as this display's font needs to show the conditions
    // whole.
    const wxSize size = dialog->GetSize();
    EXPECT_GE(size.x, 318);
    EXPECT_EQ(size.y, 166);
    for (wxRadioButton* radio : {dialog->m_radio50, dialog->m_radio80})
        EXPECT_GE(radio->GetSize().x, radio->GetBestSize().x);
    if (dialog->GetSizer()->ComputeFittingWindowSize(dialog.get()).x <= 318)
    {
        EXPECT_EQ(size.x, 318);
    }
    EXPECT_EQ(dialog->humidityCondition, 0);
    EXPECT_FALSE(dialog->m_radio50->GetValue());
    EXPECT_FALSE(dialog->m_radio80->GetValue());
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog->m_okButton->IsEnabled());

    // Each choice clears the other and lets OK be pressed.
    dialog->choose(80);
    EXPECT_TRUE(dialog->m_okButton->IsEnabled());
    dialog->choose(50);
    EXPECT_TRUE(dialog->m_radio50->GetValue());
    EXPECT_FALSE(dialog->m_radio80->GetValue());
    EXPECT_TRUE(dialog->m_okButton->IsEnabled());

    EXPECT_TRUE(saveScreenshot(dialog.get(), "ZavokConstructionMaterialsHumidityUNI10456Dlg.png"));
    const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
    for (wxWindow* child : dialog->GetChildren())
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel().utf8_str().data();
}

TEST(MaterialHumidityDialog, ConditionIsReadOnOkOnly)
{
    GtkWarningCounter gtkWarnings;
    const struct
    {
        const char* name;
        std::vector<int> choices;
        Ending ending;
        int result;
        std::int32_t condition;
    } cases[] = {
        {"50 then OK", {50}, Ending::ok, wxID_OK, 0},
        {"80 then OK", {80}, Ending::ok, wxID_OK, 1},
        {"80, 50 then OK", {80, 50}, Ending::ok, wxID_OK, 0},
        {"50, 80 then OK", {50, 80}, Ending::ok, wxID_OK, 1},
        {"80 then Cancel", {80}, Ending::cancel, wxID_CANCEL, 0},
        {"80 then close box", {80}, Ending::closeBox, wxID_CANCEL, 0},
        // OK without a choice does not end the run (the button is disabled, and a click that
        // slips through is ignored); only Cancel does.
        {"OK without a choice", {}, Ending::ok, wxID_CANCEL, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ConditionDialog, DialogDeleter> dialog(new ConditionDialog(nullptr));
        ScriptedRun run(
            [&c](ConditionDialog* d)
            {
                for (int percent : c.choices)
                    d->choose(percent);
                switch (c.ending)
                {
                case Ending::ok:
                    sendCommand(d->m_okButton, wxEVT_BUTTON);
                    if (d->IsModal())
                        sendCommand(d->m_cancelButton, wxEVT_BUTTON);
                    break;
                case Ending::cancel:
                    sendCommand(d->m_cancelButton, wxEVT_BUTTON);
                    break;
                case Ending::closeBox:
                    d->Close();
                    break;
                }
            });
        EXPECT_EQ(dialog->ShowModal(), c.result);
        EXPECT_EQ(dialog->humidityCondition, c.condition);
    }
}

TEST(MaterialHumidityDialog, TextsFollowTheCatalogue)
{
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_ITALIAN);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_TEST_LOCALE_DIR);
    EXPECT_TRUE(translations->AddCatalog("wxZavokConstructionMaterials2"));
    {
        std::unique_ptr<ConditionDialog, DialogDeleter> dialog(new ConditionDialog(nullptr));
        EXPECT_EQ(dialog->GetTitle(), wxString::FromUTF8("Calcolo dell'umidità"));
        EXPECT_EQ(dialog->m_radio80->GetLabel(),
                  wxString::FromUTF8("Temperatura dell'aria 23°C, umidità relativa 80%"));
        Owned<LibraryProbe> frame = makeLibrary();
        EXPECT_EQ(frame->m_notebook->GetPageText(0), "Personalizzati");
        EXPECT_EQ(frame->m_notebook->GetPageText(1), "UNI 1745");
        EXPECT_EQ(frame->m_dryCheck->GetLabel(), "Secco");
    }
    wxTranslations::Set(nullptr);
}

} // namespace material_library_layout_test
