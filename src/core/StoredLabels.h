#pragma once
// Labels stored in files. The labels of a simulation's results are made by `translate` when the
// results are computed and are saved with them, so a project written in one language would show
// them in that language in the other. The catalogues of the languages the program ships tell
// which English source a stored label came from; a loaded label is shown in the active language.
// Names users gave (an element's, a boundary's) are no interface texts, even where they equal
// one: they stay as typed.

#include "core/ParameterMap.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ky
{

/// The shipped interface texts of every language, by their English source.
class InterfaceTexts
{
public:
    /// One catalogue entry: the English source and its translation (both UTF-8).
    void add(const std::string& english, const std::string& translated);
    /// The entries of a compiled message catalogue (".mo" bytes); false, and nothing added, when
    /// the bytes are not a whole catalogue.
    bool addCatalogue(const std::string& bytes);
    /// A format the program puts around translated texts without translating it, such as
    /// "%s (%d, %d, %d)".
    void addComposition(const std::string& format);
    /// The placeholders of `format` (by their order, from 0) that a user's text fills, such as
    /// a boundary's name: their parts stay as stored, whatever text of a catalogue they equal.
    void keepUserParts(const std::string& format, const std::vector<std::size_t>& placeholders);

    /// `stored` in the active language: a known text by its source (also before a colon), a
    /// text that one of the formats made with its parts relabelled, but for those a user's text
    /// fills; anything else unchanged.
    std::wstring relabel(const std::wstring& stored) const;

private:
    /// A format's shown form: the literal pieces around its placeholders ('s' or 'd').
    struct Form
    {
        std::vector<std::wstring> pieces;
        std::string kinds;
        std::string english;
        std::size_t literalLength = 0;
    };

    std::wstring relabel(const std::wstring& stored, int depth) const;
    void addForm(const std::string& english, const std::wstring& shown);

    std::unordered_set<std::wstring> sources_;
    std::unordered_map<std::wstring, std::string> translated_;
    std::vector<Form> forms_;                                      ///< the most literal first
    std::unordered_map<std::string, std::vector<bool>> userParts_; ///< by a format's source
};

/// Makes `texts` the ones `relabel` reads (null: none; a label is then taken as English).
void setInterfaceTexts(std::shared_ptr<const InterfaceTexts> texts);

/// A stored label in the active language (see InterfaceTexts::relabel). Thread-safe.
std::wstring relabel(const std::wstring& stored);

/// Relabels the "name" and the "choices" labels of every descriptor of the list and of every
/// descriptor nested in it ("parameter_map", "grid_cols"); values and defaults are left alone,
/// and so is the name of a descriptor that `namedByUser` tells a user named (its nested ones are
/// still relabelled).
void relabelDescriptors(ParameterVector& descriptors,
                        const std::function<bool(const parameter_map_t&)>& namedByUser = nullptr);

/// Relabels the text (wide, or narrow UTF-8) stored under `key` in `values` and in every map nested
/// in it: a value the program made of interface texts, not one a user typed.
void relabelValues(parameter_map_t& values, const std::string& key);

} // namespace ky
