#pragma once
// The item of the boundary library: one whole boundary condition as its parameter map, named
// by the map's "name". The boundary instance of the tree library (ZavokTreeLibrary<
// LibraryBoundary>) lives here too: its display name, its CSV reader (boundary lists) and the
// roots of its window.
//
// Stored form (LibraryBoundarySerialization.cpp): class version 1, the one member
// "parameterMap"; export key "ziw_library_boundary"; its node
// "ziw_zavok_tree_library_library_boundary_node", class version 1.

#include "core/ParameterMap.h"
#include "widgets_core/TreeLibraryFiles.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace ZavokInteractiveWidgets
{

class LibraryBoundary
{
public:
    LibraryBoundary() = default;
    LibraryBoundary(const LibraryBoundary&) = default;
    LibraryBoundary& operator=(const LibraryBoundary&) = default;
    virtual ~LibraryBoundary();

    /// The map's "name" (empty when missing), also kept in `name`.
    const std::wstring& getName();

    parameter_map_t parameterMap; ///< the boundary condition, without "base_boundary_id"
    std::wstring name;            ///< display copy of "name"; not stored
};

/// The class version LibraryBoundary writes.
constexpr unsigned libraryBoundaryClassVersion = 1;

template <> struct TreeLibraryItemTraits<LibraryBoundary>
{
    static std::wstring displayName(const LibraryBoundary& b);
    static void setDisplayName(LibraryBoundary& b, const std::wstring& name);
    /// Boundaries have no CSV rows: always false.
    static bool writeCsvRow(std::ostream& out, const LibraryBoundary& b);
    /// readBoundaryList.
    static std::size_t readCsv(std::istream& in, std::vector<LibraryBoundary>& rows);
    /// holdBoundaryValues ("heat_conduction_2d/BoundaryValueCheck.h"); throws
    /// std::runtime_error, the boundary unchanged, at a number that is not finite.
    static void holdValues(LibraryBoundary& b, std::vector<std::wstring>& held);
};

typedef TreeLibraryNode<LibraryBoundary> BoundaryLibraryNode;
typedef TreeLibraryFiles<LibraryBoundary> BoundaryLibraryFiles;

/// Reads a boundary list, one boundary per line: name, air temperature [°C], surface
/// resistance [m²K/W], further fields ignored. Fields are split at commas outside double
/// quotes and lose their surrounding quotes and spaces. Every line starts from a fresh
/// boundary of type "environment_air" holding "name" (UTF-8), "air_temperature" and, when
/// given, "surface_resistance" (both float). Blank lines are passed over; a line with fewer
/// than two fields, an empty name or a field that is not a finite number is refused. Returns
/// the number of refused lines.
std::size_t readBoundaryList(std::istream& in, std::vector<LibraryBoundary>& rows);

/// The two roots of the boundary library window: "Default boundaries" (read-only) and "User
/// boundaries", each the file "boundaries.bin" of its folder (the language's sub-folders of
/// the shared and the user data folders).
std::vector<TreeLibraryRoot> boundaryLibraryRoots(const std::wstring& defaultFolder,
                                                  const std::wstring& userFolder);

} // namespace ZavokInteractiveWidgets
