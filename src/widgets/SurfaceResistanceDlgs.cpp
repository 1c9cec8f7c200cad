#include "widgets/SurfaceResistanceDlgs.h"

#include "widgets/ZavokParamsPanel.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <utility>
#include <vector>

namespace ZavokInteractiveWidgets
{

namespace
{

typedef std::vector<std::pair<std::wstring, std::string>> resistance_choices_t;

ParamDescriptor resistanceDescriptor(const std::string& bind, const std::string& type,
                                     const wxString& name, const boost::any& def)
{
    ParamDescriptor d;
    d["name"] = name.ToStdWstring();
    d["bind"] = bind;
    d["type"] = type;
    if (!def.empty())
        d["default"] = def;
    return d;
}

ParameterVector buildIso6946Descriptors(bool withFlowDirection)
{
    const std::wstring celsius = wxGetTranslation(wxString::FromUTF8("\xC2\xB0" "C")).ToStdWstring();
    ParameterVector external = {
        resistanceDescriptor("t", "double", _("Temperature:"), iso6946ExternalDefaultTemperature),
        resistanceDescriptor("e", "double", _("Emissivity:"), iso6946DefaultEmissivity),
        resistanceDescriptor("w", "double", _("Wind speed:"), iso6946DefaultWindSpeed)};
    external[0]["unit"] = celsius;
    external[2]["unit"] = std::wstring(L"m/s");
    ParameterVector internal = {
        resistanceDescriptor("t", "double", _("Temperature:"), iso6946InternalDefaultTemperature),
        resistanceDescriptor("e", "double", _("Emissivity:"), iso6946DefaultEmissivity)};
    internal[0]["unit"] = celsius;
    if (withFlowDirection)
    {
        ParamDescriptor f = resistanceDescriptor("f", "choice", _("Flow direction:"),
                                                 std::string(iso6946DefaultFlowDirection));
        f["choices"] = resistance_choices_t{{_("Horizontal").ToStdWstring(), "h"},
                                            {_("Upwards").ToStdWstring(), "u"},
                                            {_("Downwards").ToStdWstring(), "d"}};
        internal.push_back(f);
    }
    ParamDescriptor ext = resistanceDescriptor("values", "parameter_map",
                                               _("External environment"), boost::any());
    ext["type_name"] = wxString(_("External environment")).ToStdWstring();
    ext["__descriptor_name__"] = std::string("__external__");
    ext["parameter_map"] = external;
    ParamDescriptor in = resistanceDescriptor("values", "parameter_map",
                                              _("Internal environment"), boost::any());
    in["type_name"] = wxString(_("Internal environment")).ToStdWstring();
    in["__descriptor_name__"] = std::string("__internal__");
    in["parameter_map"] = internal;
    return ParameterVector{ext, in};
}

} // namespace

const ParameterVector& iso13788ResistanceDescriptors()
{
    static const ParameterVector list = [] {
        ParamDescriptor d = resistanceDescriptor("surface_type", "choice", _("Surface type"),
                                                 std::string("ex"));
        d["choices"] = resistance_choices_t{
            {_("External").ToStdWstring(), "ex"},
            {_("Internal structure").ToStdWstring(), "in_structure"},
            {_("Internal window frame or glazing").ToStdWstring(), "in_window"}};
        return ParameterVector{d};
    }();
    return list;
}

const ParameterVector& iso6946ResistanceDescriptors(bool withoutFlowDirection)
{
    static const ParameterVector full = buildIso6946Descriptors(true);
    static const ParameterVector reduced = buildIso6946Descriptors(false);
    return withoutFlowDirection ? reduced : full;
}

ZavokISO13788ResistanceDlg::ZavokISO13788ResistanceDlg(
    wxWindow* parent, const parameter_map_t& values,
    boost::shared_ptr<ky::UnitsManager> unitsManager)
    : ZavokParamsDlg(parent, iso13788ResistanceDescriptors(), values, ControlsStyle(), L"",
                     unitsManager)
{
    SetTitle(_("Surface resistance"));
}

double ZavokISO13788ResistanceDlg::getResistance()
{
    return iso13788SurfaceResistance(getValues());
}

ZavokISO6946ResistanceDlg::ZavokISO6946ResistanceDlg(
    wxWindow* parent, const parameter_map_t& values,
    boost::shared_ptr<ky::UnitsManager> unitsManager, bool withoutFlowDirection)
    : ZavokParamsDlg(parent, iso6946ResistanceDescriptors(withoutFlowDirection), values,
                     ControlsStyle(), L"", unitsManager)
{
    SetTitle(_("Surface resistance"));
}

double ZavokISO6946ResistanceDlg::getResistance()
{
    return iso6946SurfaceResistance(getValues());
}

void ZavokISO6946ResistanceDlg::onOk(wxCommandEvent& event)
{
    getParamsPanel()->commitValues();
    const std::string field = iso6946InvalidInput(getValues());
    if (field.empty())
    {
        event.Skip();
        return;
    }
    wxString message;
    if (field == "t")
        message = wxGetTranslation(
            wxString::FromUTF8("Temperature: the value must not be below -273 \xC2\xB0" "C."));
    else if (field == "e")
        message = _("Emissivity: the value must lie between 0 and 1.");
    else
        message = _("Wind speed: the value must not be negative.");
    wxMessageBox(message, _("Error"), wxOK | wxICON_ERROR, this);
}

} // namespace ZavokInteractiveWidgets
