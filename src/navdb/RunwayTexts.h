#pragma once

namespace kestra {

// "ASPHALT" for 1 ... "WATER" for 10; "UNKNOWN" for 0 and for codes of 11 or more.
const char* SurfaceText(int code);
// The surface code whose name equals the (upper-case) text, or 0 when none does.
int SurfaceFromText(const char* text);
// Asphalt, brick, concrete, composite and permanent surfaces.
bool IsHardSurfaceCode(int code);
// The text of a runway lighting code; empty for 0, 29, 49 and codes above 56.
const char* LightingText(int code);

}  // namespace kestra
