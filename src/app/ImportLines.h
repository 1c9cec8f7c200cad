#pragma once
// The node of the import task (task 1): reads another project file into a scratch project on
// the task's thread and keeps the construction lines of its first group as points and index
// pairs. The main frame inserts them into the current group, on the GUI thread, once the
// task has finished (one undoable edit, the new lines selected).

#include "core/AlgorithmValidator.h"
#include "core/Vec.h"

#include <string>
#include <vector>

namespace Termivo
{

class ImportLinesValidator : public ky::AlgorithmValidator
{
public:
    /// Node name "ImportLines".
    explicit ImportLinesValidator(const std::wstring& path);
    ~ImportLinesValidator() override;

    /// Detects the kind of the file and reads it; false, with the reason in getError(), when
    /// it is not a readable project or holds no construction lines. Read once.
    bool validate() override;
    bool isStoppable() override;
    void stop() override;
    int progressWeight() override;

    const std::wstring& getPath() const { return path; }
    const std::vector<ky::math::vec2<double>>& getPoints() const { return points; }
    /// Two indices into getPoints() per line.
    const std::vector<int>& getPairs() const { return pairs; }
    /// "Unknown file format", "Can't open file", "Obsolete software", ...; empty after success.
    const std::string& getError() const { return error; }

private:
    std::wstring path;
    std::vector<ky::math::vec2<double>> points;
    std::vector<int> pairs;
    std::string error;
};

} // namespace Termivo
