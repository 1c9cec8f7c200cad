#include "widgets/ZavokUnitsManager.h"
#include "core/NumberText.h"

#include "core/UnitsManager.h"
#include "widgets/RefusedText.h"
#include "widgets_core/UnitFieldText.h"

#include <wx/textctrl.h>
#include <wx/window.h>

namespace ZavokInteractiveWidgets
{

ZavokUnitsManager::Entry* ZavokUnitsManager::find(wxTextCtrl* control)
{
    const auto found = index.find(control);
    return found == index.end() ? nullptr : &entries[found->second];
}

void ZavokUnitsManager::addControl(wxTextCtrl* control, wxWindow* unitLabel,
                                   const std::wstring& format)
{
    Entry entry;
    entry.control = control;
    entry.unitLabel = unitLabel;
    entry.format = format;
    if (unitLabel)
        entry.unit = unitLabel->GetLabel().ToStdWstring();
    if (control)
        entry.shownText = control->GetValue().ToStdWstring();
    index[control] = entries.size();
    entries.push_back(entry);
}

void ZavokUnitsManager::setValue(wxTextCtrl* control, double value)
{
    Entry* entry = find(control);
    if (!entry || !control)
        return;
    entry->shownText = unitValueText(unitsManager.get(), entry->unit, entry->format, value);
    showFieldText(control, entry->shownText);
}

bool ZavokUnitsManager::getValue(wxTextCtrl* control, double& value)
{
    Entry* entry = find(control);
    if (!entry || !control)
        return false;
    const wxString typed = control->GetValue();
    if (readUnitValue(unitsManager.get(), entry->unit, typed.ToStdWstring(), value))
    {
        if (typed.ToStdWstring() != entry->shownText)
            clearRefused(control);
        return true;
    }
    refuseInPlace(control, entry->shownText);
    return false;
}

void ZavokUnitsManager::updateControls()
{
    const ky::UnitsManager* units = unitsManager.get();
    for (Entry& entry : entries)
    {
        if (!entry.unitLabel)
            continue;
        const wxString before = entry.unitLabel->GetLabel();
        const wxString after(shownUnitName(units, entry.unit));
        if (before == after)
            continue;
        entry.unitLabel->SetLabel(after);
        if (!entry.control)
            continue;
        // Transient: the owner rewrites every control from its data right after this.
        double shown = 0;
        if (ky::readNumberText(entry.control->GetValue().ToStdWstring(), shown))
        {
            entry.shownText = printNumber(entry.format, shown);
            entry.control->ChangeValue(entry.shownText);
        }
    }
}

} // namespace ZavokInteractiveWidgets
