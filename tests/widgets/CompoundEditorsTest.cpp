// The choice, string-list, colour, blackbody and vector editors: what they show, what a
// pick or commit stores, and when (and with what) they notify.

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include "core/UnitsManager.h"
#include "core/Vec.h"
#include "widgets/ChoiceDescriptorGUI.h"
#include "widgets/ColorDescriptorGUI.h"
#include "widgets/FloatVecDescriptorGUI.h"
#include "widgets/NumericDescriptorGUI.h"
#include "widgets/ZavokParamsPanel.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/gbsizer.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;
using widgets_test::runPendingEvents;
using widgets_test::typeAndCommit;

namespace
{

typedef std::vector<std::pair<std::wstring, std::string>> wide_choices_t;
typedef std::vector<std::pair<std::string, std::string>> narrow_choices_t;
typedef ky::math::vec4<float> colour_t;

class CompoundFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        panel = new wxPanel(host.get());
        sizer = new wxGridBagSizer(0, 0);
        panel->SetSizer(sizer);
    }

    template <class Editor, class... Extra>
    std::shared_ptr<Editor> make(const ParamDescriptor& d, Extra... extra)
    {
        auto editor = std::make_shared<Editor>(
            d,
            [this](const std::string& bind)
            {
                notices.push_back(bind);
                if (onNotice)
                    onNotice();
            },
            nullptr, extra...);
        editor->createControls(panel, sizer, ControlsStyle(), row, 0);
        row += editor->getRows();
        return editor;
    }

    widgets_test::HostFrame host;
    widgets_test::ScopedWorkingDirectory icons{widgets_test::dataFolder()};
    wxPanel* panel = nullptr;
    wxGridBagSizer* sizer = nullptr;
    int row = 0;
    std::vector<std::string> notices;
    std::function<void()> onNotice;
};

void pick(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    widgets_test::sendCommand(choice, wxEVT_CHOICE);
}

void click(wxWindow* button)
{
    widgets_test::sendCommand(button, wxEVT_BUTTON);
}

std::vector<std::string> listTexts(wxListCtrl* list)
{
    std::vector<std::string> texts;
    for (long i = 0; i < list->GetItemCount(); ++i)
        texts.push_back(list->GetItemText(i).utf8_string());
    return texts;
}

TEST_F(CompoundFixture, ChoiceStoresValuesAndDecodesNarrowLabels)
{
    ParamDescriptor d = makeDescriptor("c", "choice", L"Mode", std::string("b"));
    d["choices"] = narrow_choices_t{{"\xC3\xA0 caldo", "hot"}, {"freddo", "cold"}, {"dup", "cold"}};
    auto editor = make<ChoiceDescriptorGUI>(d, -1);
    wxChoice* choice = editor->getChoiceCtrl();
    ASSERT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(choice->GetString(0).ToStdWstring(), L"\u00E0 caldo");

    // A value shared by two entries selects the first.
    editor->setValue(std::string("cold"));
    EXPECT_EQ(choice->GetSelection(), 1);
    // A value matching no entry clears the selection but is kept.
    editor->setValue(std::string("warm"));
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(boost::any_cast<std::string>(editor->getValue()), "warm");
    // A wide text is not converted: "default" replaces it.
    editor->setValue(std::wstring(L"hot"));
    EXPECT_EQ(boost::any_cast<std::string>(editor->getValue()), "b");
    EXPECT_TRUE(notices.empty());

    pick(choice, 0);
    EXPECT_EQ(boost::any_cast<std::string>(editor->getValue()), "hot");
    EXPECT_EQ(notices, std::vector<std::string>{"c"});
}

TEST_F(CompoundFixture, ChoiceReadOnlyAndWideChoices)
{
    ParamDescriptor d = makeDescriptor("c", "choice", L"", std::wstring(L"x"));
    d["choices"] = wide_choices_t{{L"Ex", "x"}};
    d["read_only"] = true;
    auto editor = make<ChoiceDescriptorGUI>(d, 1);
    EXPECT_FALSE(editor->getChoiceCtrl()->IsEnabled());
    // A wide default is read as UTF-8; the selector column shifts the list right.
    editor->setValue(boost::any());
    EXPECT_EQ(boost::any_cast<std::string>(editor->getValue()), "x");
    EXPECT_EQ(editor->getChoiceCtrl()->GetSelection(), 0);
    EXPECT_EQ(sizer->GetItemPosition(editor->getChoiceCtrl()), wxGBPosition(0, 2));
    EXPECT_EQ(editor->getColumns(), 3);
}

TEST_F(CompoundFixture, StringListButtons)
{
    ParamDescriptor d = makeDescriptor("l", "string_list", L"Items", boost::any());
    auto editor = make<StringListDescriptorGUI>(d, std::wstring(L"/nonexistent folder"));
    wxListCtrl* list = editor->getListCtrl();
    // Wide lists are shown and held as UTF-8.
    editor->setValue(std::vector<std::wstring>{L"a", L"\u00E8"});
    EXPECT_EQ(boost::any_cast<std::vector<std::string>>(editor->getValue()),
              (std::vector<std::string>{"a", "\xC3\xA8"}));
    EXPECT_EQ(listTexts(list), (std::vector<std::string>{"a", "\xC3\xA8"}));

    click(editor->getAddButton());
    EXPECT_EQ(listTexts(list), (std::vector<std::string>{"New item", "a", "\xC3\xA8"}));
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::vector<std::wstring>>(editor->getValue()).front(), L"New item");

    // Nothing selected, first up, last down: nothing happens, nothing is sent.
    notices.clear();
    click(editor->getRemoveButton());
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    click(editor->getUpButton());
    list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    click(editor->getDownButton());
    EXPECT_TRUE(notices.empty());

    click(editor->getUpButton());
    EXPECT_EQ(listTexts(list), (std::vector<std::string>{"New item", "\xC3\xA8", "a"}));
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
    click(editor->getRemoveButton());
    EXPECT_EQ(listTexts(list), (std::vector<std::string>{"New item", "a"}));
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(boost::any_cast<std::vector<std::wstring>>(editor->getValue()),
              (std::vector<std::wstring>{L"New item", L"a"}));
}

TEST_F(CompoundFixture, StringListDefaultsAndIcons)
{
    ParamDescriptor wideDefault =
        makeDescriptor("w", "string_list", L"W", std::vector<std::wstring>{L"x"});
    ParamDescriptor narrowDefault =
        makeDescriptor("n", "string_list", L"N", std::vector<std::string>{"y"});
    auto wide = make<StringListDescriptorGUI>(wideDefault, std::wstring());
    auto narrow = make<StringListDescriptorGUI>(narrowDefault, std::wstring());
    wide->setValue(boost::any());
    narrow->setValue(3);
    EXPECT_TRUE(boost::any_cast<std::vector<std::string>>(wide->getValue()).empty());
    EXPECT_EQ(boost::any_cast<std::vector<std::string>>(narrow->getValue()),
              std::vector<std::string>{"y"});
    // The icons come from the program folder, and the working folder stays as it was.
    EXPECT_EQ(wxGetCwd(), widgets_test::dataFolder());
    EXPECT_TRUE(narrow->getAddButton()->GetBitmapLabel().IsOk());
}

TEST_F(CompoundFixture, StringListEditNotifiesEditedTextAfterTheHandler)
{
    auto editor = make<StringListDescriptorGUI>(
        makeDescriptor("l", "string_list", L"Items", boost::any()), std::wstring());
    editor->setValue(std::vector<std::string>{"old"});
    wxListCtrl* list = editor->getListCtrl();
    std::vector<std::wstring> seen;
    onNotice = [&] { seen = boost::any_cast<std::vector<std::wstring>>(editor->getValue()); };

    // The edit ends while the list still holds the old text; the text changes afterwards.
    wxListEvent end(wxEVT_LIST_END_LABEL_EDIT, list->GetId());
    end.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(end);
    EXPECT_TRUE(notices.empty());
    list->SetItemText(0, "new");
    runPendingEvents();
    EXPECT_EQ(notices, std::vector<std::string>{"l"});
    EXPECT_EQ(seen, std::vector<std::wstring>{L"new"});
}

TEST_F(CompoundFixture, StringListEditNoticeAfterARebuildIsDropped)
{
    // A real panel, rebuilt between the edit and its notice.
    auto* form = new ZavokParamsPanel(host.get());
    int changes = 0;
    form->setChangeCallback([&] { ++changes; });
    ParameterVector descriptors{makeDescriptor("l", "string_list", L"Items", boost::any())};
    form->setParameters(descriptors, parameter_map_t{{"l", std::vector<std::string>{"a"}}});
    auto* editor = dynamic_cast<StringListDescriptorGUI*>(form->getEditors().at("l").get());
    ASSERT_NE(editor, nullptr);
    wxListCtrl* list = editor->getListCtrl();
    wxListEvent end(wxEVT_LIST_END_LABEL_EDIT, list->GetId());
    end.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(end);
    form->setParameters(descriptors, parameter_map_t());
    runPendingEvents();
    EXPECT_EQ(changes, 0);

    // And the panel gone altogether.
    editor = dynamic_cast<StringListDescriptorGUI*>(form->getEditors().at("l").get());
    list = editor->getListCtrl();
    end.SetId(list->GetId());
    end.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(end);
    form->Destroy();
    runPendingEvents();
    EXPECT_EQ(changes, 0);
}

TEST_F(CompoundFixture, SeparatorSpansAndHoldsNothing)
{
    ParamDescriptor d = makeDescriptor("s", "separator", L"", boost::any());
    d["span"] = wxGBSpan(1, 4);
    auto line = make<SeparatorDescriptorGUI>(d);
    line->setValue(5);
    EXPECT_TRUE(line->getValue().empty());
    EXPECT_EQ(line->getColumns(), 4);
    EXPECT_EQ(sizer->GetItemSpan(line->getStaticLine()), wxGBSpan(1, 4));
    auto plain = make<SeparatorDescriptorGUI>(makeDescriptor("t", "separator", L"", boost::any()));
    EXPECT_EQ(plain->getColumns(), 1);
}

void pickColour(ColorDescriptorGUI& editor, const wxColour& colour)
{
    wxColourPickerCtrl* picker = editor.getColourPicker();
    picker->SetColour(colour);
    wxColourPickerEvent event(picker, picker->GetId(), colour);
    picker->GetEventHandler()->ProcessEvent(event);
}

TEST_F(CompoundFixture, ColourRoundsShownChannelsAndStoresOpaquePicks)
{
    auto editor =
        make<ColorDescriptorGUI>(makeDescriptor("c", "color", L"Colour", boost::any()), -1);
    editor->setValue(colour_t(1.0f, 0.5f, 0.25f, 0.3f));
    EXPECT_EQ(editor->getColourPicker()->GetColour(), wxColour(255, 128, 64, 255));
    EXPECT_EQ(boost::any_cast<colour_t>(editor->getValue()), colour_t(1.0f, 0.5f, 0.25f, 0.3f));
    editor->setValue(std::string("red"));
    EXPECT_EQ(boost::any_cast<colour_t>(editor->getValue()), colour_t(0, 0, 0, 0));

    pickColour(*editor, wxColour(51, 102, 255));
    EXPECT_EQ(boost::any_cast<colour_t>(editor->getValue()),
              colour_t(51 / 255.0f, 102 / 255.0f, 1.0f, 1.0f));
    EXPECT_EQ(notices, std::vector<std::string>{"c"});
}

TEST_F(CompoundFixture, ReadOnlyColourReturnsToTruncatedColour)
{
    ParamDescriptor d = makeDescriptor("c", "color", L"Colour", colour_t(0, 0, 1, 1));
    d["read_only"] = true;
    auto editor = make<ColorDescriptorGUI>(d, -1);
    editor->setValue(colour_t(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(editor->getColourPicker()->GetColour(), wxColour(128, 128, 128));
    pickColour(*editor, wxColour(10, 200, 30));
    EXPECT_EQ(editor->getColourPicker()->GetColour(), wxColour(127, 127, 127));
    EXPECT_EQ(boost::any_cast<colour_t>(editor->getValue()), colour_t(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(notices.empty());
}

TEST_F(CompoundFixture, GainedColourPairsColourAndGain)
{
    typedef std::pair<colour_t, float> gained_t;
    ParamDescriptor d = makeDescriptor("g", "gained_color", L"Light", colour_t(1, 1, 1, 1));
    d["unit"] = std::wstring(L"W");
    auto editor = make<GainedColorDescriptorGUI>(d, -1);
    // A plain colour is no pair: the fallback applies.
    editor->setValue(boost::any());
    EXPECT_EQ(boost::any_cast<gained_t>(editor->getValue()), gained_t(colour_t(0, 0, 0, 0), 1.0f));
    editor->setValue(gained_t(colour_t(0, 1, 0, 1), 2.5f));
    EXPECT_EQ(editor->getColourPicker()->GetColour(), wxColour(0, 255, 0));
    FloatDescriptorGUI& gain = editor->getGainEditor();
    ASSERT_NE(gain.getUnitLabel(), nullptr);
    EXPECT_EQ(gain.getUnitLabel()->GetLabel(), "W");
    typeAndCommit(gain, "3");
    EXPECT_EQ(notices, std::vector<std::string>{"g"});
    EXPECT_EQ(boost::any_cast<gained_t>(editor->getValue()), gained_t(colour_t(0, 1, 0, 1), 3.0f));
}

// The Planckian locus approximation (Kim et al.), evaluated here in double precision:
// the x branch below / above 4000 K and the y branches below 2222 K, to 4000 K and above.
double locusX(double T, bool low)
{
    const double u = 1e9 / (T * T * T), v = 1e6 / (T * T), w = 1e3 / T;
    return low ? -0.2661239 * u - 0.2343580 * v + 0.8776956 * w + 0.179910
               : -3.0258469 * u + 2.1070379 * v + 0.2226347 * w + 0.240390;
}

double locusY(double x, int branch)
{
    if (branch == 0)
        return -1.1063814 * x * x * x - 1.34811020 * x * x + 2.18555832 * x - 0.20219683;
    if (branch == 1)
        return -0.9549476 * x * x * x - 1.37418593 * x * x + 2.09137015 * x - 0.16748867;
    return 3.0817580 * x * x * x - 5.87338670 * x * x + 3.75112997 * x - 0.37001483;
}

TEST(Blackbody, ColourOfTemperature)
{
    float a[3], b[3];
    blackbodyToRgb(1000.0f, a[0], a[1], a[2], true);
    blackbodyToRgb(1667.0f, b[0], b[1], b[2], true);
    EXPECT_EQ(std::vector<float>(a, a + 3), std::vector<float>(b, b + 3));
    blackbodyToRgb(30000.0f, a[0], a[1], a[2], true);
    blackbodyToRgb(25000.0f, b[0], b[1], b[2], true);
    EXPECT_EQ(std::vector<float>(a, a + 3), std::vector<float>(b, b + 3));

    // 2222 K is on the first y branch, 4000 K on the second y and the first x branch. The
    // branches nearly meet there, so the check compares the chromaticity closely.
    struct Case
    {
        double T;
        int yBranch, otherY;
    };
    for (const Case c : {Case{2222, 0, 1}, Case{4000, 1, 2}})
    {
        SCOPED_TRACE(c.T);
        float x, y;
        planckianChromaticity(float(c.T), x, y);
        const double ex = locusX(c.T, true);
        EXPECT_NEAR(x, ex, 1e-7);
        EXPECT_NEAR(y, locusY(ex, c.yBranch), 1e-7);
        EXPECT_GT(std::fabs(locusY(ex, c.otherY) - locusY(ex, c.yBranch)), 1e-6);
    }
    EXPECT_GT(std::fabs(locusX(4000, false) - locusX(4000, true)), 1e-6);

    // The colour from the chromaticity through the sRGB matrix, at Y = 1.
    const double x = locusX(3000, true), y = locusY(x, 1);
    const double X = x / y, Z = (1 - x - y) / y;
    const double expected[3] = {3.2404542 * X - 1.5371385 - 0.4985314 * Z,
                                -0.9692660 * X + 1.8760108 + 0.0415560 * Z,
                                0.0556434 * X - 0.2040259 + 1.0572252 * Z};
    float rgb[3];
    blackbodyToRgb(3000.0f, rgb[0], rgb[1], rgb[2], false);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(rgb[k], expected[k], 3e-3) << k;
    // Without clamping the coolest colour's blue is negative; clamping limits it to 0.
    blackbodyToRgb(1667.0f, rgb[0], rgb[1], rgb[2], false);
    EXPECT_LT(rgb[2], 0.0f);
    blackbodyToRgb(1667.0f, rgb[0], rgb[1], rgb[2], true);
    EXPECT_EQ(rgb[2], 0.0f);
}

TEST_F(CompoundFixture, BlackbodyShowsTemperatureColour)
{
    typedef std::pair<float, float> blackbody_t;
    auto editor =
        make<BlackbodyDescriptorGUI>(makeDescriptor("b", "blackbody", L"Sun", boost::any()), -1);
    editor->setValue(boost::any());
    EXPECT_EQ(boost::any_cast<blackbody_t>(editor->getValue()), blackbody_t(6500.0f, 1.0f));
    EXPECT_EQ(editor->getTemperatureEditor().getTextCtrl()->GetValue(), "6500.00");
    auto shown = [](float T)
    {
        float rgb[3];
        blackbodyToRgb(T, rgb[0], rgb[1], rgb[2], true);
        auto byte = [](float v) { return int(std::floor(v * 255.0f + 0.5f)); };
        return wxColour(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
    };
    EXPECT_EQ(editor->getColourPicker()->GetColour(), shown(6500.0f));

    typeAndCommit(editor->getTemperatureEditor(), "3000");
    EXPECT_EQ(editor->getColourPicker()->GetColour(), shown(3000.0f));
    EXPECT_EQ(notices, std::vector<std::string>{"b"});
    EXPECT_EQ(boost::any_cast<blackbody_t>(editor->getValue()), blackbody_t(3000.0f, 1.0f));
    // Row: label, picker, "Temperature", field, unit, "Gain", field.
    EXPECT_EQ(editor->getColumns(), 3 + 3 + 2);
}

TEST_F(CompoundFixture, VectorCommitReportsTheWholeVector)
{
    typedef ky::math::vec3<float> vec3_t;
    ParamDescriptor d = makeDescriptor("v", "vec3", L"Direction", vec3_t(1, 2, 3));
    d["unit"] = std::wstring(L"m");
    auto editor = make<FloatVec3DescriptorGUI>(d, -1);
    ASSERT_EQ(editor->getComponentEditors().size(), 3u);
    editor->setValue(std::string("not a vector"));
    EXPECT_EQ(boost::any_cast<vec3_t>(editor->getValue()), vec3_t(1, 2, 3));
    editor->setValue(vec3_t(4, 5, 6));
    const wchar_t* names[] = {L"X", L"Y", L"Z"};
    for (int i = 0; i < 3; ++i)
    {
        FloatDescriptorGUI& component = *editor->getComponentEditors()[std::size_t(i)];
        EXPECT_EQ(component.getLabel()->GetLabel().ToStdWstring(), names[i]);
        ASSERT_NE(component.getUnitLabel(), nullptr);
        EXPECT_EQ(component.getUnitLabel()->GetLabel(), "m");
    }
    typeAndCommit(*editor->getComponentEditors()[1], "7.5");
    EXPECT_EQ(notices, std::vector<std::string>{"v"});
    EXPECT_EQ(boost::any_cast<vec3_t>(editor->getValue()), vec3_t(4, 7.5f, 6));

    typedef ky::math::vec2<float> vec2_t;
    auto point = make<FloatVec2DescriptorGUI>(makeDescriptor("p", "point2", L"P", boost::any()), 1);
    point->setValue(vec2_t(1, 2));
    typeAndCommit(*point->getComponentEditors()[0], "-1");
    EXPECT_EQ(boost::any_cast<vec2_t>(point->getValue()), vec2_t(-1, 2));
    // The selector column comes between the label and the fields.
    EXPECT_EQ(point->getColumns(), 4);
}

TEST_F(CompoundFixture, AVectorFieldRefusesTextThatIsNoNumberInPlace)
{
    typedef ky::math::vec2<float> vec2_t;
    // A coordinate in mm, as the drawing's keyboard forms ask for it: the vector's "default"
    // is no number, so a component must not fall back to it.
    ParamDescriptor d = makeDescriptor("v", "vec2", L"Corner", vec2_t(0.1f, 0.2f));
    d["unit"] = std::wstring(L"mm");
    d["format"] = std::wstring(L"%.2f");
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"SI");
    auto editor = std::make_shared<FloatVec2DescriptorGUI>(
        d, [this](const std::string& bind) { notices.push_back(bind); }, units, -1);
    editor->createControls(panel, sizer, ControlsStyle(), row, 0);
    editor->setValue(vec2_t(0.5f, 0.25f));
    FloatDescriptorGUI& x = *editor->getComponentEditors()[0];
    ASSERT_EQ(x.getTextCtrl()->GetValue(), "500.00");
    for (const char* typed : {"abc", "", " ", "x12"})
    {
        SCOPED_TRACE(typed);
        typeAndCommit(x, typed);
        EXPECT_EQ(x.getTextCtrl()->GetValue(), "500.00");
        EXPECT_EQ(boost::any_cast<vec2_t>(editor->getValue()), vec2_t(0.5f, 0.25f));
    }
    EXPECT_TRUE(notices.empty());
    // A number is taken as before.
    typeAndCommit(x, "1000");
    EXPECT_EQ(x.getTextCtrl()->GetValue(), "1000.00");
    EXPECT_EQ(boost::any_cast<vec2_t>(editor->getValue()), vec2_t(1.0f, 0.25f));
}

} // namespace
