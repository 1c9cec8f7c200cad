// The grid editor: typed cells, unit headings, the sorting order and heading clicks, the
// size rule, and tables that are equal to the one shown.

#include "WidgetTestSupport.h"

#include "core/UnitsManager.h"
#include "core/Vec.h"
#include "heat_conduction_2d/ImageBmp.h"
#include "widgets/GridDescriptorGUI.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <wx/gbsizer.h>
#include <wx/grid.h>
#include <wx/panel.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;

namespace
{

// The value stays empty because a column holds no data itself. The rows supply the cells, looked
// up by the column's bind key.
ParamDescriptor column(const std::string& bind, const std::string& type, const std::wstring& name)
{
    return makeDescriptor(bind, type, name, boost::any());
}

// make() has to run before columnTexts() or clickHeading(), since SetUp() leaves the editor null
// and both dereference it.
class GridFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // wxWidgets owns these raw pointers: the host frame deletes the panel and the panel
        // deletes its sizer, so the fixture must not delete them.
        panel = new wxPanel(host.get());
        sizer = new wxGridBagSizer(0, 0);
        panel->SetSizer(sizer);
    }

    // Builds a "grid" descriptor around the given columns and places its controls in the panel. An
    // empty sortBy leaves the "sorting_col" key out altogether, which is how a test asks for a
    // grid without sorting.
    GridDescriptorGUI& make(const ParameterVector& cols, const std::string& sortBy = "",
                            boost::shared_ptr<ky::UnitsManager> units = nullptr)
    {
        ParamDescriptor d = makeDescriptor("g", "grid", L"Table", boost::any());
        d["grid_cols"] = cols;
        if (!sortBy.empty())
            d["sorting_col"] = sortBy;
        editor = std::make_shared<GridDescriptorGUI>(d, ParamDescriptorGUI::change_callback_t(),
                                                     units, -1);
        editor->createControls(panel, sizer, ControlsStyle(), 0, 0);
        return *editor;
    }

    // Reads one column from top to bottom as the grid shows it, in UTF-8. The result therefore
    // reflects both the cell formatting and the current row order.
    std::vector<std::string> columnTexts(int j) const
    {
        std::vector<std::string> texts;
        wxGrid* grid = editor->getGrid();
        for (int i = 0; i < grid->GetNumberRows(); ++i)
            texts.push_back(grid->GetCellValue(i, j).utf8_string());
        return texts;
    }

    // Sends the sort event straight to the grid's handler, with row -1 as for a heading. The
    // grid's own mouse handling is skipped, so what changes comes from the handlers of this event,
    // and it has changed by the time the call returns.
    void clickHeading(int j)
    {
        wxGrid* grid = editor->getGrid();
        wxGridEvent event(grid->GetId(), wxEVT_GRID_COL_SORT, grid, -1, j);
        grid->GetEventHandler()->ProcessEvent(event);
    }

    // Declared before the editor, so it is destroyed after it: the windows still exist while the
    // editor goes away.
    widgets_test::HostFrame host;
    wxPanel* panel = nullptr;
    wxGridBagSizer* sizer = nullptr;
    std::shared_ptr<GridDescriptorGUI> editor;
};

// The numbers tell the two kinds of order apart: by value they run 9, 10, 100, but by characters
// they would run 10, 100, 9. The rows start unsorted in both columns.
ParameterVector nameValueRows()
{
    ParameterVector rows;
    const std::pair<const char*, int> data[] = {{"beta", 10}, {"alpha", 9}, {"gamma", 100}};
    for (const auto& d : data)
        rows.push_back(parameter_map_t{{"name", std::string(d.first)}, {"n", d.second}});
    return rows;
}

TEST_F(GridFixture, SortsNumbersByValueTextsByCharacterAndFollowsHeadingClicks)
{
    make({column("name", "string", L"Name"), column("n", "int", L"N")}, "n");
    editor->setValue(nameValueRows());
    EXPECT_EQ(columnTexts(1), (std::vector<std::string>{"9", "10", "100"}));
    // Whole rows have to move: alpha came with 9, beta with 10 and gamma with 100.
    EXPECT_EQ(columnTexts(0), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    // The sorting heading again: reversed.
    clickHeading(1);
    EXPECT_EQ(columnTexts(1), (std::vector<std::string>{"100", "10", "9"}));
    EXPECT_EQ(editor->getGrid()->GetSortingColumn(), 1);
    // Another heading: sorted by it in the current direction.
    clickHeading(0);
    // The click on N left the direction descending, and a new column takes that over instead of
    // starting again in ascending order.
    EXPECT_EQ(columnTexts(0), (std::vector<std::string>{"gamma", "beta", "alpha"}));
    EXPECT_FALSE(editor->getGrid()->IsSortOrderAscending());

    // An equal table (a new object) keeps the user's order.
    const ParameterVector again = nameValueRows();
    // The rows are wrapped in boost::any one by one, so the table arrives in another container
    // type too and has to be compared by content. Falling back to the first sort, ascending by N,
    // would show alpha, beta, gamma.
    editor->setValue(std::vector<boost::any>(again.begin(), again.end()));
    EXPECT_EQ(columnTexts(0), (std::vector<std::string>{"gamma", "beta", "alpha"}));
    // A changed one is rebuilt and sorted by the user's column.
    ParameterVector changed = nameValueRows();
    // The row with 10 turns from beta into delta. Descending by name gives gamma, delta, alpha,
    // while the descriptor's own column N would give alpha, delta, gamma.
    changed[0]["name"] = std::string("delta");
    editor->setValue(changed);
    EXPECT_EQ(columnTexts(0), (std::vector<std::string>{"gamma", "delta", "alpha"}));
}

// The click on N must change nothing here. Sorting by it would bring alpha (9) above beta (10),
// and the grid would report column 1 instead of wxNOT_FOUND.
TEST_F(GridFixture, WithoutSortingColumnRowsKeepValueOrder)
{
    make({column("name", "string", L"Name"), column("n", "int", L"N")});
    editor->setValue(nameValueRows());
    clickHeading(1);
    EXPECT_EQ(columnTexts(0), (std::vector<std::string>{"beta", "alpha", "gamma"}));
    EXPECT_EQ(editor->getGrid()->GetSortingColumn(), wxNOT_FOUND);
}

// std::sort has undefined behaviour when its comparison breaks these rules, so they are checked
// over all pairs and triples of 40 keys, which makes 64000 triples.
TEST(GridSortOrder, IsAStrictWeakOrderOverMixedCells)
{
    // Texts that broke a naive order ("2" < "10" < "1x" < "2"), NaN, blanks and signs.
    const char* pool[] = {"2",   "10",   "1x", "-",   "nan",  "NaN", "",    " 3",   "3 ", "3",
                          "1e3", "1000", "-5", "inf", "-inf", "abc", "Abc", "0x10", "16", "2.0"};
    // The fixed seed gives the same keys on the next run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<GridSortKey> keys;
    for (const char* text : pool)
        keys.emplace_back(text);
    // Adds 20 texts made of a pool entry and a digit from 0 to 2. This can change the kind of a
    // cell: "-" with 1 becomes the number "-1", and the blank with 2 becomes "2".
    for (int i = 0; i < 20; ++i)
        keys.emplace_back(pool[random() % (sizeof pool / sizeof *pool)] +
                          std::to_string(random() % 3));
    auto less = [](const GridSortKey& a, const GridSortKey& b) { return lessByCellText(a, b); };
    for (const auto& a : keys)
    {
        EXPECT_FALSE(less(a, a)) << a.text;
        for (const auto& b : keys)
        {
            if (less(a, b))
            {
                EXPECT_FALSE(less(b, a)) << a.text << " " << b.text;
            }
            for (const auto& c : keys)
            {
                if (less(a, b) && less(b, c))
                {
                    EXPECT_TRUE(less(a, c)) << a.text << " " << b.text << " " << c.text;
                }
                // Two keys are equivalent when neither is less. That relation must be transitive
                // as well, or groups of equal cells would overlap and the sorted order would
                // depend on the starting order.
                const bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
                if (ab && bc)
                {
                    EXPECT_TRUE(!less(a, c) && !less(c, a)) << a.text << " " << c.text;
                }
            }
        }
    }
    // Numbers come first and compare by value; NaN is a text.
    EXPECT_TRUE(less(GridSortKey("1000"), GridSortKey("1x")));
    // By characters "10" would come before "2".
    EXPECT_TRUE(less(GridSortKey("2"), GridSortKey("10")));
    // NaN compares false with each number, so as a number it would seem equivalent to both 2 and
    // 10 although 2 < 10.
    EXPECT_FALSE(GridSortKey("nan").isNumber);
    // Equal values in different spellings must still have a definite order. Which one comes first
    // is left open.
    EXPECT_TRUE(less(GridSortKey("1e3"), GridSortKey("1000")) ||
                less(GridSortKey("1000"), GridSortKey("1e3")));
}

TEST_F(GridFixture, TypedCellsAndUnitHeadings)
{
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"US");
    ParamDescriptor length = column("l", "float", L"Length");
    length["unit"] = std::wstring(L"m");
    length["format"] = std::wstring(L"%.2f");
    ParamDescriptor choice = column("c", "choice", L"Kind");
    // Each pair holds the shown label first and the stored value second, so a cell with "w" reads
    // "Wall".
    choice["choices"] = std::vector<std::pair<std::string, std::string>>{{"Wall", "w"}};
    ParamDescriptor d = column("d", "double", L"D");
    d["format"] = std::wstring(L"%.1f");
    make({length, choice, d, column("s", "string", L"S"), column("x", "unknown", L"X")}, "", units);
    EXPECT_EQ(editor->getGrid()->GetColLabelValue(0).ToStdWstring(), L"Length\n[ft]");
    // The first row has usable values. The others hold extreme values, NaN, an unlisted choice or
    // no entry at all, to show what each column type displays then.
    editor->setValue(ParameterVector{{{"l", 1.0f},
                                      {"c", std::string("w")},
                                      {"d", 2.0},
                                      {"s", std::wstring(L"\u00E8")},
                                      {"x", 1}},
                                     {{"l", FLT_MAX}, {"c", std::string("q")}, {"d", std::nan("")}},
                                     {{"l", -FLT_MAX}, {"d", -DBL_MAX}}});
    // 1 m is 3.2808 ft, which "%.2f" shows as 3.28. Both FLT_MAX and -FLT_MAX count as no value
    // and must not be converted.
    EXPECT_EQ(columnTexts(0), (std::vector<std::string>{"3.28", "-", "-"}));
    // "q" is not among the choices and the third row has no entry; both show a dash.
    EXPECT_EQ(columnTexts(1), (std::vector<std::string>{"Wall", "-", "-"}));
    EXPECT_EQ(columnTexts(2), (std::vector<std::string>{"2.0", "-", "-"}));
    // A wide string is accepted as well as a std::string. Missing texts stay blank, without the
    // dash of the number columns.
    EXPECT_EQ(columnTexts(3), (std::vector<std::string>{"\xC3\xA8", "", ""}));
    // A column of unknown type stays empty even where the row has a value.
    EXPECT_EQ(columnTexts(4), (std::vector<std::string>{"", "", ""}));
}

TEST_F(GridFixture, ColoursAndPicturesMoveWithTheirRows)
{
    // The rows arrive as 2, 1 and sorting swaps them, so colours or pictures set by the original
    // row index would end up in the wrong row.
    make({column("n", "int", L"N"), column("c", "color", L"C"), column("p", "image", L"P")}, "n");
    typedef ky::math::vec4<float> colour_t;
    // Two RGB pixels, red then green, in six bytes.
    ky::image::bmp_image picture(2, 1, ky::image::bmp_image::format_rgb,
                                 ky::image::bmp_image::type_unsigned_byte, {255, 0, 0, 0, 255, 0});
    editor->setValue(ParameterVector{{{"n", 2}, {"c", colour_t(1, 0, 0, 0.5f)}, {"p", picture}},
                                     {{"n", 1}, {"c", colour_t(0, 0, 1, 1)}}});
    wxGrid* grid = editor->getGrid();
    EXPECT_EQ(columnTexts(0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(grid->GetCellBackgroundColour(0, 1), wxColour(0, 0, 255));
    // The components run from 0 to 1 and become 0 to 255. The expected colour is plain red,
    // without the alpha of 0.5.
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 1), wxColour(255, 0, 0));
    // A picture is drawn by a renderer of its own; other cells use the plain text one.
    auto hasPicture = [grid](int row)
    {
        wxGridCellRenderer* renderer = grid->GetCellRenderer(row, 2);
        const bool result = typeid(*renderer) != typeid(wxGridCellStringRenderer);
        // GetCellRenderer() returns a counted reference that the caller must release, and only
        // after typeid has looked at the object.
        renderer->DecRef();
        return result;
    };
    EXPECT_FALSE(hasPicture(0));
    EXPECT_TRUE(hasPicture(1));
}

TEST_F(GridFixture, HeightStopsAt500WithRoomForTheScrollBar)
{
    // The expected sizes are summed from the grid's real row and column sizes, because those
    // depend on the font of the machine.
    make({column("n", "int", L"N")});
    ParameterVector rows(30, parameter_map_t{{"n", 1}});
    editor->setValue(rows);
    wxGrid* grid = editor->getGrid();
    int W = 0, H = grid->GetColLabelSize();
    EXPECT_EQ(H, 30);
    W = grid->GetColSize(0);
    for (int i = 0; i < grid->GetNumberRows(); ++i)
        H += grid->GetRowSize(i);
    // Guards the next check: with 30 rows and a 30 pixel heading, the rows must average more than
    // 15.6 pixels to pass the limit.
    ASSERT_GT(H, 500);
    // At the limit the width gains 28 for the scroll bar on top of the usual 80.
    EXPECT_EQ(grid->GetMinSize(), wxSize(W + 80 + 28, 500));

    rows.resize(3);
    // Going back to three rows must shrink the minimum size again and drop the extra 28.
    editor->setValue(rows);
    H = 30;
    for (int i = 0; i < grid->GetNumberRows(); ++i)
        H += grid->GetRowSize(i);
    EXPECT_EQ(grid->GetMinSize(), wxSize(grid->GetColSize(0) + 80, H));
}

TEST(GridImage, UnusableImagesGiveEmptyCells)
{
    // A default image (format 0) has no pixels to show; the cell stays empty.
    widgets_test::HostFrame host;
    auto* panel = new wxPanel(host.get());
    auto* sizer = new wxGridBagSizer(0, 0);
    panel->SetSizer(sizer);
    ParamDescriptor d = makeDescriptor("g", "grid", L"", boost::any());
    d["grid_cols"] = ParameterVector{column("p", "image", L"P")};
    GridDescriptorGUI editor(d, ParamDescriptorGUI::change_callback_t(), nullptr, -1);
    editor.createControls(panel, sizer, ControlsStyle(), 0, 0);
    // The second row holds an int in the picture column. Neither value may install a picture
    // renderer or throw.
    editor.setValue(ParameterVector{{{"p", ky::image::bmp_image()}}, {{"p", 3}}});
    for (int row = 0; row < 2; ++row)
    {
        wxGridCellRenderer* renderer = editor.getGrid()->GetCellRenderer(row, 0);
        EXPECT_EQ(typeid(*renderer), typeid(wxGridCellStringRenderer));
        renderer->DecRef();
    }
}

} // namespace
