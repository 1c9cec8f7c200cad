#pragma once
// Editors of "color" (a colour picker), "gained_color" (a colour and a gain field) and
// "blackbody" (a colour temperature and a gain; the picker shows the temperature's colour).
// The inner number fields are float editors built from copies of the own descriptor.

#include "widgets/ParamDescriptorGUI.h"

#include <wx/weakref.h>

class wxColourPickerCtrl;
class wxColourPickerEvent;

namespace ZavokInteractiveWidgets
{

class FloatDescriptorGUI;

class ColorDescriptorGUI : public ParamDescriptorGUI
{
public:
    ColorDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                       boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);

    /// A vec4<float> stays; anything else becomes "default" (a colour) or (0, 0, 0, 0).
    void normalizeValue(boost::any& value) override;
    /// Shows red, green and blue rounded half up, alpha 255.
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;

    /// A pick stores (r, g, b, 1) and notifies; a read-only editor returns to its colour.
    void onColourChanged(wxColourPickerEvent& event);

    wxColourPickerCtrl* getColourPicker() const;

protected:
    /// Shows the colour with each channel rounded half up.
    void showColour(float red, float green, float blue);
    /// The colour the picker returns to when read-only (truncated channels).
    virtual void restoreColour();
    /// (r, g, b, 1) of the picked colour.
    bool pickedColour(float rgba[4]) const;

    wxWeakRef<wxWindow> colourPicker;
    wxWeakRef<wxWindow> label;
};

class GainedColorDescriptorGUI : public ColorDescriptorGUI
{
public:
    GainedColorDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                             boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);
    ~GainedColorDescriptorGUI() override;

    /// A (vec4<float>, float) pair stays; anything else becomes "default" or ((0,0,0,0), 1).
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    /// (picked colour, gain field), then the change callback.
    void notifyChanged() override;

    FloatDescriptorGUI& getGainEditor() const { return *gainEditor; }

protected:
    void restoreColour() override;
    /// A copy of the descriptor as a "float" named `name`.
    ParamDescriptor innerDescriptor(const wxString& name) const;

    boost::shared_ptr<FloatDescriptorGUI> gainEditor;
};

class BlackbodyDescriptorGUI : public GainedColorDescriptorGUI
{
public:
    BlackbodyDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                           boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);
    ~BlackbodyDescriptorGUI() override;

    /// A (float, float) pair stays; anything else becomes "default" or (6500, 1).
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    /// (temperature field, gain field), then the change callback.
    void notifyChanged() override;

    void onTemperatureChanged();
    void showTemperatureColour(float temperature);

    FloatDescriptorGUI& getTemperatureEditor() const { return *temperatureEditor; }

protected:
    void restoreColour() override;

    boost::shared_ptr<FloatDescriptorGUI> temperatureEditor;
};

/// CIE 1931 chromaticity (x, y) of the Planckian locus at `temperature` kelvins, clamped
/// to 1667 .. 25000 K (cubic spline approximation).
void planckianChromaticity(float temperature, float& x, float& y);
/// Linear sRGB of an XYZ colour; with `clamp` every channel is limited to [0, 1].
void xyzToLinearRgb(float X, float Y, float Z, float& red, float& green, float& blue, bool clamp);
/// The colour of a black body at `temperature` kelvins at luminance Y = 1.
void blackbodyToRgb(float temperature, float& red, float& green, float& blue, bool clamp);

} // namespace ZavokInteractiveWidgets
