#pragma once
// Names of the four archive kinds, for headers that declare stored forms without defining them.
// The classes themselves are in "core/Archive.h".

namespace ky
{
class BinaryOArchive;
class BinaryIArchive;
class TextOArchive;
class TextIArchive;
} // namespace ky
