// Starts the toolkit once for all window tests of this executable (an X server is needed,
// e.g. xvfb-run). A failed toolkit assertion fails the running test instead of opening
// a message box that nobody answers.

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
        static char name[] = "termivo_widgets_tests";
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
