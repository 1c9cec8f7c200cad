#pragma once
// The small dialogs the library windows open: file choosers (behind one replaceable function,
// so tests can hand in paths) and message boxes, plus the wildcards GTK needs.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>

class wxWindow;

namespace ZavokInteractiveWidgets
{

/// What a library window asks of a file chooser.
struct FileDialogRequest
{
    wxWindow* parent = nullptr;
    wxString message;
    wxString wildcard;
    long style = 0; ///< wxFD_OPEN / wxFD_SAVE, wxFD_MULTIPLE, wxFD_OVERWRITE_PROMPT
    wxString name;  ///< the dialog's window name
    wxString folder; ///< where it opens; empty for the toolkit's choice
};

/// Shows a chooser for the request; the chosen paths, empty when cancelled.
typedef std::function<wxArrayString(const FileDialogRequest&)> FileDialogFunction;

/// Replaces the chooser every library window uses; returns the previous one. An empty
/// function restores the toolkit's modal file dialog. GUI thread only.
FileDialogFunction setFileDialogFunction(FileDialogFunction function);

/// Runs the installed chooser.
wxArrayString showFileDialog(const FileDialogRequest& request);

/// Where the owner of the windows wants choosers of the user's own files to open (the
/// project's folder, else the user's); returns the previous source. GUI thread only.
std::function<std::wstring()> setUserFilesFolder(std::function<std::wstring()> folder);

/// That folder; the home folder while no owner gave one. Never the working folder, which is
/// the program's.
wxString userFilesFolder();

/// GTK matches file patterns case-sensitively: every pattern list of the wildcard
/// ("Text|*.a;*.b|...") gets the upper-case twin of each pattern ("*.a;*.b;*.A;*.B").
wxString caseFoldedWildcard(const wxString& wildcard);

/// A centred message box without parent unless one is given; returns wxOK, wxYES or wxNO as
/// wxMessageBox does.
int libraryMessageBox(const wxString& text, const wxString& caption, long style,
                      wxWindow* parent = nullptr);

} // namespace ZavokInteractiveWidgets
