// make_library_roots: writes a default library root file from a source table.
//
//   make_library_roots materials <rows.csv> <customMaterials.bin>
//
// The rows are material-library CSV rows; the root is written as the library windows read
// their roots: a binary archive of one folder holding an item per row, followed by the
// (empty) image library of its root. An empty table gives an empty root.

#include "widgets_core/MaterialLibrary.h"

#include "heat_conduction_2d/ImageLibrary.h"

#include <boost/make_shared.hpp>

#include <iostream>
#include <string>

namespace
{

std::wstring wide(const char* text)
{
    std::wstring out;
    ky::toWide(text, out);
    return out;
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
    files.rootNodes.push_back(root);
    if (!files.saveToFile(target, libraryBinaryArchive, root))
    {
        std::string why;
        ky::toNarrow(files.lastMessage(), why);
        std::cerr << "make_library_roots: can't write the root: " << why << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "materials")
        return materials(wide(argv[2]), wide(argv[3]));
    std::cerr << "usage: make_library_roots materials <rows.csv> <output.bin>\n";
    return 2;
}
