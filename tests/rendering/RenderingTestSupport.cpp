#include "RenderingTestSupport.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

// Sanitizer builds: the toolkit, the X and GL drivers keep allocations of their own until
// the process ends. Suppress those system libraries only; a leak with a frame of ours is real.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libpango\n"
           "leak:libcairo\n"
           "leak:libatk\n"
           "leak:libX11.so\n";
}

namespace termivo_test
{

namespace
{
/// The GUI toolkit with an application object, started once for the whole test program.
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "termivo_rendering_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
    }
    void TearDown() override
    {
        if (wxTheApp)
            wxTheApp->OnExit();
        wxEntryCleanup();
    }
};

const bool registered = (::testing::AddGlobalTestEnvironment(new GuiEnvironment), true);
} // namespace

void GLTest::open(const std::string& fsaa, bool paint)
{
    frame = new wxFrame(nullptr, wxID_ANY, wxT("Rendering test"), wxDefaultPosition,
                        wxSize(400, 300));
    unsigned flags = 0;
    int samples = 0;
    fsaaAttributes(fsaa, flags, samples);
    canvas = createGLCanvas<SceneCanvas>(frame, wxID_ANY, flags, 16, samples);
    canvas->SetBackgroundColour(wxColour(25, 50, 75));
    if (paint)
    {
        ASSERT_TRUE(paintOnce());
    }
}

bool GLTest::paintOnce()
{
    if (!frame->IsShown())
        frame->Show();
    // Bounded: each round realises, lays out and paints what is pending; no waiting on time.
    for (int i = 0; i < 200 && !canvas->isInitialised(); ++i)
    {
        wxTheApp->Yield(true);
        canvas->Refresh(false);
        canvas->Update();
    }
    return canvas->isInitialised() && canvas->makeCurrent();
}

void GLTest::close()
{
    if (frame)
        frame->Destroy();
    frame = nullptr;
    canvas = nullptr;
    wxTheApp->ProcessIdle(); // deletes the destroyed frame
}

} // namespace termivo_test
