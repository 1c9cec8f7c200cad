#pragma once
// The texture picker of the construction materials: one of a set of image libraries shown as
// 90 x 90 thumbnails; images are added from files (importImageFile), removed, or copied into
// another writable library, and one is picked with OK (getSelection). Changes reach the
// shared libraries at once; Cancel only means that nothing was picked.

#include "widgets/ZavokImageLibraryDlgBase.h"
#include "widgets_core/MaterialLibrary.h"

#include <boost/function.hpp>

#include <map>
#include <vector>

class wxImageList;

namespace ZavokInteractiveWidgets
{

class ZavokImageLibraryDlg : public ZavokImageLibraryDlgBase
{
public:
    /// Called with (library index, slot) for every image removed.
    typedef boost::function<void(int library, int slot)> RemovalCallback;

    ZavokImageLibraryDlg(wxWindow* parent, RemovalCallback removalCallback = RemovalCallback());
    ~ZavokImageLibraryDlg() override;

    /// Shows the names in the choice and the first library, if any.
    void setLibraries(const std::vector<ImageLibraryEntry>& entries);

    /// The picked (library, slot); false when no thumbnail is chosen or it is gone.
    bool getSelection(int& library, int& slot) const;

    /// The list position -> slot of the shown library.
    const std::vector<int>& getItemToSlot() const { return itemToSlot; }
    int getCurrentLibrary() const { return currentLibrary; }
    int getCurrentItem() const { return currentItem; }

    // The handlers, public so that tests can send their events.
    void onLibraryChoice(wxCommandEvent& event) override;
    void onItemSelected(wxListEvent& event) override;
    void onAddImage(wxCommandEvent& event) override;
    void onRemoveImages(wxCommandEvent& event) override;
    void onCopyToLibrary(wxCommandEvent& event) override;

    wxChoice* getLibraryChoice() const { return m_libraryChoice; }
    wxListCtrl* getImageList() const { return m_imageList; }
    wxButton* getAddButton() const { return m_addButton; }
    wxButton* getRemoveButton() const { return m_removeButton; }
    wxButton* getCopyButton() const { return m_copyButton; }

private:
    void fillList(int library);
    std::vector<long> selectedItems() const;

    std::vector<ImageLibraryEntry> libraries;
    std::vector<int> itemToSlot;
    std::map<int, int> slotToItem;
    int currentLibrary = -1;
    int currentItem = -1;
    wxImageList* thumbnails = nullptr; ///< owned by the list control
    RemovalCallback removalCallback;
};

} // namespace ZavokInteractiveWidgets
