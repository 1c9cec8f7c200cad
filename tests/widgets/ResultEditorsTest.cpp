// The plot and result editors against doubles of the chart control and the result dialogs:
// when a chart parses, its size, when the buttons are enabled, what the dialogs receive, and
// that none of them reports a change.

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include "core/Vec.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "widgets/ResultDescriptorGUI.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <wx/dialog.h>
#include <wx/gbsizer.h>
#include <wx/modalhook.h>
#include <wx/panel.h>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;
namespace hc = ky::heat_conduction_2d;

namespace
{

// Counts the descriptions it parses; its seed is the parsed "__seed__" (0 when absent).
class FakeChart : public PlotChart
{
public:
    FakeChart(wxWindow* parent, const wxSize& size)
        : window(
              new wxPanel(parent, wxID_ANY, wxDefaultPosition, size, 0, "PlotDescriptorGUIControl"))
    {
    }
    wxWindow* getWindow() override { return window; }
    bool getInputSeed(int& out) override
    {
        out = seed;
        return parses > 0;
    }
    void setInputFrom(const boost::any& description) override
    {
        ++parses;
        seed = 0;
        if (const auto* map = boost::any_cast<parameter_map_t>(&description))
            getParameterInt("__seed__", *map, seed);
    }
    wxWindow* window;
    int parses = 0;
    int seed = 0;
};

class ResultFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        panel = new wxPanel(host.get());
        sizer = new wxGridBagSizer(0, 0);
        panel->SetSizer(sizer);
        ResultEditorFactories doubles;
        doubles.makePlotChart =
            [this](wxWindow* parent, const wxSize& size, boost::shared_ptr<ky::UnitsManager>)
        {
            auto made = std::unique_ptr<FakeChart>(new FakeChart(parent, size));
            lastChart = made.get();
            return std::unique_ptr<PlotChart>(std::move(made));
        };
        doubles.makeDynamicLagDialog = [this](wxWindow* parent,
                                              boost::shared_ptr<hc::DynamicLagResults> results,
                                              boost::shared_ptr<ky::UnitsManager>)
        {
            lagShown.push_back(results);
            return new wxDialog(parent, wxID_ANY, "lag");
        };
        doubles.makeSectionLinesDialog =
            [this](wxWindow* parent, boost::shared_ptr<hc::SectionElementResultsInput> input,
                   boost::shared_ptr<ky::UnitsManager>)
        {
            sectionShown.push_back(input);
            return new wxDialog(parent, wxID_ANY, "section");
        };
        setResultEditorFactories(doubles);
    }
    void TearDown() override { setResultEditorFactories(ResultEditorFactories()); }

    template <class Editor> std::shared_ptr<Editor> make(const ParamDescriptor& d)
    {
        auto editor = std::make_shared<Editor>(
            d, [this](const std::string&) { ++changes; }, nullptr, -1);
        editor->createControls(panel, sizer, ControlsStyle(), row, 0);
        row += editor->getRows();
        return editor;
    }

    widgets_test::HostFrame host;
    wxPanel* panel = nullptr;
    wxGridBagSizer* sizer = nullptr;
    int row = 0;
    int changes = 0;
    FakeChart* lastChart = nullptr;
    std::vector<boost::shared_ptr<hc::DynamicLagResults>> lagShown;
    std::vector<boost::shared_ptr<hc::SectionElementResultsInput>> sectionShown;
};

class AnswerOk : public wxModalDialogHook
{
public:
    AnswerOk() { Register(); }
    ~AnswerOk() override { Unregister(); }
    int Enter(wxDialog*) override
    {
        ++count;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    int count = 0;
};

TEST_F(ResultFixture, PlotParsesOnlyANewSeed)
{
    auto plot = make<PlotDescriptorGUI>(makeDescriptor("p", "plot", L"", boost::any()));
    ASSERT_NE(lastChart, nullptr);
    plot->setValue(parameter_map_t{{"__seed__", 5}});
    plot->setValue(parameter_map_t{{"__seed__", 5}, {"title", std::string("again")}});
    EXPECT_EQ(lastChart->parses, 1);
    plot->setValue(parameter_map_t{{"__seed__", 6}});
    EXPECT_EQ(lastChart->parses, 2);
    // Without a seed, or not a map: parsed every time.
    plot->setValue(parameter_map_t());
    plot->setValue(parameter_map_t());
    plot->setValue(3);
    EXPECT_EQ(lastChart->parses, 5);
    EXPECT_EQ(plot->getColumns(), 4);
}

TEST_F(ResultFixture, PlotSize)
{
    // The asked size (600 x 300 by default) to start with; the height stays, the width may
    // shrink to what a narrow panel gives.
    auto plain = make<PlotDescriptorGUI>(makeDescriptor("p", "plot", L"", boost::any()));
    EXPECT_EQ(plain->getPlotWindow()->GetSize(), wxSize(600, 300));
    EXPECT_EQ(plain->getPlotWindow()->GetMinSize(), wxSize(240, 300));
    ParamDescriptor sized = makeDescriptor("q", "plot", L"", boost::any());
    sized["size"] = ky::math::vec2<int>(800, 400);
    auto big = make<PlotDescriptorGUI>(sized);
    EXPECT_EQ(big->getPlotWindow()->GetSize(), wxSize(800, 400));
    EXPECT_EQ(big->getPlotWindow()->GetMinSize(), wxSize(240, 400));
    ParamDescriptor small = makeDescriptor("s", "plot", L"", boost::any());
    small["size"] = ky::math::vec2<int>(200, 100);
    EXPECT_EQ(make<PlotDescriptorGUI>(small)->getPlotWindow()->GetMinSize(), wxSize(200, 100));

    // Without the chart library: an empty panel of that size.
    setResultEditorFactories(ResultEditorFactories());
    auto bare = make<PlotDescriptorGUI>(sized);
    EXPECT_EQ(bare->getChart(), nullptr);
    EXPECT_EQ(bare->getPlotWindow()->GetSize(), wxSize(800, 400));
    EXPECT_EQ(bare->getPlotWindow()->GetMinSize(), wxSize(240, 400));
    bare->setValue(parameter_map_t{{"__seed__", 1}});
}

TEST_F(ResultFixture, DynamicLagButtonOpensTheDialogEvenWithoutResults)
{
    auto lag = make<HC2DDynamicLagResultsDescriptorGUI>(
        makeDescriptor("l", "hc2d_dynamic_lag_result_dlg", L"Lag", boost::any()));
    EXPECT_EQ(lag->getButton()->GetLabel(), "Lag");
    EXPECT_EQ(sizer->GetItemSpan(lag->getButton()), wxGBSpan(1, 1));
    lag->setValue(std::string("no results"));
    EXPECT_TRUE(lag->getButton()->IsEnabled());
    AnswerOk hook;
    widgets_test::sendCommand(lag->getButton(), wxEVT_BUTTON);
    ASSERT_EQ(lagShown.size(), 1u);
    EXPECT_FALSE(lagShown[0]);
    auto results = boost::make_shared<hc::DynamicLagResults>();
    lag->setValue(results);
    widgets_test::sendCommand(lag->getButton(), wxEVT_BUTTON);
    ASSERT_EQ(lagShown.size(), 2u);
    EXPECT_EQ(lagShown[1], results);
    EXPECT_EQ(hook.count, 2);
}

TEST_F(ResultFixture, SectionLineButtonFollowsItsInput)
{
    auto section = make<SectionLineResultsDescriptorGUI>(
        makeDescriptor("s", "section_line_result_dlg", L"Section", boost::any()));
    EXPECT_EQ(sizer->GetItemSpan(section->getButton()), wxGBSpan(1, 2));
    section->setValue(boost::shared_ptr<hc::SectionElementResultsInput>());
    EXPECT_FALSE(section->getButton()->IsEnabled());
    section->setValue(5);
    EXPECT_FALSE(section->getButton()->IsEnabled());
    // An empty pointer of a derived kind enables it.
    section->setValue(boost::shared_ptr<hc::SectionElementResultsInputSample>());
    EXPECT_TRUE(section->getButton()->IsEnabled());

    auto glaser = boost::make_shared<hc::SectionElementResultsInputGlaser13788>();
    section->setValue(glaser);
    EXPECT_TRUE(section->getButton()->IsEnabled());
    AnswerOk hook;
    widgets_test::sendCommand(section->getButton(), wxEVT_BUTTON);
    ASSERT_EQ(sectionShown.size(), 1u);
    EXPECT_EQ(sectionShown[0].get(), glaser.get());

    // Without the dialog library the buttons are disabled.
    setResultEditorFactories(ResultEditorFactories());
    section->setValue(glaser);
    EXPECT_FALSE(section->getButton()->IsEnabled());
}

TEST_F(ResultFixture, NoResultEditorReportsAChange)
{
    auto plot = make<PlotDescriptorGUI>(makeDescriptor("p", "plot", L"", boost::any()));
    auto lag = make<HC2DDynamicLagResultsDescriptorGUI>(
        makeDescriptor("l", "hc2d_dynamic_lag_result_dlg", L"Lag", boost::any()));
    auto section = make<SectionLineResultsDescriptorGUI>(
        makeDescriptor("s", "section_line_result_dlg", L"S", boost::any()));
    section->setValue(boost::make_shared<hc::SectionElementResultsInputSample>());
    AnswerOk hook;
    widgets_test::sendCommand(lag->getButton(), wxEVT_BUTTON);
    widgets_test::sendCommand(section->getButton(), wxEVT_BUTTON);
    plot->notifyChanged();
    lag->notifyChanged();
    section->notifyChanged();
    EXPECT_EQ(hook.count, 2);
    EXPECT_EQ(changes, 0);
}

} // namespace
