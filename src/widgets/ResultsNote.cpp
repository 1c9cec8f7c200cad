#include "widgets/ResultsNote.h"

#include <wx/colour.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <utility>

namespace ZavokInteractiveWidgets
{

const char* const kResultsNoteName = "resultsNote";

namespace
{

// GUI thread only, as the windows are.
std::map<const wxWindow*, std::function<wxString()>>& noteSources()
{
    static std::map<const wxWindow*, std::function<wxString()>> sources;
    return sources;
}

struct NoteRow
{
    int wrapWidth = -1; ///< the width the note breaks at; -1: none
    wxString note;      ///< as given, before it was broken into lines
};

/// The windows that show a note.
std::map<wxWindow*, NoteRow>& noteWindows()
{
    static std::map<wxWindow*, NoteRow> windows;
    return windows;
}

} // namespace

void setResultsNoteSource(wxWindow* form, std::function<wxString()> source)
{
    if (!form)
        return;
    auto& sources = noteSources();
    const bool known = sources.count(form) != 0;
    if (!source)
    {
        sources.erase(form);
        return;
    }
    sources[form] = std::move(source);
    if (!known)
        form->Bind(wxEVT_DESTROY,
                   [form](wxWindowDestroyEvent& event)
                   {
                       if (event.GetEventObject() == form)
                           noteSources().erase(form);
                       event.Skip();
                   });
}

wxString resultsNoteFor(const wxWindow* window)
{
    const auto& sources = noteSources();
    for (const wxWindow* w = window; w; w = w->GetParent())
    {
        const auto found = sources.find(w);
        if (found != sources.end())
            return found->second ? found->second() : wxString();
    }
    return wxString();
}

bool showResultsNote(wxWindow& window, int wrapWidth)
{
    auto& shown = noteWindows();
    if (shown.find(&window) == shown.end())
    {
        wxWindow* self = &window;
        window.Bind(wxEVT_DESTROY,
                    [self](wxWindowDestroyEvent& event)
                    {
                        if (event.GetEventObject() == self)
                            noteWindows().erase(self);
                        event.Skip();
                    });
    }
    NoteRow& row = shown[&window];
    const bool rewrap = row.wrapWidth != wrapWidth;
    row.wrapWidth = wrapWidth;
    wxSizer* sizer = window.GetSizer();
    if (!sizer)
        return false;
    const wxString note = resultsNoteFor(&window);
    auto* text = dynamic_cast<wxStaticText*>(window.FindWindow(kResultsNoteName));
    if (!text && note.empty())
        return false;
    if (!text)
    {
        text = new wxStaticText(&window, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                kResultsNoteName);
        // Red: the figures below are not current.
        text->SetForegroundColour(wxColour(160, 0, 0));
        sizer->Insert(0, text, 0, wxALL, 8);
    }
    if (row.note == note && !rewrap && text->IsShown() == !note.empty())
        return false;
    row.note = note;
    int width = wrapWidth;
    if (width <= 0 && !note.empty())
    {
        // A window of its own: the note breaks at the width of what is below it, or of the
        // window when that is wider. It never widens the window, so at its smallest it is whole.
        sizer->Show(text, false);
        width = std::max(sizer->CalcMin().x, window.GetClientSize().x);
    }
    text->SetLabel(note);
    if (width > 0)
        text->Wrap(std::max(1, width - 16));
    sizer->Show(text, !note.empty());
    window.Layout();
    if (wrapWidth > 0)
        return true;
    // A smallest size its maker set before the note came would cut what is below the note:
    // it grows to the rows' needs.
    const wxSize smallest = window.GetMinClientSize();
    if (smallest.x > 0 || smallest.y > 0)
    {
        const wxSize needed = sizer->CalcMin();
        window.SetMinClientSize(
            wxSize(std::max(smallest.x, needed.x), std::max(smallest.y, needed.y)));
    }
    // Grown only: the window keeps a size the user or its maker gave it when that is larger.
    const wxSize fitting = sizer->ComputeFittingWindowSize(&window);
    const wxSize size = window.GetSize();
    window.SetSize(std::max(size.x, fitting.x), std::max(size.y, fitting.y));
    window.Layout();
    return true;
}

void refreshResultsNotes()
{
    // A copy: showing a note never adds a window, but a window may go meanwhile.
    const std::map<wxWindow*, NoteRow> shown = noteWindows();
    for (const auto& entry : shown)
        if (noteWindows().count(entry.first) != 0)
            showResultsNote(*entry.first, entry.second.wrapWidth);
}

} // namespace ZavokInteractiveWidgets
