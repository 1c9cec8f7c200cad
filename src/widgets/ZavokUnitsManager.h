#pragma once
// A panel's registry of numeric text controls bound to physical units. The panel's data stay
// in SI units; each registered control shows its value in the unit system of the shared
// ky::UnitsManager, with the unit's name in its label, and reads typed numbers back to SI.
// The conversion itself is in widgets_core/UnitFieldText.h.

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class wxTextCtrl;
class wxWindow;

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class ZavokUnitsManager
{
public:
    struct Entry
    {
        wxTextCtrl* control = nullptr;
        wxWindow* unitLabel = nullptr;
        std::wstring format;
        std::wstring unit;      ///< the SI unit, as the label showed it at registration
        std::wstring shownText; ///< what the registry last wrote into the control
    };

    ZavokUnitsManager() = default;

    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> units) { unitsManager = units; }
    const boost::shared_ptr<ky::UnitsManager>& getUnitsManager() const { return unitsManager; }

    /// Registers `control`, its unit taken from the label's current text. Registering a
    /// control again points it to the new entry.
    void addControl(wxTextCtrl* control, wxWindow* unitLabel, const std::wstring& format);

    /// Shows the SI value in the control (no text-change event).
    void setValue(wxTextCtrl* control, double value);
    /// The control's number in SI units. False when its text is no number: the control then
    /// shows again what the registry last wrote, marked as refused, and `value` is untouched.
    bool getValue(wxTextCtrl* control, double& value);

    /// Relabels every control for the current unit system; a control whose label changed gets
    /// its number rewritten in the new unit.
    void updateControls();

    const std::vector<Entry>& getEntries() const { return entries; }

private:
    Entry* find(wxTextCtrl* control);

    boost::shared_ptr<ky::UnitsManager> unitsManager;
    std::vector<Entry> entries;
    std::map<wxTextCtrl*, std::size_t> index;
};

} // namespace ZavokInteractiveWidgets
