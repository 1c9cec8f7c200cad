// The image import (sizes, warnings, identity, bounds before decoding) and the image library
// dialog driven through its handlers: adding, removing, copying between libraries and the
// picked image.

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"

#include "widgets/ImageImport.h"
#include "widgets/ZavokImageLibraryDlg.h"
#include "widgets/ZavokParamsDlg.h"

#include "heat_conduction_2d/ImageLibrary.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace
{

// The expected texts carry the "Error: " or "Warning: " prefix that the recorded message boxes
// have. An ImageImportResult holds the bare message, so the import tests add the prefix before
// comparing.
const std::string tooSmall = "Error: Image is too small. Operation aborted.";
const std::string tooBig = "Warning: Image is too big and will be automatically scaled.";
const std::string notPowerOfTwo = "Warning: Image dimensions must be power of two (128, 256, "
                                  "512...) and will be automatically scaled.";

// Each handler is added once, however many tests call this, and wxImage owns it from then on. BMP
// needs no line here because wxWidgets registers that handler itself.
void addHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TGA))
        wxImage::AddHandler(new wxTGAHandler);
}

/// A w x h picture in the given kind: a colour ramp, so thumbnails differ.
std::wstring writeImage(const ScratchFolder& scratch, const std::string& name, int w, int h,
                        wxBitmapType type = wxBITMAP_TYPE_PNG, unsigned char tint = 0)
{
    addHandlers();
    wxLogNull quiet; // a failure fails the test, not the toolkit's log box at exit
    wxImage image(w, h);
    // Red grows with x and blue with y, while green is the constant tint. Two pictures of the same
    // size therefore differ when their tints do.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(255 * x / w), tint,
                             static_cast<unsigned char>(255 * y / h));
    const std::wstring path = scratch.path(name);
    // An ASSERT cannot be used in a function that returns a value, so a failed save is recorded
    // and the path is returned all the same.
    EXPECT_TRUE(image.SaveFile(wxString(path), type)) << name;
    return path;
}

// Puts the imported warnings into the form of the expected texts, keeping their order.
std::vector<std::string> asTexts(const std::vector<wxString>& warnings)
{
    std::vector<std::string> out;
    for (const wxString& w : warnings)
        out.push_back("Warning: " + w.utf8_string());
    return out;
}

// Each side goes down to a power of two by itself, so 300 x 200 becomes 256 x 128 and the
// proportions may change. Sides above 1024 are cut to 1024.
TEST(ImageImport, SizesAreCheckedWarnedAndScaledToPowersOfTwo)
{
    ScratchFolder scratch;
    struct Case
    {
        int w, h;
        int storedW, storedH; // 0: refused
        std::vector<std::string> warnings;
    };
    // 2000 is both too big and no power of two, so it gives two warnings in that order; 2048 is a
    // power of two and gives one. The limit for refusal lies between 15 and 16, and one short side
    // is enough.
    const Case cases[] = {
        {300, 200, 256, 128, {notPowerOfTwo}},
        {2000, 2000, 1024, 1024, {tooBig, notPowerOfTwo}},
        {2048, 16, 1024, 16, {tooBig}},
        {16, 16, 16, 16, {}},
        {64, 1024, 64, 1024, {}},
        {15, 200, 0, 0, {}},
        {200, 15, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        const ImageImportResult r = importImageFile(writeImage(scratch, name, c.w, c.h));
        SCOPED_TRACE(name);
        EXPECT_EQ(r.ok, c.storedW != 0);
        if (!r.ok)
        {
            EXPECT_EQ("Error: " + r.error.utf8_string(), tooSmall);
            continue;
        }
        EXPECT_EQ(asTexts(r.warnings), c.warnings);
        EXPECT_EQ(r.image.width(), c.storedW);
        EXPECT_EQ(r.image.height(), c.storedH);
        EXPECT_EQ(r.image.format(), ky::image::bmp_image::format_rgb);
        // Three bytes per pixel without padding at the row ends: 256 x 128 gives 98304 bytes.
        EXPECT_EQ(r.image.pixels().size(), static_cast<std::size_t>(c.storedW * c.storedH * 3));
    }
    EXPECT_EQ(powerOfTwoBelow(1), 1);
    EXPECT_EQ(powerOfTwoBelow(1023), 512);
    EXPECT_EQ(powerOfTwoBelow(1024), 1024);
    // Zero has no power of two below it and gives 0.
    EXPECT_EQ(powerOfTwoBelow(0), 0);
}

TEST(ImageImport, AnUnscaledImageKeepsItsPixelsAndTheIdentityNamesTheFile)
{
    ScratchFolder scratch;
    // The file system takes the name in the locale's encoding; the identity is UTF-8 anyway.
    const std::string previousLocale = setlocale(LC_CTYPE, nullptr);
    // The old name was copied into a string first, because the text setlocale() returns may be
    // overwritten by this call.
    ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // Puts the locale back from its destructor, so that a failed ASSERT, which leaves the test
    // early, does not leak the changed locale into later tests.
    struct Restore
    {
        std::string locale;
        ~Restore() { setlocale(LC_CTYPE, locale.c_str()); }
    } restore{previousLocale};
    const wxString path = wxString(scratch.wfolder()) + "/Mattone \u00FC.png";
    // Both sides are powers of two and at least 16, so nothing is scaled and the pixels can be
    // compared byte for byte.
    wxImage source(16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            source.SetRGB(x, y, static_cast<unsigned char>(x * 16), 7,
                          static_cast<unsigned char>(y * 8));
    addHandlers();
    ASSERT_TRUE(source.SaveFile(path, wxBITMAP_TYPE_PNG));
    const ImageImportResult r = importImageFile(path);
    ASSERT_TRUE(r.ok);
    // All 1536 bytes must match, which also fixes the row order and the red, green, blue order to
    // those of wxImage.
    EXPECT_EQ(0, std::memcmp(r.image.pixels().data(), source.GetData(), 16 * 32 * 3));
    EXPECT_EQ(r.identity.name, "Mattone \xC3\xBC.png"); // UTF-8 whatever the locale
    // The size and the time are compared after the same narrowing to int that the identity's
    // fields need.
    EXPECT_EQ(r.identity.size, static_cast<int>(wxFileName(path).GetSize().GetValue()));
    EXPECT_EQ(r.identity.time,
              static_cast<int>(wxFileName(path).GetModificationTime().GetTicks()));
    EXPECT_NE(r.identity.time, 0);
}

// The size read from the header is checked first, then the full import of the same file. 40 x 24
// is no power of two, so the import must give 32 x 16. Only sizes are compared, since JPEG does
// not keep exact pixels.
TEST(ImageImport, EveryOfferedKindIsMeasuredFromItsHeader)
{
    ScratchFolder scratch;
    const std::pair<const char*, wxBitmapType> kinds[] = {{"a.png", wxBITMAP_TYPE_PNG},
                                                          {"a.bmp", wxBITMAP_TYPE_BMP},
                                                          {"a.jpg", wxBITMAP_TYPE_JPEG},
                                                          {"a.tga", wxBITMAP_TYPE_TGA}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.first);
        const std::wstring path = writeImage(scratch, kind.first, 40, 24, kind.second);
        int w = 0, h = 0;
        ASSERT_TRUE(readImageFileSize(path, w, h));
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 24);
        const ImageImportResult r = importImageFile(path);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.image.width(), 32);
        EXPECT_EQ(r.image.height(), 16);
    }
}

TEST(ImageImport, GifAndBmpVariantsOfTheHeaderAreMeasured)
{
    ScratchFolder scratch;
    // GIF: the logical screen size; OS/2 BMP: 16-bit sides; a bottom-up BMP may store a
    // negative height.
    std::string gif = "GIF89a";
    // The explicit length of 7 is needed because the literal contains zero bytes, which would
    // otherwise end it. The sides are little-endian 16-bit numbers: 0x28 is 40 and 0x18 is 24.
    gif += std::string("\x28\x00\x18\x00\x80\x00\x00", 7);
    // 26 bytes reach just to the end of the 32-bit height at offset 22, so the files are headers
    // without pixels.
    std::string os2(26, '\0'), v3(26, '\0');
    os2[0] = v3[0] = 'B';
    os2[1] = v3[1] = 'M';
    // Offset 14 holds the size of the information header and tells the variants apart: 12 means
    // 16-bit sides at 18 and 20, 40 means 32-bit sides at 18 and 22.
    os2[14] = 12;
    os2[18] = 40;
    os2[20] = 24;
    v3[14] = 40;
    v3[18] = 40;
    // The bytes E8 FF FF FF are -24 in little-endian two's complement. The sign tells the row
    // order, so the measured height must be 24.
    v3[22] = static_cast<char>(0xE8); // -24
    v3[23] = v3[24] = v3[25] = static_cast<char>(0xFF);
    for (const auto& file : {std::make_pair("a.gif", gif), std::make_pair("os2.bmp", os2),
                             std::make_pair("v3.bmp", v3)})
    {
        writeBytes(scratch.path(file.first), file.second);
        int w = 0, h = 0;
        EXPECT_TRUE(readImageFileSize(scratch.path(file.first), w, h)) << file.first;
        EXPECT_EQ(w, 40) << file.first;
        EXPECT_EQ(h, 24) << file.first;
    }
}

TEST(ImageImport, HugeDamagedAndForeignFilesAreRefusedBeforeDecoding)
{
    ScratchFolder scratch;
    int w = 0, h = 0;
    // A PNG header claiming 20000 x 20 pixels over no image data.
    std::string png = readBytes(writeImage(scratch, "small.png", 20, 20));
    // Offsets 16 to 19 of a PNG hold the width, most significant byte first: 0x00004E20 is 20000.
    // The height of 20 stays as written.
    png[16] = 0;
    png[17] = 0;
    png[18] = 0x4E;
    png[19] = 0x20;
    writeBytes(scratch.path("wide.png"), png);
    // Measuring must still succeed here, so the later refusal is not due to an unreadable header.
    ASSERT_TRUE(readImageFileSize(scratch.path("wide.png"), w, h));
    EXPECT_EQ(w, 20000);

    // A file above 64 MiB (sparse) is not even opened as an image.
    writeImage(scratch, "big.png", 32, 32);
    // One byte above the limit. The picture inside is 32 x 32 and would be accepted at its normal
    // length.
    fs::resize_file(fs::path(scratch.path("big.png")), maxImageFileBytes + 1);

    writeBytes(scratch.path("text.png"), "not an image at all, only text");
    writeBytes(scratch.path("empty.jpg"), "");
    // The file is read completely before the next line overwrites it with its first 40 bytes,
    // which end before the part of a JPEG that holds the size.
    std::string cut = readBytes(writeImage(scratch, "cut.jpg", 64, 64, wxBITMAP_TYPE_JPEG));
    writeBytes(scratch.path("cut.jpg"), cut.substr(0, 40));
    for (const char* name :
         {"wide.png", "big.png", "text.png", "empty.jpg", "cut.jpg", "missing.png"})
    {
        const ImageImportResult r = importImageFile(scratch.path(name));
        EXPECT_FALSE(r.ok) << name;
        // Whatever the cause, even a missing file, the user gets the same message as for a too
        // small image.
        EXPECT_EQ("Error: " + r.error.utf8_string(), tooSmall) << name;
    }
}

// Gives each test a dialog over three libraries and drives it by sending events to its controls.
// The scripted choosers answer the modal dialogs, so no test waits for a user.
class ImageLibraryDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The constructor flag marks a library as read-only, so b takes no images. The libraries
        // are listed in the order a, b, c, which makes their indexes 0, 1 and 2.
        a = boost::make_shared<ky::image::ImageLibrary>(false);
        b = boost::make_shared<ky::image::ImageLibrary>(true);
        c = boost::make_shared<ky::image::ImageLibrary>(false);
        // Records each removal as a library index and a slot, in the order reported.
        dialog.reset(new ZavokImageLibraryDlg(
            nullptr, [this](int library, int slot) { removed.emplace_back(library, slot); }));
        dialog->setLibraries({{L"A", a}, {L"B (read-only)", b}, {L"C", c}});
    }
    // The dialog's callback writes to "removed", which is declared after the dialog and so would
    // be destroyed before it. Resetting here ends the dialog while the other members still exist.
    void TearDown() override { dialog.reset(); }

    // Prepares the answer of the file dialog before pressing Add, since the handler asks for the
    // paths while the button event is processed.
    void add(std::vector<std::wstring> paths)
    {
        chooser.paths = std::move(paths);
        sendCommand(dialog->getAddButton(), wxEVT_BUTTON);
    }

    // Replaces the selection: all items are cleared first, then each wanted one is selected and
    // its event sent to the dialog's handler. The last entry counts as the last one clicked.
    void pick(std::vector<long> items)
    {
        wxListCtrl* list = dialog->getImageList();
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        for (long item : items)
        {
            list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
            event.m_itemIndex = item;
            list->GetEventHandler()->ProcessEvent(event);
        }
    }

    // Lists the slots in order, with "-" for a freed one. size() counts freed slots too, so a
    // position in the result is a slot number.
    std::vector<std::string> names(const ky::image::ImageLibrary& lib) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < lib.size(); ++i)
            out.push_back(lib.isSlotUsed(i) ? lib.getImage(i).identity.name : "-");
        return out;
    }

    ScratchFolder scratch;
    ScriptedFileDialog chooser;
    ScriptedDialogs dialogs;
    boost::shared_ptr<ky::image::ImageLibrary> a, b, c;
    std::unique_ptr<ZavokImageLibraryDlg> dialog;
    std::vector<std::pair<int, int>> removed;
};

TEST_F(ImageLibraryDialogTest, AddingFilesFillsSlotsSelectsTheFirstAndStopsAtATooSmallOne)
{
    EXPECT_EQ(dialog->GetTitle(), "Image library");
    EXPECT_EQ(dialog->getLibraryChoice()->GetCount(), 3u);
    int library = -1, slot = -1;
    EXPECT_FALSE(dialog->getSelection(library, slot)); // nothing clicked yet

    add({writeImage(scratch, "one.png", 32, 32), writeImage(scratch, "two.png", 64, 64),
         writeImage(scratch, "three.png", 16, 16)});
    ASSERT_EQ(chooser.requests.size(), 1u);
    // The text is compared exactly, including the tabs in front of the later descriptions.
    // Descriptions and patterns alternate between the bars, and moving one would pair a kind with
    // the wrong pattern.
    EXPECT_EQ(chooser.requests[0].wildcard,
              "jpeg files (*.jpeg)|*.jpg;*.jpeg;*.JPG;*.JPEG|\t\t\t\t\t\tbmp files (*.bmp)|"
              "*.bmp;*.BMP|\t\t\t\t\t\tpng files (*.png)|*.png;*.PNG|\t\t\t\t\t\ttga files "
              "(*.tga)|*.tga;*.TGA|\t\t\t\t\t\tgif files (*.gif)|*.gif;*.GIF");
    EXPECT_TRUE(chooser.requests[0].style & wxFD_MULTIPLE);
    EXPECT_EQ(names(*a), (std::vector<std::string>{"one.png", "two.png", "three.png"}));
    EXPECT_EQ(dialog->getImageList()->GetItemCount(), 3);
    EXPECT_EQ(dialog->getImageList()->GetItemText(1), "two.png");
    ASSERT_TRUE(dialog->getSelection(library, slot));
    EXPECT_EQ(library, 0);
    // Of several added files the first is selected, not the last.
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(dialogs.texts.empty());

    // The same file again: no new slot, its thumbnail chosen.
    add({scratch.path("two.png")});
    EXPECT_EQ(a->size(), 3);
    ASSERT_TRUE(dialog->getSelection(library, slot));
    // two.png already sits in slot 1, so adding it again moves the selection there from slot 0.
    EXPECT_EQ(slot, 1);

    // Warnings per file; a too small file stops the rest.
    add({writeImage(scratch, "wide.png", 300, 200), writeImage(scratch, "huge.png", 2000, 2000),
         writeImage(scratch, "thin.png", 15, 200), writeImage(scratch, "late.png", 16, 16)});
    // One warning for wide.png, two for huge.png, then the error for thin.png. late.png is valid,
    // but it comes after the error and is not added.
    EXPECT_EQ(dialogs.texts,
              (std::vector<std::string>{notPowerOfTwo, tooBig, notPowerOfTwo, tooSmall}));
    // Three earlier images and the two accepted before the error, which stay in the library.
    ASSERT_EQ(a->size(), 5);
    EXPECT_EQ(a->getImage(3).image.width(), 256);
    EXPECT_EQ(a->getImage(3).image.height(), 128);
    EXPECT_EQ(a->getImage(4).image.width(), 1024);
    ASSERT_TRUE(dialog->getSelection(library, slot));
    // Slot 3 is wide.png, the first image this call added.
    EXPECT_EQ(slot, 3);

    // The list places its thumbnails in idle time once it has its shown size.
    dialog->Show();
    for (int i = 0; i < 5; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
    EXPECT_TRUE(saveScreenshot(dialog.get(), screenshotPath("ZavokImageLibraryDlg.png")));
}

TEST_F(ImageLibraryDialogTest, RemovingKeepsTheOtherSlotsAndReportsEachRemovedOne)
{
    // The four pictures take slots 0 to 3, and the items removed are not neighbours, so a shift
    // after the first removal would show.
    add({writeImage(scratch, "p.png", 16, 16), writeImage(scratch, "q.png", 32, 16),
         writeImage(scratch, "r.png", 16, 32), writeImage(scratch, "s.png", 32, 32)});
    pick({0, 2});
    sendCommand(dialog->getRemoveButton(), wxEVT_BUTTON);
    // The reported slots are the original ones. If removal closed the gaps, r.png would have moved
    // to slot 1 by the time its turn came.
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}}));
    EXPECT_EQ(names(*a), (std::vector<std::string>{"-", "q.png", "-", "s.png"}));
    // From here on a list item is no longer its slot number: item 0 shows slot 1 and item 1 shows
    // slot 3.
    EXPECT_EQ(dialog->getItemToSlot(), (std::vector<int>{1, 3}));
    int library = -1, slot = -1;
    // The picked images are gone, so the dialog must not go on reporting one of their slots.
    EXPECT_FALSE(dialog->getSelection(library, slot));

    // A read-only library: no adding or removing.
    dialog->getLibraryChoice()->SetSelection(1);
    // SetSelection() sends no event in wxWidgets, so the change is announced by hand; otherwise
    // the dialog would keep showing the first library.
    sendCommand(dialog->getLibraryChoice(), wxEVT_CHOICE);
    EXPECT_FALSE(dialog->getAddButton()->IsEnabled());
    EXPECT_FALSE(dialog->getRemoveButton()->IsEnabled());
    // Copying only reads from the shown library, so it stays possible.
    EXPECT_TRUE(dialog->getCopyButton()->IsEnabled());
    dialog->getLibraryChoice()->SetSelection(0);
    sendCommand(dialog->getLibraryChoice(), wxEVT_CHOICE);
    EXPECT_TRUE(dialog->getAddButton()->IsEnabled());
}

TEST_F(ImageLibraryDialogTest, CopyOffersOnlyOtherWritableLibrariesAndCountsWhatItCopied)
{
    // The pictures have the same size but tints of 10 and 200, so the pixel comparison below would
    // notice if the copies were swapped.
    add({writeImage(scratch, "p.png", 16, 16, wxBITMAP_TYPE_PNG, 10),
         writeImage(scratch, "q.png", 16, 16, wxBITMAP_TYPE_PNG, 200)});
    std::vector<std::pair<std::wstring, std::string>> offered;
    // Answers the dialog that asks for the destination. It notes the choices offered and returns
    // the button id that closes the dialog.
    dialogs.other = [&](wxDialog* shown)
    {
        auto* params = dynamic_cast<ZavokParamsDlg*>(shown);
        EXPECT_NE(params, nullptr);
        // A lambda that returns a value cannot use ASSERT, so an unexpected dialog is recorded as
        // a failure and cancelled before the pointer is used.
        if (!params)
            return static_cast<int>(wxID_CANCEL);
        EXPECT_EQ(params->GetTitle(), "Destination library");
        const ParamDescriptor& d = params->getDescriptors().at(0);
        // any_cast needs the exact type and throws on another one. The label is a wide string and
        // the value a narrow one, unlike the narrow pairs used elsewhere for choices.
        offered = boost::any_cast<std::vector<std::pair<std::wstring, std::string>>>(
            d.at("choices"));
        EXPECT_EQ(boost::any_cast<std::string>(d.at("bind")), "dst_library");
        // Accepts without changing the value, so the copy goes to the destination preselected in
        // the dialog.
        return static_cast<int>(wxID_OK);
    };
    pick({0, 1});
    sendCommand(dialog->getCopyButton(), wxEVT_BUTTON);
    // A is the source and B is read-only, which leaves C.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].first, L"C");
    EXPECT_EQ(names(*c), (std::vector<std::string>{"p.png", "q.png"}));
    EXPECT_EQ(c->getImage(1).image.pixels(), a->getImage(1).image.pixels());
    EXPECT_EQ(dialogs.texts,
              std::vector<std::string>{"Note: Selected images has been copied to library \"C\"\n"
                                       "Images copied: 2"});
    EXPECT_EQ(dialog->getImageList()->GetItemCount(), 2); // still the source

    dialogs.texts.clear();
    // The selection still stands, so the same two images are copied again. C has both already, so
    // it stays at two slots and the note counts 0.
    sendCommand(dialog->getCopyButton(), wxEVT_BUTTON);
    EXPECT_EQ(c->size(), 2);
    EXPECT_EQ(dialogs.texts,
              std::vector<std::string>{"Note: Selected images has been copied to library \"C\"\n"
                                       "Images copied: 0"});

    // Without another writable library the copy says so and asks nothing.
    dialog->setLibraries({{L"A", a}, {L"B", b}});
    // An image is picked first, so the note that follows is about the missing destination and not
    // about an empty selection.
    pick({0});
    dialogs.texts.clear();
    // Emptied so that the choices from the earlier copy are not taken for a new question.
    offered.clear();
    sendCommand(dialog->getCopyButton(), wxEVT_BUTTON);
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(dialogs.texts,
              std::vector<std::string>{"Note: There is no other library that can take images."});
}

} // namespace
