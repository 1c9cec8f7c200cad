// Starts the toolkit once for all window tests of an executable that links this file (an X
// server is needed, e.g. xvfb-run). A failed toolkit assertion fails the running test instead
// of opening a message box that nobody answers.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data()
        << " " << msg.utf8_str().data();
}

class WxEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        wxApp::SetInstance(new TestApp);
        static int argc = 1;
        static char name[] = "termivo_tests";
        static char* argv[] = {name, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        wxSetAssertHandler(failOnAssert);
        wxLog::SetLogLevel(wxLOG_Warning);
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }
    void TearDown() override
    {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace

// The toolkit's system libraries (GTK, fonts, X) keep allocations until the process ends;
// the sanitizer build ignores leaks made inside them. Leaks with a frame of ours still count.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libdbus-1.so\n"
           "leak:libpango\n"
           "leak:libcairo\n"
           "leak:libatk\n"
           "leak:libX11.so\n";
}
