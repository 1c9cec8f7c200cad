#pragma once
// The report window: edits report templates (rich text with tags between "<" and ">") and
// shows, saves and prints the report generated from the template by replacing every tag with
// its current value. One window for the program's run; hidden and shown, never rebuilt.
// GUI thread only.

#include "core/ParameterMap.h"
#include "core/Translate.h"
#include "widgets/RichTextReportFrameBase.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class wxInputStream;
class wxOutputStream;
class wxRichTextBuffer;
class wxRichTextCompositeObject;
class wxRichTextParagraphLayoutBox;
class wxRichTextPrinting;
class wxRichTextStyleComboCtrl;
class wxRichTextStyleListCtrl;
class wxRichTextStyleSheet;
class wxRichTextTable;
class wxTextUrlEvent;
class wxRichTextEvent;
class wxWindowDisabler;

namespace Termivo
{

class ReportTagFactory;

/// The containers of a document in the order they are found (the caller's first), each once.
typedef std::vector<wxRichTextParagraphLayoutBox*> RichTextContainers;

/// What the window asks the user or the system. Each has a working default; tests replace
/// them so that no modal dialog or browser opens.
struct RichTextReportFrameServices
{
    /// A file name or empty (cancelled). `filterIndex` is the starting filter and becomes the
    /// chosen one.
    std::function<wxString(const wxString& title, const wxString& wildcard, int& filterIndex,
                           bool saving)>
        chooseFile;
    /// The text typed, or empty when cancelled.
    std::function<wxString(const wxString& prompt, const wxString& caption)> askText;
    std::function<void(const wxString& message, const wxString& caption)> showError;
    /// True when the user agrees.
    std::function<bool(const wxString& message, const wxString& caption)> confirm;
    /// Opens an address in the web browser.
    std::function<bool(const std::wstring& url)> openUrl;
};

class RichTextReportFrame : public RichTextReportFrameBase
{
public:
    RichTextReportFrame(const boost::shared_ptr<ReportTagFactory>& factory,
                        const boost::shared_ptr<parameter_map_t>& settings,
                        std::function<void(parameter_map_t&)> getReportParams,
                        std::function<void(const parameter_map_t&)> setReportParams,
                        wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~RichTextReportFrame() override;

    /// Loads a template file and shows the report made from it; the user's template comes
    /// back when the window is hidden. False, with nothing changed, when the file does not load.
    bool loadReport(const wxString& path);
    /// The default template of the language replaces the template.
    void newReport();
    /// Saves the report (format by extension: .txt, .html, .xml). False on failure; a file
    /// already there stays whole.
    bool saveReport(const wxString& path);
    /// The template as rich-text XML, for the project file.
    bool saveTemplateToStream(wxOutputStream& stream);
    /// The template from the project file; a stream that does not parse, or an empty
    /// template, gives the default template. A default template that an earlier version
    /// shipped, unchanged, gives today's default template of its language.
    bool loadTemplateFromStream(wxInputStream& stream);

    bool Show(bool show = true) override;
    /// Other top-level windows stay disabled until the window is closed.
    void makeModal();

    void generate();
    void loadDefaultTemplate();
    /// The default template of `languageFolder` ("en_US", "it_IT").
    void loadDefaultTemplate(const wxString& languageFolder);
    void resetTextColours();
    static void collectContainers(wxRichTextCompositeObject* container, RichTextContainers& set);
    void updateMenus();
    parameter_map_t getPrintSettings();
    std::vector<std::string> getFavouriteTemplates();
    void setFavouriteTemplates(const std::vector<std::string>& favourites);
    void fillTemplateList();

    /// Tables and page margins.
    wxRichTextTable* getCaretTable();
    void findCaretCell(wxRichTextTable* table, std::set<int>& rows, std::set<int>& columns);
    void addRowsAndColumns(wxRichTextTable* table, bool before);
    void loadPageMargins();
    void storePageMargins();

    /// Defaults to the working directory, which is the program folder when the program runs.
    void setProgramFolder(const std::wstring& folder)
    {
        programFolder = folder;
        shippedTexts.clear();
    }
    const std::wstring& getProgramFolder() const { return programFolder; }
    RichTextReportFrameServices& services() { return frameServices; }
    boost::shared_ptr<ReportTagFactory> getReportTagFactory() const { return factory; }
    /// The project file's name with its extension, set by the main window; empty for a
    /// project without a file. It names the print job and the file "Print to File" offers.
    void setProjectName(const std::wstring& name) { projectName = name; }
    /// Where the file dialogs of the window open, asked each time one opens; the working
    /// folder when unset. "Print to File" offers the project's file there too; the home
    /// folder for a project without a file.
    void setDialogFolder(std::function<std::wstring()> folder) { dialogFolder = std::move(folder); }
    const std::wstring& getProjectName() const { return projectName; }
    /// The note that the results are out of date, in the template's language ("en_US",
    /// "it_IT"), asked at each generation; empty when they are current. A report made from
    /// results out of date starts with it.
    void setResultsNote(std::function<wxString(const wxString& language)> note)
    {
        resultsNote = std::move(note);
    }
    /// The translator of a language ("en_US", "it_IT"): the words the report tags write
    /// follow the template's language, as the note does.
    void setTranslatorSource(std::function<ky::translator_t(const wxString& language)> source)
    {
        translatorSource = std::move(source);
    }
    /// The interface's language: that of the templates the window ships.
    wxString language();
    /// The language the template is written in (its words against the shipped templates'),
    /// the interface's when they do not tell: that of the report's note.
    wxString templateLanguage();
    boost::shared_ptr<parameter_map_t> getSettings() const { return settings; }

    wxRichTextCtrl* templateEditor() const { return m_templateText; }
    wxRichTextCtrl* reportViewer() const { return m_reportText; }
    wxNotebook* pagesNotebook() const { return m_notebook; }
    wxListBox* templatesList() const { return m_templatesList; }
    wxToolBar* toolBar() const { return m_toolBar; }
    wxRichTextPrinting* getPrinting() const { return printing.get(); }
    wxRichTextStyleSheet* getStyleSheet() const { return styleSheet.get(); }
    bool isReportMode() const;
    bool needsRegenerationFlag() const { return needsRegeneration; }
    /// "Image...", "Text box" and "Table..." get their ids from the toolkit.
    int insertImageId() const;
    int insertTextBoxId() const;
    int insertTableId() const;

    /// Handles a click on a link of a document.
    void openLink(const wxString& url);

    bool ProcessEvent(wxEvent& event) override;

protected:
    // Lifecycle and template files.
    void OnClose(wxCloseEvent& event) override;
    void OnMenuClose(wxCommandEvent& event) override;
    void OnClearTemplate(wxCommandEvent& event) override;
    void OnOpenTemplate(wxCommandEvent& event) override;
    void OnSaveTemplate(wxCommandEvent& event) override;
    void OnSaveTemplateAs(wxCommandEvent& event) override;
    void OnSaveReportAs(wxCommandEvent& event) override;
    void OnNotebookPageChanged(wxBookCtrlEvent& event) override;
    void OnAddToList(wxCommandEvent& event) override;
    void OnUpdateAddToList(wxUpdateUIEvent& event) override;
    void OnRemoveFromList(wxCommandEvent& event) override;
    void OnUpdateRemoveFromList(wxUpdateUIEvent& event) override;
    void OnLoadFromList(wxCommandEvent& event) override;
    void OnUpdateLoadFromList(wxUpdateUIEvent& event) override;
    void OnTemplatesListDClick(wxMouseEvent& event) override;

    // Editing.
    void OnBold(wxCommandEvent& event) override;
    void OnUpdateBold(wxUpdateUIEvent& event) override;
    void OnItalic(wxCommandEvent& event) override;
    void OnUpdateItalic(wxUpdateUIEvent& event) override;
    void OnUnderline(wxCommandEvent& event) override;
    void OnUpdateUnderline(wxUpdateUIEvent& event) override;
    void OnAlignLeft(wxCommandEvent& event) override;
    void OnUpdateAlignLeft(wxUpdateUIEvent& event) override;
    void OnAlignCentre(wxCommandEvent& event) override;
    void OnUpdateAlignCentre(wxUpdateUIEvent& event) override;
    void OnAlignRight(wxCommandEvent& event) override;
    void OnUpdateAlignRight(wxUpdateUIEvent& event) override;
    void OnFont(wxCommandEvent& event) override;
    void OnUpdateFormatting(wxUpdateUIEvent& event) override;
    void OnParagraph(wxCommandEvent& event) override;
    void OnFormat(wxCommandEvent& event) override;
    void OnIndentMore(wxCommandEvent& event) override;
    void OnIndentLess(wxCommandEvent& event) override;
    void OnLineSpacingHalf(wxCommandEvent& event) override;
    void OnLineSpacingSingle(wxCommandEvent& event) override;
    void OnLineSpacingDouble(wxCommandEvent& event) override;
    void OnParagraphSpacingMore(wxCommandEvent& event) override;
    void OnParagraphSpacingLess(wxCommandEvent& event) override;
    void OnManageStyles(wxCommandEvent& event) override;
    void OnInsertSymbol(wxCommandEvent& event) override;
    void OnInsertURL(wxCommandEvent& event) override;
    void OnInsertTag(wxCommandEvent& event) override;
    void OnInsertImage(wxCommandEvent& event) override;
    void OnInsertTextBox(wxCommandEvent& event) override;
    void OnBulletsAndNumbering(wxCommandEvent& event) override;
    void OnNumberList(wxCommandEvent& event) override;
    void OnItemList(wxCommandEvent& event) override;
    void OnRenumberList(wxCommandEvent& event) override;
    void OnPromoteList(wxCommandEvent& event) override;
    void OnDemoteList(wxCommandEvent& event) override;
    void OnClearList(wxCommandEvent& event) override;
    void OnTemplateLeftDown(wxMouseEvent& event) override;
    void OnLinkClicked(wxTextUrlEvent& event);
    void OnStyleSheetReplacing(wxRichTextEvent& event);

    // Tables and printing.
    void OnInsertTable(wxCommandEvent& event) override;
    void OnAddRowsColumnsBefore(wxCommandEvent& event) override;
    void OnUpdateAddRowsColumnsBefore(wxUpdateUIEvent& event) override;
    void OnAddRowsColumnsAfter(wxCommandEvent& event) override;
    void OnUpdateAddRowsColumnsAfter(wxUpdateUIEvent& event) override;
    void OnDeleteRow(wxCommandEvent& event) override;
    void OnUpdateDeleteRow(wxUpdateUIEvent& event) override;
    void OnDeleteColumn(wxCommandEvent& event) override;
    void OnUpdateDeleteColumn(wxUpdateUIEvent& event) override;
    void OnPageSetup(wxCommandEvent& event) override;
    void OnPrint(wxCommandEvent& event) override;
    void OnPreview(wxCommandEvent& event) override;

private:
    void createStyleSheet();
    bool loadTemplateFile(const wxString& path, int type);
    void saveBufferAs(wxRichTextCtrl* ctrl, bool forTemplate);
    bool saveBufferTo(wxRichTextBuffer& buffer, const wxString& path);
    void scanContainer(wxRichTextParagraphLayoutBox* container);
    void applyIndentRule(int command);
    void showFormattingDialog(long pages, bool charactersOnly);
    void resetAfterTableEdit();
    /// Deletes the rows (or columns) of the cells under the caret.
    void deleteCaretCells(bool rows);
    wxString printTitle() const;

    boost::shared_ptr<ReportTagFactory> factory;
    boost::shared_ptr<parameter_map_t> settings;
    boost::shared_ptr<wxRichTextStyleSheet> styleSheet;
    boost::shared_ptr<wxRichTextPrinting> printing;
    bool needsRegeneration = true;
    std::unique_ptr<wxRichTextBuffer> savedTemplate;
    /// savedTemplate holds the user's template (which may itself be empty).
    bool templateSetAside = false;
    wxRichTextStyleComboCtrl* styleCombo = nullptr;
    wxRichTextStyleListCtrl* styleList = nullptr;
    bool firstShow = true;
    std::function<void(parameter_map_t&)> getReportParams;
    std::function<void(const parameter_map_t&)> setReportParams;
    wxString documentName;

    std::wstring programFolder;
    std::wstring projectName;
    std::function<std::wstring()> dialogFolder;
    std::function<wxString(const wxString&)> resultsNote;
    std::function<ky::translator_t(const wxString&)> translatorSource;
    /// The text of the templates shipped in each language, read once: every report asks.
    std::map<std::wstring, std::wstring> shippedTexts;
    RichTextReportFrameServices frameServices;
    std::unique_ptr<wxWindowDisabler> modalDisabler;
    bool generating = false;
    /// The command event offered to the focused control, while it is being offered.
    const wxEvent* forwardedEvent = nullptr;
};

} // namespace Termivo
