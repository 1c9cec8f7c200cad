#pragma once
// The toolkit for a suite of window tests: started before the suite's first test with an
// application object that does nothing at start, ended after its last.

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

} // namespace termivo_test
