#pragma once
// The result types of the any-value store: the type keys under which simulation results
// (mesh, solution, analyses, section elements and their results, dynamic-lag results, the
// boundary graph, the used materials, the dictionary node) are stored in parameter maps.

namespace ky
{
namespace heat_conduction_2d
{

/// Registers the twelve result keys and the four "reults" spellings of the section-element
/// result keys (read like their "results" counterparts; values are always written under
/// "results") in the registries of the four archive kinds, after the core keys. A key
/// registered before is replaced by an equal serializer. Call once at start-up, before any
/// archive is read or written and before any worker thread exists.
void registerResultAnySerializers();

} // namespace heat_conduction_2d
} // namespace ky
