#pragma once
// The bridge of the Boundary page: connects the boundary panel with the boundary manager. It
// chooses the assignment tools, edits the list of boundary conditions (add, remove, clone,
// move) while keeping couples, increased-resistance settings and base boundaries pointing at
// the right boundaries, writes the panel's edits back, and rebuilds one boundary solver per
// analysis kind whose detected couples, groups and errors the panel shows.

#include "bridges/ZavokGraph2DBridge.h"

#include "core/ParameterMap.h"
#include "heat_conduction_2d/ClimaticData.h"

#include <functional>
#include <string>
#include <vector>

namespace ky
{
class UnitsManager;
namespace heat_conduction_2d
{
class BoundarySolver;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

class ZavokBoundaryPanel;

class ZavokBoundaryBridge : public ZavokGraph2DBridge<double>
{
public:
    typedef boost::shared_ptr<ky::heat_conduction_2d::BoundarySolver> solver_ptr;

    ZavokBoundaryBridge(ZavokBoundaryPanel* panel_,
                        const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData_);
    ~ZavokBoundaryBridge() override;

    /// Takes a boundary manager of the drawing's boundary graph; any other manager leaves the
    /// bridge without one.
    void setGUIManager(boost::shared_ptr<manager_t> manager) override;
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> units);
    /// After another section was merged into the project.
    void refreshLists();
    /// The "Used Boundaries" table of the current solvers, in a modal form.
    void showUsedBoundaries();

    void onBoundarySelected(wxCommandEvent& event);
    void onListClick(wxMouseEvent& event);
    void onPanelChoice(wxCommandEvent& event);
    void onPanelButton(wxCommandEvent& event);
    /// The panel changed the boundary it shows.
    void onBoundaryEdited();
    void onGroupingEdited(const parameter_map_t& grouping);
    void onManagerChanged();

    void addBoundary();
    void removeBoundary();
    void cloneBoundary();
    void moveBoundary(int direction);
    /// -1 adds a couple.
    void editCouple(int index);
    void generateGroup();
    void rebuildSolvers();
    void refreshCouples();
    void refreshBoundaryNames(int selection);
    void refreshIncreasedResistanceChoices();

    void allBoundaries(ParameterVector& out) const;
    std::vector<std::wstring> boundaryNames() const;
    /// The manager's current boundary, -1 without manager.
    int currentBoundary() const;

    const std::vector<solver_ptr>& getSolvers() const { return solvers; }
    /// How many times the solvers were rebuilt (watched by the tests).
    int getRebuildCount() const { return rebuildCount; }

private:
    class Impl;
    /// Message boxes go through here: (caption, text).
    void showMessage(const std::wstring& caption, const std::wstring& text);
    /// The current boundary, or -1 after telling the user to select one.
    int selectedBoundaryOrError();
    bool requireSelectedBoundary();
    ZavokBoundaryPanel* boundaryPanel() const;
    void showCurrentBoundary();
    void storeCoupling(const parameter_map_t& coupling);
    void notifyOwnChange();

    std::vector<solver_ptr> solvers;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    std::vector<ky::heat_conduction_2d::ClimaticData> climaticData;
    bool updating = false;
    int rebuildCount = 0;
    /// Lowered by the destructor: the manager may outlive the bridge and still call back.
    boost::shared_ptr<bool> alive;
    Impl* impl;
};

} // namespace ZavokInteractiveWidgets
