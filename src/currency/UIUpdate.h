#pragma once
// Forwarding header: the refresh signal now belongs to the screen module (ui/UIUpdate.h); this one
// remains only for includes that still name the old place.
#include "ui/UIUpdate.h"
