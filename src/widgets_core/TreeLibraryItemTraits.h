#pragma once
// What the tree library needs of an item type, specialised by each instance beside the type:
//
//   static std::wstring displayName(const T&);            // the name the tree shows
//   static void setDisplayName(T&, const std::wstring&);   // folders and renames
//   static bool writeCsvRow(std::ostream&, const T&);      // one row, no line end; false: none
//   static std::size_t readCsv(std::istream&, std::vector<T>& rows);  // skipped rows
//   // A value read from a file held to the rule the fields keep; one line per change
//   // appended to `held`; throws std::runtime_error, the value unchanged, at a number that
//   // is not finite.
//   static void holdValues(T&, std::vector<std::wstring>& held);
//
// The material instance is in "widgets_core/MaterialLibrary.h".

namespace ZavokInteractiveWidgets
{

template <class T> struct TreeLibraryItemTraits;

} // namespace ZavokInteractiveWidgets
