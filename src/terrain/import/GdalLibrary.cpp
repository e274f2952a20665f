/*
 * Silences GDAL's messages before its drivers register, once per process, while the last message
 * can still be fetched as text for error reports.
 */
#include "terrain/import/GdalLibrary.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

#include <mutex>

namespace kestra {
namespace {
void CPL_STDCALL QuietHandler(CPLErr, CPLErrorNum, const char*) {}
}  // namespace

void UseGdal() {
  static std::once_flag once;
  std::call_once(once, [] {
    CPLSetErrorHandler(QuietHandler);
    GDALAllRegister();
  });
}

std::string GdalMessage() {
  const char* m = CPLGetLastErrorMsg();
  return m ? m : "";
}

}  // namespace kestra
