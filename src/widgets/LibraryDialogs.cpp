/*
 * Gives the library windows their file choosers and message boxes. The chooser and the source of
 * the user's folder each sit in a function-local static that a setter swaps, handing back the
 * previous one so that a caller can restore it. A chooser request goes to whichever function is
 * installed at that moment.
 */
#include "widgets/LibraryDialogs.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace ZavokInteractiveWidgets
{

namespace
{

wxArrayString toolkitFileDialog(const FileDialogRequest& request)
{
    wxFileDialog dialog(request.parent, request.message, request.folder, wxEmptyString,
                        request.wildcard, request.style, wxDefaultPosition, wxDefaultSize,
                        request.name);
    wxArrayString paths;
    if (dialog.ShowModal() != wxID_OK)
        return paths;
    // GetPath is meant for single selection only; a multiple choice has to be fetched as an array.
    if (request.style & wxFD_MULTIPLE)
        dialog.GetPaths(paths);
    else
        paths.Add(dialog.GetPath());
    return paths;
}

FileDialogFunction& installedFileDialog()
{
    static FileDialogFunction function = toolkitFileDialog;
    return function;
}

std::function<std::wstring()>& installedUserFilesFolder()
{
    static std::function<std::wstring()> folder;
    return folder;
}

} // namespace

std::function<std::wstring()> setUserFilesFolder(std::function<std::wstring()> folder)
{
    std::function<std::wstring()> previous = installedUserFilesFolder();
    installedUserFilesFolder() = std::move(folder);
    return previous;
}

wxString userFilesFolder()
{
    const std::function<std::wstring()>& source = installedUserFilesFolder();
    // Calling an empty std::function throws, so the source is tested first. The folder must also
    // exist, or the home folder is used.
    const wxString folder = source ? wxString(source()) : wxString();
    return !folder.empty() && wxDirExists(folder) ? folder : wxGetHomeDir();
}

FileDialogFunction setFileDialogFunction(FileDialogFunction function)
{
    FileDialogFunction previous = installedFileDialog();
    installedFileDialog() = function ? std::move(function) : FileDialogFunction(toolkitFileDialog);
    return previous;
}

wxArrayString showFileDialog(const FileDialogRequest& request)
{
    return installedFileDialog()(request);
}

wxString caseFoldedWildcard(const wxString& wildcard)
{
    // The '\0' escape character turns off wxSplit's and wxJoin's backslash handling, so
    // backslashes pass through unchanged.
    wxArrayString parts = wxSplit(wildcard, '|', '\0');
    // Descriptions sit at even positions and pattern lists at odd ones, so only the latter are
    // folded.
    for (size_t i = 1; i < parts.size(); i += 2)
    {
        wxArrayString patterns = wxSplit(parts[i], ';', '\0');
        // Twins go into a copy, so the loop does not walk an array that is growing. "*.a;*.A"
        // stays as it is, since the twin is already there.
        wxArrayString folded = patterns;
        for (const wxString& pattern : patterns)
        {
            const wxString upper = pattern.Upper();
            if (upper != pattern && folded.Index(upper) == wxNOT_FOUND)
                folded.Add(upper);
        }
        parts[i] = wxJoin(folded, ';', '\0');
    }
    return wxJoin(parts, '|', '\0');
}

int libraryMessageBox(const wxString& text, const wxString& caption, long style,
                      wxWindow* parent)
{
    return wxMessageBox(text, caption, style | wxCENTRE, parent);
}

} // namespace ZavokInteractiveWidgets
