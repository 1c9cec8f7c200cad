#pragma once
// One page of the script editor's source notebook: a styled text control set up for Python
// (line numbers, folding, syntax colours, no wrapping) and the name of the script it shows.

#include <wx/panel.h>

#include <string>

class wxStyledTextCtrl;
class wxStyledTextEvent;

namespace ScriptEditor
{

/// The lexer's keyword list 0: the keywords of Python 3.
const wxString& pythonKeywords();

class SourcePage : public wxPanel
{
public:
    explicit SourcePage(wxWindow* parent);
    ~SourcePage() override;

    /// Replaces the whole text as one ordinary edit: an undo brings the previous text back.
    void setText(const wxString& text);
    void getText(wxString& text) const;

    /// The script's name ("simulation.py"); empty until the editor sets it.
    std::string scriptName;
    /// The editing control, a child of the page.
    wxStyledTextCtrl* textControl;

private:
    void onMarginClick(wxStyledTextEvent& event);
    void onKeyDown(wxKeyEvent& event);
};

} // namespace ScriptEditor
