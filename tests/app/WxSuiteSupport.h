#pragma once
// The toolkit for a suite of window tests: started before the suite's first test with an
// application object that does nothing at start, ended after its last.

#include "AppTestSupport.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <gtest/gtest.h>

namespace termivo_test
{

class PlainTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

class WxSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        wxApp::SetInstance(new PlainTestApp);
        static int argc = 1;
        static char name[] = "termivo_app_tests";
        static char* argv[] = {name, nullptr};
        started = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        wxInitAllImageHandlers();
    }
    static void TearDownTestSuite()
    {
        if (wxTheApp)
            wxTheApp->OnExit();
        wxEntryCleanup();
    }
    /// Skips the test without a display; a derived SetUp returns when IsSkipped().
    void SetUp() override
    {
        if (!started)
            GTEST_SKIP() << "no display: run under xvfb-run";
    }
    static inline bool started = false;
};

/// A suite of main-window tests: GTK and the settings keep their files under HOME, so the
/// suite gets a temporary one; a failed toolkit check fails the test instead of waiting in a
/// dialog.
class MainWindowSuite : public WxSuite
{
protected:
    static void SetUpTestSuite()
    {
        home = new TempFolder;
        homeVariable = new ScopedEnv("HOME", home->path().c_str());
        WxSuite::SetUpTestSuite();
        wxSetAssertHandler(
            [](const wxString& file, int line, const wxString& func, const wxString& cond,
               const wxString& msg)
            {
                ADD_FAILURE() << "wx assertion " << file << ":" << line << " " << func << ": "
                              << cond << " " << msg;
            });
    }
    static void TearDownTestSuite()
    {
        WxSuite::TearDownTestSuite();
        delete homeVariable;
        homeVariable = nullptr;
        delete home;
        home = nullptr;
    }
    static inline TempFolder* home = nullptr;
    static inline ScopedEnv* homeVariable = nullptr;
};

} // namespace termivo_test
