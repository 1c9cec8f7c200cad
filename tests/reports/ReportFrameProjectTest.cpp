// The page margins and the template are stored in the project file and come back with it.

#include "ReportFrameTestSupport.h"

#include "heat_conduction_2d/ClimaticData.h"
#include "project/ProjectData.h"
#include "project/ProjectFile.h"
#include "project/Settings.h"

#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/richtext/richtextprint.h>

#include <memory>

namespace report_frame_project_test
{
namespace
{

using report_frame_test::ReportFrameFixture;

std::unique_ptr<Termivo::ProjectData> newReportProject()
{
    return std::make_unique<Termivo::ProjectData>(
        std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(),
        ky::math::vec2<double>(2.0, 2.0));
}

using ReportFrameProject = ReportFrameFixture;

TEST_F(ReportFrameProject, MarginsAndTemplateSurviveSaveAndLoad)
{
    // The main window's wiring: the template goes through the project's hooks, the margins
    // through its report parameters (the fixture's callbacks read and write projectParams,
    // copied from and to the project here).
    Termivo::RichTextReportFrame* target = frame;
    auto first = newReportProject();
    first->setSaveHook([target](wxOutputStream& out) { target->saveTemplateToStream(out); });
    wxPageSetupDialogData* setup = frame->getPrinting()->GetPageSetupData();
    setup->SetMarginTopLeft(wxPoint(12, 14));
    setup->SetMarginBottomRight(wxPoint(16, 18));
    frame->storePageMargins();
    first->getReportParams() = projectParams;
    setTemplate("stored with the project <project_name>");

    // Named ".svs": a random name whose last letter is 'p' would be read back as the text form.
    const wxString unique = wxFileName::CreateTempFileName("termivo-report-project");
    const wxString path = unique + ".svs";
    wxRemoveFile(unique);
    std::string error;
    ASSERT_TRUE(first->save(path.ToStdWstring(), 0, &error)) << error;

    setTemplate("edited afterwards");
    projectParams.clear();
    frame->loadPageMargins();
    EXPECT_EQ(setup->GetMarginTopLeft(), wxPoint(10, 10));

    auto second = newReportProject();
    second->setLoadHook([target](wxInputStream& in) { target->loadTemplateFromStream(in); });
    int kind = 0;
    Termivo::detectProjectFileKind(path.ToStdWstring(), kind);
    Termivo::loadProjectFile(*second, path.ToStdWstring(), kind, 0);
    wxRemoveFile(path);
    projectParams = second->getReportParams();

    EXPECT_EQ(editor()->GetValue(), "stored with the project <project_name>");
    frame->loadPageMargins();
    EXPECT_EQ(setup->GetMarginTopLeft(), wxPoint(12, 14));
    EXPECT_EQ(setup->GetMarginBottomRight(), wxPoint(16, 18));
}

} // namespace
} // namespace report_frame_project_test
