/*
 * Edits colours held in a boost::any as one of three types: a colour, a colour with a gain, or a
 * temperature with a gain. setValue() goes from value to controls, after normalizeValue() has
 * guaranteed the type the class works with. User edits go the other way: a pick or a change in an
 * inner float editor ends in the virtual notifyChanged(), where the derived classes rebuild their
 * pair from the controls before the base version runs. The free functions at the end compute the
 * colour of a temperature.
 */
#include "widgets/ColorDescriptorGUI.h"

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "widgets/NumericDescriptorGUI.h"

#include <wx/clrpicker.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ZavokInteractiveWidgets
{
namespace
{

// boost::any_cast matches the exact type, so value must hold exactly one of these; a pair of
// doubles, for instance, would be replaced by the default.
typedef ky::math::vec4<float> colour_t;
typedef std::pair<colour_t, float> gained_t;
typedef std::pair<float, float> blackbody_t;

unsigned char roundedChannel(float v)
{
    const double scaled = double(v) * 255.0;
    // Written as a negated test so that NaN also gives 0; converting NaN to unsigned char would be
    // undefined.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    // Rounds half up: 0.5 gives 127.5 and so 128.
    const double whole = std::floor(scaled);
    return static_cast<unsigned char>(whole + (scaled - whole >= 0.5 ? 1.0 : 0.0));
}

// Drops the fraction, so 0.5 gives 127 where roundedChannel() gives 128. The restoreColour()
// methods use this one.
unsigned char truncatedChannel(float v)
{
    const double scaled = double(v) * 255.0;
    if (!(scaled > 0.0))
        return 0;
    return static_cast<unsigned char>(std::min(scaled, 255.0));
}

float floatValue(const ParamDescriptorGUI& editor)
{
    // The const_cast serves only to call getValue(); nothing is modified through it. An editor
    // that holds no float reads as 0.
    const float* held = boost::any_cast<float>(&const_cast<ParamDescriptorGUI&>(editor).getValue());
    return held ? *held : 0.0f;
}

} // namespace

// ---------------------------------------------------------------- colour

ColorDescriptorGUI::ColorDescriptorGUI(const ParamDescriptor& descriptor_,
                                       change_callback_t changeCallback_,
                                       boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                       int selectorMode_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_)
{
}

wxColourPickerCtrl* ColorDescriptorGUI::getColourPicker() const
{
    // The weak reference is null before createControls() and again once the window is destroyed,
    // so callers test the result. The cast holds because createControls() stores a
    // wxColourPickerCtrl here.
    return static_cast<wxColourPickerCtrl*>(colourPicker.get());
}

void ColorDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<colour_t>(&v))
        return;
    colour_t fallback(0, 0, 0, 0);
    ky::getColorParameter("default", descriptor, fallback);
    v = fallback;
}

void ColorDescriptorGUI::showColour(float red, float green, float blue)
{
    if (wxColourPickerCtrl* picker = getColourPicker())
        picker->SetColour(
            wxColour(roundedChannel(red), roundedChannel(green), roundedChannel(blue), 255));
}

void ColorDescriptorGUI::setValue(const boost::any& newValue)
{
    // normalizeValue() works in place and the argument is const, hence the copy. It also
    // guarantees the type for the reference cast, which would otherwise throw bad_any_cast.
    boost::any copy = newValue;
    normalizeValue(copy);
    const colour_t& c = boost::any_cast<const colour_t&>(copy);
    showColour(c.x, c.y, c.z);
    value = copy;
}

void ColorDescriptorGUI::getPosition(wxPoint& position)
{
    if (label)
        position = label->GetPosition();
}

void ColorDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                        const ControlsStyle& style, int row, int column)
{
    wxWindow* made = nullptr;
    // L is 1 when createLabel() reports a label. With a label and selectorMode 1 the picker goes
    // to column + 2, the last of the three columns reported below.
    const int L =
        createLabel(descriptor, parent, sizer, style, row, column, false, false, 1, &made) ? 1 : 0;
    label = made;
    auto* picker =
        new wxColourPickerCtrl(parent, wxID_ANY, *wxBLACK, wxPoint(0, -100), wxDefaultSize,
                               wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colourpicker");
    picker->SetToolTip(descriptorText(descriptor, "tooltip"));
    // The picker belongs to its parent window and may outlive this editor, so the handler holds a
    // weak reference; once the editor is gone, it passes the event on.
    wxWeakRef<ColorDescriptorGUI> self(this);
    picker->Bind(wxEVT_COLOURPICKER_CHANGED,
                 [self](wxColourPickerEvent& event)
                 {
                     if (self)
                         self->onColourChanged(event);
                     else
                         event.Skip();
                 });
    sizer->Add(picker, wxGBPosition(row, column + L + (selectorMode == 1 ? 1 : 0)), wxGBSpan(1, 1),
               wxALIGN_CENTER_VERTICAL | wxALL, style.border);
    colourPicker = picker;
    rows = 1;
    columns = 3;
}

bool ColorDescriptorGUI::pickedColour(float rgba[4]) const
{
    wxColourPickerCtrl* picker = getColourPicker();
    if (!picker)
        return false;
    const wxColour c = picker->GetColour();
    rgba[0] = c.Red() / 255.0f;
    rgba[1] = c.Green() / 255.0f;
    rgba[2] = c.Blue() / 255.0f;
    rgba[3] = 1.0f;
    return true;
}

void ColorDescriptorGUI::restoreColour()
{
    const colour_t* c = boost::any_cast<colour_t>(&value);
    if (wxColourPickerCtrl* picker = getColourPicker())
        picker->SetColour(c ? wxColour(truncatedChannel(c->x), truncatedChannel(c->y),
                                       truncatedChannel(c->z), 255)
                            : *wxBLACK);
}

void ColorDescriptorGUI::onColourChanged(wxColourPickerEvent& event)
{
    event.Skip();
    // Setting the picker's colour sends no event, so the revert cannot loop.
    if (ky::boolParameter("read_only", descriptor))
    {
        restoreColour();
        return;
    }
    float rgba[4];
    if (!pickedColour(rgba))
        return;
    // A derived editor holds this plain colour only briefly: its notifyChanged() puts its own pair
    // in place before the base version runs.
    value = colour_t(rgba[0], rgba[1], rgba[2], rgba[3]);
    notifyChanged();
}

// ---------------------------------------------------------------- gained colour

ParamDescriptor GainedColorDescriptorGUI::innerDescriptor(const wxString& name) const
{
    ParamDescriptor d = descriptor;
    d["type"] = std::string("float");
    d["name"] = name.ToStdWstring();
    return d;
}

GainedColorDescriptorGUI::GainedColorDescriptorGUI(
    const ParamDescriptor& descriptor_, change_callback_t changeCallback_,
    boost::shared_ptr<ky::UnitsManager> unitsManager_, int selectorMode_)
    : ColorDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_)
{
    // The inner editors live as long as this one; their callbacks reach its most derived
    // notifyChanged.
    gainEditor.reset(new FloatDescriptorGUI(
        innerDescriptor(_("Gain")), [this](const std::string&) { notifyChanged(); }, unitsManager,
        -1, false));
}

GainedColorDescriptorGUI::~GainedColorDescriptorGUI() = default;

void GainedColorDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<gained_t>(&v))
        return;
    gained_t fallback(colour_t(0, 0, 0, 0), 1.0f);
    getParameter("default", descriptor, fallback);
    v = fallback;
}

void GainedColorDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    const gained_t& pair = boost::any_cast<const gained_t&>(copy);
    showColour(pair.first.x, pair.first.y, pair.first.z);
    gainEditor->setValue(pair.second);
    // Stores the exact colour, not the one the picker shows: 0.3 is displayed as 77, which would
    // read back as about 0.302.
    value = copy;
}

void GainedColorDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                              const ControlsStyle& style, int row, int column)
{
    // Has to come first, since it sets columns to 3; the gain field then goes into its own sizer
    // in the cell after those.
    ColorDescriptorGUI::createControls(parent, sizer, style, row, column);
    auto* inner = new wxGridBagSizer(0, 0);
    gainEditor->createControls(parent, inner, style, 0, 0);
    sizer->Add(inner, wxGBPosition(row, column + columns), wxGBSpan(1, 1),
               wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);
}

void GainedColorDescriptorGUI::restoreColour()
{
    // The base version looks for a plain colour, would not find one in the pair and would turn the
    // picker black.
    const gained_t* pair = boost::any_cast<gained_t>(&value);
    if (wxColourPickerCtrl* picker = getColourPicker())
        picker->SetColour(pair ? wxColour(truncatedChannel(pair->first.x),
                                          truncatedChannel(pair->first.y),
                                          truncatedChannel(pair->first.z), 255)
                               : *wxBLACK);
}

void GainedColorDescriptorGUI::notifyChanged()
{
    // A change of the gain passes here too, so the colour is then read back from the picker as
    // well: its channels become multiples of 1/255 and its alpha 1. Without a picker the old pair
    // stays.
    float rgba[4];
    if (pickedColour(rgba))
        value = gained_t(colour_t(rgba[0], rgba[1], rgba[2], rgba[3]), floatValue(*gainEditor));
    ParamDescriptorGUI::notifyChanged();
}

// ---------------------------------------------------------------- blackbody

BlackbodyDescriptorGUI::BlackbodyDescriptorGUI(const ParamDescriptor& descriptor_,
                                               change_callback_t changeCallback_,
                                               boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                               int selectorMode_)
    : GainedColorDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                               selectorMode_)
{
    ParamDescriptor d = innerDescriptor(_("Temperature"));
    // The literal is split because a hex escape takes in every hex digit that follows, and C is
    // one.
    d["unit"] = wxGetTranslation(wxString::FromUTF8("\xC2\xB0"
                                                    "C"))
                    .ToStdWstring();
    // Calls onTemperatureChanged() rather than notifyChanged() directly, so that the picker
    // follows the new temperature.
    temperatureEditor.reset(new FloatDescriptorGUI(
        d, [this](const std::string&) { onTemperatureChanged(); }, unitsManager, -1, false));
}

BlackbodyDescriptorGUI::~BlackbodyDescriptorGUI() = default;

void BlackbodyDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<blackbody_t>(&v))
        return;
    blackbody_t fallback(6500.0f, 1.0f);
    getParameter("default", descriptor, fallback);
    v = fallback;
}

void BlackbodyDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    const blackbody_t& pair = boost::any_cast<const blackbody_t&>(copy);
    temperatureEditor->setValue(pair.first);
    gainEditor->setValue(pair.second);
    showTemperatureColour(pair.first);
    value = copy;
}

void BlackbodyDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                            const ControlsStyle& style, int row, int column)
{
    // Bypasses the version in GainedColorDescriptorGUI, which would wrap the gain in a sizer of
    // its own. The fields start at the current columns, so the count must grow between the calls:
    // if the temperature editor took 3, it would start at column + 3 and the gain at column + 6.
    ColorDescriptorGUI::createControls(parent, sizer, style, row, column);
    temperatureEditor->createControls(parent, sizer, style, row, column + columns);
    columns += temperatureEditor->getColumns();
    gainEditor->createControls(parent, sizer, style, row, column + columns);
    columns += gainEditor->getColumns();
}

void BlackbodyDescriptorGUI::notifyChanged()
{
    // The picker is left out: a picked colour does not change the stored temperature.
    value = blackbody_t(floatValue(*temperatureEditor), floatValue(*gainEditor));
    ParamDescriptorGUI::notifyChanged();
}

void BlackbodyDescriptorGUI::onTemperatureChanged()
{
    showTemperatureColour(floatValue(*temperatureEditor));
    notifyChanged();
}

void BlackbodyDescriptorGUI::showTemperatureColour(float temperature)
{
    float red, green, blue;
    blackbodyToRgb(temperature, red, green, blue, true);
    showColour(red, green, blue);
}

void BlackbodyDescriptorGUI::restoreColour()
{
    const blackbody_t* pair = boost::any_cast<blackbody_t>(&value);
    float red = 0, green = 0, blue = 0;
    if (pair)
        blackbodyToRgb(pair->first, red, green, blue, true);
    if (wxColourPickerCtrl* picker = getColourPicker())
        picker->SetColour(
            wxColour(truncatedChannel(red), truncatedChannel(green), truncatedChannel(blue), 255));
}

// ---------------------------------------------------------------- colour of a temperature

void planckianChromaticity(float temperature, float& x, float& y)
{
    // NaN clamps to the low end.
    double T = temperature >= 1667.0f ? double(temperature) : 1667.0;
    // The clamp also keeps y well above zero, so that blackbodyToRgb() can divide by it: y is
    // about 0.40 at 1667 K and 0.25 at 25000 K.
    if (T > 25000.0)
        T = 25000.0;
    // Scaled inverse powers of T. At 6500 K u = 0.00364, v = 0.0237 and w = 0.1538, which give x =
    // 0.3135 and y = 0.3237 below.
    const double u = 1e9 / (T * T * T), v = 1e6 / (T * T), w = 1e3 / T;
    double cx;
    if (T <= 4000.0)
        cx = -0.2661239 * u - 0.234358 * v + 0.8776956 * w + 0.17991;
    else
        cx = -3.0258469 * u + 2.1070379 * v + 0.2226347 * w + 0.24039;
    double cy;
    // cy is a polynomial in cx, not in T, so cx must be final. It has an additional split at 2222
    // K; a temperature on a boundary takes the lower branch.
    if (T <= 2222.0)
        cy = -1.1063814 * cx * cx * cx - 1.3481102 * cx * cx + 2.18555832 * cx - 0.20219683;
    else if (T <= 4000.0)
        cy = -0.9549476 * cx * cx * cx - 1.37418593 * cx * cx + 2.09137015 * cx - 0.16748867;
    else
        cy = 3.081758 * cx * cx * cx - 5.8733867 * cx * cx + 3.75112997 * cx - 0.37001483;
    x = float(cx);
    y = float(cy);
}

void xyzToLinearRgb(float X, float Y, float Z, float& red, float& green, float& blue, bool clamp)
{
    red = 3.24156f * X - 1.53767f * Y - 0.4987f * Z;
    green = -0.9692f * X + 1.87589f * Y + 0.04155f * Z;
    blue = 0.05562f * X - 0.20396f * Y + 1.05686f * Z;
    // Colours outside the sRGB range give channels below 0 or above 1. At 1667 K red is about 2.97
    // and blue about -0.04, which become 1 and 0.
    if (clamp)
    {
        red = std::min(std::max(red, 0.0f), 1.0f);
        green = std::min(std::max(green, 0.0f), 1.0f);
        blue = std::min(std::max(blue, 0.0f), 1.0f);
    }
}

void blackbodyToRgb(float temperature, float& red, float& green, float& blue, bool clamp)
{
    float x, y;
    planckianChromaticity(temperature, x, y);
    // Scales the chromaticity to Y = 1, so X = x / y and Z = (1 - x - y) / y. At 6500 K X is 0.969
    // and Z is 1.121, which give about (1.04, 0.98, 1.03), or (1, 0.98, 1) when clamped.
    xyzToLinearRgb(x / y, 1.0f, (1.0f - x - y) / y, red, green, blue, clamp);
}

} // namespace ZavokInteractiveWidgets
