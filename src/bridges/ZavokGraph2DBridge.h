#pragma once
// The common base of the bridges between a side panel and the editing manager of its drawing
// stage: holds the manager, the owner's change callback and the panel, and forwards Undo and
// Redo. Derived bridges connect their handlers to the panel's events.

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace ky
{
namespace geometry
{
template <class T> class Graph2DGUIManagerBase;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

template <class T> class ZavokGraph2DBridge : public wxEvtHandler
{
public:
    typedef ky::geometry::Graph2DGUIManagerBase<T> manager_t;

    explicit ZavokGraph2DBridge(wxWindow* panel_) : panel(panel_) {}
    ~ZavokGraph2DBridge() override
    {
        changeCallback.clear();
        guiManager.reset();
    }

    virtual void setGUIManager(boost::shared_ptr<manager_t> manager) { guiManager = manager; }
    /// Without a manager (before the first view is built) there is nothing to step.
    virtual void undo()
    {
        if (guiManager)
            guiManager->undo();
    }
    virtual void redo()
    {
        if (guiManager)
            guiManager->redo();
    }

    void setChangeCallback(boost::function<void()> callback) { changeCallback = callback; }
    const boost::shared_ptr<manager_t>& getGUIManager() const { return guiManager; }
    /// Null once the panel is gone.
    wxWindow* getPanel() const { return panel.get(); }

protected:
    boost::shared_ptr<manager_t> guiManager;
    boost::function<void()> changeCallback;
    /// Not owned (the window layout owns it); weak so a bridge outliving it does not touch it.
    wxWeakRef<wxWindow> panel;
};

} // namespace ZavokInteractiveWidgets
