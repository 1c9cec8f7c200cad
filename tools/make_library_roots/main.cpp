// make_library_roots: writes a default library root file from a source table.
//
//   make_library_roots materials <rows.csv> <customMaterials.bin>
//   make_library_roots boundaries <rows.txt> <boundaries.bin>
//
// Material rows are material-library CSV rows; the root is written as the library windows
// read their roots: a binary archive of one folder holding an item per row, followed by the
// (empty) image library of its root. An empty table gives an empty root.
//
// Boundary rows are "|"-separated lines (see default_boundaries.*.txt): name, air
// temperature, the surface resistances of the heat-flow and of the condensation checks, the
// relative humidity in %, the colour and the source, which becomes the boundary's notes. Any
// fault of the table stops the tool, so a damaged table never becomes a root.

#include "widgets/LibraryBoundary.h"
#include "widgets_core/MaterialLibrary.h"

#include "core/Vec.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/ImageLibrary.h"

#include <boost/make_shared.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::wstring wide(const char* text)
{
    std::wstring out;
    ky::toWide(text, out);
    return out;
}

/// Writes `root` as the library's only root; 0, or 1 with the reason on standard error.
template <class Files, class NodePtr>
int writeRoot(Files& files, const NodePtr& root, const std::wstring& target)
{
    files.rootNodes.push_back(root);
    if (files.saveToFile(target, ZavokInteractiveWidgets::libraryBinaryArchive, root))
        return 0;
    std::string why;
    ky::toNarrow(files.lastMessage(), why);
    std::cerr << "make_library_roots: can't write the root: " << why << "\n";
    return 1;
}

int materials(const std::wstring& source, const std::wstring& target)
{
    using namespace ZavokInteractiveWidgets;
    MaterialLibraryFiles files;
    MaterialLibraryImages images;
    images.install(files);
    for (int i = 0; i < 3; ++i)
        images.imageLibraries.push_back(
            {std::wstring(), boost::make_shared<ky::image::ImageLibrary>()});

    MaterialLibraryFiles::NodePtr root = files.readLibraryFile(source, libraryCsv, -1, false);
    if (!root)
    {
        std::cerr << "make_library_roots: can't read the source table\n";
        return 1;
    }
    if (files.skippedCsvRows() != 0)
    {
        std::cerr << "make_library_roots: " << files.skippedCsvRows()
                  << " rows of the source table were refused\n";
        return 1;
    }
    // Written as root 0, so that the images of entry 1 follow it.
    return writeRoot(files, root, target);
}

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool numbers(const std::string& field, std::vector<double>& out)
{
    std::istringstream words(field);
    std::string word;
    out.clear();
    while (words >> word)
    {
        double value = 0;
        const auto r = std::from_chars(word.data(), word.data() + word.size(), value);
        if (r.ec != std::errc() || r.ptr != word.data() + word.size() || !std::isfinite(value))
            return false;
        out.push_back(value);
    }
    return true;
}

// One whole condition: the program's default boundary with the values of the row. The dew
// page takes its values from the heat-flow page but keeps its own surface resistance and
// humidity; the mould page takes the dew page's.
bool boundaryFromRow(const std::string& line, ZavokInteractiveWidgets::LibraryBoundary& b,
                     std::string& why)
{
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '|'))
        f.push_back(trim(field));
    if (f.size() != 7 || f[0].empty() || f[6].empty())
    {
        why = "7 fields are needed, the name and the source not empty";
        return false;
    }
    std::vector<double> t, rs, rsCondensation, humidity, colour;
    if (!numbers(f[1], t) || t.size() != 1 || !numbers(f[2], rs) || rs.size() != 1 ||
        !(rs[0] > 0) || !numbers(f[3], rsCondensation) || rsCondensation.size() != 1 ||
        !(rsCondensation[0] > 0) || !numbers(f[4], humidity) || humidity.size() != 1 ||
        humidity[0] < 0 || humidity[0] > 100 || !numbers(f[5], colour) || colour.size() != 3)
    {
        why = "a value is missing or out of range";
        return false;
    }
    parameter_map_t& map = b.parameterMap;
    ky::heat_conduction_2d::initDefaultBoundary(map);
    std::wstring name, notes;
    ky::toWide(f[0], name);
    ky::toWide(f[6], notes);
    map["name"] = name;
    map["notes"] = notes;
    map["color"] =
        ky::math::vec4<float>(static_cast<float>(colour[0]), static_cast<float>(colour[1]),
                              static_cast<float>(colour[2]), 1.f);
    auto& flows = boost::any_cast<parameter_map_t&>(map["flows"]);
    flows["air_temperature"] = t[0];
    flows["surface_resistance"] = rs[0];
    flows["humidity"] = humidity[0] / 100;
    auto& dew = boost::any_cast<parameter_map_t&>(map["dew"]);
    dew["surface_resistance"] = rsCondensation[0];
    dew["humidity"] = humidity[0] / 100;
    b.name = name;
    return true;
}

int boundaries(const std::string& source, const std::wstring& target)
{
    using namespace ZavokInteractiveWidgets;
    std::ifstream in(source, std::ios::binary);
    if (!in)
    {
        std::cerr << "make_library_roots: can't read the source table\n";
        return 1;
    }
    BoundaryLibraryFiles files;
    BoundaryLibraryFiles::NodePtr root = BoundaryLibraryFiles::makeFolder(L"Subtree");
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        BoundaryLibraryFiles::NodePtr item(new BoundaryLibraryNode(false, false));
        std::string why;
        if (!boundaryFromRow(text, item->value, why))
        {
            std::cerr << "make_library_roots: line " << number << ": " << why << "\n";
            return 1;
        }
        root->children.push_back(item);
    }
    return writeRoot(files, root, target);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "materials")
        return materials(wide(argv[2]), wide(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "boundaries")
        return boundaries(argv[2], wide(argv[3]));
    std::cerr << "usage: make_library_roots materials <rows.csv> <output.bin>\n"
                 "       make_library_roots boundaries <rows.txt> <output.bin>\n";
    return 2;
}
