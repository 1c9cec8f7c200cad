// The termivo program: the toolkit's entry with the application factory.

#include "app/TermivoApp.h"

#include <wx/app.h>
#include <wx/init.h>

namespace
{

wxAppConsole* createTermivoApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "termivo");
    return new Termivo::TermivoApp;
}

wxAppInitializer termivoAppInitializer(createTermivoApp);

} // namespace

int main(int argc, char** argv)
{
    const int code = wxEntry(argc, argv);
    // A refused start (bad command line, no data folder, no display) ends with 1.
    if (ZavokInteractiveWidgets::ZavokSoftware1App::initFailed() || code < 0)
        return 1;
    return code;
}
