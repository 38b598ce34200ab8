#pragma once

#include "catalog/part_catalog.h"
#include "document/xml_document.h"

// The two blink sets of the catalogue: the normal one and the dark one (eyes without highlight).
enum class BlinkSet { kNormal, kDark };

// The blink Animation of one eye set, with its five frames at the steps 0, 8, 9, 10 and 11 of a
// 33-step cycle: open, thin, close, thin, open.
void AddBlinkAnimation(const TPartCatalog& catalog, XmlElement images, BlinkSet set);

// The lip-flap Set of the mouth group, with its single reference to "mouth".
void AddLipFlapSet(const TPartCatalog& catalog, XmlElement images);

// The blink, dark blink and lip-flap elements, each where its group word is set, and their
// triggers where a preview picture is set as well.
void WriteFixedTriggers(const TPartCatalog& catalog, XmlElement images, XmlElement triggers);
