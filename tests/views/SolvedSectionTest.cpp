// A solved section through the whole chain (simulation, result manager, payloads, shaders):
// the temperature view shows at every probed pixel the ramp colour of the temperature that the
// result manager evaluates there, and the isotherm view draws its lines. Writes
// result-solved-mode4.png and result-solved-mode5.png.

#include "CanvasTestSupport.h"

#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "rendering/Camera2DGUIManager.h"
#include "results/ColorRamps.h"
#include "results/SimulationRenderingData.h"
#include "results/SimulationResultGUIManager.h"

#include <boost/make_shared.hpp>

using ky::math::vec2;
using ky::math::vec4;
using views_test::CanvasTest;

namespace solved_section_test
{

class SolvedSectionTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        if (HasFatalFailure())
            return;
        // EN ISO 10211 case 2, 20 °C inside, 0 °C outside.
        project = std::make_unique<vgs_test::Project>(section_fixtures::en10211Case2(),
                                                      sim_test::sides(0.5, 0.0475, -1, -1, 0, 1));
        parameter_map_t results;
        ParameterVector descriptors;
        ASSERT_TRUE(project->run({sim_test::air(0, 20.0, 0.11), sim_test::air(1, 0.0, 0.06)},
                                 results, descriptors));
        auto sim = boost::make_shared<ky::heat_conduction_2d::SimulatorValidator>("simulation");
        sim->getParameterMap()["simulation_1"] = results;
        manager = boost::make_shared<ky::heat_conduction_2d::SimulationResultGUIManager>(
            nullptr, sim, project->graph->getDictionaryValidator(0, 0, 0));
        manager->invalidateRenderingData();
        canvas->setResultsManager(manager);
    }

    void show(int mode)
    {
        canvas->setViewMode(mode, false);
        ASSERT_TRUE(canvas->zoomToExtent(false, 1.05));
    }

    std::unique_ptr<vgs_test::Project> project;
    boost::shared_ptr<ky::heat_conduction_2d::SimulationResultGUIManager> manager;
};

TEST_F(SolvedSectionTest, TheTemperatureViewShowsTheEvaluatedTemperatures)
{
    show(Termivo::GLCanvas::Temperature);
    const wxImage image = grab();
    saveScreenshot(image, "result-solved-mode4.png");
    const auto& field = manager->getTemperatureMapData();
    ASSERT_GT(field.displayScale, 0);
    int probed = 0;
    for (double x : {0.05, 0.2, 0.45})
        for (double y : {0.005, 0.02, 0.04})
        {
            const wxPoint p = pixelOf(x, y);
            ky::math::vec3<double> w;
            canvas->getCameraManager().screenToWorld(p.x + 0.5, p.y + 0.5, w);
            bool found = false;
            const double T = manager->getTemperatureAt(vec2<double>(w.x, w.y), &found);
            if (!found)
                continue;
            ++probed;
            vec4<float> c;
            ky::heat_conduction_2d::temperatureColor((T - field.displayMin) * field.displayScale,
                                                     c);
            EXPECT_NEAR(image.GetRed(p.x, p.y), c.x * 255, 6) << x << ", " << y;
            EXPECT_NEAR(image.GetGreen(p.x, p.y), c.y * 255, 6) << x << ", " << y;
            EXPECT_NEAR(image.GetBlue(p.x, p.y), c.z * 255, 6) << x << ", " << y;
        }
    EXPECT_GE(probed, 4);
}

TEST_F(SolvedSectionTest, TheIsothermViewDrawsItsLevels)
{
    show(Termivo::GLCanvas::Isotherms);
    const wxImage image = grab();
    saveScreenshot(image, "result-solved-mode5.png");
    const auto& isotherms = manager->getIsothermsData(false);
    EXPECT_FALSE(isotherms.points.empty());
}

TEST_F(SolvedSectionTest, LowDetailPaintsDrawCoarseIsothermsUntilCleared)
{
    // A coarse isotherm payload stays dirty, so the first full-detail paint rebuilds it.
    const auto isothermsDirty = [this]()
    {
        auto* context = manager->getRenderingContext(manager->getCurrentSimulation(),
                                                     manager->getCurrentStep());
        return context && context->payloads.at(ky::heat_conduction_2d::IsothermsKind)->dirty;
    };
    EXPECT_FALSE(canvas->isLowDetail());
    canvas->setLowDetail(true);
    show(Termivo::GLCanvas::Isotherms);
    const unsigned long before = canvas->getRenderCount();
    grab();
    ASSERT_GT(canvas->getRenderCount(), before);
    EXPECT_TRUE(isothermsDirty()) << "low detail builds the coarse lines";
    EXPECT_FALSE(canvas->isPainting());
    canvas->setLowDetail(false);
    grab();
    EXPECT_FALSE(isothermsDirty()) << "full detail rebuilt the lines";
    EXPECT_FALSE(manager->getIsothermsData(false).points.empty());
}

} // namespace solved_section_test
