// The hand-written readers of open data: OpenAIR airspace text and the OurAirports tables.
// The first byte chooses the reader; the rest is the text (for the tables, the same text is
// offered as each of the four files).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/AnsiText.h"
#include "navdb/import/OpenAirReader.h"
#include "navdb/import/OurAirportsImporter.h"
#include "navdb/writer/NavDbWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestra;
  if (size < 1) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  ImportReport report;
  NavDbWriter writer;
  if (data[0] & 1) {
    OpenAirReader reader(report);
    reader.Read(text, "fuzz.txt");
    for (const AirspaceInput& a : reader.Airspaces()) writer.AddAirspace(a);
  } else {
    OurAirportsImporter importer(report, ImportBox{(data[0] & 2) != 0, -80, -70, 35, 45});
    importer.ImportTexts(text, text, text, text);
    importer.WriteTo(writer);
    (void)Utf8ToAnsi(text);
  }
  (void)writer.Build();
  return 0;
}
