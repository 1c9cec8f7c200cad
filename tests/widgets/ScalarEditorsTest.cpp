// The text, numeric, boolean and file editors: what they show, what a commit stores, and
// when they notify.

#include "WidgetTestSupport.h"

#include "core/UnitsManager.h"
#include "widgets/BoolDescriptorGUI.h"
#include "widgets/FileDescriptorGUI.h"
#include "widgets/NumericDescriptorGUI.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/gbsizer.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <cfloat>
#include <limits>
#include <memory>
#include <vector>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;
using widgets_test::typeAndCommit;

namespace
{

// Builds editors into a panel of a host frame and records their notifications.
class EditorFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        panel = new wxPanel(host.get());
        sizer = new wxGridBagSizer(0, 0);
        panel->SetSizer(sizer);
    }

    template <class Editor, class... Extra>
    std::shared_ptr<Editor> make(const ParamDescriptor& d,
                                 boost::shared_ptr<ky::UnitsManager> units = nullptr,
                                 int selectorMode = -1)
    {
        auto editor = std::make_shared<Editor>(
            d, [this](const std::string& bind) { notices.push_back(bind); }, units, selectorMode);
        editor->createControls(panel, sizer, ControlsStyle(), row, 0);
        row += editor->getRows();
        return editor;
    }

    widgets_test::HostFrame host;
    wxPanel* panel = nullptr;
    wxGridBagSizer* sizer = nullptr;
    int row = 0;
    std::vector<std::string> notices;
};

TEST_F(EditorFixture, IntShowsClampedButKeepsValueUntilCommitted)
{
    ParamDescriptor d = makeDescriptor("n", "int", L"Count", 3);
    d["min"] = 0;
    d["max"] = 10;
    auto editor = make<IntDescriptorGUI>(d);
    editor->setValue(25);
    EXPECT_EQ(editor->getTextCtrl()->GetValue(), "10");
    EXPECT_EQ(boost::any_cast<int>(editor->getValue()), 25);
    EXPECT_TRUE(notices.empty());

    struct Case
    {
        const char* typed;
        int stored;
        const char* shown;
    };
    // A text that is not wholly a whole number is refused: the held value shows again, unsent.
    const Case cases[] = {
        {"7.9", 25, "10"}, {"x", 25, "10"}, {"12 cm", 25, "10"}, {"-1", 0, "0"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        notices.clear();
        typeAndCommit(*editor, c.typed);
        EXPECT_EQ(boost::any_cast<int>(editor->getValue()), c.stored);
        EXPECT_EQ(editor->getTextCtrl()->GetValue(), c.shown);
        EXPECT_EQ(notices.size(), c.stored == 25 ? 0u : 1u);
    }
}

TEST_F(EditorFixture, CommittingTheShownTextSendsNoNotice)
{
    auto editor = make<DoubleDescriptorGUI>(makeDescriptor("d", "double", L"D", 1.0));
    editor->setValue(2.5);
    EXPECT_EQ(editor->getShownText(), L"2.50");
    typeAndCommit(*editor, "2.50");
    EXPECT_TRUE(notices.empty());
    // Text that normalises to the shown text changes nothing either.
    typeAndCommit(*editor, "2.5");
    EXPECT_TRUE(notices.empty());
    typeAndCommit(*editor, "2.75");
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(boost::any_cast<double>(editor->getValue()), 2.75);
}

TEST_F(EditorFixture, FloatFieldConvertsDisplayUnitsBack)
{
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"US");
    ParamDescriptor d = makeDescriptor("t", "float", L"Temperature", 20.0f);
    d["unit"] = std::wstring(L"\u00B0C");
    auto editor = make<FloatDescriptorGUI>(d, units);
    ASSERT_NE(editor->getUnitLabel(), nullptr);
    EXPECT_EQ(editor->getUnitLabel()->GetLabel(), "F");
    editor->setValue(20.0f);
    EXPECT_EQ(editor->getTextCtrl()->GetValue(), "68.00");
    typeAndCommit(*editor, "212");
    EXPECT_FLOAT_EQ(boost::any_cast<float>(editor->getValue()), 100.0f);
    EXPECT_EQ(notices.size(), 1u);
    // A float editor accepts only floats: a double becomes the float default.
    editor->setValue(5.0);
    EXPECT_FLOAT_EQ(boost::any_cast<float>(editor->getValue()), 20.0f);
}

// "min" and "max" are held values: a number typed in display units is checked against them
// after its conversion back, never as it was typed.
TEST_F(EditorFixture, TypedNumbersMeetTheLimitsInTheHeldUnit)
{
    auto us = boost::make_shared<ky::UnitsManager>();
    us->setUnitSystem(L"US");
    auto si = boost::make_shared<ky::UnitsManager>();
    si->setUnitSystem(L"SI");

    // A section element's U: W/(m²·K) held, Btu/(h·ft²·F) shown (factor 0.176228...).
    ParamDescriptor u = makeDescriptor("u", "double", L"U", 0.0);
    u["unit"] = std::wstring(L"W/m\u00B2K");
    u["format"] = std::wstring(L"%.3f");
    u["min"] = -1000.0;
    u["max"] = 1000.0;
    ParamDescriptor t = makeDescriptor("t", "float", L"T", 20.0f);
    t["unit"] = std::wstring(L"\u00B0C");
    t["min"] = 0.0f;
    t["max"] = 100.0f;
    ParamDescriptor mm = makeDescriptor("w", "double", L"Width", 0.01);
    mm["unit"] = std::wstring(L"mm");
    mm["format"] = std::wstring(L"%.1f");
    mm["min"] = 0.0;
    mm["max"] = 1.0;

    struct Case
    {
        const char* what;
        const ParamDescriptor* descriptor;
        boost::shared_ptr<ky::UnitsManager> units;
        const char* typed;
        const char* shown;
        double held;     // the value stored by the commit
        double tolerance;
    };
    const double uFactor = 0.176228083653;
    const Case cases[] = {
        {"above the maximum once converted", &u, us, "500.000", "176.228", 176.228 / uFactor,
         1e-9},
        {"below the minimum once converted", &u, us, "-500", "-176.228", -176.228 / uFactor,
         1e-9},
        {"inside the limits", &u, us, "100", "100.000", 100.0 / uFactor, 1e-9},
        {"F above 100 that is below 100 \u00B0C", &t, us, "150", "150.00",
         (150.0 - 32.0) / 1.8, 1e-4},
        {"F above 0 that is below 0 \u00B0C", &t, us, "20", "32.00", 0.0, 1e-6},
        {"a letter is refused and the held value shows again", &t, us, "x", "122.00", 50.0, 1e-5},
        {"mm inside a one-metre maximum", &mm, si, "500", "500.0", 0.5, 1e-12},
        {"mm beyond it", &mm, si, "1500", "1000.0", 1.0, 1e-12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        notices.clear();
        double held = 0.0;
        if (getParameterString("type", *c.descriptor) == "float")
        {
            auto editor = make<FloatDescriptorGUI>(*c.descriptor, c.units);
            editor->setValue(50.0f);
            typeAndCommit(*editor, c.typed);
            EXPECT_EQ(editor->getTextCtrl()->GetValue(), c.shown);
            held = boost::any_cast<float>(editor->getValue());
            // What the next refresh shows is what the commit showed.
            const wxString shown = editor->getTextCtrl()->GetValue();
            editor->setValue(editor->getValue());
            EXPECT_EQ(editor->getTextCtrl()->GetValue(), shown);
        }
        else
        {
            auto editor = make<DoubleDescriptorGUI>(*c.descriptor, c.units);
            editor->setValue(0.25);
            typeAndCommit(*editor, c.typed);
            EXPECT_EQ(editor->getTextCtrl()->GetValue(), c.shown);
            held = boost::any_cast<double>(editor->getValue());
            const wxString shown = editor->getTextCtrl()->GetValue();
            editor->setValue(editor->getValue());
            EXPECT_EQ(editor->getTextCtrl()->GetValue(), shown);
        }
        EXPECT_NEAR(held, c.held, c.tolerance);
        EXPECT_EQ(notices.size(), std::string(c.typed) == "x" ? 0u : 1u);
    }

    // The held value never leaves the limits, even where the shown text rounds outwards.
    ParamDescriptor coarse = u;
    coarse["format"] = std::wstring(L"%.2f"); // 176.228... shows as 176.23, above the limit
    auto editor = make<DoubleDescriptorGUI>(coarse, us);
    typeAndCommit(*editor, "9999");
    EXPECT_EQ(editor->getTextCtrl()->GetValue(), "176.23");
    EXPECT_EQ(boost::any_cast<double>(editor->getValue()), 1000.0);
    typeAndCommit(*editor, "-9999");
    EXPECT_EQ(boost::any_cast<double>(editor->getValue()), -1000.0);
}

TEST_F(EditorFixture, DoubleFieldKeepsAllDigits)
{
    ParamDescriptor d = makeDescriptor("d", "double", L"Precise", 0.0);
    d["format"] = std::wstring(L"%.13f");
    auto editor = make<DoubleDescriptorGUI>(d);
    typeAndCommit(*editor, "0.1234567891234");
    EXPECT_EQ(boost::any_cast<double>(editor->getValue()), 0.1234567891234);

    // With a unit as well: the conversion back stays in double precision.
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"SI");
    ParamDescriptor withUnit = d;
    withUnit["unit"] = std::wstring(L"mm");
    auto converted = make<DoubleDescriptorGUI>(withUnit, units);
    typeAndCommit(*converted, "123.4567891234000");
    EXPECT_NEAR(boost::any_cast<double>(converted->getValue()), 0.1234567891234, 1e-16);
}

TEST_F(EditorFixture, SliderMapsItsRangeAndConvertsBack)
{
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"US");
    ParamDescriptor d = makeDescriptor("s", "float", L"Level", 0.0f);
    d["control_type"] = std::string("slider");
    d["min"] = 0.0f;
    d["max"] = 100.0f;
    d["format"] = std::wstring(L"%.1f");
    d["unit"] = std::wstring(L"\u00B0C");
    auto editor = make<FloatDescriptorGUI>(d, units);
    ASSERT_NE(editor->getSlider(), nullptr);
    EXPECT_EQ(editor->getRows(), 2);
    editor->setValue(25.0f);
    EXPECT_EQ(editor->getSlider()->GetValue(), 25);

    editor->getSlider()->SetValue(50);
    wxCommandEvent moved(wxEVT_SLIDER, editor->getSlider()->GetId());
    moved.SetEventObject(editor->getSlider());
    editor->getSlider()->GetEventHandler()->ProcessEvent(moved);
    // The field shows the display unit; the stored value is in the held unit again.
    EXPECT_EQ(editor->getTextCtrl()->GetValue(), "122.0");
    EXPECT_FLOAT_EQ(boost::any_cast<float>(editor->getValue()), 50.0f);
    EXPECT_EQ(notices.size(), 1u);

    // Without bounds the slider always writes 0.
    ParamDescriptor free = makeDescriptor("f", "float", L"Free", 1.0f);
    free["control_type"] = std::wstring(L"slider");
    auto unbounded = make<FloatDescriptorGUI>(free);
    unbounded->getSlider()->SetValue(80);
    unbounded->onSliderChanged(moved);
    EXPECT_EQ(unbounded->getTextCtrl()->GetValue(), "0.00");
}

TEST_F(EditorFixture, NotANumberShowsWithoutBreakingTheSlider)
{
    ParamDescriptor d = makeDescriptor("s", "double", L"Level", 0.0);
    d["control_type"] = std::string("slider");
    d["min"] = 0.0;
    d["max"] = 1.0;
    auto editor = make<DoubleDescriptorGUI>(d);
    editor->setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(editor->getTextCtrl()->GetValue(), "nan");
    EXPECT_GE(editor->getSlider()->GetValue(), 0);
    editor->setValue(DBL_MAX);
    EXPECT_EQ(editor->getTextCtrl()->GetValue(), "-");
    EXPECT_EQ(editor->getSlider()->GetValue(), 0);
}

TEST_F(EditorFixture, StringEditorCommitsWideTextOnce)
{
    auto editor = make<StringDescriptorGUI>(makeDescriptor("s", "string", L"Name", std::string("x")));
    editor->setValue(std::string("caf\xC3\xA9"));
    EXPECT_EQ(editor->getTextCtrl()->GetValue().ToStdWstring(), L"caf\u00E9");
    EXPECT_EQ(boost::any_cast<std::string>(editor->getValue()), "caf\xC3\xA9");

    wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->getTextCtrl()->GetId());
    enter.SetEventObject(editor->getTextCtrl());
    editor->getTextCtrl()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_TRUE(notices.empty()); // nothing typed

    editor->getTextCtrl()->ChangeValue("new");
    editor->getTextCtrl()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::wstring>(editor->getValue()), L"new");

    // A value of another type becomes the default as wide text.
    editor->setValue(12);
    EXPECT_EQ(boost::any_cast<std::wstring>(editor->getValue()), L"x");
}

// A read-only text grows its field to a name, not to a sentence: a sentence shows shortened,
// whole in the tool tip, and whole once the field is wide enough. Leaving the shortened field
// stores nothing.
TEST_F(EditorFixture, ReadOnlyTextGrowsToANameAndShortensASentence)
{
    ParamDescriptor d = makeDescriptor("t", "string", L"Note", std::wstring());
    d["read_only"] = true;
    d["tooltip"] = std::wstring(L"Why");
    auto editor = make<StringDescriptorGUI>(d);
    wxTextCtrl* field = editor->getTextCtrl();
    const wxString name = "External Wall";
    editor->setValue(name.ToStdWstring());
    EXPECT_EQ(field->GetValue(), name);
    EXPECT_GE(field->GetEffectiveMinSize().x,
              field->GetSizeFromTextSize(field->GetTextExtent(name).x).x);
    EXPECT_EQ(field->GetToolTipText(), "Why");

    const wxString sentence =
        "No thermal lag: it needs two environments at different temperatures.";
    editor->setValue(sentence.ToStdWstring());
    const wxString shown = field->GetValue();
    EXPECT_LT(field->GetMinSize().x, field->GetTextExtent(sentence).x);
    EXPECT_TRUE(shown.EndsWith("...")) << shown;
    EXPECT_TRUE(sentence.StartsWith(shown.Left(shown.length() - 3))) << shown;
    EXPECT_LE(field->GetTextExtent(shown).x, field->GetMinSize().x);
    EXPECT_EQ(field->GetToolTipText(), sentence);
    EXPECT_EQ(editor->getShownText(), sentence.ToStdWstring());

    wxFocusEvent lost(wxEVT_KILL_FOCUS, field->GetId());
    lost.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(lost);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(boost::any_cast<std::wstring>(editor->getValue()), sentence.ToStdWstring());

    field->SetSize(field->GetSizeFromTextSize(field->GetTextExtent(sentence).x * 2));
    wxSizeEvent sized(field->GetSize(), field->GetId());
    sized.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(sized);
    EXPECT_EQ(field->GetValue(), sentence);
    EXPECT_EQ(field->GetToolTipText(), "Why");
}

TEST_F(EditorFixture, MultiLineFieldKeepsTheCaret)
{
    ParamDescriptor d = makeDescriptor("m", "string", L"Notes", std::wstring());
    d["size"] = wxSize(200, 80);
    auto editor = make<StringDescriptorGUI>(d);
    ASSERT_TRUE(editor->getTextCtrl()->IsMultiLine());
    editor->getTextCtrl()->ChangeValue("line one\nline two");
    editor->getTextCtrl()->SetInsertionPoint(4);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->getTextCtrl()->GetId());
    enter.SetEventObject(editor->getTextCtrl());
    editor->onTextEnter(enter);
    EXPECT_EQ(editor->getTextCtrl()->GetInsertionPoint(), 4);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(EditorFixture, EditorsPlaceTheirControlsInTheDocumentedCells)
{
    // With a selector (s = 1) the field moves one column right of the label.
    auto withSelector = make<IntDescriptorGUI>(makeDescriptor("a", "int", L"A", 0), nullptr, 1);
    wxGBPosition text = sizer->GetItemPosition(withSelector->getTextCtrl());
    EXPECT_EQ(text.GetCol(), 2);
    EXPECT_EQ(withSelector->getColumns(), 3);

    // Without a name the field takes the label's column; the unit label follows it.
    ParamDescriptor unnamed = makeDescriptor("b", "double", L"", 0.0);
    unnamed["unit"] = std::wstring(L"m");
    auto noLabel = make<DoubleDescriptorGUI>(unnamed);
    EXPECT_EQ(noLabel->getLabel(), nullptr);
    EXPECT_EQ(sizer->GetItemPosition(noLabel->getTextCtrl()).GetCol(), 0);
    EXPECT_EQ(sizer->GetItemPosition(noLabel->getUnitLabel()).GetCol(), 1);
    EXPECT_EQ(noLabel->getColumns(), 2);

    // A bool without a name still puts its box one column right of the editor's column.
    auto flag = make<BoolDescriptorGUI>(makeDescriptor("c", "bool", L"", false));
    EXPECT_EQ(sizer->GetItemPosition(flag->getCheckBox()).GetCol(), 1);
    EXPECT_EQ(sizer->GetItemSpan(flag->getCheckBox()).GetColspan(), 2);

    // File buttons stay in columns 3 and 4.
    auto file = make<FileDescriptorGUI>(makeDescriptor("f", "file", L"File", std::wstring()));
    EXPECT_EQ(sizer->GetItemPosition(file->getBrowseButton()).GetCol(), 3);
    EXPECT_EQ(sizer->GetItemPosition(file->getClearButton()).GetCol(), 4);
    EXPECT_EQ(file->getColumns(), 5);
}

TEST_F(EditorFixture, ReadOnlyDescriptorsLockTheirControls)
{
    ParamDescriptor text = makeDescriptor("t", "string", L"T", std::wstring());
    text["read_only"] = true;
    ParamDescriptor flag = makeDescriptor("b", "bool", L"B", true);
    flag["read_only"] = true;
    ParamDescriptor file = makeDescriptor("f", "file", L"F", std::wstring());
    file["read_only"] = true;
    EXPECT_FALSE(make<StringDescriptorGUI>(text)->getTextCtrl()->IsEditable());
    EXPECT_FALSE(make<BoolDescriptorGUI>(flag)->getCheckBox()->IsEnabled());
    auto fileEditor = make<FileDescriptorGUI>(file);
    EXPECT_FALSE(fileEditor->getBrowseButton()->IsEnabled());
    EXPECT_FALSE(fileEditor->getClearButton()->IsEnabled());
}

TEST_F(EditorFixture, BoolEditorNormalisesAndNotifiesOnClick)
{
    auto editor = make<BoolDescriptorGUI>(makeDescriptor("b", "bool", L"On", 1));
    editor->setValue(std::string("yes"));
    EXPECT_TRUE(boost::any_cast<bool>(editor->getValue())); // default 1 counts as true
    EXPECT_TRUE(editor->getCheckBox()->GetValue());
    editor->getCheckBox()->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, editor->getCheckBox()->GetId());
    click.SetEventObject(editor->getCheckBox());
    editor->getCheckBox()->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(boost::any_cast<bool>(editor->getValue()));
    EXPECT_EQ(notices, std::vector<std::string>{"b"});
}

// Answers every modal dialog with Cancel and remembers its kind and prompt.
class CancelEveryDialog : public wxModalDialogHook
{
public:
    CancelEveryDialog() { Register(); }
    ~CancelEveryDialog() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* dir = dynamic_cast<wxDirDialog*>(dialog))
            names.push_back("dir: " + dir->GetMessage().ToStdString());
        else if (auto* file = dynamic_cast<wxFileDialog*>(dialog))
            names.push_back("file: " + file->GetMessage().ToStdString() + " " +
                            file->GetWildcard().ToStdString());
        else
            names.push_back("other");
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> names;
};

TEST_F(EditorFixture, FileEditorBrowseCancelAndClear)
{
    ParamDescriptor folder = makeDescriptor("dir", "file", L"Folder", std::wstring(L"/tmp"));
    folder["control_type"] = std::string("folder");
    auto folderEditor = make<FileDescriptorGUI>(folder);
    auto fileEditor = make<FileDescriptorGUI>(makeDescriptor("f", "file", L"File", std::wstring()));
    folderEditor->setValue(std::wstring(L"/tmp"));
    {
        CancelEveryDialog hook;
        wxCommandEvent click(wxEVT_BUTTON, folderEditor->getBrowseButton()->GetId());
        click.SetEventObject(folderEditor->getBrowseButton());
        folderEditor->getBrowseButton()->GetEventHandler()->ProcessEvent(click);
        click.SetEventObject(fileEditor->getBrowseButton());
        fileEditor->getBrowseButton()->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(hook.names, (std::vector<std::string>{"dir: Select a directory",
                                                 "file: Select a file all files (*.*)|*.*"}));
    }
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(folderEditor->getTextCtrl()->GetValue(), "/tmp");

    // "X" empties the path and notifies, even when it is already empty.
    wxCommandEvent clear(wxEVT_BUTTON, fileEditor->getClearButton()->GetId());
    clear.SetEventObject(fileEditor->getClearButton());
    fileEditor->getClearButton()->GetEventHandler()->ProcessEvent(clear);
    EXPECT_EQ(notices, std::vector<std::string>{"f"});
    EXPECT_EQ(boost::any_cast<std::wstring>(fileEditor->getValue()), L"");
}

TEST_F(EditorFixture, ControlsOutlivingTheirEditorCallNothing)
{
    auto editor = make<IntDescriptorGUI>(makeDescriptor("n", "int", L"N", 1));
    wxTextCtrl* field = editor->getTextCtrl();
    editor.reset();
    field->ChangeValue("5");
    wxFocusEvent lost(wxEVT_KILL_FOCUS, field->GetId());
    lost.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(lost);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
    enter.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(enter);
    EXPECT_TRUE(notices.empty());
}

} // namespace
