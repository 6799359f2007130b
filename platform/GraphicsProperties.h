#pragma once
// Reading colours and fonts from a stored layout.

#include "platform/Graphics.h"
#include "platform/PropertyReader.h"

// A colour by name (clBtnFace) or number.
TColor ReadColor(const TPropertyReader& reader, const TStoredValue& value);

// Applies Font.Name, Font.Height, Font.Color, Font.Style or Font.Charset to
// font; false for any other property.
bool ReadFontProperty(const TPropertyReader& reader, TFont& font, const TStoredProperty& property);
