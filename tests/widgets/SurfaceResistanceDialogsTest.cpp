// Surface-resistance dialogs: the resistance of what they show, checked against EN ISO 6946
// written out here, and the refusal of inputs without physical meaning.
#include "widgets/SurfaceResistanceDlgs.h"

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/button.h>

#include <gtest/gtest.h>

#include <memory>

using namespace ZavokInteractiveWidgets;

namespace surface_resistance_dialogs_test
{

double iso6946(double theta, double e, double hc)
{
    const double T = theta + 273;
    return 1 / (e * 4 * 5.67e-8 * T * T * T + hc);
}

template <class Dialog> struct Closer
{
    void operator()(Dialog* dialog) const
    {
        dialog->Destroy();
        widgets_test::runPendingEvents();
    }
};
template <class Dialog> using Owned = std::unique_ptr<Dialog, Closer<Dialog>>;

parameter_map_t nested(const parameter_map_t& values)
{
    return parameter_map_t{{"values", values}};
}

void pressOk(ZavokParamsDlg* dialog)
{
    wxCommandEvent event(wxEVT_BUTTON, dialog->getOkButton()->GetId());
    event.SetEventObject(dialog->getOkButton());
    dialog->getOkButton()->GetEventHandler()->ProcessEvent(event);
}


TEST(SurfaceResistanceDialogs, Iso13788OffersTheFixedValues)
{
    Owned<ZavokISO13788ResistanceDlg> dialog(
        new ZavokISO13788ResistanceDlg(nullptr, parameter_map_t(), nullptr));
    EXPECT_EQ(dialog->GetTitle(), "Surface resistance");
    EXPECT_DOUBLE_EQ(dialog->getResistance(), 0.04);
    Owned<ZavokISO13788ResistanceDlg> window(new ZavokISO13788ResistanceDlg(
        nullptr, {{"surface_type", std::string("in_window")}}, nullptr));
    EXPECT_DOUBLE_EQ(window->getResistance(), 0.13);
}

TEST(SurfaceResistanceDialogs, Iso6946ComputesFromItsDefaultsAndStartingValues)
{
    Owned<ZavokISO6946ResistanceDlg> external(
        new ZavokISO6946ResistanceDlg(nullptr, parameter_map_t(), nullptr, false));
    EXPECT_EQ(external->GetTitle(), "Surface resistance");
    EXPECT_NEAR(external->getResistance(), iso6946(0, 0.9, 4 + 4 * 4.0), 1e-12);
    EXPECT_NEAR(external->getResistance(), 0.04140, 5e-6);

    Owned<ZavokISO6946ResistanceDlg> down(new ZavokISO6946ResistanceDlg(
        nullptr,
        nested({{"__descriptor_name__", std::string("__internal__")}, {"f", std::string("d")}}),
        nullptr, false));
    EXPECT_NEAR(down->getResistance(), 0.17140, 5e-6);
    EXPECT_TRUE(widgets_test::saveScreenshot(down.get(), "ZavokISO6946ResistanceDlg.png"));

    // Without the direction the internal environment has two inputs and flows horizontally.
    const ParameterVector& reduced = iso6946ResistanceDescriptors(true);
    ASSERT_EQ(reduced.size(), 2u);
    EXPECT_EQ(boost::any_cast<ParameterVector>(reduced[1].at("parameter_map")).size(), 2u);
    EXPECT_EQ(boost::any_cast<ParameterVector>(
                  iso6946ResistanceDescriptors(false)[1].at("parameter_map"))
                  .size(),
              3u);
    Owned<ZavokISO6946ResistanceDlg> plain(new ZavokISO6946ResistanceDlg(
        nullptr, nested({{"__descriptor_name__", std::string("__internal__")}}), nullptr, true));
    EXPECT_NEAR(plain->getResistance(), iso6946(20, 0.9, 2.5), 1e-12);
}

TEST(SurfaceResistanceDialogs, NonPhysicalInputsKeepTheDialogOpen)
{
    const struct
    {
        parameter_map_t values;
        const char* field;
    } cases[] = {
        {{{"__descriptor_name__", std::string("__external__")}, {"e", 1.5}}, "Emissivity"},
        {{{"__descriptor_name__", std::string("__external__")}, {"w", -1.0}}, "Wind speed"},
        {{{"__descriptor_name__", std::string("__internal__")}, {"t", -300.0}}, "Temperature"},
    };
    for (const auto& c : cases)
    {
        widgets_test::ScriptedDialogs boxes;
        Owned<ZavokISO6946ResistanceDlg> dialog(
            new ZavokISO6946ResistanceDlg(nullptr, nested(c.values), nullptr, false));
        dialog->Show();
        pressOk(dialog.get());
        ASSERT_EQ(boxes.texts.size(), 1u) << c.field;
        EXPECT_EQ(boxes.texts[0].rfind(std::string("Error: ") + c.field, 0), 0u) << boxes.texts[0];
        EXPECT_TRUE(dialog->IsShown()) << c.field;
    }
    widgets_test::ScriptedDialogs boxes;
    Owned<ZavokISO6946ResistanceDlg> dialog(new ZavokISO6946ResistanceDlg(
        nullptr, nested({{"e", 1.0}, {"w", 0.0}}), nullptr, false));
    dialog->Show();
    pressOk(dialog.get());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_NEAR(dialog->getResistance(), iso6946(0, 1, 4), 1e-12);
}

} // namespace surface_resistance_dialogs_test
