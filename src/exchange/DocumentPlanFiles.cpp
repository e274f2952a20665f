/*
 * Routes a plan file by its format: exchange formats are converted here through an ExchangePlan,
 * and everything else goes to the document's own reading and writing. In both directions an empty
 * string means success.
 */
#include "exchange/DocumentPlanFiles.h"

#include "exchange/PlanFormats.h"
#include "platform/AtomicFile.h"

namespace kestra {

std::string DocumentPlanFiles::Open(CKestraDoc& doc, const std::string& path) {
  const std::optional<PlanFormat> format = PlanFormatOf(path);
  // An unrecognised extension takes this path too, so the document decides what becomes of it.
  if (!format || !IsExchangeFormat(*format)) return doc.OpenPlanFile(path);
  ExchangePlan plan;
  // A file that cannot be read leaves the current plan as it is.
  if (std::string error = ReadExchangePlanFile(path, *format, plan); !error.empty()) return error;
  return doc.ImportPlan(std::move(plan), FileNameOf(path));
}

std::string DocumentPlanFiles::Save(CKestraDoc& doc, const std::string& path, std::string& notes) {
  notes.clear();
  const std::optional<PlanFormat> format = PlanFormatOf(path);
  if (!format || !IsExchangeFormat(*format)) return doc.SavePlanFile(path);
  ExchangePlan plan;
  if (std::string error = doc.ExportPlan(plan); !error.empty()) return error;
  std::vector<std::string> carried;
  const std::string text = ExchangePlanText(plan, *format, carried);
  // The whole text exists before the write starts, and the document hears of the file only once
  // the write has succeeded.
  if (std::error_code error; !WriteFileAtomically(path, text, error)) return FileErrorText("write", path, error);
  // Newlines go only between notes: "a" and "b" become "a\nb".
  for (const std::string& note : carried) notes += (notes.empty() ? "" : "\n") + note;
  doc.PlanWritten(notes, FileNameOf(path));
  return {};
}

}  // namespace kestra
