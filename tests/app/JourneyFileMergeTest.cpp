// File > Merge and File > "Save compact version..." driven by real input: a merge whose
// placement cannot be made is refused with the open project as it was, a copy of a wall merged
// beside it makes one wall twice as long, and a compact copy leaves the open project's results,
// title and file alone.

#include "SeenFrame.h"
#include "support/Journey.h"

#include "app/MainFrame.h"
#include "core/ParameterMap.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "merge/MergeTestSupport.h"
#include "project/ProjectData.h"
#include "widgets/ResultsNote.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

using termivo_journey::SeenFrame;

class JourneyFileMerge : public JourneyTest
{
protected:
    static constexpr double kLength = 1.0, kDepth = 0.3;

    /// L2D of the wall: its length over Rsi + d / lambda + Rse.
    static double wallL2d() { return kLength / (0.13 + kDepth / 1.0 + 0.04); }

    /// A wall as a user draws it: grid 100 mm, the rectangle tool, heat flowing across it (top
    /// to bottom) with the automatic adiabatic strips at its ends, lambda 1, inside air below
    /// and outside air above; then simulated.
    void drawAndSimulateWall()
    {
        setGridSize("0.1");
        showWorld(-0.1, -0.1, 1.1, 0.4);
        drawRectangle(0.0, 0.0, kLength, kDepth, "Set heat flow direction hint from top to bottom");
        fillWith("1", 0.5, 0.15);
        assignAir(0.5, 0.0, 0.5, kDepth);
        simulate();
    }

    ZavokInteractiveWidgets::ZavokParamsPanel& resultsPanel()
    {
        return *static_cast<SeenFrame&>(frame()).m_resultsParamsPanel;
    }

    /// The note at the top of the Results panel ("" for none), its lines joined again.
    wxString resultsPanelNote()
    {
        auto* text = dynamic_cast<wxStaticText*>(
            resultsPanel().FindWindow(ZavokInteractiveWidgets::kResultsNoteName));
        if (!text || !text->IsShown())
            return wxString();
        wxString label = text->GetLabel();
        label.Replace("\n", " ");
        return label;
    }

    void simulate()
    {
        dialogs().answer(L"There are unassigned boundaries", wxID_OK);
        page(4);
        waitTasks();
    }

    /// The figure of the last run; -1 without one.
    double lf2d()
    {
        double value = -1.0;
        ky::getDoubleParameter(
            "lf2d", frame().project->getValidatorGraph()->getSimulatorValidator()->getParameterMap(),
            value);
        return value;
    }

    /// What the open project holds, one line per item: its construction lines, each area's
    /// material and corners, the boundary id of each edge, and the figure.
    std::vector<std::string> held()
    {
        auto number = [](double v)
        {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", v);
            return std::string(text);
        };
        auto point = [&](const ky::math::vec2<double>& p)
        { return "(" + number(p.x) + " " + number(p.y) + ")"; };
        std::vector<std::string> lines;
        const auto graph = frame().project->getValidatorGraph();
        const auto drawn =
            merge_test::graphOf<merge_test::LinesGraph>(graph->getConstructionLinesValidator(0));
        for (const auto* arch : drawn->arches)
            lines.push_back("line " + point(arch->startNode->position) + " " +
                            point(arch->endNode->position));
        const auto areas =
            merge_test::graphOf<merge_test::AreasGraph>(graph->getAreasValidator(0, 0));
        for (const auto* area : areas->cycles)
        {
            std::string line = "area " + wxString(area->name).utf8_string() + " type " +
                               std::to_string(static_cast<int>(area->type)) + " lambda " +
                               number(area->conductivity.x) + " at";
            for (const auto* arch : area->archList)
                line += " " + point(arch->startNode->position);
            lines.push_back(line);
        }
        const auto edges =
            merge_test::graphOf<merge_test::BoundaryGraph>(graph->getBoundaryValidator(0, 0, 0));
        for (const auto* arch : edges->arches)
            lines.push_back("edge " + point(arch->v1) + " " + point(arch->v2) + " boundary " +
                            std::to_string(arch->boundaryID));
        lines.push_back("lf2d " + number(lf2d()));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    /// File > Merge of `path`, the "Transformation" dialog set by `steps`, which end it.
    void merge(const std::string& path, std::function<void(wxDialog&)> steps)
    {
        dialogs().file(path);
        dialogs().drive(L"Transformation", std::move(steps));
        menu(Termivo::MainFrameBase::ID_MERGE);
        waitTasks();
    }

    /// A step of the dialog: `value` typed as the first X of its kind, then OK.
    std::function<void(wxDialog&)> typedX(const std::string& value, const wxString& kind = "")
    {
        return [this, value, kind](wxDialog& dialog)
        {
            if (!kind.empty())
            {
                auto* kinds = dynamic_cast<wxChoice*>(findKind(&dialog, wxCLASSINFO(wxChoice)));
                ASSERT_TRUE(kinds) << "no choice of the kind";
                choose(kinds, kind);
            }
            wxWindow* x = fieldAfter(&dialog, "X");
            ASSERT_TRUE(x);
            type(x, value, false);
            click(dialog.FindWindow(wxID_OK));
        };
    }
};

// A translation the drawing cannot take and a scale by zero are refused with the reason, the
// program alive and the open project as it was; a copy of the wall merged beside it then makes
// the wall twice as long, its first half keeping its material.
TEST_F(JourneyFileMerge, RefusedPlacementsChangeNothingAndACopyBesideDoublesTheWall)
{
    drawAndSimulateWall();
    ASSERT_NEAR(lf2d(), wallL2d(), 0.002 * wallL2d());
    const std::string copy = tempPath("copy.svs");
    dialogs().file(copy);
    menu(Termivo::MainFrameBase::ID_SAVE);
    // From the "Areas" page the merge runs at once.
    page(2);
    const std::vector<std::string> before = held();

    struct Refused
    {
        const char* name;
        std::string x;
        wxString kind;
    };
    for (const Refused& r : {Refused{"a translation of 1e30 m", "1e30", ""},
                             Refused{"a scale by zero", "0", "Scale"}})
    {
        SCOPED_TRACE(r.name);
        dialogs().takeShown();
        dialogs().answer(L"Unable to merge", wxID_OK);
        merge(copy, typedX(r.x, r.kind));
        ASSERT_TRUE(running());
        const std::wstring shown = dialogs().takeShown();
        EXPECT_NE(shown.find(L"Unable to merge. Operation aborted."), std::wstring::npos)
            << wxString(shown).utf8_string();
        EXPECT_EQ(held(), before);
    }
    screenshot("journey_merge_refused");

    merge(copy, typedX("1"));
    const auto areas = merge_test::graphOf<merge_test::AreasGraph>(
        frame().project->getValidatorGraph()->getAreasValidator(0, 0));
    for (const double x : {0.05, 0.5, 0.95, 1.05, 1.5})
    {
        const auto* area = merge_test::areaAt(*areas, ky::math::vec2<double>(x, 0.15));
        ASSERT_TRUE(area) << x;
        EXPECT_NE(static_cast<int>(area->type),
                  static_cast<int>(ky::heat_conduction_2d::Material::adiabatic))
            << x;
        EXPECT_EQ(area->conductivity.x, 1.0) << x;
    }
    simulate();
    screenshot("journey_merge_doubled");
    EXPECT_NEAR(lf2d(), 2 * wallL2d(), 0.002 * wallL2d());
}

// The compact copy goes without results; the open project keeps them current, with its title
// and file, so that a plain Save writes them into its own file.
TEST_F(JourneyFileMerge, ACompactCopyLeavesTheOpenProjectAsItWas)
{
    drawAndSimulateWall();
    const double figure = lf2d();
    ASSERT_NEAR(figure, wallL2d(), 0.002 * wallL2d());
    const std::string own = tempPath("wall.svs"), compact = tempPath("compact.svs");
    dialogs().file(own);
    menu(Termivo::MainFrameBase::ID_SAVE);
    const wxString title = frame().GetTitle();
    const std::wstring ownPath(own.begin(), own.end());
    ASSERT_EQ(frame().projectFilePath, ownPath);

    dialogs().file(compact);
    menu(Termivo::MainFrameBase::ID_SAVE_COMPACT);
    waitTasks();
    settle();
    EXPECT_EQ(frame().GetTitle(), title);
    EXPECT_EQ(frame().projectFilePath, ownPath);
    EXPECT_FALSE(frame().project->isModified());
    EXPECT_FALSE(frame().project->getResultsState().isOutOfDate());
    EXPECT_EQ(lf2d(), figure);
    EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos)
        << wxString(progressRow()).utf8_string();

    menu(Termivo::MainFrameBase::ID_SAVE);
    EXPECT_GT(std::filesystem::file_size(own), std::filesystem::file_size(compact));
    for (const std::string& path : {compact, own})
    {
        SCOPED_TRACE(path);
        dialogs().file(path);
        dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
        menu(Termivo::MainFrameBase::ID_OPEN);
        waitTasks();
        const auto simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
        EXPECT_EQ(simulator->isValid(), path == own);
        if (path == own)
            EXPECT_EQ(lf2d(), figure);
        else
        {
            EXPECT_NE(lf2d(), figure);
            // No figures where there are none (not a form of zeros), and the panel says so;
            // nothing is out of date.
            EXPECT_TRUE(resultsPanel().getValues().empty());
            EXPECT_TRUE(resultsPanel().getDescriptors().empty());
            EXPECT_EQ(resultsPanelNote(), "The project holds no results: run the simulation.");
            EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos)
                << wxString(progressRow()).utf8_string();
            screenshot("journey_compact_copy_opened");
        }
    }
    EXPECT_FALSE(frame().project->getResultsState().isOutOfDate());
}

} // namespace
