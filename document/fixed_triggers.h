#pragma once

#include "catalog/part_catalog.h"
#include "document/xml_writer.h"

// The two blink sets of the catalogue: the normal one and the dark one (eyes without highlight).
enum class BlinkSet { kNormal, kDark };

// The blink Animation of one eye set, with its five frames at the steps 0, 8, 9, 10 and 11 of a
// 33-step cycle: open, thin, close, thin, open.
void AddBlinkAnimation(const TPartCatalog& catalog, XmlWriter& xml, BlinkSet set);

// The lip-flap Set of the mouth group, with its single reference to "mouth".
void AddLipFlapSet(const TPartCatalog& catalog, XmlWriter& xml);

// Into Images: the blink, dark blink and lip-flap elements, each where its group word is set.
void WriteFixedAnimations(const TPartCatalog& catalog, XmlWriter& xml);

// Into Triggers: their triggers, each where the group word and a preview picture are set.
void WriteFixedTriggers(const TPartCatalog& catalog, XmlWriter& xml);
