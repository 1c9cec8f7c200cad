// The script editor's layout: which command reaches which handler, the one-shot sash, the
// tool bar after the editor turned its separator tools into separators, and a screenshot.

#include "scriptui/ScriptEditorFrameBase.h"

#include "ScriptEditorTestSupport.h"

#include <wx/menu.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

namespace script_editor_layout_test
{

using namespace scriptui_test;

// Overrides one handler so that it records its own name instead of doing any work. Skip leaves the
// event unhandled, so the toolkit goes on looking for other handlers and a second connection to
// the same command would show up as a second entry.
#define SCRIPT_LAYOUT_RECORD(Name, Event)                                                          \
    void Name(Event& event) override                                                               \
    {                                                                                              \
        calls.push_back(#Name);                                                                    \
        event.Skip();                                                                              \
    }

// Derives from the layout class, not from the full editor, so the tests see only the connections
// made by the layout. The using declarations open the protected members they inspect.
class LayoutProbe : public ScriptEditor::MainFrame
{
public:
    using MainFrame::MainFrame;
    using MainFrame::m_menuEdit;
    using MainFrame::m_menuHelp;
    using MainFrame::m_outputNotebook;
    using MainFrame::m_sourcesNotebook;
    using MainFrame::m_splitter;
    using MainFrame::m_toolBar;
    // Handler names in the order they ran; tests clear it before each command they check.
    std::vector<std::string> calls;

protected:
    SCRIPT_LAYOUT_RECORD(OnClose, wxCloseEvent)
    SCRIPT_LAYOUT_RECORD(OnSearchEnter, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnImport, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnExport, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnLoadDefaultScripts, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnExit, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnUndo, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnRedo, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnCopy, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnCut, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnPaste, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnSearch, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnReplace, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnRunScript, wxCommandEvent)
    SCRIPT_LAYOUT_RECORD(OnOutputDClick, wxMouseEvent)
};

// A frame must go through Destroy, which only queues it for deletion. The idle pass then deletes
// it before the next test starts.
struct LayoutProbeDestroyer
{
    void operator()(LayoutProbe* frame) const
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
};

TEST(ScriptEditorLayout, CommandsReachTheirHandlers)
{
    InDataFolder inData;
    std::unique_ptr<LayoutProbe, LayoutProbeDestroyer> frame(
        new LayoutProbe(nullptr, wxID_ANY, "Script Editor"));

    const struct
    {
        int id;
        const char* handler;
    } routes[] = {
        {1001, "OnImport"},  {1002, "OnExport"},  {1004, "OnRunScript"},
        {5007, "OnUndo"},    {5008, "OnRedo"},    {1006, "OnLoadDefaultScripts"},
        {5006, "OnExit"},    {5032, "OnCopy"},    {5031, "OnCut"},
        {5033, "OnPaste"},   {1007, "OnSearch"},  {1008, "OnReplace"},
    };
    for (const auto& route : routes)
    {
        // Starting from an empty list and comparing all of it proves that exactly one handler ran,
        // and only once.
        frame->calls.clear();
        sendMenu(frame.get(), route.id);
        EXPECT_EQ(std::vector<std::string>{route.handler}, frame->calls) << route.id;
    }

    // The separator tools and Help > About reach nothing.
    frame->calls.clear();
    // The id is read from the menu item itself, so the test does not depend on its value.
    const int aboutId = frame->m_menuHelp->FindItemByPosition(0)->GetId();
    for (const int id : {1000, 1003, 1005, aboutId})
        sendMenu(frame.get(), id);
    EXPECT_TRUE(frame->calls.empty());

    // "Copy" comes before "Cut".
    EXPECT_EQ(wxID_COPY, frame->m_menuEdit->FindItemByPosition(3)->GetId());
    EXPECT_EQ(wxID_CUT, frame->m_menuEdit->FindItemByPosition(4)->GetId());

    // Tools carry the menu ids and have no connection of their own.
    EXPECT_EQ(9u, frame->m_toolBar->GetToolsCount()); // eight tools and the search field
    // Positions count from 0, so the eight tools take 0 to 7 and the search field comes last at 8.
    // At this stage 1000 is still an ordinary tool that can be found by its id.
    EXPECT_EQ(0, frame->m_toolBar->GetToolPos(1000));
    EXPECT_EQ(7, frame->m_toolBar->GetToolPos(wxID_REDO));
    EXPECT_EQ(0u, frame->m_sourcesNotebook->GetPageCount());
    ASSERT_EQ(1u, frame->m_outputNotebook->GetPageCount());
    EXPECT_EQ("Output", frame->m_outputNotebook->GetPageText(0));
}

TEST(ScriptEditorLayout, SashIsSetOnceAtTheFirstIdle)
{
    InDataFolder inData;
    std::unique_ptr<LayoutProbe, LayoutProbeDestroyer> frame(
        new LayoutProbe(nullptr, wxID_ANY, "Script Editor"));
    wxSplitterWindow* splitter = frame->m_splitter;
    EXPECT_EQ(50, splitter->GetMinimumPaneSize());
    EXPECT_EQ(wxSPLIT_HORIZONTAL, splitter->GetSplitMode());

    // Any value other than 500 will do here; it shows that the idle event, not the construction,
    // sets the final position.
    splitter->SetSashPosition(200);
    wxIdleEvent idle;
    // The event goes straight to the splitter, so the result does not depend on when the toolkit
    // next becomes idle.
    splitter->GetEventHandler()->ProcessEvent(idle);
    EXPECT_EQ(500, splitter->GetSashPosition());

    // Stands for a sash moved by the user: later idle events, sent by hand or by the application,
    // must leave it at 300.
    splitter->SetSashPosition(300);
    for (int i = 0; i < 3; ++i)
    {
        wxIdleEvent again;
        splitter->GetEventHandler()->ProcessEvent(again);
    }
    wxTheApp->ProcessIdle();
    EXPECT_EQ(300, splitter->GetSashPosition());
}

TEST(ScriptEditorLayout, EditorTurnsTheSeparatorToolsIntoSeparators)
{
    InDataFolder inData;
    EditorPtr editor = makeEditor();
    wxToolBar* tools = editor->m_toolBar;
    // The three ids are gone, but real separators stand at their old positions 0, 3 and 5. The
    // other tools therefore do not shift: redo is at 7 before and after the change, with the
    // search field still at 8.
    EXPECT_EQ(wxNOT_FOUND, tools->GetToolPos(1000));
    EXPECT_EQ(wxNOT_FOUND, tools->GetToolPos(1003));
    EXPECT_EQ(wxNOT_FOUND, tools->GetToolPos(1005));
    for (const int position : {0, 3, 5})
        EXPECT_TRUE(tools->GetToolByPos(position)->IsSeparator()) << position;
    EXPECT_EQ(1, tools->GetToolPos(1001));
    EXPECT_EQ(2, tools->GetToolPos(1002));
    EXPECT_EQ(4, tools->GetToolPos(1004));
    EXPECT_EQ(6, tools->GetToolPos(wxID_UNDO));
    EXPECT_EQ(7, tools->GetToolPos(wxID_REDO));
    EXPECT_TRUE(tools->GetToolByPos(8)->IsControl());
    EXPECT_EQ("Script Editor", editor->GetTitle());
    EXPECT_TRUE(editor->GetIcon().IsOk());
}

TEST(ScriptEditorLayout, ScreenshotWithTwoPagesAndOutput)
{
    // The two smaller images take their names from this path by replacing its extension.
    const wxString out = wxString::FromUTF8(termivo_test::testOutputPath("scriptui-editor.png"));
    InDataFolder inData;
    EditorPtr editor = makeEditor();
    editor->addPage("simulation.py", "# Simulation\ndef run(x):\n    return x * 2  # twice\n\n"
                                     "print('value', run(21))\n");
    editor->addPage("results.py", "import math\nclass Result:\n    pass\nOutput = {'lf2d': 1.5}\n");
    editor->m_outputText->AppendText("value 42\nTraceback (most recent call last):\n"
                                     "  File \"results.py\", line 3, in <module>\n"
                                     "NameError: name 'y' is not defined\n");
    ASSERT_TRUE(saveScreenshot(editor.get(), out));
    // The client area holds neither the tool bar nor the status line: they get their own.
    EXPECT_TRUE(saveClientArea(editor->m_toolBar, out.BeforeLast('.') + "-toolbar.png"));
    // Set after the main screenshot, so the message appears only in the status line's own image.
    editor->m_statusBar->SetStatusText("The file x.py is not UTF-8 text and was not imported");
    EXPECT_TRUE(saveClientArea(editor->m_statusBar, out.BeforeLast('.') + "-status.png"));
    std::printf("screenshot: %s\n", static_cast<const char*>(out.utf8_str()));
    wxTheApp->ProcessIdle();
    // Showing the editor in the normal way also leads to the sash position of 500, without a
    // hand-made idle event.
    EXPECT_EQ(500, editor->m_splitter->GetSashPosition());
}

TEST(ScriptEditorLayout, ItalianTexts)
{
    // The end of the test resets the translations to none, which restores the earlier state only
    // if there were none to begin with.
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    auto* translations = new wxTranslations;
    // Set takes ownership of this object, so the test does not delete it.
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_ITALIAN);
    // The language and the lookup folder have to be in place before AddCatalog, which uses both to
    // find the file.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_TEST_LOCALE_DIR);
    EXPECT_TRUE(translations->AddCatalog("termivo"));
    {
        // The inner block destroys the editor while the translations still exist.
        InDataFolder inData;
        EditorPtr editor = makeEditor();
        EXPECT_EQ("Editor degli script", editor->GetTitle());
        wxMenuBar* bar = editor->GetMenuBar();
        const char* titles[] = {"File", "Modifica", "Esegui", "Aiuto"};
        // GetMenuLabelText leaves out the mnemonic markers, so the plain words can be compared.
        // "File" is the same in both languages.
        for (size_t m = 0; m < 4; ++m)
            EXPECT_EQ(titles[m], bar->GetMenuLabelText(m));
        EXPECT_EQ("Carica gli script predefiniti",
                  bar->FindItem(ScriptEditor::MainFrame::ID_LOAD_DEFAULT_SCRIPTS)->GetItemLabel());
        EXPECT_EQ("Annulla", editor->m_toolBar->GetToolShortHelp(wxID_UNDO));
        editor->addPage("simulation.py", "x");
        EXPECT_FALSE(editor->importScript("/nonexistent/x.py", editor->page(0)));
        // Only the start is compared, which is enough to show that messages built at run time are
        // translated too.
        EXPECT_TRUE(editor->status().StartsWith("Impossibile leggere il file"));
    }
    // Deletes the Italian translations, so tests that run later in this process get the
    // untranslated texts again.
    wxTranslations::Set(nullptr);
}

} // namespace script_editor_layout_test
