#pragma once
// The window of a tree library: a frame (Frame = wxFrame) holding one panel. Its roots are
// read when it is created, or taken as they are in memory from the window it replaces
// (`carried`); the tree writes the writable ones back when it is destroyed.

#include "widgets/ZavokTreeLibraryPanel.h"

#include <wx/frame.h>
#include <wx/toplevel.h>

#include <boost/function.hpp>

#include <algorithm>
#include <vector>

namespace ZavokInteractiveWidgets
{

template <class Frame, class T> class ZavokTreeLibraryWidget : public Frame
{
public:
    typedef ZavokTreeLibraryPanel<T> Panel;
    typedef typename Panel::Tree::Files Files;

    /// The window installs no fallback reader.
    ZavokTreeLibraryWidget(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style,
                           boost::function<void()> closeCallback_,
                           typename Panel::send_to_scene_t sendToScene,
                           typename Panel::get_item_value_t getItemValue,
                           typename Panel::get_every_item_t getEveryItem,
                           typename Files::text_load_hook_t textLoadHook,
                           typename Files::binary_load_hook_t binaryLoadHook,
                           typename Files::text_save_hook_t textSaveHook,
                           typename Files::binary_save_hook_t binarySaveHook,
                           const wxString& libraryTitle, const std::vector<TreeLibraryRoot>& roots,
                           const Files* carried = nullptr)
        : Frame(parent, id, title, pos, size, style, "frame"), closeCallback(closeCallback_)
    {
        panel = new Panel(this, wxID_ANY, 0, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          "ZavokTreeLibraryPanel");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND, 0);
        this->SetSizer(sizer);
        panel->setCallbacks(sendToScene, getItemValue, getEveryItem, textLoadHook,
                            binaryLoadHook, textSaveHook, binarySaveHook,
                            typename Files::fallback_reader_t());
        panel->getTree()->setRoots(libraryTitle, roots, carried);
        this->Layout();
        sizer->SetSizeHints(this);
        // A size the owner asks for wins over the fitted one, never below the minimum.
        if (size != wxDefaultSize)
            this->SetSize(size.x > 0 ? std::max(size.x, this->GetMinSize().x) : -1,
                          size.y > 0 ? std::max(size.y, this->GetMinSize().y) : -1);
        this->Bind(wxEVT_CLOSE_WINDOW, &ZavokTreeLibraryWidget::OnClose, this);
    }

    Panel* getPanel() const { return panel; }

    /// Runs the close callback, brings the owner's window to the front and closes as usual.
    void OnClose(wxCloseEvent& event)
    {
        if (closeCallback)
            closeCallback();
        if (wxWindow* parent = this->GetParent())
            if (wxWindow* top = wxGetTopLevelParent(parent))
                top->Raise();
        event.Skip();
    }

private:
    Panel* panel = nullptr;
    boost::function<void()> closeCallback;
};

} // namespace ZavokInteractiveWidgets
