/*
 * Builds the controls of an image library dialog and routes their events to virtual handlers. The
 * constructor creates the controls, stacks them in a vertical sizer and then binds five events;
 * the destructor takes the same bindings off through the same helper. The handlers here only skip
 * their event, so a derived class gives them behaviour by overriding them. OK and Cancel get no
 * handler in this class.
 */
#include "widgets/ZavokImageLibraryDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

namespace ZavokInteractiveWidgets
{

ZavokImageLibraryDlgBase::ZavokImageLibraryDlgBase(wxWindow* parent, wxWindowID id,
                                                   const wxString& title,
                                                   const wxPoint& position, const wxSize& size,
                                                   long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // Default sizes for both bounds set neither a minimum nor a maximum size.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(0, 10, 0, wxEXPAND, 5);
    m_libraryChoice = new wxChoice(this, wxID_ANY);
    main->Add(m_libraryChoice, 0, wxEXPAND | wxALL, 5);
    // GTK's list control fills an auto-arranged icon view column by column and scrolls
    // sideways when the thumbnails do not fit.
    m_imageList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_ICON | wxLC_AUTOARRANGE);
    // Painting goes to a buffer first, which cuts flicker while many thumbnails are redrawn.
    m_imageList->SetDoubleBuffered(true);
    // The only entry of the main sizer with proportion 1: extra dialog height goes to the
    // thumbnails.
    main->Add(m_imageList, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_addButton = new wxButton(this, wxID_ANY, _("Add"));
    row->Add(m_addButton, 1, wxEXPAND | wxALL, 5);
    m_removeButton = new wxButton(this, wxID_ANY, _("Remove"));
    row->Add(m_removeButton, 1, wxEXPAND | wxALL, 5);
    main->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_copyButton = new wxButton(this, wxID_ANY, _("Copy to other library"));
    main->Add(m_copyButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_staticLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxLI_HORIZONTAL);
    main->Add(m_staticLine, 0, wxEXPAND | wxALL, 5);
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    main->Add(m_dialogButtons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Not fitted: the dialog keeps its given size; centred.
    SetSizer(main);
    Layout();
    Centre(wxBOTH);

    // Comes last because connectEvents reads the control pointers, which must all be set by then.
    connectEvents(true);
}

ZavokImageLibraryDlgBase::~ZavokImageLibraryDlgBase()
{
    // The child windows still exist here: the wxWindow base destructor deletes them after this
    // body.
    connectEvents(false);
}

// One list serves both directions, so each binding is removed with the same event, method and
// object it was made with. A new event needs a line here only. The methods are virtual, so an
// override in a derived dialog receives the event.
void ZavokImageLibraryDlgBase::connectEvents(bool bind)
{
    layout::connect(bind, m_libraryChoice, wxEVT_CHOICE,
                    &ZavokImageLibraryDlgBase::onLibraryChoice, this);
    layout::connect(bind, m_imageList, wxEVT_LIST_ITEM_SELECTED,
                    &ZavokImageLibraryDlgBase::onItemSelected, this);
    layout::connect(bind, m_addButton, wxEVT_BUTTON, &ZavokImageLibraryDlgBase::onAddImage, this);
    layout::connect(bind, m_removeButton, wxEVT_BUTTON,
                    &ZavokImageLibraryDlgBase::onRemoveImages, this);
    layout::connect(bind, m_copyButton, wxEVT_BUTTON,
                    &ZavokImageLibraryDlgBase::onCopyToLibrary, this);
}

// Skip lets the search for handlers go on after this one, here and in the four handlers below.
void ZavokImageLibraryDlgBase::onLibraryChoice(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokImageLibraryDlgBase::onItemSelected(wxListEvent& event)
{
    event.Skip();
}
void ZavokImageLibraryDlgBase::onAddImage(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokImageLibraryDlgBase::onRemoveImages(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokImageLibraryDlgBase::onCopyToLibrary(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
