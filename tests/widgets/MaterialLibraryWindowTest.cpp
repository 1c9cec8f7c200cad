// The "Material Library" window: the two standard pages computed from the built-in tables and
// sent to the panel, the custom library's files, and textures crossing between the project's
// and the roots' image libraries. Message boxes and the humidity dialog are answered by a hook.

#include "widgets/ZavokConstructionMaterials.h"
#include "widgets/ZavokConstructionMaterialsHumidityUNI10456Dlg.h"
#include "widgets/ZavokTreeLibraryPanel.h"

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/VapourFactor.h"

#include <boost/make_shared.hpp>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace material_library_window_test
{

// Drives a real library window through its event handlers and compares what its controls show with
// what it hands out. open() builds the window on two scratch folders and three image libraries,
// and helpers such as group() and masonry() select a table row and then call the handler
// themselves, because wx sends no event for a list selection made in code. Materials the window
// sends collect in sent, while panelMaterial and project are what it reads back through its
// callbacks, so a test fills those before the call. close() destroys the window at once, which
// lets a test look at the files straight afterwards.
typedef ky::heat_conduction_2d::Material Material;

// Nothing is overridden, so the behaviour under test is the base's own; the using-declarations
// only make its controls and handlers reachable from the tests.
class Window : public ZavokConstructionMaterials
{
public:
    using ZavokConstructionMaterials::m_computeWithIso10456Button;
    using ZavokConstructionMaterials::m_conductivityText;
    using ZavokConstructionMaterials::m_correctionText;
    using ZavokConstructionMaterials::m_dryCheck;
    using ZavokConstructionMaterials::m_emissivityText;
    using ZavokConstructionMaterials::m_nameText;
    using ZavokConstructionMaterials::m_notebook;
    using ZavokConstructionMaterials::m_p50Radio;
    using ZavokConstructionMaterials::m_treeLibraryPanel;
    using ZavokConstructionMaterials::m_uni10351DensityNoteLabel;
    using ZavokConstructionMaterials::m_uni10351DensityText;
    using ZavokConstructionMaterials::m_uni10351MoistureText;
    using ZavokConstructionMaterials::m_uni10351SourceLabel;
    using ZavokConstructionMaterials::m_uni10351SubTypeList;
    using ZavokConstructionMaterials::m_uni10351TypeList;
    using ZavokConstructionMaterials::m_uni1745DensityNoteLabel;
    using ZavokConstructionMaterials::m_uni1745DensityText;
    using ZavokConstructionMaterials::m_uni1745MoistureText;
    using ZavokConstructionMaterials::m_uni1745TypeList;
    using ZavokConstructionMaterials::m_usageChoice;
    using ZavokConstructionMaterials::m_vapourDiffusionText;
    using ZavokConstructionMaterials::OnComputeWithIso10456;
    using ZavokConstructionMaterials::OnDryCheck;
    using ZavokConstructionMaterials::OnP50Selected;
    using ZavokConstructionMaterials::OnUni10351DensityEnter;
    using ZavokConstructionMaterials::OnUni10351MoistureEnter;
    using ZavokConstructionMaterials::OnUni10351SubTypeSelected;
    using ZavokConstructionMaterials::OnUni10351TypeSelected;
    using ZavokConstructionMaterials::OnUni1745DensityEnter;
    using ZavokConstructionMaterials::OnUni1745MoistureEnter;
    using ZavokConstructionMaterials::OnUni1745TypeSelected;
    using ZavokConstructionMaterials::OnUsageChoice;
    using ZavokConstructionMaterials::ZavokConstructionMaterials;
};

// The buffer holds one byte per channel, 16 × 16 × 3 = 768, all equal to the level. The fixture
// gives each of its images its own level, so no two have the same pixels.
ky::image::bmp_image grey(unsigned char level)
{
    return ky::image::bmp_image(16, 16, ky::image::bmp_image::format_rgb,
                                ky::image::bmp_image::type_unsigned_byte,
                                std::vector<unsigned char>(16 * 16 * 3, level));
}

// Only the name is set and the rest keeps its defaults, so two identities made from the same name
// compare equal. The texture test relies on that to recognise an image after it has moved.
ky::image::ImageID named(const std::string& name)
{
    ky::image::ImageID id;
    id.name = name;
    return id;
}

// Members are built in declaration order and destroyed in reverse, so the working directory is set
// before the host frame exists and restored after it has gone.
class MaterialLibraryWindowTest : public ::testing::Test
{
protected:
    // Sets up image counts that make the expected ids predictable: one project image takes id 0,
    // so the next is 1; four user images take ids 0 to 3, so the next is 4.
    MaterialLibraryWindowTest()
    {
        // Both roots exist but hold no library file yet.
        std::filesystem::create_directories(scratch.folder / "default");
        std::filesystem::create_directories(scratch.folder / "user");
        // The order is part of the contract: a material's textureLibraryID is an index into this
        // list, 0 for the project, 1 for the default root and 2 for the user root.
        libraries = {
            {L"Project images", boost::make_shared<ky::image::ImageLibrary>()},
            {L"Default material library images", boost::make_shared<ky::image::ImageLibrary>(true)},
            {L"User material library images", boost::make_shared<ky::image::ImageLibrary>()}};
        libraries[0].library->addImage(grey(1), named("project"), false);
        // Names run from user0 to user3 in id order, so texture id 3 can be checked as "user3".
        for (int i = 0; i < 4; ++i)
            libraries[2].library->addImage(grey(static_cast<unsigned char>(10 + i)),
                                           named("user" + std::to_string(i)), false);
    }
    // The body runs before any member is destroyed, so the window can still write to the scratch
    // folder and use the image libraries and callbacks.
    ~MaterialLibraryWindowTest() override { close(); }

    // Overwrites the window pointer, so a test that opens a second window has to call close()
    // first.
    Window* open()
    {
        // The lambdas capture the fixture: the first records each material sent, the second hands
        // over panelMaterial as the panel's current one, the third supplies the project's
        // materials.
        window = new Window(
            host.get(), scratch.path("default"), scratch.path("user"), libraries,
            [this](const Material& m) { sent.push_back(m); },
            [this](Material& m)
            {
                m = panelMaterial;
                return true;
            },
            [this](std::vector<Material>& list) { list = project; });
        return window;
    }
    // Uses delete rather than Destroy(), which would postpone the destruction of a top-level
    // window to idle time. Deleting null does nothing, so the fixture's destructor can call this
    // again after a test has already done so.
    void close()
    {
        delete window;
        window = nullptr;
    }
    // Page 0 is the custom library, 1 the UNI 1745 table and 2 the UNI 10351 table.
    void page(int index) { window->m_notebook->SetSelection(static_cast<size_t>(index)); }
    // The match is case-sensitive. A missing text is reported but does not stop the test, and
    // wxNOT_FOUND is returned.
    static int find(wxListBox* list, const wxString& text)
    {
        const int i = list->FindString(text, true);
        EXPECT_NE(i, wxNOT_FOUND) << text;
        return i;
    }
    // The type handler has to run before the sub-type is looked up, since the lookup is made in
    // the list as that handler leaves it. With no sub-type given, whatever the handler selected
    // stays.
    void group(const wxString& name, const wxString& subType = wxString())
    {
        page(2);
        window->m_uni10351TypeList->SetSelection(find(window->m_uni10351TypeList, name));
        wxCommandEvent e(wxEVT_LISTBOX);
        window->OnUni10351TypeSelected(e);
        if (!subType.empty())
        {
            window->m_uni10351SubTypeList->SetSelection(
                find(window->m_uni10351SubTypeList, subType));
            wxCommandEvent s(wxEVT_LISTBOX);
            window->OnUni10351SubTypeSelected(s);
        }
    }
    void masonry(const wxString& name)
    {
        page(1);
        window->m_uni1745TypeList->SetSelection(find(window->m_uni1745TypeList, name));
        wxCommandEvent e(wxEVT_LISTBOX);
        window->OnUni1745TypeSelected(e);
    }
    // ChangeValue() sends no text event, so the handler call is the window's only reaction.
    // Handlers are named through Window because that is where the using-declarations make them
    // accessible.
    static void enter(wxTextCtrl* text, const wxString& value,
                      void (Window::*handler)(wxCommandEvent&), Window* w)
    {
        text->ChangeValue(value);
        wxCommandEvent e(wxEVT_TEXT_ENTER);
        (w->*handler)(e);
    }
    std::string field(wxTextCtrl* text) const { return text->GetValue().utf8_string(); }

    ScopedWorkingDirectory icons{dataFolder()};
    ScratchFolder scratch;
    HostFrame host;
    ScriptedDialogs dialogs;
    std::vector<ImageLibraryEntry> libraries;
    Window* window = nullptr;
    // Grows for the whole test and is never cleared, so tests compare its size with one noted
    // earlier.
    std::vector<Material> sent;
    Material panelMaterial;
    std::vector<Material> project;
};

TEST_F(MaterialLibraryWindowTest, MaterialsPageSendsTheTableRows)
{
    open();
    group("Water");
    // A row with a single density shows it in a disabled field and leaves the note beside it
    // empty.
    EXPECT_FALSE(window->m_uni10351DensityText->IsEnabled());
    EXPECT_EQ(field(window->m_uni10351DensityText), "1000.00");
    EXPECT_TRUE(window->m_uni10351DensityNoteLabel->GetLabel().empty());
    // Asserted, because the next line reads entry 0.
    ASSERT_EQ(window->m_usageChoice->GetCount(), 1u);
    EXPECT_EQ(window->m_usageChoice->GetString(0), "Standard");
    EXPECT_FALSE(window->m_uni10351MoistureText->IsEnabled());
    EXPECT_EQ(field(window->m_conductivityText), "0.600");
    EXPECT_EQ(field(window->m_correctionText), "0.000");
    EXPECT_EQ(field(window->m_vapourDiffusionText), "Unavailable");
    EXPECT_EQ(field(window->m_emissivityText), "0.930");
    // Selecting the row sends exactly one material, although the helper also switches the page.
    ASSERT_EQ(sent.size(), 1u);
    // This reference points into sent and may dangle after the next send, so it is not used once
    // "Air" is selected.
    const Material& water = sent.back();
    EXPECT_EQ(water.conductivity, (ky::math::vec2<double>{0.6, 0.6}));
    EXPECT_EQ(water.volumetricMass, 1000);
    EXPECT_EQ(water.emissivity, 0.93);
    EXPECT_EQ(water.thickness, 0.05);
    EXPECT_EQ(water.name, L"Water");
    // No factor is published: the material says so instead of taking the panel's, and the
    // field says so, not a message box.
    EXPECT_FALSE(ky::heat_conduction_2d::vapourDiffusionGiven(water));
    EXPECT_TRUE(dialogs.texts.empty());

    group("Air");
    EXPECT_EQ(field(window->m_conductivityText), "0.026");
    EXPECT_EQ(field(window->m_vapourDiffusionText), "1.00");
    EXPECT_EQ(sent.back().vapourDiffusion, 1.0);

    group("Concrete", "Open structure, cellular from autoclave");
    // Selecting the string sends no event either, hence the explicit OnUsageChoice() below.
    window->m_usageChoice->SetStringSelection(
        "External walls with 6-7% moisture (expanded in place)");
    wxCommandEvent usage(wxEVT_CHOICE);
    window->OnUsageChoice(usage);
    enter(window->m_uni10351DensityText, "600", &Window::OnUni10351DensityEnter, window);
    EXPECT_EQ(field(window->m_conductivityText), "0.165");
    EXPECT_EQ(field(window->m_correctionText), "40.000");
    // The field shows the uncorrected value while the material carries the corrected one: 0.165 ×
    // (1 + 40/100) = 0.231.
    EXPECT_NEAR(sent.back().conductivity.x, 0.231, 1e-12);

    group("Mineral fibers*");
    EXPECT_EQ(field(window->m_uni10351MoistureText), "1.00");
    EXPECT_EQ(field(window->m_correctionText), "10.000");
    // The correction is not proportional to the moisture: 1 gives 10 %, 3 gives 20 %.
    enter(window->m_uni10351MoistureText, "3", &Window::OnUni10351MoistureEnter, window);
    EXPECT_EQ(field(window->m_correctionText), "20.000");

    // The catalogue gives the two metals no factor: they are vapour-tight, and the note under
    // the table names where that comes from.
    for (const char* metal : {"Steel", "Aluminum"})
    {
        SCOPED_TRACE(metal);
        group("Metals", metal);
        EXPECT_EQ(field(window->m_vapourDiffusionText), "100000.00");
        EXPECT_EQ(sent.back().vapourDiffusion, diffusionVapourTight);
        EXPECT_TRUE(window->m_uni10351SourceLabel->GetLabel().StartsWith(
            "Source: UNI 10351; mu: EN ISO 10456:2007 Table 3: "))
            << window->m_uni10351SourceLabel->GetLabel();
    }
}

// A row without a vapour factor says "Unavailable" in the factor's field, whole at the window's
// default size in both languages.
TEST_F(MaterialLibraryWindowTest, UnavailableIsWholeInBothLanguages)
{
    for (const bool italian : {false, true})
    {
        SCOPED_TRACE(italian ? "Italian" : "English");
        // Declared before open(), so the window is built with this round's language, and close()
        // destroys the window before the catalogues go.
        ItalianCatalogues catalogues(italian);
        open();
        // find() compares with the text shown in the list, so the row's name has to be translated
        // too.
        group(wxGetTranslation("Water"));
        EXPECT_EQ(field(window->m_vapourDiffusionText),
                  italian ? "Non disponibile" : "Unavailable");
        EXPECT_TRUE(
            showsWhole(window->m_vapourDiffusionText, window->m_vapourDiffusionText->GetValue()))
            << window->m_vapourDiffusionText->GetClientSize().x;
        close();
    }
}

TEST_F(MaterialLibraryWindowTest, RowsWithoutNumbersSendNothing)
{
    open();
    group("Asbestos and derivates");
    // Noted after the group is selected, because that selection may itself send a material.
    const std::size_t before = sent.size();
    // Chosen by position, so this index has to follow any reordering of the sub-types.
    window->m_uni10351SubTypeList->SetSelection(3); // "Spray": no source gives its numbers
    wxCommandEvent spray(wxEVT_LISTBOX);
    window->OnUni10351SubTypeSelected(spray);
    EXPECT_EQ(sent.size(), before);
    EXPECT_FALSE(window->m_uni10351DensityText->IsEnabled());
    EXPECT_FALSE(window->m_uni10351DensityNoteLabel->GetLabel().empty());
    EXPECT_TRUE(window->m_conductivityText->GetValue().empty());
    masonry("Calcium silicate");
    EXPECT_EQ(sent.size(), before);
    EXPECT_FALSE(window->m_computeWithIso10456Button->IsEnabled());
    // The rock with numbers holds no moisture: nothing to convert.
    masonry("Natural rock (crystalline rock)");
    EXPECT_FALSE(window->m_uni1745MoistureText->IsEnabled());
    EXPECT_FALSE(window->m_computeWithIso10456Button->IsEnabled());
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().vapourDiffusion, 10000); // EN ISO 10456, not its tabulated 0
}

TEST_F(MaterialLibraryWindowTest, MasonryPageFollowsFractileDryAndMoisture)
{
    open();
    masonry("Fired clay");
    // The two bytes are the UTF-8 form of the superscript three.
    EXPECT_EQ(window->m_uni1745DensityNoteLabel->GetLabel(),
              wxString::FromUTF8("(1000.00 - 2400.00 kg/m\xC2\xB3)"));
    // SetValue() sends no radio event, so the handler is called below.
    window->m_p50Radio->SetValue(true);
    wxCommandEvent radio(wxEVT_RADIOBUTTON);
    window->OnP50Selected(radio);
    enter(window->m_uni1745DensityText, "1500", &Window::OnUni1745DensityEnter, window);
    EXPECT_EQ(field(window->m_conductivityText), "0.370");
    EXPECT_EQ(field(window->m_correctionText), "0.000");
    EXPECT_EQ(field(window->m_vapourDiffusionText), "10.00");
    const std::size_t before = sent.size();
    // Enter in an unchanged field sends nothing more; "Dry" always sends.
    enter(window->m_uni1745DensityText, "1500", &Window::OnUni1745DensityEnter, window);
    EXPECT_EQ(sent.size(), before);
    window->m_dryCheck->SetValue(false);
    wxCommandEvent dry(wxEVT_CHECKBOX);
    window->OnDryCheck(dry);
    EXPECT_EQ(field(window->m_vapourDiffusionText), "5.00");
    // Nothing has changed since the first call, yet this one sends as well, which makes two sends
    // in all.
    window->OnDryCheck(dry);
    EXPECT_EQ(sent.size(), before + 2);

    // Stands in for the user: it sets the condition on the humidity dialog and accepts it, and
    // cancels any other dialog.
    dialogs.other = [](wxDialog* d) -> int
    {
        auto* humidity = dynamic_cast<ZavokConstructionMaterialsHumidityUNI10456Dlg*>(d);
        if (!humidity)
            return wxID_CANCEL;
        humidity->humidityCondition = 1; // 80 %
        return wxID_OK;
    };
    ASSERT_TRUE(window->m_computeWithIso10456Button->IsEnabled());
    wxCommandEvent compute(wxEVT_BUTTON);
    window->OnComputeWithIso10456(compute);
    // The moisture is shown in percent, so 1.20 enters the formula below as 0.012.
    EXPECT_EQ(field(window->m_uni1745MoistureText), "1.20");
    // exp(10 × 0.012) − 1
    EXPECT_EQ(field(window->m_correctionText), "12.750");
    // The sent value uses the correction as rounded in the field. The unrounded factor exp(0.12) ≈
    // 1.1274969 would miss this tolerance, being off by about 1.2e-6.
    EXPECT_NEAR(sent.back().conductivity.x, 0.37 * 1.1275, 1e-12);

    // A density out of bounds is refused in front of this window and reaches nothing; the
    // bound it proposes is sent once the field is read again.
    window->Show(); // a box takes a shown window as its parent
    dialogs.texts.clear();
    const std::size_t beforeRefusal = sent.size();
    // Either side of the range, the field falls back to the lower bound, and the correction
    // computed before stays.
    for (const char* density : {"500", "2500"})
    {
        enter(window->m_uni1745DensityText, density, &Window::OnUni1745DensityEnter, window);
        EXPECT_EQ(field(window->m_uni1745DensityText), "1000.00") << density;
        EXPECT_EQ(field(window->m_correctionText), "12.750") << density;
    }
    ASSERT_EQ(dialogs.texts.size(), 2u);
    EXPECT_EQ(dialogs.texts[0], "Error: Volumetric mass out of bounds. Please insert a value "
                                "between 1000.00 and 2400.00.");
    // Two boxes, each with this window as its parent.
    EXPECT_EQ(dialogs.parents, std::vector<wxWindow*>(2, window));
    EXPECT_EQ(sent.size(), beforeRefusal);
    // The text equals what the field already shows but still counts as a change, because the last
    // density accepted was 1500.
    enter(window->m_uni1745DensityText, "1000.00", &Window::OnUni1745DensityEnter, window);
    ASSERT_EQ(sent.size(), beforeRefusal + 1);
    EXPECT_EQ(sent.back().volumetricMass, 1000);
    EXPECT_EQ(field(window->m_conductivityText), "0.200");
    window->Hide();
    dialogs.other = nullptr;
}

TEST_F(MaterialLibraryWindowTest, ClosingHidesAndKeepsTheState)
{
    open();
    window->Show();
    group("Air");
    // The window is only hidden, so the pointer stays valid for the checks below and for close().
    window->Close();
    EXPECT_FALSE(window->IsShown());
    window->Show();
    EXPECT_EQ(field(window->m_conductivityText), "0.026");
    EXPECT_EQ(window->m_uni10351TypeList->GetStringSelection(), "Air");
}

TEST_F(MaterialLibraryWindowTest, DestroyingWritesTheUserRootAndKeepsAnUnreadableOne)
{
    const std::wstring userFile = scratch.path("user") + L"/customMaterials.bin";
    open();
    close();
    // Written even unchanged, by a temporary file renamed over it.
    ASSERT_TRUE(std::filesystem::exists(userFile));
    // Any temporary file left behind in the folder would fail here.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.folder / "user"))
        EXPECT_EQ(entry.path().filename(), "customMaterials.bin");
    const std::string written = readBytes(userFile);
    EXPECT_FALSE(written.empty());

    // A file this build cannot read is never written over.
    const std::string damaged = "not a library \x01\x02\x03";
    writeBytes(userFile, damaged);
    // Cleared so that the count below covers only the second opening.
    dialogs.texts.clear();
    open();
    EXPECT_EQ(dialogs.texts.size(), 1u); // warned once
    close();
    EXPECT_EQ(readBytes(userFile), damaged);
    // The default root is never written.
    EXPECT_FALSE(std::filesystem::exists(scratch.path("default") + L"/customMaterials.bin"));
}

TEST_F(MaterialLibraryWindowTest, TexturesCrossBetweenProjectAndLibraryImages)
{
    open();
    Material textured;
    textured.textureLibraryID = 2;
    textured.textureID = 3;
    // User image 3 is copied into the project's library, where id 0 is taken, so the material sent
    // refers to library 0, image 1.
    window->sendToScene(textured);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].textureLibraryID, 0);
    EXPECT_EQ(sent[0].textureID, 1);
    EXPECT_EQ(libraries[0].library->getImage(1).identity, named("user3"));

    // Into the library the texture goes to the user root's images, the ones saved with it.
    panelMaterial.textureLibraryID = 0;
    panelMaterial.textureID = 0;
    Material taken;
    // Reads panelMaterial through the callback. Its project image 0 becomes image 4 of the user
    // library, after the four already there.
    ASSERT_TRUE(window->takeCurrent(taken));
    EXPECT_EQ(taken.textureLibraryID, 2);
    EXPECT_EQ(taken.textureID, 4);
    EXPECT_EQ(libraries[2].library->getImage(4).identity, named("project"));

    // A texture id that names no image leaves the material untextured.
    Material dangling;
    dangling.textureLibraryID = 0;
    // The project library holds only ids 0 and 1 by now.
    dangling.textureID = 9;
    project = {dangling, panelMaterial};
    std::vector<Material> collected;
    window->collectProject(collected);
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0].textureLibraryID, -1);
    EXPECT_EQ(collected[0].textureID, -1);
    EXPECT_EQ(collected[1].textureID, 4); // the equal image is reused

    int visited = 0;
    window->forEachLibraryMaterial([&](Material&) { ++visited; });
    EXPECT_EQ(visited, 3); // the top folder and its two roots
}

TEST_F(MaterialLibraryWindowTest, Screenshots)
{
    // Created before the window, so that warnings raised while it is being built are counted too.
    GtkWarningCounter warnings;
    open();
    // Both table pages are filled first, so that the pictures show values; page() then only
    // switches between them.
    group("Concrete", "Open structure, cellular from autoclave");
    masonry("Fired clay");
    // In page order, since the loop uses the page number as the index.
    const char* names[] = {"MaterialLibraryCustom.png", "MaterialLibraryUNI1745.png",
                           "MaterialLibraryUNI10351.png"};
    for (int p = 0; p < 3; ++p)
    {
        page(p);
        EXPECT_TRUE(saveScreenshot(window, screenshotPath(names[p])));
    }
    window->Hide();
    EXPECT_EQ(warnings.count(), 0);
}

} // namespace material_library_window_test
