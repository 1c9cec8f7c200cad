/*
 * Declares a wxFrame subclass that keeps pointers to its menus, panes and buttons and exposes its
 * reactions as protected virtual handlers for a derived window to override. The build steps and
 * connectEvents are private and not virtual, so a derived class can use the controls and replace
 * what an event does, but cannot rerun or reorder the construction. Commands arrive as
 * wxCommandEvent; the OnUpdate handlers take a wxUpdateUIEvent, with which the toolkit asks
 * whether an item should be enabled or checked.
 */
#pragma once
// Window layout of the report window: menus File, Edit, Format, Insert and Lists, the tool
// bar, the template editor with its side notebook (favourite templates, styles) and the
// read-only report view. Layout only; included only by the derived report window and its
// tests.

#include <wx/frame.h>

// Forward declarations are enough because the class uses these types through pointers and
// references; code that calls into a control must include that control's own header.
class wxBoxSizer;
class wxButton;
class wxListBox;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxBookCtrlEvent;
class wxPanel;
class wxRichTextCtrl;
class wxToolBar;

namespace Termivo
{

class RichTextReportFrameBase : public wxFrame
{
public:
    RichTextReportFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    // The derived part is already destroyed when this runs, so a virtual call made from here would
    // reach this class's version and not an override.
    ~RichTextReportFrameBase() override;

protected:
    wxMenuBar* m_menubar;
    wxMenu* m_menuFile;
    wxMenu* m_menuEdit;
    wxMenu* m_menuFormat;
    wxMenu* m_menuInsert;
    wxMenu* m_menuLists;
    wxToolBar* m_toolBar;
    wxNotebook* m_notebook;
    wxPanel* m_templatePanel;
    wxBoxSizer* m_templateSizer;
    wxRichTextCtrl* m_templateText;
    wxNotebook* m_templateNotebook;
    wxPanel* m_templatesPanel;
    wxListBox* m_templatesList;
    wxButton* m_addToListButton;
    wxButton* m_removeFromListButton;
    wxButton* m_loadFromListButton;
    wxPanel* m_stylesPanel;
    wxPanel* m_reportPanel;
    wxRichTextCtrl* m_reportText;

    // A bound pointer to a virtual method calls the override of the real object, so a derived
    // window that overrides a handler need not bind it again. This one takes a wxCommandEvent,
    // unlike OnClose, which receives the toolkit's wxCloseEvent.
    virtual void OnMenuClose(wxCommandEvent& event);
    virtual void OnClose(wxCloseEvent& event);
    virtual void OnClearTemplate(wxCommandEvent& event);
    virtual void OnOpenTemplate(wxCommandEvent& event);
    virtual void OnSaveTemplate(wxCommandEvent& event);
    virtual void OnSaveTemplateAs(wxCommandEvent& event);
    virtual void OnSaveReportAs(wxCommandEvent& event);
    virtual void OnPageSetup(wxCommandEvent& event);
    virtual void OnPrint(wxCommandEvent& event);
    virtual void OnPreview(wxCommandEvent& event);
    virtual void OnAddRowsColumnsBefore(wxCommandEvent& event);
    virtual void OnUpdateAddRowsColumnsBefore(wxUpdateUIEvent& event);
    virtual void OnAddRowsColumnsAfter(wxCommandEvent& event);
    virtual void OnUpdateAddRowsColumnsAfter(wxUpdateUIEvent& event);
    virtual void OnDeleteRow(wxCommandEvent& event);
    virtual void OnUpdateDeleteRow(wxUpdateUIEvent& event);
    virtual void OnDeleteColumn(wxCommandEvent& event);
    virtual void OnUpdateDeleteColumn(wxUpdateUIEvent& event);
    virtual void OnBold(wxCommandEvent& event);
    virtual void OnUpdateBold(wxUpdateUIEvent& event);
    virtual void OnItalic(wxCommandEvent& event);
    virtual void OnUpdateItalic(wxUpdateUIEvent& event);
    virtual void OnUnderline(wxCommandEvent& event);
    virtual void OnUpdateUnderline(wxUpdateUIEvent& event);
    virtual void OnAlignLeft(wxCommandEvent& event);
    virtual void OnUpdateAlignLeft(wxUpdateUIEvent& event);
    virtual void OnAlignCentre(wxCommandEvent& event);
    virtual void OnUpdateAlignCentre(wxUpdateUIEvent& event);
    virtual void OnAlignRight(wxCommandEvent& event);
    virtual void OnUpdateAlignRight(wxUpdateUIEvent& event);
    virtual void OnFont(wxCommandEvent& event);
    // Not named after a single command, unlike the other update handlers; OnFont, OnParagraph and
    // OnFormat have no update partner of their own name.
    virtual void OnUpdateFormatting(wxUpdateUIEvent& event);
    virtual void OnParagraph(wxCommandEvent& event);
    virtual void OnFormat(wxCommandEvent& event);
    virtual void OnIndentMore(wxCommandEvent& event);
    virtual void OnIndentLess(wxCommandEvent& event);
    virtual void OnLineSpacingHalf(wxCommandEvent& event);
    virtual void OnLineSpacingSingle(wxCommandEvent& event);
    virtual void OnLineSpacingDouble(wxCommandEvent& event);
    virtual void OnParagraphSpacingMore(wxCommandEvent& event);
    virtual void OnParagraphSpacingLess(wxCommandEvent& event);
    virtual void OnManageStyles(wxCommandEvent& event);
    virtual void OnInsertSymbol(wxCommandEvent& event);
    virtual void OnInsertURL(wxCommandEvent& event);
    virtual void OnInsertTag(wxCommandEvent& event);
    virtual void OnInsertImage(wxCommandEvent& event);
    virtual void OnInsertTextBox(wxCommandEvent& event);
    virtual void OnInsertTable(wxCommandEvent& event);
    virtual void OnBulletsAndNumbering(wxCommandEvent& event);
    virtual void OnNumberList(wxCommandEvent& event);
    virtual void OnItemList(wxCommandEvent& event);
    virtual void OnRenumberList(wxCommandEvent& event);
    virtual void OnPromoteList(wxCommandEvent& event);
    virtual void OnDemoteList(wxCommandEvent& event);
    virtual void OnClearList(wxCommandEvent& event);
    // Arrives after the page has switched, while OnNotebookPageChanging comes before and may veto
    // the switch. Book events travel up through parent windows, so a handler on an outer notebook
    // can also see those of a notebook nested inside it.
    virtual void OnNotebookPageChanged(wxBookCtrlEvent& event);
    virtual void OnNotebookPageChanging(wxBookCtrlEvent& event);
    virtual void OnTemplateLeftDown(wxMouseEvent& event);
    virtual void OnTemplatesListDClick(wxMouseEvent& event);
    virtual void OnTemplatesListSelect(wxCommandEvent& event);
    virtual void OnAddToList(wxCommandEvent& event);
    virtual void OnUpdateAddToList(wxUpdateUIEvent& event);
    virtual void OnRemoveFromList(wxCommandEvent& event);
    virtual void OnUpdateRemoveFromList(wxUpdateUIEvent& event);
    virtual void OnLoadFromList(wxCommandEvent& event);
    virtual void OnUpdateLoadFromList(wxUpdateUIEvent& event);

    // Ids the toolkit gave "Image...", "Text box" and "Table...", so that the destructor
    // unbinds exactly what the constructor bound.
    int m_insertImageId = wxID_ANY;
    // wxID_ANY matches any id when binding, so the real ids have to be stored before the handlers
    // are bound.
    int m_insertTextBoxId = wxID_ANY;
    int m_insertTableId = wxID_ANY;

private:

    void buildMenus();
    void buildToolBar();
    void buildPanes();
    void connectEvents(bool bind);
};

} // namespace Termivo
