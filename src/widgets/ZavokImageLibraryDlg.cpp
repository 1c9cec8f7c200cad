/*
 * Shows one image library at a time as thumbnails and lets the user add, remove, copy or pick
 * images. setLibraries and onLibraryChoice lead to fillList, which rebuilds the list together with
 * the two maps between list positions and library slots. The picked image is held as
 * currentLibrary and currentItem, and getSelection turns that pair into a slot after checking it
 * against the present state. Positions hold only until the next fillList, so handlers that rebuild
 * the list must reset or restore the pick afterwards.
 */
#include "widgets/ZavokImageLibraryDlg.h"

#include "widgets/ImageImport.h"
#include "widgets/LibraryDialogs.h"
#include "widgets/ZavokParamsDlg.h"

#include "core/Translate.h"
#include "heat_conduction_2d/ImageLibrary.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>

#include <boost/any.hpp>

#include <cstring>
#include <string>
#include <utility>

namespace ZavokInteractiveWidgets
{

namespace
{

// Used for both the image list and the bitmaps put into it, which must agree in size.
constexpr int thumbnailSide = 90;

/// A thumbnail of the slot's image; a plain grey square for an image without RGB pixels.
wxBitmap thumbnail(const ky::image::bmp_image& source)
{
    const int bytes = ky::image::bmp_image::bytesPerPixel(source.format());
    const long long pixels = static_cast<long long>(source.width()) * source.height();
    // Besides formats below three bytes per pixel, this rejects empty sizes and buffers too short
    // for the copy loop below. The product is taken in long long: 50000 x 50000 is 2,500,000,000,
    // more than a 32-bit int can hold.
    if (bytes < 3 || pixels <= 0 ||
        static_cast<long long>(source.pixels().size()) < pixels * bytes)
    {
        wxImage grey(thumbnailSide, thumbnailSide);
        grey.SetRGB(wxRect(0, 0, thumbnailSide, thumbnailSide), 128, 128, 128);
        return wxBitmap(grey);
    }
    // The false skips clearing the pixels, since the loop overwrites every one of them.
    wxImage image(source.width(), source.height(), false);
    unsigned char* rgb = image.GetData();
    const unsigned char* from = source.pixels().data();
    // Copies the first three bytes of each pixel in stored order and drops a fourth. With four
    // bytes per pixel, pixel 2 is read at offset 8 and written at offset 6.
    for (long long i = 0; i < pixels; ++i)
        std::memcpy(rgb + 3 * i, from + bytes * i, 3);
    // Stretches to a square without keeping proportions: a 180 x 90 image is halved in width only.
    image.Rescale(thumbnailSide, thumbnailSide, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}

void note(const wxString& text, const wxString& caption, long icon)
{
    libraryMessageBox(text, caption, wxOK | icon);
}

} // namespace

ZavokImageLibraryDlg::ZavokImageLibraryDlg(wxWindow* parent, RemovalCallback removalCallback_)
    : ZavokImageLibraryDlgBase(parent, wxID_ANY, _("Image library")),
      removalCallback(std::move(removalCallback_))
{
    thumbnails = new wxImageList(thumbnailSide, thumbnailSide, true);
    // AssignImageList hands ownership to the control, unlike SetImageList, so the dialog keeps
    // using the pointer but must not delete it.
    m_imageList->AssignImageList(thumbnails, wxIMAGE_LIST_NORMAL);
}

ZavokImageLibraryDlg::~ZavokImageLibraryDlg() = default;

void ZavokImageLibraryDlg::setLibraries(const std::vector<ImageLibraryEntry>& entries)
{
    libraries = entries;
    currentLibrary = -1;
    currentItem = -1;
    m_libraryChoice->Clear();
    for (const ImageLibraryEntry& entry : libraries)
        m_libraryChoice->Append(wxString(entry.name));
    if (!libraries.empty())
        m_libraryChoice->SetSelection(0);
    // SetSelection sends no event, so the handler is called directly. With no libraries the
    // selection is wxNOT_FOUND, and the handler just empties the list.
    wxCommandEvent chosen(wxEVT_CHOICE, m_libraryChoice->GetId());
    chosen.SetInt(m_libraryChoice->GetSelection());
    onLibraryChoice(chosen);
}

bool ZavokImageLibraryDlg::getSelection(int& library, int& slot) const
{
    // Everything is checked again on each call, because the pick can outlive the list or library
    // it was made in. On false, both output arguments are left untouched.
    if (currentLibrary < 0 || currentItem < 0 ||
        currentLibrary >= static_cast<int>(libraries.size()) ||
        currentItem >= static_cast<int>(itemToSlot.size()))
        return false;
    const auto& lib = libraries[static_cast<std::size_t>(currentLibrary)].library;
    const int s = itemToSlot[static_cast<std::size_t>(currentItem)];
    if (!lib || s < 0 || s >= lib->size())
        return false;
    library = currentLibrary;
    slot = s;
    return true;
}

void ZavokImageLibraryDlg::fillList(int library)
{
    // Clearing comes before any check, so an invalid index gives an empty list with empty maps;
    // fillList(-1) is used for just that.
    itemToSlot.clear();
    slotToItem.clear();
    m_imageList->DeleteAllItems();
    thumbnails->RemoveAll();
    if (library < 0 || library >= static_cast<int>(libraries.size()))
        return;
    const auto& lib = libraries[static_cast<std::size_t>(library)].library;
    if (!lib)
        return;
    for (int slot = 0; slot < lib->size(); ++slot)
    {
        // Free slots are left out, so positions and slots drift apart. With slots 0, 2 and 5 in
        // use, the items are 0, 1 and 2, itemToSlot[2] is 5 and slotToItem[5] is 2.
        if (!lib->isSlotUsed(slot))
            continue;
        const ky::image::ImageLibraryEntry& entry = lib->getImage(slot);
        // Taken before push_back, so the list position equals the index in itemToSlot.
        const int item = static_cast<int>(itemToSlot.size());
        slotToItem[slot] = item;
        itemToSlot.push_back(slot);
        const int image = thumbnails->Add(thumbnail(entry.image));
        m_imageList->InsertItem(item, wxString::FromUTF8(entry.identity.name), image);
    }
}

std::vector<long> ZavokImageLibraryDlg::selectedItems() const
{
    std::vector<long> items;
    // Starting from -1 includes the first item. The positions are gathered into a vector, so
    // callers can change the library while working through them.
    for (long item = m_imageList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
         item != -1; item = m_imageList->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        items.push_back(item);
    return items;
}

void ZavokImageLibraryDlg::onLibraryChoice(wxCommandEvent& event)
{
    event.Skip();
    currentItem = -1;
    currentLibrary = -1;
    fillList(-1);
    const int k = m_libraryChoice->GetSelection();
    if (k < 0 || k >= static_cast<int>(libraries.size()))
        return;
    fillList(k);
    // The library is current again but currentItem is still -1, so getSelection returns false
    // until a thumbnail is chosen.
    currentLibrary = k;
    const auto& lib = libraries[static_cast<std::size_t>(k)].library;
    const bool writable = lib && !lib->isReadOnly();
    m_addButton->Enable(writable);
    m_removeButton->Enable(writable);
}

void ZavokImageLibraryDlg::onItemSelected(wxListEvent& event)
{
    event.Skip();
    // Read from the choice control because removing images resets currentLibrary to -1; the next
    // click restores it. When several thumbnails are selected, the pick is the one reported last.
    currentLibrary = m_libraryChoice->GetSelection();
    currentItem = static_cast<int>(event.GetIndex());
}

void ZavokImageLibraryDlg::onAddImage(wxCommandEvent& event)
{
    event.Skip();
    const int k = m_libraryChoice->GetSelection();
    if (k < 0 || k >= static_cast<int>(libraries.size()) || !libraries[k].library)
        return;
    ky::image::ImageLibrary& lib = *libraries[static_cast<std::size_t>(k)].library;
    const wxString tabs = "\t\t\t\t\t\t";
    FileDialogRequest request;
    request.parent = this;
    request.message = _("Select a file");
    request.style = wxFD_OPEN | wxFD_MULTIPLE;
    request.name = "filedlg";
    // wxWidgets reads a wildcard as description and pattern pairs separated by bars, with
    // semicolons between the patterns of one pair.
    request.wildcard = caseFoldedWildcard(
        _("jpeg files (*.jpeg)") + "|*.jpg;*.jpeg|" + tabs + _("bmp files (*.bmp)") + "|*.bmp|" +
        tabs + _("png files (*.png)") + "|*.png|" + tabs + _("tga files (*.tga)") + "|*.tga|" +
        tabs + _("gif files (*.gif)") + "|*.gif");
    // An empty result skips the loop and changes nothing.
    const wxArrayString paths = showFileDialog(request);
    int firstSlot = -1;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        const ImageImportResult imported = importImageFile(paths[i]);
        if (!imported.ok)
        {
            // Stops at the first file that fails; files imported before it stay in the library and
            // in the list.
            note(imported.error, _("Error"), wxICON_ERROR);
            return;
        }
        for (const wxString& warning : imported.warnings)
            note(warning, _("Warning"), wxICON_WARNING);
        const int slot = lib.addImage(imported.image, imported.identity, false);
        if (i == 0)
            firstSlot = slot;
        // Rebuilding drops the selection and renumbers the items, so the selection is set again
        // below after every file.
        fillList(k);
        currentLibrary = k;
        // The first file's thumbnail stays chosen, also after the later files rebuilt the
        // list (a reused free slot can move it).
        const auto found = slotToItem.find(firstSlot);
        if (firstSlot != -1 && found != slotToItem.end())
        {
            m_imageList->SetItemState(found->second, wxLIST_STATE_SELECTED,
                                      wxLIST_STATE_SELECTED);
            // Set directly as well, so that getSelection does not depend on the list's selection
            // event.
            currentItem = found->second;
        }
    }
}

void ZavokImageLibraryDlg::onRemoveImages(wxCommandEvent& event)
{
    event.Skip();
    int library = -1, slot = -1;
    if (!getSelection(library, slot))
        return;
    ky::image::ImageLibrary& lib = *libraries[static_cast<std::size_t>(library)].library;
    if (lib.isReadOnly())
        return;
    // itemToSlot is not rebuilt until the loop ends, so the gathered positions keep naming the
    // same slots while images disappear. With itemToSlot {0, 2, 5}, items 0 and 2 remove slots 0
    // and 5.
    for (long item : selectedItems())
    {
        int l = -1, s = -1;
        // Asked again on every pass because the callback runs in between; the loop ends once the
        // pick no longer resolves.
        if (!getSelection(l, s) || item < 0 || item >= static_cast<long>(itemToSlot.size()))
            break;
        const int target = itemToSlot[static_cast<std::size_t>(item)];
        if (target < 0 || target >= lib.size() || !lib.isSlotUsed(target))
            continue;
        lib.removeImage(target);
        if (removalCallback)
            removalCallback(library, target);
    }
    fillList(library);
    // After the rebuild the old position could name a different image, so the pick is dropped.
    currentLibrary = -1;
    currentItem = -1;
}

void ZavokImageLibraryDlg::onCopyToLibrary(wxCommandEvent& event)
{
    event.Skip();
    int source = -1, slot = -1;
    if (!getSelection(source, slot))
        return;
    // Each choice pairs a display name with the index into libraries as text, so equal names stay
    // distinct. With four libraries, source 1 and library 2 read-only, the values are "0" and "3",
    // and "3" is the default.
    std::vector<std::pair<std::wstring, std::string>> choices;
    for (std::size_t i = 0; i < libraries.size(); ++i)
        if (static_cast<int>(i) != source && libraries[i].library &&
            !libraries[i].library->isReadOnly())
            choices.emplace_back(libraries[i].name, std::to_string(i));
    if (choices.empty())
    {
        note(_("There is no other library that can take images."), _("Note"),
             wxICON_INFORMATION);
        return;
    }

    ParamDescriptor descriptor;
    descriptor["name"] = ky::translate("Destination library");
    // The same key is looked up in the dialog's values below; the two have to match.
    descriptor["bind"] = std::string("dst_library");
    descriptor["type"] = std::string("choice");
    descriptor["choices"] = choices;
    descriptor["default"] = choices.back().second;
    parameter_map_t values;
    ZavokParamsDlg dialog(this, ParameterVector{descriptor}, values, ControlsStyle(),
                          ky::translate("Destination library"),
                          boost::shared_ptr<ky::UnitsManager>());
    dialog.SetTitle(_("Destination library"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Stays at the default if the result lacks the key or holds another type; the pointer form of
    // any_cast returns null instead of throwing.
    std::string chosen = choices.back().second;
    const parameter_map_t& result = dialog.getValues();
    const auto found = result.find("dst_library");
    if (found != result.end())
        if (const std::string* value = boost::any_cast<std::string>(&found->second))
            chosen = *value;
    // The size serves as the "no match" mark. std::stoul sees only strings made by std::to_string
    // above, so it does not throw here.
    std::size_t destinationIndex = libraries.size();
    for (const auto& choice : choices)
        if (choice.second == chosen)
            destinationIndex = static_cast<std::size_t>(std::stoul(choice.second));
    if (destinationIndex >= libraries.size())
        return;
    ky::image::ImageLibrary& destination = *libraries[destinationIndex].library;
    const ky::image::ImageLibrary& from = *libraries[static_cast<std::size_t>(source)].library;

    int copied = 0;
    for (long item : selectedItems())
    {
        int l = -1, s = -1;
        if (!getSelection(l, s) || item < 0 || item >= static_cast<long>(itemToSlot.size()))
            break;
        const int fromSlot = itemToSlot[static_cast<std::size_t>(item)];
        if (fromSlot < 0 || fromSlot >= from.size())
            continue;
        const ky::image::ImageLibraryEntry& entry = from.getImage(fromSlot);
        // Looked up before adding, because afterwards the identity could be found in either case.
        // An image already present is still passed to addImage but not counted: with three
        // selected and one already there, at most 2 are reported.
        bool present = false;
        for (int d = 0; d < destination.size() && !present; ++d)
            present = destination.isSlotUsed(d) && destination.getImage(d).identity == entry.identity;
        if (destination.addImage(entry.image, entry.identity, false) != -1 && !present)
            ++copied;
    }
    note(_("Selected images has been copied to library") + " \"" +
             wxString(libraries[destinationIndex].name) + "\"\n" +
             wxString::Format(_("Images copied: %d"), copied),
         _("Note"), wxICON_INFORMATION);
}

} // namespace ZavokInteractiveWidgets
