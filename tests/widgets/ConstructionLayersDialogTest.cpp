// The construction layers dialog: the stack it computes from the fields, the rows that follow
// the layer count, and the inputs that keep OK refused.

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include "widgets/ZavokConstructionLayersDlg.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <memory>

using namespace ZavokInteractiveWidgets;

namespace construction_layers_test
{

typedef ky::math::vec2<double> vec2;

struct LayersDialog
{
    LayersDialog()
    {
        widgets_test::ScopedWorkingDirectory cwd{widgets_test::dataFolder()};
        dialog.reset(new ZavokConstructionLayersDlg(nullptr));
    }
    ~LayersDialog()
    {
        widgets_test::runPendingEvents();
        dialog.reset();
    }
    void setCount(const char* n)
    {
        dialog->getLayerCountCtrl()->ChangeValue(n);
        widgets_test::sendKillFocus(dialog->getLayerCountCtrl());
    }
    ZavokConstructionLayersDlg* operator->() const { return dialog.get(); }
    std::unique_ptr<ZavokConstructionLayersDlg> dialog;
};

TEST(ConstructionLayersDialog, DefaultsGiveThreeLayersOf20mmOn200mm)
{
    LayersDialog d;
    ASSERT_EQ(d->getThicknessCtrls().size(), 3u);
    ASSERT_TRUE(d->TransferDataFromWindow());
    const std::vector<vec2> points = {{0, 0},    {0.2, 0},    {0, 0.02}, {0.2, 0.02},
                                      {0, 0.04}, {0.2, 0.04}, {0, 0.06}, {0.2, 0.06}};
    ASSERT_EQ(d->points.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR(d->points[i].x, points[i].x, 1e-12) << i;
        EXPECT_NEAR(d->points[i].y, points[i].y, 1e-12) << i;
    }
    EXPECT_EQ(d->segments,
              (std::vector<int>{0, 1, 0, 2, 1, 3, 2, 3, 2, 4, 3, 5, 4, 5, 4, 6, 5, 7, 6, 7}));
}

TEST(ConstructionLayersDialog, LastRowIsTheBottomLayerAndTheAngleTurnsAboutTheFirstCorner)
{
    LayersDialog d;
    const char* h[] = {"10", "20", "30"};
    for (int i = 0; i < 3; ++i)
        d->getThicknessCtrls()[i]->ChangeValue(h[i]);
    ASSERT_TRUE(d->TransferDataFromWindow());
    EXPECT_NEAR(d->points[2].y, 0.030, 1e-12);                  // H3 on the base line
    EXPECT_NEAR(d->points[6].y - d->points[4].y, 0.010, 1e-12); // H1 on top

    d->getAngleCtrl()->ChangeValue("90");
    ASSERT_TRUE(d->TransferDataFromWindow());
    EXPECT_NEAR(d->points[1].x, 0, 1e-9);
    EXPECT_NEAR(d->points[1].y, 0.2, 1e-9);
    EXPECT_NEAR(d->points[2].x, -0.030, 1e-9); // layers grow towards negative x
}

TEST(ConstructionLayersDialog, RowsFollowTheCountAndKeepTypedValuesWhileItStays)
{
    LayersDialog d;
    d.setCount("5");
    ASSERT_EQ(d->getThicknessCtrls().size(), 5u);
    for (wxTextCtrl* t : d->getThicknessCtrls())
        EXPECT_EQ(t->GetValue(), "20");
    d->getThicknessCtrls()[4]->ChangeValue("45");
    d.setCount("5");
    EXPECT_EQ(d->getThicknessCtrls()[4]->GetValue(), "45");
    ASSERT_TRUE(d->TransferDataFromWindow());
    EXPECT_EQ(d->points.size(), 12u);
    EXPECT_EQ(d->segments.size(), 32u);
    EXPECT_NEAR(d->points[2].y, 0.045, 1e-12);
}

TEST(ConstructionLayersDialog, OkStaysRefusedForCountsLengthsAndThicknessesThatMakeNoStack)
{
    struct Case
    {
        const char* n;
        const char* l;
        const char* h1;
    };
    const Case cases[] = {{"0", "200", "20"},  {"abc", "200", "20"}, {"3", "0", "20"},
                          {"3", "x", "20"},    {"3", "200", "0"},    {"3", "200", "-5"},
                          {"3", "200", "nan"}, {"101", "200", "20"}, {"1e9", "200", "20"},
                          {"-2", "200", "20"}};
    for (const Case& c : cases)
    {
        LayersDialog d;
        d->getThicknessCtrls()[0]->ChangeValue(c.h1);
        d.setCount(c.n);
        d->getLengthCtrl()->ChangeValue(c.l);
        EXPECT_FALSE(d->TransferDataFromWindow()) << c.n << " " << c.l << " " << c.h1;
        EXPECT_TRUE(d->points.empty());
        // A huge count builds no rows.
        EXPECT_LE(d->getThicknessCtrls().size(), 100u);
    }
    LayersDialog d;
    d.setCount("100");
    EXPECT_TRUE(d->TransferDataFromWindow());
    EXPECT_EQ(d->points.size(), 202u);
}

TEST(ConstructionLayersDialog, Screenshot)
{
    LayersDialog d;
    d.setCount("4");
    EXPECT_TRUE(widgets_test::saveScreenshot(d.dialog.get(), "ZavokConstructionLayersDlg.png"));
}

} // namespace construction_layers_test
