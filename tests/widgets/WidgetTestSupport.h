#pragma once
// Small helpers of the window tests: descriptors in one line, a frame to host panels, and
// the commit paths of text fields driven without focus (unreliable under Xvfb).

#include "core/DescriptorList.h"
#include "widgets/StringDescriptorGUI.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <string>

namespace widgets_test
{

inline ParamDescriptor makeDescriptor(const std::string& bind, const std::string& type,
                                      const std::wstring& name, const boost::any& def)
{
    ParamDescriptor d;
    d["bind"] = bind;
    d["type"] = type;
    if (!name.empty())
        d["name"] = name;
    if (!def.empty())
        d["default"] = def;
    return d;
}

/// The deferred work of handlers (alternative switches, tree navigation) runs here.
inline void runPendingEvents()
{
    wxTheApp->ProcessPendingEvents();
}

/// Types into the field and commits it as leaving the field would.
template <class Editor> void typeAndCommit(Editor& editor, const wxString& text)
{
    editor.getTextCtrl()->ChangeValue(text);
    wxFocusEvent lost(wxEVT_KILL_FOCUS, editor.getTextCtrl()->GetId());
    lost.SetEventObject(editor.getTextCtrl());
    editor.onTextKillFocus(lost);
}

/// A frame that owns the windows of one test and goes with it.
class HostFrame
{
public:
    HostFrame() : frame(new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(600, 400)))
    {
    }
    ~HostFrame()
    {
        runPendingEvents();
        delete frame;
    }
    wxFrame* get() const { return frame; }

private:
    wxFrame* frame;
};

} // namespace widgets_test
