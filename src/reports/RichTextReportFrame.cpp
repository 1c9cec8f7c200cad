// The report window's lifecycle: construction, the two pages, template files, favourites,
// the project hooks and report generation.

#include "reports/RichTextReportFrame.h"

#include "core/FileExtension.h"
#include "core/ScopedTranslator.h"
#include "reports/ReleasedTemplates.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextInsertion.h"
#include "reports_core/TemplateLanguage.h"
#include "reports_core/TemplateScanner.h"
#include "widgets/FramedWindow.h"
#include "widgets/IconLoader.h"
#include "widgets/MessageDlgBase.h"
#include "widgets/ToolBarTools.h"
#include "wxbase/Platform.h"

#include <boost/make_shared.hpp>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cmdproc.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtexthtml.h>
#include <wx/richtext/richtextprint.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <optional>

namespace Termivo
{

namespace
{

// A template larger than this is refused rather than read into memory.
const wxFileOffset maxTemplateBytes = wxFileOffset(256) * 1024 * 1024;

// Folder names as well as language codes: language() returns one of them, templateLanguage() reads
// the templates below each, and shippedTemplate() accepts a favourite only from one of these
// folders.
const wchar_t* const reportLanguages[] = {L"it_IT", L"en_US"};

/// The templates shipped in "/Reports/Sporvex/<language>/", by file name; the favourites
/// list shows the name in the interface language (the catalogues' context "report template").
struct ShippedTemplate
{
    // Both the file name without ".xml" and the text looked up in the catalogues, so a change here
    // must be made in the folders and the translations too.
    const char* name;
};
const ShippedTemplate shippedTemplates[] = {
    {"report1"}, {"areas"}, {"boundary"}, {"isotherms"}, {"viewport"}};

/// The shipped template a favourite names, or null for a template of the user's.
const ShippedTemplate* shippedTemplate(const wxString& favourite)
{
    // Only the last three folders, the name and the extension count.
    // "/Reports/Sporvex/en_US/areas.xml" gives the folders Reports, Sporvex, en_US and the name
    // "areas", so it matches, and so does an absolute path with the same ending. The size test
    // comes before the indexing from the end, which needs three folders.
    const wxFileName file(favourite);
    const wxArrayString folders = file.GetDirs();
    if (file.GetExt() != "xml" || folders.size() < 3 ||
        folders[folders.size() - 3] != "Reports" || folders[folders.size() - 2] != "Sporvex" ||
        std::find(std::begin(reportLanguages), std::end(reportLanguages),
                  folders.back()) == std::end(reportLanguages))
        return nullptr;
    for (const ShippedTemplate& shipped : shippedTemplates)
        if (file.GetName() == shipped.name)
            return &shipped;
    return nullptr;
}

/// The rich-text formats the file dialogs offer, described in the interface language (the
/// toolkit's own list is half English: "HTML files").
wxString richTextFilter(bool save, wxArrayInt* types)
{
    // `types` gets one entry per filter, in the same order, so a filter index from the dialog can
    // be used directly as an index into it.
    wxString filter;
    for (wxList::compatibility_iterator node = wxRichTextBuffer::GetHandlers().GetFirst(); node;
         node = node->GetNext())
    {
        auto* handler = static_cast<wxRichTextFileHandler*>(node->GetData());
        if (!handler->IsVisible() || !(save ? handler->CanSave() : handler->CanLoad()))
            continue;
        if (!filter.empty())
            filter += "|";
        // An XML handler with the extension "xml" adds "XML files (*.xml)|*.xml" in English: the
        // description, a bar, then the pattern.
        filter += wxString::Format(_("%s files (*.%s)"), handler->GetName(),
                                   handler->GetExtension()) +
                  "|*." + handler->GetExtension();
        if (types)
            types->Add(handler->GetType());
    }
    return filter;
}

/// The plain-text handler, then HTML, then XML: the filter indexes of the file dialogs
/// count on this order.
void registerRichTextHandlers()
{
    // The handler list is shared by the whole program, so each format is added only when its type
    // is not there yet; a second window would otherwise register it twice. The buffer class owns
    // the handlers passed to it.
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_TEXT))
        wxRichTextBuffer::InitStandardHandlers();
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_HTML))
        wxRichTextBuffer::AddHandler(new wxRichTextHTMLHandler);
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}

/// The "please wait" box: the message dialog's layout without its check box.
class GeneratingMessage : public MessageDlgBase
{
public:
    GeneratingMessage(wxWindow* parent, const wxString& message, const wxString& caption)
        : MessageDlgBase(parent, wxID_ANY, caption)
    {
        // The text is set and the check box hidden before the layout, so that Fit() measures the
        // box as it will be shown; centring comes last because it needs the final size.
        m_messageText->SetLabel(message);
        m_doNotShowCheck->Hide();
        Layout();
        Fit();
        ZavokInteractiveWidgets::keepClientSize(*this);
        ZavokInteractiveWidgets::centreOnParent(*this);
    }
};

// Cancel gives an empty path and leaves `filterIndex` as it was. When saving, the dialog asks
// about overwriting, but only for the name as typed there.
wxString defaultChooseFile(wxWindow* parent, const wxString& folder, const wxString& title,
                           const wxString& wildcard, int& filterIndex, bool saving)
{
    wxFileDialog dialog(parent, title, folder, wxEmptyString, wildcard,
                        saving ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    dialog.SetFilterIndex(filterIndex);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    filterIndex = dialog.GetFilterIndex();
    return dialog.GetPath();
}

} // namespace

// The base class has built the controls when this body runs. A null `settings_` is replaced by an
// empty map of the frame's own, so the methods below use `settings` without a test. The program
// folder is the working directory at this moment; a later change of directory does not move the
// template paths.
RichTextReportFrame::RichTextReportFrame(
    const boost::shared_ptr<ReportTagFactory>& factory_,
    const boost::shared_ptr<parameter_map_t>& settings_,
    std::function<void(parameter_map_t&)> getReportParams_,
    std::function<void(const parameter_map_t&)> setReportParams_, wxWindow* parent, wxWindowID id,
    const wxString& title, const wxPoint& position, const wxSize& size, long style)
    // Modal over its parent whenever it is shown: the window manager keeps it above.
    : RichTextReportFrameBase(parent, id, title, position, size, style | wxFRAME_FLOAT_ON_PARENT),
      factory(factory_),
      settings(settings_ ? settings_ : boost::make_shared<parameter_map_t>()),
      savedTemplate(new wxRichTextBuffer), getReportParams(std::move(getReportParams_)),
      setReportParams(std::move(setReportParams_)), documentName(_("Untitled")),
      programFolder(wxGetCwd().ToStdWstring())
{
    registerRichTextHandlers();
    // The handlers below open their dialogs through these functions, not directly, so another
    // function can be put in place of each one. The start folder is asked for at each call, which
    // lets `dialogFolder` be set after construction.
    frameServices.chooseFile = [this](const wxString& t, const wxString& w, int& index, bool save)
    {
        const wxString folder = dialogFolder ? wxString(dialogFolder()) : wxString();
        return defaultChooseFile(this, folder, t, w, index, save);
    };
    frameServices.askText = [this](const wxString& prompt, const wxString& caption)
    { return wxGetTextFromUser(prompt, caption, wxEmptyString, this); };
    frameServices.showError = [this](const wxString& message, const wxString& caption)
    { wxMessageBox(message, caption, wxOK | wxICON_ERROR, this); };
    frameServices.confirm = [this](const wxString& message, const wxString& caption)
    { return wxMessageBox(message, caption, wxYES_NO | wxNO_DEFAULT, this) == wxYES; };
    frameServices.openUrl = [](const std::wstring& url)
    { return ky::platform::openInBrowser(url); };

    wxIcon icon;
    icon.CopyFromBitmap(
        ZavokInteractiveWidgets::loadIconBundle("Icons/richTextReport.png", wxSize(32, 32))
            .GetBitmap(wxSize(32, 32)));
    SetIcon(icon);

    Bind(wxEVT_RICHTEXT_STYLESHEET_REPLACING, &RichTextReportFrame::OnStyleSheetReplacing, this,
         wxID_ANY);
    Bind(wxEVT_TEXT_URL, &RichTextReportFrame::OnLinkClicked, this, wxID_ANY);

    // saveTemplateToStream() passes the buffer's flags to the writer, so this one makes the style
    // sheet part of the stream. The methods that copy another document into the buffer save and
    // restore the flags around the copy for the same reason.
    m_templateText->GetBuffer().SetHandlerFlags(m_templateText->GetBuffer().GetHandlerFlags() |
                                                wxRICHTEXT_HANDLER_INCLUDE_STYLESHEET);

    // The sheet must exist before the style controls and both editors are given its raw pointer
    // below. The frame owns it, and the destructor takes it away from them again.
    createStyleSheet();
    styleCombo = new wxRichTextStyleComboCtrl(m_toolBar, wxID_ANY, wxDefaultPosition,
                                              wxSize(150, -1), wxCB_READONLY);
    m_toolBar->AddControl(styleCombo);
    m_toolBar->Realize();

    m_templateText->SetStyleSheet(styleSheet.get());
    m_reportText->SetStyleSheet(styleSheet.get());
    styleCombo->SetStyleSheet(styleSheet.get());
    m_reportText->SetContextMenu(nullptr);
    // The combo and the style list both act on the template; the report's text is replaced at
    // every generation.
    styleCombo->SetRichTextCtrl(m_templateText);
    styleCombo->UpdateStyles();

    styleList =
        new wxRichTextStyleListCtrl(m_stylesPanel, wxID_ANY, wxDefaultPosition, wxSize(150, 400));
    m_stylesPanel->GetSizer()->Add(styleList, 1, wxEXPAND | wxALL, 0);
    styleList->SetStyleSheet(styleSheet.get());
    styleList->SetRichTextCtrl(m_templateText);
    styleList->UpdateStyles();

    // The toolkit puts the page number in place of @PAGENUM@ on each printed page.
    printing = boost::make_shared<ReportPrinting>(documentName, this);
    printing->SetFooterText(_("Page @PAGENUM@"), wxRICHTEXT_PAGE_ALL, wxRICHTEXT_PAGE_RIGHT);

    updateMenus();
    fillTemplateList();

    // The tools and their bitmaps change here, after the first Realize(), so the tool bar has to
    // be realized once more.
    ZavokInteractiveWidgets::replaceSeparatorTools(m_toolBar, {1094, 1095, 1096, 1097, 1098});
    ZavokInteractiveWidgets::rescaleToolBarBitmaps(m_toolBar, 16, 16);
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    m_toolBar->Realize();
    m_templatePanel->Layout();
    m_reportPanel->Layout();
    Layout();
    ZavokInteractiveWidgets::keepClientSize(*this);
}

RichTextReportFrame::~RichTextReportFrame()
{
    // The other windows are enabled again while this one still exists, so that one of them can
    // take the activation.
    modalDisabler.reset();
    Unbind(wxEVT_RICHTEXT_STYLESHEET_REPLACING, &RichTextReportFrame::OnStyleSheetReplacing, this,
           wxID_ANY);
    Unbind(wxEVT_TEXT_URL, &RichTextReportFrame::OnLinkClicked, this, wxID_ANY);
    // The controls go before the sheet they point at.
    if (styleCombo)
        styleCombo->SetStyleSheet(nullptr);
    if (styleList)
        styleList->SetStyleSheet(nullptr);
    m_templateText->SetStyleSheet(nullptr);
    m_reportText->SetStyleSheet(nullptr);
    // This buffer holds the same raw pointer whenever loadReport() has set a template aside.
    savedTemplate->SetStyleSheet(nullptr);
}

int RichTextReportFrame::insertImageId() const
{
    return m_insertImageId;
}
int RichTextReportFrame::insertTextBoxId() const
{
    return m_insertTextBoxId;
}
int RichTextReportFrame::insertTableId() const
{
    return m_insertTableId;
}

// The enabled state of the template page is the mark itself: loadReport() disables the page and
// Show(false) enables it again.
bool RichTextReportFrame::isReportMode() const
{
    return !m_templatePanel->IsEnabled();
}

// The setting is read at every call, so a change takes effect at the next load. A missing group, a
// missing value or a language not listed, such as "de_DE", gives "en_US".
wxString RichTextReportFrame::language()
{
    std::string value;
    if (const parameter_map_t* group = ky::findParameterMap("localization", *settings))
        ky::getStringParameter("language", *group, value);
    // The value names a folder: only the shipped languages may reach the path.
    for (const wchar_t* known : reportLanguages)
        if (wxString::FromUTF8(value) == known)
            return known;
    return "en_US";
}

// Compares the words of the current template with those of the shipped ones, gathered per
// language. The shipped texts are read at the first call and kept; a file that is missing or
// cannot be read adds nothing. The interface language is passed along as the last argument.
wxString RichTextReportFrame::templateLanguage()
{
    if (shippedTexts.empty())
        for (const wchar_t* known : reportLanguages)
            for (const ShippedTemplate& file : shippedTemplates)
            {
                wxString xml;
                wxLogNull quiet;
                wxFFile in(wxString(programFolder) + "/Reports/Sporvex/" + known + "/" +
                               file.name + ".xml",
                           "rb");
                // The shipped templates are small; anything else is not one of them.
                if (in.IsOpened() && in.Length() < 1024 * 1024 && in.ReadAll(&xml, wxConvUTF8))
                    shippedTexts[known] += templateXmlText(xml.ToStdWstring()) + L"\n";
            }
    // collectContainers() adds only what lies below its argument, so the buffer itself is put in
    // first. Text in boxes and table cells then counts as well.
    RichTextContainers containers{&m_templateText->GetBuffer()};
    collectContainers(&m_templateText->GetBuffer(), containers);
    std::wstring text;
    for (wxRichTextParagraphLayoutBox* container : containers)
        text += container->GetText().ToStdWstring() + L"\n";
    return Termivo::templateLanguage(text, shippedTexts, language().ToStdWstring());
}

// Every check and the whole parse come before the template is touched, so false means that nothing
// has changed. On success the control takes `path` as its file name; callers that load something
// other than the user's own file set the name again afterwards.
bool RichTextReportFrame::loadTemplateFile(const wxString& path, int type)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    const wxULongLong size = wxFileName::GetSize(path);
    // A size that cannot be read is refused like one that is too large. The limit itself,
    // 268435456 bytes, still passes.
    if (size == wxInvalidSize || size.GetValue() > static_cast<wxULongLong_t>(maxTemplateBytes))
        return false;
    // Read into a buffer of its own first: a file that does not parse leaves the template
    // as it was. The loaded file's style sheet is not taken (the window keeps its own).
    wxRichTextBuffer loaded;
    loaded.SetHandlerFlags(0);
    bool ok = false;
    {
        // Keeps the toolkit from showing its own message for a bad file; the caller decides from
        // the result what to tell the user.
        wxLogNull quiet;
        try
        {
            ok = loaded.LoadFile(path, static_cast<wxRichTextFileType>(type));
        }
        catch (...)
        {
            ok = false;
        }
    }
    if (!ok)
        return false;
    wxRichTextBuffer& buffer = m_templateText->GetBuffer();
    const int flags = buffer.GetHandlerFlags();
    // The caret may be in a text box or table cell that the copy is about to delete, so the focus
    // goes back to the whole buffer first. The undo commands refer to the old content as well and
    // are dropped before it.
    m_templateText->SetFocusObject(&buffer, false);
    m_templateText->SelectNone();
    buffer.GetCommandProcessor()->ClearCommands();
    buffer.Copy(loaded);
    // The copy brings the loaded buffer's sheet pointer along, so the frame's own sheet is set
    // again.
    buffer.SetStyleSheet(styleSheet.get());
    buffer.SetHandlerFlags(flags);
    // A template just read from its file has no changes to save.
    buffer.Modify(false);
    m_templateText->SetFilename(path);
    m_templateText->SetInsertionPoint(0);
    buffer.Invalidate(wxRICHTEXT_ALL);
    m_templateText->LayoutContent();
    m_templateText->Refresh();
    return true;
}

void RichTextReportFrame::loadDefaultTemplate()
{
    loadDefaultTemplate(language());
}

// The file name is cleared after the load, so that OnSaveTemplate() asks for a name and does not
// write over the shipped file.
void RichTextReportFrame::loadDefaultTemplate(const wxString& languageFolder)
{
    const wxString path =
        wxString(programFolder) + "/Reports/Sporvex/" + languageFolder + "/report1.xml";
    loadTemplateFile(path, wxRICHTEXT_TYPE_XML);
    m_templateText->SetFilename(wxEmptyString);
    resetTextColours();
}

// Only the basic style of the buffer and of each nested box is changed, so text with a colour of
// its own keeps it.
void RichTextReportFrame::resetTextColours()
{
    RichTextContainers containers{&m_templateText->GetBuffer()};
    collectContainers(&m_templateText->GetBuffer(), containers);
    for (wxRichTextParagraphLayoutBox* container : containers)
    {
        wxRichTextAttr attr = container->GetBasicStyle();
        attr.SetTextColour(*wxBLACK);
        container->SetBasicStyle(attr);
    }
    m_templateText->Refresh();
}

// Walks the tree depth first, passing through paragraphs as well, and adds each box before those
// inside it. A table and its cells are boxes too; a table's direct children are cells and not
// paragraphs, so scanContainer() finds text only in the cells. The start container is not added:
// callers put it into the set themselves.
void RichTextReportFrame::collectContainers(wxRichTextCompositeObject* container,
                                            RichTextContainers& set)
{
    if (!container)
        return;
    for (wxRichTextObject* child : container->GetChildren())
    {
        if (auto* box = dynamic_cast<wxRichTextBox*>(child))
        {
            if (std::find(set.begin(), set.end(), box) == set.end())
                set.push_back(box);
        }
        if (auto* composite = dynamic_cast<wxRichTextCompositeObject*>(child))
            collectContainers(composite, set);
    }
}

// Shows a stored report's template in report mode: the user's template is copied aside, the file
// takes its place, the report is generated and the template page is locked. Show(false) undoes
// this. A second call before that keeps the copy already made, so the user's template is not
// replaced by the first report's.
bool RichTextReportFrame::loadReport(const wxString& path)
{
    // The flag, not the saved document's emptiness, tells report mode: an empty template
    // set aside must come back too.
    const bool setAside = !templateSetAside;
    if (setAside)
    {
        savedTemplate->Copy(m_templateText->GetBuffer());
        savedTemplate->SetStyleSheet(styleSheet.get());
    }
    // loadTemplateFile() sets the file name to `path`. The user's own name is put back below, so
    // that it still belongs to the template when that returns.
    const wxString fileName = m_templateText->GetFilename();
    if (!loadTemplateFile(path, wxRICHTEXT_TYPE_XML))
    {
        // Nothing was set aside by this call: a later hide must not bring it back.
        if (setAside)
            savedTemplate->Clear();
        return false;
    }
    templateSetAside = true;
    m_templateText->SetFilename(fileName);
    resetTextColours();
    loadPageMargins();
    // Shown before generating, so that the report is laid out at the window's real size;
    // the switch to the report page generates it once.
    RichTextReportFrameBase::Show(true);
    // The base class's Show() was called, so this flag has to be cleared here; otherwise the next
    // Show(true) would count as the first one and generate again.
    firstShow = false;
    needsRegeneration = true;
    // The page event comes only when the selection changes. Going to page 0 first makes sure that
    // selecting page 1 is a change, even if the report page was already open.
    m_notebook->SetSelection(0);
    m_notebook->SetSelection(1);
    // The page event has usually generated the report and cleared the flag by now; this covers the
    // case where it has not.
    if (needsRegeneration)
    {
        generate();
        needsRegeneration = false;
    }
    // Locked only after the page switches above are done. The disabled page is what isReportMode()
    // reads, and Show(false) restores both the page and its label.
    m_templatePanel->Enable(false);
    m_notebook->SetPageText(0, wxEmptyString);
    return true;
}

// The undo history is dropped with the old content, so the previous template cannot be brought
// back by an undo in the new one.
void RichTextReportFrame::newReport()
{
    m_templateText->SetFocusObject(&m_templateText->GetBuffer(), false);
    m_templateText->Clear();
    m_templateText->GetBuffer().GetCommandProcessor()->ClearCommands();
    documentName = _("Untitled");
    loadDefaultTemplate();
}

// The file name's extension chooses the writer. False means an unknown extension, an empty path, a
// writer that failed or a file that could not be replaced; the caller shows the message.
bool RichTextReportFrame::saveBufferTo(wxRichTextBuffer& buffer, const wxString& path)
{
    wxRichTextFileHandler* handler =
        wxRichTextBuffer::FindHandlerFilenameOrType(path, wxRICHTEXT_TYPE_ANY);
    if (!handler || path.empty())
        return false;
    // The toolkit's HTML writer leaves out tables and text boxes.
    if (handler->GetType() == wxRICHTEXT_TYPE_HTML)
        return ky::platform::replaceFile(path.ToStdWstring(), reportToHtml(buffer));
    // The document is written to memory before the disk is touched, so a writer that fails half
    // way leaves an existing file as it is.
    wxMemoryOutputStream memory;
    bool ok = false;
    {
        wxLogNull quiet;
        ok = buffer.SaveFile(memory, static_cast<wxRichTextFileType>(handler->GetType()));
    }
    if (!ok)
        return false;
    const wxStreamBuffer* bytes = memory.GetOutputStreamBuffer();
    const std::string data(static_cast<const char*>(bytes->GetBufferStart()),
                           static_cast<std::size_t>(memory.GetSize()));
    // A file already there is replaced whole or not at all.
    return ky::platform::replaceFile(path.ToStdWstring(), data);
}

bool RichTextReportFrame::saveReport(const wxString& path)
{
    m_reportText->GetBuffer().SetHandlerFlags(wxRICHTEXT_HANDLER_USE_CSS);
    return saveBufferTo(m_reportText->GetBuffer(), path);
}

// Uses a handler of its own with the buffer's flags, so the style sheet goes into the stream
// whenever the buffer has the flag the constructor sets.
bool RichTextReportFrame::saveTemplateToStream(wxOutputStream& stream)
{
    wxRichTextXMLHandler handler;
    handler.SetFlags(m_templateText->GetBuffer().GetHandlerFlags());
    wxLogNull quiet;
    return handler.SaveFile(&m_templateText->GetBuffer(), stream);
}

// There are three outcomes. A stream that cannot be parsed, or holds an empty document, gives the
// default template in the interface language; an unchanged earlier default gives today's default
// in its own language; anything else replaces the template. The result tells only whether the
// stream was parsed, so it is true for an empty document even though the default was loaded.
bool RichTextReportFrame::loadTemplateFromStream(wxInputStream& stream)
{
    wxRichTextBuffer loaded;
    bool ok = false;
    {
        wxLogNull quiet;
        wxRichTextXMLHandler handler;
        handler.SetFlags(0);
        try
        {
            ok = handler.LoadFile(&loaded, stream);
        }
        catch (...)
        {
            ok = false;
        }
    }
    const wxString shipped =
        ok ? releasedTemplateLanguage(loaded, programFolder,
                                      {std::begin(reportLanguages), std::end(reportLanguages)})
           : wxString();
    // An empty document still has one paragraph, whose end takes position 0, so an end of 0 counts
    // as empty.
    if (!ok || loaded.GetOwnRange().GetEnd() <= 0)
        loadDefaultTemplate();
    else if (!shipped.empty())
        // The tags of an earlier default template may name nothing today; the user never
        // changed it, so today's default of its language takes its place.
        loadDefaultTemplate(shipped);
    else
    {
        wxRichTextBuffer& buffer = m_templateText->GetBuffer();
        const int flags = buffer.GetHandlerFlags();
        m_templateText->SetFocusObject(&buffer, false);
        m_templateText->SelectNone();
        buffer.GetCommandProcessor()->ClearCommands();
        buffer.Copy(loaded);
        buffer.SetStyleSheet(styleSheet.get());
        buffer.SetHandlerFlags(flags);
        buffer.Invalidate(wxRICHTEXT_ALL);
        m_templateText->LayoutContent();
        m_templateText->Refresh();
    }
    // What came from a stream belongs to no file, so a later save asks for a name. The report is
    // marked out of date because its template is a new one.
    m_templateText->SetFilename(wxEmptyString);
    resetTextColours();
    needsRegeneration = true;
    return ok;
}

// Showing brings the report up to date when its page is the one in view; hiding ends report mode
// and puts the user's template back. Code that hides the window must come through here and not
// call the base class, or the template set aside stays aside.
bool RichTextReportFrame::Show(bool show)
{
    loadPageMargins();
    if (show)
    {
        // Shown first, so that the report is laid out in a window of its real size.
        const bool result = RichTextReportFrameBase::Show(true);
        // Leaving the report page marks the report out of date and coming back generates it, so
        // results that changed while the window was hidden are picked up. With the template page
        // open nothing is generated until the user changes page.
        if (firstShow || m_notebook->GetSelection() == 1)
        {
            m_notebook->SetSelection(0);
            m_notebook->SetSelection(1);
            firstShow = false;
        }
        return result;
    }
    const bool result = RichTextReportFrameBase::Show(false);
    if (templateSetAside)
    {
        // Reverses loadReport(): the flag, the page and its label, then the content. As in
        // loadTemplateFile(), the focus and the undo history are cleared before the copy, and the
        // sheet and flags are set again after it.
        templateSetAside = false;
        m_templatePanel->Enable(true);
        m_notebook->SetPageText(0, _("Template"));
        wxRichTextBuffer& buffer = m_templateText->GetBuffer();
        const int flags = buffer.GetHandlerFlags();
        m_templateText->SetFocusObject(&buffer, false);
        m_templateText->SelectNone();
        buffer.GetCommandProcessor()->ClearCommands();
        buffer.Copy(*savedTemplate);
        buffer.SetStyleSheet(styleSheet.get());
        buffer.SetHandlerFlags(flags);
        buffer.Invalidate(wxRICHTEXT_ALL);
        m_templateText->LayoutContent();
        m_templateText->Refresh();
        savedTemplate->Clear();
    }
    return result;
}

void RichTextReportFrame::makeModal()
{
    // The old disabler has to go before the new one is created. A disabler remembers which windows
    // were disabled already and leaves those so at its end; made while the old one is still
    // active, it would find them all disabled, and the old one's end would then enable them again.
    modalDisabler.reset();
    modalDisabler.reset(new wxWindowDisabler(this));
}

// Replaces the tags of one container in the report. Its paragraphs are laid out as one string in
// which the index equals the position in the container, so the spans found in the string can be
// used as selections in the control.
void RichTextReportFrame::scanContainer(wxRichTextParagraphLayoutBox* container)
{
    // One character per position of the container; positions of pictures, boxes and tables
    // hold a character that ends any tag.
    const long end = container->GetOwnRange().GetEnd();
    if (end <= 0)
        return;
    // `end` is the last position and not the count, hence the added one: an end of 9 gives 10
    // characters, 0 to 9. Positions that no object covers, such as paragraph ends, stay line
    // breaks.
    std::wstring text(static_cast<std::size_t>(end) + 1, L'\n');
    for (wxRichTextObject* paragraph : container->GetChildren())
    {
        auto* para = dynamic_cast<wxRichTextParagraph*>(paragraph);
        if (!para)
            continue;
        for (wxRichTextObject* child : para->GetChildren())
        {
            const wxRichTextRange range = child->GetRange();
            // The string is written by index without further checks, so an object whose range lies
            // outside it is skipped, and the loop below cuts a text run at `end`.
            if (range.GetStart() < 0 || range.GetEnd() >= static_cast<long>(text.size()))
                continue;
            if (auto* plain = dynamic_cast<wxRichTextPlainText*>(child))
            {
                const std::wstring chunk = plain->GetText().ToStdWstring();
                for (std::size_t k = 0; k < chunk.size() && range.GetStart() + long(k) <= end; ++k)
                    text[static_cast<std::size_t>(range.GetStart()) + k] = chunk[k];
            }
            else
                for (long p = range.GetStart(); p <= range.GetEnd(); ++p)
                    text[static_cast<std::size_t>(p)] = templateObjectChar;
        }
    }
    const std::vector<TemplateTagSpan> spans = scanTemplateTags(text);
    // From the last to the first, so that what a tag writes never moves a span still to do.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
    {
        // Positions count within the object that has the focus, and the tag handled before may
        // have moved it, so the container gets it again for each span. The control takes the end
        // of a selection as the position behind it: a span from 2 to 5 is selected as 2, 6.
        m_reportText->SetFocusObject(container, false);
        m_reportText->SetSelection(static_cast<long>(span->first),
                                   static_cast<long>(span->last) + 1);
        m_reportText->SetInsertionPoint(static_cast<long>(span->first));
        // Moving the insertion point drops the selection, so it is made a second time. The tag's
        // text must be selected when insertTag() runs, because the insertion starts there.
        m_reportText->SetSelection(static_cast<long>(span->first),
                                   static_cast<long>(span->last) + 1);
        // An unknown tag, or no factory at all, leaves a "-" in the style of the tag's text. Focus
        // and selection are set again first, as the failed call may have moved them, and the
        // insertion deletes the selected text before it writes.
        if (!factory || !factory->insertTag(span->text, *m_reportText))
        {
            m_reportText->SetFocusObject(container, false);
            m_reportText->SetSelection(static_cast<long>(span->first),
                                       static_cast<long>(span->last) + 1);
            RichTextInsertion insertion(*m_reportText, false, true);
            insertion.writeStyled(L"-");
        }
    }
}

// Builds the report from the template in a fixed order: copy the template, write the tags
// container by container, put the notice on top, drop the undo history, lay out. The template
// itself is not changed, so the report can be generated again at any time.
void RichTextReportFrame::generate()
{
    // wxSafeYield() below runs pending events, and one of them may ask for a report again. Such a
    // nested call returns here without touching the half-built one.
    if (generating)
        return;
    generating = true;
    std::unique_ptr<GeneratingMessage> message(
        new GeneratingMessage(this, _("Generating report, please wait..."), _("Message")));
    message->Show();
    // Lets the box paint itself before the long work starts, while the other windows take no
    // input.
    wxSafeYield(message.get(), true);

    m_templateText->SetFocusObject(&m_templateText->GetBuffer(), false);
    // Nothing is painted until Thaw() below, so the user does not see the tags being replaced one
    // by one.
    m_reportText->Freeze();
    wxRichTextBuffer& report = m_reportText->GetBuffer();
    m_reportText->SetFocusObject(&report, false);
    m_reportText->SelectNone();
    report.GetCommandProcessor()->ClearCommands();
    report.Copy(m_templateText->GetBuffer());
    report.SetStyleSheet(styleSheet.get());
    report.SetBasicStyle(m_templateText->GetBuffer().GetBasicStyle());
    report.Invalidate(wxRICHTEXT_ALL);
    m_reportText->LayoutContent();

    // None of the edits made by tags is recorded for undo. The two pairs are closed in reverse
    // order below, and the history is cleared after that.
    report.BeginBatchUndo("Parsing");
    report.BeginSuppressUndo();
    // The words the tags write are in the template's language, whichever the interface speaks.
    const wxString reportLanguage = templateLanguage();
    {
        // Lives only to the end of this block, so the words after it are in the interface language
        // again; this is why resultsNote() gets the report language as an argument. Without a
        // translator source the tags write in the current language.
        std::optional<ky::ScopedTranslator> inReportLanguage;
        if (translatorSource)
            inReportLanguage.emplace(translatorSource(reportLanguage));
        RichTextContainers containers{&report};
        // The containers are collected before any tag writes, so a table or box that a tag inserts
        // is not searched for tags itself.
        collectContainers(&report, containers);
        for (wxRichTextParagraphLayoutBox* container : containers)
            if (!container->IsEmpty())
                scanContainer(container);
    }
    // Figures of results out of date never pass for current ones: the report says so first,
    // in the words of the template, whichever language the interface speaks.
    const wxString note = resultsNote ? resultsNote(reportLanguage) : wxString();
    if (!note.empty())
    {
        // The spacing is in tenths of a millimetre, so 40 leaves 4 mm below the notice.
        wxRichTextAttr paragraphStyle;
        paragraphStyle.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
        paragraphStyle.SetParagraphSpacingAfter(40);
        wxRichTextAttr characterStyle;
        characterStyle.SetTextColour(wxColour(160, 0, 0));
        characterStyle.SetFontWeight(wxFONTWEIGHT_BOLD);
        auto* paragraph =
            new wxRichTextParagraph(note, &report, &paragraphStyle, &characterStyle);
        // Added after the tags are written, so the notice is not searched for tags and does not
        // shift any span. Without a first child to go before, it is appended. The paragraph goes
        // straight into the tree, not through the control, so the ranges have to be worked out
        // again.
        report.InsertChild(paragraph, report.GetChildCount() > 0 ? report.GetChild(0) : nullptr);
        report.UpdateRanges();
    }
    m_reportText->SetFocusObject(&report, false);
    m_reportText->SelectNone();
    m_reportText->SetInsertionPoint(0);
    report.EndSuppressUndo();
    report.EndBatchUndo();
    report.GetCommandProcessor()->ClearCommands();
    report.Invalidate(wxRICHTEXT_ALL);
    m_reportText->LayoutContent();
    m_reportText->Thaw();
    m_reportText->Refresh();
    // Destroy() arranges the deletion of the window, so the smart pointer has to give it up or it
    // would be deleted twice. Until this point the pointer removes the box if something above
    // throws.
    message->Destroy();
    message.release();
    // The notice had the focus; the window manager would hand it to any window.
    if (IsShown())
        Raise();
    generating = false;
}

// Leaving the report page marks the report out of date, since the template can be edited
// meanwhile; coming back generates it. Events from other book controls inside the window may
// arrive here as well and are only passed on.
void RichTextReportFrame::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != m_notebook)
        return;
    if (m_notebook->GetSelection() != 1)
        needsRegeneration = true;
    else if (needsRegeneration)
    {
        generate();
        m_reportPanel->Layout();
        needsRegeneration = false;
    }
    updateMenus();
}

// `t` is true on the template page. Editing belongs to that page and the report's own commands to
// the other one, so each group is switched on while the other is off.
void RichTextReportFrame::updateMenus()
{
    const bool t = m_notebook->GetSelection() == 0;
    // The casts give all elements one type, without which the list in braces does not compile in
    // this loop.
    for (int id : {1057, int(wxID_OPEN), int(wxID_SAVE), int(wxID_SAVEAS)})
        m_menubar->Enable(id, t);
    for (int id : {1058, 1059, 1060, 1061})
        m_menubar->Enable(id, !t);
    for (wxMenu* menu : {m_menuEdit, m_menuFormat, m_menuInsert, m_menuLists})
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                item->Enable(t);
    for (size_t pos = 0; pos < m_toolBar->GetToolsCount(); ++pos)
    {
        const wxToolBarToolBase* tool = m_toolBar->GetToolByPos(static_cast<int>(pos));
        if (!tool || tool->IsSeparator())
            continue;
        // A control in the tool bar, such as the style combo, is enabled itself; the others are
        // enabled through the tool bar by their identifier.
        if (tool->IsControl())
            tool->GetControl()->Enable(t);
        else
            m_toolBar->EnableTool(tool->GetId(), tool->GetId() == 1061 ? !t : t);
    }
}

// Hiding comes first and puts back a template set aside. The parent stays disabled as long as the
// disabler lives, so it is raised only after the reset.
void RichTextReportFrame::OnClose(wxCloseEvent& event)
{
    Show(false);
    modalDisabler.reset();
    if (GetParent())
        GetParent()->Raise();
    // Hidden, never destroyed, while the program runs; at exit the parent destroys it.
    if (!event.CanVeto())
        event.Skip();
}

void RichTextReportFrame::OnMenuClose(wxCommandEvent& event)
{
    // Sends the close event, so the menu takes the same way out as the window's close button.
    Close();
}

// Leaves an empty template without a file name, so the next save asks for one; newReport() would
// load the default template instead.
void RichTextReportFrame::OnClearTemplate(wxCommandEvent& event)
{
    m_templateText->SetFocusObject(&m_templateText->GetBuffer(), false);
    m_templateText->Clear();
    m_templateText->SetFilename(wxEmptyString);
}

void RichTextReportFrame::OnOpenTemplate(wxCommandEvent& event)
{
    wxArrayInt types;
    wxString filter = richTextFilter(false, &types);
    if (!filter.empty())
        filter += "|";
    filter += _("All files (*.*)|*.*");
    // The HTML handler only saves, so it is not in this list: plain text is 0 and XML is 1, the
    // format chosen at the start.
    int index = 1;
    const wxString path = frameServices.chooseFile(_("Choose a filename"), filter, index, false);
    if (path.empty())
        return;
    // The entry for all files was added behind the formats, so its index equals the number of
    // types: with two formats it is 2, which falls outside and reads the file as plain text.
    const int type =
        (index >= 0 && index < int(types.GetCount())) ? types[index] : int(wxRICHTEXT_TYPE_TEXT);
    if (loadTemplateFile(path, type))
        resetTextColours();
    else
        frameServices.showError(wxString::Format(_("Unable to load template %s"), path),
                                _("Error"));
}

void RichTextReportFrame::OnSaveTemplate(wxCommandEvent& event)
{
    const wxString path = m_templateText->GetFilename();
    if (path.empty())
    {
        saveBufferAs(m_templateText, true);
        return;
    }
    if (!saveBufferTo(m_templateText->GetBuffer(), path))
        frameServices.showError(wxString::Format(_("Unable to save %s"), path), _("Error"));
}

// Shared by template and report. The chosen format acts through the extension: it is added to the
// name typed, and saveBufferTo() then finds the writer from it. Only a template takes the new path
// as its file name.
void RichTextReportFrame::saveBufferAs(wxRichTextCtrl* ctrl, bool forTemplate)
{
    wxArrayInt types;
    const wxString filter = richTextFilter(true, &types);
    // All three formats can be saved, in the order of registration: plain text 0, HTML 1, XML 2. A
    // template therefore starts at XML and a report at HTML.
    const int startIndex = forTemplate ? 2 : 1;
    int index = startIndex;
    const wxString typed = frameServices.chooseFile(_("Choose a filename"), filter, index, true);
    if (typed.empty())
        return;
    // The format follows the extension: a name without one of the formats' gets the chosen
    // filter's, as the project's "Save as..." adds ".svs".
    std::vector<std::wstring> known;
    for (int type : types)
        if (wxRichTextFileHandler* handler =
                wxRichTextBuffer::FindHandler(static_cast<wxRichTextFileType>(type)))
            known.push_back(L"." + handler->GetExtension().ToStdWstring());
    // A filter index outside the list falls back to the starting format; should that be missing
    // too, the extension below is fixed by the kind of document.
    if (index < 0 || index >= int(known.size()))
        index = startIndex;
    const std::wstring added =
        index < int(known.size()) ? known[index] : std::wstring(forTemplate ? L".xml" : L".html");
    // With the HTML filter, "summary" becomes "summary.html", and a file of that name may exist
    // although the dialog saw only "summary".
    const wxString path = ky::withFileExtension(typed.ToStdWstring(), known, added, true);
    // The dialog asked about the name typed, not about the one the extension made.
    if (path != typed && wxFileExists(path) &&
        !frameServices.confirm(_("The file already exists. Overwrite it?") + " \"" + path + "\"",
                               _("Warning")))
        return;
    wxRichTextBuffer& buffer = ctrl->GetBuffer();
    // The template keeps its style sheet in the file.
    buffer.SetHandlerFlags(wxRICHTEXT_HANDLER_USE_CSS |
                           (forTemplate ? wxRICHTEXT_HANDLER_INCLUDE_STYLESHEET : 0));
    if (!saveBufferTo(buffer, path))
        frameServices.showError(wxString::Format(_("Unable to save %s"), path), _("Error"));
    else if (forTemplate)
        ctrl->SetFilename(path);
}

void RichTextReportFrame::OnSaveTemplateAs(wxCommandEvent& event)
{
    saveBufferAs(m_templateText, true);
}

void RichTextReportFrame::OnSaveReportAs(wxCommandEvent& event)
{
    saveBufferAs(m_reportText, false);
}

// Returns a copy, so a change to the result does not reach the settings; setFavouriteTemplates()
// is what stores one. Where the group is missing, it is first added to the settings with an empty
// list.
parameter_map_t RichTextReportFrame::getPrintSettings()
{
    if (const parameter_map_t* group = ky::findParameterMap("print", *settings))
        return *group;
    parameter_map_t copy = *settings;
    parameter_map_t print;
    print["favourite_templates"] = std::vector<std::wstring>();
    copy["print"] = print;
    *settings = copy;
    return print;
}

// The list may be held as wide or as UTF-8 strings. A wide one is converted and stored back, so
// the next call finds the narrow form. A missing entry, or one of another type, is replaced by an
// empty list.
std::vector<std::string> RichTextReportFrame::getFavouriteTemplates()
{
    parameter_map_t print = getPrintSettings();
    auto it = print.find("favourite_templates");
    std::vector<std::string> narrow;
    if (it != print.end())
    {
        if (const auto* wide = boost::any_cast<std::vector<std::wstring>>(&it->second))
        {
            for (const std::wstring& path : *wide)
                narrow.push_back(wxString(path).ToStdString(wxConvUTF8));
            setFavouriteTemplates(narrow);
            return narrow;
        }
        if (const auto* held = boost::any_cast<std::vector<std::string>>(&it->second))
            return *held;
    }
    setFavouriteTemplates(narrow);
    return narrow;
}

// Replaces the list alone; the other entries of the print group are carried over. The result is
// assigned into the same map object, so whoever shares the settings pointer sees the change.
void RichTextReportFrame::setFavouriteTemplates(const std::vector<std::string>& favourites)
{
    parameter_map_t copy = *settings;
    parameter_map_t print;
    if (const parameter_map_t* group = ky::findParameterMap("print", copy))
        print = *group;
    print["favourite_templates"] = favourites;
    copy["print"] = print;
    *settings = copy;
}

// Adds one row for each favourite, in order and without leaving any out, because the handlers
// below use the selected row as an index into the favourites. It must be called after every change
// to the list.
void RichTextReportFrame::fillTemplateList()
{
    m_templatesList->Clear();
    for (const std::string& favourite : getFavouriteTemplates())
    {
        const wxString path = wxString::FromUTF8(favourite);
        const ShippedTemplate* shipped = shippedTemplate(path);
        m_templatesList->Append(shipped ? wxGetTranslation(shipped->name, wxString(),
                                                           "report template")
                                        : wxFileName(path).GetName());
    }
}

void RichTextReportFrame::OnAddToList(wxCommandEvent& event)
{
    wxFileName name(m_templateText->GetFilename());
    if (!name.IsOk() || m_templateText->GetFilename().empty())
        return;
    // The comparison with the program folder needs an absolute path.
    name.MakeAbsolute();
    wxString path = name.GetFullPath();
    // Ends with a separator, which the cut below takes off with the folder and the added "/" puts
    // back. With "/opt/app/", nine characters long, "/opt/app/Reports/x.xml" becomes
    // "/Reports/x.xml".
    const wxString folder = wxFileName::DirName(programFolder).GetFullPath();
    // Inside the program folder a favourite is written from there, as the shipped ones are.
    if (path.StartsWith(folder))
        path = "/" + path.Mid(folder.length());
    std::vector<std::string> favourites = getFavouriteTemplates();
    favourites.push_back(path.ToStdString(wxConvUTF8));
    setFavouriteTemplates(favourites);
    fillTemplateList();
}

void RichTextReportFrame::OnUpdateAddToList(wxUpdateUIEvent& event)
{
    event.Enable(!m_templateText->GetFilename().empty());
}

void RichTextReportFrame::OnRemoveFromList(wxCommandEvent& event)
{
    const int selection = m_templatesList->GetSelection();
    std::vector<std::string> favourites = getFavouriteTemplates();
    // No selection is reported as -1, so this test covers it along with a row beyond the list.
    if (selection < 0 || selection >= static_cast<int>(favourites.size()))
        return;
    favourites.erase(favourites.begin() + selection);
    setFavouriteTemplates(favourites);
    fillTemplateList();
}

void RichTextReportFrame::OnUpdateRemoveFromList(wxUpdateUIEvent& event)
{
    event.Enable(m_templatesList->GetSelection() != wxNOT_FOUND);
}

// Finds the file in up to three steps: a shipped template moves to the folder of the interface
// language if it exists there, a path that does not exist as written is taken from the program
// folder, and the result is loaded. A failure leaves the template unchanged.
void RichTextReportFrame::OnLoadFromList(wxCommandEvent& event)
{
    const int selection = m_templatesList->GetSelection();
    const std::vector<std::string> favourites = getFavouriteTemplates();
    if (selection < 0 || selection >= static_cast<int>(favourites.size()))
        return;
    wxString path = wxString::FromUTF8(favourites[static_cast<std::size_t>(selection)]);
    // A shipped template is taken in the interface language, whichever folder the favourite
    // names (the defaults name the English one).
    if (const ShippedTemplate* shipped = shippedTemplate(path))
    {
        // With Italian set, "/Reports/Sporvex/en_US/areas.xml" loses the last separator, then the
        // language folder, which leaves "/Reports/Sporvex"; adding the language and name gives
        // "/Reports/Sporvex/it_IT/areas.xml".
        const wxFileName file(path);
        const wxString own = file.GetPath(wxPATH_GET_SEPARATOR).BeforeLast('/').BeforeLast('/') +
                             "/" + language() + "/" + shipped->name + ".xml";
        // The path may be absolute or written from the program folder, so both are tried. If
        // neither exists, the favourite's own path stays in use.
        if (wxFileName::FileExists(own) ||
            wxFileName::FileExists(wxString(programFolder) + (own.StartsWith("/") ? "" : "/") + own))
            path = own;
    }
    // Shipped favourites are written from the program folder ("/Reports/...").
    if (!wxFileName::FileExists(path))
        path = wxString(programFolder) + (path.StartsWith("/") ? "" : "/") + path;
    // Favourites are read as XML whatever their extension.
    if (loadTemplateFile(path, wxRICHTEXT_TYPE_XML))
        resetTextColours();
    else
        frameServices.showError(_("Unable to load template. Operation aborted."), _("Error"));
}

void RichTextReportFrame::OnUpdateLoadFromList(wxUpdateUIEvent& event)
{
    event.Enable(m_templatesList->GetSelection() != wxNOT_FOUND);
}

// Does the same as the load button by calling its handler with an event made here. A double click
// with no row selected ends at the range test in that handler.
void RichTextReportFrame::OnTemplatesListDClick(wxMouseEvent& event)
{
    wxCommandEvent command(wxEVT_BUTTON, m_loadFromListButton->GetId());
    OnLoadFromList(command);
}

} // namespace Termivo
