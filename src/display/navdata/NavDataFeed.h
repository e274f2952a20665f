#pragma once
#include "display/navdata/NavDataFields.h"
#include "nav/CKestraDoc.h"

namespace kestra {

// This tick's values of the nav-data boxes from the document.
NavDataInputs ReadNavData(CKestraDoc& doc, bool newFix);

}  // namespace kestra
