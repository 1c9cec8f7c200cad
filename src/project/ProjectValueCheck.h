#pragma once
// A project read from a file keeps to the rule every field and script call keeps: each
// boundary and material number inside its descriptor's range (clamped as the fields clamp, and
// told), and no number that is not finite (the file is refused). Earlier releases stored what
// their fields let through, so such files exist.

#include <stdexcept>
#include <string>
#include <vector>

namespace Termivo
{

class ProjectData;

/// One number a file held outside its range.
struct HeldProjectValue
{
    bool boundary = false; ///< a boundary condition's, else a material's
    std::wstring owner;    ///< the boundary's or the material's name
    std::string key;       ///< "flows air_temperature", "emissivity", ...
    double stored = 0;
    double now = 0;
};

/// A number of the file that is not finite; what() is "A value in the file is not a number: "
/// followed by the boundary or material and the key.
class NotANumberInFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Holds every boundary map of the boundary dictionaries and every material of the areas
/// graphs (areas and segments) of `project` to its range; the nodes whose values changed are
/// marked stale, so that results depending on them are out of date. Returns the changes, each
/// value once. Throws NotANumberInFile, with nothing changed, at a number that is not finite.
std::vector<HeldProjectValue> holdProjectValues(ProjectData& project);

/// The one message that tells the user which values were changed: a heading, then one line per
/// value ("Boundary "Internal", flows air_temperature: 1e+30 → 1000"), translated. Empty for no
/// change.
std::wstring heldValuesMessage(const std::vector<HeldProjectValue>& held);

} // namespace Termivo
